// The per-frame step of a script sprite: read the main script stack up to the next frame,
// advance the layers, follow targets and swings, update the smoothers, keep the model
// anchored while its frames change, move and place the draw rectangle. The verbs
// themselves are in ScriptInterpreterVerbs.cpp.

#include "creature/Cordix.h"
#include "creature/ScriptSprite.h"
#include "creature/ScriptVerbs.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "engine/XSystem.h"
#include "engine/XTrace.h"
#include "platform/Keyboard.h"

#include <algorithm>
#include <cstdlib>

using ScriptWords::Is;
using ScriptWords::IsFrame;
using ScriptWords::Word;

namespace {

// A script that loops without a frame would hold the frame for ever; reading stops here.
constexpr int kMaxWordsPerFrame = 20000;
constexpr int kFocusColor = 249;
constexpr int kAlignTolerance = 6;

// The view starts at the read position and points into the stack's own memory, so it must be taken
// anew after anything is pushed or popped. A stack that is used up gives an empty view.
std::span<const int32_t> Ahead(Stack& stack) {
    if (stack.StackRemaining() <= 0)
        return {};
    return {stack.GetStackMemPtr() + stack.GetStackPtr(),
            static_cast<size_t>(stack.StackRemaining())};
}

// Frame words ahead on stack before the first word that stop accepts.
template <typename Stop>
int FramesAhead(Stack& stack, Stop stop) {
    std::span<const int32_t> words = Ahead(stack);
    int count = 0;
    // The walk goes from verb to verb, not from word to word, so an operand that happens to look
    // like a frame is not counted. Frame, "cueCode1" with its operand, frame, then a word that
    // stop accepts gives 2.
    for (size_t at = 0; at < words.size();) {
        if (stop(words[at]))
            break;
        if (IsFrame(words[at]) || Is(words[at], EScriptVerb::rand2))
            ++count;
        // A negative result means that the verb's operands run past the end; the frames counted so
        // far still stand.
        const long next = ScriptWords::SkipVerb(words, at);
        if (next < 0)
            break;
        at = static_cast<size_t>(next);
    }
    return count;
}

// SkipToEndOfLoop counts nesting with this list. A verb that opens a loop but is missing here
// would make the skip stop at the inner loop's end instead of the outer one's.
bool IsLoopStart(int32_t word) {
    return Is(word, EScriptVerb::startLoop1) || Is(word, EScriptVerb::startLoopCallback2) ||
           Is(word, EScriptVerb::startLoopChance1) ||
           Is(word, EScriptVerb::startLoopDialogSynch0) || Is(word, EScriptVerb::startLoopElse0) ||
           Is(word, EScriptVerb::startLoopListen0);
}

// A verb that is not in the table counts as having no operands, so a caller that skips by this
// number stays where it is and goes on with the next word.
int OperandCount(int32_t verb) {
    const ScriptWords::VerbInfo* info = ScriptWords::FindVerb(verb);
    return info ? info->OperandCount() : 0;
}

} // namespace

// ---- one frame ----------------------------------------------------------------------------

