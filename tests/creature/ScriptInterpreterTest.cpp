// The script interpreter verb by verb: what each frame shows, loops and random choices,
// cues, sounds, smoothers, layers, a dialog between two creatures, throws and alignments,
// keeping a sprite on screen, and script numbers out of range that are ignored.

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

class Interpreter : public scriptkit::ScriptWorld {
protected:
    // A creature playing one script (action 0, from neutral 2 to 2) once.
    TestCreature& Playing(const std::string& script, const std::string& more = "") {
        TestCreature& pet =
            Creature(Scripts("action 0 from 2 to 2\nscript " + script + " end\n" + more));
        pet.PushStoredAction(0, 0);
        return pet;
    }
};

} // namespace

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
        EXPECT_EQ(Play(pet, static_cast<int>(c.frames.size())), c.frames) << c.script;
    }
}

TEST_F(Interpreter, BlendToFrameBlendsTheNextPose) {
    TestCreature& pet = Playing("blendToFrame3 5 6 40");
    pet.PopScript();
    EXPECT_EQ(pet.GetNextBallState().frame, 5);
    EXPECT_EQ(pet.GetNextBallState().secondFrame, 6);
    EXPECT_EQ(pet.GetNextBallState().blendPercent, 40);
}

TEST_F(Interpreter, AQueueThatRunsOutSaysSoAndAlignsTheNextFirstFrame) {
    TestCreature& pet = Playing("0 1");
    std::vector<int> results;
    Play(pet, 3, &results);
    EXPECT_EQ(results, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(scripttest::Unread(pet.GetItsCurStack()),
              (std::vector<int32_t>{W(EScriptVerb::alignScripts0)}));
    EXPECT_EQ(pet.GetLastPushedNeutralPos(), 2);
    // The next action's first frame only aligns: its second one is shown.
    pet.PushStoredAction(0, 0);
    EXPECT_EQ(Play(pet, 1), Frames{1});
}

TEST_F(Interpreter, ACueHoldsForTheFrameInWhichItWasRead) {
    TestCreature& pet = Playing("0 cueCode1 ateFood 1 2 cueCode1 40 3");
    std::vector<bool> cued;
    for (int i = 0; i < 4; ++i) {
        pet.PopScript();
        cued.push_back(pet.IsCued(static_cast<int>(CueType::ateFood)));
    }
    EXPECT_EQ(cued, (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(pet.IsCued(40));
}

TEST_F(Interpreter, SoundVerbsPlayOneOfTheirSoundsAndNoneInASimulation) {
    TestCreature& pet = Playing("soundPlay3 -1 12 -1 0 soundQueue2 -1 4 soundPlay2 -1 -1 1 "
                                "soundSetVolume1 30 soundSetPan1 -20 soundLoop1 1 "
                                "soundPlay1 7 2");
    Play(pet, 3);
    EXPECT_EQ(pet.sounds,
              (std::vector<std::pair<unsigned, bool>>{{12, false}, {4, true}, {7, false}}));
    EXPECT_EQ(pet.DefaultSoundFX().volume, 30);
    EXPECT_EQ(pet.DefaultSoundFX().pan, -20);
    EXPECT_EQ(pet.DefaultSoundFX().loop, 1);

    TestCreature& quiet = Playing("soundPlay1 3 0 soundQueue1 2 1");
    quiet.SaveEnvironment(false);
    Play(quiet, 2);
    quiet.RestoreEnvironment();
    EXPECT_TRUE(quiet.sounds.empty());
    Play(quiet, 2);
    EXPECT_EQ(quiet.sounds.size(), 2u);
}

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
        TestCreature& pet = Playing(std::string(c.script) + " 0");
        pet.PopScript();
        const Fudger& fudger = pet.GetFudger(c.fudger);
        EXPECT_EQ(fudger.GetFudgerType(), c.directive) << c.script;
        EXPECT_EQ(fudger.GetTarget(), c.target) << c.script;
    }
}

TEST_F(Interpreter, ADriftOfTheShiftSmootherMovesTheSprite) {
    TestCreature& pet = Playing("setFudgerDrift2 12 4 0 0 0");
    pet.PopScript();
    const int left = pet.GetDrawRect().left;
    Play(pet, 2);
    EXPECT_EQ(pet.GetDrawRect().left, left + 8);
}

TEST_F(Interpreter, LookVerbsAimTheHeadAndEyes) {
    TestCreature& pet = Playing("0 lookAtLocation2 1000 -2000 1 lookFoward0 2");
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
    watcher.tokens[EScriptSpriteToken::cursor] = &cursor; // the shelf is none: the cursor
    watcher.PopScript();
    EXPECT_EQ(watcher.GetTargetHeadSprite(), &cursor);
    EXPECT_FALSE(watcher.GetEyesOnly());
    Play(watcher, 2);
    EXPECT_EQ(watcher.GetTargetHeadSprite(), nullptr);
    EXPECT_EQ(watcher.GetNextBallState().eyeTargetMode, 2);
}

TEST_F(Interpreter, AFocusTargetInsideTheFocusRectangleSetsBitOne) {
    XSprite toy;
    TestCreature& pet = Playing("targetSprite4 focusSprite1 400 400 4 0 1");
    pet.tokens[EScriptSpriteToken::focusSprite1] = &toy;
    toy.SetDrawRect(XTRect<int>(150, 110, 170, 130)); // on the creature
    EXPECT_EQ(pet.PopScript() & 2, 2);
    toy.SetDrawRect(XTRect<int>(1000, 1000, 1010, 1010));
    EXPECT_EQ(pet.PopScript() & 2, 0);
}

TEST_F(Interpreter, LayersPoseOnTopOfTheMainFrameAndRepeat) {
    TestCreature& pet = Playing("playLayeredAction3 1 2 0 0 0 0 0 0 0 0",
                                "action 1 from 2 to 2\nscript 5 cueCode1 trip 6 end\n");
    std::vector<std::pair<int32_t, int32_t>> layer;
    std::vector<bool> cued;
    for (int i = 0; i < 6; ++i) {
        pet.PopScript();
        const auto& slot = pet.GetNextBallState().diffFrames[0];
        layer.emplace_back(slot.a, slot.b);
        cued.push_back(pet.IsLayerCued(static_cast<int>(CueType::trip)));
    }
    // Base frame 5 (the first frame ahead); the script twice, then the layer goes idle.
    EXPECT_EQ(layer, (std::vector<std::pair<int32_t, int32_t>>{
                         {5, 5}, {5, 6}, {5, 5}, {5, 6}, {-1, -1}, {-1, -1}}));
    EXPECT_EQ(cued, (std::vector<bool>{false, true, false, true, false, false}));
    EXPECT_EQ(pet.GetLayer(0).baseFrame, -1);
    EXPECT_EQ(pet.GetNextBallState().frame, 0);

    TestCreature& rotating = Playing("suspendLayerRotation1 1 resumeLayerRotation1 -1 "
                                     "suspendLayerRotation1 2 0");
    rotating.PopScript();
    EXPECT_EQ(rotating.GetLayer(1).rotationSuspended, 0);
    EXPECT_EQ(rotating.GetLayer(2).rotationSuspended, 1);
    EXPECT_EQ(rotating.GetNextBallState().diffFrames[2].keepLocal, 1);
}

TEST_F(Interpreter, TwoCreaturesTalkAndTheListenerGoesOnWhenReleased) {
    const std::string scripts =
        Scripts("action 0 from 2 to 2\nscript playAction2 1 1 doneTalking1 2 11 end\n"
                "action 1 from 2 to 2 role 0\nscript 0 1 2 3 4 5 end\n"
                "action 2 from 2 to 2 role 1\nscript startLoopListen0 7 endLoop0 9 10 end\n");
    TestCreature& talker = Creature(scripts);
    TestCreature& listener = Creature(scripts);
    talker.tokens[EScriptSpriteToken::otherPet] = &listener;
    listener.tokens[EScriptSpriteToken::otherPet] = &talker;
    talker.PushStoredAction(0, 0);
    listener.PushStoredAction(2, 0);
    Frames spoken, heard;
    std::vector<int> states;
    for (int i = 0; i < 10; ++i) {
        spoken.push_back(Play(talker, 1).back());
        heard.push_back(Play(listener, 1).back());
        states.push_back(listener.GetTwoPetState());
    }
    // "doneTalking1 2": released two frames before the talk ends, after frame 4.
    EXPECT_EQ(spoken, (Frames{0, 1, 2, 3, 4, 5, 11, 11, 11, 11}));
    EXPECT_EQ(heard, (Frames{7, 7, 7, 7, 7, 9, 10, 10, 10, 10}));
    EXPECT_EQ(states[4], 2);
    EXPECT_EQ(states[5], 1);
    EXPECT_EQ(listener.GetLoopDepth(), 0);
    EXPECT_EQ(talker.GetTwoPetState(), 0);
}

TEST_F(Interpreter, AScriptStoredInOnePetIsRecalledInTheOther) {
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
        EXPECT_EQ(Play(second, 1), stored);
    }
}

