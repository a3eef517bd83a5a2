// Operations of events and petting that are still to be built: each writes one
// trace line naming itself the first time a pet calls it, and does nothing more.
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"

// Takes the calls for stroking a pet and for the events that reach it, and reports each one by
// name through PendingBehaviour. The petting half has mode and region setters beside queries that
// return 0 or false; the setters keep nothing, so the queries do not reflect them. The event half
// has a push, clear and handle trio and one reaction method for each kind of event, but
// HandleEvents calls none of the reactions. Each method stands alone, and the order of calls does
// not alter a result.
void PetSprite::HandlePetting() {
    PendingBehaviour(this, "HandlePetting");
}

void PetSprite::DoPetPetting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetPetting");
}

void PetSprite::DoPetMayEndPetting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetMayEndPetting");
}

void PetSprite::DoPetAfterPetting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetAfterPetting");
}

void PetSprite::DoPetUpsetPetting(vlbool enter, vlbool exit) {
    PendingBehaviour(this, "DoPetUpsetPetting");
}

void PetSprite::InitPettingModes() {
    PendingBehaviour(this, "InitPettingModes");
}

// Returns 0, which is also a valid array index, so the result alone cannot tell a caller that no
// ball is being petted.
int PetSprite::WhichBallBeingPet() {
    PendingBehaviour(this, "WhichBallBeingPet");
    return 0;
}

void PetSprite::DefuzzPet() {
    PendingBehaviour(this, "DefuzzPet");
}

void PetSprite::PetRegionSwitch(PettingRegion region) {
    PendingBehaviour(this, "PetRegionSwitch");
}

// The mode is not recorded, so a later GetPettingModeHistory does not return it.
void PetSprite::SetPettingMode(PettingMode mode) {
    PendingBehaviour(this, "SetPettingMode");
}

// The index is not checked or used: 0, 3 and -1 all give 0, and no history array is read.
PettingMode PetSprite::GetPettingModeHistory(int index) {
    PendingBehaviour(this, "GetPettingModeHistory");
    return 0;
}

// False is the fixed answer, so a caller's branch for growing intimacy is not entered through this
// test.
vlbool PetSprite::IsPetGettingMoreIntimate() {
    PendingBehaviour(this, "IsPetGettingMoreIntimate");
    return false;
}

PettingRegion PetSprite::WhichRegionBeingPet() {
    PendingBehaviour(this, "WhichRegionBeingPet");
    return 0;
}

// Reads no cursor position; a result of 0 looks to the caller like a cursor at rest, even while
// the user moves it.
int PetSprite::GetCursorMovement() {
    PendingBehaviour(this, "GetCursorMovement");
    return 0;
}

// Answers false on each call, so a loop or state that waits for true here needs another way to
// end.
vlbool PetSprite::HasUserStoppedPetting() {
    PendingBehaviour(this, "HasUserStoppedPetting");
    return false;
}

void PetSprite::CleanUpAfterPetting() {
    PendingBehaviour(this, "CleanUpAfterPetting");
}

// The 0 is converted to PetReaction without a look at the pet's mood or the petting mode.
PetReaction PetSprite::GetBadPetReaction() {
    PendingBehaviour(this, "GetBadPetReaction");
    return 0;
}

void PetSprite::UpdatePettingCursor() {
    PendingBehaviour(this, "UpdatePettingCursor");
}

void PetSprite::UpdatePettingFuzz() {
    PendingBehaviour(this, "UpdatePettingFuzz");
}

// The answer is false even for a tired pet, so a caller that asks first does not go on to sleep by
// this route.
vlbool PetSprite::CanGoToSleepAfterPetting() {
    PendingBehaviour(this, "CanGoToSleepAfterPetting");
    return false;
}

// Does not consult HandlePetting or the petting mode, so it says false even when called between
// DoPetPetting calls.
vlbool PetSprite::AmIPetting() {
    PendingBehaviour(this, "AmIPetting");
    return false;
}

// Neither sprite is dereferenced or kept, so subject and object may be null and no pointer
// outlives the call. The event and its value are dropped as well.
void PetSprite::PushEvent(EventName event, OrboSprite* subject, OrboSprite* object, int16_t value) {
    PendingBehaviour(this, "PushEvent");
}

