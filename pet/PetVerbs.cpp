// The verbs plans speak in: each stores what its body state needs, resets the script stack
// and enters the state. A verb given no sprite stores none; the state deals with it. Also
// the defaults that plans restore before they set up a walk, a dock or a pick-up.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "platform/Chance.h"

namespace {

// Percent, tested against XRand() % 100: draws 0 to 89 pass and 90 to 99 fail.
constexpr int kCursorLookChance = 90;
constexpr EAdj kAdjHolds = kAdjOwnFilmstrip; // 1: a toy with spheres a pet can take hold of
// The kAdjHolds value a toy must report before TugOfWarWithSprite1 looks for a second hold on it.
constexpr int kTuggable = 1;
constexpr E3DToyAttach kSecondHold = 1; // the toy is taken beside a holder

} // namespace

// Callers store their sprites, actions and flags before this call, so they are in place when the
// state first reads them. The stack is reset before the state changes, which clears the old script
// and not anything the new state pushes.
void PetSprite::EnterVerbState(PetState state, int resetType) {
    ResetStack(resetType, 5);
    NewState(state);
}

// ---- verbs that store a sprite and enter a state -------------------------------------------

#define KIBO_SPRITE_VERB(Verb, State, ResetType)                                                   \
    void PetSprite::Verb(OrboSprite* sprite) {                                                     \
        targetSprite = sprite;                                                                     \
        EnterVerbState(State, ResetType);                                                          \
    }
// The last column is the reset type. RideOnSprite1 and JumpOnAndRideSprite1 enter the same state
// and differ only in that number. These verbs write targetSprite alone, so targetSprite2,
// stateAction and stateFlag keep their earlier values until the state sets them. A null sprite
// still enters the state: UserTugSprite1 with null reaches DoPetUserTugToyTugging, which finds no
// toy and reports kPlanStepFailed.
KIBO_SPRITE_VERB(BePaintedBySprite1, kStatePainted, 0)
KIBO_SPRITE_VERB(BlendDockToSprite1, kStateBlendDock, 1)
KIBO_SPRITE_VERB(CarryPetDockToPet1, kStateCarryPetDock, 0)
KIBO_SPRITE_VERB(CatStalkSprite1, kStateCatStalking, 0)
KIBO_SPRITE_VERB(EatDrinkFromBowl1, kStateEatDrinkFromBowl, 0)
KIBO_SPRITE_VERB(JumpOnAndRideSprite1, kStateJumpOnAndRideSprite, 0)
KIBO_SPRITE_VERB(JumpToCeiling1, kStateCatJumpToCeiling, 0)
KIBO_SPRITE_VERB(MountSprite1, kStateMounter, 0)
KIBO_SPRITE_VERB(PounceOnSprite1, kStatePouncing, 0)
KIBO_SPRITE_VERB(PreStalkSprite1, kStatePreStalking, 0)
KIBO_SPRITE_VERB(RegrabSprite1, kStateRegrabSprite, 0)
KIBO_SPRITE_VERB(RideOnSprite1, kStateJumpOnAndRideSprite, 1)
KIBO_SPRITE_VERB(SitOnSprite1, kStateSitOnSprite, 0)
KIBO_SPRITE_VERB(SnagPounceOnSprite1, kStateSnagPouncing, 0)
KIBO_SPRITE_VERB(SniffButt1, kStateSniffer, 0)
KIBO_SPRITE_VERB(StealToyFromSprite1, kStateStealToyAttempt, 0)
KIBO_SPRITE_VERB(SuckleSprite1, kStateSucklingStand, 0)
KIBO_SPRITE_VERB(SwatSprite1, kStateSwatting, 0)
KIBO_SPRITE_VERB(UserTugSprite1, kStateUserTugToyTugging, 0)
#undef KIBO_SPRITE_VERB

// ---- verbs that store nothing ----------------------------------------------------------------

#define KIBO_PLAIN_VERB(Verb, State)                                                               \
    void PetSprite::Verb() {                                                                       \
        EnterVerbState(State);                                                                     \
    }
KIBO_PLAIN_VERB(CatMoment0, kStateCatMoment)
KIBO_PLAIN_VERB(EatCapturedSprite0, kStateEatCapturedSprite)
KIBO_PLAIN_VERB(EatFromHand0, kStateEatFromHand)
KIBO_PLAIN_VERB(EnterPetDoor0, kStateEnterPetDoor)
KIBO_PLAIN_VERB(GimmeSpace0, kStateGimmeSpace)
#undef KIBO_PLAIN_VERB

