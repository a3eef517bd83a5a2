// The drives and the per-frame handlers: clocks and kinds, the checks every 141st frame
// with scripted draws, age and fatness, blinks, fidgets, purring and the overlays after a
// pick-up, effort and attention, the user reaching for a held toy, and catnip.

#include "creature/FudgerTable.h"
#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "tests/pet/MindBreed.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A toy that keeps the foley sounds it was asked to play.
class FoleyToy : public WorldToy {
public:
    // Each request is kept in call order as a plain number, so a test can compare the whole list
    // with the sounds it expects.
    void PlayFoleySound(EFoleySound sound) override { played.push_back(sound); }
    std::vector<int> played;
};

// Each test gets a fresh world with one dog standing at 400, 400. Randomness is scripted through
// the platform's draw queue, and what the pet did is read back from its list of calls, so a case
// is set up, run for one handler call and compared.
class Drives : public ::testing::Test {
protected:
    // Joining the world may itself record calls, so the list is emptied before a test begins to
    // count.
    Drives() {
        pet = world.AddPet<MindBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
        pet->calls.clear();
    }
    // The draw queue belongs to the platform, not to the fixture. Draws left over from a test that
    // stopped early would otherwise answer the first random questions of the next one.
    ~Drives() override { platform::ClearQueuedRandResults(); }

    // Lets the age and weight be seen once, so that a following call only runs the checks.
    void SettleForCheck() {
        // A countdown of 1 drops to 0 without running the checks, and the call made at 0 is the
        // one that runs them. Settle before queueing draws or setting drives, so that this extra
        // call can't disturb either.
        pet->driveCheckCountdown = 1;
        pet->HandleBiorhythms();
        // A fatal assertion inside a helper leaves only the helper. The calling test carries on,
        // with the failure recorded.
        ASSERT_EQ(pet->driveCheckCountdown, 0);
        pet->calls.clear();
    }
    void Set(PetBiorhythm drive, int value) { pet->drives[drive].SetVal(value); }
    int Get(PetBiorhythm drive) { return pet->drives[drive].GetVal(); }
    // Draws are taken first in, first out, so a list must follow the exact order in which the
    // handler asks its random questions.
    static void Draws(const std::vector<int>& draws) { platform::QueueRandResults(draws); }

    PetWorld world;
    MindBreed* pet = nullptr;
};

TEST_F(Drives, KindsCentresAndClocksFollowTheRecord) {
    // Eight different values, so that a drive reading its neighbour's trait shows up as a wrong
    // centre. The 67 has no check, because the agility drive is plain and its centre is skipped
    // below.
    const int32_t traits[8] = {61, 62, 63, 64, 65, 66, 67, 68};
    std::copy(std::begin(traits), std::end(traits), pet->kiboInfo.traits);
    pet->kiboInfo.freshFlag = 1;
    pet->LoadPetBiorhythms();
    const struct {
        PetBiorhythm drive;
        BrainType type;
        int centre;
        int rate; // seconds between steps; 0 for a plain drive
    } cases[] = {
        {kDriveEnergy, kBrainCentering, 0, 30},
        {kDriveFood, kBrainCentering, 0, 30},
        {kDriveWeight, kBrainPlain, 0, 0},
        {kDriveSickness, kBrainCentering, 0, 5},
        {kDriveCatnip, kBrainCentering, 0, 5},
        {kDriveFleas, kBrainPlain, 0, 0},
        {kDriveLiveliness, kBrainCentering, 61, 10},
        {kDriveIndependence, kBrainCentering, 62, 10},
        {kDriveSeriousness, kBrainCentering, 63, 10},
        {kDriveFearfulness, kBrainCentering, 64, 10},
        {kDrive10, kBrainCentering, 65, 10},
        {kDrive11, kBrainCentering, 66, 10},
        {kDriveAgility, kBrainPlain, 0, 0},
        {kDriveTrained, kBrainCentering, 68, 10},
        {kDriveUrge, kBrainCentering, 0, 10},
        {kDriveNeglect, kBrainPlain, 0, 0},
        {kDriveAge, kBrainPlain, 0, 0},
    };
    // A tick is 17 ms and a unit is 60 ticks, so 1020 ms. A rate of 30 therefore means 30600 ms
    // between steps, slightly more than 30 real seconds.
    constexpr uint32_t kUnitMs = 60 * 17; // one unit of the drive clock
    // All cases share one clock, so drives late in the table have waited through the earlier ones.
    // The first update still moves them by a single point, however much time has gone by.
    for (const auto& c : cases) {
        XBrain& drive = pet->drives[c.drive];
        EXPECT_EQ(drive.GetType(), c.type) << c.drive;
        EXPECT_EQ(drive.GetIndex(), c.drive);
        if (c.type != kBrainCentering)
            continue;
        EXPECT_EQ(drive.GetCenterVal(), c.centre) << c.drive;
        // One step now, the next only once rate units have passed on the tick clock.
        drive.SetVal(c.centre + 20);
        world.clock.Advance(kUnitMs);
        drive.Update();
        EXPECT_EQ(drive.GetVal(), c.centre + 19) << c.drive;
        // Stops two ticks short of the next step, counted from the last one. At rate 10 that is
        // 10200 - 34 = 10166 ms, where the value must not have moved yet.
        world.clock.Advance(c.rate * kUnitMs - 2 * 17);
        drive.Update();
        EXPECT_EQ(drive.GetVal(), c.centre + 19) << c.drive << " stepped before its time";
        // Three more ticks land one tick past the mark, at 10217 ms for rate 10. The two waits
        // together pin the interval to within a few ticks.
        world.clock.Advance(3 * 17);
        drive.Update();
        EXPECT_EQ(drive.GetVal(), c.centre + 18) << c.drive;
    }
}

