// The script verbs read from the main stack, grouped as the vocabulary groups them:
// actions and queues, alignment and blending, smoothers, looking, loops, dialogs, layers,
// sounds and the rest. Numbers that come from scripts are checked here; a verb with a number
// out of its range is ignored with a trace line, never carried out half.

#include "creature/Cordix.h"
#include "creature/ScriptSprite.h"
#include "creature/ScriptVerbs.h"
#include "creature/XTailCordix.h"
#include "engine/CShlGlobals.h"
#include "engine/XTrace.h"
#include "platform/Chance.h"

#include <algorithm>

using ScriptWords::Is;
using ScriptWords::Word;
using V = EScriptVerb;

namespace {

// Serves the trace lines; a verb that is not in the table is shown as "?" so that tracing does not
// fail on it.
const char* NameOf(int32_t verb) {
    const ScriptWords::VerbInfo* info = ScriptWords::FindVerb(verb);
    return info ? info->name : "?";
}

} // namespace

// Callers pop all of the verb's operands before they ask, so leaving the verb out after a false
// result does not upset the reading of the next word.
bool ScriptSprite::CheckLayer(int layer, const char* verb) const {
    if (layer >= 0 && layer < itsScripts->queues.GetLayerCount())
        return true;
    XTrace("###WARNING:  %s: layer %d does not exist, ignored", verb, layer);
    return false;
}

// The verb text is used in the trace alone. A frame word can be well formed and still lie outside
// this model, and this is what is tested here.
bool ScriptSprite::CheckFrame(int32_t frame, const char* verb) const {
    if (IsModelFrame(frame))
        return true;
    XTrace("###WARNING:  %s: frame %d is not in the model, ignored", verb, static_cast<int>(frame));
    return false;
}

// A null result can mean a bad token or, with a good one, that no such sprite was found. A caller
// that must tell the two apart tests the token's range itself.
XSprite* ScriptSprite::TokenSprite(int32_t token) {
    if (token < 0 || token >= ScriptWords::kSpriteTokenCount) {
        XTrace("###WARNING:  sprite token %d out of range, ignored", static_cast<int>(token));
        return nullptr;
    }
    return GetSpritePtrFromGenericType(static_cast<EScriptSpriteToken>(token));
}

// Returns true to go on reading and false when the verb has completed the frame. ReadMainStack has
// already checked that the operands are there, so the handlers pop them without asking.
bool ScriptSprite::DoVerb(int32_t verb, Stack& stack, XTRect<int>& rect, FrameRequests& requests) {
    if (HandleSoundVerb(verb, stack))
        return true;
    switch (static_cast<V>(verb)) {
    // These words do nothing when read. "alignBallToPtStop0" still matters as a mark, because
    // InitializeAlignRequest counts the frames up to it.
    case V::startPos:
    case V::endPos:
    case V::interruptionsDisable0:
    case V::interruptionsEnable0:
    case V::alignBallToPtStop0:
        return true;
    case V::actionStart1:
        ActionStart(stack.Pop());
        return true;
    case V::actionDone0:
        ActionDone();
        return true;
    case V::alignScripts0:
        itsAlignScripts = true;
        return true;
    case V::playAction2:
    case V::playActionRecall2:
    case V::playActionStore2:
        PlayAction(verb, stack);
        return true;
    case V::playTransitionToAction1: {
        const int32_t action = stack.Pop();
        // The action is checked before a list level is opened, so a bad number leaves the queue as
        // it was.
        if (!GetActions().IsOKAction(action)) {
            XTrace("###WARNING:  playTransitionToAction1: action %d does not exist, ignored",
                   static_cast<int>(action));
            return true;
        }
        PushStackList();
        PushTransitionToAction(action);
        return true;
    }
    case V::alignBallToPtSetup3:
    case V::alignBallToPtGo0:
    case V::alignFudgeBallToPtSetup2:
    case V::blendToFrame3:
    case V::setBlendOffset3:
    case V::setMotionScale1:
    case V::setMotionScale2:
    case V::glueScripts0:
    case V::glueScriptsBall1:
    case V::setRotationPivotBall1:
    case V::throwMe0:
        // The one group whose result is passed on, because "blendToFrame3" ends the frame's
        // reading.
        return DoAlignVerb(verb, stack, requests);
    case V::disableFudgeAim1:
    case V::enableFudgeAim1:
    case V::resetFudger1:
    case V::resumeFudging1:
    case V::suspendFudging1:
    case V::stopFudging1:
    case V::setFudgeAimDefaults5:
    case V::setFudgerDrift2:
    case V::setFudgerRate2:
    case V::setFudgerTarget2:
    case V::setFudgerNow2:
        DoFudgerVerb(verb, stack);
        return true;
    case V::lookAtLocation2:
    case V::lookAtLocationEyes2:
    case V::lookAtRandomPt0:
    case V::lookAtRandomPtEyes0:
    case V::lookAtSprite1:
    case V::lookAtSpriteEyes1:
    case V::lookAtUser0:
    case V::lookFoward0:
    case V::lookFowardEyes0:
    case V::setHeadTrackAcuteness1:
    case V::setHeadTrackMode1:
    case V::setReverseHeadTrack1:
    case V::targetSprite4:
        DoLookVerb(verb, stack, requests);
        return true;
    case V::startLoop1:
    case V::startLoopCallback2:
    case V::startLoopChance1:
    case V::startLoopDialogSynch0:
    case V::startLoopElse0:
    case V::startLoopListen0:
    case V::endLoop0:
    case V::endLoopAlign0:
        DoLoopVerb(verb, stack, rect);
        return true;
    case V::doneTalking0:
    case V::doneTalking1:
    case V::startListening0:
        DoDialogVerb(verb, stack);
        return true;
    case V::playLayeredAction3:
    case V::playLayeredAction4:
    case V::playLayeredActionCallback5:
    case V::playLayeredActionCallback6:
    case V::resumeLayerRotation1:
    case V::suspendLayerRotation1:
    case V::setLayeredBaseFrame2:
        DoLayerVerb(verb, stack);
        return true;
    case V::cueCode1:
    case V::debugCode1:
    case V::disableSwing0:
    case V::enableSwing1:
    case V::null0:
    case V::null1:
    case V::null2:
    case V::null3:
    case V::null4:
    case V::null5:
    case V::null6:
    case V::sequence2:
    case V::sequenceToEnd1:
    case V::sequenceToStart1:
    case V::tailSetNeutral1:
    case V::tailSetRestoreNeutral1:
    case V::tailSetWag1:
        DoOtherVerb(verb, stack);
        return true;
    default:
        XTrace("verb %d not recognized", static_cast<int>(verb));
        return true;
    }
}

