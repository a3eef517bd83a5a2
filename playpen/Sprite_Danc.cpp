/*
 * Simulates a wand with a separate pom-pom sprite on an elastic string. Update works out the
 * swaying tip from the wand's draw point, moves the pom-pom against that tip and then decides
 * whether both need redrawing; Draw adds the string between them. The pom-pom's exact position,
 * speed and heading are kept here in floating point, and its sprite receives only rounded points.
 * After a change of the wand's parent, AddExtras has to run to put the pom-pom where it belongs.
 * Events sent about the wand are sent again about the pom-pom.
 */
#include "playpen/Sprite_Danc.h"

#include "engine/CShlGlobals.h"
#include "engine/XLines.h"
#include "engine/XStage.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "platform/Chance.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kBasketKind = 1;

bool InToyBoxMode() {
    return g_ShlGlobals && g_ShlGlobals->shellMode == ShellMode::ToyBox;
}

XTPoint<int> Rounded(double x, double y) {
    return XTPoint<int>(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

} // namespace

Sprite_Danc::Sprite_Danc() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
    itsPhase = XRand() % 20;
}

// The reach depends on the direction: kStringWidth at angle 0, kStringHeight at a quarter turn,
// and values between the two elsewhere.
double Sprite_Danc::StringLength(double angle) {
    const double x = kStringWidth * std::cos(angle);
    const double y = kStringHeight * std::sin(angle);
    return std::sqrt(x * x + y * y);
}

void Sprite_Danc::TellAboutPomPom(EventName event, OrboSprite* object) {
    if (OrboSprite* pom = GetPomPom())
        PushEventToAllKibo(event, pom, object, nullptr);
}

// ---- the three event steps ----------------------------------------------------------------

void Sprite_Danc::UpdateTakeOutStuff() {
    PlayEventGroups({"GrabbedA"});
    PlayFoleySound(kFoleyGrab);
    if (IsPenSprite(GetPrevParent(), PenRole::Shelf)) {
        PushEventToAllKibo(kEventTakenOut, this, GetGrabbing(), nullptr);
        TellAboutPomPom(kEventTakenOut, GetGrabbing());
    }
}

void Sprite_Danc::UpdateGrabbedStuff() {
    PlayEventGroups({"GrabbedA"});
    PlayFoleySound(kFoleyGrab);
    PushEventToAllKibo(kEventGrabbed, this, GetGrabbing(), nullptr);
    TellAboutPomPom(kEventGrabbed, GetGrabbing());
}

void Sprite_Danc::UpdateDroppedStuff() {
    PlayEventGroups({"DroppedA", "RestingA"});
    ClipToPlaypen();
    OrboSprite* holder = GetPrevGrabbing();
    // At kThrowSpeed or more the release counts as a throw, which makes no drop sound.
    if (GetSpeed() >= kThrowSpeed) {
        PushEventToAllKibo(kEventThrown, this, holder, nullptr);
        TellAboutPomPom(kEventThrown, holder);
    } else {
        PlayFoleySound(kFoleyDrop);
        PushEventToAllKibo(kEventDropped, this, holder, nullptr);
        TellAboutPomPom(kEventDropped, holder);
    }
}

// ---- parent changes and deletion ------------------------------------------------------------

void Sprite_Danc::AddExtras() {
    OrboSprite* pom = GetPomPom();
    if (!pom)
        return;
    XSprite* parent = GetParent();
    // On the desktop the pom-pom becomes the wand's sibling and starts at the middle height of the
    // tip. Under another parent it becomes the wand's child, hidden and parked out of view.
    if (IsPenSprite(parent, PenRole::Desktop)) {
        const XTPoint<int> point = GetDrawPoint();
        itsPomX = point.x;
        itsPomY = point.y - kTipHeight;
        pom->SetParent(parent);
        pom->SetVisible(true);
        pom->SetDrawPoint(Rounded(itsPomX, itsPomY), false);
        return;
    }
    pom->SetParent(this);
    pom->SetVisible(false);
    pom->SetDrawPoint(XTPoint<int>(-1000, -1000), false);
    if (IsPenSprite(parent, PenRole::Shelf) && !InToyBoxMode())
        TellAboutPomPom(kEventPutAway, GetPrevGrabbing());
    auto* holder = dynamic_cast<OrboSprite*>(parent);
    if (holder && holder->GetAdjValue(kAdjKind) == kBasketKind)
        pom->SetVisible(true); // the basket shows what lies in it
}