TEST_F(Drives, ChecksRunAtFrames71And212AndEvery141stAfter) {
    std::vector<int> checks;
    // Must be set before the first frame. Otherwise the first callback would find the flag clear
    // and record a check that never ran.
    pet->sleepAfterPetting = true;
    // The flag is raised again after every frame, so finding it down means a check ran in that
    // very frame. In 360 frames there is room for 71, 71 + 141 = 212 and 212 + 141 = 353; the next
    // would come at 494.
    world.Step(360, [&](int) {
        if (!pet->sleepAfterPetting) // every check clears the petting sleep flag
            checks.push_back(pet->frameCounter);
        pet->sleepAfterPetting = true;
    });
    EXPECT_EQ(checks, (std::vector<int>{71, 212, 353}));
}

TEST_F(Drives, AChecksNeedsBecomeGoalsInTheirOrder) {
    // The first draw, 99, turns down the blink sound. After it, 24 grants a nap and 25 refuses it,
    // 9 grants grooming and 10 refuses it, and 24 grants a new goal where 25 refuses it. A
    // pressing need such as energy 5, food 5 or fleas 80 takes no further draw, which is why those
    // lists are short.
    const struct {
        const char* name;
        int energy, food, fleas;
        std::vector<int> draws;
        std::vector<std::string> calls;
    } cases[] = {
        {"energy 5", 5, 50, 0, {99}, {"AddGoal sleep 99 self self 1 0 0"}},
        {"food 5", 50, 5, 0, {99}, {"AddGoal eat 99 self self -1 -1 -1"}},
        {"energy 25", 25, 50, 0, {99, 24}, {"AddGoal sleep 75 self self 0 0 0"}},
        {"energy 25, no nap", 25, 50, 0, {99, 25, 9}, {"AddGoal groom 75 self self -1 -1 -1"}},
        {"fleas 80", 50, 50, 80, {99}, {"AddGoal groom 75 self self -1 -1 -1"}},
        {"a new goal", 50, 50, 0, {99, 10, 24}, {"GenerateNewGoal"}},
        {"nothing", 50, 50, 0, {99, 10, 25}, {}},
    };
    for (const auto& c : cases) {
        SettleForCheck();
        Set(kDriveEnergy, c.energy);
        Set(kDriveFood, c.food);
        Set(kDriveFleas, c.fleas);
        Draws(c.draws);
        pet->HandleBiorhythms();
        EXPECT_EQ(pet->calls, c.calls) << c.name;
        // An empty queue shows that the check asked every question listed. A draw left over would
        // mean that a branch ended sooner than the case describes.
        EXPECT_EQ(platform::QueuedRandResults(), 0) << c.name;
        // The countdown restarts at 140 and the check runs at 0, which makes a period of 141
        // calls.
        EXPECT_EQ(pet->driveCheckCountdown, 140);
    }
}

TEST_F(Drives, OneCheckInThreeHundredAndThirtyThreeAsksForBlinkSounds) {
    // The first draw, 0, passes, and the second decides: 29 is under the limit of 30 and 30 is
    // not. A chance of 1 in 100 followed by 30 in 100 gives the 1 in 333 of the test's name. The
    // 10 and 25 then refuse grooming and a new goal.
    for (auto [second, set] : {std::pair{29, true}, std::pair{30, false}}) {
        SettleForCheck();
        // Cleared for each case, or the flag set by the first would be mistaken for a result of
        // the second.
        pet->blinkSound = false;
        Draws({0, second, 10, 25});
        pet->HandleBiorhythms();
        EXPECT_EQ(pet->blinkSound, set);
    }
}

