/*
 * Turns action scripts into words on a list of stacks, ready to be read in order, and decides what
 * survives when an action is cut short. An action is pushed with any transition first, then its
 * start verb, its expanded script and its closing verbs. Nested levels share one run state, and
 * the stack at the current depth receives the words; layered actions have a separate stack per
 * layer. InitStacks has to come before pushing, since it creates the stacks and fills the random
 * table, and LoadScripts then sets the starting neutrals. The neutral last pushed links one action
 * to the next, so pushes and resets must keep it in step with the stack.
 */
#include "creature/ScriptQueues.h"

#include "creature/ScriptVerbs.h"
#include "engine/XApex.h"
#include "engine/XTrace.h"
#include "platform/Chance.h"

#include <algorithm>
#include <utility>

using ScriptWords::Is;
using ScriptWords::IsFrame;
using ScriptWords::Word;

namespace {

// The words still to be read on a stack.
std::span<const int32_t> Ahead(Stack& stack) {
    // The result is a view into the stack's own memory, from the read position on. Finish with it
    // before pushing to, compressing or resetting that stack.
    if (stack.StackRemaining() <= 0)
        return {};
    return {stack.GetStackMemPtr() + stack.GetStackPtr(),
            static_cast<size_t>(stack.StackRemaining())};
}

// Calls frame (value) for every frame word ahead until a verb that stop accepts; returns
// the position of that verb in words, or words.size(). A "rand2" where a verb belongs is a
// random frame, counted by its low end.
template <typename Stop, typename Frame>
size_t ScanFrames(std::span<const int32_t> words, Stop stop, Frame frame) {
    size_t at = 0;
    while (at < words.size()) {
        const int32_t word = words[at];
        if (stop(word))
            return at;
        if (IsFrame(word))
            frame(word);
        else if (Is(word, EScriptVerb::rand2))
            frame(at + 1 < words.size() ? words[at + 1] : 0);
        // Steps over a verb together with its operands, so an operand is not counted as a frame. A
        // negative result ends the scan, and the caller then gets words.size(), as if no stop verb
        // had been found.
        long next = ScriptWords::SkipVerb(words, at);
        if (next < 0)
            break;
        at = static_cast<size_t>(next);
    }
    return words.size();
}

bool EndsAction(int32_t word) {
    return Is(word, EScriptVerb::actionDone0);
}
// Also accepts the point where interruptions are allowed again, so a reset can leave an action
// before its real end. The frame counts use EndsAction instead and look past such points.
bool EndsActionOrInterruptible(int32_t word) {
    return Is(word, EScriptVerb::actionDone0) || Is(word, EScriptVerb::interruptionsEnable0);
}

// Pushes when the stack has room; a full stack drops the word with a trace instead of
// failing in the middle of a frame.
bool PushWord(Stack& stack, int32_t word) {
    if (stack.GetStackSize() >= stack.GetCapacity()) {
        XTrace("###WARNING:  script stack full (%d words), word dropped", stack.GetCapacity());
        return false;
    }
    stack.Push(word);
    return true;
}

} // namespace

ScriptQueues::ScriptQueues(ScriptActions& actions, ScriptHost& host)
    : itsActions(actions), itsHost(host) {}

// Replaces the stacks of both kinds, so references to old ones become invalid. Each nesting level
// and each layer gets its own stack of stackWords words. The random table is filled here, before
// ScriptRand can draw from it.
void ScriptQueues::InitStacks(int stackWords, int stackCount, int layerCount) {
    itsStacks.clear();
    itsLayerStacks.clear();
    for (int i = 0; i < stackCount; ++i) {
        itsStacks.push_back(std::make_unique<Stack>());
        itsStacks.back()->InitStack(stackWords);
    }
    for (int i = 0; i < layerCount; ++i) {
        itsLayerStacks.push_back(std::make_unique<Stack>());
        itsLayerStacks.back()->InitStack(stackWords);
    }
    itsLayers.assign(static_cast<size_t>(layerCount), Layer{});
    itsDepth = 0;
    for (int32_t& entry : itsRandom)
        entry = XRand();
    itsRandomPos = 0;
}

// Draws from the prepared table in a ring, so the values repeat after kRandomCount draws unless
// the table is refilled. LoadScripts only moves the starting position.
int ScriptQueues::ScriptRand() {
    const int value = itsRandom[static_cast<size_t>(itsRandomPos)];
    itsRandomPos = (itsRandomPos + 1) % kRandomCount;
    return value;
}

