// Operations of verbs, queries, action layering and the body utilities that are still to be built:
// each writes one trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Receives the verb, query, action and body-utility calls and answers each by passing the pet and
// a name literal to PendingBehaviour, then returning a neutral value where the signature needs
// one. Those values are 0, false, nullptr, kStateNone or a brace-initialised point or rectangle,
// and they do not depend on the arguments. Setters store nothing in their own bodies, so a getter
// called afterwards does not reflect what was set. Output pointers are left unwritten, which means
// callers must initialise their variables first. No method in this group calls another, so none
// relies on an earlier call.
void PetSprite::GetOrientationInfo(int sphere, XTPoint<int>* spherePoint, OrboSprite* sprite,
                                   XTPoint<int>* spritePoint, PetFacingDirection* facing,
                                   XTPoint<int>* difference) {
    PendingBehaviour(this, "GetOrientationInfo");
}

// Neither the points nor the frame count affect the result: moving from (10, 0) to (14, 0) gives
// the same point for 3 frames as for 0.
XTPoint<int> PetSprite::GetExtrapolatedFuturePoint(int frames, XTPoint<int> p,
                                                   XTPoint<int> previous) {
    PendingBehaviour(this, "GetExtrapolatedFuturePoint");
    return {};
}

// The partner is not recorded, so the contact leaves no link between the two sprites that a later
// call could follow.
void PetSprite::BeContactedBySprite4(OrboSprite* partner, int contactValue, UAction action,
                                     vlbool planMode) {
    PendingBehaviour(this, "BeContactedBySprite4");
}

void PetSprite::BePaintedBySprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "BePaintedBySprite1");
}

void PetSprite::BeSprayedBySprite3(OrboSprite* sprite, UAction action, vlbool wetFur) {
    PendingBehaviour(this, "BeSprayedBySprite3");
}

void PetSprite::BlendDockToSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "BlendDockToSprite1");
}

void PetSprite::BounceContactDockToSprite2(OrboSprite* sprite, UAction action) {
    PendingBehaviour(this, "BounceContactDockToSprite2");
}

void PetSprite::BounceDockToSprite2(OrboSprite* sprite, int dockBall) {
    PendingBehaviour(this, "BounceDockToSprite2");
}

void PetSprite::BounceDockToSpriteHeldBySprite2(OrboSprite* sprite, OrboSprite* holder) {
    PendingBehaviour(this, "BounceDockToSpriteHeldBySprite2");
}

// The angle is taken as it comes, with no wrapping into a range, so 370 and 10 lead to the same
// call.
void PetSprite::BounceToRotation1(int angle) {
    PendingBehaviour(this, "BounceToRotation1");
}

void PetSprite::CarryPetDockToPet1(OrboSprite* pet) {
    PendingBehaviour(this, "CarryPetDockToPet1");
}

// The leader flag is not tested, so both pets of a pair take the same path whichever of them was
// told to lead.
void PetSprite::CatFight2(OrboSprite* pet, vlbool leader) {
    PendingBehaviour(this, "CatFight2");
}

void PetSprite::CatMoment0() {
    PendingBehaviour(this, "CatMoment0");
}

void PetSprite::CatStalkSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "CatStalkSprite1");
}

// Nothing is released here, and where is not followed, so a null destination is accepted. A caller
// must not assume that the pet's hold on a sprite has ended.
void PetSprite::DropSprite2(UAction action, OrboSprite* where) {
    PendingBehaviour(this, "DropSprite2");
}

void PetSprite::EatCapturedSprite0() {
    PendingBehaviour(this, "EatCapturedSprite0");
}

void PetSprite::EatDrinkFromBowl1(OrboSprite* bowl) {
    PendingBehaviour(this, "EatDrinkFromBowl1");
}

void PetSprite::EatFromHand0() {
    PendingBehaviour(this, "EatFromHand0");
}

void PetSprite::EnterPetDoor0() {
    PendingBehaviour(this, "EnterPetDoor0");
}

void PetSprite::EyeTrackSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "EyeTrackSprite1");
}

void PetSprite::GimmeSpace0() {
    PendingBehaviour(this, "GimmeSpace0");
}