TEST_F(Drives, TooMuchOrTooLittleFoodOrWeightShiftsTheTraits) {
    const struct {
        int weight, food, shift;
    } cases[] = {{95, 50, -3}, {50, 96, -3}, {5, 50, 3}, {50, 5, 3}, {95, 5, 0}, {50, 50, 0}};
    // Too much of either weight or food takes 3 from each of the three traits, and too little adds
    // 3. A pet that is heavy but starved, at 95 and 5, ends where it started.
    for (const auto& c : cases) {
        SettleForCheck();
        Set(kDriveWeight, c.weight);
        Set(kDriveFood, c.food);
        for (PetBiorhythm trait : {kDriveLiveliness, kDriveIndependence, kDriveSeriousness}) {
            // The centre is put at the same 50 as the value. These drives drift towards their
            // centre, and a step of that drift during the call would blur the shift being
            // measured.
            pet->drives[trait].SetCenterVal(50);
            Set(trait, 50);
        }
        Draws({99, 10, 25});
        pet->HandleBiorhythms();
        // The cases with food 5 end in an eating goal after the first draw and leave the others
        // unused. They are thrown away here, so that the next case starts with its own list.
        platform::ClearQueuedRandResults();
        for (PetBiorhythm trait : {kDriveLiveliness, kDriveIndependence, kDriveSeriousness})
            EXPECT_EQ(Get(trait), 50 + c.shift) << c.weight << " " << c.food;
    }
}

TEST_F(Drives, UnderOtherWindowsThePetLooksForOpenSpace) {
    g_ShlGlobals->shellMode = ShellMode::ActiveBackground;
    const XTRect<int> me = pet->GetDrawRect();
    // The strip beside the pet must be wide enough for the modulo sums below to have a positive
    // range. With an edge at 171 the range is still 171 - 10 - 50 - 50 + 1 = 62.
    ASSERT_GT(me.left, 170);
    ASSERT_GT(me.top, 170);
    // The window leaves a free strip that ends 10 short of the pet, and the target keeps 50 from
    // both ends of it. With a left edge of 300 the strip is 290 wide, so a draw of 100 gives 50 +
    // 100 % 191 = 150, halfway down at 384. A strip of 100 is too narrow. A window starting one
    // pixel inside the pet's left edge doesn't cover it wholly, and no position is drawn.
    const struct {
        const char* name;
        XTRect<int> covered;
        std::vector<int> draws;
        std::string goal;
    } cases[] = {
        {"room on the left",
         {me.left - 10, 0, 1024, 768},
         {99, 10, 100, 25},
         "AddGoal goToOpenFullscreenArea 99 self self " +
             std::to_string(50 + 100 % (me.left - 10 - 50 - 50 + 1)) + " 384 0"},
        {"room above",
         {0, me.top - 10, 1024, 768},
         {99, 10, 7, 25},
         "AddGoal goToOpenFullscreenArea 99 self self 512 " +
             std::to_string(50 + 7 % (me.top - 10 - 50 - 50 + 1)) + " 0"},
        {"too little room", {100, 0, 1024, 768}, {99, 10, 25}, ""},
        {"not wholly covered", {me.left + 1, 0, 1024, 768}, {99, 10, 25}, ""},
    };
    for (const auto& c : cases) {
        SettleForCheck();
        // The trace is emptied for each case, because the count of one below must not include the
        // line from an earlier case.
        world.ClearTrace();
        Set(kDriveEnergy, 50);
        Set(kDriveFood, 50);
        Set(kDriveFleas, 0);
        world.SetVisibleWindows(c.covered);
        Draws(c.draws);
        pet->HandleBiorhythms();
        EXPECT_EQ(platform::QueuedRandResults(), 0) << c.name;
        if (c.goal.empty()) {
            EXPECT_TRUE(pet->calls.empty()) << c.name;
            EXPECT_TRUE(world.TraceLinesWith("Going to open area").empty()) << c.name;
        } else {
            EXPECT_EQ(pet->calls, std::vector<std::string>{c.goal}) << c.name;
            EXPECT_EQ(world.TraceLinesWith("Going to open area").size(), 1u) << c.name;
        }
    }
}

TEST_F(Drives, InTheAdoptionCentreTheCheckMayCallToTheBasket) {
    g_ShlGlobals->shellMode = ShellMode::Adoption;
    SettleForCheck();
    Set(kDriveEnergy, 50);
    Set(kDriveFood, 50);
    Set(kDriveFleas, 0);
    // The first three draws refuse the blink sound, grooming and a new goal. The adoption centre
    // adds a fourth question, and 19 is low enough to send the event.
    Draws({99, 10, 25, 19});
    pet->HandleBiorhythms();
    EXPECT_EQ(pet->calls, std::vector<std::string>{"PushEvent 47 Cursor Cursor"});
    // The mode lives in the shell globals and not in the fixture, so it is put back by hand.
    g_ShlGlobals->shellMode = ShellMode::Playpen;
}