// ---- verbs that store an action --------------------------------------------------------------

void PetSprite::DropSprite2(UAction action, OrboSprite* where) {
    // The place goes into targetSprite2; targetSprite is left as the previous verb stored it.
    stateAction = action;
    targetSprite2 = where;
    EnterVerbState(kStateDropSprite);
}

void PetSprite::ThrowSprite1(UAction action) {
    stateAction = action;
    EnterVerbState(kStateThrowSprite);
}

void PetSprite::LookAroundAtToys1(UAction action) {
    stateAction = action;
    EnterVerbState(kStateLookAroundAtToys);
}

void PetSprite::BounceContactDockToSprite2(OrboSprite* sprite, UAction action) {
    targetSprite = sprite;
    stateAction = action;
    EnterVerbState(kStateBounceContactDock);
}

void PetSprite::SkidorJumpDockToSprite2(OrboSprite* sprite, UAction action) {
    targetSprite = sprite;
    stateAction = action;
    EnterVerbState(kStateSkidorJumpDock, 1);
}

// The value and plan mode have fields of their own, so stateFlag is not touched here.
void PetSprite::BeContactedBySprite4(OrboSprite* partner, int value, UAction action,
                                     vlbool planMode) {
    targetSprite = partner;
    stateAction = action;
    contactValue = value;
    contactPlanMode = planMode;
    EnterVerbState(kStateContactee);
}

// The spray lands on whatever the pet is doing: no stack reset.
void PetSprite::BeSprayedBySprite3(OrboSprite* sprite, UAction action, vlbool wetFur) {
    // The states share these fields, so what the interrupted state kept in them is replaced even
    // though its script stack stays.
    targetSprite = sprite;
    stateAction = action;
    stateFlag = wetFur;
    NewState(kStateSprayed);
}

void PetSprite::PickUpSprite4(OrboSprite* sprite, UAction action, OrboSprite* holder, vlbool eat) {
    targetSprite = sprite;
    // ResetDockingVariables0 clears targetSprite2, so a plan that restores the docking defaults
    // must do so before this verb or the holder is lost.
    targetSprite2 = holder;
    stateAction = action;
    stateFlag = eat;
    EnterVerbState(kStatePickUpSprite);
}

// ---- docking and turning ---------------------------------------------------------------------

void PetSprite::BounceDockToSprite2(OrboSprite* sprite, int ball) {
    // Both targets name the same sprite because the pet docks to the sprite itself; the held
    // variant below puts the holder in the second. The ball overrides the docking default, so
    // ResetDockingVariables0 has to come first.
    targetSprite = sprite;
    targetSprite2 = sprite;
    dockBall = ball;
    EnterVerbState(kStateBounceDock);
}

// No ball is given, so dockBall stays at the default or at what the plan chose.
void PetSprite::BounceDockToSpriteHeldBySprite2(OrboSprite* sprite, OrboSprite* holder) {
    targetSprite = sprite;
    targetSprite2 = holder;
    EnterVerbState(kStateBounceDock);
}

void PetSprite::BounceToRotation1(int angle) {
    jumpRotation = angle;
    EnterVerbState(kStateBounceToRotation);
}

// ---- paired play: the leader takes the first part ---------------------------------------------

void PetSprite::CatFight2(OrboSprite* pet, vlbool leader) {
    // Each pet calls this on itself and names the other, and the two must pass opposite leader
    // values: A calls CatFight2(B, true) and B calls CatFight2(A, false). Clearing stateLatch
    // keeps a mark from an earlier state out of this round.
    targetSprite = pet;
    stateLatch = 0;
    EnterVerbState(leader ? kStateCatFighter : kStateCatFightee);
}

void PetSprite::NipAtPet2(OrboSprite* pet, vlbool leader) {
    targetSprite = pet;
    stateLatch = 0;
    EnterVerbState(leader ? kStateNipper : kStateNippee);
}

void PetSprite::WrestlePet2(OrboSprite* pet, vlbool leader) {
    targetSprite = pet;
    stateLatch = 0;
    EnterVerbState(leader ? kStateWrestler : kStateWrestlee);
}

