// The script interpreter verb by verb: what each frame shows, loops and random choices,
// cues, sounds, smoothers, layers, a dialog between two creatures, throws and alignments,
// keeping a sprite on screen, and script numbers out of range that are ignored.

#include "platform/testing/FakeKeyboard.h"
#include "tests/creature/ScriptSpriteKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using scriptkit::Scripts;
using scriptkit::TestCreature;
using scripttest::W;
using Frames = std::vector<int32_t>;

namespace {

// Fixture for tests that drive a creature frame by frame. In the script texts the digit ending a
// verb's name is its number of arguments, so in "startLoop1 3 4" the 3 is the loop count and the 4
// a frame.
class Interpreter : public scriptkit::ScriptWorld {
protected:
    // A creature playing one script (action 0, from neutral 2 to 2) once.
    TestCreature& Playing(const std::string& script, const std::string& more = "") {
        // The text in "more" goes after the script's end, so it can declare further actions for
        // the script to play by number.
        TestCreature& pet =
            Creature(Scripts("action 0 from 2 to 2\nscript " + script + " end\n" + more));
        pet.PushStoredAction(0, 0);
        return pet;
    }
};

} // namespace

// Frame lists longer than the script show what happens when it runs out: "0 1 2" played for four
// frames holds the last one, 2. Chances of 0 and 100 and equal bounds for rand2 make the random
// verbs predictable.
TEST_F(Interpreter, EachFrameShowsTheNextFrameWordAfterTheVerbsBeforeIt) {
    const struct {
        const char* script;
        Frames frames;
    } cases[] = {
        {"0 1 2", {0, 1, 2, 2}},
        {"startLoop1 3 4 endLoop0 5", {4, 4, 4, 5, 5}},
        {"startLoop1 999 1 2 endLoop0", {1, 2, 1, 2, 1, 2}},
        {"startLoop1 2 1 startLoop1 2 2 endLoop0 endLoop0 3", {1, 2, 2, 1, 2, 2, 3}},
        {"startLoopChance1 0 1 endLoop0 startLoopElse0 2 endLoop0 3", {2, 3}},
        {"startLoopChance1 100 1 endLoop0 startLoopElse0 2 endLoop0 3", {1, 3}},
        // A skipped loop resumes after its own end, whatever loops it holds.
        {"startLoop1 0 1 startLoopListen0 2 endLoop0 3 endLoop0 4", {4}},
        {"null3 1 2 3 debugCode1 8 7", {7}},
        {"rand2 6 6 rand2 4 4", {6, 4}},
        {"blendToFrame3 5 6 40 1", {5, 1}},
        {"1 99 2", {1, 2}},                               // 99 is no frame of the model
        {"interruptionsDisable0 word 1073741924 8", {8}}, // a word beyond the verbs
    };
    for (const auto& c : cases) {
        TestCreature& pet = Playing(c.script);
        // The length of the expected list decides how many frames are played.
        EXPECT_EQ(Play(pet, static_cast<int>(c.frames.size())), c.frames) << c.script;
    }
}

TEST_F(Interpreter, BlendToFrameBlendsTheNextPose) {
    TestCreature& pet = Playing("blendToFrame3 5 6 40");
    // One step is enough: blendToFrame3 counts as a frame itself, so the script needs no frame
    // word after it.
    pet.PopScript();
    EXPECT_EQ(pet.GetNextBallState().frame, 5);
    EXPECT_EQ(pet.GetNextBallState().secondFrame, 6);
    EXPECT_EQ(pet.GetNextBallState().blendPercent, 40);
}