int ScriptSprite::PopScript() {
    // The result is a set of bits: 1 when the scripts are used up, 2 when the target lies in the
    // focus rectangle. Without a model or a stack nothing is touched and 0 comes back.
    if (!itsGloobs || itsScripts->queues.GetStackCount() == 0)
        return 0;
    int result = 0;
    XTRect<int> rect = GetDrawRect();
    // The flag lets one step go by without advancing, for a pose that was advanced beforehand. It
    // is cleared at once, so it holds for this step alone.
    if (!itsPoseAdvanced)
        AdvanceToNextBallState(true);
    itsPoseAdvanced = false;
    // Both masks start empty, so after the step they tell which cues were met in this frame, with
    // the layers' cues kept apart from the main script's.
    itsCueMask = 0;
    itsLayerCueMask = 0;
    FrameRequests requests;

    // The rectangle is a local copy that the steps below pass on by reference; the sprite itself
    // moves once, at SetDrawRect.
    ReadMainStack(rect, requests);

    ScriptQueues& queues = itsScripts->queues;
    ++Run().framesInAction;
    // The pivot goes into the pose after the reading, so a "setRotationPivotBall1" or the end of
    // an action read in this frame already counts.
    itsNextPose.anchorBall = itsPivotBall;
    const bool usedUp = queues.GetStackListDepth() == 0 && queues.GetItsCurStack().IsStackEmpty();
    if (usedUp) {
        result |= 1;
        // With nothing left to play, the posture that later pushes start from is brought back to
        // the one the pet is really in.
        Run().lastPushedNeutral = Run().currentNeutral;
    }
    // The steps from here on build on each other: looking sets aims that UpdateFudgers then
    // follows, the facing needs the smoothed rotation, and the rectangle is anchored when the pose
    // has its final values.
    FocusTarget(result);
    Blend(requests);
    FollowLookTarget();
    if (itsSwingSprite)
        UpdateSwing();
    ReadLayers();
    // This copy follows ReadLayers, because a layer script may suspend or resume the rotation of
    // any layer, including one already read.
    for (int layer = 0; layer < GetLayerCount() && layer < kMaxLayers; ++layer)
        itsNextPose.diffFrames[layer].keepLocal = GetLayer(layer).rotationSuspended;
    UpdateFudgers();
    // The facing is the smoothed rotation less the frame's own alignment, plus 64, brought back
    // into the angle range: rotation 10 with alignment 4 gives 70. A frame outside the model keeps
    // the old facing.
    if (IsModelFrame(itsNextPose.frame))
        itsFacing = NormalizeAngleFunc(itsNextPose.rotation -
                                       itsGloobs->GetAlignment(itsNextPose.frame) + 64);
    // Anchoring comes first and sets where the new pose lies; MoveRect then adds the wanted
    // movement. A simulation leaves out the screen limit, so InitializeAlignRequest measures where
    // the script itself would lead.
    GlueRect(rect, requests);
    MoveRect(rect);
    if (!IsSaved())
        KeepOnScreen(rect);
    SetDrawRect(rect);
    if (usedUp) {
        // An idle pet's finished script gets this word every frame: the words already read
        // go first, or a long wait fills the stack.
        queues.GetItsCurStack().Compress();
        // The word waits for the next script pushed on this stack. It makes that script's first
        // frame take the aligning way through TakeFrame, so the new script joins on to the pose in
        // view.
        queues.GetItsCurStack().Push(Word(EScriptVerb::alignScripts0));
    }
    // A simulation (the environment saved) only looks ahead; it starts no requests.
    if (!IsSaved()) {
        // Requests start after SetDrawRect, since the alignment looks ahead by running PopScript
        // from the state reached here. Those inner calls see IsSaved and so start no further
        // requests.
        if (requests.alignGo)
            InitializeAlignRequest();
        if (requests.throwMe)
            InitializeThrowRequest();
    }
    return result;
}

// A step without any script reading: the frame stays, while the swing and the smoothers go on and
// the rectangle follows the changed pose.
void ScriptSprite::PopScriptLight() {
    if (!itsGloobs)
        return;
    if (itsSwingSprite)
        UpdateSwing();
    UpdateFudgers();
    XTRect<int> rect = GetDrawRect();
    const XTRect<int> before = rect;
    itsGloobs->MoveFrameRect(rect, itsNextPose, itsCurPose);
    // The counter is carried over unchanged, because no script frame was read in this step.
    itsNextPose.frameCounter = itsCurPose.frameCounter;
    // A sprite whose rectangle and pose are both unchanged is not given its rectangle again.
    if (!(rect == before) || !itsNextPose.SamePose(itsCurPose))
        SetDrawRect(rect);
    // The current pose catches up here, so the next step measures its movement from this one and
    // does not apply the same shift twice.
    itsCurPose = itsNextPose;
}

// The smoothers may turn or scale the model and so shift its hold point. The point is noted before
// the step and put back afterwards, which keeps a held sprite at the place where it is held.
void ScriptSprite::PopScriptOnHoldPoint() {
    const XTPoint<int> hold = GetHoldPoint();
    PopScriptLight();
    if (!(GetHoldPoint() == hold))
        SetHoldPoint(hold);
}

// Expects an unread word at the read position and must be called before that word is popped. After
// a true result the verb's operands can be popped without further checks.
bool ScriptSprite::HasOperands(Stack& stack) {
    if (ScriptWords::SkipVerb(Ahead(stack), 0) >= 0)
        return true;
    XTrace("###WARNING:  verb %d lacks its operands, rest of the script dropped",
           static_cast<int>(stack.GetStackVal(stack.GetStackPtr())));
    // With the read position at the end the stack counts as empty, so the reading loops go on with
    // their normal end-of-script handling.
    stack.SetStackPtr(stack.GetStackSize());
    return false;
}