// The pet holding the sprite tosses it; the other catches what that pet holds.
void PetSprite::TossSpriteWithPet2(OrboSprite* sprite, OrboSprite* pet) {
    // The part follows from who holds the sprite, not from a flag. A null sprite, or one this pet
    // is not attached to, makes it the catcher; the sprite argument is then ignored, and
    // targetSprite becomes whatever the partner holds at this moment.
    targetSprite2 = pet;
    if (sprite && AmIAttachedToSprite1(sprite)) {
        targetSprite = sprite;
        EnterVerbState(kStateTosser);
    } else {
        targetSprite = GetWhatThisSpriteIsHolding1(pet);
        EnterVerbState(kStateTossee);
    }
}

// The argument is the holder, not the toy.
void PetSprite::TugOfWarWithSprite1(OrboSprite* sprite) {
    targetSprite = sprite;
    if (sprite && !IsPenSprite(sprite, PenRole::Cursor)) {
        OrboSprite* toy = GetWhatThisSpriteIsHolding1(sprite);
        if (toy && toy->GetAdjValue(kAdjHolds) == kTuggable) {
            auto* holder = dynamic_cast<PetSprite*>(sprite);
            // The holder's own end, its freeBalls[0], is passed in so that a hold beside it can be
            // found, and must therefore be chosen before this call. A holder that is not a pet
            // passes -1. When this block is skipped, freeBalls keeps its old values and the tug
            // state is entered all the same.
            toy->GetFreeBallToAttachTo(kSecondHold, holder ? holder->freeBalls[0] : -1,
                                       &freeBalls[0], &freeBalls[1]);
        }
    }
    EnterVerbState(kStateTuggee);
}

// ---- the basket --------------------------------------------------------------------------------

// Once in the basket the pet stays there through anything short of what must go on while it
// sleeps.
void PetSprite::InBasket3(OrboSprite* basket, vlbool jumpIn, vlbool endPeek) {
    targetSprite = basket;
    if (goals[0].name != kGoalNone)
        goals[0].priority = 100;
    // endPeek outranks jumpIn, and jumpIn outranks peekType. With both flags false, peekType 1
    // starts a peek, while peekType 0, 2 or 3 falls through to ending one.
    PetState state = kStateEndPeekFromBasket;
    if (!endPeek && jumpIn)
        state = kStateJumpIntoBasket;
    else if (!endPeek && peekType == 1)
        state = kStatePeekFromBasket;
    EnterVerbState(state);
}

// ---- walking and jumping ---------------------------------------------------------------------

void PetSprite::LocomoteToPoint2(int x, int y) {
    targetPoint = XTPoint<int>(x, y);
    // Cleared so that the sprite of an earlier walk does not remain the target beside the new
    // point.
    locoTarget = nullptr;
    EnterVerbState(kStateLocomote);
}

void PetSprite::LocomoteToSprite1(OrboSprite* sprite) {
    locoTarget = sprite;
    EnterVerbState(kStateLocomote);
}

void PetSprite::JumpToClosestEdgeAndClimb0() {
    // The call both places the utility and returns the edge it chose. The flag of 1 is what
    // JumpToEdgeAndClimb2 stores for skipFacingCheck.
    jumpEdge = PutUtilityAtClosestEdge();
    stateFlag = 1;
    EnterVerbState(kStatePrepareForJump);
}

void PetSprite::JumpToEdgeAndClimb2(EdgeName edge, vlbool skipFacingCheck) {
    PutUtilityAtJumpOnEdge(nullptr, edge);
    jumpEdge = edge;
    stateFlag = skipFacingCheck;
    EnterVerbState(kStatePrepareForJump);
}

void PetSprite::JumpToSprite2(OrboSprite* sprite, EdgeName edge) {
    targetSprite = sprite;
    PutUtilityAtJumpOnEdge(sprite, edge);
    jumpEdge = edge;
    // Zero keeps the facing check, unlike the climb to the closest edge.
    stateFlag = 0;
    EnterVerbState(kStatePrepareForJump);
}

// ---- scripts played as they are ----------------------------------------------------------------

