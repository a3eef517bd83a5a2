// The script sprite as an object: set-up per mode, the script random table, rotation and
// head aiming, links to other sprites, the saved environment, and a creature playing an
// action on the stage frame by frame.

#include "tests/creature/ScriptSpriteKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using scriptkit::Scripts;
using scriptkit::TestCreature;

namespace {

class ScriptSpriteTest : public scriptkit::ScriptWorld {};

// Action 0 plays the twelve frames 0 to 11 and action 1 the four frames 0 to 3. The frame numbers
// and the end at pass 12 expected below follow from this text.
const std::string kWalk = Scripts("action 0 from 2 to 2\nscript sequence2 0 11 end\n"
                                  "action 1 from 2 to 2\nscript 0 1 2 3 end\n");

// The stage's picture as a list of (pixel index, colour) for every pixel not background.
std::vector<int> Drawn(XDrawPort& port) {
    // Each entry packs both numbers as index * 256 + colour, so colour 10 at index 3 becomes 778.
    // Rows are walked in a fixed order, so equal pictures give equal lists and can be compared
    // directly.
    std::vector<int> pixels;
    const XTRect<int> b = port.GetBounds();
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (port.PixelRow(y)[x - b.left] != 248)
                pixels.push_back((y * b.Width() + x) * 256 + port.PixelRow(y)[x - b.left]);
    return pixels;
}

} // namespace

TEST_F(ScriptSpriteTest, PlaysAnActionOnTheStageFrameByFrameUntilItEnds) {
    TestCreature& pet = Creature(kWalk);
    pet.PushStoredAction(0, 0);
    std::vector<std::vector<int>> pictures;
    std::vector<int32_t> frames;
    int ended = -1;
    // The limit of 16 only stops a script that does not end; ended then stays -1 and the check for
    // 12 fails. A normal run makes 13 passes, 0 to 12, so pictures[12] is the one taken in the
    // pass that reported the end.
    for (int frame = 0; frame < 16 && ended < 0; ++frame) {
        // PopScript has to run before the stage is updated, so that the recorded frame number and
        // the picture belong to the same pass. Bit 1 of its answer marks the end of the queue.
        if (pet.PopScript() & 1)
            ended = frame;
        frames.push_back(pet.GetNextBallState().frame);
        stage->ZOrderSprites(false);
        stage->UpdateSprites();
        pictures.push_back(Drawn(screen));
    }
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(ended, 12) << "the queue runs out in the frame after the last one";
    EXPECT_EQ(frames[11], 11);
    EXPECT_GT(pictures.front().size(), 2000u) << "the creature is drawn";
    // The head moves every frame, so every frame of the action looks different.
    std::set<std::vector<int>> distinct(pictures.begin(), pictures.begin() + 12);
    // A set drops duplicates, so two equal pictures among the twelve would lower the count.
    EXPECT_EQ(distinct.size(), 12u);
    EXPECT_EQ(pictures[12], pictures[11]) << "after the end the body holds its last pose";
    EXPECT_EQ(pet.GetCurAction(), -1);
}

TEST_F(ScriptSpriteTest, EachModeHasItsStacksAndLayers) {
    struct Case {
        ScriptSpriteInitMode mode;
        int stacks, layers, capacity;
    } cases[] = {{kScriptSpriteFull, 6, 5, 5000},
                 {kScriptSpriteMiddle, 2, 2, 5000},
                 {kScriptSpriteLight, 1, 0, 1000}};
    for (const Case& c : cases) {
        TestCreature& pet = Creature(kWalk, 160, 120, c.mode);
        EXPECT_EQ(pet.GetQueues().GetStackCount(), c.stacks) << c.mode;
        EXPECT_EQ(pet.GetLayerCount(), c.layers) << c.mode;
        EXPECT_EQ(pet.GetItsCurStack().GetCapacity(), c.capacity) << c.mode;
        EXPECT_EQ(pet.GetInitMode(), c.mode);
    }
}

TEST_F(ScriptSpriteTest, ScriptRandCyclesThroughItsTableFromWhereLoadingPutIt) {
    TestCreature& pet = Creature(kWalk);
    // The start is read, not assumed to be 0, because loading may already have moved the position.
    // After 150 draws it must be back here, so the table's length divides 150.
    const int start = pet.GetQueues().GetRandomPosition();
    std::vector<int> first;
    for (int i = 0; i < 150; ++i)
        first.push_back(pet.ScriptRand());
    EXPECT_EQ(pet.GetQueues().GetRandomPosition(), start);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(pet.ScriptRand(), first[static_cast<size_t>(i)]);
}