TEST_F(Drives, ADayOfFramesAgesThePetAndRebuildsTheModelOnce) {
    // A high countdown keeps the periodic checks out of this test, so neither draws nor goals can
    // mix with the ageing.
    pet->driveCheckCountdown = 100;
    pet->HandleBiorhythms();
    Set(kDriveAge, 10);
    pet->HandleBiorhythms(); // the new age is seen
    // Two frames short of a day: the first call must change nothing, and the second completes the
    // day, adds 6 to the age and starts the clock again from 0.
    pet->ageClock = PetSprite::kFramesPerDay - 2;
    pet->calls.clear();
    pet->HandleBiorhythms();
    EXPECT_EQ(Get(kDriveAge), 10);
    EXPECT_TRUE(pet->calls.empty());
    pet->HandleBiorhythms();
    EXPECT_EQ(Get(kDriveAge), 16);
    EXPECT_EQ(pet->ageClock, 0);
    EXPECT_EQ(pet->calls, std::vector<std::string>{"UpdateCordixFileStuff"});
    // The age was remembered when the model was rebuilt, so one more frame at age 16 asks for no
    // second rebuild.
    pet->HandleBiorhythms();
    EXPECT_EQ(pet->calls.size(), 1u);
}

TEST_F(Drives, WeightSetsFatnessByTheFormula) {
    // Fatness stays at 50 between a low and a high limit, both ends included, and both limits rise
    // with the other drive. Beyond a limit it moves in proportion to the distance left, reaching
    // 100 at weight 100 and 0 at weight 0. The step is cut to a whole number: 15 / 20 x 50 = 37.5
    // counts as 37, giving 87.
    const struct {
        int drive11, weight, fatness;
    } cases[] = {
        {50, 95, 90},  // hi 75: 50 + trunc(20 / 25 x 50)
        {100, 95, 87}, // hi 80: 50 + trunc(15 / 20 x 50)
        {50, 75, 50},   {50, 20, 50},
        {50, 100, 100}, {50, 10, 25}, // lo 20: 50 - trunc(10 / 20 x 50)
        {0, 5, 25},                   // lo 10
        {50, 0, 0},
    };
    for (const auto& c : cases) {
        Set(kDrive11, c.drive11);
        Set(kDriveWeight, c.weight);
        // With the centre equal to the value, the drive can't drift during the call and move the
        // limits the case relies on.
        pet->drives[kDrive11].SetCenterVal(c.drive11);
        // No weight equals -1, so the weight counts as changed. The first two cases both use 95,
        // and without this the second could keep the fatness of the first.
        pet->rememberedWeight = -1;
        pet->driveCheckCountdown = 100;
        pet->HandleBiorhythms();
        EXPECT_EQ(pet->GetGloobs()->GetFatness(), c.fatness) << c.drive11 << " " << c.weight;
    }
}

TEST_F(Drives, MapBiorhythmToRangeRunsEitherWay) {
    // The value is a percentage of the way from the first end to the second, and the second may be
    // the smaller. The finished result is truncated, not the distance: 33 on 10..0 is 10 - 3.3 =
    // 6.7, so 6, whereas cutting the distance to 3 first would give 7.
    const struct {
        PetBiorhythm drive;
        int value, from, to, mapped;
    } cases[] = {
        {kDriveLiveliness, 0, 40, 20, 40}, {kDriveLiveliness, 100, 40, 20, 20},
        {kDriveLiveliness, 50, 10, 5, 7},  {kDrive11, 50, 70, 80, 75},
        {kDrive11, 33, 0, 10, 3},          {kDrive11, 33, 10, 0, 6},
        {kDrive11, 60, 25, 25, 25},
    };
    for (const auto& c : cases) {
        pet->drives[c.drive].SetVal(c.value);
        EXPECT_EQ(pet->MapBiorhythmToRange(c.drive, c.from, c.to), c.mapped)
            << c.value << " onto " << c.from << ".." << c.to;
    }
    // A number that is no drive gives the first end of the range.
    EXPECT_EQ(pet->MapBiorhythmToRange(static_cast<PetBiorhythm>(40), 10, 20), 10);
}