void PetSprite::PlayCatAction4(int action, vlbool flag, OrboSprite* sprite, OrboSprite* sprite2) {
    // The action is in the cat's own numbering, so it is pushed directly and stateAction is set to
    // 0. The push must stand between the reset, which would wipe it, and the state change.
    stateFlag = flag;
    stateAction = 0;
    targetSprite = sprite;
    targetSprite2 = sprite2;
    ResetStack(0, 5);
    PushCatAction(action);
    NewState(kStateMetascript);
}

// Same order as PlayCatAction4, with the number taken from the dog's own actions.
void PetSprite::PlayDogAction4(int action, vlbool flag, OrboSprite* sprite, OrboSprite* sprite2) {
    stateFlag = flag;
    stateAction = 0;
    targetSprite = sprite;
    targetSprite2 = sprite2;
    ResetStack(0, 5);
    PushDogAction(action);
    NewState(kStateMetascript);
}

void PetSprite::PlayUAction4(UAction action, vlbool flag, OrboSprite* sprite, OrboSprite* sprite2,
                             vlbool reset) {
    // A species-neutral action is only stored here, not pushed. Without reset, the script already
    // on the stack is kept.
    stateAction = action;
    targetSprite = sprite;
    targetSprite2 = sprite2;
    stateFlag = flag;
    if (reset)
        ResetStack(0, 5);
    NewState(kStateMetascript);
}

void PetSprite::PlayMaltoUAction4(UAction talk, UAction listen, vlbool flag, OrboSprite* partner) {
    // Slot 0 is the talker's action and slot 1 the listener's. The partner goes into
    // targetSprite2, and targetSprite is left alone.
    maltoActions[0] = talk;
    maltoActions[1] = listen;
    targetSprite2 = partner;
    stateFlag = flag;
    EnterVerbState(kStateMaltoscript);
}

// The cursor stands for the user, whom the pet mostly looks in the face.
void PetSprite::WaitAndWatchSprite3(OrboSprite* sprite, UAction action, vlbool flag) {
    // The draw is made only for the cursor; other sprites are looked at directly.
    if (IsPenSprite(sprite, PenRole::Cursor) && XRand() % 100 < kCursorLookChance)
        LookAtUser();
    else
        LookAtSprite1(sprite);
    stateAction = action;
    targetSprite = sprite;
    targetSprite2 = sprite;
    stateFlag = flag;
    EnterVerbState(kStateMetascript);
}

// ---- defaults --------------------------------------------------------------------------------

void PetSprite::ResetLocomoteVariables0() {
    // Taken from bodyWidth at the time of the call, so a later change of width is not followed.
    // Plans set their own values after this reset, or they would be overwritten.
    reachDistance = bodyWidth;
    facingMin = -128;
    facingMax = 128;
    facingTolerance = 128;
    requiredArea = 1;
    allowDiversion = 1;
    layeringAllowed = 1;
    maxTargetSpeed = 10000;
    // Actions start at 0, so -1 stands for none.
    catchAction = -1;
    // The neutral ball number is translated here, so the field holds the species' own number.
    targetBall = MapFromUBall(0);
    mouthBall = MapFromUBall(3);
    lookAtSprite = nullptr;
    playStartAction = 0;
    run = 0;
    runIfTargetMoves = 0;
    needStep = 0;
    needOverlap = 0;
    centreDistance = 0;
    locoSound = 0;
    gait = 0;
    blendAligned = 0;
    headTrackMode = 0;
    targetOffset = XTPoint<int>();
    layerAction = 0;
    activeLayer = 0;
    stepAction = 0;
    // Cleared so that positions from the last walk are not compared with the new one.
    lastPos = XTPoint<int>();
    prevPos = XTPoint<int>();
}

void PetSprite::ResetDockingVariables0() {
    dockAction = 1;
    attachOnDock = 0;
    contactBall = MapFromUBall(22);
    dockBall = MapFromUBall(17);
    dockTolerance = 2;
    dockAngle = -999;
    dockOffset = XTPoint<int>();
    rideDrift = 0;
    // The walking defaults set this ball too, so a plan that wants another must choose it after
    // both resets.
    mouthBall = MapFromUBall(3);
    targetSprite2 = nullptr;
}

void PetSprite::ResetPickUpVariables0() {
    attachMode = 0;
    // The same neutral ball that the user tug uses as the mouth. The targets are not cleared here.
    pickupBall = MapFromUBall(3);
}
