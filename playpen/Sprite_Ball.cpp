/*
 * Sets up a ball toy and, on each update its base class accepts, chooses a rolling animation from
 * the ball's direction and speed.
 */
#include "playpen/Sprite_Ball.h"

#include "engine/XMath.h"
#include "engine/Xflmstrp.h"

Sprite_Ball::Sprite_Ball() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
    SetGrabCursorType(5);
}

// Each bound belongs to the lower range: an angle of exactly 0 gives UsedE, or UsedF when fast.
const char* Sprite_Ball::RollGroup(double angle, bool fast) {
    if (angle > HALF_PI)
        return fast ? "UsedB" : "UsedA";
    if (angle > 0)
        return fast ? "UsedD" : "UsedC";
    if (angle > -HALF_PI)
        return fast ? "UsedF" : "UsedE";
    return fast ? "UsedH" : "UsedG";
}

vlbool Sprite_Ball::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    Roll();
    AdvanceFilmstrip();
    return true;
}

void Sprite_Ball::Roll() {
    Filmstrip* strip = GetFilmstrip();
    const double speed = GetSpeed();
    if (speed > kBounceStopsRoll && JustBounced() && strip)
        strip->Reset(false);
    // A missing filmstrip counts as finished, so the roll sound does not depend on having a
    // picture.
    const bool finished = !strip || strip->GetDone();
    if (speed > 0 && finished && !GetGrabbing() && IsPenSprite(GetParent(), PenRole::Desktop)) {
        if (strip)
            strip->PushGroup(RollGroup(GetAngle(), speed > kFastRoll));
        PlayFoleySound(kFoleyAction);
    }
    if (speed == 0 && !finished)
        strip->Reset(false);
}