// PushEvent stores nothing, so push, clear, handle and push, handle, clear come to the same thing.
void PetSprite::ClearEventList() {
    PendingBehaviour(this, "ClearEventList");
}

// Walks no list and calls none of the Event methods below, so a reaction runs only where some
// caller invokes it directly.
void PetSprite::HandleEvents() {
    PendingBehaviour(this, "HandleEvents");
}

// False for any sprite, null included, since the sprite is not examined.
vlbool PetSprite::IsThisATrainableTreat(OrboSprite* sprite) {
    PendingBehaviour(this, "IsThisATrainableTreat");
    return false;
}

// The event is neither read nor kept, so the caller still owns it and may reuse it as soon as the
// call returns. Strength does not scale anything: 0 and 100 run the same path. Both points hold
// for the Event methods that follow too.
void PetSprite::EventBall(EventType* event, int strength) {
    PendingBehaviour(this, "EventBall");
}

void PetSprite::EventBasket(EventType* event, int strength) {
    PendingBehaviour(this, "EventBasket");
}

void PetSprite::EventBottle(EventType* event, int strength) {
    PendingBehaviour(this, "EventBottle");
}

void PetSprite::EventBowl(EventType* event, int strength) {
    PendingBehaviour(this, "EventBowl");
}

void PetSprite::EventCamera(EventType* event, int strength) {
    PendingBehaviour(this, "EventCamera");
}

void PetSprite::EventChewToy(EventType* event, int strength) {
    PendingBehaviour(this, "EventChewToy");
}

void PetSprite::EventCursor(EventType* event, int strength) {
    PendingBehaviour(this, "EventCursor");
}

void PetSprite::EventDisciplineToy(EventType* event, int strength) {
    PendingBehaviour(this, "EventDisciplineToy");
}

void PetSprite::EventFlyingToy(EventType* event, int strength) {
    PendingBehaviour(this, "EventFlyingToy");
}

void PetSprite::EventIngested(EventType* event, int strength) {
    PendingBehaviour(this, "EventIngested");
}

void PetSprite::EventLoudNoise(EventType* event, int strength) {
    PendingBehaviour(this, "EventLoudNoise");
}

void PetSprite::EventMedicine(EventType* event, int strength) {
    PendingBehaviour(this, "EventMedicine");
}

void PetSprite::EventMouse(EventType* event, int strength) {
    PendingBehaviour(this, "EventMouse");
}

// Has its own name in the trace, apart from EventDisciplineToy, so the two can be told apart
// there.
void PetSprite::EventOverDisciplined(EventType* event, int strength) {
    PendingBehaviour(this, "EventOverDisciplined");
}

void PetSprite::EventPaint(EventType* event, int strength) {
    PendingBehaviour(this, "EventPaint");
}

void PetSprite::EventPet(EventType* event, int strength) {
    PendingBehaviour(this, "EventPet");
}

void PetSprite::EventPillow(EventType* event, int strength) {
    PendingBehaviour(this, "EventPillow");
}

void PetSprite::EventRideableToy(EventType* event, int strength) {
    PendingBehaviour(this, "EventRideableToy");
}

void PetSprite::EventSmellsGoodButCantEatIt(EventType* event, int strength) {
    PendingBehaviour(this, "EventSmellsGoodButCantEatIt");
}

void PetSprite::EventScratchingPost(EventType* event, int strength) {
    PendingBehaviour(this, "EventScratchingPost");
}

void PetSprite::EventSwatToy(EventType* event, int strength) {
    PendingBehaviour(this, "EventSwatToy");
}

void PetSprite::EventTreat(EventType* event, int strength) {
    PendingBehaviour(this, "EventTreat");
}

void PetSprite::EventTugToy(EventType* event, int strength) {
    PendingBehaviour(this, "EventTugToy");
}

void PetSprite::EventUnfamiliarSprite(EventType* event, int strength) {
    PendingBehaviour(this, "EventUnfamiliarSprite");
}

// Takes a priority in addition to the strength, but the two are not compared or combined. No Event
// method in this file forwards to it.
void PetSprite::DoGenericThrowReaction(EventType* event, int priority, int strength) {
    PendingBehaviour(this, "DoGenericThrowReaction");
}