vlbool Sprite_Danc::SetShouldIBeDeleted(vlbool b) {
    // Both are marked together, so PrepareForDelete finds the pom-pom already marked and does not
    // delete it itself.
    if (OrboSprite* pom = GetPomPom())
        pom->SetShouldIBeDeleted(true);
    return ToySprite::SetShouldIBeDeleted(b);
}

void Sprite_Danc::PrepareForDelete() {
    // A wand deleted without the mark takes its pom-pom along all the same.
    if (OrboSprite* pom = GetPomPom(); pom && !pom->GetShouldIBeDeleted())
        DeleteSprite(pom);
    ToySprite::PrepareForDelete();
}

// ---- the frame ------------------------------------------------------------------------------

vlbool Sprite_Danc::Update(vlbool force) {
    OrboSprite* pom = GetPomPom();
    // Stands before the base update, so the event goes out even when that returns false.
    if (JustPutAway() && !InToyBoxMode()) {
        OrboSprite* holder = GetPrevGrabbing();
        TellAboutPomPom(kEventPutAway, holder ? holder : GetPenSprite(PenRole::Cursor));
    }
    const XTPoint<int> before = GetDrawPoint();
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    const bool pomGrabbed = pom && pom->GetGrabbing();
    // The sway goes on only while the wand moves or the pom-pom is held, so a wand left alone can
    // come to rest.
    if (!(GetDrawPoint() == before) || pomGrabbed) {
        itsPhase += kPhaseStep;
        while (itsPhase > M_PI)
            itsPhase -= 2 * M_PI;
    }
    const XTPoint<int> point = GetDrawPoint();
    itsTipX = point.x + kTipSway * std::cos(itsPhase);
    itsTipY = point.y - kTipHeight + 10 * std::sin(itsPhase);
    if (pom)
        MovePomPom(pom);
    KeepRedrawn(pom);
    AdvanceFilmstrip();
    return true;
}

void Sprite_Danc::MovePomPom(OrboSprite* pom) {
    const bool grabbed = pom->GetGrabbing() != nullptr;
    // In the hand the simulation follows the pom-pom's sprite. On release it takes over the
    // sprite's speed and heading, so that a throw carries on from there.
    if (grabbed) {
        const XTPoint<int> held = pom->GetDrawPoint();
        itsPomX = held.x;
        itsPomY = held.y;
        itsPomSpeed = 0;
        itsPomHeading = 0;
    } else if (pom->JustDropped()) {
        itsPomSpeed = pom->GetSpeed();
        itsPomHeading = pom->GetAngle();
        pom->SetShuffleSprite(this, kShuffleAbove);
    }
    itsPomX += itsPomSpeed * std::cos(itsPomHeading);
    itsPomY += itsPomSpeed * std::sin(itsPomHeading);

    // The string: an ellipse round the tip.
    const float offX = static_cast<float>(itsPomX - itsTipX);
    const float offY = static_cast<float>(itsPomY - itsTipY);
    const double alpha = (offX == 0 && offY == 0) ? 0 : std::atan2(offY, offX);
    const double length = StringLength(alpha);
    const double distance = std::hypot(itsPomX - itsTipX, itsPomY - itsTipY);
    if (distance > length) {
        // The wand is dragged first because that moves the tip. With a length of 100 and a held
        // pom-pom 130 away, the tip moves 30 towards it, and placing the pom-pom 100 from the new
        // tip leaves it where the hand has it. A free pom-pom is drawn in by 30 instead.
        if (grabbed)
            DragWand(distance - length, alpha);
        itsPomSpeed *= 0.75;
        itsPomX = itsTipX + length * std::cos(alpha);
        itsPomY = itsTipY + length * std::sin(alpha);
    }

    // Pulled back towards the tip, a third of the way a frame, and damped.
    double vx = itsPomSpeed * std::cos(itsPomHeading);
    double vy = itsPomSpeed * std::sin(itsPomHeading);
    const float dx = static_cast<float>(itsTipX - itsPomX);
    const float dy = static_cast<float>(itsTipY - itsPomY);
    const double beta = (dx == 0 && dy == 0) ? 0 : std::atan2(dy, dx);
    // A pom-pom at rest 30 from the tip gains a speed of 10 towards it, before the damping.
    const double pull = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) *
                        static_cast<double>(0.33333334f);
    vx += pull * std::cos(beta);
    vy += pull * std::sin(beta);
    itsPomSpeed = std::hypot(vx, vy) * itsDamping;
    itsPomHeading = (vx == 0 && vy == 0) ? 0 : std::atan2(vy, vx);

    // Below kRestSpeed the sprite is not moved and the speed is dropped, which ends the tiny last
    // swings and lets the redrawing stop.
    if (itsPomSpeed >= kRestSpeed) {
        itsRedrawCountdown = std::max(itsRedrawCountdown, 1);
        pom->SetDrawPoint(Rounded(itsPomX, itsPomY), false);
        pom->SetUsed(nullptr);
    } else {
        itsPomSpeed = 0;
    }
}

