// Queuing actions: transition chains between neutral postures, the words an action
// becomes on the stack, layers, nested stacks and the resets that cut a queue short.

#include "creature/ScriptQueues.h"
#include "creature/ScriptActions.h"
#include "tests/creature/ScriptTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scripttest::FakeHost;
using scripttest::Image;
using scripttest::Unread;
using scripttest::W;
using V = std::vector<int32_t>;

namespace {

constexpr int32_t kStart = W(EScriptVerb::actionStart1);
constexpr int32_t kPos = W(EScriptVerb::startPos);
constexpr int32_t kAlign = W(EScriptVerb::alignScripts0);
constexpr int32_t kDone = W(EScriptVerb::actionDone0);

// Neutral ring 2 -> 3 -> 4 -> 5 -> 2; 0 default, 1 the any-neutral code. Action 0 runs
// from 3 to 4 but is no transition: it must never stand in for a missing 3 -> 4 cell.
const char* const kScripts =
    "neutrals 8\ndefault 0\nany 1\nextra 0\n"
    "action 0 from 3 to 4\nscript 9 end\n"
    "action 1 from 2 to 3 transition 1\nscript 20 end\n"
    "action 2 from 3 to 4 transition 1\nscript 30 end\n"
    "action 3 from 4 to 5 transition 1\nscript 40 end\n"
    "action 4 from 5 to 2 transition 1\nscript 50 end\n"
    "action 5 from 5 to 5 glue -2\nscript 60 lookAtLocation2 7 8 61 62 end\nscript 63 end\n"
    "action 6 from 5 to 5\nscript 64 65 66 67 end\n"
    "action 7 from 2 to 1\nscript 70 end\n"
    "action 8 from 1 to 2\nscript sequence2 10 7 sequenceToEnd1 100 sequenceToStart1 103 end\n"
    "action 9 from 6 to 7 transition 1\nscript 90 end\n"
    "action 10 from 7 to 3 transition 1\nscript 91 end\n";

class Queues : public ::testing::Test {
protected:
    Queues() {
        queues.InitStacks(200, 6, 5);
        actions.Merge(Image(kScripts), nullptr, "test", nullptr);
        queues.ResetStack(2, 5);
        queues.GetItsCurStack().Reset();
        Run().lastPushedNeutral = Run().currentNeutral = 2;
    }
    ScriptQueues::RunState& Run() { return queues.GetRunState(); }
    V Words() { return Unread(queues.GetItsCurStack()); }

    FakeHost host;
    ScriptActions actions;
    ScriptQueues queues{actions, host};
};

} // namespace

TEST_F(Queues, ActionIsPushedBehindItsTransitionChain) {
    EXPECT_EQ(queues.PushStoredAction(5, 0), 0);
    EXPECT_EQ(Words(), (V{kStart, 1, kPos, 20, kAlign,
                          kDone, // 2 -> 3
                          kStart, 2, kPos, 30, kAlign,
                          kDone, // 3 -> 4
                          kStart, 3, kPos, 40, kAlign,
                          kDone,                                                // 4 -> 5
                          kStart, 5, kPos, 60, W(EScriptVerb::lookAtLocation2), // the action
                          7,      8, 61,   62, kAlign,
                          kDone}));
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 5);

    // From the neutral it starts in, nothing is pushed before it; the index wraps.
    queues.GetItsCurStack().Reset();
    EXPECT_EQ(queues.PushStoredAction(5, 3), 1);
    EXPECT_EQ(Words(), (V{kStart, 5, kPos, 63, kAlign, kDone}));
    EXPECT_EQ(queues.PushStoredAction(99, 0), -1);
    EXPECT_EQ(queues.GetStackRemaining(), 6);
}