// ---- actions ------------------------------------------------------------------------------

void ScriptSprite::ActionStart(int32_t action) {
    ScriptQueues::RunState& run = Run();
    // The action counts as running even when its record is missing; the rest of the state then
    // keeps its old values.
    run.currentAction = action;
    run.framesInAction = 0;
    const ActionRecord* record = GetActions().GetAction(action);
    if (!record) {
        XTrace("###WARNING:  actionStart1: action %d does not exist", static_cast<int>(action));
        return;
    }
    // An action with glue value -2 can be cut off from its first frame. For others the flag stays
    // 0 until ActionDone sets it.
    run.interruptible = record->glueBall == -2 ? 1 : 0;
    // An action that may start from any neutral says nothing about the posture, so the one last
    // known is kept.
    if (record->fromNeutral != GetActions().GetAnyNeutral())
        run.currentNeutral = record->fromNeutral;
    // A role already taken lasts through the actions that follow, until ActionDone at the
    // outermost level or a dialog verb sets the state to 0.
    if (run.twoPetState != 0)
        return;
    switch (record->twoPetRole) {
    case 0:
        run.twoPetState = 3;
        break;
    case 1:
        run.twoPetState = 4;
        break;
    case 2:
        // The third role takes the part that the other pet has not: its state 3 gives 4 here, and
        // 4 gives 3. At 5 a random choice is made, and in any other state this pet stays at 0.
        if (ScriptSprite* other = GetOtherPetPtr_CanReturnNull()) {
            const int state = other->GetTwoPetState();
            if (state == 3)
                run.twoPetState = 4;
            else if (state == 4)
                run.twoPetState = 3;
            else if (state == 5)
                run.twoPetState = XRand() % 2 ? 3 : 4;
        }
        break;
    default:
        break;
    }
}

void ScriptSprite::ActionDone() {
    ScriptQueues::RunState& run = Run();
    ScriptActions& actions = GetActions();
    const ActionRecord* record = actions.GetAction(run.currentAction);
    if (record) {
        // The same rule as at the start: an end in any neutral leaves the known posture alone.
        if (record->toNeutral != actions.GetAnyNeutral())
            run.currentNeutral = record->toNeutral;
        // An action played inside another script ends at a deeper level. The pets' common state
        // must outlast it, so it is cleared at the outermost level alone.
        if (GetStackListDepth() == 0) {
            run.twoPetState = 0;
            ScriptSprite* other = GetOtherPetPtr_CanReturnNull();
            // A waiting pet is let go when this one is done. A simulation must not do this, since
            // the other pet is real and its state would change for a mere look ahead.
            if (other && other->GetTwoPetState() == 2 && !IsSaved())
                other->StopWaitingForOtherPet(this);
        }
    }
    // Between two actions the pet may be interrupted; ActionStart decides again for the next one.
    run.interruptible = 1;
    // An aim at a rotation and a pivot sphere belong to the action that set them and end with it.
    GetFudger(FudgerId::rotation).DisableAiming();
    itsPivotBall = kNoPivot;
    if (actions.IsUnloadRequested()) {
        const bool qualifies = record && record->downloaded == 0 &&
                               !itsGloobs->IsDownloadedFrame(itsCurPose.frame) &&
                               !itsGloobs->IsDownloadedFrame(itsNextPose.frame);
        // Unloading takes two qualifying ends in a row: the first sets the flag and the second
        // unloads. The action must not be a downloaded one, and neither pose may show a downloaded
        // frame. An end that does not qualify starts the count again.
        if (qualifies && itsUnloadQualified) {
            XTrace("Unloading downloaded scripts");
            UnloadDownloadedScripts();
            itsUnloadQualified = 0;
        } else {
            itsUnloadQualified = qualifies ? 1 : 0;
        }
    }
    run.currentAction = -1;
}

