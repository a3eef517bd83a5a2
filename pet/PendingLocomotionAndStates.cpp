// Operations of locomotion, climbing and the general body states that are still to be built: each
// writes one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Answers locomotion, climbing and body-state calls with a trace through PendingBehaviour and,
// where a result is due, a fixed neutral value: false, 0 or a brace-initialised object. Each
// method passes its own name as a string literal, and that label is what tells the operations
// apart in the trace. The methods are independent: none calls another or reads its arguments, so
// no order of calls matters between them. State handlers make the same single call whatever their
// enter and exit flags hold. Pointers that could carry results back leave the caller's data as it
// was.
void PetSprite::DoPetMetascript(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetMetascript");
}

void PetSprite::DoPetMaltoscript(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetMaltoscript");
}

void PetSprite::DoPetHeld(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetHeld");
}

void PetSprite::DoPetDropped(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetDropped");
}

void PetSprite::DoPetGimmeSpace(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetGimmeSpace");
}

void PetSprite::DoPetEnterPetDoor(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetEnterPetDoor");
}

void PetSprite::DoPetPreExitPetDoor(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPreExitPetDoor");
}

void PetSprite::DoPetWaitBehindPetDoor(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetWaitBehindPetDoor");
}

void PetSprite::DoPetExitPetDoor(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetExitPetDoor");
}

void PetSprite::DoPetSprayed(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSprayed");
}

void PetSprite::DoPetFailSafeState(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetFailSafeState");
}

void PetSprite::DoPetCatMoment(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCatMoment");
}

void PetSprite::DoPetLookAroundAtToys(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetLookAroundAtToys");
}

// The answer is false at every distance and for a null sprite too, since the pointer is never
// read.
vlbool PetSprite::AmITooCloseToSprite(OrboSprite* sprite) {
    PendingBehaviour(this, "AmITooCloseToSprite");
    return false;
}

// False agrees with the body: no action is pushed and the pet is not moved, so true would report
// an animation that was not started.
vlbool PetSprite::IfOffscreenThenAnimateOnscreen() {
    PendingBehaviour(this, "IfOffscreenThenAnimateOnscreen");
    return false;
}

void PetSprite::ResumeAfterHeld(vlbool flag) {
    PendingBehaviour(this, "ResumeAfterHeld");
}

void PetSprite::DoPetPrepareForJump(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPrepareForJump");
}

void PetSprite::DoPetJumpToEdge(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetJumpToEdge");
}

void PetSprite::DoPetCrawlUpEdge(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCrawlUpEdge");
}

void PetSprite::DoPetCrawlAlongCeiling(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCrawlAlongCeiling");
}

void PetSprite::DoPetJumpToSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetJumpToSprite");
}

void PetSprite::DoPetSitOnSprite(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSitOnSprite");
}

// Nothing is written through min, max or next. A caller whose min points to 5 still finds 5 there,
// so it must initialise all three targets before the call.
void PetSprite::SetupForJump(int* min, int* max, PetState* next) {
    PendingBehaviour(this, "SetupForJump");
}

void PetSprite::PutUtilityAtJumpOnEdge(OrboSprite* sprite, EdgeName edge) {
    PendingBehaviour(this, "PutUtilityAtJumpOnEdge");
}

// Edge 0 comes back wherever the pet stands, and no sprite is placed at it.
EdgeName PetSprite::PutUtilityAtClosestEdge() {
    PendingBehaviour(this, "PutUtilityAtClosestEdge");
    return 0;
}

XTRect<int> PetSprite::GetJumpOnSpriteRect(OrboSprite* sprite, EdgeName edge) {
    PendingBehaviour(this, "GetJumpOnSpriteRect");
    return {};
}

ScreenArea PetSprite::GetSpriteScreenArea(OrboSprite* sprite) {
    PendingBehaviour(this, "GetSpriteScreenArea");
    return 0;
}

void PetSprite::DoPetLocomote(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetLocomote");
}

void PetSprite::DoPetPerformLocomote(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPerformLocomote");
}

void PetSprite::DoPetSpinOnAFoot(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetSpinOnAFoot");
}

void PetSprite::DoPetTripAndSkid(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetTripAndSkid");
}

// A loop that waits for true cannot end through this call.
vlbool PetSprite::IsLocomotionTargetReached(OrboSprite* sprite) {
    PendingBehaviour(this, "IsLocomotionTargetReached");
    return false;
}

// False comes with an unwritten point: a caller that passes (10, 20) still holds (10, 20).
vlbool PetSprite::GetOnscreenIfNeeded(XTPoint<int>* point) {
    PendingBehaviour(this, "GetOnscreenIfNeeded");
    return false;
}

void PetSprite::TargetACornerToAvoidSprite(OrboSprite* sprite, XTPoint<int>* point) {
    PendingBehaviour(this, "TargetACornerToAvoidSprite");
}

void PetSprite::BumpAnyToys() {
    PendingBehaviour(this, "BumpAnyToys");
}

vlbool PetSprite::CheckForCustomLocomoteConditions() {
    PendingBehaviour(this, "CheckForCustomLocomoteConditions");
    return false;
}

// The count is 0 for every action, so a caller that divides by it must rule out zero first.
int PetSprite::GetNumFramesInJumpOrSkid(UAction action) {
    PendingBehaviour(this, "GetNumFramesInJumpOrSkid");
    return 0;
}

// Both future points arrive by value, so only action and point could carry a result back. Neither
// is written, which fits the false return: the caller should read them only after true.
vlbool PetSprite::ComputeCatchToyStuff(XTPoint<int> ownFuture, XTPoint<int> targetFuture,
                                       UAction* action, XTPoint<int>* point, UAction forced) {
    PendingBehaviour(this, "ComputeCatchToyStuff");
    return false;
}

vlbool PetSprite::CheckForBlendAlign() {
    PendingBehaviour(this, "CheckForBlendAlign");
    return false;
}

// The frame count does not enter the result; 0, 10 and -1 all give the same point.
XTPoint<int> PetSprite::GetMyLocomoteFuturePt(int frames) {
    PendingBehaviour(this, "GetMyLocomoteFuturePt");
    return {};
}

void PetSprite::StartLocomotionLayering(UAction layer) {
    PendingBehaviour(this, "StartLocomotionLayering");
}

void PetSprite::StopLocomotionLayering() {
    PendingBehaviour(this, "StopLocomotionLayering");
}

void PetSprite::DoLocomoteHeadTracking(int distance) {
    PendingBehaviour(this, "DoLocomoteHeadTracking");
}

void PetSprite::DoPetCatJumpToCeiling(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetCatJumpToCeiling");
}

void PetSprite::DoPetPainted(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPainted");
}
