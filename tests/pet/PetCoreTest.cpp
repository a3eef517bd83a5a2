// The pet as a whole: set-up, the order of a frame's work, the body-state dispatch, the
// guarded script pop, the cursor's grab, recovery, adulthood, the head shot and saving the
// mind before the pet goes. Run in the headless world on the species content.

#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "engine/XMemory.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PetHandlerLists.h"
#include "pet/PetPlaceReport.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Util.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/WorldToys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the mind's handlers in the order the frame calls them.
class FrameBreed : public TestBreedSprite {
public:
// Overrides one handler so that it records its name and then runs the base version, leaving the
// pet's behaviour as it was. Args carries the types for the declaration, Call only the names to
// pass on. Recording comes first, so calls made from inside a handler stand after it in the list.
#define KIBO_RECORD(Name, Args, Call)                                                              \
    void Name Args override {                                                                      \
        Record(#Name);                                                                             \
        TestBreedSprite::Name Call;                                                                \
    }
    KIBO_RECORD(HandleEvents, (), ())
    KIBO_RECORD(HandleMiscEnvironment, (), ())
    KIBO_RECORD(HandleMiscLayering, (), ())
    KIBO_RECORD(HandleSocialAwareness, (), ())
    KIBO_RECORD(HandleUserTugging, (), ())
    KIBO_RECORD(HandlePetting, (), ())
    KIBO_RECORD(HandleBiorhythms, (), ())
    KIBO_RECORD(UpdateEmotions, (), ())
    KIBO_RECORD(UpdateGoals, (), ())
    KIBO_RECORD(DoGSGeneric, (vlbool enter, vlbool exit), (enter, exit))
    KIBO_RECORD(HandleCatnipped, (vlbool reacting), (reacting))
    KIBO_RECORD(SaveKiboInfo, (vlbool force), (force))
    KIBO_RECORD(SavePetToDisk, (), ())
    KIBO_RECORD(DetachSprites, (), ())
    KIBO_RECORD(LookForward, (), ())
    KIBO_RECORD(InitEmotions, (), ())
    KIBO_RECORD(StopAnySocialDiversion, (), ())
#undef KIBO_RECORD
    void DeleteAllGoalsBeyondIndex(int slot, vlbool force) override {
        // Recorded only; the base version is not called, so no goal is deleted through this
        // override.
        Record("DeleteAllGoalsBeyondIndex " + std::to_string(slot));
    }
    void SetGoalProcessing(vlbool on) override {
        Record(on ? "SetGoalProcessing on" : "SetGoalProcessing off");
        // The field is set directly in place of the base version, so switching goals on or off has
        // no other effect in these tests.
        goalProcessing = on;
    }
    void AddGoal(PetGoalName name, int priority, OrboSprite* target, OrboSprite*, int p1, int p2,
                 int p3) override {
        // The goal is noted but not made. The text holds its name and priority, and " self" when
        // the pet is its own target, as in "AddGoal ssIdle 99 self"; the other arguments are
        // dropped.
        Record("AddGoal " + std::string(PetGoalNameText(name)) + " " + std::to_string(priority) +
               (target == this ? " self" : ""));
    }
    void DoPetLocomote(vlbool enter, vlbool exit) override {
        // Only the entry is noted and the base is not run, so frames spent in Locomote add nothing
        // to the list and the pet does no walking of its own.
        if (enter)
            Record("enter Locomote");
    }
    int MapFromUBall(UBall ball) override {
        // Sphere 2 becomes 10 and all others 0, which is why the tests take the head's place from
        // GetBallPoint(10).
        return ball == 2 ? 10 : 0;
    } // the head
};

// Each test gets a world of its own through the member below. Flags set in g_ShlGlobals are not
// part of that member, so tests that raise one lower it again at their end.
class PetCore : public ::testing::Test {
protected:
    std::vector<std::string> Calls(TestBreedSprite* pet) const { return pet->calls; }
    static int IndexOf(const std::vector<std::string>& calls, const std::string& call,
                       int from = 0) {
        // Gives -1 when the call is missing. A test that compares two positions must therefore
        // also check that both were found, or a missing call would pass for an early one.
        for (int i = from; i < static_cast<int>(calls.size()); ++i)
            if (calls[static_cast<size_t>(i)] == call)
                return i;
        return -1;
    }