TEST_F(Queues, ChainSearchTakesTheFirstChainAndNeverAnEmptyCell) {
    struct Case {
        int32_t from;
        int32_t to;
        bool found;
        V chain;
    };
    const std::vector<Case> cases = {
        {2, 3, true, {1, -1, -1, -1, -1}},
        {2, 4, true, {1, 2, -1, -1, -1}},
        {3, 2, true, {2, 3, 4, -1, -1}},
        {6, 2, true, {9, 10, 2, 3, 4}}, // four intermediate neutrals
        {2, 6, false, {-1, -1, -1, -1, -1}},
        {2, 99, false, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        TransitionTable::Chain chain;
        EXPECT_EQ(queues.BuildTransition(chain, c.from, c.to), c.found) << c.from << c.to;
        EXPECT_EQ(V(chain.begin(), chain.end()), c.chain) << c.from << " to " << c.to;
    }

    // Without the 3 -> 4 transition, 2 -> 5 has no chain: the empty 3 -> 4 cell would
    // connect through action 0 (3 to 4) if an empty cell were taken for it.
    ScriptFileImage image = Image(kScripts);
    image.actions[2].transition = 0;
    actions.Merge(image, nullptr, "test", nullptr);
    TransitionTable::Chain chain;
    EXPECT_FALSE(queues.BuildTransition(chain, 2, 5));
}

TEST_F(Queues, ExtraNeutralsComeAfterEveryMainOne) {
    ScriptFileImage toy = Image("neutrals 8\ndefault 0\nany 1\nextra 1\n"
                                "action 100000 from 2 to 20000 transition 1\nscript 1 end\n"
                                "action 100001 from 20000 to 4 transition 1\nscript 2 end\n"
                                "action 100002 from 20000 to 6 transition 1\nscript 2 end\n");
    actions.MergeDownloaded(toy, "toy");
    TransitionTable::Chain chain;
    ASSERT_TRUE(queues.BuildTransition(chain, 2, 4));
    EXPECT_EQ(V(chain.begin(), chain.begin() + 2), (V{1, 2})); // through 3, not 20000
    ASSERT_TRUE(queues.BuildTransition(chain, 2, 6));
    EXPECT_EQ(V(chain.begin(), chain.begin() + 2), (V{100000, 100002}));
}

TEST_F(Queues, DefaultAnyAndSuppressedNeutralsPushNoTransition) {
    // To the default neutral: none, and the queue counts as ending there.
    EXPECT_FALSE(queues.PushTransitionToNeutralPos(0));
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 0);
    EXPECT_FALSE(queues.PushTransitionToNeutralPos(4));
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 0);

    // An action ending in the any-neutral code leaves the last pushed neutral alone.
    Run().lastPushedNeutral = 2;
    queues.PushStoredAction(7, 0);
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 2);
    EXPECT_FALSE(queues.PushTransitionToNeutralPos(1));

    // Suppressed until an action that ends in a real neutral is pushed.
    queues.GetItsCurStack().Reset();
    queues.SupressNextAutoTransition();
    queues.PushStoredAction(7, 0); // ends in "any": the flag stays
    queues.PushStoredAction(5, 0);
    const V words = Words();
    ASSERT_EQ(words.size(), 6u + 11u); // action 7, action 5: no transition between them
    EXPECT_EQ(V(words.begin() + 6, words.begin() + 8), (V{kStart, 5}));
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 5);
    EXPECT_FALSE(Run().suppressNextAutoTransition);
    EXPECT_TRUE(queues.PushTransitionToNeutralPos(2));
}

TEST_F(Queues, SequencesExpandWhenPushed) {
    host.flags = {{100, 0}, {101, 0}, {102, 2}, {103, 1}};
    Run().lastPushedNeutral = 1;
    queues.PushStoredAction(8, 0);
    EXPECT_EQ(Words(), (V{kStart, 8, kPos, 10, 9, 8, 7, 100, 101, 102, 103, kAlign, kDone}));

    // A run without a flagged end stops where the model's frames stop; a range longer than
    // the stack fills it and drops the rest instead of failing.
    queues.GetItsCurStack().Reset();
    host.flags = {{100, 0}, {101, 0}};
    const V elements = {W(EScriptVerb::sequenceToEnd1), 100, W(EScriptVerb::sequence2), 0, 100000,
                        W(EScriptVerb::endPos)};
    queues.PushScriptElements(elements);
    EXPECT_EQ(queues.GetStackRemaining(), 200);
    const V words = Words();
    EXPECT_EQ(V(words.begin(), words.begin() + 4), (V{100, 101, 0, 1}));
}

TEST_F(Queues, FramesAheadInTheCurrentAction) {
    queues.PushStoredAction(5, 0);
    queues.GetItsCurStack().SetStackPtr(18);                 // at action 5's "actionStart1"
    EXPECT_EQ(queues.GetNumFramesRemainingInCurAction(), 3); // operands 7 and 8 are no frames
    int32_t first = 0;
    int32_t last = 0;
    queues.GetFirstAndLastFrames(first, last);
    EXPECT_EQ(first, 60);
    EXPECT_EQ(last, 62);
    queues.GetItsCurStack().Reset();
    queues.GetFirstAndLastFrames(first, last);
    EXPECT_EQ(first, -1);
}