// The two flags give four combinations, and all four run the same path.
void PetSprite::InBasket3(OrboSprite* basket, vlbool jumpIn, vlbool endPeek) {
    PendingBehaviour(this, "InBasket3");
}

void PetSprite::JumpOnAndRideSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "JumpOnAndRideSprite1");
}

void PetSprite::JumpToCeiling1(OrboSprite* sprite) {
    PendingBehaviour(this, "JumpToCeiling1");
}

void PetSprite::JumpToClosestEdgeAndClimb0() {
    PendingBehaviour(this, "JumpToClosestEdgeAndClimb0");
}

void PetSprite::JumpToEdgeAndClimb2(EdgeName edge, vlbool skipFacingCheck) {
    PendingBehaviour(this, "JumpToEdgeAndClimb2");
}

void PetSprite::JumpToSprite2(OrboSprite* sprite, EdgeName edge) {
    PendingBehaviour(this, "JumpToSprite2");
}

// The coordinates are neither range-checked nor stored as a target, so a point far outside the
// screen, such as (-50, 9000), is accepted like any other.
void PetSprite::LocomoteToPoint2(int x, int y) {
    PendingBehaviour(this, "LocomoteToPoint2");
}

void PetSprite::LocomoteToSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "LocomoteToSprite1");
}

void PetSprite::LookAroundAtToys1(UAction action) {
    PendingBehaviour(this, "LookAroundAtToys1");
}

void PetSprite::LookAtSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "LookAtSprite1");
}

void PetSprite::MountSprite1(OrboSprite* pet) {
    PendingBehaviour(this, "MountSprite1");
}

void PetSprite::NipAtPet2(OrboSprite* pet, vlbool leader) {
    PendingBehaviour(this, "NipAtPet2");
}

// No attachment is made and the holder is left alone. Code that runs after this call must not
// count on the pet holding the sprite.
void PetSprite::PickUpSprite4(OrboSprite* sprite, UAction action, OrboSprite* holder, vlbool eat) {
    PendingBehaviour(this, "PickUpSprite4");
}

// No species test is made at this point: a dog reaches the same trace as a cat. PlayDogAction4
// behaves likewise.
void PetSprite::PlayCatAction4(int action, vlbool lookAt, OrboSprite* sprite, OrboSprite* sprite2) {
    PendingBehaviour(this, "PlayCatAction4");
}

void PetSprite::PlayDogAction4(int action, vlbool lookAt, OrboSprite* sprite, OrboSprite* sprite2) {
    PendingBehaviour(this, "PlayDogAction4");
}

void PetSprite::PlayUAction4(UAction action, vlbool flag, OrboSprite* sprite, OrboSprite* sprite2,
                             vlbool reset) {
    PendingBehaviour(this, "PlayUAction4");
}

// The talk and listen actions are not compared or paired here, and the partner is given nothing to
// play.
void PetSprite::PlayMaltoUAction4(UAction talk, UAction listen, vlbool flag, OrboSprite* partner) {
    PendingBehaviour(this, "PlayMaltoUAction4");
}

void PetSprite::PounceOnSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "PounceOnSprite1");
}

void PetSprite::PreStalkSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "PreStalkSprite1");
}

void PetSprite::RegrabSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "RegrabSprite1");
}

void PetSprite::RideOnSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "RideOnSprite1");
}

void PetSprite::SitOnSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "SitOnSprite1");
}

void PetSprite::SkidorJumpDockToSprite2(OrboSprite* sprite, UAction action) {
    PendingBehaviour(this, "SkidorJumpDockToSprite2");
}

void PetSprite::SnagPounceOnSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "SnagPounceOnSprite1");
}

void PetSprite::SniffButt1(OrboSprite* pet) {
    PendingBehaviour(this, "SniffButt1");
}

void PetSprite::StealToyFromSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "StealToyFromSprite1");
}

void PetSprite::SuckleSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "SuckleSprite1");
}

void PetSprite::SwatSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "SwatSprite1");
}

void PetSprite::ThrowSprite1(UAction action) {
    PendingBehaviour(this, "ThrowSprite1");
}