TEST_F(ScriptSpriteTest, RotationValuesOutsideHalfATurnLeaveTheirSmootherAlone) {
    TestCreature& pet = Creature(kWalk);
    // 200 and -129 are out of range, so tilt and roll keep their target of 0, while the 10 between
    // them still reaches rotation. One bad value does not cancel the others.
    pet.SetXYZRotation(200, 10, -129, false);
    EXPECT_EQ(pet.GetFudger(FudgerId::rotation).GetTarget(), 10);
    EXPECT_EQ(pet.GetFudger(FudgerId::rotation).GetFudgerType(), kFudgeAim);
    EXPECT_EQ(pet.GetFudger(FudgerId::tilt).GetTarget(), 0);
    EXPECT_EQ(pet.GetFudger(FudgerId::roll).GetTarget(), 0);

    // 128 is exactly half a turn and still counts as inside the range. With the last argument
    // true, one PopScript is enough for all three values to read back exactly, with no gradual
    // approach.
    pet.SetXYZRotation(-20, 128, 5, true);
    pet.PopScript();
    int x = 0, y = 0, z = 0;
    pet.GetXYZRotation(x, y, z);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 128);
    EXPECT_EQ(z, 5);
}

TEST_F(ScriptSpriteTest, HeadTargetFarAwayTurnsTheHeadAsFarAsItGoes) {
    TestCreature& pet = Creature(kWalk);
    pet.PopScript();
    // Key sphere 2 is the head (sphere 1 of the model text's key list).
    const XTPoint<int> head = pet.GetBallPoint(1);
    // Screen y grows downwards, so subtracting 1000 puts the point straight above the head, far
    // enough to reach the limits.
    const XTPoint<int> above(head.x, head.y - 1000);
    pet.SetHeadTarget(&above, 0);
    EXPECT_EQ(pet.GetFudger(FudgerId::headTilt).GetTarget(), 64); // g limited to 64
    EXPECT_EQ(pet.GetFudger(FudgerId::eyeTargetY).GetTarget(), -100);
    // With no point the head looks ahead again.
    pet.SetHeadTarget(nullptr, 0);
    EXPECT_EQ(pet.GetFudger(FudgerId::headTilt).GetTarget(), 0);
    EXPECT_EQ(pet.GetFudger(FudgerId::headRotation).GetTarget(), 0);
}

TEST_F(ScriptSpriteTest, ASpriteShiftedByAnotherUpdatesOnlyWhenForced) {
    TestCreature& carrier = Creature(kWalk, 100, 100);
    TestCreature& carried = Creature(kWalk, 200, 100);
    // The last two arguments are the sphere on the carrier, 1, and the sphere on the carried
    // sprite, 0. The link can then be read from both ends.
    carrier.SetControlSprite(&carried, kShiftOtherCarried, kStackBehind, 1, 0);
    EXPECT_EQ(carried.GetShifting(), &carrier);
    EXPECT_EQ(carrier.GetShiftSprite(), &carried);
    // While the link lasts, the carried sprite turns down an ordinary update and accepts only a
    // forced one. The carrier itself is not held back.
    EXPECT_FALSE(carried.Update(false));
    EXPECT_TRUE(carried.Update(true));
    EXPECT_TRUE(carrier.Update(false));

    // The carried sprite's sphere 0 is put on the carrier's sphere 1.
    carrier.UpdateShiftSprite();
    EXPECT_EQ(carried.GetBallPoint(0), carrier.GetBallPoint(1));

    // Ending the link hands back the released sprite, clears both ends, sets the sphere number to
    // -1 and lets the carried sprite update by itself again.
    EXPECT_EQ(carrier.EndControlSprite(), &carried);
    EXPECT_EQ(carried.GetShifting(), nullptr);
    EXPECT_EQ(carrier.GetShiftBall(), -1);
    EXPECT_TRUE(carried.Update(false));
}

