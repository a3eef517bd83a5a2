// Emotions: their clock and lifetime, merging, the full list, the overall balance of a pair,
// what each handler makes of a strong feeling, whether the pet is at ease, and the emotion
// watch window.

#include "tests/pet/MindFixture.h"

#include "pet/DebugWindows.h"
#include "platform/Chance.h"
#include "platform/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

class Emotions : public MindTest {
protected:
    // The cursor stands for the user in these tests, as the second sprite of most emotions.
    OrboSprite* Cursor() const { return GetPenSprite(PenRole::Cursor); }
    // One pass over the emotions, now.
    void Pass() {
        // Emotions are worked through once every 14 frames. A countdown of 1 makes the very next
        // update do it, so one call stands for a whole interval.
        pet->emotionCountdown = 1;
        pet->UpdateEmotions();
    }
};

TEST_F(Emotions, AStrengthOfOneHundredLastsFourteenHundredFrames) {
    pet->AddEmotion(kEmotionHappy, 100, ball, Cursor());
    // With a full interval ahead, the first point is lost at frame 14. By frame 1399 there have
    // been 99 passes, leaving 1, and frame 1400 brings the hundredth.
    pet->emotionCountdown = 14;
    for (int frame = 1; frame <= 1399; ++frame)
        pet->UpdateEmotions();
    EXPECT_EQ(pet->emotions[0].strength, 1);
    pet->UpdateEmotions();
    // A spent emotion keeps its name and its place at strength 0 until the following pass, 14
    // frames later, removes it.
    EXPECT_EQ(pet->emotions[0].strength, 0);
    EXPECT_EQ(pet->emotions[0].name, kEmotionHappy);
    for (int frame = 0; frame < 14; ++frame)
        pet->UpdateEmotions();
    EXPECT_EQ(pet->emotions[0].name, kEmotionNone);
}

TEST_F(Emotions, TheSameFeelingAboutTheSameSpritesKeepsTheLargerStrength) {
    pet->AddEmotion(kEmotionFear, 80, ball, Cursor());
    pet->AddEmotion(kEmotionFear, 60, ball, Cursor());
    EXPECT_EQ(pet->emotions[0].strength, 80);
    EXPECT_EQ(pet->emotions[1].name, kEmotionNone);
    // A repeat raises the stored strength but doesn't add to it, so 80 and then 90 make 90 and not
    // 170.
    pet->AddEmotion(kEmotionFear, 90, ball, Cursor());
    EXPECT_EQ(pet->emotions[0].strength, 90);
    pet->AddEmotion(kEmotionFear, 90, Cursor(), ball); // the other way round is another one
    EXPECT_EQ(pet->emotions[1].strength, 90);
    pet->AddEmotion(kEmotionFear, 90, ball, nullptr); // needs both sprites
    EXPECT_EQ(pet->emotions[2].name, kEmotionNone);
}

TEST_F(Emotions, AThirtyFirstIsRefusedWithATraceLine) {
    OrboSprite* sprites[] = {ball, bowl, rope};
    // Each name is paired with each of three sprites. No two records match, so none are merged,
    // and the thirty places fill up exactly.
    for (int name = kEmotionHappy; name <= kEmotionShame; ++name)
        for (OrboSprite* sprite : sprites)
            pet->AddEmotion(static_cast<EmotionName>(name), 40, sprite, Cursor());
    ASSERT_EQ(pet->emotions[PetSprite::kEmotions - 1].name, kEmotionShame);
    // The treat was not among the three sprites, so this can't merge with a record already there
    // and needs a place of its own.
    pet->AddEmotion(kEmotionHappy, 40, treat, Cursor());
    EXPECT_EQ(world.TraceLinesWith("## WARNING: Cannot add emotion happy, list is full!!").size(),
              1u);
    EXPECT_EQ(pet->GetEmotionValueTowardsSprite(kEmotionHappy, treat), 0);
}

TEST_F(Emotions, StrengthOneIsHandledOnceAndDeletedAtTheNextPass) {
    pet->AddEmotion(kEmotionSad, 1, ball, Cursor());
    pet->AddEmotion(kEmotionSad, 30, bowl, Cursor());
    Pass();
    EXPECT_EQ(pet->emotions[0].handled, 1);
    EXPECT_EQ(pet->emotions[0].strength, 0);
    // The first pass took the bowl's sadness from 30 to 29. Removing the spent record moves it
    // into place 0 while the loop is already past that place, so it stays at 29 instead of falling
    // to 28.
    Pass();
    EXPECT_EQ(pet->emotions[0].sprite.Get(), bowl);
    EXPECT_EQ(pet->emotions[0].strength, 29); // it moved up before its turn: not handled this pass
    EXPECT_EQ(pet->emotions[1].name, kEmotionNone);
}

