// What a pet learns: its trick memory (the tables new tricks come from, the weighted choice,
// rewards and discouragement), its general behaviours and conscience, and discipline, on
// its own and as the events and petting reach it.

#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "playpen/BannerSprite.h"
#include "playpen/CursorSprite.h"
#include "tools/petsim/Scenario.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Trick = std::tuple<int, int, int, int>; // plan, argument, alternative, target

// Leaves out the strength, so a record compares equal to a table entry whatever it has learnt
// since.
Trick Of(const TrickMemoryType& t) {
    return {t.plan, t.argument, t.alternativeArgument, t.target};
}

// The copy takes at most kTextSize - 1 characters and leaves the last byte of the text as Banner
// made it.
Banner TipSaying(const char* text) {
    Banner banner;
    std::strncpy(banner.text, text, Banner::kTextSize - 1);
    banner.kind = Banner::kKindText;
    return banner;
}

// A pet whose view of the cursor is set by the case.
class LearningBreed : public TestBreedSprite {
public:
    // With cursorAngle set, the answer is the same for whichever two sprites are asked about, so a
    // case can put GetCurrentGesture exactly on a band's border. Without it the real geometry
    // answers.
    int GetAngleBetweenSprites2(OrboSprite* a, OrboSprite* b) override {
        return cursorAngle ? *cursorAngle : PetSprite::GetAngleBetweenSprites2(a, b);
    }
    vlbool AmINeverAfraid() override { return neverAfraid; }
    // Optional because 0 is a real angle and is tested as one; only the empty state means "compute
    // it".
    std::optional<int> cursorAngle;
    bool neverAfraid = false;
};

class Learning : public ::testing::Test {
protected:
    // The order of the Append calls fixes the tip numbers used below: 0 praises, 1 trains, 2
    // disciplines. Tests check which tip came up by its text, so a tip inserted earlier would
    // shift all three. The 7 in the treat's last pair is the flavour the tests expect in
    // pendingTrickFlavour.
    Learning() {
        pet = MakePet(kTypeDog, "Rex", XTPoint<int>(400, 400));
        banner.GetTips().Append(TipSaying("Good dog!"));
        banner.GetTips().Append(TipSaying("Hold up a treat"));
        banner.GetTips().Append(TipSaying("Spray"));
        banner.SetPraiseTip(0);
        for (int i = 0; i < BannerSprite::kTrainingTips; ++i)
            banner.SetTrainingTip(i, 1);
        banner.SetDisciplineTip(2);
        treat = world.AddToy("Treat", XTRect<int>(380, 300, 400, 320), {{0, 3}, {1, 21}, {5, 7}});
    }
    // The queue of prepared draws is not part of the world, so draws a test leaves unused would
    // otherwise be taken by the next test.
    ~Learning() override { platform::ClearQueuedRandResults(); }

    // Every drive starts at the middle value 50, so a test sets only the drives it is about. The
    // call log is emptied last, which drops whatever was recorded while the pet was being added.
    LearningBreed* MakePet(EType kind, const char* name, XTPoint<int> where) {
        auto* made = world.AddPet<LearningBreed>(kind, name, where);
        for (int d = 0; d < kDriveCount; ++d)
            made->drives[d].SetVal(50);
        made->calls.clear();
        return made;
    }
    // Points at the first of the three alternatives that one flavour and gesture share, so an
    // index from 0 to 2 is valid. The defaults are the treat's flavour and the gesture that most
    // tests use.
    TrickMemoryType* Alternatives(int flavour = 7, int gesture = 1) {
        return pet->kiboInfo.tricks[flavour][gesture];
    }
    void SetStrengths(std::initializer_list<int32_t> strengths, int gesture = 1) {
        int i = 0;
        for (int32_t s : strengths)
            Alternatives(7, gesture)[i++].strength = s;
    }
    // A behaviour record is a row of five integers: plan, first argument, second argument,
    // strength and the naughty flag. Index 3 is therefore the strength.
    int32_t Strength(GeneralBehaviorName behavior) const {
        return pet->kiboInfo.behaviors[behavior][3];
    }
    // The pet's emotion of that name (about sprite, when given).
    const EmotionType* Emotion(EmotionName name, const OrboSprite* about = nullptr) const {
        // The first match wins, and a null sprite accepts an emotion about anything. Tests that
        // expect an emotion to be absent leave the sprite out, which makes the check stricter.
        for (const EmotionType& e : pet->emotions)
            if (e.name == name && (!about || e.sprite.Get() == about))
                return &e;
        return nullptr;
    }
    const char* ShownBanner() const { return pet->GetBannerToDisplayNow().text; }

    // The pet and the toys are made by the world and removed through it, so the raw pointers below
    // are only views. After world.Delete such a pointer must not be used again.
    PetWorld world;
    BannerSprite banner;
    LearningBreed* pet = nullptr;
    OrboSprite* treat = nullptr;
};

// ---- the trick memory -------------------------------------------------------------------