void ScriptQueues::LoadScripts(const char* masterPath, const char* childPath,
                               std::span<const unsigned char> buffer, const XLibraryList* list) {
    itsRandomPos = XRand() % kRandomCount;
    for (Layer& layer : itsLayers)
        layer.value = -1;
    itsActions.Load(masterPath, childPath, buffer, list);
    ResetStack(2, 5);
    // Must follow ResetStack, which derives these neutrals from the action that was running before
    // the load and would overwrite them.
    itsRun.lastPushedNeutral = itsActions.GetDefaultNeutral();
    itsRun.currentNeutral = itsActions.GetDefaultNeutral();
    itsRun.currentAction = -1;
    itsHost.ScriptsLoaded();
}

// Replaces any earlier download. Frames are loaded before the scripts are merged, and a thrown
// error in either step unloads both, so no half-loaded set remains. The error does not reach the
// caller: it is kept in lastClearedError, theirError is cleared, and the result tells whether
// downloaded scripts are present.
bool ScriptQueues::LoadDownloadedScripts(const char* path, bool withFrames,
                                         const XLibraryList* list) {
    UnloadDownloadedScripts();
    try {
        if (withFrames)
            itsHost.LoadDownloadedFrames(path, list);
        std::optional<ScriptFileImage> image = ScriptActions::ReadScriptFile(path, list, true);
        itsActions.MergeDownloaded(*image, path);
    } catch (ErrorType error) {
        UnloadDownloadedScripts();
        XApex::lastClearedError = error;
        XApex::theirError = ErrNone;
    }
    return itsActions.HasDownloadedScripts();
}

void ScriptQueues::UnloadDownloadedScripts() {
    itsActions.UnloadDownloaded();
    itsHost.UnloadDownloadedFrames();
}

void ScriptQueues::Push(Stack& stack, EScriptVerb verb) {
    PushWord(stack, Word(verb));
}

// Returns the index of the script variant used, or -1 when nothing was pushed. Passing -1 as
// scriptIndex picks a variant at random.
int ScriptQueues::PushStoredAction(int32_t action, int scriptIndex, bool) {
    if (!itsActions.IsLoaded() || itsStacks.empty())
        return -1;
    const ActionRecord* record = itsActions.GetAction(action);
    if (!record) {
        XTrace("###WARNING:  action %d does not exist, not pushed", static_cast<int>(action));
        return -1;
    }
    if (scriptIndex == -1)
        scriptIndex = ScriptRand();
    // Wraps the index into 0 to scriptCount - 1. The remainder takes the sign of the dividend,
    // hence the correction: with 3 scripts, 7 becomes 1, and -2 stays -2 and is then raised to 1.
    scriptIndex %= record->scriptCount;
    if (scriptIndex < 0)
        scriptIndex += record->scriptCount;
    const int32_t toNeutral = record->toNeutral;
    std::span<const int32_t> script = itsActions.GetScript(action, scriptIndex);

    // Goes first so that the transition's words lie ahead of this action's, and because it
    // compares against the neutral left by the previous push, which is replaced further down.
    PushTransitionToAction(action);
    Stack& stack = GetItsCurStack();
    Push(stack, EScriptVerb::actionStart1);
    PushWord(stack, action);
    // From "startPos" up to its "endPos", which stays behind.
    PushScript(script, static_cast<int>(script.size()) - 1, stack);
    Push(stack, EScriptVerb::alignScripts0);
    Push(stack, EScriptVerb::actionDone0);
    // An action that may end in any neutral gives no new position, so the previous neutral stays
    // valid for the next transition and a pending suppression remains in force.
    if (toNeutral != itsActions.GetAnyNeutral()) {
        itsRun.suppressNextAutoTransition = false;
        itsRun.lastPushedNeutral = toNeutral;
    }
    return scriptIndex;
}

bool ScriptQueues::PushTransitionToAction(int32_t action) {
    const ActionRecord* record = itsActions.GetAction(action);
    return record && PushTransitionToNeutralPos(record->fromNeutral);
}