// Neither pointer is followed, so the same sprite may be passed for both, or null for either,
// without changing the path.
void PetSprite::TossSpriteWithPet2(OrboSprite* sprite, OrboSprite* pet) {
    PendingBehaviour(this, "TossSpriteWithPet2");
}

void PetSprite::TugOfWarWithSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "TugOfWarWithSprite1");
}

void PetSprite::UserTugSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "UserTugSprite1");
}

void PetSprite::WaitAndWatchSprite3(OrboSprite* sprite, UAction action, vlbool flag) {
    PendingBehaviour(this, "WaitAndWatchSprite3");
}

void PetSprite::WrestlePet2(OrboSprite* pet, vlbool leader) {
    PendingBehaviour(this, "WrestlePet2");
}

// Every sprite is reported at distance 0, so a test such as distance < 50 succeeds for all of
// them, a null sprite included.
int PetSprite::GetDistanceToSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "GetDistanceToSprite1");
    return 0;
}

XTPoint<int> PetSprite::GetSpriteLocation1(OrboSprite* sprite) {
    PendingBehaviour(this, "GetSpriteLocation1");
    return {};
}

// Swapping a and b gives the same 0, so the result carries no sense of direction.
int PetSprite::GetAngleBetweenSprites2(OrboSprite* a, OrboSprite* b) {
    PendingBehaviour(this, "GetAngleBetweenSprites2");
    return 0;
}

// Agrees with GetDistanceToSprite1, which also gives 0. Callers that mix the two get consistent
// answers, and a change to one alone would break that.
int PetSprite::GetDistanceFromPointToSprite2(XTPoint<int> point, OrboSprite* sprite) {
    PendingBehaviour(this, "GetDistanceFromPointToSprite2");
    return 0;
}

// With a speed of 0 a sprite always counts as standing still: a test for speed > 5 fails every
// time.
int PetSprite::GetSpriteSpeed1(OrboSprite* sprite) {
    PendingBehaviour(this, "GetSpriteSpeed1");
    return 0;
}

XTRect<int> PetSprite::GetSpriteDrawRect1(OrboSprite* sprite) {
    PendingBehaviour(this, "GetSpriteDrawRect1");
    return {};
}

// This and the three held-by queries after it all return false, and GetSpriteHoldingSprite1
// returns nullptr. Together they give one consistent picture of a sprite held by no one, so these
// answers should change together.
vlbool PetSprite::IsSpriteBeingHeldByAPetOrMouse1(OrboSprite* sprite) {
    PendingBehaviour(this, "IsSpriteBeingHeldByAPetOrMouse1");
    return false;
}

vlbool PetSprite::IsSpriteBeingHeldByCursor1(OrboSprite* sprite) {
    PendingBehaviour(this, "IsSpriteBeingHeldByCursor1");
    return false;
}

vlbool PetSprite::IsSpriteBeingHeldBySprite2(OrboSprite* sprite, OrboSprite* holder) {
    PendingBehaviour(this, "IsSpriteBeingHeldBySprite2");
    return false;
}

vlbool PetSprite::IsSpriteBeingHeldByThisPetOrMouse2(OrboSprite* sprite, OrboSprite* holder) {
    PendingBehaviour(this, "IsSpriteBeingHeldByThisPetOrMouse2");
    return false;
}

// Null means that no holder was found, so callers must test the result before following it.
OrboSprite* PetSprite::GetSpriteHoldingSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "GetSpriteHoldingSprite1");
    return nullptr;
}

// The same rule holds in this direction: null stands for an empty grip and must be tested for.
OrboSprite* PetSprite::GetWhatThisSpriteIsHolding1(OrboSprite* sprite) {
    PendingBehaviour(this, "GetWhatThisSpriteIsHolding1");
    return nullptr;
}

// The shelf query and the three container queries below share the answer false, so no sprite
// counts as enclosed, whichever question is asked.
vlbool PetSprite::IsSpriteInShelf1(OrboSprite* sprite) {
    PendingBehaviour(this, "IsSpriteInShelf1");
    return false;
}