const std::set<Trick> kTables[3][5] = {
    // dog
    {{{64, 437, -1, -1}, {65, -1, -1, -1}},
     {{67, 408, -1, -1}, {67, 410, -1, -1}, {67, 411, -1, -1}},
     {{67, 423, -1, -1}, {67, 424, -1, -1}, {67, 425, -1, -1}, {67, 426, -1, -1}},
     {{66, 430, -1, 0}, {66, 432, -1, 0}, {66, 434, -1, 0}},
     {{66, 429, -1, 0}, {66, 431, -1, 0}, {66, 433, -1, 0}}},
    // older dog
    {{{64, 438, -1, -1}, {70, 439, 440, -1}},
     {{67, 412, -1, -1},
      {67, 409, -1, -1},
      {67, 413, -1, -1},
      {67, 414, -1, -1},
      {67, 415, -1, -1},
      {67, 416, -1, -1},
      {67, 417, -1, -1},
      {67, 418, 419, -1},
      {67, 420, 421, -1},
      {69, 1, -1, -1},
      {67, 422, -1, -1}},
     {{67, 427, -1, -1}, {67, 428, -1, -1}},
     {{66, 435, -1, 64}, {66, 436, -1, 64}, {69, 3, -1, -1}},
     {{66, 435, -1, -64}, {66, 436, -1, -64}, {69, 4, -1, -1}}},
    // cat
    {{{65, -1, -1, -1}},
     {{67, 441, -1, -1},
      {67, 442, -1, -1},
      {67, 444, -1, -1},
      {67, 445, -1, -1},
      {67, 446, -1, -1}},
     {{67, 450, -1, -1}, {67, 443, -1, -1}, {67, 447, -1, -1}},
     {{66, 451, -1, 64}, {66, 448, -1, 64}, {66, 449, -1, 64}},
     {{66, 451, -1, -64}, {66, 448, -1, -64}, {66, 449, -1, -64}}},
};

// Each row of kTables holds the tricks allowed for one kind of pet and one gesture. Collecting the
// drawn tricks in a set and comparing it with the row catches both a trick that never comes up and
// one from a wrong table.
TEST_F(Learning, NewPetsFillEveryAlternativeFromTheirTableAtStrengthTen) {
    const struct {
        const char* what;
        EType kind;
        int age;
        int agilityChance; // the chance that an adult dog counts as older
        int table;
    } cases[] = {
        {"a young dog", kTypeDog, 0, 100, 0},
        {"an adult dog that the draw leaves young", kTypeDog, 100, 0, 0},
        {"an older dog", kTypeDog, 100, 100, 1},
        {"a cat", kTypeCat, 100, 100, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LearningBreed* who = MakePet(c.kind, "Learner", XTPoint<int>(200, 300));
        who->drives[kDriveAge].SetVal(c.age);
        who->biorhythmAnswers[kDriveAgility] = c.agilityChance;
        // The table is chosen from the kind, the age and the agility answer at this moment, so all
        // three have to be in place before the call.
        who->InitTrickMemory();
        for (int gesture = 0; gesture < 5; ++gesture) {
            // A gesture has 46 flavours of three alternatives, hence 138 draws. If the draws are
            // even, a given entry of a table of eleven is missed with chance (10/11)^138, about
            // two in a million.
            std::set<Trick> seen;
            for (const auto& flavour : who->kiboInfo.tricks)
                for (const TrickMemoryType& t : flavour[gesture]) {
                    EXPECT_EQ(t.strength, 10);
                    seen.insert(Of(t));
                }
            // 138 draws per gesture reach every entry of a table of at most eleven.
            EXPECT_EQ(seen, kTables[c.table][gesture]) << "gesture " << gesture;
        }
        world.Delete(who);
    }
    // Gestures run from 0 to 4, so 5 and -1 are the nearest values outside on either side, and
    // they give a null pointer instead of a table entry.
    EXPECT_EQ(pet->GetRandomNewTrickForThisGesture(5), nullptr);
    EXPECT_EQ(pet->GetRandomNewTrickForThisGesture(-1), nullptr);
}

// The walk adds up the strengths and stops at the first alternative whose running total is at
// least the draw. Strengths 10, 20, 30 give totals 10, 30, 60: a draw of 10 still belongs to the
// first, 11 to the second, 31 to the third.
TEST_F(Learning, TheStrengthWalkPicksTheAlternativeCoveringTheDraw) {
    const struct {
        std::vector<int32_t> strengths;
        // The sum itself can be drawn, so 10, 20, 30 allow 61 values and the first alternative
        // owns eleven of them, 0 to 10. That is also why three zero strengths still choose the
        // first. In the damaged record the weights count as 0, 100 and 7, so the totals are 0, 100
        // and 107.
        int draw; // r, from 0 to the sum
        int chosen;
    } cases[] = {
        {{10, 20, 30}, 0, 0},
        {{10, 20, 30}, 10, 0},
        {{10, 20, 30}, 11, 1},
        {{10, 20, 30}, 30, 1},
        {{10, 20, 30}, 31, 2},
        {{10, 20, 30}, 60, 2},
        {{0, 0, 0}, 0, 0},
        // A damaged record: each weight counts within 0 to 100, and one is always chosen.
        {{-50, INT_MAX, 7}, 0, 0},
        {{-50, INT_MAX, 7}, 1, 1},
        {{-50, INT_MAX, 7}, 107, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.strengths) + " r " + std::to_string(c.draw));
        for (int i = 0; i < 3; ++i) {
            // The argument 408 + i marks the alternative, so the argument handed out shows which
            // record was really read. The alternative argument is -1, and even the strength that
            // counts as 100 must not put it in the argument's place.
            Alternatives()[i] = {kPlanTrickPerformMetascript, 408 + i, -1, -1, c.strengths[i]};
        }
        platform::QueueRandResults(std::vector<int>{c.draw});
        PetPlanName plan = kPlanNone;
        int argument = 0, target = 0;
        pet->GetTrickToDo(treat, 1, nullptr, &plan, &argument, &target);
        // GetTrickToDo leaves flavour, gesture and alternative behind in the pending fields.
        // LearnTrick finds the record to change through them, so they have to name the trick that
        // was handed out.
        EXPECT_EQ(pet->pendingTrickAlternative, c.chosen);
        EXPECT_EQ(plan, kPlanTrickPerformMetascript);
        EXPECT_EQ(argument, 408 + c.chosen);
        EXPECT_EQ(pet->pendingTrickFlavour, 7);
        EXPECT_EQ(pet->pendingTrickGesture, 1);
    }
}