void ScriptSprite::PlayAction(int32_t verb, Stack& stack) {
    const int32_t action = stack.Pop();
    const int32_t times = stack.Pop();
    bool talk0 = false;
    bool talk1 = false;
    int32_t back = 0;
    // A "doneTalking" right behind the verb is taken off here. Left in place, it would be read
    // after the whole played action, while it has to go into the action's own words.
    if (!stack.IsStackEmpty()) {
        const int32_t next = stack.GetStackVal(stack.GetStackPtr());
        if (Is(next, V::doneTalking0)) {
            stack.Pop();
            talk0 = true;
        } else if (Is(next, V::doneTalking1) && HasOperands(stack)) {
            stack.Pop();
            back = stack.Pop();
            talk1 = true;
        }
    }
    ScriptActions& actions = GetActions();
    int count = times;
    if (!actions.IsOKAction(action)) {
        XTrace("###WARNING:  %s: action %d does not exist, ignored", NameOf(verb),
               static_cast<int>(action));
        // The pushing is left out, but a "doneTalking" that was taken off is still put back below,
        // so the other pet is not left waiting.
        count = 0;
    }
    int index = -1;
    // The recall uses the script index that a store verb kept. If none was kept, the index stays
    // -1, as for a plain play.
    if (Is(verb, V::playActionRecall2)) {
        index = actions.GetLastScriptIndex(action);
        if (index == -1)
            XTrace("###WARNING:  Recalling script without storing");
    }
    ScriptQueues& queues = itsScripts->queues;
    const int depth = queues.GetStackListDepth();
    bool entered = false;
    // A new list level makes the action play before the rest of this script. With no plays and no
    // "doneTalking" none is opened, which leaves the nesting as it is.
    if (count > 0 || talk0 || talk1) {
        PushStackList();
        // PushStackList gives no result here, so the depth before and after tells whether the
        // level was opened.
        entered = queues.GetStackListDepth() != depth;
        if (!entered)
            return; // the nesting is full: the action would play after the rest of this one
    }
    for (int i = 0; i < count; ++i) {
        // A count from a script is taken only as far as the stack holds it: a huge one
        // would keep this frame pushing for minutes.
        const Stack& into = queues.GetItsCurStack();
        if (into.GetStackSize() >= into.GetCapacity()) {
            XTrace("###WARNING:  %s: the script stack is full after %d of %d plays, the rest "
                   "dropped",
                   NameOf(verb), i, count);
            break;
        }
        // The result is the index of the script used, or below 0 on failure. Storing it in both
        // pets lets a later recall in either one pick the same script of the action.
        const int used = PushStoredAction(action, index);
        if (Is(verb, V::playActionStore2) && used >= 0) {
            SetLastScriptIndex(action, used);
            if (ScriptSprite* other = GetOtherPetPtr_CanReturnNull())
                other->SetLastScriptIndex(action, used);
        }
    }
    Stack& pushed = queues.GetItsCurStack();
    const int32_t done = Word(V::doneTalking0);
    if (talk1) {
        int over = 0;
        // The operand counts frames back from the end of what was pushed: 2 with five frames puts
        // the word behind the fourth, so the other pet is let go a little before the action ends.
        const int at = WalkFramesBackwards(pushed, back, &over);
        if (over > 0)
            XTrace("###WARNING:  Starting doneTalking1 too many frames prior (over by %d).  "
                   "LIMITING",
                   over);
        // The room is tested before either way of adding the word, as the plays above may have
        // filled the stack.
        if (pushed.GetStackSize() >= pushed.GetCapacity())
            XTrace("###WARNING:  script stack full, doneTalking dropped");
        else if (at < 0) {
            XTrace("###WARNING:  doneTalking1 after an action without frames, put at its end");
            pushed.Push(done);
        } else {
            pushed.InsertElement(done, at);
        }
    } else if (talk0 && pushed.GetStackSize() < pushed.GetCapacity()) {
        pushed.Push(done);
    }
}

// ---- alignment and blending ---------------------------------------------------------------

