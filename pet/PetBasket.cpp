// The wicker basket: jumping in, being dropped in by the hand, peeking out (alone, or beside
// another young pet), settling down again and jumping out. While inside, the pet is drawn by
// the basket and clipped above its front.

#include "pet/PetSprite.h"

#include "creature/ScriptVerbs.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "playpen/Sprite_Bask.h"

#include <cstdlib>

namespace {

constexpr int kYoungAge = 25; // older pets take the basket for themselves
constexpr int kClipWiden = 300;
constexpr int kClipAboveBottom = 50;
constexpr int kClipMargin = -32000;
// Sideways offset between places in the basket: spot 1 is the middle, spot 2 lies this far to the
// left and spot 3 this far to the right.
constexpr int kSpotShift = 20;
constexpr int kLipDepth = 25;   // how far below the rim a pet settles in the centre
constexpr int kDropHeight = 20; // a pet dropped in starts this far above the basket
constexpr int kBasketPriority = 100;
constexpr UAction kHopIn = 259;
constexpr UAction kSettle = 260;
constexpr UAction kLivelySettle = 261;
constexpr UAction kDroppedAtSpot = 262;
constexpr UAction kDroppedInCentre = 263;
constexpr UAction kCentreHop = 264;
constexpr UAction kHopOut = 266;
constexpr UAction kSitDeep = 267;
constexpr UAction kLivelyPeek = 268;
constexpr UAction kLookAtHand = 269;
constexpr UAction kPeek = 270;
constexpr UAction kTiredPeek = 271;
constexpr UAction kLeanLeft = 272;
constexpr UAction kLeanRight = 273;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

bool Cued(PetSprite& pet, CueType cue) {
    return pet.IsCued(static_cast<int>(cue));
}

Sprite_Bask* AsBasket(OrboSprite* sprite) {
    return dynamic_cast<Sprite_Bask*>(sprite);
}

// The states hand out spots 1 to 3, so the 0 returned for null or for a sprite that is no pet
// matches none of them, and callers can compare without a null check.
int SpotOf(OrboSprite* pet) {
    auto* other = dynamic_cast<PetSprite*>(pet);
    return other ? other->basketSpot : 0;
}

} // namespace

// ---- who is in the basket ---------------------------------------------------------------------

OrboSprite* PetSprite::GetOtherPetInBasket(OrboSprite* basket) {
    // Occupancy is read from the sprite tree: a pet counts as inside while its parent is this
    // basket. The calling pet is skipped, and the first match among at most four pets wins.
    if (!basket)
        return nullptr;
    OrboSprite* pets[4];
    const int n = GetAllPets(nullptr, pets, 4);
    for (int i = 0; i < n; ++i)
        if (pets[i] != this && pets[i]->GetParent() == basket)
            return pets[i];
    return nullptr;
}

// Answers 0 for no entry, 1 for sitting in the centre, 2 for a place at the rim. The lively type 3
// never comes from here; the peeking and settling states pick it later.
BasketPeekType PetSprite::GetInitialBasketPeekType(OrboSprite* basket) {
    if (!basket)
        return 0;
    const int age = drives[kDriveAge].GetVal();
    if (auto* other = dynamic_cast<PetSprite*>(GetOtherPetInBasket(basket))) {
        // Two young pets share a basket; an older one has it to itself.
        const bool grownUp = age > kYoungAge || other->drives[kDriveAge].GetVal() > kYoungAge;
        return grownUp ? 0 : 2;
    }
    // Screen y grows downward, so a smaller y means the basket is higher than the pet, which
    // always gives 2. Otherwise a young pet gets 2 half the time, and an older one always gets 1.
    const bool basketAbove = GetSpriteLocation1(basket).y < GetSpriteLocation1(this).y;
    if (basketAbove || (age <= kYoungAge && PercentChance(50)))
        return 2;
    return 1;
}

void PetSprite::GetIntoBasket(OrboSprite* basket) {
    Sprite_Bask* bask = AsBasket(basket);
    if (!bask)
        return;
    bask->TakePet(this);
    SetGrabbing(bask, nullptr);
}