vlbool PetSprite::IsSpriteInContainer1(OrboSprite* sprite) {
    PendingBehaviour(this, "IsSpriteInContainer1");
    return false;
}

vlbool PetSprite::IsSpriteInStrongContainer1(OrboSprite* sprite) {
    PendingBehaviour(this, "IsSpriteInStrongContainer1");
    return false;
}

vlbool PetSprite::IsSpriteInThisContainer2(OrboSprite* sprite, OrboSprite* container) {
    PendingBehaviour(this, "IsSpriteInThisContainer2");
    return false;
}

// False fits with AttachSprite, which joins nothing in its own body.
vlbool PetSprite::AmIAttachedToSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "AmIAttachedToSprite1");
    return false;
}

// Edge 0 is returned for any requested edge, and point, lowAngle and highAngle stay unwritten. A
// caller that reads the angles straight after the call sees its own starting values, so these must
// be set beforehand.
EdgeName PetSprite::TryToTargetAnEdge6(EdgeName edge, vlbool flag, XTPoint<int>* point,
                                       int* lowAngle, int* highAngle, OrboSprite* sprite) {
    PendingBehaviour(this, "TryToTargetAnEdge6");
    return 0;
}

vlbool PetSprite::AmIOverlappingWithSprite1(OrboSprite* sprite) {
    PendingBehaviour(this, "AmIOverlappingWithSprite1");
    return false;
}

int PetSprite::GetSpriteRotation1(OrboSprite* sprite) {
    PendingBehaviour(this, "GetSpriteRotation1");
    return 0;
}

// Callers have to handle kStateNone as a possible answer, since it is the one given for every pet,
// a null one included.
PetState PetSprite::GetPetCurrentState1(OrboSprite* pet) {
    PendingBehaviour(this, "GetPetCurrentState1");
    return kStateNone;
}

// A value set through SetPetBiorhythm3 does not come back here: setting 40 and then reading the
// same drive gives 0.
int PetSprite::GetPetBiorhythm2(PetSprite* pet, PetBiorhythm drive) {
    PendingBehaviour(this, "GetPetBiorhythm2");
    return 0;
}

void PetSprite::SetPetBiorhythm3(PetSprite* pet, PetBiorhythm drive, int value) {
    PendingBehaviour(this, "SetPetBiorhythm3");
}

XTPoint<int> PetSprite::GetPetBallLocation2(OrboSprite* pet, int ball) {
    PendingBehaviour(this, "GetPetBallLocation2");
    return {};
}

// The pointer is not kept, so the call takes no ownership and the carried pet's lifetime is
// unaffected.
void PetSprite::SetPetIAmCarrying(PetSprite* pet) {
    PendingBehaviour(this, "SetPetIAmCarrying");
}

// No variable is cleared in this body, so values from an earlier movement remain for the next one.
// The docking and pick-up resets below act the same way.
void PetSprite::ResetLocomoteVariables0() {
    PendingBehaviour(this, "ResetLocomoteVariables0");
}

void PetSprite::ResetDockingVariables0() {
    PendingBehaviour(this, "ResetDockingVariables0");
}

void PetSprite::ResetPickUpVariables0() {
    PendingBehaviour(this, "ResetPickUpVariables0");
}

// Four results could come back through the pointers, but none is written. The two sprite pointers
// are the ones to watch: unless the caller sets them to nullptr first, it may follow an
// indeterminate address.
void PetSprite::GetPetGoalInfo5(OrboSprite* pet, PetGoalName* goal, PetPlanName* plan,
                                OrboSprite** planTarget, OrboSprite** planSecond) {
    PendingBehaviour(this, "GetPetGoalInfo5");
}

vlbool PetSprite::IsPetInAnAlignmentGoal(PetSprite* pet) {
    PendingBehaviour(this, "IsPetInAnAlignmentGoal");
    return false;
}

void PetSprite::MakeVocalSound(OrboSprite* sprite) {
    PendingBehaviour(this, "MakeVocalSound");
}

// MapPetSound is not consulted here, so the sound type does not become an action on this path.
void PetSprite::MapAndPlayPetSound(PetSoundType type) {
    PendingBehaviour(this, "MapAndPlayPetSound");
}

