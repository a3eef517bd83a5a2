// What a pet notices around it: other pets once per notice interval, the object in the
// user's hand and the mice on 41 of every 42 frames, the toys on the 42nd, the short look
// at a newcomer, the table of noticed sprites, and forgetting a destroyed sprite.

#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "tests/pet/MindBreed.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Two pets that log the calls made on them as strings. A test sets both frame counters by hand,
// runs the handler for one pet and compares the log, so the world itself is never stepped.
class SocialAwareness : public ::testing::Test {
protected:
    // The logs are emptied last, because several tests compare the whole list and anything logged
    // while the pets were being added would count against them.
    SocialAwareness() {
        rex = world.AddPet<MindBreed>(kTypeDog, "Rex", XTPoint<int>(300, 400));
        tom = world.AddPet<MindBreed>(kTypeCat, "Tom", XTPoint<int>(900, 400));
        rex->calls.clear();
        tom->calls.clear();
    }
    // The queued random results are shared by the whole process, so any left over when a test
    // stops early would otherwise be drawn by the next one.
    ~SocialAwareness() override { platform::ClearQueuedRandResults(); }

    // One frame of the handler: the shell's frame count and the pet's own frame number.
    void Frame(MindBreed* pet, int32_t shellFrame, int32_t petFrame = 1) {
        // The two counts do different work: the shell's is recorded and compared for the
        // intervals, the pet's own picks the toy scan on multiples of 42. The default of 1 keeps a
        // frame off the scan.
        g_ShlGlobals->frameCount = shellFrame;
        pet->frameCounter = petFrame;
        pet->HandleSocialAwareness();
    }
    static int Count(const MindBreed* pet, const std::string& call) {
        return static_cast<int>(std::count(pet->calls.begin(), pet->calls.end(), call));
    }
    // A point this far right of the pet's rectangle, level with its middle.
    static XTPoint<int> RightOf(const PetSprite* pet, int distance) {
        const XTRect<int> r = const_cast<PetSprite*>(pet)->GetDrawRect();
        return XTPoint<int>(r.right + distance, (r.top + r.bottom) / 2);
    }
    // The point is the toy's top left corner, so with RightOf the distance is the gap between the
    // pet's right edge and the toy's left one.
    OrboSprite* ToyAt(const char* name, XTPoint<int> at) {
        auto* toy = world.AddToy(name, XTRect<int>(at.x, at.y, at.x + 20, at.y + 20), {{0, 3}});
        toy->SetDrawPoint(at, false);
        return toy;
    }

    PetWorld world;
    MindBreed* rex = nullptr;
    MindBreed* tom = nullptr;
};

// Tom within the 300 around Rex, but beyond the 150 of a look.
void PlaceNear(PetWorld& world, PetSprite* rex, PetSprite* tom) {
    // The gap depends on how wide both pets are drawn, so it is measured after placing. A failed
    // ASSERT here leaves only this helper; the calling test runs on.
    world.PlaceOnStage(tom, XTPoint<int>(620, 400));
    const XTRect<int> a = rex->GetDrawRect();
    const XTRect<int> b = tom->GetDrawRect();
    ASSERT_LT(b.left, a.right + 300);
    ASSERT_GT(b.left, a.right + 150);
}

TEST_F(SocialAwareness, APetNearbyIsReportedOncePerNoticeInterval) {
    PlaceNear(world, rex, tom);
    Frame(rex, 1000);
    EXPECT_EQ(rex->calls, std::vector<std::string>{"PushEvent 15 Tom Tom"});
    EXPECT_EQ(rex->GetFrameLastNoticed(tom->GetUniqueID()), 1000);
    // Frame 1070 is 70 after the report at 1000 and still silent; 1071 is 71 after it and reports
    // again.
    for (int32_t frame = 1001; frame <= 1070; ++frame)
        Frame(rex, frame);
    EXPECT_EQ(Count(rex, "PushEvent 15 Tom Tom"), 1);
    Frame(rex, 1071);
    EXPECT_EQ(Count(rex, "PushEvent 15 Tom Tom"), 2);
    EXPECT_FALSE(rex->diversionTarget); // looks are not allowed yet
}

