// Petting: which body region a stroked sphere lies in, how the pet answers a region, when a
// stroke may begin, how deep the petting goes, when the user has stopped, and the fur that
// stands up under the hand and settles again.

#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "tests/pet/EventBreed.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The species' own spheres, and a stroked sphere a case may set in place of the hand's.
class PettingBreed : public EventBreed {
public:
    // Goes straight to PetSprite, past whatever EventBreed answers, because the hit test below
    // compares real sphere numbers of the species.
    int MapFromUBall(UBall ball) override { return PetSprite::MapFromUBall(ball); }
    // An engaged value of -1 is still a script and means that no sphere is stroked. Only an empty
    // optional lets PetSprite work out the sphere from the hand.
    int WhichBallBeingPet() override {
        return scriptedBall ? *scriptedBall : PetSprite::WhichBallBeingPet();
    }
    PetReaction GetBadPetReaction() override {
        return badReaction ? *badReaction : PetSprite::GetBadPetReaction();
    }
    std::optional<int> scriptedBall;
    std::optional<PetReaction> badReaction;
};

// The constructor body calls MakePet, which needs world already built; members are built before
// the body runs, so that holds. Random results are queued outside the fixture, so the destructor
// clears them, or a draw left over by one test would reach the next.
class Petting : public ::testing::Test {
protected:
    Petting() { pet = MakePet(kTypeDog, "Rex", XTPoint<int>(400, 400)); }
    ~Petting() override { platform::ClearQueuedRandResults(); }

    PettingBreed* MakePet(EType kind, const char* name, XTPoint<int> where) {
        auto* made = world.AddPet<PettingBreed>(kind, name, where);
        // Each drive gets the same middle value, so a case starts from a known mood. The call log
        // is cleared last, which keeps calls made while the pet was being added out of the test's
        // results.
        for (int d = 0; d < kDriveCount; ++d)
            made->drives[d].SetVal(50);
        made->goalProcessing = true;
        made->calls.clear();
        return made;
    }
    // The hand at point, the left button down in the newest frame only or not at all.
    void Hand(XTPoint<int> point, bool down) {
        // The point goes into the whole history and the older button entries are reset, so no
        // press or position from an earlier call survives. A test that needs an older press sets
        // that entry itself afterwards.
        for (int i = 0; i < CShlGlobals::kHistory; ++i) {
            g_ShlGlobals->mousePosition[i] = point;
            g_ShlGlobals->leftButton[i] = i == 0 && down;
        }
    }
    Calls Actions() const {
        Calls kept;
        for (const std::string& call : pet->calls)
            if (call.rfind("UAction", 0) == 0 || call.rfind("DogAction", 0) == 0 ||
                call.rfind("CatAction", 0) == 0)
                kept.push_back(call);
        return kept;
    }

    PetWorld world;
    PettingBreed* pet = nullptr;
};

// ---- regions ----------------------------------------------------------------------------------

struct RegionCase {
    EType kind;
    int ball;
    PettingRegion region;
};

TEST_F(Petting, EachSphereLiesInTheRegionOfItsSpecies) {
    PettingBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(200, 400));
    // The same number can lie in different regions: sphere 64 is in region 3 of a cat but region 2
    // of a dog, and sphere 48 in region 5 of a cat but 6 of a dog. The value -1, no sphere, must
    // give region 0.
    const RegionCase cases[] = {
        {kTypeCat, -1, 0}, {kTypeCat, 8, 1},  {kTypeCat, 62, 1}, {kTypeCat, 4, 2},
        {kTypeCat, 56, 2}, {kTypeCat, 16, 3}, {kTypeCat, 64, 3}, {kTypeCat, 0, 4},
        {kTypeCat, 54, 4}, {kTypeCat, 43, 5}, {kTypeCat, 48, 5}, {kTypeCat, 2, 6},
        {kTypeCat, 12, 6}, {kTypeCat, 3, 7},  {kTypeCat, 26, 7}, {kTypeDog, -1, 0},
        {kTypeDog, 1, 1},  {kTypeDog, 30, 1}, {kTypeDog, 15, 2}, {kTypeDog, 64, 2},
        {kTypeDog, 9, 3},  {kTypeDog, 47, 3}, {kTypeDog, 0, 4},  {kTypeDog, 46, 4},
        {kTypeDog, 57, 5}, {kTypeDog, 62, 5}, {kTypeDog, 7, 6},  {kTypeDog, 48, 6},
        {kTypeDog, 70, 6}, {kTypeDog, 19, 7}, {kTypeDog, 49, 7},
    };
    for (const RegionCase& c : cases) {
        PettingBreed* who = c.kind == kTypeCat ? cat : pet;
        who->scriptedBall = c.ball;
        EXPECT_EQ(who->WhichRegionBeingPet(), c.region)
            << (c.kind == kTypeCat ? "cat" : "dog") << " sphere " << c.ball;
    }
}