TEST_F(Interpreter, AQueueThatRunsOutSaysSoAndAlignsTheNextFirstFrame) {
    TestCreature& pet = Playing("0 1");
    std::vector<int> results;
    Play(pet, 3, &results);
    // The third step finds no frame left and returns 1, while the two steps that showed a frame
    // return 0.
    EXPECT_EQ(results, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(scripttest::Unread(pet.GetItsCurStack()),
              (std::vector<int32_t>{W(EScriptVerb::alignScripts0)}));
    // The neutral position comes from the end of the action that was pushed, "from 2 to 2".
    EXPECT_EQ(pet.GetLastPushedNeutralPos(), 2);
    // The next action's first frame only aligns: its second one is shown.
    pet.PushStoredAction(0, 0);
    // The new copy of the script is again "0 1"; its 0 is used up by the waiting align verb, so 1
    // is the first frame seen.
    EXPECT_EQ(Play(pet, 1), Frames{1});
}

TEST_F(Interpreter, ACueHoldsForTheFrameInWhichItWasRead) {
    // Any number raises its bit modulo 32: 40 is gnawObject (8), -3 is bit 29.
    TestCreature& pet = Playing("0 cueCode1 ateFood 1 2 cueCode1 40 cueCode1 -3 3");
    std::vector<std::vector<int>> cued;
    for (int i = 0; i < 4; ++i) {
        pet.PopScript();
        std::vector<int> bits;
        // All 32 cue numbers are asked after every step, so a cue raised under a wrong number or
        // held a frame too long would show up in the lists.
        for (int cue = 0; cue < 32; ++cue)
            if (pet.IsCued(cue))
                bits.push_back(cue);
        cued.push_back(bits);
    }
    // 40 and -3 name no cue: ignored, so the last frame raises nothing.
    EXPECT_EQ(cued, (std::vector<std::vector<int>>{{}, {17}, {}, {}}));
    // In a mask of 32 bits, 40 would wrap round to 8. Neither the number itself nor 8 among the
    // layers' cues may be set.
    EXPECT_FALSE(pet.IsCued(40));
    EXPECT_FALSE(pet.IsLayerCued(8));
}

TEST_F(Interpreter, SoundVerbsPlayOneOfTheirSoundsAndNoneInASimulation) {
    // An entry of -1 is passed over, which leaves one sound to choose and a fixed result: 12 from
    // the first verb, 4 from the second. A verb with nothing but -1 adds no sound to the list.
    TestCreature& pet = Playing("soundPlay3 -1 12 -1 0 soundQueue2 -1 4 soundPlay2 -1 -1 1 "
                                "soundSetVolume1 30 soundSetPan1 -20 soundLoop1 1 "
                                "soundPlay1 7 2");
    Play(pet, 3);
    // The second member tells a queued sound (true) from one played at once (false).
    EXPECT_EQ(pet.sounds,
              (std::vector<std::pair<unsigned, bool>>{{12, false}, {4, true}, {7, false}}));
    EXPECT_EQ(pet.DefaultSoundFX().volume, 30);
    EXPECT_EQ(pet.DefaultSoundFX().pan, -20);
    EXPECT_EQ(pet.DefaultSoundFX().loop, 1);

    TestCreature& quiet = Playing("soundPlay1 3 0 soundQueue1 2 1");
    // Between SaveEnvironment and RestoreEnvironment the creature only simulates, so its script
    // advances without sound. Restoring puts the script back as well: the same two frames then
    // play again and give the two sounds.
    quiet.SaveEnvironment(false);
    Play(quiet, 2);
    quiet.RestoreEnvironment();
    EXPECT_TRUE(quiet.sounds.empty());
    Play(quiet, 2);
    EXPECT_EQ(quiet.sounds.size(), 2u);
}

// A row checks one smoother, so a number that stands for a set needs a row for each member to be
// checked, as 59 has for the left and right eyelids. Drift, suspend and resume leave the target at
// 0; setFudgerNow moves it to the new value but leaves no directive running.
TEST_F(Interpreter, SmootherVerbsActOnOneSmootherOrASet) {
    // Smoothers by number: 1 roll, 2 tilt, 4 headTilt, 5 headCock,
    // 6/7 eyelid heights, 13 YTrans, 23 rLegSize; 59 both eyelid heights, 66 all limbs.
    const struct {
        const char* script;
        FudgerId fudger;
        FudgeDirectiveType directive;
        int32_t target;
    } cases[] = {
        {"setFudgerTarget2 59 50", FudgerId::lEyelidHeight, kFudgeAim, 50},
        {"setFudgerTarget2 59 50", FudgerId::rEyelidHeight, kFudgeAim, 50},
        {"setFudgerNow2 5 9", FudgerId::headCock, kFudgeNone, 9},
        {"setFudgerDrift2 13 3", FudgerId::YTrans, kFudgeDrift, 0},
        {"stopFudging1 1", FudgerId::roll, kFudgeNone, 0},
        {"suspendFudging1 2", FudgerId::tilt, kFudgeSuspended, 0},
        {"suspendFudging1 2 resumeFudging1 2", FudgerId::tilt, kFudgeAim, 0},
        {"setFudgerTarget2 4 20 resetFudger1 4", FudgerId::headTilt, kFudgeAim, 0},
        {"setFudgerTarget2 66 5", FudgerId::rLegSize, kFudgeAim, 5},
        {"setFudgerTarget2 90 5", FudgerId::morph, kFudgeNone, 0}, // no such smoother
    };
    for (const auto& c : cases) {
        // The added frame word gives PopScript a frame to stop at once it has carried out the
        // verbs.
        TestCreature& pet = Playing(std::string(c.script) + " 0");
        pet.PopScript();
        const Fudger& fudger = pet.GetFudger(c.fudger);
        EXPECT_EQ(fudger.GetFudgerType(), c.directive) << c.script;
        EXPECT_EQ(fudger.GetTarget(), c.target) << c.script;
    }
}

TEST_F(Interpreter, ADriftOfTheShiftSmootherMovesTheSprite) {
    // Smoother 12 drifts by 4 a frame, so two further frames move the left edge by 8. The frame
    // word stays 0 throughout, so a change of pose cannot alter the rectangle.
    TestCreature& pet = Playing("setFudgerDrift2 12 4 0 0 0");
    pet.PopScript();
    const int left = pet.GetDrawRect().left;
    Play(pet, 2);
    EXPECT_EQ(pet.GetDrawRect().left, left + 8);
}

TEST_F(Interpreter, LookVerbsAimTheHeadAndEyes) {
    TestCreature& pet = Playing("0 lookAtLocation2 1000 -2000 1 lookFoward0 2");
    // The look verb stands after frame 0, so it is read only by the second step; the third step
    // reads lookFoward0 and brings the targets back to 0.
    pet.PopScript();
    pet.PopScript();
    EXPECT_NE(pet.GetFudger(FudgerId::headTilt).GetTarget(), 0);
    EXPECT_NE(pet.GetFudger(FudgerId::eyeTargetX).GetTarget(), 0);
    pet.PopScript();
    EXPECT_EQ(pet.GetFudger(FudgerId::headTilt).GetTarget(), 0);
    EXPECT_EQ(pet.GetFudger(FudgerId::headRotation).GetTarget(), 0);

    XSprite cursor;
    cursor.SetDrawRect(XTRect<int>(0, 0, 10, 10));
    TestCreature& watcher = Playing("lookAtSprite1 shelf 0 1 lookAtUser0 2");
    // Tokens can be set after the script was pushed, because a verb looks its sprite up when
    // PopScript reads it.
    watcher.tokens[EScriptSpriteToken::cursor] = &cursor; // the shelf is none: the cursor
    watcher.PopScript();
    EXPECT_EQ(watcher.GetTargetHeadSprite(), &cursor);
    EXPECT_FALSE(watcher.GetEyesOnly());
    // The first of these frames still looks at the cursor; lookAtUser0 is read on the way to the
    // second and drops the sprite.
    Play(watcher, 2);
    EXPECT_EQ(watcher.GetTargetHeadSprite(), nullptr);
    EXPECT_EQ(watcher.GetNextBallState().eyeTargetMode, 2);

    // Every looking verb ends a look at a sprite, the tracking settings too.
    for (const char* verb : {"setHeadTrackAcuteness1 5", "setHeadTrackMode1 1",
                             "setReverseHeadTrack1 1", "targetSprite4 cursor 10 10 1"}) {
        TestCreature& looker = Playing(std::string("lookAtSprite1 cursor 0 ") + verb + " 2");
        looker.tokens[EScriptSpriteToken::cursor] = &cursor;
        looker.PopScript();
        // Checked before the verb is read, so that the null sprite after the next step is known to
        // be the verb's doing.
        EXPECT_EQ(looker.GetTargetHeadSprite(), &cursor) << verb;
        looker.PopScript();
        EXPECT_EQ(looker.GetTargetHeadSprite(), nullptr) << verb;
    }
}

TEST_F(Interpreter, AFocusTargetInsideTheFocusRectangleSetsBitOne) {
    XSprite toy;
    // The rectangle is 400 by 400, large enough to hold the toy while it lies on the creature.
    TestCreature& pet = Playing("targetSprite4 focusSprite1 400 400 4 0 1");
    pet.tokens[EScriptSpriteToken::focusSprite1] = &toy;
    toy.SetDrawRect(XTRect<int>(150, 110, 170, 130)); // on the creature
    // The mask keeps bit one only, as bit zero of the result reports a queue that ran out. The bit
    // is worked out anew at every step: moving the toy away clears it without another
    // targetSprite4.
    EXPECT_EQ(pet.PopScript() & 2, 2);
    toy.SetDrawRect(XTRect<int>(1000, 1000, 1010, 1010));
    EXPECT_EQ(pet.PopScript() & 2, 0);
}

TEST_F(Interpreter, LayersPoseOnTopOfTheMainFrameAndRepeat) {
    // The arguments are action 1, two plays and layer 0; the zeros after them are frames of the
    // main script, enough of them to outlast the layer's four.
    TestCreature& pet = Playing("playLayeredAction3 1 2 0 0 0 0 0 0 0 0",
                                "action 1 from 2 to 2\nscript 5 cueCode1 trip 6 end\n");
    std::vector<std::pair<int32_t, int32_t>> layer;
    std::vector<bool> cued;
    for (int i = 0; i < 6; ++i) {
        pet.PopScript();
        // In a layer's slot, a is the base frame and b the frame shown on top of it, so {5, 6}
        // poses frame 6 relative to 5. {-1, -1} marks an idle slot.
        const auto& slot = pet.GetNextBallState().diffFrames[0];
        layer.emplace_back(slot.a, slot.b);
        cued.push_back(pet.IsLayerCued(static_cast<int>(CueType::trip)));
    }
    // Base frame 5 (the first frame ahead); the script twice, then the layer goes idle.
    EXPECT_EQ(layer, (std::vector<std::pair<int32_t, int32_t>>{
                         {5, 5}, {5, 6}, {5, 5}, {5, 6}, {-1, -1}, {-1, -1}}));
    EXPECT_EQ(cued, (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_EQ(pet.GetLayer(0).baseFrame, -1);
    // The main script's frame is untouched by what the layer played.
    EXPECT_EQ(pet.GetNextBallState().frame, 0);

    // The verbs run in order before the one frame: -1 resumes layer 1 without naming it, and the
    // last verb then suspends layer 2. A suspended layer passes this on to the pose as keepLocal.
    TestCreature& rotating = Playing("suspendLayerRotation1 1 resumeLayerRotation1 -1 "
                                     "suspendLayerRotation1 2 0");
    rotating.PopScript();
    EXPECT_EQ(rotating.GetLayer(1).rotationSuspended, 0);
    EXPECT_EQ(rotating.GetLayer(2).rotationSuspended, 1);
    EXPECT_EQ(rotating.GetNextBallState().diffFrames[2].keepLocal, 1);
}

TEST_F(Interpreter, TwoCreaturesTalkAndTheListenerGoesOnWhenReleased) {
    // The talker plays action 1 (role 0), then goes on to its own frame 11. The listener repeats
    // frame 7 in its startLoopListen0 loop until it is released, then plays 9 and 10.
    const std::string scripts =
        Scripts("action 0 from 2 to 2\nscript playAction2 1 1 doneTalking1 2 11 end\n"
                "action 1 from 2 to 2 role 0\nscript 0 1 2 3 4 5 end\n"
                "action 2 from 2 to 2 role 1\nscript startLoopListen0 7 endLoop0 9 10 end\n");
    TestCreature& talker = Creature(scripts);
    TestCreature& listener = Creature(scripts);
    // Each creature must know the other through its otherPet token before the first step reads a
    // script.
    talker.tokens[EScriptSpriteToken::otherPet] = &listener;
    listener.tokens[EScriptSpriteToken::otherPet] = &talker;
    talker.PushStoredAction(0, 0);
    listener.PushStoredAction(2, 0);
    Frames spoken, heard;
    std::vector<int> states;
    // The talker steps first in every round, so equal places in the three lists belong to the same
    // round.
    for (int i = 0; i < 10; ++i) {
        spoken.push_back(Play(talker, 1).back());
        heard.push_back(Play(listener, 1).back());
        states.push_back(listener.GetTwoPetState());
    }
    // "doneTalking1 2": released two frames before the talk ends, after frame 4.
    EXPECT_EQ(spoken, (Frames{0, 1, 2, 3, 4, 5, 11, 11, 11, 11}));
    EXPECT_EQ(heard, (Frames{7, 7, 7, 7, 7, 9, 10, 10, 10, 10}));
    // In round 4 the listener is already in state 2 but still shows 7; a round later it has left
    // the loop, shows 9 and is in state 1.
    EXPECT_EQ(states[4], 2);
    EXPECT_EQ(states[5], 1);
    // Leaving the listening loop must also take it off the loop stack, or its depth would stay at
    // 1.
    EXPECT_EQ(listener.GetLoopDepth(), 0);
    EXPECT_EQ(talker.GetTwoPetState(), 0);
}

TEST_F(Interpreter, AScriptStoredInOnePetIsRecalledInTheOther) {
    // The four scripts of action 2 show one frame each, 3 to 6, so the frame tells which script
    // was drawn: frame 5 means index 2.
    const std::string scripts =
        Scripts("action 0 from 2 to 2\nscript playActionStore2 2 1 end\n"
                "action 1 from 2 to 2\nscript playActionRecall2 2 1 end\n"
                "action 2 from 2 to 2\nscript 3 end\nscript 4 end\nscript 5 end\nscript 6 end\n");
    for (int round = 0; round < 4; ++round) {
        TestCreature& first = Creature(scripts);
        TestCreature& second = Creature(scripts);
        first.tokens[EScriptSpriteToken::otherPet] = &second;
        first.PushStoredAction(0, 0);
        second.PushStoredAction(1, 0);
        const Frames stored = Play(first, 1); // the store before the recall
        const int index = stored.front() - 3;
        EXPECT_EQ(first.GetActions().GetLastScriptIndex(2), index);
        // The store writes the index into the other creature too, which is where the recall reads
        // it from.
        EXPECT_EQ(second.GetActions().GetLastScriptIndex(2), index);
        EXPECT_EQ(Play(second, 1), stored);
    }
    // Two creatures made within one clock tick draw alike; the recall must not rely on that.
    for (int index = 0; index < 4; ++index) {
        TestCreature& pet = Creature(scripts);
        // Setting the index by hand leaves nothing to the draw: index 2 has to give frame 5, and
        // all four indexes are tried.
        pet.SetLastScriptIndex(2, index);
        pet.PushStoredAction(1, 0);
        EXPECT_EQ(Play(pet, 1), Frames{3 + index});
    }
}

TEST_F(Interpreter, AThrowWithOneFrameLeftOnlyResetsTiltAndRoll) {
    // The loop builds "throwMe0 0" and "throwMe0 0 1 2 3". With four frames left, tilt and roll
    // have time to align and the position decays towards its goal; with one there is no time for
    // either, and XTrans and YTrans keep their aim.
    for (int frames : {1, 4}) {
        std::string script = "throwMe0";
        for (int i = 0; i < frames; ++i)
            script += " " + std::to_string(i);
        TestCreature& pet = Playing(script);
        pet.PopScript();
        const bool thrown = frames > 1;
        EXPECT_EQ(pet.GetFudger(FudgerId::tilt).GetFudgerType(), thrown ? kFudgeAlign : kFudgeAim);
        EXPECT_EQ(pet.GetFudger(FudgerId::XTrans).GetFudgerType(),
                  thrown ? kFudgeDecay : kFudgeAim);
        EXPECT_EQ(pet.GetFudger(FudgerId::YTrans).GetFudgerType(),
                  thrown ? kFudgeDecay : kFudgeAim);
    }
}

TEST_F(Interpreter, AnAlignedStretchBringsTheSphereToThePoint) {
    // Sphere 0 is to reach the point (100, 150) over the frames between alignBallToPtGo0 and
    // alignBallToPtStop0. Four steps end on frame 4, the last one of that stretch.
    TestCreature& pet = Playing("alignBallToPtSetup3 0 100 150 alignBallToPtGo0 1 2 3 4 "
                                "alignBallToPtStop0 5");
    Play(pet, 4);
    const XTPoint<int> body = pet.GetBallPoint(0);
    // The position is in whole pixels, so it may be off by one.
    EXPECT_NEAR(body.x, 100, 1);
    EXPECT_NEAR(body.y, 150, 1);
    EXPECT_EQ(pet.GetNextBallState().frame, 4) << "the look-ahead did not cost frames";
}

TEST_F(Interpreter, ASpriteOffTheScreenIsPutBackTouchingIt) {
    // A row gives the place the creature is moved to, the edge that must end up touching the
    // screen, and where. Past the left side it is the right edge that comes back to 0.
    const struct {
        int x, y;
        int XTRect<int>::*edge;
        int expected;
    } cases[] = {{-900, 120, &XTRect<int>::right, 0},
                 {1900, 120, &XTRect<int>::left, scriptkit::kStageWidth},
                 {160, -900, &XTRect<int>::bottom, 0},
                 {160, 1900, &XTRect<int>::top, scriptkit::kStageHeight}};
    for (const auto& c : cases) {
        TestCreature& pet = Playing("0 0");
        // The first step gives the creature its rectangle around (160, 120); it is then moved by
        // hand, and the second step is the one that brings it back.
        pet.PopScript();
        XTRect<int> rect = pet.GetDrawRect();
        rect.Offset(XTPoint<int>(c.x - 160, c.y - 120));
        pet.SetDrawRect(rect);
        const int width = rect.Width();
        pet.PopScript();
        EXPECT_EQ(pet.GetDrawRect().*c.edge, c.expected) << c.x << "," << c.y;
        // An unchanged width shows that the rectangle was moved, not clipped.
        EXPECT_EQ(pet.GetDrawRect().Width(), width);
    }
    // On screen, however close to its edge, nothing moves; the screen's own edge counts
    // even where the stage rectangle (placed in the window) reaches further.
    g_ShlGlobals->stageRect =
        XTRect<int>(10, 20, 10 + scriptkit::kStageWidth, 20 + scriptkit::kStageHeight);
    // The stage rectangle ends at kStageHeight + 20, so a top of kStageHeight + 10 still lies
    // inside it but is off the screen and is pulled back to kStageHeight. A top of kStageHeight -
    // 1 leaves one row visible and stays.
    for (int top : {scriptkit::kStageHeight - 1, scriptkit::kStageHeight + 10}) {
        TestCreature& pet = Playing("0 0");
        pet.PopScript();
        XTRect<int> rect = pet.GetDrawRect();
        rect.Offset(XTPoint<int>(0, top - rect.top));
        pet.SetDrawRect(rect);
        pet.PopScript();
        EXPECT_EQ(pet.GetDrawRect().top, std::min(top, scriptkit::kStageHeight));
    }
}

TEST_F(Interpreter, NumbersOutOfRangeAreIgnoredWithATraceLine) {
    XSprite toy;
    // Each script holds a number its verb must refuse, along with the text expected in the trace.
    // Limits differ by verb: setMotionScale1 refuses 500 as too large, setMotionScale2 refuses -3
    // as negative.
    const struct {
        const char* script;
        const char* trace;
    } cases[] = {
        {"tailSetNeutral1 5", "the tail has no number 5"},
        {"tailSetWag1 9", "the tail has no number 9"},
        {"tailSetRestoreNeutral1 77", "frame 77 is not in the model"},
        {"cueCode1 40", "cue 40 out of range"},
        {"cueCode1 -3", "cue -3 out of range"},
        {"targetSprite4 focusSprite1 10 10 0", "targetSprite4: focus"},
        {"setRotationPivotBall1 99", "sphere 99"},
        {"alignBallToPtSetup3 50 0 0 alignBallToPtGo0", "sphere 50"},
        {"blendToFrame3 99 1 50", "frame 99"},
        {"blendToFrame3 1 2 500", "percent 500"},
        {"setMotionScale1 500", "setMotionScale1: scale 500"},
        {"setMotionScale2 1 -3", "setMotionScale2: scale -3"},
        {"playLayeredAction3 0 1 7", "layer 7 does not exist"},
        {"setLayeredBaseFrame2 3 -1", "Ambiguous track number"},
        {"setLayeredBaseFrame2 3 1", "you're not in a layer"},
        {"setHeadTrackMode1 4", "mode 4"},
        {"lookAtSprite1 12", "sprite token 12"},
        {"playAction2 40 1", "action 40 does not exist"},
        {"setFudgerTarget2 90 1", "smoother 90 does not exist"},
    };
    for (const auto& c : cases) {
        // Made anew for every case, before the creature plays, so a line left by an earlier case
        // cannot satisfy this one.
        modeltext::TraceLines trace;
        TestCreature& pet = Playing(std::string(c.script) + " 3");
        // The token names a real sprite, so targetSprite4 is refused for its focus size of 0 and
        // not for want of a sprite.
        pet.tokens[EScriptSpriteToken::focusSprite1] = &toy;
        const Frames frames = Play(pet, 2);
        EXPECT_TRUE(trace.Has(c.trace)) << c.script;
        // These checks run for every case: a refused verb must leave the target, pivot, tail and
        // blend as they were, even where some of its arguments were good, as in "blendToFrame3 1 2
        // 500".
        EXPECT_EQ(pet.GetTargetSprite(), nullptr) << c.script;
        EXPECT_EQ(pet.GetRotationPivot(), ScriptSprite::kNoPivot) << c.script;
        EXPECT_FALSE(pet.GetNextBallState().tailSimul) << c.script;
        EXPECT_EQ(pet.GetNextBallState().blendPercent, 0) << c.script;
    }
}

TEST_F(Interpreter, APlayCountBeyondTheStackStopsWhenTheStackIsFull) {
    modeltext::TraceLines trace;
    // Eight frames need seven plays, two frames from the first and one from each of the next six.
    // Frame 3 would turn up among them if the queue had ended sooner.
    TestCreature& pet = Playing("playAction2 1 100000 3", "action 1 from 2 to 2\nscript 4 5 end\n");
    const Frames frames = Play(pet, 8);
    // Each play after the first aligns on its first frame and shows its second.
    EXPECT_EQ(frames, (Frames{4, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_TRUE(trace.Has("the script stack is full"));
    // One partial push at most, not a line for every play asked for.
    EXPECT_LT(trace.lines.size(), 20u);
}

TEST_F(Interpreter, TailVerbsStartWagAndStopTheTail) {
    // Number 0 starts the tail and the wag keeps it going through the first frame; -1 is a valid
    // number here and stops it before the second.
    TestCreature& pet = Playing("tailSetNeutral1 0 tailSetWag1 1 0 tailSetNeutral1 -1 1");
    pet.PopScript();
    EXPECT_TRUE(pet.GetNextBallState().tailSimul);
    pet.PopScript();
    EXPECT_FALSE(pet.GetNextBallState().tailSimul);
}

TEST_F(Interpreter, F2FramesTheFocusRectangleOnTheScreen) {
    platform::testing::FakeKeyboard keyboard;
    g_ShlGlobals->keypressDebugStuff = true;
    XSprite toy;
    toy.SetDrawRect(XTRect<int>(150, 110, 170, 130));
    const struct {
        int key;
        bool framed;
    } cases[] = {
        {0, false}, {platform::VirtualKey::F1, false}, {platform::VirtualKey::F1 + 1, true}};
    for (const auto& c : cases) {
        keyboard.down = {c.key};
        XDrawPort& port = *XDrawPort::theirScreenDrawPort;
        // The port is cleared for every case, so a frame drawn for an earlier key is not counted
        // again.
        port.XFillRect(port.GetBounds(), 0);
        TestCreature& pet = Playing("targetSprite4 focusSprite1 60 40 4 0 1");
        pet.tokens[EScriptSpriteToken::focusSprite1] = &toy;
        pet.PopScript();
        const XTRect<int> focus = pet.GetFocusRect();
        // An assertion, because with an empty rectangle the loops below would count nothing and
        // the unframed cases would pass for no reason.
        ASSERT_EQ(focus.Width(), 60);
        int framed = 0; // pixels of the focus colour along the rectangle's top and left edges
        for (int x = focus.left; x < focus.right; ++x)
            framed += port.PixelRow(focus.top)[x] == 249;
        for (int y = focus.top; y < focus.bottom; ++y)
            framed += port.PixelRow(y)[focus.left] == 249;
        // Both loops count the top left corner, so a full frame gives exactly width plus height:
        // 60 + 40 = 100.
        EXPECT_EQ(framed, c.framed ? focus.Width() + focus.Height() : 0) << c.key;
    }
}

TEST_F(Interpreter, EnableSwingHangsTheBodyFromTheNamedSprite) {
    XSprite hook;
    hook.SetDrawRect(XTRect<int>(100, 40, 110, 50));
    const struct {
        const char* script;
        XSprite* swing;
    } cases[] = {{"enableSwing1 cursor 0", &hook},
                 {"enableSwing1 shelf 0", nullptr}, // a token that names no sprite
                 {"enableSwing1 cursor disableSwing0 0", nullptr}};
    for (const auto& c : cases) {
        TestCreature& pet = Playing(c.script);
        // Only the cursor token is given a sprite, so "shelf" finds none and no swing starts.
        pet.tokens[EScriptSpriteToken::cursor] = &hook;
        pet.PopScript();
        EXPECT_EQ(pet.GetSwingSprite(), c.swing) << c.script;
        // The roll smoother must swing exactly when there is a swing sprite; disableSwing0 in the
        // same frame undoes both.
        EXPECT_EQ(pet.GetFudger(FudgerId::roll).GetFudgerType() == kFudgeSwing, c.swing != nullptr)
            << c.script;
    }
}

TEST_F(Interpreter, UpdateSwingAimsRollAndTiltAtTheHangingPoint) {
    // Roll towards minus the pivot's x, tilt towards minus its y over the model's inverse
    // sine of the after-tilt (6), truncated.
    const struct {
        XTRect<int> hook;
        int roll, tilt;
    } cases[] = {{XTRect<int>(100, 40, 110, 50), -105, -7},
                 {XTRect<int>(-40, -60, -20, -40), 30, 8},
                 {XTRect<int>(-10, -10, 10, 10), 0, 0}};
    for (const auto& c : cases) {
        XSprite hook;
        hook.SetDrawRect(c.hook);
        TestCreature& pet = Playing("0 1");
        pet.SetSwingSprite(&hook);
        pet.UpdateSwing();
        for (auto [id, target] :
             {std::pair{FudgerId::roll, c.roll}, std::pair{FudgerId::tilt, c.tilt}}) {
            EXPECT_EQ(pet.GetFudger(id).GetFudgerType(), kFudgeSwing);
            EXPECT_EQ(pet.GetFudger(id).GetTarget(), target) << c.hook.left;
        }
    }
    // With no swing sprite set, UpdateSwing must leave the smoothers alone.
    TestCreature& free = Playing("0 1");
    free.UpdateSwing();
    EXPECT_NE(free.GetFudger(FudgerId::roll).GetFudgerType(), kFudgeSwing);
}

TEST_F(Interpreter, TheLightStepPosesAndSwingsWithoutReadingTheScript) {
    XSprite hook;
    hook.SetDrawRect(XTRect<int>(100, 40, 110, 50));
    TestCreature& pet = Playing("enableSwing1 cursor 0 1 2");
    pet.tokens[EScriptSpriteToken::cursor] = &hook;
    pet.PopScript();
    // Taken after one full step, so that the light step can be shown to consume no script words
    // and not to advance the frame counter.
    const int remaining = pet.GetStackRemaining();
    const int counter = pet.GetCurBallState().frameCounter;
    const XTRect<int> before = pet.GetDrawRect();
    hook.SetDrawRect(XTRect<int>(200, 80, 210, 90)); // the swing follows the hook
    // Changes the pose without the script: the light step has to pick up the new rotation although
    // the frame stays 0.
    pet.GetFudger(FudgerId::rotation).SetFudgerNow(64);
    pet.PopScriptLight();

    EXPECT_EQ(pet.GetStackRemaining(), remaining);
    EXPECT_EQ(pet.GetNextBallState().frame, 0);
    EXPECT_EQ(pet.GetNextBallState().rotation, 64);
    // The hook's middle is now at x = 205, so the roll aims at -205; the light step has updated
    // the swing.
    EXPECT_EQ(pet.GetFudger(FudgerId::roll).GetTarget(), -205);
    EXPECT_TRUE(pet.GetCurBallState().SamePose(pet.GetNextBallState()));
    EXPECT_EQ(pet.GetNextBallState().frameCounter, counter);
    EXPECT_FALSE(pet.GetDrawRect() == before) << "the rectangle follows the turned body";
}

TEST_F(Interpreter, TheHoldPointStaysPutWhileTheBodyTurns) {
    for (bool onHoldPoint : {false, true}) {
        TestCreature& pet = Playing("0 1");
        pet.PopScript();
        // A point at the body's centre would hardly move in a turn, and the two ways of stepping
        // could not be told apart.
        pet.SetShiftBall(4); // held by the nose, away from the body's centre
        const XTPoint<int> hold = pet.GetHoldPoint();
        pet.GetFudger(FudgerId::rotation).SetFudgerNow(64);
        if (onHoldPoint)
            pet.PopScriptOnHoldPoint();
        else
            pet.PopScriptLight();
        // Both steps turn the body by 64; only PopScriptOnHoldPoint also shifts the creature so
        // that the held sphere is back where it was.
        EXPECT_EQ(pet.GetHoldPoint() == hold, onHoldPoint);
        EXPECT_EQ(pet.GetCurBallState().rotation, 64);
    }
}

TEST_F(Interpreter, DownloadedScriptsGoAtTheSecondMainActionEndInARowAfterTheRequest) {
    // Main actions 1 to 3 and the toy's 100000; each case queues actions after the request
    // (and before it the ones in "earlier") and names the action that plays when the toy's
    // scripts are found gone (-1: never).
    const std::string main = "action 0 from 2 to 2\nscript 0 1 end\n"
                             "action 1 from 2 to 2\nscript 2 3 end\n"
                             "action 2 from 2 to 2\nscript 4 5 end\n"
                             "action 3 from 2 to 2\nscript 6 7 end\n";
    world.WriteProgramFile("KboFiles/Toy/Toy.scp",
                           scripttest::Bytes(Scripts("action 100000 from 2 to 2\n"
                                                     "script 8 9 end\n")));
    // In the first case the ends of 1 and 2 are the two in a row, so the scripts go as 3 starts.
    // In the second the count begins again after the toy's action: 2 and 3 complete it, and 0 is
    // playing.
    const struct {
        std::vector<int32_t> earlier;
        bool request;
        std::vector<int32_t> queue;
        int32_t playingWhenGone;
    } cases[] = {
        {{}, true, {100000, 1, 2, 3}, 3},
        {{}, true, {1, 100000, 2, 3, 0}, 0}, // the toy's action breaks the row
        {{}, false, {1, 2, 3}, -1},
        // An action end that qualified before the toy's scripts came does not count.
        {{1}, true, {2, 3, 0}, 0},
    };
    for (const auto& c : cases) {
        TestCreature& pet = Creature(Scripts(main));
        // Made before any toy scripts are loaded, this request must have no effect later; the case
        // without a second request keeps its scripts to the end.
        pet.RequestUnloadDownloadedScripts();
        for (int32_t action : c.earlier)
            pet.PushStoredAction(action, 0);
        // Eight frames let the two-frame action in "earlier" finish before the toy's scripts are
        // loaded.
        Play(pet, 8);
        ASSERT_TRUE(pet.LoadDownloadedScripts("\\KboFiles\\Toy\\Toy.scp", false, nullptr));
        if (c.request)
            pet.RequestUnloadDownloadedScripts();
        for (int32_t action : c.queue)
            pet.PushStoredAction(action, 0);
        int32_t playing = -1;
        // The longest queue has five actions of two frames, so 30 frames are enough to play it
        // out; the loop ends early once the scripts are gone.
        for (int frame = 0; frame < 30 && pet.HasDownloadedScripts(); ++frame) {
            pet.PopScript();
            // Read in the very step that dropped the scripts, so it names the action that had just
            // started.
            if (!pet.HasDownloadedScripts())
                playing = pet.GetCurAction();
        }
        EXPECT_EQ(playing, c.playingWhenGone) << c.queue.front();
        EXPECT_EQ(pet.HasDownloadedScripts(), c.playingWhenGone == -1);
    }
}