TEST_F(SocialAwareness, PetsPassingThePetDoorOrOffTheDesktopAreLeftAlone) {
    PlaceNear(world, rex, tom);
    const struct {
        const char* name;
        PetState mine, theirs;
        bool onDesktop;
        bool reported;
    } cases[] = {
        {"both out", kStateNone, kStateNone, true, true},
        {"behind the door myself", kStatePreExitPetDoor, kStateNone, true, false},
        {"the other behind the door", kStateNone, kStatePreExitPetDoor, true, false},
        {"the other coming out", kStateNone, kStateExitPetDoor, true, false},
        {"the other put away", kStateNone, kStateNone, false, false},
    };
    int32_t frame = 2000;
    for (const auto& c : cases) {
        rex->calls.clear();
        rex->NewState(c.mine);
        tom->NewState(c.theirs);
        tom->SetParent(c.onDesktop ? static_cast<XSprite*>(world.desktop) : world.limbo);
        // A step of 100 is longer than the notice interval, so a case without a report is silent
        // because of the states or the parent, not because Tom was noticed a case earlier.
        frame += 100;
        Frame(rex, frame);
        EXPECT_EQ(Count(rex, "PushEvent 15 Tom Tom"), c.reported ? 1 : 0) << c.name;
    }
    tom->SetParent(world.desktop);
}

TEST_F(SocialAwareness, ANewcomerGetsALookAndThenTheHeadGoesBack) {
    world.PlaceOnStage(tom, XTPoint<int>(450, 400)); // within the 150 of a look
    auto* ball = ToyAt("Ball", XTPoint<int>(20, 20));
    // The head has to be on something before the look starts, since that sprite is what gets kept
    // in lookBackSprite and returned to.
    rex->SetHeadTracking(true, ball, 0, 2500, false);
    rex->ResumeSocialDiversion();
    platform::QueueRandResults(std::vector<int>{5, 2}); // 15 frames; interval 70 + 1
    Frame(rex, 3000);
    EXPECT_EQ(rex->diversionTarget.Get(), tom);
    EXPECT_EQ(rex->diversionDuration, 15);
    EXPECT_EQ(rex->noticeInterval, 71);
    EXPECT_EQ(rex->lookBackSprite.Get(), ball);
    EXPECT_EQ(rex->GetTargetHeadSprite(), tom);
    // The look began at 3000 and lasts 15 frames: at 3015 it still holds, at 3016 it is over and
    // the head returns to the ball.
    Frame(rex, 3015);
    EXPECT_EQ(rex->GetTargetHeadSprite(), tom);
    Frame(rex, 3016);
    EXPECT_FALSE(rex->diversionTarget);
    EXPECT_EQ(rex->GetTargetHeadSprite(), ball);

    // Looking elsewhere ends a look at once, and the head stays where it was turned.
    platform::QueueRandResults(std::vector<int>{5, 2});
    // 100 frames after the first notice is past the interval of 71, so Tom draws a second look,
    // which uses up the two newly queued results.
    Frame(rex, 3100);
    ASSERT_EQ(rex->diversionTarget.Get(), tom);
    auto* bone = ToyAt("Bone", XTPoint<int>(40, 20));
    // The head no longer follows the diversion's target, so the next frame drops the look and
    // leaves the bone in place instead of restoring the ball.
    rex->SetHeadTracking(true, bone, 0, 2500, false);
    Frame(rex, 3101);
    EXPECT_FALSE(rex->diversionTarget);
    EXPECT_EQ(rex->GetTargetHeadSprite(), bone);
}

TEST_F(SocialAwareness, StoppingALookTurnsBackUnlessTheHeadFollowsSomethingElse) {
    world.PlaceOnStage(tom, XTPoint<int>(450, 400));
    auto* ball = ToyAt("Ball", XTPoint<int>(20, 20));
    const struct {
        const char* name;
        bool lookBack;
        bool turnedElsewhere;
        XSprite* headAfter;
        std::vector<std::string> calls;
    } cases[] = {
        {"back to the ball", true, false, ball, {}},
        {"nothing to go back to", false, false, tom, {"LookForward"}},
        {"the head already turned", true, true, world.cursor, {}},
    };
    int32_t frame = 4000;
    for (const auto& c : cases) {
        rex->SetHeadTracking(true, c.lookBack ? ball : nullptr, 0, 2500, false);
        // StopAnySocialDiversion also withdraws the permission to look, so each case has to grant
        // it again.
        rex->ResumeSocialDiversion();
        frame += 100;
        platform::QueueRandResults(std::vector<int>{5, 2});
        Frame(rex, frame);
        ASSERT_EQ(rex->diversionTarget.Get(), tom) << c.name;
        if (c.turnedElsewhere)
            rex->SetHeadTracking(true, world.cursor, 0, 2500, false);
        // Emptied after the look has begun, so that only what the stop itself calls is compared.
        rex->calls.clear();
        rex->StopAnySocialDiversion();
        EXPECT_FALSE(rex->socialDiversionAllowed) << c.name;
        EXPECT_FALSE(rex->diversionTarget) << c.name;
        EXPECT_EQ(rex->calls, c.calls) << c.name;
        // Tom as headAfter means the head is not checked: with nothing to go back to, the case is
        // judged by its LookForward call alone.
        if (c.headAfter != tom) {
            EXPECT_EQ(rex->GetTargetHeadSprite(), c.headAfter) << c.name;
        }
    }
}