TEST_F(Queues, LayeredActions) {
    queues.PushLayeredAction(6, 0, 0, 1, -1); // repeat 0: nothing
    EXPECT_EQ(queues.GetLayer(1).baseFrame, -1);
    EXPECT_EQ(queues.GetLayeredFramesRemaining(1), 0);
    queues.PushLayeredAction(6, 0, 2, 9, -1); // no layer 9
    queues.PushLayeredAction(6, 0, 2, 1, -1);
    EXPECT_EQ(Unread(queues.GetLayerStack(1)),
              (V{W(EScriptVerb::setLayeredBaseFrame2), -1, 1, kPos, 64, 65, 66, 67}));
    EXPECT_EQ(queues.GetLayer(1).baseFrame, 0);
    EXPECT_EQ(queues.GetLayer(1).repeat, 2);
    EXPECT_EQ(queues.GetLayeredFramesRemaining(1), 1);
    EXPECT_EQ(queues.GetStackRemaining(), 0); // no transition, nothing on the main stack

    queues.ResetAllLayeredActions();
    EXPECT_EQ(queues.GetLayer(1).baseFrame, -1);
    EXPECT_EQ(queues.GetLayeredFramesRemaining(1), 0);
    EXPECT_EQ(host.clearedLayers, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Queues, ResetFinishesOrCutsByTheAction) {
    Run().lastPushedNeutral = 5;
    Run().currentNeutral = 5;
    queues.PushStoredAction(6, 0);
    queues.PushStoredAction(5, 0);
    auto play = [&](int32_t action, int framesPlayed) {
        Run().currentAction = action;
        Run().framesInAction = framesPlayed;
        queues.GetItsCurStack().SetStackPtr(3 + framesPlayed); // past actionStart1, startPos
    };

    // Action 6 (glue -1) has played two frames: it finishes, the action behind it goes.
    play(6, 2);
    queues.ResetStack(1, 5);
    EXPECT_EQ(Words(), (V{66, 67, kAlign, kDone, W(EScriptVerb::disableFudgeAim1), 0,
                          W(EScriptVerb::resumeLayerRotation1), -1, kAlign}));
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 5);

    // In its first frame it is cut; the frames ahead are kept for blending out of it.
    queues.GetItsCurStack().Reset();
    queues.PushStoredAction(6, 0);
    play(6, 1);
    queues.ResetStack(1, 2);
    EXPECT_EQ(Words(),
              (V{kDone, W(EScriptVerb::disableFudgeAim1), 0, W(EScriptVerb::glueScriptsBall1), 0}));
    EXPECT_EQ(Run().collectedCount, 2);
    EXPECT_EQ(V(Run().collected.begin(), Run().collected.begin() + 2), (V{65, 66}));
    EXPECT_EQ(host.blendClears, 2); // the set-up reset and this one

    // Type 2 keeps no frames to blend.
    queues.GetItsCurStack().Reset();
    queues.PushStoredAction(5, 0);
    play(5, 2);
    queues.ResetStack(2, 5);
    EXPECT_EQ(Run().collectedCount, 0);
    EXPECT_EQ(queues.GetCurNeutralPos(), 5);
}

TEST_F(Queues, NestedStacksKeepTheirNeutralAndAction) {
    Run().currentAction = 6;
    queues.PushStoredAction(1, 0);
    for (int level = 1; level < 6; ++level)
        queues.PushStackList();
    EXPECT_EQ(queues.GetStackListDepth(), 5);
    queues.PushStackList(); // only six stacks: refused
    EXPECT_EQ(queues.GetStackListDepth(), 5);
    EXPECT_EQ(queues.GetStackRemaining(), 0);
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 2); // the current neutral
    for (int level = 5; level > 0; --level)
        queues.PopStackList();
    EXPECT_EQ(queues.GetLastPushedNeutralPos(), 3);
    EXPECT_EQ(Run().currentAction, 6);
    EXPECT_EQ(queues.GetStackRemaining(), 6);

    // Finishing from a nested level brings its stack down to level 0.
    queues.PushStackList();
    queues.PushStoredAction(2, 0);
    queues.ResetStack(0, 5);
    EXPECT_EQ(queues.GetStackListDepth(), 0);
    EXPECT_EQ(Words(), (V{kStart, 1, kPos, 20, kAlign, kDone, W(EScriptVerb::disableFudgeAim1), 0,
                          W(EScriptVerb::resumeLayerRotation1), -1, kAlign}));
}

TEST_F(Queues, ReleasingAWaitingSpriteEndsItsWait) {
    Run().lastPushedNeutral = 5;
    queues.PushStoredAction(6, 0);
    Run().currentAction = 6;
    Run().twoPetState = 2;
    Run().dialogDepth = 0;
    Run().dialogReadPos = 4;
    queues.StopWaitingForOtherPet(nullptr);
    EXPECT_EQ(Run().twoPetState, 1);
    EXPECT_EQ(queues.GetStackListDepth(), 1);
    EXPECT_EQ(Words(), (V{kDone, W(EScriptVerb::glueScripts0)}));
    EXPECT_EQ(queues.GetStack(0).GetStackPtr(), 4);
    EXPECT_EQ(Run().collectedCount, 4); // the frames ahead, at most 5

    queues.StopWaitingForOtherPet(nullptr); // state 1: nothing
    EXPECT_EQ(queues.GetStackListDepth(), 1);
}