bool ScriptSprite::DoAlignVerb(int32_t verb, Stack& stack, FrameRequests& requests) {
    ScriptQueues::RunState& run = Run();
    switch (static_cast<V>(verb)) {
    case V::alignBallToPtSetup3: {
        const int32_t ball = stack.Pop();
        const int32_t x = stack.Pop();
        const int32_t y = stack.Pop();
        // Besides the model's spheres two special values are accepted: the rectangle's centre, and
        // smoothers only. The check comes before the first write, so a refused setup leaves an
        // earlier one whole.
        if (!IsBall(ball) && ball != kAlignRectCentre && ball != kAlignFudgersOnly) {
            XTrace("###WARNING:  alignBallToPtSetup3: sphere %d, ignored", static_cast<int>(ball));
            break;
        }
        itsAlign.ball = ball;
        itsAlign.x = x;
        itsAlign.y = y;
        run.alignSetupPending = true;
        break;
    }
    case V::alignBallToPtGo0:
        // A go without a setup does nothing, and a setup serves for one go. The request is merely
        // noted; PopScript starts it when the frame is complete.
        if (run.alignSetupPending) {
            requests.alignGo = true;
            run.alignSetupPending = false;
        }
        break;
    case V::alignFudgeBallToPtSetup2: {
        const int32_t selected = stack.Pop();
        const int32_t value = stack.Pop();
        // This form moves no sphere, so InitializeAlignRequest stops after the smoothers and makes
        // no simulation.
        itsAlign.ball = kAlignFudgersOnly;
        run.alignSetupPending = true;
        // The operand may name a set of smoothers, and all of its members get the same target
        // value.
        for (int32_t fudger : FudgerSetMembers(selected))
            GetFudger(fudger).SetupAlign(value);
        break;
    }
    case V::blendToFrame3: {
        const int32_t first = stack.Pop();
        const int32_t second = stack.Pop();
        const int32_t percent = stack.Pop();
        // All three operands are checked before the pose is touched, so a bad one leaves the
        // former frame and blend together.
        if (!CheckFrame(first, "blendToFrame3") || !CheckFrame(second, "blendToFrame3"))
            break;
        if (percent < 0 || percent > 100) {
            XTrace("###WARNING:  blendToFrame3: percent %d, ignored", static_cast<int>(percent));
            break;
        }
        itsNextPose.frame = first;
        itsNextPose.secondFrame = second;
        itsNextPose.blendPercent = percent;
        // The pose now has its frame, so reading ends here just as it does after a plain frame
        // word.
        return false;
    }
    case V::setBlendOffset3: {
        const int32_t first = stack.Pop();
        const int32_t second = stack.Pop();
        stack.Pop(); // the sphere: the offset is always taken at sphere 0
        if (CheckFrame(first, "setBlendOffset3") && CheckFrame(second, "setBlendOffset3")) {
            const XTVector3<int> offset = itsGloobs->GetRawOffset(first, second, 0);
            itsNextPose.blendOffsetX = offset.x;
            itsNextPose.blendOffsetY = offset.y;
            itsNextPose.blendOffsetZ = offset.z;
        }
        break;
    }
    case V::setMotionScale1:
    case V::setMotionScale2: {
        // The short form has no frame operand and takes the frame that the next pose has at this
        // moment.
        const int32_t frame = Is(verb, V::setMotionScale2) ? stack.Pop() : itsNextPose.frame;
        const int32_t scale = stack.Pop();
        // The scale is the blend percent of every following frame.
        if (scale < 0 || scale > 100) {
            XTrace("###WARNING:  %s: scale %d, ignored", NameOf(verb), static_cast<int>(scale));
            break;
        }
        // A scale of 0 switches the blending off, so its frame does not matter and is not checked.
        if (scale != 0 && !CheckFrame(frame, NameOf(verb)))
            break;
        itsMotionScaleFrame = frame;
        itsMotionScale = scale;
        itsNextPose.blendOffsetX = itsNextPose.blendOffsetY = itsNextPose.blendOffsetZ = 0;
        // Blend writes these fields when the scale is not 0; without clearing them here the last
        // second frame would stay in the pose.
        if (scale == 0) {
            itsNextPose.secondFrame = -1;
            itsNextPose.blendPercent = 0;
        }
        break;
    }
    case V::glueScripts0:
        // Asks GlueRect to keep sphere 0 in place across the change of frame. The request lives
        // for this frame alone.
        requests.glueBall = 0;
        break;
    case V::glueScriptsBall1:
        // The operand has to be taken off to keep the reading in step, but its value is not used:
        // this form glues at sphere 0 too.
        stack.Pop();
        requests.glueBall = 0;
        break;
    case V::setRotationPivotBall1: {
        const int32_t ball = stack.Pop();
        // kNoPivot is accepted along with the spheres and takes the pivot away again.
        if (IsBall(ball) || ball == kNoPivot)
            itsPivotBall = ball;
        else
            XTrace("###WARNING:  setRotationPivotBall1: sphere %d, ignored",
                   static_cast<int>(ball));
        break;
    }
    case V::throwMe0:
        // The throw itself starts at the end of the step. Roll and tilt are stopped already now,
        // so this frame's UpdateFudgers does not carry on their old movement.
        requests.throwMe = true;
        GetFudger(FudgerId::roll).DeactivateFudger();
        GetFudger(FudgerId::tilt).DeactivateFudger();
        break;
    default:
        break;
    }
    return true;
}

// ---- smoothers ----------------------------------------------------------------------------

void ScriptSprite::DoFudgerVerb(int32_t verb, Stack& stack) {
    const int32_t selected = stack.Pop();
    int32_t values[4] = {0, 0, 0, 0};
    // The first operand names the smoothers and the others are values. The largest verb here has
    // five operands, so the four places suffice; a longer one would need a larger array.
    const int operands = ScriptWords::FindVerb(verb)->OperandCount() - 1;
    for (int i = 0; i < operands; ++i)
        values[i] = stack.Pop();
    // The values are popped before the set is looked up, so an unknown set costs the verb but not
    // the place in the script. An empty set makes the loop below do nothing.
    std::span<const int32_t> members = FudgerSetMembers(selected);
    if (members.empty())
        XTrace("###WARNING:  %s: smoother %d does not exist, ignored", NameOf(verb),
               static_cast<int>(selected));
    // One verb may act on several smoothers, and each gets the same values.
    for (int32_t index : members) {
        Fudger& fudger = GetFudger(index);
        switch (static_cast<V>(verb)) {
        case V::disableFudgeAim1:
            fudger.DisableAiming();
            break;
        case V::enableFudgeAim1:
            fudger.EnableAiming();
            break;
        case V::resetFudger1:
            fudger.Reset();
            break;
        case V::resumeFudging1:
            fudger.Resume();
            break;
        case V::suspendFudging1:
            fudger.Suspend();
            break;
        case V::stopFudging1:
            fudger.DeactivateFudger();
            break;
        case V::setFudgeAimDefaults5:
            fudger.SetDefaultAimRate(values[0], values[1], values[2], values[3]);
            break;
        case V::setFudgerDrift2:
            fudger.SetDriftTarget(values[0]);
            break;
        case V::setFudgerRate2:
            fudger.SetAimRate(values[0]);
            break;
        case V::setFudgerTarget2:
            fudger.SetAimTarget(values[0]);
            break;
        case V::setFudgerNow2:
            fudger.SetFudgerNow(values[0]);
            break;
        default:
            break;
        }
    }
}