void ScriptSprite::ReadMainStack(XTRect<int>& rect, FrameRequests& requests) {
    ScriptQueues& queues = itsScripts->queues;
    // The count covers verbs, ignored frames and returns from nested lists alike, so a script that
    // loops without showing a frame still comes to an end here.
    for (int words = 0;; ++words) {
        if (words == kMaxWordsPerFrame) {
            XTrace("###WARNING:  %d script words without a frame, reading stopped", words);
            return;
        }
        // The stack is fetched anew on each turn, because a verb may open a nested list and
        // PopStackList goes back to an outer one; a reference kept from the last turn could be the
        // wrong stack.
        Stack& stack = queues.GetItsCurStack();
        if (stack.IsStackEmpty()) {
            // At the outermost level an empty stack ends the reading, and the next pose keeps the
            // frame it has.
            if (queues.GetStackListDepth() == 0)
                return;
            PopStackList();
            continue;
        }
        const int32_t word = stack.GetStackVal(stack.GetStackPtr());
        if (IsFrame(word) || Is(word, EScriptVerb::rand2)) {
            if (!HasOperands(stack))
                continue;
            const int32_t frame = stack.Pop(); // a "rand2" here is a random frame
            if (!IsFrame(frame)) {
                XTrace("###WARNING:  random frame %d is no frame, ignored",
                       static_cast<int>(frame));
                continue;
            }
            bool stop = false;
            TakeFrame(frame, rect, requests, stop);
            // Reading goes on when the frame was refused or merely served to align the scripts;
            // the next frame word is then the one to show.
            if (stop)
                return;
            continue;
        }
        if (!HasOperands(stack))
            continue;
        // The verb itself is taken off first, so DoVerb finds the operands next. A false result
        // means that the verb has set the frame itself, as "blendToFrame3" does.
        stack.Pop();
        if (!DoVerb(word, stack, rect, requests))
            return;
    }
}

// Has two ways. Normally the frame becomes the next pose's and reading stops. While an alignment
// is pending the frame is a joint between two scripts: the pose is turned and anchored to it, and
// reading goes on.
void ScriptSprite::TakeFrame(int32_t frame, XTRect<int>& rect, FrameRequests& requests,
                             bool& stop) {
    stop = false;
    if (!CheckFrame(frame, "frame"))
        return;
    if (!itsAlignScripts) {
        itsNextPose.frame = frame;
        stop = true;
        return;
    }
    itsAlignScripts = false;
    // The rectangle first takes up the pose changes made so far with the old frame. Once the frame
    // is exchanged, they could no longer be told from the change of frame.
    itsGloobs->MoveFrameRect(rect, itsNextPose, itsCurPose);
    itsNextPose.frame = frame;
    // The turn comes before the anchoring at sphere 0, because a later turn would move the sphere
    // away again.
    ApplyAlignment(requests.lookAtUser);
    itsGloobs->MoveFrameRectBall(rect, itsNextPose, itsCurPose, 0);
    AdvanceToNextBallState(false);
}

// Turns the next pose so that its frame continues the direction of the current one. Differences up
// to 6 either way are left alone: 6 changes nothing, while 7 takes a rotation of 10 to 17.
void ScriptSprite::ApplyAlignment(bool lookAtUser) {
    if (!IsModelFrame(itsCurPose.frame))
        return;
    const int a = itsGloobs->CheckAlignment(itsNextPose.frame, itsCurPose.frame);
    if (std::abs(a) <= kAlignTolerance)
        return;
    itsNextPose.rotation = NormalizeAngleFunc(a + itsNextPose.rotation);
    // "lookAtUser0" aimed the head against the old rotation; after the turn the aim has to be set
    // again.
    if (lookAtUser)
        AimAt(FudgerId::headRotation, -itsNextPose.rotation);
}

void ScriptSprite::FocusTarget(int& result) {
    XSprite* target = itsTargetSprite;
    if (!target)
        return;
    const XTPoint<int> aim = target->GetAimOffset();
    const XTPoint<int> draw = target->GetDrawPoint();
    // The point is the target's place plus its own aim offset: a target at 100, 50 with offset 5,
    // -10 is aimed at 105, 40.
    const XTPoint<int> point(draw.x + aim.x, draw.y + aim.y);
    SetTargetLocation(point);
    Cordix* model = itsGloobs->GetMainCordix();
    const int ball = model ? model->Look().keyBalls[0] : 0;
    MakeFocusRectBall(itsFocusRect, ball, itsFocusWidth, itsFocusHeight, itsFocusDepth);
    // Points on the border count as inside on all four sides.
    if (point.x >= itsFocusRect.left && point.x <= itsFocusRect.right &&
        point.y >= itsFocusRect.top && point.y <= itsFocusRect.bottom)
        result |= 2;
    // A debugging aid: the focus rectangle is drawn while F2, the key after F1, is held down.
    if (XDrawPort::theirScreenDrawPort && KeyIsPressed(platform::VirtualKey::F1 + 1))
        XDrawPort::theirScreenDrawPort->XFrameRect(itsFocusRect, kFocusColor);
}