// Puts the pet inside at once, with no jump or drop script. Spot and peek type are set directly
// instead of being asked of GetInitialBasketPeekType, and targetSprite must be the basket because
// the clipping and the basket states all read it from there.
void PetSprite::ForcePetInBasket(OrboSprite* basket) {
    Sprite_Bask* bask = AsBasket(basket);
    if (!bask)
        return;
    ResetPet();
    SetDrawPoint(bask->GetInBasketPoint(), false);
    GetFudger(FudgerId::rotation).SetFudgerNow(0);
    basketSpot = 1;
    peekType = 2;
    targetSprite = bask;
    GetIntoBasket(bask);
    SetGoalProcessing(true);
    petDoorFlag = false;
    AddGoal(kGoalInBasket, kBasketPriority, bask, this, 0, -1, -1);
    onStage = true;
    SetShuffleSpriteNull();
}

// ---- drawing inside the basket --------------------------------------------------------------

void PetSprite::DoBasketClipping(vlbool on) {
    Sprite_Bask* bask = AsBasket(targetSprite);
    const XTRect<int> r = bask ? bask->GetDrawRect() : XTRect<int>();
    // Both the current and the next pose are marked, so that a change of pose doesn't show the pet
    // unclipped. Without a basket the flag stays 0 even when clipping is asked for.
    for (BallState* pose : {&GetCurBallState(), &GetNextBallState()}) {
        pose->clipFlag = on && bask ? 1 : 0;
        pose->clipDepth = kClipMargin;
        pose->clipLeft = r.left - kClipWiden;
        pose->clipTop = r.top - kClipWiden;
        pose->clipRight = r.right + kClipWiden;
        pose->clipBottom = r.bottom - kClipAboveBottom;
    }
}

// Queues one round of peeking for the current peek type; arriving puts a settling action in front
// for types 2 and 3. Type 0 queues nothing.
void PetSprite::DoBasketAnimation(vlbool arriving) {
    switch (peekType) {
    case 1:
        PushUAction(kSitDeep);
        break;
    case 2: {
        LookForward();
        if (arriving)
            PushUAction(kSettle);
        // The chances are drawn one after another, each from what the earlier ones left. A rested
        // pet with company leans 25% of the time, peeks 60% and watches the hand 15%; a rested pet
        // alone peeks 80% and watches the hand 20%.
        if (drives[kDriveEnergy].GetVal() < 50 && PercentChance(10)) {
            LookForward();
            PushUAction(kTiredPeek);
        } else if (GetOtherPetInBasket(targetSprite) && PercentChance(25)) {
            // Spot 2 is on the left and leans left; the other spots lean right.
            PushUAction(basketSpot == 2 ? kLeanLeft : kLeanRight);
        } else if (PercentChance(80)) {
            PushUAction(kPeek);
        } else {
            LookAtSprite1(GetPenSprite(PenRole::Cursor));
            PushUAction(kLookAtHand);
            PushUAction(kLookAtHand);
        }
        break;
    }
    case 3:
        if (arriving)
            PushUAction(kLivelySettle);
        PushUAction(kLivelyPeek);
        break;
    default:
        break;
    }
}

// ---- state 35: jumping in ---------------------------------------------------------------------