    PetWorld world;
};

TEST_F(PetCore, ADogAndACatAreSetUpAsTheyComeThroughThePetDoor) {
    for (EType kind : {kTypeDog, kTypeCat}) {
        // Made without being brought onto the stage, the pet is still waiting in the door's state
        // with its goals off, so the values below are those of set-up alone.
        auto* pet = world.MakePetOnly<FrameBreed>(kind, "Pat");
        EXPECT_EQ(pet->GetAdjValue(kAdjType), kind);
        EXPECT_EQ(pet->GetAdjValue(kAdjMaterial), kind == kTypeDog ? 10 : 8);
        EXPECT_EQ(pet->AmIADog(), kind == kTypeDog);
        EXPECT_EQ(pet->AmIACat(), kind == kTypeCat);
        // Pets here are numbered from 3000 up, their helper sprites from 4000 up. A normal pet
        // gets the number it asked for.
        EXPECT_GE(pet->GetUniqueID(), 3000);
        EXPECT_EQ(pet->requestedUniqueID, pet->GetUniqueID());
        EXPECT_EQ(pet->GetCurState(), kStatePreExitPetDoor);
        EXPECT_FALSE(pet->goalProcessing);
        EXPECT_EQ(pet->GetParent(), world.desktop);
        EXPECT_EQ(pet->bodyWidth, 130);
        EXPECT_EQ(pet->bodyHeight, 70);
        EXPECT_EQ(pet->driveCheckCountdown, 70);
        EXPECT_EQ(pet->emotionCountdown, 28);
        EXPECT_EQ(pet->fidgetCountdown, 42);
        EXPECT_EQ(pet->lastPopFrame, -1);
        EXPECT_EQ(pet->targetPoint, XTPoint<int>(512, 384));
        ASSERT_TRUE(pet->pointMarker && pet->jumpMarker);
        EXPECT_STREQ(pet->pointMarker->GetSName(), "Utility 1");
        EXPECT_STREQ(pet->jumpMarker->GetSName(), "Utility 2");
        EXPECT_GE(pet->pointMarker->GetUniqueID(), 4000);
        EXPECT_EQ(pet->pointMarker->GetParent(), pet);
        EXPECT_EQ(pet->GetStateName(kStatePreExitPetDoor), "PreExitPetDoor");
        ASSERT_NE(pet->GetGloobs(), nullptr);
        EXPECT_TRUE(pet->workingModel && pet->breedModel && pet->youngModel && pet->firstBlend);
        EXPECT_EQ(pet->GetHeft(), 8);
    }
}

TEST_F(PetCore, AScreenSaverPetTakesAFreshIdAndWalksInFromOffScreen) {
    // Raised before the pet is made, because set-up is what reads it.
    g_ShlGlobals->screenSaverRunning = true;
    // The adopted pet's record, so that its mind loads without draws of its own but one.
    LoadInfo info;
    info.InitLoadInfo();
    info.uniqueID = 3000;
    g_ShlGlobals->adoptedList.Append(info);
    auto record = std::make_unique<KiboInfo>();
    std::fill(std::begin(record->drives), std::end(record->drives), 50);
    record->drives[kDriveAge] = 0;
    record->modelSeed = 12345;
    // The record goes in at the same position as its entry in adoptedList, so that the id 3000
    // found there leads to these drives and this seed.
    g_ShlGlobals->adoptedInfo.push_back(*record);
    // Not sick (99); then the top or bottom edge (10 < 50), x 500, the top (99).
    const int draws[] = {99, 10, 500, 99};
    // The numbers are taken strictly in order, so one more or one fewer draw during set-up would
    // shift the rest and send the pet to another edge.
    platform::QueueRandResults(draws);
    auto* pet = world.MakePetOnly<FrameBreed>(kTypeCat, "Saver");
    EXPECT_TRUE(pet->screenSaverCopy);
    EXPECT_GE(pet->GetUniqueID(), 4000);
    // The copy remembers the number it asked for, 3000, but lives under a fresh one, so it is not
    // mistaken for the adopted pet.
    EXPECT_EQ(pet->requestedUniqueID, 3000);
    EXPECT_TRUE(pet->goalProcessing);
    EXPECT_EQ(pet->GetDrawPoint().y, -1000);
    EXPECT_TRUE(pet->GetVisible());
    EXPECT_NE(IndexOf(pet->calls, "AddGoal ssIdle 99 self"), -1);
    g_ShlGlobals->screenSaverRunning = false;
}

TEST_F(PetCore, AFrameRunsTheMindInItsOrder) {
    auto* pet = world.AddPet<FrameBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
    // Entered before the list is cleared, so that the recorded frame holds no state change, only
    // what a running state does.
    pet->NewState(kStateLocomote);
    // Each of these marks is something the frame must use up: the flags are found lowered
    // afterwards and the countdown goes from 1 to 0.
    pet->catnipEaten = true;
    pet->giftCountdown = 1;
    pet->painted = true;
    pet->releasedByCarrier = true;
    pet->goalProcessing = false; // only the order here; what the goals do is tested with them
    pet->calls.clear();
    const int frames = pet->frameCounter;
    world.Step(1);
    const std::vector<std::string> expected = {"HandleCatnipped",    "AddGoal emotional 99 self",
                                               "HandleEvents",       "HandleMiscEnvironment",
                                               "HandleMiscLayering", "HandleSocialAwareness",
                                               "HandleUserTugging",  "HandlePetting",
                                               "HandleBiorhythms",   "HandleEvents",
                                               "UpdateEmotions",     "UpdateGoals",
                                               "DoGSGeneric"};
    // The whole list is compared, so a call added, lost or moved fails. HandleEvents belongs there
    // twice, before the surroundings are looked at and again after the biorhythms. DoGSGeneric
    // comes last even though goals are off.
    EXPECT_EQ(pet->calls, expected);
    EXPECT_EQ(pet->frameCounter, frames + 1);
    EXPECT_FALSE(pet->catnipEaten);
    EXPECT_FALSE(pet->painted);
    EXPECT_FALSE(pet->releasedByCarrier);
    EXPECT_EQ(pet->giftCountdown, 0);
    world.Step(1);
    EXPECT_EQ(pet->giftCountdown, 0); // never below 0
}

TEST_F(PetCore, EveryBodyStateDispatchesToItsOwnHandler) {
    auto* pet = world.AddPet(kTypeCat, "Tom", XTPoint<int>(400, 400));
    std::vector<std::string> handlers;
#define KIBO_NAME(Name) handlers.push_back("DoPet" #Name);
    // Builds the expected handler names from the same list the states come from. State numbers
    // start at 1 and the vector at 0, hence state - 1 below.
    KIBO_PET_STATES(KIBO_NAME)
#undef KIBO_NAME
    pet->recordStates = true;
    // The plans stay still: a state's entry may report to the active plan, which would
    // otherwise go on to another state.
    for (int plan = 1; plan <= kPlanWrestlePet; ++plan)
        pet->quietPlans.insert(plan);
    for (int state = PetSprite::kFirstState; state <= PetSprite::kLastState; ++state) {
        pet->calls.clear();
        pet->NewState(static_cast<PetState>(state));
        // Asserted because back() on an empty list is undefined.
        ASSERT_FALSE(pet->calls.empty());
        // The new state's entry must be the last call, since the exit of the old state comes
        // before it.
        EXPECT_EQ(pet->calls.back(), handlers[static_cast<size_t>(state - 1)] + " enter");
        EXPECT_EQ(pet->GetCurState(), state);
        EXPECT_EQ(pet->GetStateName(state), PetStateName(state));
    }
    // Beyond the table nothing is called but the old state's exit.
    pet->calls.clear();
    // The loop left the pet in the table's last state, FailSafeState. Its exit still runs, but a
    // number past the end finds no handler to enter.
    pet->NewState(static_cast<PetState>(PetSprite::kLastState + 1));
    EXPECT_EQ(pet->calls, std::vector<std::string>{"DoPetFailSafeState exit"});
}

class TakeEveryState : public DownloadedBehavior {
public:
    vlbool UpdateSprite(OrboSprite*) override { return false; }
    // The comma counts the dispatch and then returns true, which claims it, so the pet's own
    // handler is not run.
    vlbool DispatchState(PetSprite*, vlbool, vlbool) override { return ++calls, true; }
    int calls = 0;
};

TEST_F(PetCore, ADownloadedBehaviourIsAskedFirstAndMayTakeTheDispatch) {
    auto* pet = world.AddPet<FrameBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
    auto* behaviour = new TakeEveryState;
    pet->SetDownloadedBehavior(behaviour);
    pet->calls.clear();
    pet->NewState(kStateLocomote);
    // One change of state is two dispatches, and the behaviour is asked about both. Having claimed
    // them, it keeps the pet's Locomote handler from being entered.
    EXPECT_EQ(behaviour->calls, 2); // the old state's exit and the new one's entry
    EXPECT_EQ(IndexOf(pet->calls, "enter Locomote"), -1);
}

TEST_F(PetCore, TheScriptIsPoppedOnceAFrameUnlessThePopEndedTheAction) {
    auto* pet = world.AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
    int result = -1;
    pet->PushUAction(1);
    // PopScript returns false when it popped and true when it refused. The lowest bit of the
    // result tells that the action ended with this pop.
    EXPECT_FALSE(pet->PopScript(&result));
    const bool ended = (result & 1) != 0;
    // A pop that used up the action lets the handler push and pop again.
    EXPECT_EQ(pet->PopScript(&result), !ended);
    if (ended) {
        // Taken only if the first action ended at once, in which case the second pop went through.
        // An action that does not end with its first pop is then pushed, to show that the refusal
        // sets in after it.
        pet->PushStoredAction(1, -1);
        EXPECT_FALSE(pet->PopScript(&result));
        EXPECT_EQ(result & 1, 0);
        EXPECT_TRUE(pet->PopScript(&result));
    }
    // The next frame brings a new allowance of one pop, whichever way the part above went.
    world.Step(1);
    EXPECT_FALSE(pet->PopScript(&result)); // a new frame
}

TEST_F(PetCore, EnteringAStateEasesAMarkedTiltBackExceptWhileHeldOrDropped) {
    auto* pet = world.AddPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
    // The four states in which the pet is held, dropped or hanging must keep the tilt of 20;
    // Locomote stands for the others and must bring it back to 0.
    for (auto [state, eased] :
         {std::pair{kStateHeld, false}, std::pair{kStateDropped, false},
          std::pair{kStateDroppedInBasket, false}, std::pair{kStateSnagHanging, false},
          std::pair{kStateLocomote, true}}) {
        Fudger& tilt = pet->GetFudger(FudgerId::tilt);
        tilt.SetFudgerNow(20);
        pet->SetTiltReset(true);
        pet->NewState(kStateNone);
        // Entering kStateNone may itself ease the tilt and use up the mark. Both are therefore set
        // again, so that only the state under test can act on them.
        tilt.SetFudgerNow(20);
        pet->SetTiltReset(true);
        pet->NewState(state);
        // The fudgers are run by themselves, without a frame of the world, and six rounds are
        // enough to bring 20 back to 0.
        for (int i = 0; i < 6; ++i)
            pet->UpdateFudgers();
        EXPECT_EQ(tilt.GetCurVal(), eased ? 0 : 20) << PetStateName(state);
        EXPECT_NE(pet->GetFudger(FudgerId::roll).GetFudgerType(), kFudgeAlign); // not marked
        // The states that keep the tilt may leave the mark up, and it must not carry over into the
        // next row.
        pet->SetTiltReset(false);
    }
}

TEST_F(PetCore, ARightPressOnTheHeadPicksThePetUpUnlessSomethingElseBlocksTheCursor) {
    auto* pet = world.AddPet<FrameBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
    world.Step(1);
    const XTPoint<int> head = pet->GetBallPoint(10);
    MouseFrame over{head};
    MouseFrame press{head, false, true};

    // A toy in front blocks the cursor.
    auto* toy = world.AddToy("Cover", XTRect<int>(head.x - 5, head.y - 5, head.x + 5, head.y + 5),
                             {{0, 3}});
    OrboSprite::SetBlockingSprite(toy);
    world.SetMouse(over);
    // The frame stepper clears the blocking sprite at the end of each frame; a sprite that
    // blocks sets itself again in its PreUpdate, which the toy can't, so block it by hand.
    g_ShlGlobals->rightButton[0] = true;
    // Down now and up the frame before is what makes this a fresh press, so the button alone would
    // be enough for a grab and only the toy prevents it.
    g_ShlGlobals->rightButton[1] = false;
    g_ShlGlobals->mousePosition[0] = head;
    pet->PreUpdate();
    EXPECT_NE(pet->GetCurState(), kStateHeld);

    // With the blocker gone the same spot must work, which shows that the toy, and not the place
    // or the button, stopped the first try.
    OrboSprite::SetBlockingSprite(nullptr);
    // One frame with the pointer on the head and no button comes first, so that the next frame
    // sees the button go down instead of finding it already held.
    world.SetMouse(over);
    world.Step(1);
    world.SetMouse(press);
    world.Step(1);
    EXPECT_EQ(pet->GetCurState(), kStateHeld);
    EXPECT_EQ(pet->GetGrabbing(), world.cursor);
    // A held pet is lifted to the held layer, so it is drawn with the cursor and not among the
    // things standing in the pen.
    EXPECT_EQ(pet->GetZOrderOffset(), OrboSprite::kHeldZOrder);
}

// Scripts that drive the program from outside take a pet up where the place report says its
// head is, and drop it where the report says the door is.
TEST_F(PetCore, ThePlaceReportGivesWhereARightPressTakesThePetUpAndWhereTheDoorIs) {
    auto* pet = world.AddPet<FrameBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
    // A second pet on the stage: each has its own line.
    auto* other = world.AddPet(kTypeCat, "Mimi", XTPoint<int>(700, 300));
    world.Step(1);
    TracePetPlaces(*XStage::theirStage);
    XTPoint<int> head;
    for (PetSprite* each : {static_cast<PetSprite*>(pet), static_cast<PetSprite*>(other)}) {
        // The pet's number is part of the text looked for, so each pet finds its own line and no
        // other; exactly one line is allowed for each.
        const std::string about = "pet " + std::to_string(each->GetUniqueID()) + " at ";
        const std::vector<std::string> lines = world.TraceLinesWith(about);
        ASSERT_EQ(lines.size(), 1u) << about;
        XTPoint<int> at;
        XTPoint<int> grab;
        // Reading starts just behind the text that was found. sscanf gives the count of values it
        // read, so 4 means that both points were there.
        ASSERT_EQ(std::sscanf(lines[0].substr(lines[0].find(about) + about.size()).c_str(),
                              "%d,%d head %d,%d", &at.x, &at.y, &grab.x, &grab.y),
                  4)
            << lines[0];
        EXPECT_EQ(at, each->GetDrawPoint());
        if (each == pet)
            head = grab;
    }
    const std::vector<std::string> door = world.TraceLinesWith("pet door at ");
    ASSERT_EQ(door.size(), 1u);
    // The door's place is worked out from the shelf itself, so the report is held against the real
    // door and not a fixed spot.
    const XTPoint<int> centre = world.shelf->GetPetDoorRect().Center();
    EXPECT_NE(
        door[0].find("pet door at " + std::to_string(centre.x) + "," + std::to_string(centre.y)),
        std::string::npos)
        << door[0];

    // The reported head is put to use: a right press there has to pick the pet up. It must be this
    // pet's point, as the second pet stands elsewhere.
    world.SetMouse({head});
    world.Step(1);
    world.SetMouse({head, false, true});
    world.Step(1);
    EXPECT_EQ(pet->GetCurState(), kStateHeld);
}

TEST_F(PetCore, APetBehindTheShelfCannotBeGrabbedWhileItsPointLiesInTheShelf) {
    auto* pet = world.AddPet<FrameBreed>(kTypeDog, "Rex", XTPoint<int>(100, 700));
    world.Step(1);
    const XTPoint<int> head = pet->GetBallPoint(10);
    // So far back the pet is behind the shelf, which is what the grab has to take into account.
    pet->SetZOrderOffset(-25000);
    const XTRect<int> shelf = world.shelf->GetDrawRect();
    const XTPoint<int> point = pet->GetDrawPoint();
    // Makes sure the setting is right before the press; were the point outside the shelf, the test
    // would be about something else. The right and bottom edges do not belong to the rectangle,
    // hence < there and >= on the other two sides.
    ASSERT_TRUE(point.x >= shelf.left && point.x < shelf.right && point.y >= shelf.top &&
                point.y < shelf.bottom);
    world.SetMouse({head});
    world.Step(1);
    world.SetMouse({head, false, true});
    world.Step(1);
    EXPECT_NE(pet->GetCurState(), kStateHeld);
}

TEST_F(PetCore, FailSafeSendsAPetAtTheDoorToTheBackyardAndOtherwiseResetsIt) {
    auto* atDoor = world.MakePetOnly<FrameBreed>(kTypeDog, "Door");
    // Marked as in use so that the check below can tell whether FailSafe gives the door free again
    // for other pets.
    world.shelf->SetDoorUsed(true);
    atDoor->FailSafe();
    EXPECT_TRUE(atDoor->GetShouldIBeDeleted());
    EXPECT_FALSE(world.shelf->GetDoorUsed());
    EXPECT_NE(IndexOf(atDoor->calls, "SetGoalProcessing off"), -1);

    auto* out = world.AddPet<FrameBreed>(kTypeCat, "Out", XTPoint<int>(400, 400));
    out->NewState(kStateLocomote);
    // The angle is put into the coming pose and looked for in the current one, which shows that
    // the reset carries it over instead of facing the pet to 0.
    out->GetNextBallState().rotation = 33;
    out->calls.clear();
    out->FailSafe();
    EXPECT_EQ(out->GetCurState(), kStateFailSafeState);
    EXPECT_EQ(out->GetCurBallState().rotation, 33);
    EXPECT_FALSE(out->GetShouldIBeDeleted());
    const std::vector<std::string>& calls = out->calls;
    // ResetPet's work, then goals off.
    for (const char* call :
         {"DeleteAllGoalsBeyondIndex -1", "StopAnySocialDiversion", "DetachSprites", "InitEmotions",
          "LookForward", "SetGoalProcessing off"})
        EXPECT_NE(IndexOf(calls, call), -1) << call;
    world.Step(1);
    EXPECT_FALSE(atDoor == nullptr);
}

TEST_F(PetCore, AdulthoodByAgeAndChance) {
    auto* dog = world.MakePetOnly(kTypeDog, "Dog");
    auto* cat = world.MakePetOnly(kTypeCat, "Cat");
    // Rows without draws lie where age alone decides: a dog of 17 is not adult, one of 31 is.
    // Between them a draw must be below the percentage, so at 50 % a 49 passes and a 50 does not.
    // At age 0 the chance is 0, and even a draw of 0 is not below it.
    const struct {
        PetSprite* pet;
        int age;
        std::vector<int> draws;
        bool adult;
    } cases[] = {
        {dog, 17, {}, false},      {dog, 31, {}, true},      {cat, 19, {}, true},
        {dog, 24, {49}, true},     {dog, 24, {50}, false},   // (24 - 18) / 12 = 50 %
        {cat, 9, {49}, true},      {cat, 9, {50, 49}, true}, // a cat's second chance
        {cat, 9, {50, 50}, false}, {cat, 0, {0, 99}, false},
    };
    for (const auto& c : cases) {
        c.pet->drives[kDriveAge].SetVal(c.age);
        platform::QueueRandResults(c.draws);
        EXPECT_EQ(c.pet->AmIAnAdult(), c.adult) << c.pet->GetSName() << " age " << c.age;
        // An empty queue shows that each listed number was drawn, so after a 50 the cat really
        // does get its second try.
        EXPECT_EQ(platform::QueuedRandResults(), 0);
        platform::ClearQueuedRandResults();
    }
}

TEST_F(PetCore, ScriptTokensAndQuestionsAreAnsweredForThePet) {
    auto* dog = world.AddPet(kTypeDog, "Rex", XTPoint<int>(300, 400));
    auto* cat = world.AddPet(kTypeCat, "Tom", XTPoint<int>(600, 400));
    using T = EScriptSpriteToken;
    EXPECT_EQ(dog->GetSpritePtrFromGenericType(T::cursor), world.cursor);
    EXPECT_EQ(dog->GetSpritePtrFromGenericType(T::shelf), world.shelf);
    EXPECT_EQ(dog->GetSpritePtrFromGenericType(T::otherPet), cat);
    EXPECT_EQ(dog->GetSpritePtrFromGenericType(T::focusSprite1), nullptr);
    // A token can also be the number of a sprite, here the cat's own, cast to the token type. A
    // number that belongs to nothing, like -4, gives null.
    EXPECT_EQ(dog->GetSpritePtrFromGenericType(static_cast<T>(cat->GetUniqueID())), cat);
    EXPECT_EQ(dog->GetSpritePtrFromGenericType(static_cast<T>(-4)), nullptr);

    // The draw must be strictly below the percentage: with 30, a 29 is a yes and a 30 a no.
    const int draws[] = {29, 30};
    platform::QueueRandResults(draws);
    EXPECT_TRUE(dog->HandleCallbacks(CallbackType::percentChance, 30));
    EXPECT_FALSE(dog->HandleCallbacks(CallbackType::percentChance, 30));
    // At 40 the dog is past the ages where chance decides, so no draw has to be queued for the
    // question.
    dog->drives[kDriveAge].SetVal(40);
    EXPECT_TRUE(dog->HandleCallbacks(CallbackType::isAdult, 0));
    EXPECT_FALSE(dog->HandleCallbacks(CallbackType::isAdoptionKit, 0));
}

TEST_F(PetCore, ThePetFindsItsPlaceInTheAdoptedListByItsId) {
    auto* pet = world.MakePetOnly(kTypeDog, "Rex");
    EXPECT_EQ(pet->GetMyAdoptedPetIndex(true), -1);
    // The foreign number goes in first, so the pet stands at position 1. A search that took the
    // first entry, or only asked whether the list was empty, would give 0.
    for (int16_t id : {int16_t(3005), pet->GetUniqueID()}) {
        LoadInfo info;
        info.InitLoadInfo();
        info.uniqueID = id;
        g_ShlGlobals->adoptedList.Append(info);
    }
    EXPECT_EQ(pet->GetMyAdoptedPetIndex(true), 1);
}

TEST_F(PetCore, AHeadShotFitsTheThumbnail) {
    auto* pet = world.AddPet(kTypeCat, "Tom", XTPoint<int>(400, 400));
    pet->CreateHeadShot(kHighlightColor);
    // Asserted because the lines below go on to read the picture.
    ASSERT_NE(pet->kiboInfo.thumbnail.Get(), nullptr);
    BitmapInfoHeader header{};
    ASSERT_TRUE(GetDIBInfo(pet->kiboInfo.thumbnail.Get()->GetDIB(), &header));
    EXPECT_EQ(header.bitCount, 8);
    // Rows of a bitmap are padded to a multiple of four bytes, so a picture 105 wide may be given
    // as 108. The height may be negative, which means rows stored from the top down, so its size
    // alone is compared.
    EXPECT_LE(header.width, 108);
    EXPECT_EQ(std::abs(header.height), 80);
    // The pet fills it, centred: what is not the background (shown in the highlight colour)
    // spans most of the picture's width or height.
    XDrawPort* picture = pet->kiboInfo.thumbnail.Get()->GetBitmap();
    ASSERT_NE(picture, nullptr);
    // The box starts inside out, so the first pixel that is not background sets all four sides. If
    // there were none, the width would come to -1 - 105 + 1 = -105 and the check on the span would
    // fail.
    int left = 105, right = -1, top = 80, bottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 105; ++x)
            if (picture->GetBits()[y * picture->GetRowBytes() + x] != kHighlightColor) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_TRUE(right - left + 1 >= 105 * 3 / 4 || bottom - top + 1 >= 80 * 3 / 4)
        << left << "," << top << " to " << right << "," << bottom;
    // Compares the margins on opposite sides: with left 10 and right 92 they are 10 and 104 - 92 =
    // 12, a difference of 2, which is allowed.
    EXPECT_LE(std::abs(left - (104 - right)), 3);
    EXPECT_LE(std::abs(top - (79 - bottom)), 3);
    // A second one replaces the first; the record's copy owns its own.
    KiboInfo copy = pet->kiboInfo;
    // The copy is taken before the new shot, so its picture must stay the old one while the pet's
    // record moves on to another.
    pet->CreateHeadShot(kHighlightColor);
    EXPECT_NE(copy.thumbnail.Get(), pet->kiboInfo.thumbnail.Get());
}