TEST_F(SocialAwareness, TheObjectInTheHandIsReportedOn41OfEvery42Frames) {
    auto* toy = ToyAt("Squeak", RightOf(rex, 100));
    toy->AttachedToGrabbing();
    toy->SetDrawPoint(RightOf(rex, 100), false);
    // Of pet frames 1 to 84 only 42 and 84 are multiples of 42, which leaves 82 reports. The
    // notice interval does not thin these out.
    for (int32_t frame = 1; frame <= 84; ++frame)
        Frame(rex, 5000 + frame, frame);
    // The total equals this count, so the two toy scans stayed silent about the held toy, although
    // at 100 it is inside their zone of 150.
    EXPECT_EQ(Count(rex, "PushEvent 16 Squeak Cursor"), 82);
    EXPECT_EQ(static_cast<int>(rex->calls.size()), 82); // frames 42 and 84 scan the toys

    // In the frame after a drop the toys are scanned instead.
    rex->calls.clear();
    rex->justDropped = true;
    // Pet frame 5 is no multiple of 42, so justDropped alone turns this frame into a toy scan.
    Frame(rex, 5100, 5);
    EXPECT_EQ(Count(rex, "PushEvent 16 Squeak Cursor"), 0);
    rex->justDropped = false;
}

TEST_F(SocialAwareness, MiceAreNoticedFartherOffByACatThanByADog) {
    world.PlaceOnStage(tom, XTPoint<int>(300, 100));
    const XTRect<int> rexRect = rex->GetDrawRect();
    const XTRect<int> tomRect = tom->GetDrawRect();
    // Right of both pets by 450: inside a cat's 300 + 300, outside a dog's 300 + 100.
    const int x = std::max(rexRect.right, tomRect.right) + 450;
    auto* mouse = world.AddMouse(0, XTRect<int>(x, 300, x + 30, 320), 2);
    mouse->SetDrawPoint(XTPoint<int>(x, 300), false);
    auto* hiding = world.AddMouse(1, XTRect<int>(x, 300, x + 30, 320), kMouseWaitingInHole);
    hiding->SetDrawPoint(XTPoint<int>(x, 300), false);
    Frame(rex, 6000);
    Frame(tom, 6000);
    EXPECT_EQ(Count(rex, "PushEvent 16 Mouse 1 Cursor"), 0);
    EXPECT_EQ(Count(tom, "PushEvent 16 Mouse 1 Cursor"), 1);
    EXPECT_EQ(Count(tom, "PushEvent 16 Mouse 2 Cursor"), 0); // in its hole
}

TEST_F(SocialAwareness, ToysAreScannedEvery42ndFrame) {
    ToyAt("Near", RightOf(rex, 100));
    ToyAt("Far", RightOf(rex, 200)); // beyond the 150 of the toy zone
    auto* boxed = ToyAt("Boxed", RightOf(rex, 50));
    // At 50 the boxed toy is the nearest of the three, yet it stays out of the log because it is
    // what Rex is contained in.
    rex->strongContained = boxed;
    Frame(rex, 7000, 42);
    EXPECT_EQ(rex->calls, std::vector<std::string>{"PushEvent 15 Near Cursor"});
    // Only 42 shell frames have passed since the report at 7000, so this scan finds the near toy
    // but says nothing.
    Frame(rex, 7042, 84); // within the notice interval
    EXPECT_EQ(rex->calls.size(), 1u);
    rex->NewState(kStateDropped);
    rex->justDropped = false;
    // One frame later and still within the interval, but the dropped state ignores it and reports
    // with event 17 instead of 15.
    Frame(rex, 7043, 126); // a dropped pet notices the toys around it every time
    EXPECT_EQ(rex->calls.back(), "PushEvent 17 Near Cursor");
    rex->NewState(kStateNone);
}