void ScriptSprite::Blend(FrameRequests& requests) {
    // The motion scale is written first, so a running blend over collected frames replaces it
    // below.
    if (itsMotionScale != 0) {
        itsNextPose.secondFrame = itsMotionScaleFrame;
        itsNextPose.blendPercent = itsMotionScale;
    }
    ScriptQueues::RunState& run = Run();
    if (run.collectedCount <= 0)
        return;
    // One frame after the last collected one was used, the blend ends: the pose is anchored at
    // sphere 0, the second frame goes and both counters return to 0, ready for the next
    // collection.
    if (run.collectedRead >= run.collectedCount) {
        requests.glueBall = 0;
        itsNextPose.secondFrame = -1;
        itsNextPose.blendPercent = 0;
        run.collectedCount = 0;
        run.collectedRead = 0;
        return;
    }
    const int32_t frame = run.collected[static_cast<size_t>(run.collectedRead)];
    // The offset between the two frames is taken once, at the first collected frame, and holds for
    // the whole blend.
    if (run.collectedRead == 0) {
        if (IsModelFrame(itsNextPose.frame) && IsModelFrame(frame)) {
            const XTVector3<int> offset = itsGloobs->GetRawOffset(itsNextPose.frame, frame, 0);
            itsNextPose.blendOffsetX = offset.x;
            itsNextPose.blendOffsetY = offset.y;
            itsNextPose.blendOffsetZ = offset.z;
        }
        // The blend is cut to the frames that the current action still has, so it does not run on
        // into the next action. With none left it is dropped.
        run.collectedCount = std::min(run.collectedCount, GetNumFramesRemainingInCurAction());
        if (run.collectedCount <= 0) {
            run.collectedCount = 0;
            return;
        }
    }
    ++run.collectedRead;
    if (IsModelFrame(frame)) {
        itsNextPose.secondFrame = frame;
        // The read count was raised just before, so four collected frames give 20, 40, 60 and 80
        // percent. Dividing by one more than the count keeps the blend below 100.
        itsNextPose.blendPercent = run.collectedRead * 100 / (run.collectedCount + 1);
    }
}

// The target may move, so its place is read and the aim set anew in each step until a looking verb
// clears the target.
void ScriptSprite::FollowLookTarget() {
    XSprite* target = itsTargetHeadSprite;
    if (!target)
        return;
    const XTPoint<int> point = target->GetDrawPoint();
    if (itsEyesOnly)
        SetEyesTarget(&point);
    else
        SetHeadTarget(&point, target->GetStageIndex() - GetStageIndex());
}

void ScriptSprite::GlueRect(XTRect<int>& rect, const FrameRequests& requests) {
    if (!IsModelFrame(itsNextPose.frame) || !IsModelFrame(itsCurPose.frame))
        return;
    // Without a usable glue sphere the rectangle just follows the change of pose, and no turn is
    // made to match the two frames.
    if (requests.glueBall == kNoGlue || !IsBall(requests.glueBall)) {
        itsGloobs->MoveFrameRect(rect, itsNextPose, itsCurPose);
        return;
    }
    // The rotation has to be final before the sphere's shift is measured, so the alignment comes
    // first.
    ApplyAlignment(requests.lookAtUser);
    itsGloobs->MoveFrameRectBall(rect, itsNextPose, itsCurPose, requests.glueBall);
}

void ScriptSprite::MoveRect(XTRect<int>& rect) {
    if (Run().alignActive)
        ProcessAlignRequest(rect);
    // Both smoothers are fed 0, so what comes back is this frame's shift alone. A throw moves the
    // sprite in this way.
    const int dx = GetFudger(FudgerId::XTrans).Update(0);
    const int dy = GetFudger(FudgerId::YTrans).Update(0);
    rect.Offset(XTPoint<int>(dx, dy));
    // The point is taken before KeepOnScreen, so it shows where the movement led and not where the
    // screen limit put the sprite.
    itsLastDrawPoint = rect.Center();
}