TEST_F(Petting, TheHandFindsOnlyBodySpheresOtherThanTheTwoItIgnores) {
    const XTRect<int> rect = pet->GetDrawRect();
    XGloobs* gloobs = pet->GetGloobs();
    ASSERT_NE(gloobs, nullptr);
    int found = 0;
    for (int y = rect.top; y < rect.bottom; y += 3)
        for (int x = rect.left; x < rect.right; x += 3) {
            Hand(XTPoint<int>(x, y), true);
            // The expected answer comes from the model's own hit test at the same point, then is
            // narrowed: a miss, a hit at or past the mapped sphere 29, and the mapped spheres 20
            // and 21 must all be reported as -1.
            const int hit = gloobs->HitTest(rect, pet->GetCurBallState(), XTPoint<int>(x, y), 0, 0);
            const bool body = hit >= 0 && hit < pet->MapFromUBall(29) &&
                              hit != pet->MapFromUBall(20) && hit != pet->MapFromUBall(21);
            ASSERT_EQ(pet->WhichBallBeingPet(), body ? hit : -1) << x << "," << y;
            found += body;
        }
    // Without this the scan could pass with -1 at each point and prove nothing about a real hit.
    EXPECT_GT(found, 0);
    // Without the button, or with a toy in the hand, nothing is stroked.
    const XTPoint<int> centre = rect.Center();
    Hand(centre, false);
    EXPECT_EQ(pet->WhichBallBeingPet(), -1);
    WorldToy* toy = world.AddToy("Rope", XTRect<int>(0, 0, 10, 10), {{0, 3}, {1, 7}});
    toy->SetGrabbing(world.cursor, nullptr);
    Hand(centre, true);
    EXPECT_EQ(pet->WhichBallBeingPet(), -1);
}

struct SwitchCase {
    const char* what;
    EType kind;
    PettingRegion region;
    // Empty leaves the choice to PetSprite; a value fixes the pet's answer so that a tail case has
    // one outcome.
    std::optional<PetReaction> reaction;
    std::vector<int> draws;
    Calls actions;
    PetState state;
    PettingMode mode;
};

