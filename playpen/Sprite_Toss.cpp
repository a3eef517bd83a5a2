/*
 * Flies a thrown disc by its own rules instead of the ordinary physics. UpdateDroppedStuff decides
 * between a plain drop and a throw and sets the counters; Update then calls Fly for as long as
 * physics is off. Fly moves the disc and passes it to StartNextPass when it leaves the screen, or
 * to Land once the closing glide has run out. Landing or being caught turns physics and clipping
 * back on.
 */
#include "playpen/Sprite_Toss.h"

#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

Sprite_Toss::Sprite_Toss() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
}

// A step of 110 pixels gives 80 / 25, cut to 3, so 4 passes at speed 28. Short steps still give 1
// pass, and 300 pixels is held at 8.
int Sprite_Toss::PassesForThrow(double distance) {
    const int q =
        std::min(static_cast<int>(std::trunc(std::trunc(distance - 30) / 25)), kMaxLoops - 1);
    return std::max(q, 0) + 1;
}

void Sprite_Toss::SetFlyingLoop() {
    const char* group = JustDropped() || XRand() % 4 != 0 ? "UsedB" : "UsedA";
    // One byte less than the buffer is copied and the buffer starts zeroed, so the name stays
    // terminated.
    std::strncpy(itsFlightGroup, group, sizeof itsFlightGroup - 1);
}

void Sprite_Toss::UpdateDroppedStuff() {
    Filmstrip* strip = GetFilmstrip();
    if (strip)
        strip->Reset(false);
    ClipToPlaypen();
    OrboSprite* holder = GetPrevGrabbing();
    if (GetSpeed() < kThrowSpeed) {
        SetPhysics(true);
        SetClipable(true);
        PlayEventGroups({"DroppedA", "RestingA"});
        PlayFoleySound(kFoleyDrop);
        PushEventToAllKibo(kEventDropped, this, holder, nullptr);
        return;
    }
    // Physics being off is what marks the disc as flying, both for Update and for GetFlying.
    SetPhysics(false);
    SetClipable(false);
    itsWobble = 0;
    XTPoint<int> step;
    if (g_ShlGlobals)
        step = g_ShlGlobals->mousePosition[0] - g_ShlGlobals->mousePosition[1];
    itsLoopsLeft = PassesForThrow(std::hypot(step.x, step.y));
    itsPause = itsGlide = itsFramesFlown = 0;
    itsLanding = false;
    SetSpeed(SpeedForPasses(itsLoopsLeft));
    SetFlyingLoop();
    if (strip)
        strip->PushGroup(itsFlightGroup);
    PushEventToAllKibo(kEventThrown, this, holder, nullptr);
}

vlbool Sprite_Toss::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    if (!GetPhysics())
        Fly();
    // Caught in flight, it is any toy again.
    if (JustTakeOut() || JustGrabbed()) {
        SetPhysics(true);
        SetClipable(true);
    }
    AdvanceFilmstrip();
    return true;
}

void Sprite_Toss::Fly() {
    // The disc stays put during the pause and no frame is counted, so the pass's sound and event
    // wait until it ends.
    if (itsPause > 0) {
        --itsPause;
        return;
    }
    // Counts the frames of a pass upwards, then counts the closing glide down to zero.
    itsGlide = std::max(itsGlide + (itsLanding ? -1 : 1), 0);
    const double speed = SpeedForPasses(itsLoopsLeft);
    SetSpeed(speed);
    SmoothPolarOffset(speed, GetAngle());
    // The drift changes by -1, 0 or 1 a frame and stays within 5 either way.
    itsWobble = std::clamp(itsWobble + XRand() % 3 - 1, -kMaxWobble, kMaxWobble);
    const XTPoint<int> p = GetDrawPoint();
    SetDrawPoint(XTPoint<int>(p.x, p.y + itsWobble), false);
    Filmstrip* strip = GetFilmstrip();
    if (strip && strip->GetDone()) {
        // Landing waits for the current frame group to finish, even if the glide has already
        // reached zero.
        if (!itsLanding || itsGlide != 0)
            strip->PushGroup(itsFlightGroup);
        else
            Land();
    }
    // The throw and each new pass reset this count, so the sound and event come once a pass.
    if (++itsFramesFlown == 1) {
        PlayFoleySound(kFoleyAction);
        PushEventToAllKibo(kEventThrown, this, g_CursorSprite, nullptr);
    }
    if (!itsLanding && !stagerect::Overlap(GetDrawRect(), GetTheScreenRect()))
        StartNextPass();
}

void Sprite_Toss::Land() {
    if (Filmstrip* strip = GetFilmstrip()) {
        strip->PushGroup("DroppedA");
        strip->PushGroup("RestingA");
    }
    SetPhysics(true);
    SetClipable(true);
    SetSpeed(kLandingSpeed);
    PlayFoleySound(kFoleyDrop);
}

void Sprite_Toss::StartNextPass() {
    SetFlyingLoop();
    const XTRect<int> screen = GetTheScreenRect();
    const XTRect<int> rect = GetDrawRect();
    const int q = (screen.bottom - screen.top) / 4;
    int y = GetDrawPoint().y;
    // On a screen from 0 to 480, q is 120: a disc at 200 moves to somewhere from 80 to 319, and
    // the clamp lifts the lowest values to 120.
    if (q > 0)
        y = std::clamp(y + XRand() % (2 * q) - q, q, 3 * q);
    const int halfWidth = (rect.right - rect.left) / 2;
    int x;
    double angle;
    if (std::fabs(GetAngle()) >= M_PI / 2) {
        x = screen.left - halfWidth - 2; // left on the left: back in from there, heading right
        angle = 0;
    } else {
        x = screen.right + halfWidth + 2;
        angle = M_PI;
    }
    // The angle stays between -pi and pi, the range the heading test above relies on; pi itself
    // comes through unchanged.
    SetAngle(std::remainder(angle, 2 * M_PI));
    SetDrawPoint(XTPoint<int>(x, y), false);
    itsWobble = -itsWobble;
    if (--itsLoopsLeft <= 0) {
        itsLoopsLeft = 0;
        // A last pass of 40 frames gives a glide of 10 to 29. The short-pass test also keeps the
        // divisor above zero.
        itsGlide = itsGlide < kShortPass ? kLeastGlide : XRand() % (itsGlide / 2) + itsGlide / 4;
        itsLanding = true;
    } else {
        itsGlide = 0;
    }
    itsPause = kOffScreenPause;
    itsFramesFlown = 0;
}