// ---- looking ------------------------------------------------------------------------------

void ScriptSprite::DoLookVerb(int32_t verb, Stack& stack, FrameRequests& requests) {
    // Every looking verb ends a look at a sprite; the two that start one set it again.
    itsTargetHeadSprite = nullptr;
    switch (static_cast<V>(verb)) {
    case V::lookAtLocation2:
    case V::lookAtLocationEyes2: {
        // x is taken in a statement of its own because the order in which two arguments are
        // evaluated is not fixed; with both pops in the call, x and y could change places.
        const int32_t x = stack.Pop();
        const XTPoint<int> point(x, stack.Pop());
        if (Is(verb, V::lookAtLocation2)) {
            // The plain form turns head and eyes and so resets both; the eyes form leaves the head
            // as it is.
            ResetHeadEyes();
            SetHeadTarget(&point, 0);
        } else {
            ResetEyes();
            SetEyesTarget(&point);
        }
        break;
    }
    case V::lookAtRandomPt0:
    case V::lookAtRandomPtEyes0: {
        const XTRect<int> area = g_ShlGlobals ? g_ShlGlobals->stageRect : XTRect<int>();
        // The lower limit of 1 avoids a division by 0 when the stage rectangle is empty; the point
        // is then its corner. A width of 640 gives offsets from 0 to 639.
        const XTPoint<int> point(area.left + XRand() % std::max(area.Width(), 1),
                                 area.top + XRand() % std::max(area.Height(), 1));
        if (Is(verb, V::lookAtRandomPt0)) {
            ResetHeadEyes();
            SetHeadTarget(&point, 0);
        } else {
            ResetEyes();
            SetEyesTarget(&point);
        }
        break;
    }
    case V::lookAtSprite1:
    case V::lookAtSpriteEyes1: {
        const int32_t token = stack.Pop();
        // Token 0 ends the look and nothing more: head and eyes are reset and no sprite is
        // followed.
        ResetHeadEyes();
        if (token == 0)
            break;
        XSprite* sprite = TokenSprite(token);
        // A token in range without a sprite falls back to the cursor, so the pet still has
        // something to follow. A token out of range gets no substitute.
        if (!sprite && token > 0 && token < ScriptWords::kSpriteTokenCount)
            sprite = GetSpritePtrFromGenericType(EScriptSpriteToken::cursor);
        // The aim is not set here. FollowLookTarget does it later in the same step, and again in
        // the steps after it.
        itsTargetHeadSprite = sprite;
        itsEyesOnly = Is(verb, V::lookAtSpriteEyes1);
        break;
    }
    case V::lookAtUser0:
        // The note lets ApplyAlignment repeat the aim when it turns the body later in this frame.
        requests.lookAtUser = true;
        ResetHeadEyes();
        // The head turns against the body by the same angle: a body at 30 gives an aim of -30.
        AimAt(FudgerId::headRotation, -itsNextPose.rotation);
        AimAt(FudgerId::headTilt, 0);
        itsNextPose.eyeTargetMode = 2;
        itsNextPose.eyeEnlargement = 0;
        break;
    case V::lookFoward0:
        ResetHeadEyes();
        // No point means straight ahead, so the earlier target is given up and not replaced.
        SetHeadTarget(nullptr, 0);
        break;
    case V::lookFowardEyes0:
        ResetEyes();
        SetEyesTarget(nullptr);
        break;
    case V::setHeadTrackAcuteness1: {
        const int32_t acuteness = stack.Pop();
        // Values below 1 bring back the sprite's own default and are not taken as an acuteness.
        itsAcuteness = acuteness < 1 ? itsDefaultAcuteness : acuteness;
        break;
    }
    case V::setHeadTrackMode1: {
        const int32_t mode = stack.Pop();
        if (mode == 0 || mode == 1)
            itsHeadTrackMode = mode;
        else
            XTrace("###WARNING:  setHeadTrackMode1: mode %d, ignored", static_cast<int>(mode));
        break;
    }
    case V::setReverseHeadTrack1:
        itsReverseHeadTrack = stack.Pop() != 0;
        break;
    case V::targetSprite4: {
        const int32_t token = stack.Pop();
        const int32_t width = stack.Pop();
        const int32_t height = stack.Pop();
        const int32_t depth = stack.Pop();
        // Token 0 gives up the target, and FocusTarget then reports nothing. The three sizes have
        // been popped by now, though they are not needed in this case.
        if (token == 0) {
            itsTargetSprite = nullptr;
            break;
        }
        // The depth divides the focus distance; sizes below 0 make no rectangle.
        if (width < 0 || height < 0 || depth < 1) {
            XTrace("###WARNING:  targetSprite4: focus %d x %d at depth %d, ignored",
                   static_cast<int>(width), static_cast<int>(height), static_cast<int>(depth));
            break;
        }
        // A token that leads to no sprite leaves the target null, which has the same effect as
        // token 0.
        itsTargetSprite = TokenSprite(token);
        itsFocusWidth = width;
        itsFocusHeight = height;
        itsFocusDepth = depth;
        break;
    }
    default:
        break;
    }
}