// Returns true only when a chain was found and its actions were handed to PushStoredAction. That
// method calls back here for each link, but a link that starts in the neutral left by the one
// before takes the early return, which ends the recursion.
bool ScriptQueues::PushTransitionToNeutralPos(int32_t neutral) {
    const int32_t from = itsRun.lastPushedNeutral;
    const int32_t any = itsActions.GetAnyNeutral();
    if (neutral == from || itsRun.suppressNextAutoTransition || neutral == any || from == any)
        return false;
    // Moves to or from the default neutral need no linking actions; only the recorded position
    // changes.
    if (neutral == itsActions.GetDefaultNeutral() || from == itsActions.GetDefaultNeutral()) {
        itsRun.lastPushedNeutral = itsActions.GetDefaultNeutral();
        return false;
    }
    TransitionTable::Chain chain;
    if (!BuildTransition(chain, from, neutral)) {
        XTrace("###WARNING:  no transition for %d to %d", static_cast<int>(from),
               static_cast<int>(neutral));
        return false;
    }
    // The chain has a fixed form in which -1 marks the end of the used entries.
    for (int32_t action : chain) {
        if (action == -1)
            break;
        PushStoredAction(action, -1);
    }
    return true;
}

bool ScriptQueues::BuildTransition(TransitionTable::Chain& out, int32_t from, int32_t to) const {
    return itsActions.GetTransitions().BuildTransition(out, from, to, itsActions);
}

// Queues an action on a layer's own stack, independent of the main level list. A repeat of 0 is a
// no-op, and a bad layer or action is refused before any layer state changes.
void ScriptQueues::PushLayeredAction(int32_t action, int scriptIndex, int repeat, int layer,
                                     int32_t baseFrame) {
    if (!itsActions.IsLoaded() || repeat == 0)
        return;
    if (layer < 0 || layer >= GetLayerCount() || !itsActions.IsOKAction(action)) {
        XTrace("###WARNING:  layered action %d on layer %d refused", static_cast<int>(action),
               layer);
        return;
    }
    const ActionRecord* record = itsActions.GetAction(action);
    Layer& state = GetLayer(layer);
    state.repeat = repeat;
    state.action = action;
    if (scriptIndex == -1)
        scriptIndex = ScriptRand();
    std::span<const int32_t> script =
        itsActions.GetScript(action, scriptIndex % record->scriptCount);
    Stack& stack = GetLayerStack(layer);
    stack.Compress();
    // The base frame and layer number are the operands of setLayeredBaseFrame2, so they must
    // follow it directly and in this order, ahead of the script's words.
    Push(stack, EScriptVerb::setLayeredBaseFrame2);
    PushWord(stack, baseFrame);
    PushWord(stack, layer);
    PushScript(script, static_cast<int>(script.size()) - 1, stack);
    // ResetLayeredAction leaves -1 here; a layer with a queued action has a base frame of at least
    // 0.
    if (state.baseFrame < 0)
        state.baseFrame = 0;
}

// Empties the layer's stack and clears its pending pose frame along with its state, so nothing
// queued earlier on this layer is played after the reset.
void ScriptQueues::ResetLayeredAction(int layer) {
    if (layer < 0 || layer >= GetLayerCount())
        return;
    GetLayerStack(layer).Reset();
    Layer& state = GetLayer(layer);
    state.baseFrame = -1;
    itsHost.ClearNextPoseLayerFrame(layer);
    state.repeat = 0;
    state.rotationSuspended = 0;
}

void ScriptQueues::ResetAllLayeredActions() {
    for (int layer = 0; layer < GetLayerCount(); ++layer)
        ResetLayeredAction(layer);
}

// Despite the return type this is a yes or no answer: 1 if a frame lies ahead on the layer,
// otherwise 0. The stop test accepts nothing, so the scan runs through to the end of the words.
int ScriptQueues::GetLayeredFramesRemaining(int layer) {
    if (layer < 0 || layer >= GetLayerCount())
        return 0;
    bool any = false;
    ScanFrames(
        Ahead(GetLayerStack(layer)), [](int32_t) { return false; }, [&](int32_t) { any = true; });
    return any ? 1 : 0;
}

// Counts frames up to the next actionDone0 on the current level, or up to the end of the stack if
// there is none.
int ScriptQueues::GetNumFramesRemainingInCurAction() {
    if (itsStacks.empty())
        return 0;
    int count = 0;
    ScanFrames(Ahead(GetItsCurStack()), EndsAction, [&](int32_t) { ++count; });
    return count;
}