TEST_F(Petting, EachRegionHasItsAnswer) {
    // Regions 3, 4 and 5 must lead to the upset state with mode 1, while 0 and 1 lead to plain
    // petting with mode 2. In region 5 the reaction picks the action, and reaction 3 gives a dog
    // action or a cat action by species.
    const SwitchCase cases[] = {
        {"head of a dog", kTypeDog, 3, {}, {}, {"UAction 165"}, kStateUpsetPetting, 1},
        {"feet", kTypeDog, 4, {}, {}, {"UAction 168"}, kStateUpsetPetting, 1},
        {"tail, snapping dog", kTypeDog, 5, 3, {}, {"DogAction 219"}, kStateUpsetPetting, 1},
        {"tail, hissing cat", kTypeCat, 5, 3, {}, {"CatAction 108"}, kStateUpsetPetting, 1},
        {"tail, a look", kTypeDog, 5, 4, {}, {"UAction 1"}, kStateUpsetPetting, 1},
        {"tail, a breed's own answer",
         kTypeDog,
         5,
         2,
         {1},
         {"UAction 82", "UAction 6"},
         kStateUpsetPetting,
         1},
        {"back", kTypeDog, 1, {}, {}, {}, kStatePetting, 2},
        {"nothing", kTypeCat, 0, {}, {}, {}, kStatePetting, 2},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        PettingBreed* who =
            c.kind == kTypeCat ? MakePet(kTypeCat, "Kit", XTPoint<int>(200, 400)) : pet;
        // The dog is shared by its cases, so the reaction is overwritten even when it is empty and
        // the log is cleared; otherwise the previous row would leak into this one.
        who->badReaction = c.reaction;
        who->calls.clear();
        platform::QueueRandResults(c.draws);
        who->PetRegionSwitch(c.region);
        Calls actions;
        for (const std::string& call : who->calls)
            if (call.find("Action") != std::string::npos)
                actions.push_back(call);
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(who->GetNextState(), c.state);
        EXPECT_EQ(who->GetPettingModeHistory(0), c.mode);
        // Shows that the queued draws were used up. The row with reaction 2 queues a single 1 and
        // must consume it while choosing its actions.
        EXPECT_EQ(platform::QueuedRandResults(), 0);
    }
}

// ---- whether a stroke begins --------------------------------------------------------------

struct StartCase {
    const char* what;
    std::function<void(PetWorld&, PettingBreed*)> set;
    bool begins;
};

// Each parameter runs as its own test with a new world and pet, so a case may change them freely
// and has nothing to restore.
class StrokeStart : public Petting, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StrokeStart, BeginsOnlyWhenNothingBlocksIt) {
    const StartCase& c = GetParam();
    // Region 1 matters because PetRegionSwitch answers it with kStatePetting, the state checked
    // below; regions 3 to 5 would lead to kStateUpsetPetting instead.
    pet->scriptedBall = 30; // region 1 of a dog
    Hand(pet->GetDrawRect().Center(), true);
    // Runs after the default sphere and hand are in place, so a case can override either. The log
    // is cleared afterwards, so calls caused by the setup itself do not count as a reward.
    c.set(world, pet);
    pet->calls.clear();
    pet->HandlePetting();
    EXPECT_EQ(pet->GetNextState() == kStatePetting, c.begins);
    const bool rewarded =
        std::any_of(pet->calls.begin(), pet->calls.end(), [](const std::string& call) {
            return call.rfind("LearnGeneralBehavior", 0) == 0;
        });
    // The state and the reward must agree: a blocked stroke may not teach the pet anything.
    EXPECT_EQ(rewarded, c.begins);
}