void ScriptSprite::KeepOnScreen(XTRect<int>& rect) const {
    // One rectangle, the screen's, for both the test and the move: a test against the stage
    // rectangle could move a sprite that is on screen, or leave one that is not.
    const XTRect<int> screen = GetTheScreenRect();
    // A sprite is moved just when it lies wholly outside, and then far enough for the edges to
    // meet: with the screen's left at 0, a right edge at -15 is shifted by 15. A partly visible
    // sprite stays.
    if (rect.right < screen.left)
        rect.Offset(XTPoint<int>(screen.left - rect.right, 0));
    if (rect.bottom < screen.top)
        rect.Offset(XTPoint<int>(0, screen.top - rect.bottom));
    if (rect.left > screen.right)
        rect.Offset(XTPoint<int>(screen.right - rect.left, 0));
    if (rect.top > screen.bottom)
        rect.Offset(XTPoint<int>(0, screen.bottom - rect.top));
}

// ---- layers -------------------------------------------------------------------------------

void ScriptSprite::ReadLayers() {
    // A base frame below 0 marks a layer that is not playing.
    for (int layer = 0; layer < GetLayerCount() && layer < kMaxLayers; ++layer)
        if (GetLayer(layer).baseFrame >= 0)
            ReadLayer(layer);
}

// Reads one layer up to its next frame. The layer shows the difference between its base frame and
// that frame, so both go into the pose's slot for the layer.
void ScriptSprite::ReadLayer(int layer) {
    ScriptQueues& queues = itsScripts->queues;
    Stack& stack = queues.GetLayerStack(layer);
    ScriptQueues::Layer& state = queues.GetLayer(layer);
    BallStateCompared::DiffFrame& slot = itsNextPose.diffFrames[layer];
    // Noted before the reading: at the layer's end the rotation suspension is lifted here just
    // when the layer had no words at all at the start of the step.
    const bool emptyFromStart = stack.IsStackEmpty();
    bool queuedAgain = false;
    for (int words = 0; words < kMaxWordsPerFrame; ++words) {
        if (stack.IsStackEmpty()) {
            // The old value decides. When a script runs out with repeat 3, the count falls to 2
            // and the action is queued again; with the old value at 1 the layer ends.
            const int was = state.repeat;
            if (state.repeat != kForever)
                --state.repeat;
            if (was <= 1 || queuedAgain) {
                if (queuedAgain && was > 1)
                    return; // a script without frames: try again next frame
                slot.a = slot.b = -1;
                state.baseFrame = -1;
                state.action = -1;
                if (emptyFromStart)
                    state.rotationSuspended = 0;
                return;
            }
            // The count already lowered is handed on, so the new round does not start from the
            // full number.
            queues.PushLayeredAction(state.action, -1, state.repeat, layer, -1);
            queuedAgain = true;
            if (stack.IsStackEmpty())
                return;
            continue;
        }
        const int32_t word = stack.GetStackVal(stack.GetStackPtr());
        if (!HasOperands(stack))
            continue;
        if (IsFrame(word) || Is(word, EScriptVerb::rand2)) {
            const int32_t frame = stack.Pop();
            if (!IsFrame(frame) || !CheckFrame(frame, "layer frame"))
                continue;
            // The pair is written when the frame is found, so a base frame changed by a verb
            // earlier in the same step is used.
            slot.a = state.baseFrame;
            slot.b = frame;
            return;
        }
        stack.Pop();
        switch (static_cast<EScriptVerb>(word)) {
        case EScriptVerb::cueCode1: {
            const int32_t cue = stack.Pop();
            // Each cue is one bit of the mask, cue 3 being the value 8; the range check keeps the
            // shift inside the mask.
            if (cue >= 0 && cue < ScriptWords::kCueCount)
                itsLayerCueMask |= 1u << cue;
            else
                XTrace("###WARNING:  cue %d out of range, ignored", static_cast<int>(cue));
            break;
        }
        case EScriptVerb::resumeLayerRotation1:
        case EScriptVerb::suspendLayerRotation1: {
            int32_t target = stack.Pop();
            // In a layer script -1 means the layer being read, whereas DoLayerVerb takes -1 in the
            // main script as all layers.
            if (target == -1)
                target = layer;
            if (CheckLayer(target, "layer rotation"))
                queues.GetLayer(target).rotationSuspended =
                    Is(word, EScriptVerb::suspendLayerRotation1) ? 1 : 0;
            break;
        }
        case EScriptVerb::setLayeredBaseFrame2: {
            int32_t frame = stack.Pop();
            int32_t target = stack.Pop();
            if (target == -1)
                target = layer;
            if (!CheckLayer(target, "setLayeredBaseFrame2"))
                break;
            // With -1 the base becomes the first plain frame still ahead in the target layer's
            // script, or 0 when there is none. The walk goes by whole verbs, so operands are not
            // taken for frames.
            if (frame == -1) {
                frame = 0;
                Stack& other = queues.GetLayerStack(target);
                std::span<const int32_t> ahead = Ahead(other);
                for (size_t at = 0; at < ahead.size();) {
                    if (IsFrame(ahead[at])) {
                        frame = ahead[at];
                        break;
                    }
                    const long next = ScriptWords::SkipVerb(ahead, at);
                    if (next < 0)
                        break;
                    at = static_cast<size_t>(next);
                }
            } else if (!CheckFrame(frame, "setLayeredBaseFrame2")) {
                break;
            }
            queues.GetLayer(target).baseFrame = frame;
            break;
        }
        case EScriptVerb::startLoopCallback2: {
            const int32_t type = stack.Pop();
            const int32_t value = stack.Pop();
            // A layer has no loop counter: a true callback lets the body be read once and a false
            // one skips it. The answer is kept for a "startLoopElse0" that may follow.
            state.value = HandleCallbacks(static_cast<CallbackType>(type), value) ? 1 : 0;
            if (!state.value)
                SkipToEndOfLoop(stack);
            break;
        }
        case EScriptVerb::startLoopElse0:
            if (state.value == 1)
                SkipToEndOfLoop(stack);
            break;
        default:
            // A sound verb takes its own operands. For other verbs they are skipped, so the next
            // word read is again a verb or a frame.
            if (!HandleSoundVerb(word, stack))
                stack.Skip(OperandCount(word));
            break;
        }
    }
}