TEST_F(Interpreter, AThrowWithOneFrameLeftOnlyResetsTiltAndRoll) {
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
    TestCreature& pet = Playing("alignBallToPtSetup3 0 100 150 alignBallToPtGo0 1 2 3 4 "
                                "alignBallToPtStop0 5");
    Play(pet, 4);
    const XTPoint<int> body = pet.GetBallPoint(0);
    EXPECT_NEAR(body.x, 100, 1);
    EXPECT_NEAR(body.y, 150, 1);
    EXPECT_EQ(pet.GetNextBallState().frame, 4) << "the look-ahead did not cost frames";
}

TEST_F(Interpreter, ASpriteOffTheScreenIsPutBackTouchingIt) {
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
        pet.PopScript();
        XTRect<int> rect = pet.GetDrawRect();
        rect.Offset(XTPoint<int>(c.x - 160, c.y - 120));
        pet.SetDrawRect(rect);
        const int width = rect.Width();
        pet.PopScript();
        EXPECT_EQ(pet.GetDrawRect().*c.edge, c.expected) << c.x << "," << c.y;
        EXPECT_EQ(pet.GetDrawRect().Width(), width);
    }
    // On screen, however close to its edge, nothing moves; the screen's own edge counts
    // even where the stage rectangle (placed in the window) reaches further.
    g_ShlGlobals->stageRect =
        XTRect<int>(10, 20, 10 + scriptkit::kStageWidth, 20 + scriptkit::kStageHeight);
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
        {"playLayeredAction3 0 1 7", "layer 7 does not exist"},
        {"setLayeredBaseFrame2 3 -1", "Ambiguous track number"},
        {"setLayeredBaseFrame2 3 1", "you're not in a layer"},
        {"setHeadTrackMode1 4", "mode 4"},
        {"lookAtSprite1 12", "sprite token 12"},
        {"playAction2 40 1", "action 40 does not exist"},
        {"setFudgerTarget2 90 1", "smoother 90 does not exist"},
    };
    for (const auto& c : cases) {
        modeltext::TraceLines trace;
        TestCreature& pet = Playing(std::string(c.script) + " 3");
        pet.tokens[EScriptSpriteToken::focusSprite1] = &toy;
        const Frames frames = Play(pet, 2);
        EXPECT_TRUE(trace.Has(c.trace)) << c.script;
        EXPECT_EQ(pet.GetTargetSprite(), nullptr) << c.script;
        EXPECT_EQ(pet.GetRotationPivot(), ScriptSprite::kNoPivot) << c.script;
        EXPECT_FALSE(pet.GetNextBallState().tailSimul) << c.script;
        EXPECT_EQ(pet.GetNextBallState().blendPercent, 0) << c.script;
    }
}

TEST_F(Interpreter, TailVerbsStartWagAndStopTheTail) {
    TestCreature& pet = Playing("tailSetNeutral1 0 tailSetWag1 1 0 tailSetNeutral1 -1 1");
    pet.PopScript();
    EXPECT_TRUE(pet.GetNextBallState().tailSimul);
    pet.PopScript();
    EXPECT_FALSE(pet.GetNextBallState().tailSimul);
}