TEST_F(SocialAwareness, The301stSpriteIsNeverRecordedAndIsReportedEachTimeItIsSeen) {
    EXPECT_EQ(rex->GetFrameLastNoticed(123), PetSprite::kNeverNoticed);
    rex->SetFrameLastNoticed(123, 10);
    // A second notice of the same ID overwrites its entry, so 123 takes up one place, and the 299
    // IDs from 124 to 422 fill the table to 300.
    rex->SetFrameLastNoticed(123, 20);
    EXPECT_EQ(rex->GetFrameLastNoticed(123), 20);
    for (int16_t id = 124; id < 124 + 299; ++id)
        rex->SetFrameLastNoticed(id, 30);
    EXPECT_EQ(rex->GetFrameLastNoticed(422), 30);
    auto* toy = ToyAt("New", RightOf(rex, 100));
    // The scans are one shell frame apart, far inside the interval, but with no room to record the
    // toy each one takes it for new. The toy's own ID must not be among 123 to 422.
    for (int32_t scan = 1; scan <= 3; ++scan)
        Frame(rex, 8000 + scan, 42 * scan);
    EXPECT_EQ(Count(rex, "PushEvent 15 New Cursor"), 3);
    EXPECT_EQ(rex->GetFrameLastNoticed(toy->GetUniqueID()), PetSprite::kNeverNoticed);
}

TEST_F(SocialAwareness, ADestroyedSpriteIsForgotten) {
    auto* toy = ToyAt("Ball", RightOf(rex, 100));
    const int16_t toyID = toy->GetUniqueID();
    const int16_t tomID = tom->GetUniqueID();
    KiboInfo& record = rex->kiboInfo;
    record.attitudes[0].uniqueID = toyID;
    record.attitudes[0].kind = 3;
    record.attitudes[1].uniqueID = tomID;
    record.attitudes[1].kind = 4;

    rex->ResumeSocialDiversion();
    // The look goes back to the very sprite being destroyed, so ending it must fall back on
    // LookForward rather than turn the head to the ball.
    rex->lookBackSprite = toy;
    rex->diversionTarget = toy;
    rex->SetHeadTracking(true, toy, 0, 2500, false);
    rex->lastCatnip = toy;
    rex->calls.clear();
    rex->HandleSpriteDestroyed(toy, toyID);
    const std::vector<std::string> expected = {
        "DeleteAllGoalsWithSprite Ball true", "DeleteAllEmotionsWithSprite Ball",
        "LookForward", // the look ends without anything to look back at
        "LookForward", // the head followed the ball
    };
    EXPECT_EQ(rex->calls, expected);
    EXPECT_EQ(record.attitudes[0].uniqueID, -1);
    EXPECT_FALSE(rex->lookBackSprite);
    EXPECT_FALSE(rex->diversionTarget);
    EXPECT_FALSE(rex->socialDiversionAllowed);
    EXPECT_FALSE(rex->lastCatnip);

    // A pet that goes is still remembered.
    rex->calls.clear();
    // Tom's attitude entry keeps his ID where the ball's became -1; only goals and emotions about
    // him are dropped.
    rex->HandleSpriteDestroyed(tom, tomID);
    EXPECT_EQ(record.attitudes[1].uniqueID, tomID);
    EXPECT_EQ(rex->calls, (std::vector<std::string>{"DeleteAllGoalsWithSprite Tom true",
                                                    "DeleteAllEmotionsWithSprite Tom"}));
}

// HandlePetNearby is called directly, so distance, interval and door states play no part. The
// cases sit on the edges of the range: 0 and 5 bring a goal, -1 and 6 do not.
TEST_F(SocialAwareness, APetNearbyBringsTheGoalOfTheRelationship) {
    const struct {
        int relationship; // -2: no attitude at all
        bool goal;
    } cases[] = {{0, true}, {1, true}, {5, true}, {-1, false}, {6, false}, {-2, false}};
    for (const auto& c : cases) {
        rex->calls.clear();
        rex->relationships.clear();
        // For -2 the map stays empty, which tests a pet without an entry rather than one with an
        // odd value.
        if (c.relationship != -2)
            rex->relationships[tom->GetUniqueID()] = c.relationship;
        rex->HandlePetNearby(tom);
        if (c.goal)
            EXPECT_EQ(rex->calls,
                      std::vector<std::string>{"AddPetRelationshipGoal Tom - " +
                                               std::to_string(c.relationship) + " 15 0"});
        else
            EXPECT_TRUE(rex->calls.empty()) << c.relationship;
    }
}

} // namespace