// ---- loops --------------------------------------------------------------------------------

void ScriptSprite::SkipToEndOfLoop(Stack& stack) {
    // Expects the read position behind the opening verb and its operands, and leaves it behind the
    // matching end. A loop inside the body raises the nesting to 1, its end lowers it to 0, and
    // the next end is the one sought.
    int nesting = 0;
    while (!stack.IsStackEmpty()) {
        const int32_t word = stack.GetStackVal(stack.GetStackPtr());
        if (ScriptWords::SkipVerb(Ahead(stack), 0) < 0) {
            stack.SetStackPtr(stack.GetStackSize());
            break;
        }
        stack.Skip(1);
        if (IsLoopStart(word)) {
            ++nesting;
            stack.Skip(OperandCount(word));
        } else if (Is(word, EScriptVerb::endLoop0) || Is(word, EScriptVerb::endLoopAlign0)) {
            if (nesting == 0)
                return;
            --nesting;
        } else if (ScriptWords::IsVerb(word) && !Is(word, EScriptVerb::rand2)) {
            stack.Skip(OperandCount(word)); // a "rand2" frame went whole with Skip (1)
        }
    }
    XTrace("###WARNING:  loop without its end, skipped to the end of the script");
}

// Returns the place for a word that is to act n frames before the end. With five frames, n 1 gives
// the place behind the fifth and n 2 the one behind the fourth; n below 1 gives the very end, and
// -1 means no frames.
int ScriptSprite::WalkFramesBackwards(Stack& stack, int n, int* over) {
    std::vector<int> frames;
    std::span<const int32_t> words = Ahead(stack);
    for (size_t at = 0; at < words.size();) {
        if (IsFrame(words[at]) || Is(words[at], EScriptVerb::rand2))
            frames.push_back(stack.GetStackPtr() + static_cast<int>(at));
        const long next = ScriptWords::SkipVerb(words, at);
        if (next < 0)
            break;
        const size_t end = static_cast<size_t>(next);
        // The noted position moves to the verb's last word, so the 1 added on return leads past
        // its operands. A verb of three words at 10 is noted as 12 and gives 13.
        if (Is(words[at], EScriptVerb::rand2) && !frames.empty())
            frames.back() += static_cast<int>(end - at) - 1; // after the whole range
        at = end;
    }
    if (over)
        *over = 0;
    if (frames.empty())
        return -1;
    if (n < 1)
        return stack.GetStackSize();
    const int count = static_cast<int>(frames.size());
    int index = count - n;
    // When n asks for more frames than there are, the place behind the first frame is used and
    // over tells the excess: five frames with n 7 give 2.
    if (index < 0) {
        if (over)
            *over = -index;
        index = 0;
    }
    return frames[static_cast<size_t>(index)] + 1;
}

// ---- requests -----------------------------------------------------------------------------