// Both results stay -1 when no frame lies ahead. For the words 10, 11, 12, actionDone0 they are 10
// and 12; with a single frame they are equal.
void ScriptQueues::GetFirstAndLastFrames(int32_t& first, int32_t& last) {
    first = -1;
    last = -1;
    if (itsStacks.empty())
        return;
    bool any = false;
    ScanFrames(Ahead(GetItsCurStack()), EndsAction, [&](int32_t frame) {
        if (!any)
            first = frame;
        any = true;
        last = frame;
    });
}

// Reads one operand, which may be a plain number or a rand2 range, and moves position past it. On
// a truncated script it returns 0 and sets position to the end, so the caller's loop stops.
int32_t ScriptQueues::ReadNextScriptNumber(std::span<const int32_t> words, size_t& position) {
    if (position >= words.size()) {
        XTrace("###WARNING:  script ends inside a verb's operands");
        position = words.size();
        return 0;
    }
    const int32_t word = words[position];
    if (!Is(word, EScriptVerb::rand2)) {
        ++position;
        return word;
    }
    if (position + 3 > words.size()) {
        XTrace("###WARNING:  script ends inside a rand2 range");
        position = words.size();
        return 0;
    }
    const int64_t lo = words[position + 1];
    const int64_t hi = words[position + 2];
    position += 3;
    // Both ends of the range are included: for 10 to 14 and a draw of 7, 7 % 5 is 2, giving 12.
    // The minimum divisor of 1 avoids dividing by zero and makes a reversed range yield lo. The
    // 64-bit operands keep hi - lo + 1 from overflowing.
    return static_cast<int32_t>(lo + ScriptRand() % std::max<int64_t>(hi - lo + 1, 1));
}

// Expands sequences into single frames and copies other words unchanged, so a rand2 outside a
// sequence stays unresolved on the stack. A positive count limits the words read; zero or less
// means read up to endPos. Callers passing size - 1 therefore still stop correctly for a script
// that holds just endPos. The first word that finds no room ends the whole expansion.
void ScriptQueues::PushScript(std::span<const int32_t> words, int count, Stack& stack) {
    stack.Compress();
    const bool untilEnd = count <= 0;
    if (!untilEnd)
        words = words.first(std::min(words.size(), static_cast<size_t>(count)));
    size_t at = 0;
    bool room = true;
    while (at < words.size() && room) {
        const int32_t word = words[at];
        if (untilEnd && Is(word, EScriptVerb::endPos))
            break;
        if (Is(word, EScriptVerb::sequence2)) {
            ++at;
            const int64_t a = ReadNextScriptNumber(words, at);
            const int64_t b = ReadNextScriptNumber(words, at);
            // The direction follows the operands, both ends included: 5 and 3 give 5, 4, 3, and
            // equal operands give one frame. The end test comes before the step, so the loop
            // cannot run past b.
            const int64_t step = b < a ? -1 : 1;
            for (int64_t frame = a; room; frame += step) {
                room = PushWord(stack, static_cast<int32_t>(frame));
                if (frame == b)
                    break;
            }
        } else if (Is(word, EScriptVerb::sequenceToEnd1) ||
                   Is(word, EScriptVerb::sequenceToStart1)) {
            const bool forward = Is(word, EScriptVerb::sequenceToEnd1);
            ++at;
            // A run ends at the frame flagged as its last (forward) or first (backward).
            const int stopFlag = forward ? 2 : 1;
            for (int64_t frame = ReadNextScriptNumber(words, at);
                 room && frame >= 0 && frame < ScriptWords::kFirstVerb; frame += forward ? 1 : -1) {
                const int flags = itsHost.GetScriptFrameFlags(static_cast<int32_t>(frame));
                if (flags < 0) {
                    XTrace("###WARNING:  sequence runs past the model's frames at %d",
                           static_cast<int>(frame));
                    break;
                }
                // Pushed before the flag is tested, so the flagged frame itself is part of the
                // run.
                room = PushWord(stack, static_cast<int32_t>(frame));
                if (flags & stopFlag)
                    break;
            }
        } else {
            // A verb goes with its operands, so that no operand is taken for a verb.
            long next = ScriptWords::SkipVerb(words, at);
            const size_t end = next < 0 ? words.size() : static_cast<size_t>(next);
            for (; at < end && room; ++at)
                room = PushWord(stack, words[at]);
        }
    }
}