TEST_F(Emotions, TheOverallValueBalancesAPair) {
    pet->AddEmotion(kEmotionHappy, 30, ball, Cursor());
    pet->AddEmotion(kEmotionSad, 10, bowl, Cursor());
    pet->AddEmotion(kEmotionFear, 90, ball, Cursor());
    pet->AddEmotion(kEmotionFear, 20, bowl, Cursor());
    // The balance starts at 50, adds the strengths of the feeling asked about and takes off those
    // of its opposite, over all sprites together. Sad is 50 + 10 - 30 = 30 and happy is 50 + 30 -
    // 10 = 70.
    EXPECT_EQ(pet->GetOverallEmotionValue(kEmotionSad), 30);
    EXPECT_EQ(pet->GetOverallEmotionValue(kEmotionHappy), 70);
    // Fear adds up to 90 + 20 = 110, so fear would reach 160 and brave -60. Both are held within 0
    // to 100.
    EXPECT_EQ(pet->GetOverallEmotionValue(kEmotionFear), 100); // clamped
    EXPECT_EQ(pet->GetOverallEmotionValue(kEmotionBrave), 0);
    // Neither side of this pair has a record, so the value rests at its middle. A number that
    // names no emotion gives 0 instead.
    EXPECT_EQ(pet->GetOverallEmotionValue(kEmotionAnger), 50);
    EXPECT_EQ(pet->GetOverallEmotionValue(static_cast<EmotionName>(11)), 0);
}