// From strength 75 on, a second draw decides: below 75 of 100 it gives the alternative argument,
// otherwise the plain one. So 74 yields 419 and 75 yields 418, while a strength of 74 never gets
// that far.
TEST_F(Learning, AStrongTrickArguesForItsAlternativeThreeTimesInFour) {
    const struct {
        int strength;
        std::vector<int> draws;
        int argument;
        // Tells a second draw that came out against the alternative from no second draw at all;
        // the argument is 418 in both cases.
        int drawsLeft;
    } cases[] = {
        {75, {0, 74}, 419, 0},
        {75, {0, 75}, 418, 0},
        {100, {0, 0}, 419, 0},
        {74, {0, 0}, 418, 1}, // no second draw at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        // All three alternatives are alike, so the result depends on the strength and the second
        // draw and not on which one the first draw picks.
        for (TrickMemoryType& t : std::span(Alternatives(), 3))
            t = {kPlanTrickPerformMetascript, 418, 419, 55, c.strength};
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        PetPlanName plan = kPlanNone;
        int argument = 0, target = 0;
        pet->GetTrickToDo(treat, 1, nullptr, &plan, &argument, &target);
        EXPECT_EQ(argument, c.argument);
        EXPECT_EQ(target, 55); // no sprite pointed at: the alternative's own
        EXPECT_EQ(platform::QueuedRandResults(), c.drawsLeft);
    }
    PetPlanName plan = kPlanNone;
    int argument = 0, target = 0;
    // The records still have strength 74 from the last case, so nothing competes with the target
    // here: a sprite pointed at replaces the alternative's own target 55 with its id.
    pet->GetTrickToDo(treat, 1, treat, &plan, &argument, &target);
    EXPECT_EQ(target, treat->GetUniqueID());
}

// A reward adds 30 and stops at 100, so 85 becomes 100 and 40 becomes 70. A discouragement takes
// off 20, so 50 becomes 30. From 15 the strength falls to 0, and the 10 expected there is the
// starting strength of the trick that takes its place.
TEST_F(Learning, RewardsAndDiscouragementMoveThePendingTrick) {
    const struct {
        bool reward;
        int before;
        int after;
    } cases[] = {{true, 85, 100}, {true, 40, 70}, {false, 50, 30}, {false, 15, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.reward ? " rewarded" : " discouraged"));
        Alternatives()[1] = {kPlanTrickPerformMetascript, 410, -1, -1, c.before};
        // LearnTrick is told only whether to reward. These three fields say which record is meant,
        // and are filled in here as GetTrickToDo would leave them.
        pet->pendingTrickFlavour = 7;
        pet->pendingTrickGesture = 1;
        pet->pendingTrickAlternative = 1;
        // Each case counts its own trace lines, so those of the case before must go. The lines of
        // the last case stay, and the check for a newly picked trick after the loop reads them.
        world.ClearTrace();
        pet->LearnTrick(c.reward);
        EXPECT_EQ(Alternatives()[1].strength, c.after);
        EXPECT_EQ(world
                      .TraceLinesWith(c.reward ? "REWARDED alt 1 for flavor 7 gesture 1:"
                                               : "DISCOURAGED alt 1 for flavor 7 gesture 1:")
                      .size(),
                  1u);
    }
    // Falling to 0 puts a new trick for the gesture in its place.
    EXPECT_EQ(world.TraceLinesWith("(picked a new trick for alt 1!)").size(), 1u);
    // The replacement has to come from the young dog's table for gesture 1. It may by chance be
    // 410 again, so the test asks for membership and not for a different trick.
    EXPECT_TRUE(kTables[0][1].count(Of(Alternatives()[1])));
    // The praise shown for the rewards is still up after the two discouragements, which bring up
    // no tip of their own.
    EXPECT_STREQ(ShownBanner(), "Good dog!");
}

// Flavours run from 0 to 45, so 46 is the first one past the memory. Such a treat gives no plan
// and sets the pending alternative to -1, and with that LearnTrick must change nothing, whether it
// rewards or discourages.
TEST_F(Learning, ATreatOutsideTheMemoryHasNoTrickAndNothingIsPending) {
    const KiboInfo before = pet->kiboInfo;
    for (int flavour : {-1, 46, 1000}) {
        SCOPED_TRACE(flavour);
        treat->SetAdjValue(kAdjMaterial, flavour);
        // The results start out as something other than the expected answer, so the test fails if
        // GetTrickToDo returns without writing the plan.
        PetPlanName plan = kPlanTrickFetchSprite;
        int argument = 5, target = 5;
        pet->GetTrickToDo(treat, 1, nullptr, &plan, &argument, &target);
        EXPECT_EQ(plan, kPlanNone);
        EXPECT_EQ(pet->pendingTrickAlternative, -1);
        pet->LearnTrick(true);
        pet->LearnTrick(false);
    }
    // Compares the whole trick memory byte by byte, so a write to any flavour or gesture shows,
    // not just one to the treat's.
    EXPECT_EQ(std::memcmp(before.tricks, pet->kiboInfo.tricks, sizeof before.tricks), 0);
}