// ---- loops --------------------------------------------------------------------------------

void ScriptSprite::DoLoopVerb(int32_t verb, Stack& stack, XTRect<int>& rect) {
    ScriptQueues::RunState& run = Run();
    switch (static_cast<V>(verb)) {
    case V::startLoop1:
        // The count is popped before StartLoop runs, so the position noted for the jump back lies
        // behind it.
        StartLoop(stack, stack.Pop());
        break;
    case V::startLoopCallback2: {
        const int32_t type = stack.Pop();
        const int32_t value = stack.Pop();
        // The callback is asked once, at the start: true plays the body a single time and false
        // skips it.
        StartLoop(stack, HandleCallbacks(static_cast<CallbackType>(type), value) ? 1 : 0);
        break;
    }
    case V::startLoopChance1:
        // The operand is a percentage: with 30, the remainders 0 to 29 enter the loop and 30 to 99
        // skip it.
        StartLoop(stack, XRand() % 100 < stack.Pop() ? 1 : 0);
        break;
    case V::startLoopDialogSynch0: {
        ScriptSprite* other = GetOtherPetPtr_CanReturnNull();
        // The other pet is already at the meeting point when its state is 3 or 4. It is let go,
        // this pet moves from 3 to 1 or from 4 to 2, and the count of 0 steps over the waiting
        // loop.
        if (other && (other->GetTwoPetState() == 3 || other->GetTwoPetState() == 4)) {
            if (!IsSaved())
                other->StopWaitingForOtherPet(this);
            if (run.twoPetState == 3)
                run.twoPetState = 1;
            else if (run.twoPetState == 4)
                run.twoPetState = 2;
            StartLoop(stack, 0);
        } else {
            // The other pet is not there yet, so the body repeats without a count. The place to go
            // on from has to be noted first, while the read position is still at the start of the
            // body.
            RecordDialogWait(stack);
            StartLoop(stack, kForever);
        }
        break;
    }
    case V::startLoopElse0:
        // The entry at the present depth still tells whether the loop just before was entered,
        // since StartLoop writes it before it goes deeper. The else body plays once if that loop
        // was skipped.
        StartLoop(stack, itsLoops[static_cast<size_t>(run.loopDepth)].entered ? 0 : 1);
        break;
    case V::startLoopListen0:
        // Unlike the dialog synch, listening waits without looking at the other pet's state first.
        run.twoPetState = 2;
        RecordDialogWait(stack);
        StartLoop(stack, kForever);
        break;
    case V::endLoop0:
    case V::endLoopAlign0:
        EndLoop(stack, Is(verb, V::endLoopAlign0), rect);
        break;
    default:
        break;
    }
}

void ScriptSprite::StartLoop(Stack& stack, int count) {
    ScriptQueues::RunState& run = Run();
    // The depth serves as an index in the next line, so it is first brought into the range of the
    // array.
    run.loopDepth = std::clamp(run.loopDepth, 0, kMaxLoopDepth);
    // This note belongs to the outer level, where a following "startLoopElse0" looks for it. The
    // count and the restart position go one level deeper.
    itsLoops[static_cast<size_t>(run.loopDepth)].entered = count != 0 ? 1 : 0;
    if (count != 0 && run.loopDepth >= kMaxLoopDepth) {
        // Refused: the body is stepped over, as for a loop not entered.
        XTrace("###ERROR:loop nesting overflow!");
        count = 0;
    }
    if (count == 0) {
        SkipToEndOfLoop(stack);
        return;
    }
    // Raising the depth first means that level 0 stands for being in no loop and that its count is
    // not used.
    LoopLevel& level = itsLoops[static_cast<size_t>(++run.loopDepth)];
    level.remaining = count;
    // The operands are already popped, so this is the first word of the body.
    level.restart = stack.GetStackPtr();
}

void ScriptSprite::EndLoop(Stack& stack, bool align, XTRect<int>& rect) {
    ScriptQueues::RunState& run = Run();
    // An end without an open loop is passed over; lowering the depth here would take it below 0.
    if (run.loopDepth <= 0 || run.loopDepth > kMaxLoopDepth)
        return;
    LoopLevel& level = itsLoops[static_cast<size_t>(run.loopDepth)];
    // A count of 2 falls to 1 after the first pass and the body is read again; after the second it
    // is 0 and the loop ends. An endless loop is not counted down.
    if (level.remaining != kForever)
        --level.remaining;
    if (level.remaining < 1) {
        --run.loopDepth;
        return;
    }
    // A stack compacted under a running loop has dropped the loop's body.
    if (level.restart > stack.GetStackPtr()) {
        XTrace("###WARNING:  the loop's words are gone from the stack, loop ended");
        --run.loopDepth;
        return;
    }
    stack.SetStackPtr(level.restart);
    // This is reached on a jump back and not after the last pass. The rectangle is anchored at
    // sphere 0, so a repeated movement does not lose its place when the loop starts over.
    if (align && IsModelFrame(itsNextPose.frame) && IsModelFrame(itsCurPose.frame))
        itsGloobs->MoveFrameRectBall(rect, itsNextPose, itsCurPose, 0);
}