TEST_F(Drives, BlinksCloseTheLidsForTwoOrThreeFramesAndSometimesSound) {
    Fudger& right = pet->GetFudger(FudgerId::rEyelidHeight);
    Fudger& left = pet->GetFudger(FudgerId::lEyelidHeight);
    // Only the right lid is given a height, yet both lids must come back to 20 after the blink.
    right.SetFudgerNow(20);
    pet->blinkCountdown = 0;
    pet->eyesClosed = false;
    Draws({1}); // three frames closed
    pet->HandleBlinking();
    EXPECT_TRUE(pet->eyesClosed);
    EXPECT_EQ(right.GetCurVal(), 100);
    EXPECT_EQ(left.GetCurVal(), 100);
    // These three calls use up the closed time that the draw of 1 asked for. The lids stay at 100
    // throughout, and it is the call after them that opens the eyes.
    for (int frame = 0; frame < 3; ++frame)
        pet->HandleBlinking();
    EXPECT_EQ(right.GetCurVal(), 100);
    // Opening the eyes draws the wait until the next blink; 40 leads to 70 frames.
    Draws({40});
    pet->HandleBlinking();
    EXPECT_FALSE(pet->eyesClosed);
    EXPECT_EQ(right.GetCurVal(), 20);
    EXPECT_EQ(left.GetCurVal(), 20);
    EXPECT_EQ(pet->blinkCountdown, 70);
    EXPECT_TRUE(pet->calls.empty());

    // After the draw for the wait, 49 doubles it from 70 to 140 while 50 leaves it alone, and then
    // 4 ends the blink sounds while 5 lets them go on. A sleeping pet doesn't make the blink sound
    // even with the flag set. At food 98 another sound comes on a draw of 9 but not on 10.
    const struct {
        const char* name;
        bool sound, asleep;
        int food;
        std::vector<int> draws;
        std::string call;
        int countdown;
        bool soundAfter;
    } cases[] = {
        {"blink sound", true, false, 50, {40, 49, 4}, "PetSound 8", 140, false},
        {"blink sound kept", true, false, 50, {40, 50, 5}, "PetSound 8", 70, true},
        {"asleep and full", true, true, 98, {40, 9}, "PetSound 3", 70, true},
        {"full, no luck", false, false, 98, {40, 10}, "", 70, false},
    };
    for (const auto& c : cases) {
        pet->calls.clear();
        pet->blinkSound = c.sound;
        pet->asleep = c.asleep;
        Set(kDriveFood, c.food);
        // Closed eyes with the countdown at 0 put each case straight at the moment of opening,
        // where the sounds are decided.
        pet->blinkCountdown = 0;
        pet->eyesClosed = true;
        Draws(c.draws);
        pet->HandleBlinking();
        EXPECT_EQ(platform::QueuedRandResults(), 0) << c.name;
        EXPECT_EQ(pet->calls,
                  c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.name;
        EXPECT_EQ(pet->blinkCountdown, c.countdown) << c.name;
        EXPECT_EQ(pet->blinkSound, c.soundAfter) << c.name;
    }
}

TEST_F(Drives, LayersPlayPostureAndPurrWhenIdleAndFidgetNowAndThen) {
    // A negative base frame means that a layer is idle. The cases rely on both layers being free
    // unless they say otherwise.
    ASSERT_LT(pet->GetLayer(0).baseFrame, 0);
    ASSERT_LT(pet->GetLayer(1).baseFrame, 0);
    pet->blinkCountdown = 1000; // no blinks in the way
    // A fidget needs a draw under 25, then 49 picks the face and 50 the head. A busy face skips
    // both questions, while a drowsy pet still takes the first one and then does nothing. The last
    // draw sets the next wait whether or not a fidget played: 7 gives 67, and so does 207, since
    // the draw is wrapped into its range.
    const struct {
        const char* name;
        UAction posture;
        PurrLevel purr;
        int fidgetCountdown;
        bool tilt, drowsy, busyFace;
        std::vector<int> draws;
        std::vector<std::string> calls;
        int countdownAfter;
    } cases[] = {
        {"posture", 95, 0, 5, false, false, false, {}, {"Layered 95 1 1"}, 4},
        {"soft purr", 0, 1, 5, false, false, false, {}, {"Layered 490 1 0"}, 4},
        {"loud purr", 0, 2, 5, false, false, false, {}, {"Layered 491 1 0"}, 4},
        {"purr on a busy face", 0, 1, 5, false, false, true, {}, {}, 4},
        {"face fidget", 0, 0, 0, false, false, false, {24, 49, 7}, {"Layered 403 1 0"}, 67},
        {"head fidget", 0, 0, 0, false, false, false, {24, 50, 207}, {"Layered 404 1 2"}, 67},
        {"no head fidget while tilted", 0, 0, 0, true, false, false, {24, 50, 7}, {}, 67},
        {"no luck", 0, 0, 0, false, false, false, {25, 7}, {}, 67},
        {"drowsy", 0, 0, 0, false, true, false, {24, 7}, {}, 67},
        {"busy face", 0, 0, 0, false, false, true, {7}, {}, 67},
    };
    for (const auto& c : cases) {
        pet->calls.clear();
        pet->postureLayerAction = c.posture;
        pet->purrLevel = c.purr;
        pet->fidgetCountdown = c.fidgetCountdown;
        pet->SetTiltReset(c.tilt);
        pet->drowsiness = c.drowsy ? 100 : 0;
        // A base frame of 5 makes layer 0 look as if it were playing, which holds back both the
        // purr and the fidget.
        pet->GetLayer(0).baseFrame = c.busyFace ? 5 : -1;
        Draws(c.draws);
        pet->HandleMiscLayering();
        EXPECT_EQ(platform::QueuedRandResults(), 0) << c.name;
        EXPECT_EQ(pet->calls, c.calls) << c.name;
        EXPECT_EQ(pet->fidgetCountdown, c.countdownAfter) << c.name;
    }
    pet->GetLayer(0).baseFrame = -1;
    pet->SetTiltReset(false);
}

TEST_F(Drives, APickUpIsFollowedByItsTwoOverlaysInTheNextFrame) {
    pet->postureLayerAction = 0;
    pet->purrLevel = 0;
    // Long waits keep fidgets and blinks from taking the single draw queued below.
    pet->fidgetCountdown = 1000;
    pet->blinkCountdown = 1000;
    pet->pendingLayer = true;
    Draws({1}); // layer 2 for the first overlay
    pet->calls.clear();
    pet->HandleMiscLayering();
    EXPECT_EQ(pet->calls, (std::vector<std::string>{"Layered 487 1 2", "Layered 488 1 1"}));
    EXPECT_FALSE(pet->pendingLayer);
    pet->calls.clear();
    // The flag was cleared along with the first pair, so the overlays must not be played a second
    // time.
    pet->HandleMiscLayering();
    EXPECT_TRUE(pet->calls.empty());
}

TEST_F(Drives, EffortTiresAndHungersByChance) {
    // The weight question comes only after hunger has struck: in the second case 10 misses the
    // food chance and no third draw is taken. Energy falls by the first argument of the call, food
    // by the second and weight by 1. A food cost of 3 also raises the chance, so that 14 still
    // counts.
    const struct {
        int foodCost;
        std::vector<int> draws;
        int energy, food, weight;
    } cases[] = {
        {1, {6, 9, 49}, 48, 49, 49}, // liveliness 50: 7 %; food 10 %; weight 50 %
        {1, {7, 10}, 50, 50, 50},
        {3, {99, 14, 50}, 50, 47, 50}, // a bigger meal: 15 %
    };
    for (const auto& c : cases) {
        Set(kDriveLiveliness, 50);
        Set(kDriveEnergy, 50);
        Set(kDriveFood, 50);
        Set(kDriveWeight, 50);
        Draws(c.draws);
        pet->PetGetsTiredAndHungry(2, c.foodCost);
        EXPECT_EQ(platform::QueuedRandResults(), 0);
        EXPECT_EQ(Get(kDriveEnergy), c.energy);
        EXPECT_EQ(Get(kDriveFood), c.food);
        EXPECT_EQ(Get(kDriveWeight), c.weight);
    }
}

TEST_F(Drives, AttentionAfterADayLowersNeglect) {
    const int64_t now = world.clock.calendarSeconds;
    pet->kiboInfo.NeglectDecrementFromAttention = 10;
    // One second short of a day leaves neglect at 40; exactly 86400 seconds takes off the 10 set
    // above.
    for (auto [since, neglect] : {std::pair{86399, 40}, std::pair{86400, 30}}) {
        Set(kDriveNeglect, 40);
        pet->kiboInfo.lastAttention = now - since;
        pet->kiboInfo.lastAttentionAfterNeglect = 0;
        world.ClearTrace();
        pet->GotPlayedWith();
        EXPECT_EQ(Get(kDriveNeglect), neglect);
        EXPECT_EQ(world.TraceLinesWith("### Feel less neglected: 30").size(),
                  neglect == 30 ? 1u : 0u);
        // Both times move to now even when nothing was taken off, so attention given too soon
        // starts the wait for a full day again.
        EXPECT_EQ(pet->kiboInfo.lastAttention, now);
        EXPECT_EQ(pet->kiboInfo.lastAttentionAfterNeglect, now);
    }
}

class UserTugging : public Drives {
protected:
    // The pet holds the toy in its mouth and the user clicks on it (or where asked).
    void HoldAndClick(PetSprite* holder, OrboSprite* toy, bool fresh = true, int dx = 0) {
        holder->SetControlSprite(toy, kShiftOtherCarried, kStackOnBall, MindBreed::kMouthSphere, 0);
        // The rectangle is read after the toy has been attached, so the click goes where the toy
        // is then and not where it was made.
        const XTRect<int> r = toy->GetDrawRect();
        g_ShlGlobals->mousePosition[0] =
            XTPoint<int>((r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2);
        g_ShlGlobals->leftButton[0] = true;
        // Entry 0 is the button now and entry 1 the button before. A fresh click is down now and
        // up before; down in both is a button that is merely being held.
        g_ShlGlobals->leftButton[1] = !fresh;
    }
};

TEST_F(UserTugging, ADogTugsUnlessInABasketAndACatLetsGo) {
    auto* cat = world.AddPet<MindBreed>(kTypeCat, "Tom", XTPoint<int>(700, 400));
    auto* basket = world.AddToy<WorldBasket>("Basket", XTRect<int>(600, 600, 700, 660), {{1, 1}});
    const struct {
        const char* name;
        MindBreed* pet;
        bool inBasket;
        bool tugs;
    } cases[] = {
        {"dog", pet, false, true},
        {"dog in a basket", pet, true, false},
        {"cat", cat, false, false},
    };
    for (const auto& c : cases) {
        auto* toy = world.AddToy("Rope", XTRect<int>(100, 100, 140, 120), {{0, 3}, {2, 1}});
        // The parent is remembered because the same dog serves two cases, and the basket must not
        // stay its parent after the second.
        XSprite* parent = c.pet->GetParent();
        if (c.inBasket)
            c.pet->SetParent(basket);
        c.pet->calls.clear();
        c.pet->tugFlag = false;
        HoldAndClick(c.pet, toy);
        c.pet->HandleUserTugging();
        c.pet->SetParent(parent);
        EXPECT_EQ(c.pet->tugFlag, c.tugs) << c.name;
        // In a tug the cursor becomes the target but doesn't grab the toy, which stays with the
        // dog. In the other outcome the pet lets go first and the toy passes to the cursor.
        if (c.tugs) {
            EXPECT_EQ(c.pet->GetCurState(), kStateTuggee) << c.name;
            EXPECT_EQ(c.pet->targetSprite.Get(), world.cursor) << c.name;
            EXPECT_EQ(toy->GetGrabbing(), nullptr) << c.name;
        } else {
            EXPECT_EQ(c.pet->calls, std::vector<std::string>{"DetachSprites"}) << c.name;
            EXPECT_EQ(toy->GetGrabbing(), world.cursor) << c.name;
        }
        c.pet->SetControlSprite(nullptr, kShiftOtherCarried, kStackOnBall, -1, -1);
        // Leaves the tug state, so that the next case using this dog doesn't begin in the middle
        // of one.
        c.pet->NewState(kStateNone);
        c.pet->tugFlag = false;
    }
}

TEST_F(UserTugging, OnlyAFreshClickOnTheHeldToyCounts) {
    auto* toy = world.AddToy("Rope", XTRect<int>(100, 100, 140, 120), {{0, 3}, {2, 1}});
    // Each case breaks one condition. The first has a button held since before; the second clicks
    // 30 to the side of the centre, while the toy reaches only 20.
    for (auto [fresh, dx] : {std::pair{false, 0}, std::pair{true, 30}}) {
        pet->calls.clear();
        HoldAndClick(pet, toy, fresh, dx);
        pet->HandleUserTugging();
        EXPECT_FALSE(pet->tugFlag);
        EXPECT_TRUE(pet->calls.empty());
        EXPECT_EQ(toy->GetGrabbing(), nullptr);
    }
    // A pet held in the mouth is not the user's to take.
    auto* pup = world.AddPet<MindBreed>(kTypeDog, "Pup", XTPoint<int>(700, 400));
    // The click is fresh and in the middle, so the only thing that can stop the handler is that
    // the held sprite is a pet.
    HoldAndClick(pet, pup);
    pet->HandleUserTugging();
    EXPECT_FALSE(pet->tugFlag);
    EXPECT_TRUE(pet->calls.empty());
    pet->SetControlSprite(nullptr, kShiftOtherCarried, kStackOnBall, -1, -1);
}

TEST_F(UserTugging, AGoalThatMustGoOnEndsATug) {
    pet->tugFlag = true;
    // A priority of 99 lets the tug go on and 100 ends it. No click is needed, because a tug in
    // progress is looked at first.
    for (auto [priority, ends] : {std::pair{99, false}, std::pair{100, true}}) {
        pet->calls.clear();
        pet->topPriority = priority;
        pet->HandleUserTugging();
        EXPECT_EQ(pet->calls, ends ? std::vector<std::string>{"CleanUpAfterTugging true"}
                                   : std::vector<std::string>{});
    }
}

TEST_F(Drives, CatnipReactsByThePetsOwnNumber) {
    auto* cat = world.AddPet<MindBreed>(kTypeCat, "Tom", XTPoint<int>(700, 400));
    auto* big = world.AddToy("Big", XTRect<int>(10, 10, 90, 90), {{0, 3}, {6, 100}});
    const std::string calm = "AddGoal emotional 99 self self 274 0 -1";
    // The pet's own number picks the reaction, but an urge of 80 makes a dog mount even with
    // number 0. The screen saver still lets the search for a target run and only stops the goal. A
    // cat with number 2 gets nothing, not even the calm goal, and a pet already reacting is left
    // alone.
    const struct {
        const char* name;
        MindBreed* pet;
        int reaction;
        int urge;
        bool screenSaver;
        bool reacting;
        std::vector<std::string> calls;
    } cases[] = {
        {"none", pet, 0, 0, false, false, {calm}},
        {"already reacting", pet, 0, 0, false, true, {}},
        {"blink sounds", cat, 1, 0, false, false, {calm}},
        {"a dog mounts",
         pet,
         2,
         0,
         false,
         false,
         {"MyGet1OrboByAdj 6", "AddGoal mountSprite 99 Big self -1 -1 -1"}},
        {"an urgent dog mounts",
         pet,
         0,
         80,
         false,
         false,
         {"MyGet1OrboByAdj 6", "AddGoal mountSprite 99 Big self -1 -1 -1"}},
        {"not in the screen saver", pet, 2, 0, true, false, {"MyGet1OrboByAdj 6"}},
        {"a cat does not mount", cat, 2, 0, false, false, {}},
        {"sleep",
         cat,
         3,
         0,
         false,
         false,
         {"DeleteAllGoalsBeyondIndex -1 false", "AddGoal sleep 99 self self 1 1 0", calm}},
        {"sick",
         pet,
         4,
         0,
         false,
         false,
         {"DeleteAllGoalsBeyondIndex -1 false", "DetachSprites",
          "AddGoal emotional 99 self self 339 0 -1"}},
        {"naughty", cat, 5, 0, false, false, {"AddGoal naughty 99 self self -1 -1 -1"}},
        {"itchy", cat, 6, 0, false, false, {calm}},
    };
    for (const auto& c : cases) {
        MindBreed& p = *c.pet;
        p.calls.clear();
        p.kiboInfo.catnipReaction = c.reaction;
        p.drives[kDriveUrge].SetVal(c.urge);
        // Starting from 80 makes the falls to 0 for sleep and to 25 for sickness visible as
        // effects of the reaction.
        p.drives[kDriveEnergy].SetVal(80);
        p.blinkSound = false;
        p.bigSprite = big;
        g_ShlGlobals->screenSaverRunning = c.screenSaver;
        p.HandleCatnipped(c.reacting);
        // The screen saver flag is global, so it goes back down before the checks and the next
        // case.
        g_ShlGlobals->screenSaverRunning = false;
        EXPECT_EQ(p.calls, c.calls) << c.name;
        // These effects change drives or flags directly and leave no entry in the list of calls,
        // so they are checked apart from it.
        switch (c.reaction) {
        case 1:
            EXPECT_TRUE(p.blinkSound);
            break;
        case 3:
            EXPECT_EQ(p.drives[kDriveEnergy].GetVal(), 0);
            break;
        case 4:
            EXPECT_EQ(p.drives[kDriveSickness].GetVal(), 100);
            EXPECT_EQ(p.drives[kDriveEnergy].GetVal(), 25);
            break;
        case 5:
            EXPECT_EQ(p.drives[kDrive10].GetVal(), 100);
            break;
        case 6:
            EXPECT_EQ(p.drives[kDriveFleas].GetVal(), 100);
            break;
        default:
            break;
        }
    }
}

TEST_F(Drives, CatnipSoundsOnlyFromASourceThatIsStillThere) {
    pet->kiboInfo.catnipReaction = 6;
    auto* bowl = world.AddToy<FoleyToy>("Catnip", XTRect<int>(10, 10, 50, 40), {{0, 3}, {1, 3}});
    // The pet remembers where the catnip came from, and the reaction's sound is played by that toy
    // and not by the pet.
    pet->lastCatnip = bowl;
    pet->HandleCatnipped(false);
    EXPECT_EQ(bowl->played, std::vector<int>{6});

    // Eaten up: the reaction comes without a sound.
    world.Delete(bowl);
    // The pet's reference empties itself when the toy is deleted. The local pointer does not, so
    // it must not be used from here on.
    ASSERT_EQ(pet->lastCatnip.Get(), nullptr);
    pet->calls.clear();
    pet->HandleCatnipped(false);
    EXPECT_EQ(pet->calls, std::vector<std::string>{"AddGoal emotional 99 self self 274 0 -1"});
    EXPECT_EQ(pet->drives[kDriveFleas].GetVal(), 100);
}

} // namespace