void ScriptSprite::InitializeAlignRequest() {
    // The correction is spread over the frames up to the stop verb or the end of the action.
    // Without a frame there the request lapses.
    const int steps = FramesAhead(GetItsCurStack(), [](int32_t word) {
        return Is(word, EScriptVerb::alignBallToPtStop0) || Is(word, EScriptVerb::actionDone0) ||
               Is(word, EScriptVerb::actionStart1);
    });
    if (steps <= 0)
        return;
    for (Fudger& fudger : itsFudgers)
        fudger.AlignOverStepsGo(steps);
    if (itsAlign.ball == kAlignFudgersOnly)
        return;
    // The ball's end point without a correction is found by playing the steps in advance. The
    // point must be measured before RestoreEnvironment puts the sprite back.
    SaveEnvironment(true);
    for (int i = 0; i < steps; ++i)
        PopScript();
    const XTPoint<int> point =
        itsAlign.ball == kAlignRectCentre ? GetDrawRect().Center() : GetBallPoint(itsAlign.ball);
    RestoreEnvironment();
    // Set after the simulation, so the new correction has no part in the path it is calculated
    // from.
    Run().alignActive = true;
    // The distance is shared out evenly: a target at 120, a predicted 100 and 8 steps give 2.5 per
    // frame.
    itsAlign.stepX = static_cast<float>(itsAlign.x - point.x) / static_cast<float>(steps);
    itsAlign.stepY = static_cast<float>(itsAlign.y - point.y) / static_cast<float>(steps);
    itsAlign.doneX = 0;
    itsAlign.doneY = 0;
    itsAlign.stepsDone = 0;
    itsAlign.steps = steps;
}

void ScriptSprite::ProcessAlignRequest(XTRect<int>& rect) {
    const float oldX = itsAlign.doneX;
    const float oldY = itsAlign.doneY;
    itsAlign.doneX += itsAlign.stepX;
    itsAlign.doneY += itsAlign.stepY;
    // Whole pixels are taken from the running sums, so fractions are not lost: steps of 2.5 move
    // the rectangle by 2, 3, 2 and 3, together 10.
    rect.Offset(XTPoint<int>(static_cast<int>(itsAlign.doneX) - static_cast<int>(oldX),
                             static_cast<int>(itsAlign.doneY) - static_cast<int>(oldY)));
    if (++itsAlign.stepsDone >= itsAlign.steps)
        Run().alignActive = false;
}

void ScriptSprite::InitializeThrowRequest() {
    itsSwingSprite = nullptr;
    const int steps = FramesAhead(GetItsCurStack(),
                                  [](int32_t word) { return Is(word, EScriptVerb::actionDone0); });
    Fudger& tilt = GetFudger(FudgerId::tilt);
    Fudger& roll = GetFudger(FudgerId::roll);
    // With fewer than two frames there is no time for a smooth return, so tilt and roll are reset
    // at once and the throw gets no speed.
    if (steps < 2) {
        tilt.Reset();
        roll.Reset();
        return;
    }
    for (Fudger* fudger : {&tilt, &roll}) {
        fudger->SetupAlign(0);
        fudger->AlignOverStepsGo(steps - 1);
    }
    XTPoint<int> now, before, twoAgo;
    if (g_ShlGlobals) {
        now = g_ShlGlobals->mousePosition[0];
        before = g_ShlGlobals->mousePosition[1];
        twoAgo = g_ShlGlobals->mousePosition[2];
    }
    // The speed is 0.4 of the latest mouse movement plus 0.1 of the one before, held within 125
    // either way: positions 130, 150 and 200 give 2 + 20 = 22.
    const int vx = std::clamp(static_cast<int>((now.x - before.x) * 0.4) +
                                  static_cast<int>((before.x - twoAgo.x) * 0.1),
                              -125, 125);
    const int vy = std::clamp(static_cast<int>((now.y - before.y) * 0.4) +
                                  static_cast<int>((before.y - twoAgo.y) * 0.1),
                              -125, 125);
    Fudger& x = GetFudger(FudgerId::XTrans);
    Fudger& y = GetFudger(FudgerId::YTrans);
    x.SetDriftTarget(0);
    // The speed is not applied here; it starts the smoother, whose values MoveRect adds to the
    // rectangle in the frames that follow.
    x.DecayToTarget(0, vx, itsHeft);
    y.SetDriftTarget(20);
    y.DecayToTarget(0, vy, itsHeft);
}

// ---- smoothers ----------------------------------------------------------------------------