void ScriptSprite::RecordDialogWait(Stack& stack) {
    ScriptQueues::RunState& run = Run();
    // The skip below is used merely to find the end of the waiting loop; the read position is put
    // back at the end, so the loop can still be entered.
    const int at = stack.GetStackPtr();
    SkipToEndOfLoop(stack);
    // List depth, read position, posture and loop depth together describe the point behind the
    // waiting loop. The loop depth must be noted before StartLoop raises it, or going on from
    // there would leave one loop too many open.
    run.dialogDepth = GetStackListDepth();
    run.dialogReadPos = stack.GetStackPtr();
    run.dialogNeutral = run.currentNeutral;
    itsDialogLoopDepth = run.loopDepth;
    stack.SetStackPtr(at);
}

// ---- dialogs ------------------------------------------------------------------------------

void ScriptSprite::ReleaseOtherPet() {
    // A simulation leaves the other pet alone, because its state is not part of what this sprite
    // saves and restores.
    if (ScriptSprite* other = GetOtherPetPtr_CanReturnNull(); other && !IsSaved())
        other->StopWaitingForOtherPet(this);
}

void ScriptSprite::DoDialogVerb(int32_t verb, Stack& stack) {
    switch (static_cast<V>(verb)) {
    case V::doneTalking1:
        // Read directly, the word acts at once and its frame count has no use. The count matters
        // in PlayAction, which takes the word off before it gets here.
        stack.Pop();
        [[fallthrough]];
    case V::doneTalking0:
        // This pet's own state is cleared before the other is called, so the other finds it
        // finished.
        Run().twoPetState = 0;
        ReleaseOtherPet();
        break;
    case V::startListening0:
        Run().twoPetState = 2;
        break;
    default:
        break;
    }
}

// ---- layers -------------------------------------------------------------------------------

void ScriptSprite::DoLayerVerb(int32_t verb, Stack& stack) {
    ScriptQueues& queues = itsScripts->queues;
    switch (static_cast<V>(verb)) {
    case V::playLayeredAction3:
    case V::playLayeredAction4: {
        const int32_t action = stack.Pop();
        const int32_t repeat = stack.Pop();
        const int32_t layer = stack.Pop();
        // A base of -1 means that the script names none. It is passed on as it is and skips the
        // frame check, which it would fail.
        int32_t base = -1;
        if (Is(verb, V::playLayeredAction4)) {
            base = stack.Pop();
            if (base != -1 && !CheckFrame(base, NameOf(verb)))
                break;
        }
        if (CheckLayer(layer, NameOf(verb)))
            PushLayeredAction(action, -1, repeat, layer, base);
        break;
    }
    case V::playLayeredActionCallback5:
    case V::playLayeredActionCallback6: {
        const int32_t type = stack.Pop();
        const int32_t first = stack.Pop();
        const int32_t second = stack.Pop();
        const int32_t repeat = stack.Pop();
        const int32_t layer = stack.Pop();
        int32_t base = -1;
        if (Is(verb, V::playLayeredActionCallback6)) {
            base = stack.Pop();
            if (base != -1 && !CheckFrame(base, NameOf(verb)))
                break;
        }
        // The callback chooses between the two actions, and just the chosen one is queued. It is
        // asked before the layer is checked, so it runs even when the layer turns out not to
        // exist.
        const int32_t action = HandleCallbacks(static_cast<CallbackType>(type), 0) ? first : second;
        if (CheckLayer(layer, NameOf(verb)))
            PushLayeredAction(action, -1, repeat, layer, base);
        break;
    }
    case V::resumeLayerRotation1:
    case V::suspendLayerRotation1: {
        const int32_t layer = stack.Pop();
        const int flag = Is(verb, V::suspendLayerRotation1) ? 1 : 0;
        // The main script lies in no layer of its own, so here -1 speaks to all of them.
        if (layer == -1) {
            for (int i = 0; i < queues.GetLayerCount(); ++i)
                queues.GetLayer(i).rotationSuspended = flag;
        } else if (CheckLayer(layer, NameOf(verb))) {
            queues.GetLayer(layer).rotationSuspended = flag;
        }
        break;
    }
    case V::setLayeredBaseFrame2: {
        const int32_t frame = stack.Pop();
        const int32_t layer = stack.Pop();
        // The main script must name its layer; the meaning of -1 as "this layer" holds in
        // ReadLayer alone. A layer at rest is refused too, because a base frame of 0 or more is
        // what makes ReadLayers read it.
        if (layer == -1) {
            XTrace("####WARNING:  Ambiguous track number specefied for setLayeredBaseFrame2.  "
                   "Layer base frame NOT SET!!");
        } else if (!CheckLayer(layer, NameOf(verb))) {
        } else if (queues.GetLayer(layer).baseFrame < 0) {
            XTrace("####WARNING:  Calling verb 'setLayeredBaseFrame2', but you're not in a "
                   "layer.  IGNORED");
        } else if (CheckFrame(frame, NameOf(verb))) {
            queues.GetLayer(layer).baseFrame = frame;
        }
        break;
    }
    default:
        break;
    }
}

// ---- the rest -----------------------------------------------------------------------------