void PetSprite::DoPetJumpIntoBasket(vlbool enter, vlbool exit) {
    if (exit) {
        DoBasketClipping(false);
        return;
    }
    Sprite_Bask* bask = AsBasket(targetSprite);
    if (enter) {
        stepReported = false;
        stateLatch = 0; // inside
        if (TargetLost(bask))
            return;
        peekType = GetInitialBasketPeekType(bask);
        if (peekType == 0) {
            ReportStep(kPlanStepFailed);
            return;
        }
        int sphere = 0;
        int angle = 0;
        UAction action = 0;
        if (peekType == 1) {
            basketSpot = 1;
            targetPoint = bask->GetCenterLipPoint();
            // Only the centre hop turns the smoother on; the ways out of the update that end the
            // jump set it back to 0.
            SetContactSmoother(100);
            sphere = MapFromUBall(27);
            action = kCentreHop;
        } else {
            // With someone already inside, the newcomer takes a side at random, leaving the middle
            // spot out.
            basketSpot = GetOtherPetInBasket(bask) ? PickFrom2(2, 3) : 1;
            targetPoint = bask->GetInBasketPoint();
            sphere = MapFromUBall(15);
            action = kHopIn;
            angle = DirectionTo(targetPoint);
        }
        // The turn and the alignment of the sphere to the target are queued before the action, so
        // they are in force when the hop begins. The centre hop keeps angle 0; the other one turns
        // towards the basket.
        PushElements(
            {Verb(EScriptVerb::setFudgerRate2), 0, 2000, Verb(EScriptVerb::setFudgerTarget2), 0,
             angle, Verb(EScriptVerb::alignBallToPtSetup3), sphere, targetPoint.x, targetPoint.y});
        PushUAction(action);
        return;
    }
    if (stepReported || TargetLost(bask))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::introDone) && !stateLatch) {
        const XTPoint<int> aimed =
            peekType == 1 ? bask->GetCenterLipPoint() : bask->GetInBasketPoint();
        if (aimed != targetPoint) {
            // The basket went elsewhere while the pet was in the air: it is not inside.
            SetContactSmoother(0);
            ReportStep(kPlanStepFailed);
            return;
        }
        // Whatever the pet carries is thrown off at speed 10 in a random direction before it goes
        // in.
        DetachWithVelocity(10, 666);
        GetIntoBasket(bask);
        stateLatch = 1;
    }
    if (stateLatch)
        DoBasketClipping(true);
    // The basket's hold on the pet ends at this cue, and only if the basket is still the holder,
    // so a grab by something else is left alone.
    if (Cued(*this, CueType::swatObject) && GetGrabbing() == bask)
        SetGrabbing(nullptr, bask);
    if (!ScriptDone(popped))
        return;
    SetContactSmoother(0);
    LookForward();
    // A script that ends without the introDone cue never put the pet inside, so the plan step
    // fails.
    if (stateLatch)
        NewState(kStatePeekFromBasket);
    else
        ReportStep(kPlanStepFailed);
}

// ---- state 14: dropped in by the hand -----------------------------------------------------------

void PetSprite::DoPetDroppedInBasket(vlbool enter, vlbool exit) {
    if (exit) {
        DoBasketClipping(false);
        return;
    }
    Sprite_Bask* bask = AsBasket(targetSprite);
    if (enter) {
        stepReported = false;
        stateLatch = 0;
        stepCount = 0;
        DetachWithVelocity(10, 666);
        SetContactSmoother(0);
        LookForward();
        if (TargetLost(bask))
            return;
        peekType = GetInitialBasketPeekType(bask);
        OrboSprite* other = GetOtherPetInBasket(bask);
        // Unlike the jump, a drop makes the pet an occupant on entry, before the script starts;
        // that is why the updates clip from the first one.
        GetIntoBasket(bask);
        int sphere = 0;
        if (peekType == 1) {
            basketSpot = 1;
            targetPoint = bask->GetCenterLipPoint();
            targetPoint.y += kLipDepth;
            SetContactSmoother(100);
            sphere = MapFromUBall(27);
        } else if (peekType == 2 || peekType == 3) {
            // Takes a free side without chance: 1 when alone, 3 if the other pet has 2, otherwise
            // 2.
            basketSpot = !other ? 1 : SpotOf(other) == 2 ? 3 : 2;
            const XTPoint<int> at = GetSpriteLocation1(bask);
            SetDrawPoint(XTPoint<int>(at.x, at.y - kDropHeight), false);
            targetPoint = bask->GetInBasketPoint();
            sphere = MapFromUBall(15);
        } else {
            return;
        }
        PushElements(
            {Verb(EScriptVerb::alignBallToPtSetup3), sphere, targetPoint.x, targetPoint.y});
        if (peekType == 1) {
            PushUAction(kDroppedInCentre);
        } else {
            PushUAction(kDroppedAtSpot);
            PushUAction(kSettle);
        }
        return;
    }
    // Here stateLatch means the landing is finished, after which updates do nothing and the goal
    // added below takes over.
    if (stateLatch || stepReported || TargetLost(bask))
        return;
    // During the first two updates x is pinned to the basket, while y is left to the animation.
    if (peekType == 2 && stepCount < 2) {
        const XTPoint<int> at = GetDrawPoint();
        SetDrawPoint(XTPoint<int>(GetSpriteLocation1(bask).x, at.y), false);
    }
    ++stepCount;
    DoBasketClipping(true);
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::swatObject) && GetGrabbing() == bask)
        SetGrabbing(nullptr, bask);
    if (!ScriptDone(popped))
        return;
    stateLatch = 1;
    SetGoalProcessing(true);
    // An equal goal already in the first slot is removed first, so that the new one replaces it
    // rather than standing beside it.
    if (goals[0].name == kGoalInBasket && goals[0].priority == kBasketPriority)
        DeleteGoal(0, true);
    AddGoal(kGoalInBasket, kBasketPriority, bask, this, 0, -1, -1);
}