TEST_F(Emotions, EachHandlerMakesItsGoalOfAStrongFeeling) {
    struct Case {
        const char* what;
        EmotionName name;
        int strength;
        std::vector<std::string> goals;
        int p1 = -1;
        int strengthAfter = -1; // when the pass does not take its point
        bool neglected = false;
        int like = 0;
    };
    // The rows sit on either side of each limit: anger acts at 90, jealousy at 100. Fear of 80
    // flees at priority 98, and fear of 100 at 99 with another parameter. A neglected pet goes for
    // the pet door instead, and its fear keeps all 100 points.
    const std::vector<Case> cases = {
        {"anger of 90", kEmotionAnger, 90, {"emotional 98 Ball"}, 378},
        {"anger of 89", kEmotionAnger, 89, {}},
        {"fear of 80", kEmotionFear, 80, {"runAwayFromSprite 98 Ball"}, 0},
        {"fear of 100", kEmotionFear, 100, {"runAwayFromSprite 99 Ball"}, 1},
        {"fear of 70, first pass", kEmotionFear, 70, {}},
        {"fear of 100, neglect shown", kEmotionFear, 100, {"enterPetDoor 99 Rex"}, -1, 100, true},
        {"jealousy, not liked", kEmotionJealous, 100, {"emotional 98 Ball"}, 378},
        {"jealousy, liked", kEmotionJealous, 100, {"emotional 98 Ball"}, 379, -1, false, 40},
        {"jealousy of 99", kEmotionJealous, 99, {}},
        {"shame of a dog", kEmotionShame, 100, {"emotional 98 Ball"}, 381},
        {"sadness", kEmotionSad, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goals, emotions and attitudes are all emptied, because the rows share one pet and each
        // expects its record in place 0.
        SetGoals({});
        pet->InitEmotions();
        pet->InitPetAttitudeMemory();
        pet->GetAttitudeTowardsSprite(ball, true)->like = c.like;
        // A neglect of 80 is over the threshold of 50 set below, and 0 is under it, so this one
        // value switches the neglected behaviour on or off.
        pet->drives[kDriveNeglect].SetVal(c.neglected ? 80 : 0);
        pet->kiboInfo.ShowNeglectThreshold = 50;
        pet->kiboInfo.lastAttentionAfterNeglect = 0;
        pet->AddEmotion(c.name, c.strength, ball, Cursor());
        Pass();
        EXPECT_EQ(GoalList(), c.goals);
        if (c.p1 != -1) {
            EXPECT_EQ(pet->goals[0].p1, c.p1);
            EXPECT_EQ(pet->goals[0].second.Get(), c.neglected ? pet : Cursor());
        }
        EXPECT_EQ(pet->emotions[0].strength,
                  c.strengthAfter != -1 ? c.strengthAfter : c.strength - 1);
        // A record counts as handled after its first pass even when it was too weak to make a
        // goal.
        EXPECT_EQ(pet->emotions[0].handled, 1);
    }
}

TEST(EmotionsOfACat, ShameMakesNoGoal) {
    // Needs a scene of its own with a cat, since the dog in the table above does get a goal from
    // the same shame of 100.
    MindScene<> scene(kTypeCat);
    scene.pet->AddEmotion(kEmotionShame, 100, scene.ball, GetPenSprite(PenRole::Cursor));
    scene.pet->emotionCountdown = 1;
    scene.pet->UpdateEmotions();
    EXPECT_TRUE(scene.GoalList().empty());
}

TEST_F(Emotions, AFirstPassAboveSeventyFiveDropsTheGoalsAboutBothSprites) {
    // One goal is about each of the two sprites in the emotion and one is about neither, so only
    // the idle goal may stay. Sadness makes no goal itself, which leaves the list showing nothing
    // but the removals.
    SetGoals({{kGoalChewOnSprite, 98, Who::Ball},
              {kGoalFollowSprite, 75, Who::Cursor},
              {kGoalIdle, 50}});
    pet->AddEmotion(kEmotionSad, 76, ball, Cursor());
    Pass();
    EXPECT_EQ(GoalList(), std::vector<std::string>{"idle 50 Rex"});
    // Not again: the next pass finds the record handled.
    SetGoals({{kGoalChewOnSprite, 98, Who::Ball}});
    Pass();
    EXPECT_EQ(GoalList(), std::vector<std::string>{"chewOnSprite 98 Ball"});
}

TEST_F(Emotions, WhetherThePetIsAtEase) {
    struct Case {
        const char* what;
        std::function<OrboSprite*()> sprite;
        std::optional<EmotionName> feeling;
        int strength = 0;
        int like = 50;
        std::optional<int> draw;
        bool ok;
    };
    const auto theBall = [this] { return ball; };
    // A bad feeling counts only above 50, and a liking of 100 doesn't outweigh it. Without one, a
    // liking of 50 is enough with no draw, while a liking of 30 needs luck: a draw of 70 is at
    // ease and 69 is not.
    const std::vector<Case> cases = {
        {"nothing at all", [] { return static_cast<OrboSprite*>(nullptr); }, {}, 0, 50, {}, true},
        {"a liked toy", theBall, {}, 0, 50, {}, true},
        {"sad about it above 50", theBall, kEmotionSad, 51, 50, {}, false},
        {"sad about it at 50", theBall, kEmotionSad, 50, 50, {}, true},
        {"afraid of it", theBall, kEmotionFear, 60, 100, {}, false},
        {"happy about it", theBall, kEmotionHappy, 100, 50, {}, true},
        {"a toy liked 30, draw 70", theBall, {}, 0, 30, 70, true},
        {"a toy liked 30, draw 69", theBall, {}, 0, 30, 69, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pet->InitEmotions();
        pet->InitPetAttitudeMemory();
        OrboSprite* sprite = c.sprite();
        // With no sprite there is no attitude to set, and the answer must still be yes.
        if (sprite)
            pet->GetAttitudeTowardsSprite(sprite, true)->like = c.like;
        if (c.feeling)
            pet->AddEmotion(*c.feeling, c.strength, sprite, Cursor());
        platform::ClearQueuedRandResults();
        if (c.draw)
            platform::QueueRandResults(std::vector<int>{*c.draw});
        EXPECT_EQ(pet->IFeelOKAbout(sprite), c.ok);
        // Shows that the draw was really used where one is listed.
        EXPECT_EQ(platform::QueuedRandResults(), 0);
    }
}

TEST(EmotionsOfTwoPets, AnotherPetIsFineUnlessFeltBadlyAbout) {
    MindScene<> scene;
    auto* other = scene.world.AddPet(kTypeCat, "Tom", XTPoint<int>(700, 400));
    // No liking is set for the other pet, yet the answer is yes, unlike a toy, whose liking has to
    // be high enough.
    EXPECT_TRUE(scene.pet->IFeelOKAbout(other));
    scene.pet->AddEmotion(kEmotionAnger, 70, other, scene.pet);
    EXPECT_FALSE(scene.pet->IFeelOKAbout(other));
}

TEST_F(Emotions, TheWatchWindowListsTheFirstRecords) {
    // The window is put in its slot by hand, so that the printing has somewhere to write and its
    // lines can be read back.
    pet->watchWindows[1] = std::make_unique<WatchWindow>();
    pet->AddEmotion(kEmotionFear, 80, ball, Cursor());
    pet->PrintOutEmotions();
    const WatchWindow& window = *pet->watchWindows[1];
    EXPECT_EQ(window.GetLine(0), "Rex: " + std::to_string(pet->GetUniqueID()));
    // A line gives the place in the list, the feeling and its strength, then the two sprites in
    // the order they were added. The line after the last record stays empty.
    EXPECT_EQ(window.GetLine(1), "0: fear of 80 of Ball from Cursor");
    EXPECT_EQ(window.GetLine(2), "");
}

} // namespace
