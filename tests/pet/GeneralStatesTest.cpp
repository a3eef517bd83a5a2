// The general body states: held and dropped, making room, the pet door both ways, a pet
// brought back on the screen, paired scripts, the sprayed fur and the clumps of fur.

#include "playpen/CursorSprite.h"
#include "playpen/DoorSprite.h"
#include "playpen/PenSprites.h"
#include "tests/pet/BodyBreed.h"

namespace {

using Strings = std::vector<std::string>;

class GeneralStates : public BodyStates {
protected:
    GeneralStates() { pet = MakePet(kTypeDog, "Rex", XTPoint<int>(500, 400)); }

    void Hold(PetSprite* who) {
        world.SetMouse({who->GetDrawRect().Center(), false, true});
        world.Step();
        if (who->GetCurState() != kStateHeld) {
            who->SetGrabbing(world.cursor, nullptr);
            who->NewState(kStateHeld);
        }
    }
    void Release(XTPoint<int> at = XTPoint<int>(500, 300)) { world.SetMouse({at, false, false}); }
    int StepUntilState(PetSprite* who, PetState state, int frames) {
        for (int i = 0; i < frames && who->GetCurState() != state; ++i)
            world.Step();
        return who->GetCurState();
    }

    BodyBreed* pet = nullptr;
};

TEST_F(GeneralStates, AHeldPetIsDroppedMakesRoomAndResumesItsGoals) {
    pet->goalProcessing = true;
    Hold(pet);
    EXPECT_FALSE(pet->goalProcessing);
    world.Step(20);
    EXPECT_EQ(pet->GetCurState(), kStateHeld);
    Release();
    EXPECT_EQ(StepUntilState(pet, kStateGimmeSpace, 300), kStateGimmeSpace);
    for (int i = 0; i < 300 && !pet->goalProcessing; ++i)
        world.Step();
    EXPECT_TRUE(pet->goalProcessing);
    const Strings states = StatesOf(pet);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(Strings(states.begin(), states.begin() + 3),
              (Strings{"Held", "Dropped", "GimmeSpace"}));
    const std::vector<double> factors = world.mouseDevice.Factors();
    ASSERT_GE(factors.size(), 2u);
    EXPECT_DOUBLE_EQ(factors.front(), 0.8);
    EXPECT_DOUBLE_EQ(factors.back(), 1.0);
}

TEST_F(GeneralStates, APetPickedUpAsleepGoesBackToSleepWhenDropped) {
    pet->asleep = true;
    Hold(pet);
    EXPECT_EQ(pet->drowsiness, 100);
    EXPECT_TRUE(pet->Has("UAction 110"));
    world.Step(3);
    Release();
    StepUntilState(pet, kStateDropped, 20);
    EXPECT_TRUE(pet->Has("UAction 113"));
    EXPECT_TRUE(pet->Has("AddGoal sleep 98"));
}

TEST_F(GeneralStates, APetDroppedAtTheDoorGoesOut) {
    const XTPoint<int> door = world.shelf->GetPetDoorRect().Center();
    pet->SetDrawPoint(door, false);
    Hold(pet);
    world.SetMouse({door, false, true});
    world.Step(2);
    Release(door);
    EXPECT_EQ(StepUntilState(pet, kStateEnterPetDoor, 30), kStateEnterPetDoor);
}

TEST_F(GeneralStates, ALockedDoorIsBumpedTheShelfShakesAndTheStepFails) {
    // The shelf away from the playpen's edges, which would stop a nudge towards them.
    world.shelf->SetDrawRect(XTRect<int>(300, 300, 500, 420), false);
    world.shelf->SetLockShut(true);
    pet->goalProcessing = true;
    pet->EnterPetDoor0();
    EXPECT_TRUE(pet->Has("UAction 114"));
    // The nudge is seen in the frame of the bump, before the shelf's friction or the
    // playpen's edge stop it.
    double nudge = 0;
    for (int i = 0; i < 400 && !pet->Has("UAction 54"); ++i)
        world.Step(1, [&](int) { nudge = std::max(nudge, world.shelf->GetSpeed()); });
    ASSERT_TRUE(pet->Has("UAction 54"));
    EXPECT_GT(nudge, 0); // nudged
    EXPECT_EQ(StepUntilStatus(pet, 600), kPlanStepFailed);
    EXPECT_TRUE(pet->goalProcessing);
    EXPECT_TRUE(pet->onStage);
}

TEST_F(GeneralStates, APetBehindALockedAndShutDoorStaysThere) {
    world.shelf->SetLockShut(true);
    world.shelf->SetDoorShut(true);
    BodyBreed* waiting = world.MakePetOnly<BodyBreed>(kTypeCat, "Kit");
    waiting->cameOutByItself = true;
    StepUntilState(waiting, kStateWaitBehindPetDoor, 400);
    ASSERT_EQ(waiting->GetCurState(), kStateWaitBehindPetDoor);
    world.Step(200);
    EXPECT_EQ(waiting->GetCurState(), kStateWaitBehindPetDoor);
    EXPECT_FALSE(waiting->onStage);
}

TEST_F(GeneralStates, TwoPetsSetUpTogetherBothComeOutLowerIdFirst) {
    BodyBreed* first = world.MakePetOnly<BodyBreed>(kTypeDog, "One");
    BodyBreed* second = world.MakePetOnly<BodyBreed>(kTypeCat, "Two");
    ASSERT_LT(first->GetUniqueID(), second->GetUniqueID());
    int firstOut = -1;
    int secondOut = -1;
    for (int i = 0; i < 2000 && (firstOut < 0 || secondOut < 0); ++i) {
        world.Step();
        // Out in the playpen, each goes on as its goals would take it.
        for (auto [who, out] : {std::pair{first, &firstOut}, std::pair{second, &secondOut}})
            if (*out < 0 && who->goalProcessing) {
                *out = i;
                who->NewState(kStateNone);
            }
    }
    ASSERT_GE(firstOut, 0);
    ASSERT_GE(secondOut, 0);
    EXPECT_LT(firstOut, secondOut);
}

TEST_F(GeneralStates, APetOffTheScreenIsTurnedBackOncePerState) {
    pet->SetDrawPoint(XTPoint<int>(-400, 400), false);
    pet->stateLatch = 0;
    EXPECT_TRUE(pet->IfOffscreenThenAnimateOnscreen());
    EXPECT_FALSE(pet->IfOffscreenThenAnimateOnscreen());
    EXPECT_EQ(world.TraceLinesWith("IS OFFSCREEN").size(), 1u);
    EXPECT_EQ(pet->MyRotation(), -64); // towards the right
    pet->SetDrawPoint(XTPoint<int>(500, 400), false);
    pet->stateLatch = 0;
    EXPECT_FALSE(pet->IfOffscreenThenAnimateOnscreen());
}

TEST_F(GeneralStates, APairedScriptWithoutItsPartnerFailsAfter99Frames) {
    BodyBreed* other = MakePet(kTypeCat, "Kit", XTPoint<int>(200, 400));
    pet->PlayMaltoUAction4(11, 11, false, other);
    int failedAt = -1;
    for (int i = 1; i <= 120 && failedAt < 0; ++i) {
        world.Step();
        if (pet->Has("Status 4"))
            failedAt = i;
    }
    EXPECT_EQ(failedAt, 99);
    EXPECT_EQ(pet->Count("Status 4"), 1);
}

TEST_F(GeneralStates, SprayedFurPeaksAtNine) {
    std::vector<int> fuzz;
    for (int step = 0; step < 9; ++step)
        fuzz.push_back(PetSprite::SprayedFuzz(step));
    EXPECT_EQ(fuzz, (std::vector<int>{0, 3, 6, 9, 9, 7, 6, 4, 2}));
}

TEST_F(GeneralStates, NoFifthClumpOfFur) {
    for (int i = 0; i < 4; ++i)
        world.AddToy("Furclump", XTRect<int>(100 + 30 * i, 600, 120 + 30 * i, 620),
                     {{kAdjKind, 3}, {5, 9}});
    pet->goals[0].name = kGoalFurclump;
    pet->goals[0].target = pet;
    pet->furclumpPending = true;
    pet->CoughUpFurclump();
    EXPECT_EQ(pet->goals[0].target.Get(), world.cursor);
    EXPECT_FALSE(pet->furclumpPending);
}

} // namespace