// Takes a raw list of at most kMaxElements words, cut at the first endPos if there is one. It adds
// no transition, start verb or closing verbs, and does not update the last pushed neutral.
void ScriptQueues::PushScriptElements(std::span<const int32_t> words) {
    if (itsStacks.empty())
        return;
    size_t count = std::min(words.size(), static_cast<size_t>(kMaxElements));
    for (size_t i = 0; i < count; ++i)
        if (Is(words[i], EScriptVerb::endPos)) {
            count = i;
            break;
        }
    // A count of 0 would switch PushScript to its other mode, reading up to endPos, so an empty
    // list is not passed on.
    if (count > 0)
        PushScript(words, static_cast<int>(count), GetItsCurStack());
}

// Opens a nested level. The neutral and action are saved in the stack being left, where
// PopStackList finds them, and the new level starts empty from the current neutral. With 4 stacks,
// depth 3 is the deepest, and a further push is refused.
void ScriptQueues::PushStackList() {
    if (itsDepth + 1 >= GetStackCount()) {
        XTrace("###ERROR:stack list overflow!");
        return;
    }
    Stack& current = GetItsCurStack();
    current.SetLastPushedNeutralPos(itsRun.lastPushedNeutral);
    current.SetCurAction(itsRun.currentAction);
    ++itsDepth;
    GetItsCurStack().Reset();
    itsRun.lastPushedNeutral = itsRun.currentNeutral;
}

void ScriptQueues::PopStackList() {
    if (itsDepth == 0) {
        XTrace("###WARNING:  stack list popped at depth 0");
        return;
    }
    // The depth drops first, because the saved values are in the stack being returned to. The
    // abandoned level keeps its words until PushStackList resets it on reuse.
    --itsDepth;
    Stack& current = GetItsCurStack();
    itsRun.lastPushedNeutral = current.GetLastPushedNeutralPos();
    itsRun.currentAction = current.GetCurAction();
}

// The any-neutral value is a wildcard, not a position to start a transition from, so it is
// replaced by the neutral currently held.
int32_t ScriptQueues::RealNeutral(int32_t neutral) const {
    return neutral == itsActions.GetAnyNeutral() ? itsRun.currentNeutral : neutral;
}

// Returns the number of frames ahead, even beyond those stored. With 8 ahead and keep at 5 it
// returns 8 and stores the first 5. Reading of the collected frames restarts at 0.
int ScriptQueues::CollectFramesAhead(int keep) {
    int count = 0;
    int kept = 0;
    ScanFrames(Ahead(GetItsCurStack()), EndsActionOrInterruptible, [&](int32_t frame) {
        if (kept < keep && kept < kMaxCollected)
            itsRun.collected[static_cast<size_t>(kept++)] = frame;
        ++count;
    });
    itsRun.collectedCount = kept;
    itsRun.collectedRead = 0;
    return count;
}

// Type 0 lets the current action run out, type 2 cuts it off at once, and type 1 chooses between
// the two. maxFrames matters only for a type 1 reset that interrupts: it limits how many collected
// frames are kept.
void ScriptQueues::ResetStack(int type, int maxFrames) {
    if (itsStacks.empty())
        return;
    itsRun.loopDepth = 0;
    itsRun.twoPetState = 0;
    switch (type) {
    case 0:
        ResetStackFinish();
        break;
    case 1: {
        const ActionRecord* record = itsActions.GetAction(itsRun.currentAction);
        // An action with a glueBall other than -2, or one marked as a transition, is played out
        // once framesInAction exceeds 1. Before that, it can still be interrupted.
        const bool mustFinish = record && (record->glueBall != -2 || record->transition != 0);
        if (mustFinish && itsRun.framesInAction > 1)
            ResetStackFinish();
        else
            ResetStackInterrupt(maxFrames, true);
        break;
    }
    case 2:
        ResetStackInterrupt(maxFrames, false);
        break;
    default:
        XTrace("###WARNING:  unknown reset type %d", type);
        break;
    }
}