// ---- state 36: peeking out
// ------------------------------------------------------------------------

void PetSprite::DoPetPeekFromBasket(vlbool enter, vlbool exit) {
    if (exit) {
        lookAtUserFlag = false;
        DoBasketClipping(false);
        return;
    }
    Sprite_Bask* bask = AsBasket(targetSprite);
    if (enter) {
        stepReported = false;
        stepCount = 0;
        stateFlag2 = 0; // interrupted
        if (TargetLost(bask))
            return;
        // A centre sitter stays one; any other type is drawn afresh, 75% ordinary and 25% lively.
        if (peekType != 1)
            peekType = PercentChance(75) ? 2 : 3;
        const int32_t neutral = GetCurNeutralPos();
        bool placed = false;
        // From these two neutral poses the pet is put in place directly. With the basket point at
        // (200, 150), spot 2 and type 2, it goes to (180, 130), and the settling action is then
        // queued first.
        if (neutral == MapFromUNeutral(24) || neutral == MapFromUNeutral(25)) {
            ResetStack(2, 5);
            SupressNextAutoTransition();
            XTPoint<int> at = bask->GetInBasketPoint();
            at.x += basketSpot == 2 ? -kSpotShift : basketSpot == 3 ? kSpotShift : 0;
            at.y -= peekType == 3 ? 10 : 20;
            SetDrawPoint(at, false);
            placed = true;
        }
        DoBasketAnimation(placed);
        return;
    }
    if (stepReported || TargetLost(bask))
        return;
    DoBasketClipping(true);
    // Only the pet in the middle gives way. stateFlag2 makes sure its script is cut short once,
    // not on each update, and later keeps it from starting another round.
    if (basketSpot == 1 && !stateFlag2 && GetOtherPetInBasket(bask)) {
        // Another pet climbed in: make room.
        ResetStack(0, 5);
        stateFlag2 = 1;
    }
    if (lookAtUserFlag) {
        EyesNormal();
        LookAtUser();
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    // Counts finished rounds here, whereas the drop state uses the same field to count updates.
    ++stepCount;
    const bool heldByAdoption = petshell::InAdoptionMode();
    // From the third round on, an ordinary peeker leaves 25% of the time, peeks again about 71%
    // and settles about 4%. A centre sitter goes on until it leaves or is interrupted, and a
    // lively one settles after a single round.
    if (stepCount >= 3 && PercentChance(25) && peekType != 3 && !heldByAdoption) {
        NewState(kStateJumpOutOfBasket);
        return;
    }
    if (!stateFlag2 && peekType != 3 && (peekType == 1 || PercentChance(95))) {
        DoBasketAnimation(false);
        return;
    }
    NewState(kStateEndPeekFromBasket);
}

// ---- state 37: settling down again -------------------------------------------------------------

void PetSprite::DoPetEndPeekFromBasket(vlbool enter, vlbool exit) {
    if (exit) {
        LookForward();
        DoBasketClipping(false);
        return;
    }
    Sprite_Bask* bask = AsBasket(targetSprite);
    // Type 1 settles once, type 2 twice, and type 3 has a lively settle followed by a plain one.
    const auto pushSettle = [this] {
        if (peekType == 3)
            PushUAction(kLivelySettle);
        else
            PushUAction(kSettle);
        if (peekType != 1)
            PushUAction(kSettle);
    };
    if (enter) {
        stepReported = false;
        stepCount = 0;
        // In this state the latch means "peek again": one time in four it is set from the start,
        // so a single round of settling is enough.
        stateLatch = PercentChance(25) ? 1 : 0;
        stateFlag2 = 0; // ended early
        stateFlag3 = 0; // moved aside
        if (TargetLost(bask))
            return;
        pushSettle();
        return;
    }
    if (stepReported || TargetLost(bask))
        return;
    OrboSprite* other = GetOtherPetInBasket(bask);
    if (other && SpotOf(other) == 1) {
        if (basketSpot != 1 && !stateFlag2) {
            ResetStack(0, 5);
            stateFlag2 = 1;
        } else if (basketSpot == 1) {
            // A provisional side, taken at once so that the other pet no longer sees this one in
            // the middle; the final choice waits for the script to end.
            basketSpot = PickFrom2(2, 3);
            stateFlag3 = 1;
        }
    }
    DoBasketClipping(true);
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    if (stateFlag3) {
        // Takes the side the other pet doesn't have: 3, unless that is occupied, then 2. If the
        // other has left meanwhile, SpotOf gives 0 and the result is 3.
        basketSpot = SpotOf(other) != 3 ? 3 : 2;
        peekType = PercentChance(25) ? 3 : 2;
        stateFlag3 = 0;
    }
    // Reported after the first finished round, and again whenever the count below has been started
    // over.
    if (stepCount == 0)
        bask->SetUsed(this);
    ++stepCount;
    // The tenth round without a reason to peek tosses a coin: count again from 0, or go back to
    // peeking.
    if (stepCount > 9) {
        if (PercentChance(50))
            stepCount = 0;
        else
            stateLatch = 1;
    }
    if (stateLatch || stateFlag2) {
        NewState(kStatePeekFromBasket);
        return;
    }
    pushSettle();
}

// ---- state 38: jumping out
// ------------------------------------------------------------------------

void PetSprite::DoPetJumpOutOfBasket(vlbool enter, vlbool exit) {
    if (exit) {
        SetShuffleSpriteNull();
        DoBasketClipping(false);
        return;
    }
    Sprite_Bask* bask = AsBasket(targetSprite);
    if (enter) {
        stepReported = false;
        DoBasketClipping(true);
        stateLatch = 0;
        ResetStack(1, 5);
        PushUAction(peekType == 1 ? kCentreHop : kHopOut);
        return;
    }
    // The basket matters only until the pet is out. Once stateLatch is set it may vanish without
    // stopping the landing, and bask is not used any more.
    if (stepReported || (!stateLatch && TargetLost(bask)))
        return;
    int popped = 0;
    if (PopScript(&popped))
        return;
    if (Cued(*this, CueType::introDone) && !stateLatch) {
        // At this cue the pet leaves the basket's care, is ordered against it as a separate
        // sprite, and loses its clipping, so the rest of the jump shows the whole body. Exit
        // undoes the ordering.
        bask->RemSprite(this, bask);
        SetShuffleSprite(bask, kShuffleAboveIfBelow);
        stateLatch = 1;
        DoBasketClipping(false);
    }
    if (ScriptDone(popped))
        ReportStep(kPlanStepSucceeded);
}