UAction PetSprite::MapPetSound(PetSoundType type) {
    PendingBehaviour(this, "MapPetSound");
    return 0;
}

void PetSprite::SetPurring(PurrLevel level) {
    PendingBehaviour(this, "SetPurring");
}

int PetSprite::MapFromUBall(UBall ball) {
    PendingBehaviour(this, "MapFromUBall");
    return 0;
}

int PetSprite::MapFromUNeutral(UNeutral neutral) {
    PendingBehaviour(this, "MapFromUNeutral");
    return 0;
}

void PetSprite::PushUAction(UAction action) {
    PendingBehaviour(this, "PushUAction");
}

void PetSprite::PushCatAction(int action) {
    PendingBehaviour(this, "PushCatAction");
}

void PetSprite::PushDogAction(int action) {
    PendingBehaviour(this, "PushDogAction");
}

void PetSprite::PushLayeredUAction(UAction action, int layer, int mode) {
    PendingBehaviour(this, "PushLayeredUAction");
}

void PetSprite::PushCatLayeredAction(int action, int layer, int mode) {
    PendingBehaviour(this, "PushCatLayeredAction");
}

void PetSprite::PushDogLayeredAction(int action, int layer, int mode) {
    PendingBehaviour(this, "PushDogLayeredAction");
}

vlbool PetSprite::IsThisADogLieDownNeutral(int neutral) {
    PendingBehaviour(this, "IsThisADogLieDownNeutral");
    return false;
}

UAction PetSprite::GetDefaultListenScriptFromTalk(UAction talk) {
    PendingBehaviour(this, "GetDefaultListenScriptFromTalk");
    return 0;
}

int PetSprite::GetMaltoDistanceReq(UAction talk) {
    PendingBehaviour(this, "GetMaltoDistanceReq");
    return 0;
}

// False holds for every sphere and margin, negative margins included. A caller that uses this as a
// gate before AttachSprite will skip the attachment.
vlbool PetSprite::IsSafeToAttachSprite(OrboSprite* sprite, int sphere, int margin) {
    PendingBehaviour(this, "IsSafeToAttachSprite");
    return false;
}

// Gives the same answer as IsSafeToAttachSprite, so choosing between the two checks does not alter
// a caller's decision.
vlbool PetSprite::IsPositionSafeToAttachSprite(OrboSprite* sprite, int sphere, int margin) {
    PendingBehaviour(this, "IsPositionSafeToAttachSprite");
    return false;
}

// Neither the sphere numbers nor the mode are checked, and no pointer is stored, so the sprite and
// partner stay independent of this pet.
void PetSprite::AttachSprite(OrboSprite* sprite, int petSphere, E3DToyAttach mode, int spriteSphere,
                             OrboSprite* partner, vlbool flag) {
    PendingBehaviour(this, "AttachSprite");
}

void PetSprite::DetachWithVelocity(int speed, int angle) {
    PendingBehaviour(this, "DetachWithVelocity");
}

// GetMaltoDistanceReq in pet/PetActions.cpp calls this for talks 280 and 304 before it returns a
// distance. Any effect added here would therefore also occur when a caller is merely asking how
// far apart two pets should be.
void PetSprite::DetachSprites() {
    PendingBehaviour(this, "DetachSprites");
}

void PetSprite::LookAtRandomPoint() {
    PendingBehaviour(this, "LookAtRandomPoint");
}

void PetSprite::LookForward() {
    PendingBehaviour(this, "LookForward");
}

void PetSprite::LookAtUser() {
    PendingBehaviour(this, "LookAtUser");
}

void PetSprite::EyesNormal() {
    PendingBehaviour(this, "EyesNormal");
}

void PetSprite::EyesClosed() {
    PendingBehaviour(this, "EyesClosed");
}

void PetSprite::EyesWideOpen() {
    PendingBehaviour(this, "EyesWideOpen");
}

void PetSprite::EyesSad() {
    PendingBehaviour(this, "EyesSad");
}

void PetSprite::EyesMean() {
    PendingBehaviour(this, "EyesMean");
}

void PetSprite::EyesPleased() {
    PendingBehaviour(this, "EyesPleased");
}