// The kind is the value stored under key 1 of the toy. The stroke cases use 4 for a brush, which
// still allows petting, and 7 for an object that blocks it.
void HandHolds(PetWorld& world, int kind) {
    world.AddToy("Held", XTRect<int>(0, 0, 9, 9), {{0, 3}, {1, kind}})
        ->SetGrabbing(world.cursor, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Petting, StrokeStart,
    ::testing::Values(
        StartCase{"a free hand on the back", [](PetWorld&, PettingBreed*) {}, true},
        StartCase{"a brush in the hand", [](PetWorld& w, PettingBreed*) { HandHolds(w, 4); }, true},
        StartCase{"another object in the hand", [](PetWorld& w, PettingBreed*) { HandHolds(w, 7); },
                  false},
        StartCase{"tugging", [](PetWorld&, PettingBreed* p) { p->tugFlag = true; }, false},
        StartCase{"goal processing off",
                  [](PetWorld&, PettingBreed* p) { p->goalProcessing = false; }, false},
        StartCase{"a goal that must go on",
                  [](PetWorld&, PettingBreed* p) {
                      p->goals[0].name = kGoalSprayed;
                      p->goals[0].priority = 100;
                  },
                  false},
        StartCase{"behind the shelf",
                  [](PetWorld& w, PettingBreed* p) {
                      // Both depth and place are set, putting the pet at the shelf's centre. The
                      // hand stays where it was, but the scripted sphere still reports 30, so the
                      // refusal does not come from missing the pet.
                      p->SetZOrderOffset(-25000);
                      p->SetDrawPoint(w.shelf->GetDrawRect().Center());
                  },
                  false},
        StartCase{"no sphere under the hand",
                  [](PetWorld&, PettingBreed* p) { p->scriptedBall = -1; }, false},
        StartCase{"asleep after petting",
                  [](PetWorld&, PettingBreed* p) { p->sleepAfterPetting = true; }, false},
        StartCase{"suckling",
                  [](PetWorld&, PettingBreed* p) { p->BaseNewState(kStateSucklingStand); },
                  false}));

// ---- how deep it goes ------------------------------------------------------------------------

TEST_F(Petting, TheModeHistoryKeepsTheFortyNewest) {
    pet->InitPettingModes();
    for (int i = 1; i <= 41; ++i)
        pet->SetPettingMode(i % 7);
    // Index 0 is the newest entry. After 41 pushes into 40 places, index 39 holds the push with i
    // = 2, and an index past the end reads 0 rather than the lost first mode, which was 1.
    EXPECT_EQ(pet->GetPettingModeHistory(0), 41 % 7);
    EXPECT_EQ(pet->GetPettingModeHistory(39), 2 % 7); // the first one is gone
    EXPECT_EQ(pet->GetPettingModeHistory(40), 0);
}

struct IntimacyCase {
    EType kind;
    PettingMode mode;
    int draw;
    bool closer;
};

TEST_F(Petting, ThePetLetsTheUserCloserOnlyAfterSteadyModes) {
    PettingBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(200, 400));
    // The rows come in pairs on either side of a limit that the draw must stay below: 75 for a dog
    // in mode 3 but 15 for a cat, 15 for a dog in mode 2, and 5 in the tested modes 4 and 5.
    const IntimacyCase cases[] = {
        {kTypeDog, 3, 74, true},  {kTypeDog, 3, 75, false}, {kTypeDog, 4, 4, true},
        {kTypeDog, 4, 5, false},  {kTypeDog, 5, 4, true},   {kTypeDog, 5, 5, false},
        {kTypeDog, 2, 14, true},  {kTypeDog, 2, 15, false}, {kTypeCat, 3, 14, true},
        {kTypeCat, 3, 15, false}, {kTypeCat, 5, 4, true},   {kTypeCat, 5, 5, false},
    };
    for (const IntimacyCase& c : cases) {
        PettingBreed* who = c.kind == kTypeCat ? cat : pet;
        // Fills the whole history, so modes left by the previous row cannot break the steady run
        // that the answer depends on.
        for (int i = 0; i < PetSprite::kPettingModes; ++i)
            who->SetPettingMode(c.mode);
        platform::QueueRandResults(std::vector<int>{c.draw});
        EXPECT_EQ(who->IsPetGettingMoreIntimate(), c.closer)
            << (c.kind == kTypeCat ? "cat" : "dog") << " mode " << c.mode << " draw " << c.draw;
    }
    // Modes that differ among the newest say no without a draw.
    for (int i = 0; i < PetSprite::kPettingModes; ++i)
        pet->SetPettingMode(3);
    // The history now reads 3, 2, 3 from the newest back. A draw of 0 would pass the mode 3 limit,
    // so the refusal must come from the history, and the draw must still be queued afterwards.
    pet->SetPettingMode(2);
    pet->SetPettingMode(3);
    platform::QueueRandResults(std::vector<int>{0});
    EXPECT_FALSE(pet->IsPetGettingMoreIntimate());
    EXPECT_EQ(platform::QueuedRandResults(), 1);
}

// ---- whether the user stopped --------------------------------------------------------------

TEST_F(Petting, TheCursorMovementIsOneUntilAPointIsRecorded) {
    Hand(XTPoint<int>(103, 104), true);
    EXPECT_EQ(pet->GetCursorMovement(), 1);
    pet->pettingCursorPoint = XTPoint<int>(100, 100);
    // The distance is the straight line: offsets of 3 and 4 give 5, not their sum of 7.
    EXPECT_EQ(pet->GetCursorMovement(), 5);
}