TEST_F(PetCore, AToyDestroyedInThePetsMouthIsNoLongerDrawnWithIt) {
    auto* dog = world.AddPet<TestBreedSprite>(kTypeDog, "Rex", XTPoint<int>(400, 400));
    auto* bone = world.AddToy<WorldBone>("Bone", XTRect<int>(0, 0, 40, 20), {});
    dog->AttachSprite(bone, dog->MapFromUBall(20), 0, -1, nullptr, false);
    // Without this the test could pass with a bone that was never in the mouth.
    ASSERT_TRUE(dog->AmIAttachedToSprite1(bone));
    world.Delete(bone);
    world.Step();
    // Both poses keep their own list of sprites drawn with the pet. A pointer left in either one
    // would lead to the deleted toy the next time that pose was drawn.
    for (const BallState* pose : {&dog->GetCurBallState(), &dog->GetNextBallState()})
        EXPECT_TRUE(std::all_of(std::begin(pose->stacked), std::end(pose->stacked),
                                [](const XSprite* s) { return s == nullptr; }));
}

TEST_F(PetCore, ThePetsMindIsSavedWithTheBreedsOwnOperationsBeforeItGoes) {
    g_ShlGlobals->messageLoopReached = true;
    auto* pet = world.AddPet<FrameBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
    std::vector<std::string> log;
    // The records survive the pet: keep them in the breed until it goes.
    pet->calls.clear();
    g_ShlGlobals->currentPet = pet;
    // A fixed time, so that the moment written into the record can be compared exactly.
    world.clock.calendarSeconds = 1'900'000'000;
    auto* shelf = world.shelf;
    shelf->SetDoorUsed(true);
    // Called ahead of the deletion because the recorded calls and the record itself belong to the
    // pet. They are copied out while it still exists and checked after it has gone.
    pet->PrepareForDelete();
    log = pet->calls;
    const int64_t putAway = pet->kiboInfo.timeLeftStage;
    world.Delete(pet);
    EXPECT_NE(IndexOf(log, "SaveKiboInfo"), -1);
    EXPECT_NE(IndexOf(log, "SavePetToDisk"), -1);
    // The record is brought up to date before it is written out. The two checks above are needed
    // as well, since a missing SaveKiboInfo would count as -1 and pass as earlier.
    EXPECT_LT(IndexOf(log, "SaveKiboInfo"), IndexOf(log, "SavePetToDisk"));
    EXPECT_EQ(putAway, 1'900'000'000);
    // The shelf let go of the pet: its door is no longer in use.
    EXPECT_FALSE(shelf->GetDoorUsed());
    // Deleting the pet also empties the global link to it, so nothing goes on using the pet
    // through that link.
    EXPECT_EQ(g_ShlGlobals->currentPet.Get(), nullptr);
    g_ShlGlobals->messageLoopReached = false;
}

TEST_F(PetCore, AScreenSaverCopyOrAPetSavedAtShutDownIsNeverSaved) {
    g_ShlGlobals->messageLoopReached = true;
    // Two rounds with a new pet each, the first marked as a screen saver copy and the second as
    // already saved, so that each mark has to prevent the save by itself.
    for (int mark = 0; mark < 2; ++mark) {
        auto* pet = world.AddPet<FrameBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
        (mark == 0 ? pet->screenSaverCopy : pet->savedAtShutDown) = true;
        pet->calls.clear();
        pet->PrepareForDelete();
        EXPECT_EQ(IndexOf(pet->calls, "SaveKiboInfo"), -1);
        world.Delete(pet);
    }
    g_ShlGlobals->messageLoopReached = false;
}

// The trace of a dog and a cat over many frames, from the same seed.
std::vector<std::string> TenThousandFrames() {
    // The world is built anew for each call, so both runs start alike. Anything the first run left
    // behind outside its world would show as a difference in the second.
    PetWorld world;
    world.AddPet(kTypeDog, "Rex", XTPoint<int>(350, 500));
    world.AddPet(kTypeCat, "Tom", XTPoint<int>(650, 500));
    world.Step(10000);
    return world.Trace();
}

TEST(PetCoreRun, ADogAndACatRunTenThousandFramesTheSameWayTwice) {
    const std::vector<std::string> first = TenThousandFrames();
    const std::vector<std::string> second = TenThousandFrames();
    // Two empty traces would also be equal, so the comparison says something only if there is a
    // trace at all.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

} // namespace