void Sprite_Danc::DragWand(double beyond, double angle) {
    AddVelocity(beyond, angle);
    itsTipX += beyond * std::cos(angle);
    itsTipY += beyond * std::sin(angle);
    // The tip lies kTipHeight above the draw point, hence the addition.
    SetDrawPoint(Rounded(itsTipX, itsTipY + kTipHeight), true);
    // Whoever carries the wand loses it.
    XSprite* controller = GetShifting();
    // A wand held by the cursor stays in its hand; other holders are made to let go below.
    if (!controller && GetGrabbing() && !IsPenSprite(GetGrabbing(), PenRole::Cursor))
        controller = GetGrabbing();
    if (auto* pet = dynamic_cast<PetSprite*>(controller))
        pet->DetachSprites();
    else if (auto* other = dynamic_cast<ScriptSprite*>(controller))
        other->EndControlSprite();
}

void Sprite_Danc::KeepRedrawn(OrboSprite* pom) {
    XTRect<int> combined = GetDrawRect();
    if (pom)
        combined = stagerect::Union(combined, pom->GetDrawRect());
    SetExtraRect(combined);
    if (XStage* stage = XStage::theirStage) {
        const std::vector<XSprite*> sprites(stage->GetSpriteList(),
                                            stage->GetSpriteList() + stage->GetSpriteNum());
        // Another sprite drawn in this area may have painted over the string, so the toy is
        // redrawn in this frame and the next.
        for (XSprite* s : sprites)
            if (s != this && s != pom && s->GetJustDrawn() &&
                stagerect::Overlap(s->GetDrawRect(), combined))
                itsRedrawCountdown = 2;
    }
    // The string is drawn with the wand, so a pom-pom drawn without it needs the wand redrawn even
    // at a countdown of 0.
    const bool pomDrawnAlone = pom && !GetJustDrawn() && pom->GetJustDrawn();
    if (itsRedrawCountdown == 0 && !pomDrawnAlone)
        return;
    // Counting down only to 0: a countdown below it would force the redraw for ever.
    if (itsRedrawCountdown > 0)
        --itsRedrawCountdown;
    Invalidate(nullptr, true);
    if (pom)
        pom->Invalidate(nullptr, true);
    // Inside a holder such as the basket the wand is drawn by that holder, which then has to be
    // redrawn too.
    if (XSprite* parent = GetParent(); parent && !IsPenSprite(parent, PenRole::Desktop))
        parent->Invalidate(nullptr, true);
}

// ---- drawing --------------------------------------------------------------------------------

void Sprite_Danc::Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                       EStackDraw mode) {
    // The pom-pom's point, in the port's coordinates as the rectangle received is.
    const XTPoint<int> shift = spriteRect.Center() - GetDrawRect().Center();
    XTPoint<int> anchor = spriteRect.Center();
    anchor = XTPoint<int>(anchor.x + itsAnchorX, anchor.y + itsAnchorY);
    XTPoint<int> pom = Rounded(itsPomX, itsPomY);
    // With the draw rectangle centred on (300, 200) and the received one on (50, 40), the shift is
    // (-250, -160), and a pom-pom at (310, 150) goes to (60, -10).
    pom = XTPoint<int>(pom.x + shift.x, pom.y + shift.y);
    ToySprite::Draw(clip, spriteRect, port, mode);
    if (!port || !GetPomPom() || !GetPomPom()->GetVisible())
        return;
    // Ends at the same height are set one pixel apart, so that the curve has a height.
    if (pom.y == anchor.y)
        anchor.y += 1;
    // The string leaves the lower end upright and reaches the higher one level.
    if (pom.y < anchor.y)
        XDrawCurveHack(*port, anchor, pom, kStringColour);
    else
        XDrawCurveHack(*port, pom, anchor, kStringColour);
}