void PetSprite::EyesTired() {
    PendingBehaviour(this, "EyesTired");
}

// Neither point is read, so null pointers and two equal points give the same 0 as any other pair.
int PetSprite::PtToPtAngle(XTPoint<int>* p, XTPoint<int>* q) {
    PendingBehaviour(this, "PtToPtAngle");
    return 0;
}

void PetSprite::ResetEyelids() {
    PendingBehaviour(this, "ResetEyelids");
}

// The limit d is not applied: points (0, 0) and (100, 0) with a limit of 10 still give false.
vlbool PetSprite::ArePointsTooFarApart(XTPoint<int>* p, XTPoint<int>* q, int d) {
    PendingBehaviour(this, "ArePointsTooFarApart");
    return false;
}

// False goes with an unwritten point, so the caller's coordinates must not be taken for a marking.
vlbool PetSprite::GetStrongestTerritoryMarking(XTPoint<int>* point) {
    PendingBehaviour(this, "GetStrongestTerritoryMarking");
    return false;
}

// The point is a copy and the strength is not kept, so GetStrongestTerritoryMarking still answers
// false afterwards.
void PetSprite::SetTerritoryMarking(XTPoint<int> point, int strength) {
    PendingBehaviour(this, "SetTerritoryMarking");
}

// Null tells the caller that there is no hole to use. GetHoleToDigUp answers the same way, so both
// digging paths need a null test.
OrboSprite* PetSprite::GetHoleToBuryInto() {
    PendingBehaviour(this, "GetHoleToBuryInto");
    return nullptr;
}

OrboSprite* PetSprite::GetHoleToDigUp() {
    PendingBehaviour(this, "GetHoleToDigUp");
    return nullptr;
}

XTPoint<int> PetSprite::GetNosePointIfFacingForward() {
    PendingBehaviour(this, "GetNosePointIfFacingForward");
    return {};
}

XTPoint<int> PetSprite::GetBallPointIfBallAlignsAt(int sphereA, int sphereB, XTPoint<int> point,
                                                   UAction action, int rotation) {
    PendingBehaviour(this, "GetBallPointIfBallAlignsAt");
    return {};
}

// Passing true for setFacing does not turn the pet, so the call has no side effect on its
// direction.
XTPoint<int> PetSprite::ProjectPointGivenRotation(XTPoint<int> point, int angle, int forward,
                                                  int sideways, vlbool setFacing) {
    PendingBehaviour(this, "ProjectPointGivenRotation");
    return {};
}

vlbool PetSprite::AreWeNearPetDoor() {
    PendingBehaviour(this, "AreWeNearPetDoor");
    return false;
}

OrboSprite* PetSprite::GetBasketNearby() {
    PendingBehaviour(this, "GetBasketNearby");
    return nullptr;
}

// The caller receives null and so has no prop to give back. ReturnSSProp takes no argument and may
// be called after this without a matching prop.
OrboSprite* PetSprite::GetNewSSProp() {
    PendingBehaviour(this, "GetNewSSProp");
    return nullptr;
}

void PetSprite::ReturnSSProp() {
    PendingBehaviour(this, "ReturnSSProp");
}

vlbool PetSprite::IsUserHoldingBrush() {
    PendingBehaviour(this, "IsUserHoldingBrush");
    return false;
}

// Null is the answer whether or not the pet has just been dropped, so it cannot be used to detect
// a drop.
OrboSprite* PetSprite::GetPillowWeWereDroppedOn() {
    PendingBehaviour(this, "GetPillowWeWereDroppedOn");
    return nullptr;
}

vlbool PetSprite::AreWeAsleep() {
    PendingBehaviour(this, "AreWeAsleep");
    return false;
}

// The variable arguments are not read, since there is no va_start in the body. Their number and
// types therefore have no effect, and no end marker is looked for. If they are ever read,
// adjective is the last named parameter and so the one va_start must be given.
OrboSprite* PetSprite::MyGet1OrboByAdj(OrboSprite* parent, int adjective, ...) {
    PendingBehaviour(this, "MyGet1OrboByAdj");
    return nullptr;
}