// The angle is a signed byte's range, -128 to 127, cut into bands: -32 to 31 is gesture 2, 32 to
// 96 is 3, -96 to -33 is 4, and the rest is 1. The borders are not symmetric: -32 still belongs to
// 2, but 32 already belongs to 3.
TEST_F(Learning, GesturesFollowTheCursorsDirectionBands) {
    const std::pair<int, GestureType> cases[] = {
        {-32, 2}, {0, 2},   {31, 2},  {32, 3},  {96, 3},   {97, 1},
        {-33, 4}, {-96, 4}, {-97, 1}, {127, 1}, {-128, 1},
    };
    for (auto [angle, gesture] : cases) {
        pet->cursorAngle = angle;
        EXPECT_EQ(pet->GetCurrentGesture(), gesture) << "angle " << angle;
    }
    // The real direction: the hand to the right of the pet.
    pet->cursorAngle.reset();
    const XTPoint<int> at = pet->GetSpriteLocation1(pet);
    // The hand is centred 310 pixels to the right at the pet's own height, well inside the band of
    // gesture 3. This checks the sign of the real angle, which the fixed angles above cannot.
    world.cursor->SetDrawRect(XTRect<int>(at.x + 300, at.y - 10, at.x + 320, at.y + 10), false);
    EXPECT_EQ(pet->GetCurrentGesture(), 3);
}

// ---- general behaviours and conscience ------------------------------------------------------