void ScriptSprite::UpdateFudgers() {
    BallState& pose = itsNextPose;
    // The pose value goes in as the base and the smoothed one replaces it, so a field must be fed
    // once per step.
    auto feed = [this](FudgerId id, int& value) { value = GetFudger(id).Update(value); };
    feed(FudgerId::rotation, pose.rotation);
    feed(FudgerId::roll, pose.roll);
    feed(FudgerId::tilt, pose.tilt);

    int defaultMaster = 256, defaultBall = 256;
    if (Cordix* model = itsGloobs ? itsGloobs->GetMainCordix() : nullptr) {
        // The model's default scales are percentages, while the pose counts 256 as full size: 50
        // percent becomes 128.
        defaultMaster = model->Growth().extensions.defaultScales[0] * 256 / 100;
        defaultBall = model->Growth().extensions.defaultScales[1] * 256 / 100;
    }
    // The smoother works on the distance from the default: with a default of 128 and a pose value
    // of 140 it is fed 12, and 128 is added to its result.
    pose.ballScale =
        GetFudger(FudgerId::ballScale).Update(pose.ballScale - defaultBall) + defaultBall;
    pose.masterScale =
        GetFudger(FudgerId::masterScale).Update(pose.masterScale - defaultMaster) + defaultMaster;

    if (itsInitMode == kScriptSpriteLight) {
        feed(FudgerId::preRotation, pose.preRotation);
        feed(FudgerId::preRoll, pose.preRoll);
        feed(FudgerId::preTilt, pose.preTilt);
    }
    if (itsInitMode == kScriptSpriteFull || itsInitMode == kScriptSpriteLight) {
        feed(FudgerId::scaleX, pose.scaleX);
        feed(FudgerId::scaleY, pose.scaleY);
        feed(FudgerId::scaleZ, pose.scaleZ);
    }
    // The fields below belong to the full sprite alone; the light one has had its rotations and
    // scales by now.
    if (itsInitMode != kScriptSpriteFull)
        return;
    feed(FudgerId::headRotation, pose.headTrack.headRotation);
    feed(FudgerId::headTilt, pose.headTrack.headTilt);
    feed(FudgerId::headCock, pose.headTrack.headCock);
    feed(FudgerId::rEyelidHeight, pose.rightEyelidHeight);
    feed(FudgerId::lEyelidHeight, pose.leftEyelidHeight);
    feed(FudgerId::rEyelidTilt, pose.rightEyelidTilt);
    feed(FudgerId::lEyelidTilt, pose.leftEyelidTilt);
    feed(FudgerId::eyeTargetX, pose.eyeTargetX);
    feed(FudgerId::eyeTargetY, pose.eyeTargetY);
    feed(FudgerId::bodyExtend, pose.mods.body);
    feed(FudgerId::frontLegExtend, pose.mods.frontLeg);
    feed(FudgerId::hindLegExtend, pose.mods.hindLeg);
    feed(FudgerId::faceExtend, pose.mods.face);
    feed(FudgerId::headEnlarge, pose.mods.headEnlargement);
    feed(FudgerId::headEnlargeBalance, pose.mods.headBalance);
    feed(FudgerId::earExtend, pose.mods.ear);
    feed(FudgerId::footEnlarge, pose.mods.footEnlargement);
    feed(FudgerId::footEnlargeBalance, pose.mods.footBalance);
    Fudger& morph = GetFudger(FudgerId::morph);
    // The morph smoother runs on from its own value and is not tied to a field of the pose.
    morph.Update(morph.GetCurVal());
    feed(FudgerId::rEyeSize, pose.eyeSizeOffset[0]);
    feed(FudgerId::lEyeSize, pose.eyeSizeOffset[1]);
    for (int group = 1; group < CordixLimits::kMaxAddGroups; ++group) {
        Fudger& fudger = GetFudger(static_cast<int>(FudgerId::addGloobs0) + group);
        // A group that reports -1, or that already stands at its smoother's target, is left alone,
        // which saves morphing the spheres again.
        const int percent = itsGloobs->GetMorphPercent(group);
        if (percent == -1 || percent == fudger.GetTarget())
            continue;
        itsGloobs->MorphAddedGloobs(group, fudger.Update(percent), false);
    }
    // The smoother numbers are counted up from rArmSize, so the nine area entries of FudgerId must
    // stay together and in the order of the pose's array.
    for (int area = 0; area < 9; ++area)
        feed(static_cast<FudgerId>(static_cast<int>(FudgerId::rArmSize) + area),
             pose.bodyPartSizeOffsets[area]);
    // Area 9 (the list only added spheres join) follows the body extension's smoother too.
    feed(FudgerId::bodyExtend, pose.bodyPartSizeOffsets[9]);
}