TEST_F(Petting, TheUserStoppedWhenTheHandRestsOrLeavesOrLetsGo) {
    const XTRect<int> rect = pet->GetDrawRect();
    const XTPoint<int> inside = rect.Center();
    pet->pettingCursorPoint = inside;
    Hand(inside, true);
    EXPECT_TRUE(pet->HasUserStoppedPetting()) << "resting";
    // A brush may rest: what counts then is where it is and the button.
    HandHolds(world, 4);
    EXPECT_FALSE(pet->HasUserStoppedPetting()) << "resting brush";
    world.Delete(Get1OrboByGrabbing());
    // The brush is gone, so resting counts again. Recording a point 20 pixels to the left keeps
    // the hand moving in the checks that follow, which leaves the button and the place to decide
    // them.
    pet->pettingCursorPoint = XTPoint<int>(inside.x - 20, inside.y);
    EXPECT_FALSE(pet->HasUserStoppedPetting()) << "moving";
    // The button down in one of the last four frames is enough.
    Hand(inside, false);
    g_ShlGlobals->leftButton[3] = true;
    EXPECT_FALSE(pet->HasUserStoppedPetting()) << "just let go";
    g_ShlGlobals->leftButton[3] = false;
    EXPECT_TRUE(pet->HasUserStoppedPetting()) << "let go";
    // The draw rectangle has some slack: 9 pixels past its right edge still counts as on the pet,
    // 11 does not.
    Hand(XTPoint<int>(rect.right + 9, inside.y), true);
    EXPECT_FALSE(pet->HasUserStoppedPetting()) << "just off the edge";
    Hand(XTPoint<int>(rect.right + 11, inside.y), true);
    EXPECT_TRUE(pet->HasUserStoppedPetting()) << "away";
}

// ---- the fur ---------------------------------------------------------------------------------

TEST_F(Petting, TheFurUnderTheHandRisesToSevenAndShiversWhileTheRestSettles) {
    Cordix* model = pet->GetGloobs()->GetMainCordix();
    ASSERT_NE(model, nullptr);
    // Reads the model at each call, so it shows the value after the latest update rather than a
    // copy taken here.
    const auto fuzzOf = [model](int ball) { return model->Growth().pettingFuzz[ball]; };
    pet->scriptedBall = 30;
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        pet->UpdatePettingFuzz();
        seen.push_back(fuzzOf(30));
    }
    // The fur rises by one per update up to 7, then alternates between 6 and 7 while the same
    // sphere stays under the hand.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 6, 7, 6}));
    pet->scriptedBall = 40;
    pet->UpdatePettingFuzz();
    pet->scriptedBall = 2;
    pet->UpdatePettingFuzz();
    EXPECT_EQ(fuzzOf(2), 1);
    EXPECT_EQ(fuzzOf(40), 0); // 1, then falling
    EXPECT_EQ(fuzzOf(30), 4); // 6, falling twice
    // A face sphere does not enter the history: the fur there stays flat.
    pet->scriptedBall = pet->MapFromUBall(12);
    pet->UpdatePettingFuzz();
    EXPECT_EQ(fuzzOf(pet->MapFromUBall(12)), 0);
    // With the face sphere left out, sphere 2 is still the newest in the history and goes on
    // rising, from 1 to 2.
    EXPECT_EQ(fuzzOf(2), 2);
    // Sphere 30 has at most 4 left to lose, so ten updates also show that settling stops at 0
    // instead of going negative.
    for (int i = 0; i < 10; ++i)
        pet->UpdatePettingFuzz();
    EXPECT_EQ(fuzzOf(40), 0);
    EXPECT_EQ(fuzzOf(30), 0);
    // Sphere 2 has kept rising and shivering through those updates, so it is still raised here,
    // and DefuzzPet has to flatten it at once.
    pet->DefuzzPet();
    EXPECT_EQ(fuzzOf(2), 0);
}

} // namespace