TEST_F(ScriptSpriteTest, LinksToADestroyedSpriteReadAsNone) {
    TestCreature& pet = Creature(kWalk);
    // Owned by the test through a unique_ptr, so that it can be destroyed while pet still links to
    // it.
    auto other = std::make_unique<TestCreature>();
    pet.SetTargetSprite(other.get());
    pet.SetSwingSprite(other.get());
    other.reset();
    EXPECT_EQ(pet.GetTargetSprite(), nullptr);
    EXPECT_EQ(pet.GetSwingSprite(), nullptr);
    EXPECT_EQ(pet.PopScript() & 2, 0);

    // A sprite held on a sphere and destroyed there is no longer drawn with the holder.
    auto held = std::make_unique<TestCreature>();
    pet.SetControlSprite(held.get(), kShiftNeither, kStackOnBall, 1, 0);
    // Without this check the search for null entries below would also pass if the sprite had never
    // been attached.
    ASSERT_EQ(pet.GetNextBallState().stacked[1], held.get());
    held.reset();
    // One stage update runs with the held sprite already gone, so the holder goes through it
    // before its pose is inspected.
    stage->UpdateSprites();
    const BallState& pose = pet.GetNextBallState();
    EXPECT_TRUE(std::all_of(std::begin(pose.stacked), std::end(pose.stacked),
                            [](const XSprite* s) { return s == nullptr; }));
    EXPECT_EQ(pet.EndControlSprite(), nullptr);
}

TEST_F(ScriptSpriteTest, SavedEnvironmentRunsAheadAndComesBackWhole) {
    TestCreature& pet = Creature(Scripts("action 0 from 2 to 2\nscript sequence2 0 11 end\n"
                                         "action 1 from 2 to 2\nscript 5 6 7 end\n"));
    pet.PushStoredAction(0, 0);
    pet.PushLayeredAction(1, 0, 1, 0, 0);
    // Three frames leave the pose on frame 2 with the action unfinished, which is why the single
    // frame played at the very end must be 3.
    Play(pet, 3);
    // The second pass saves the state that the first one restored, so anything lost in the first
    // would carry over into it.
    for (bool quick : {true, false}) {
        const XTRect<int> rect = pet.GetDrawRect();
        const int32_t frame = pet.GetNextBallState().frame;
        const std::vector<int32_t> ahead = scripttest::Unread(pet.GetItsCurStack());
        const std::vector<int32_t> layer = scripttest::Unread(pet.GetQueues().GetLayerStack(0));
        // A smoother is set going before the save, so the run ahead has more than the scripts to
        // disturb. It is switched off at the end of the pass so that the next one starts without
        // it.
        pet.GetFudger(FudgerId::XTrans).SetDriftTarget(5);
        pet.SaveEnvironment(quick);
        EXPECT_TRUE(pet.IsSaved());
        Play(pet, 20); // runs out of the action and the layer
        // Shows that the run ahead really changed the pose; otherwise the comparisons after the
        // restore would prove nothing.
        EXPECT_NE(pet.GetNextBallState().frame, frame);
        pet.RestoreEnvironment();
        EXPECT_FALSE(pet.IsSaved());
        EXPECT_EQ(pet.GetDrawRect(), rect) << quick;
        EXPECT_EQ(pet.GetNextBallState().frame, frame) << quick;
        // Unread lists the words from the stack pointer to the end, so this compares the reading
        // position as well as the contents.
        EXPECT_EQ(scripttest::Unread(pet.GetItsCurStack()), ahead) << quick;
        EXPECT_EQ(scripttest::Unread(pet.GetQueues().GetLayerStack(0)), layer) << quick;
        EXPECT_EQ(pet.GetCurAction(), 0) << quick;
        pet.GetFudger(FudgerId::XTrans).DeactivateFudger();
    }
    // The clone shared the model: it is still there and still draws.
    EXPECT_EQ(Play(pet, 1).back(), 3);
    EXPECT_NE(pet.GetGloobs(), nullptr);
}

TEST_F(ScriptSpriteTest, CloneOfASpriteSharesItsModelAndLeavesItWhenDestroyed) {
    TestCreature& pet = Creature(kWalk);
    pet.PushStoredAction(0, 0);
    std::unique_ptr<XSprite> clone(pet.Clone(false));
    auto* copy = dynamic_cast<ScriptSprite*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetIsClone());
    EXPECT_EQ(copy->GetGloobs(), pet.GetGloobs());
    // The addresses are compared: the clone works on the very stack object the original uses, not
    // on an equal copy.
    EXPECT_EQ(&copy->GetItsCurStack(), &pet.GetItsCurStack());
    // Must come before the clone is destroyed, since it reads from the clone.
    pet.RestoreFromClone(copy); // gives back the stacks saved for the clone
    clone.reset();
    // The action pushed before cloning starts at frame 0, so neither making nor destroying the
    // clone used up any of it.
    EXPECT_EQ(Play(pet, 2), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(stage->IsOnStage(&pet));
}