TEST_F(Learning, ANewBehaviourMemoryCopiesTheTableAndDrawsTheQuirks) {
    // Five naughty strengths, then quirk (15 %: yes; 50 %: the idle displays; 9 + 16) and
    // catnip (50 %: no; 1 + 1 = 2, which counts as none).
    platform::QueueRandResults(std::vector<int>{0, 50, 25, 3, 51, 14, 49, 16, 50, 1});
    // The draws are taken strictly in the order queued, so an added or moved draw in the function
    // shifts all the later values here.
    pet->InitGeneralBehaviorMemory();
    const int plans[21] = {37, 37, 37, 37, 38, 16, 12, 71, 43, 60, 35,
                           8,  27, 44, 3,  33, 13, 49, 45, 47, 63};
    // The first five are 25 plus a draw from 0 to 50: the queued 3 gives 28, 50 gives the highest
    // value 75, and 51 wraps round to 25. The others are fixed.
    const int strengths[21] = {25,  75,  50,  28,  25,  50,  100, 100, 100, 50, 50,
                               100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    for (int i = 0; i < 21; ++i) {
        const int32_t* record = pet->kiboInfo.behaviors[i];
        EXPECT_EQ(record[0], plans[i]) << i;
        // Only the first four records carry a script number, 452 to 455. The fifth is marked
        // naughty as well but has a plan of its own and no argument.
        EXPECT_EQ(record[1], i < 4 ? 452 + i : -1) << i;
        EXPECT_EQ(record[2], 0) << i;
        EXPECT_EQ(record[3], strengths[i]) << i;
        EXPECT_EQ(record[4], i < 5 ? 1 : 0) << i;
    }
    EXPECT_EQ(pet->kiboInfo.quirk, 25);
    EXPECT_EQ(pet->kiboInfo.catnipReaction, 0);
    EXPECT_EQ(pet->kiboInfo.foodFinickinessThreshold, 101);
    // Five strengths, three draws for the quirk and two for catnip make ten, and none may be left
    // over.
    EXPECT_EQ(platform::QueuedRandResults(), 0);
}

// Choosing mischief uses the same kind of walk as choosing a trick. The weights count as 10, 10,
// 10, 10 and 0, so the totals reach 40 at the fourth record, and the draw 40 lands on it and its
// argument 455. The damaged fifth must neither be chosen nor lower the sum.
TEST_F(Learning, MischiefIsDrawnOverTheLeadingNaughtyRecordsOnly) {
    pet->InitGeneralBehaviorMemory();
    auto* records = pet->kiboInfo.behaviors;
    for (int i = 0; i < 5; ++i)
        records[i][3] = 10;
    records[4][3] = INT_MIN; // damaged
    PetPlanName plan = kPlanNone;
    int first = 0, second = 0;
    platform::QueueRandResults(std::vector<int>{40}); // r from 0 to 40: the last with weight
    pet->GetNaughtyBehaviorToDo(&plan, &first, &second);
    EXPECT_EQ(plan, kPlanNaughtyMetascript);
    EXPECT_EQ(first, 455);
    EXPECT_EQ(second, 0);

    // A naughty flag after the first plain record is not read; none at all: no plan.
    for (auto* record = records; record != records + 21; ++record)
        (*record)[4] = 0;
    // The naughty records have to lie together at the front, because reading stops at the first
    // one without the flag. Whoever adds a naughty behaviour must place it before the plain ones.
    records[6][4] = 1;
    // The plan still holds the result of the first call, so the function has to write kPlanNone
    // itself.
    pet->GetNaughtyBehaviorToDo(&plan, &first, &second);
    EXPECT_EQ(plan, kPlanNone);
}

// A reward is worth 30 and a discouragement 20, divided by 2 for naughty behaviours and by 5 for
// the others. A small change moves an ordinary one by 3 either way. From 12 a naughty one would
// drop to 2 and is held at 5.
TEST_F(Learning, BehavioursLearnAtTheirRates) {
    pet->InitGeneralBehaviorMemory();
    const struct {
        GeneralBehaviorName behavior;
        int before;
        bool reward, small;
        int after;
    } cases[] = {
        {0, 50, true, false, 65},                            // naughty: 30 / 2
        {0, 50, false, false, 40},                           // naughty: 20 / 2
        {6, 50, true, false, 56},                            // other: 30 / 5
        {6, 50, false, false, 46},                           // other: 20 / 5
        {6, 50, true, true, 53},                             // small
        {6, 50, false, true, 47},  {0, 12, false, false, 5}, // not below 5
        {6, 3, false, false, 3},                             // and never raised by a discouragement
        {6, 99, true, false, 100},                           // not above 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.behavior) + " from " + std::to_string(c.before));
        pet->kiboInfo.behaviors[c.behavior][3] = c.before;
        pet->LearnGeneralBehavior(c.behavior, c.reward, c.small);
        EXPECT_EQ(Strength(c.behavior), c.after);
    }
    const KiboInfo before = pet->kiboInfo;
    // Only 0 to 20 are behaviours. A number outside is ignored, which keeps a goal without a
    // behaviour, marked -1, from writing before the table.
    for (GeneralBehaviorName outside : {-1, 21, 5000})
        pet->LearnGeneralBehavior(outside, true, false);
    EXPECT_EQ(std::memcmp(before.behaviors, pet->kiboInfo.behaviors, sizeof before.behaviors), 0);
    // One table is printed for each of the nine cases, even where the strength stayed at 3, and
    // none for the three numbers outside.
    EXPECT_EQ(world.TraceLinesWith("GENERAL BEHAVIOR MEMORY FOR PET Rex").size(), 9u);
    EXPECT_FALSE(world.TraceLinesWith("  Behavior 6 chewOnSprite param -1 strength 100").empty());
}

// The cases fit a chance of 100 - 2 * strength percent. At strength 20 that is 60, so a draw of 59
// stops the pet and 60 does not; from 50 upwards nothing stops it.
TEST_F(Learning, ConscienceStopsAPetByHowWeakTheBehaviourIs) {
    pet->InitGeneralBehaviorMemory();
    const struct {
        int strength;
        int draw;
        bool stops;
    } cases[] = {{50, 0, false}, {99, 0, false}, {0, 99, true}, {20, 59, true}, {20, 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        // Shame from an earlier case would otherwise still be found and hide a case that should
        // leave none.
        pet->InitEmotions();
        pet->kiboInfo.behaviors[1][3] = c.strength;
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(std::vector<int>{c.draw});
        EXPECT_EQ(pet->IKnowIShouldntBeDoingThis(1, treat), c.stops);
        // Being stopped also strengthens the behaviour by the small step of 3, so each time
        // conscience speaks up it becomes a little less likely to do so again.
        EXPECT_EQ(Strength(1), c.stops ? c.strength + 3 : c.strength);
        const EmotionType* shame = Emotion(kEmotionShame);
        ASSERT_EQ(shame != nullptr, c.stops);
        if (shame) {
            EXPECT_EQ(shame->strength, 100);
            EXPECT_EQ(shame->sprite.Get(), treat);
        }
    }
    EXPECT_FALSE(pet->IKnowIShouldntBeDoingThis(-1, treat));
    EXPECT_FALSE(pet->IKnowIShouldntBeDoingThis(21, treat));
}

// ---- discipline -------------------------------------------------------------------------------

class Discipline : public Learning {
protected:
    // Neglect starts at 10 and rises by 1 per discipline, so it doubles as a counter. The
    // thresholds 90 and 95 are out of reach of the burst test, which ends at 41; the threshold
    // test sets its own.
    Discipline() {
        spray = world.AddToy("Spray", XTRect<int>(300, 300, 320, 320), {{0, 3}, {15, 100}});
        pet->InitGeneralBehaviorMemory();
        pet->kiboInfo.ShowNeglectThreshold = 90;
        pet->kiboInfo.RunawayThreshold = 95;
        pet->kiboInfo.NeglectIncrementFromDiscipline = 1;
        pet->drives[kDriveNeglect].SetVal(10);
        pet->biorhythmAnswers[kDriveSeriousness] = 0; // no anger by chance
    }
    // Disciplines by the user at a shell frame.
    void DisciplineAt(int frame) {
        g_ShlGlobals->frameCount = frame;
        pet->HandleDisciplined(spray, world.cursor);
    }
    // Counts over the pet's whole life, so a test compares with the running total and not with
    // zero after each step.
    int OverDisciplined() const {
        return static_cast<int>(
            std::count_if(pet->pushedEvents.begin(), pet->pushedEvents.end(),
                          [](const auto& e) { return e.name == kEventOverDisciplined; }));
    }
    // A goal whose plan carries out a behaviour.
    void Doing(GeneralBehaviorName behavior) {
        pet->goals[0] = PetGoalType();
        pet->goals[0].name = kGoalNaughty;
        pet->goals[0].plan.type = kPlanNaughtyMetascript;
        pet->goals[0].plan.target = treat;
        pet->goals[0].plan.second = world.cursor;
        pet->goals[0].plan.a4 = behavior;
    }

    OrboSprite* spray = nullptr;
};

// Four are not enough, and the fifth counts only if the first is less than 420 frames back: 519 -
// 100 = 419 does, 520 - 100 = 420 does not. With thirty seconds as the limit that is 14 frames a
// second.
TEST_F(Discipline, FiveWithinThirtySecondsUpsetThePet) {
    for (int frame : {100, 150, 200, 250})
        DisciplineAt(frame);
    EXPECT_EQ(OverDisciplined(), 0);
    DisciplineAt(519); // the fifth, 419 frames after the first
    EXPECT_EQ(OverDisciplined(), 1);
    // -1 marks an empty slot. Without this the five frames of the first round would still be in
    // the history when the second starts again at 100.
    for (int i = 0; i < 10; ++i)
        pet->disciplineFrames[i] = -1;
    for (int frame : {100, 150, 200, 250, 520})
        DisciplineAt(frame);
    EXPECT_EQ(OverDisciplined(), 1); // 420 frames back is too long ago
}

TEST_F(Discipline, TheTenthClearsTheHistoryAndTheThirdBurstStampsHeavyDiscipline) {
    const int64_t day = 86400;
    // A calendar time other than zero, so that the stamp can be told from the 0 of a pet that
    // never had heavy discipline.
    world.clock.calendarSeconds = 10 * day;
    int frame = 1000;
    for (int burst = 1; burst <= 3; ++burst) {
        for (int i = 0; i < 10; ++i)
            DisciplineAt(frame += 10);
        EXPECT_EQ(pet->disciplineBursts, burst);
        EXPECT_TRUE(std::all_of(std::begin(pet->disciplineFrames), std::end(pet->disciplineFrames),
                                [](int32_t f) { return f == -1; }));
        EXPECT_EQ(pet->kiboInfo.lastRepeatedDiscipline, burst < 3 ? 0 : 10 * day);
        // Keeps the bursts far apart, so it is the count of finished bursts that triggers the
        // stamp and not their closeness.
        frame += 1000;
    }
    // Thirty disciplines by the user raised neglect by thirty, the last included.
    EXPECT_EQ(pet->drives[kDriveNeglect].GetVal(), 40);
    // For a day after heavy discipline, neglect stays.
    world.clock.calendarSeconds = 11 * day - 1;
    DisciplineAt(frame += 1000);
    EXPECT_EQ(pet->drives[kDriveNeglect].GetVal(), 40);
    world.clock.calendarSeconds = 11 * day;
    DisciplineAt(frame += 1000);
    EXPECT_EQ(pet->drives[kDriveNeglect].GetVal(), 41);
}

// From 10, the first discipline brings neglect to 11, which clears the time of the last attention.
// The second brings it to 12, which marks the pet as run away. Both compare with "at least", since
// each value is only just reached.
TEST_F(Discipline, NeglectAtItsThresholdsShowsAndReadiesTheRunaway) {
    pet->kiboInfo.ShowNeglectThreshold = 11;
    pet->kiboInfo.RunawayThreshold = 12;
    pet->kiboInfo.lastAttentionAfterNeglect = 12345;
    pet->HandleDisciplined(spray, pet); // not by the user: no neglect
    EXPECT_EQ(pet->drives[kDriveNeglect].GetVal(), 10);
    EXPECT_EQ(pet->kiboInfo.lastAttentionAfterNeglect, 12345);
    DisciplineAt(5000);
    EXPECT_EQ(pet->kiboInfo.lastAttentionAfterNeglect, 0);
    EXPECT_EQ(pet->kiboInfo.ranAway, 0);
    DisciplineAt(9000);
    EXPECT_EQ(pet->kiboInfo.ranAway, 1);
}

// Each discipline leaves one of the two feelings about the spray, never both. Anger comes by
// chance or when the pet is never afraid; otherwise it is fear, whose strength is fixed at 97 when
// the second draw is below 25.
TEST_F(Discipline, ThePetIsAngryOrAfraidOfWhatWasUsed) {
    const struct {
        const char* what;
        int angerChance;
        bool neverAfraid;
        std::vector<int> draws;
        EmotionName felt;
        int strength;
    } cases[] = {
        {"angry by chance", 100, false, {0}, kEmotionAnger, 100},
        {"never afraid", 0, true, {0}, kEmotionAnger, 100},
        {"afraid, the 25 % strength", 0, false, {0, 24}, kEmotionFear, 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pet->InitEmotions();
        pet->biorhythmAnswers[kDriveSeriousness] = c.angerChance;
        pet->neverAfraid = c.neverAfraid;
        Doing(6);
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        pet->HandleDisciplined(spray, world.cursor);
        const EmotionType* e = Emotion(c.felt, spray);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->strength, c.strength);
        EXPECT_EQ(e->sprite2.Get(), world.cursor);
        EXPECT_EQ(Emotion(c.felt == kEmotionAnger ? kEmotionFear : kEmotionAnger), nullptr);
        // The behaviour is taken off the goal once it has been answered, so a second spray during
        // the same goal does not discourage it again.
        EXPECT_EQ(pet->goals[0].plan.a4, -1);
        // Behaviour 6 is not naughty, so it loses 20 / 5 = 4 from 100. It is put back to 100
        // afterwards so that the next case starts the same.
        EXPECT_EQ(Strength(6), 96);
        pet->kiboInfo.behaviors[6][3] = 100;
    }
    // Afraid: also of the plan's target, with its second sprite; the pet disciplined by
    // itself is angry at the user.
    pet->InitEmotions();
    Doing(6);
    pet->biorhythmAnswers[kDriveSeriousness] = 0;
    pet->biorhythmAnswers[kDriveFearfulness] = 96;
    // The second draw, 99, misses the 25 percent, so the fear of the spray gets the 96 answered
    // for fearfulness instead of 97. The fear of the plan's target is 99.
    platform::QueueRandResults(std::vector<int>{0, 99});
    pet->HandleDisciplined(spray, world.cursor);
    int fears = 0;
    for (const EmotionType& e : pet->emotions)
        if (e.name == kEmotionFear) {
            ++fears;
            if (e.sprite.Get() == treat)
                EXPECT_EQ(e.strength, 99);
            else
                EXPECT_EQ(e.strength, 96);
        }
    EXPECT_EQ(fears, 2);
    pet->InitEmotions();
    pet->biorhythmAnswers[kDriveSeriousness] = 100;
    pet->HandleDisciplined(spray, pet);
    ASSERT_NE(Emotion(kEmotionAnger), nullptr);
    EXPECT_EQ(Emotion(kEmotionAnger)->sprite2.Get(), world.cursor);
}

// A naughty behaviour loses 20 / 2 = 10, so 60 becomes 50 for both pets. Beyond that they differ:
// the dog gets shame instead of fear or anger, a history entry and a listener, while the cat gets
// only changed drives.
TEST_F(Discipline, CaughtBeingNaughtyADogIsAshamedAndACatOnlyFeelsTheDrives) {
    LearningBreed* other = MakePet(kTypeCat, "Kit", XTPoint<int>(200, 400));
    other->InitGeneralBehaviorMemory();
    Doing(0);
    pet->kiboInfo.behaviors[0][3] = 60;
    DisciplineAt(100);
    ASSERT_NE(Emotion(kEmotionShame), nullptr);
    EXPECT_EQ(Emotion(kEmotionShame)->strength, 100);
    EXPECT_EQ(Emotion(kEmotionShame)->sprite.Get(), treat);
    EXPECT_EQ(Emotion(kEmotionShame)->sprite2.Get(), world.cursor);
    EXPECT_EQ(Emotion(kEmotionFear), nullptr);
    EXPECT_EQ(Emotion(kEmotionAnger), nullptr);
    EXPECT_EQ(Strength(0), 50);
    EXPECT_EQ(pet->disciplineFrames[0], 100);
    ASSERT_FALSE(other->pushedEvents.empty());
    EXPECT_EQ(other->pushedEvents.back().name, kEventPetDisciplined);
    EXPECT_EQ(other->pushedEvents.back().subject, pet);

    // The cat, the other way round.
    other->goals[0] = pet->goals[0];
    // Behaviour 4 is the last of the naughty ones, so the cat takes the naughty path with a
    // different record from the dog's.
    other->goals[0].plan.a4 = 4;
    other->kiboInfo.behaviors[4][3] = 60;
    other->drives[kDriveNeglect].SetVal(10);
    // The cat's discipline must tell nobody, so events the dog was sent before have to be out of
    // the way.
    pet->pushedEvents.clear();
    other->InitEmotions();
    g_ShlGlobals->frameCount = 200;
    other->HandleDisciplined(spray, world.cursor);
    EXPECT_EQ(other->kiboInfo.behaviors[4][3], 50);
    // All three drives started at 50: fearfulness gains 3, catnip loses 20 and urge drops to 0.
    // Neglect keeps its 10 although the user did it.
    EXPECT_EQ(other->drives[kDriveFearfulness].GetVal(), 53);
    EXPECT_EQ(other->drives[kDriveCatnip].GetVal(), 30);
    EXPECT_EQ(other->drives[kDriveUrge].GetVal(), 0);
    EXPECT_EQ(other->drives[kDriveNeglect].GetVal(), 10);
    EXPECT_TRUE(std::all_of(std::begin(other->emotions), std::end(other->emotions),
                            [](const EmotionType& e) { return e.name == kEmotionNone; }));
    EXPECT_TRUE(pet->pushedEvents.empty());
    EXPECT_EQ(other->disciplineFrames[0], -1);
}

// ---- as the events and petting reach it --------------------------------------------------------

TEST_F(Discipline, TheDisciplineToyAppliedRunsDisciplineThroughTheEvents) {
    LearningBreed* other = MakePet(kTypeDog, "Max", XTPoint<int>(200, 400));
    g_ShlGlobals->frameCount = 77;
    pet->PushEvent(kEventApplied, spray, world.cursor, -1);
    // PushEvent only queues the event. Frame 77 in the history then proves that handling it went
    // through to HandleDisciplined, which this test never calls itself.
    pet->HandleEvents();
    EXPECT_EQ(pet->disciplineFrames[0], 77);
    const PetGoalType* sprayed =
        std::find_if(std::begin(pet->goals), std::end(pet->goals),
                     [](const PetGoalType& g) { return g.name == kGoalSprayed; });
    ASSERT_NE(sprayed, std::end(pet->goals));
    EXPECT_EQ(sprayed->target.Get(), spray);
    EXPECT_EQ(std::tuple(sprayed->p1, sprayed->p2, sprayed->p3), std::tuple(362, 1, -1));
    EXPECT_STREQ(ShownBanner(), "Spray");
    ASSERT_FALSE(other->pushedEvents.empty());
    EXPECT_EQ(other->pushedEvents.back().name, kEventPetDisciplined);
}

// The reward needs a training goal with this treat as its target and a pending trick. Both cases
// have them, so only the distance decides: close by adds 30 to 40, far off adds nothing.
TEST_F(Learning, ATreatDroppedNearbyDuringTrainingRewardsThePendingTrick) {
    const struct {
        const char* what;
        XTPoint<int> at;
        int after;
    } cases[] = {{"close by", {450, 380}, 70}, {"far off", {1000, 100}, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        treat->SetDrawRect(XTRect<int>(c.at.x, c.at.y, c.at.x + 20, c.at.y + 20), false);
        Alternatives()[2].strength = 40;
        pet->goals[0] = PetGoalType();
        pet->goals[0].name = kGoalTrainTricks;
        pet->goals[0].target = treat;
        pet->pendingTrickFlavour = 7;
        pet->pendingTrickGesture = 1;
        pet->pendingTrickAlternative = 2;
        pet->PushEvent(kEventDropped, treat, world.cursor, -1);
        pet->HandleEvents();
        EXPECT_EQ(Alternatives()[2].strength, c.after);
    }
}

// A pet stroked on its back.
class StrokedBreed : public LearningBreed {
public:
    // Replaces the test of which ball lies under the hand, so the stroke does not depend on the
    // pet's pose.
    int WhichBallBeingPet() override { return 30; }
};

TEST(LearningByStroking, AStrokesStartRewardsWhatThePetWasDoing) {
    PetWorld world;
    auto* pet = world.AddPet<StrokedBreed>(kTypeDog, "Rex", XTPoint<int>(400, 400));
    for (int d = 0; d < kDriveCount; ++d)
        pet->drives[d].SetVal(50);
    pet->goalProcessing = true;
    pet->InitGeneralBehaviorMemory();
    pet->kiboInfo.behaviors[6][3] = 50;
    pet->goals[0] = PetGoalType();
    pet->goals[0].name = kGoalChewOnSprite;
    pet->goals[0].priority = 50;
    pet->goals[0].plan.type = kPlanChewOnSprite;
    pet->goals[0].plan.a4 = 6;
    // The mouse rests on the pet through the whole history, but the button is down only in the
    // newest entry. That makes it the start of a stroke, which is the moment that gives the
    // reward.
    for (int i = 0; i < CShlGlobals::kHistory; ++i) {
        g_ShlGlobals->mousePosition[i] = pet->GetDrawRect().Center();
        g_ShlGlobals->leftButton[i] = i == 0;
    }
    pet->HandlePetting();
    ASSERT_EQ(pet->GetNextState(), kStatePetting);
    // An ordinary behaviour gains 30 / 5 = 6. Clearing a4 along with it limits the reward to once
    // per behaviour, however long the stroking lasts.
    EXPECT_EQ(pet->kiboInfo.behaviors[6][3], 56);
    EXPECT_EQ(pet->goals[0].plan.a4, -1);
}

} // namespace

namespace {

// The petsim scenario of discipline: five sprays within thirty seconds upset the dog, and the
// cat hears of each.
TEST(LearningScenario, FiveSpraysUpsetTheDogAndTheCatHearsOfEach) {
    std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/tools/petsim/scenarios/discipline.txt");
    std::string error;
    std::optional<Scenario> scenario = ReadScenario(in, &error);
    ASSERT_TRUE(scenario) << error;
    PetWorldOptions options;
    // The seed comes from the scenario, so each run draws the same numbers and the exact counts
    // below hold.
    options.seed = scenario->seed;
    PetWorld world(options);
    const ScenarioPets pets = SetUpScenario(*scenario, world);
    for (int frame = 0; frame < scenario->frames; ++frame) {
        // A frame's cues run before the world steps, so what they set off is there for that same
        // step.
        RunScenarioCues(*scenario, pets, frame);
        world.Step(1);
    }
    const TestBreedSprite* dog = pets.at("Rex");
    const TestBreedSprite* cat = pets.at("Tom");
    // The space after the event number ends the match, so a number that merely begins with the
    // same digits is not counted.
    auto heard = [&world](const PetSprite* pet, int event) {
        return world
            .TraceLinesWith("pet " + std::to_string(pet->GetUniqueID()) + " hears event " +
                            std::to_string(event) + " ")
            .size();
    };
    EXPECT_EQ(heard(dog, kEventApplied), 5u);
    EXPECT_EQ(heard(dog, kEventOverDisciplined), 1u);
    EXPECT_EQ(heard(cat, kEventPetDisciplined), 5u);
    // Five filled slots show that the history was kept; it is cleared only at the tenth
    // discipline.
    EXPECT_NE(dog->disciplineFrames[4], -1);
    EXPECT_TRUE(world.Violations().empty());
}

} // namespace