void ScriptSprite::DoOtherVerb(int32_t verb, Stack& stack) {
    switch (static_cast<V>(verb)) {
    case V::cueCode1: {
        const int32_t cue = stack.Pop();
        // The check guards the shift: cue 0 sets the value 1 and cue 5 the value 32. The bits last
        // until PopScript clears the mask at its next step.
        if (cue >= 0 && cue < ScriptWords::kCueCount)
            itsCueMask |= 1u << cue;
        else
            XTrace("###WARNING:  cue %d out of range, ignored", static_cast<int>(cue));
        break;
    }
    case V::debugCode1:
        XTrace("script debug code %d", static_cast<int>(stack.Pop()));
        break;
    case V::disableSwing0:
        // Without a swing sprite PopScript no longer calls UpdateSwing.
        itsSwingSprite = nullptr;
        break;
    case V::enableSwing1:
        itsSwingSprite = TokenSprite(stack.Pop());
        // Sprites that take the length from their rectangle use half its present height, so a
        // height of 90 gives 45.
        if (itsLengthFromRect)
            itsSwingLength = GetDrawRect().Height() / 2;
        break;
    case V::tailSetNeutral1:
    case V::tailSetWag1: {
        const int32_t number = stack.Pop();
        Cordix* model = itsGloobs->GetMainCordix();
        XTailCordix* tail = model ? model->GetTail() : nullptr;
        const bool neutral = Is(verb, V::tailSetNeutral1);
        // Below 0 is meaningful (no tail, no wag); a number the tail lacks is not.
        const int count = !tail     ? 0
                          : neutral ? tail->GetNeutrals().GetSize()
                                    : tail->GetWags().GetSize();
        // A tail with three entries accepts 0 to 2 and anything below 0. A model without a tail
        // skips the test, and the number is handed on unchecked.
        if (tail && number >= count) {
            XTrace("###WARNING:  %s: the tail has no number %d, ignored", NameOf(verb),
                   static_cast<int>(number));
            break;
        }
        if (neutral)
            itsGloobs->TailSetNeutral(itsNextPose, number);
        else
            itsGloobs->TailSetWag(itsNextPose, number);
        break;
    }
    case V::tailSetRestoreNeutral1: {
        const int32_t frame = stack.Pop();
        // The frame is checked first, so a bad one leaves the tail as it is in the next pose.
        if (CheckFrame(frame, NameOf(verb)))
            itsGloobs->TailSetRestoreNeutral(itsNextPose, frame);
        break;
    }
    case V::sequence2:
    case V::sequenceToEnd1:
    case V::sequenceToStart1:
        // These are expanded when a script is pushed; one read here came from elsewhere.
        XTrace("###WARNING:  %s out of place, skipped", NameOf(verb));
        // The operands must go as well, or the next turn of the reading loop would take them for
        // verbs or frames.
        stack.Skip(ScriptWords::FindVerb(verb)->OperandCount());
        break;
    default: // null0 to null6: operands read, nothing else
        stack.Skip(ScriptWords::FindVerb(verb)->OperandCount());
        break;
    }
}

bool ScriptSprite::HandleSoundVerb(int32_t verb, Stack& stack) {
    const int32_t first = Word(V::soundEmptyQueue0);
    const int32_t last = Word(V::soundStop0);
    // The test relies on the sound verbs lying side by side in the vocabulary, from
    // "soundEmptyQueue0" to "soundStop0". A false result leaves the stack untouched, so both
    // callers can go on with the same word.
    if (verb < first || verb > last)
        return false;
    // The setting verbs change the sprite's default effects, so a volume or pan holds for the
    // sounds started after it until it is set again.
    XSoundFX& fx = DefaultSoundFX();
    const bool silent = IsSaved(); // simulations do not sound
    switch (static_cast<V>(verb)) {
    case V::soundEmptyQueue0:
        if (!silent)
            XSoundEmptyQueue();
        break;
    case V::soundLoop1:
        fx.loop = stack.Pop();
        break;
    case V::soundSetPan1:
        fx.pan = stack.Pop();
        break;
    case V::soundSetDefltVocPitch1:
    case V::soundSetPitch1:
        fx.frequency = stack.Pop();
        break;
    case V::soundSetVolume1:
        fx.volume = stack.Pop();
        break;
    case V::soundStop0:
        break;
    default: {
        // The number of operands follows from the verb's distance to the first of its family:
        // "soundPlay1" gives 1 and the verb after it 2. Each family must therefore stay in order
        // and have no more than five verbs, the size of the array.
        const bool queue = verb >= Word(V::soundQueue1);
        const int count = verb - (queue ? Word(V::soundQueue1) : Word(V::soundPlay1)) + 1;
        int32_t sounds[5];
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const int32_t sound = stack.Pop();
            // Numbers below 0 are empty places and are dropped, so the choice is made among real
            // sounds: 5, -1 and 7 leave two, each with the same chance.
            if (sound >= 0)
                sounds[kept++] = sound;
        }
        // This comes after the loop, so the operands are off the stack even when nothing is to be
        // heard.
        if (kept == 0 || silent)
            break;
        PlayScriptSound(static_cast<unsigned>(sounds[XRand() % kept]), queue);
        break;
    }
    }
    return true;
}

// Both ways use the sprite's default effects, so what the setting verbs changed before applies to
// played and queued sounds alike.
void ScriptSprite::PlayScriptSound(unsigned sound, vlbool queue) {
    if (queue)
        XSoundQueue(sound, DefaultSoundFX());
    else
        XSoundPlay(sound, DefaultSoundFX());
}