void ScriptQueues::ResetStackFinish() {
    Stack& stack = GetItsCurStack();
    std::span<const int32_t> ahead = Ahead(stack);
    const size_t end = ScanFrames(ahead, EndsActionOrInterruptible, [](int32_t) {});
    // Keeps the words up to and including the stop verb. With the read position at 4 and three
    // one-word frames before the verb, end is 3 and the new size is 4 + 3 + 1 = 8. If no stop verb
    // is ahead, nothing is cut.
    if (end < ahead.size())
        stack.SetStackSize(stack.GetStackPtr() + static_cast<int>(end) + 1);
    stack.Compress();
    if (itsDepth != 0) {
        // Makes the running level the main one, so its remaining words still play at depth 0. The
        // stack objects stay where they are and only their owners swap slots; the former main
        // stack's words are dropped when its new slot is next reset.
        std::swap(itsStacks[0], itsStacks[static_cast<size_t>(itsDepth)]);
        itsDepth = 0;
    }
    const ActionRecord* record = itsActions.GetAction(itsRun.currentAction);
    itsRun.lastPushedNeutral = record ? RealNeutral(record->toNeutral) : itsRun.currentNeutral;
    Stack& main = GetItsCurStack();
    // These verbs go behind the kept words, so they are reached only after the action has played
    // out.
    Push(main, EScriptVerb::disableFudgeAim1);
    PushWord(main, 0);
    Push(main, EScriptVerb::resumeLayerRotation1);
    PushWord(main, -1);
    Push(main, EScriptVerb::alignScripts0);
}

void ScriptQueues::ResetStackInterrupt(int maxFrames, bool keepCollected) {
    itsHost.ClearNextPoseBlend();
    const ActionRecord* record = itsActions.GetAction(itsRun.currentAction);
    if (record) {
        // Must run before the depth and main stack are reset, since it scans the level that is
        // being interrupted.
        const int ahead = CollectFramesAhead(kMaxCollected);
        // Chooses the end of the action that the position is closer to. With framesInAction at 2
        // and 6 frames ahead it is fromNeutral; with 6 and 2, or with equal numbers, it is
        // toNeutral.
        itsRun.currentNeutral =
            RealNeutral(itsRun.framesInAction < ahead ? record->fromNeutral : record->toNeutral);
        itsRun.lastPushedNeutral = itsRun.currentNeutral;
        // Limits the kept frames to those really collected: a maxFrames of 5 with 3 collected
        // keeps 3, and a negative maxFrames keeps none.
        itsRun.collectedCount = keepCollected ? std::clamp(maxFrames, 0, itsRun.collectedCount) : 0;
    } else {
        itsRun.lastPushedNeutral = itsRun.currentNeutral;
    }
    itsRun.loopDepth = 0;
    itsRun.suppressNextAutoTransition = false;
    itsDepth = 0;
    Stack& main = GetItsCurStack();
    main.Reset();
    itsRun.alignActive = false;
    itsRun.alignSetupPending = false;
    // The action's own actionDone0 was thrown away with the stack, so a new one goes in first to
    // close the interrupted action before the cleanup verbs.
    if (record)
        Push(main, EScriptVerb::actionDone0);
    Push(main, EScriptVerb::disableFudgeAim1);
    PushWord(main, 0);
    Push(main, EScriptVerb::glueScriptsBall1);
    PushWord(main, 0);
    for (Layer& layer : itsLayers)
        layer.rotationSuspended = 0;
}

// Does nothing outside states 2, 3 and 4. State 4 steps back to 2, while 2 and 3 go to 1. The
// level above the waiting one is then rebuilt to end the current action, and the waiting stack is
// moved to its stored read position.
void ScriptQueues::StopWaitingForOtherPet(const void*) {
    int& state = itsRun.twoPetState;
    if (state != 2 && state != 3 && state != 4)
        return;
    state = state == 4 ? 2 : 1;
    if (itsActions.IsOKAction(itsRun.currentAction))
        CollectFramesAhead(5);
    const int waitDepth = itsRun.dialogDepth;
    if (waitDepth < 0 || waitDepth + 1 >= GetStackCount()) {
        XTrace("###ERROR:stack list overflow!");
        return;
    }
    // The action that plays the waiting loop: the live one when the wait is at this level.
    const int32_t waitingAction =
        waitDepth == itsDepth ? itsRun.currentAction : GetStack(waitDepth).GetCurAction();
    itsDepth = waitDepth + 1;
    Stack& level = GetItsCurStack();
    level.Reset();
    itsRun.currentAction = waitingAction;
    Push(level, EScriptVerb::actionDone0);
    Push(level, EScriptVerb::glueScripts0);
    Stack& waiting = GetStack(waitDepth);
    // The stored position may lie beyond what the waiting stack now holds, so it is limited to the
    // range from 0 to the stack's size.
    waiting.SetStackPtr(std::clamp(itsRun.dialogReadPos, 0, waiting.GetStackSize()));
}
