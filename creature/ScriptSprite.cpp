/*
 * Gives a scripted sprite its body, its poses and its links to other sprites, and passes queue
 * work on to the script queues it holds. Two poses are kept: the next one is drawn and measured,
 * and on advancing it is copied into the current one. Setting up loads the model, sizes the stacks
 * and then resets the parameters, in that order. A clone shares model and queues with its source,
 * so saving and restoring the environment copies fields but has the stacks save and restore their
 * own contents. A control link makes one sprite carry the other, and the carrier updates and moves
 * what it carries.
 */
#include "creature/ScriptSprite.h"

#include "creature/Cordix.h"
#include "engine/XTrace.h"
#include "platform/Chance.h"

#include <algorithm>
#include <iterator>

namespace {

// The stacked sprites are the control sprite. One destroyed while stacked leaves the control
// link reading none but its place in the poses set: the poses let it go without touching it.
void ForgetStackedOfGoneControl(const XSprite* control, BallState& next, BallState& current) {
    if (control)
        return;
    // Both poses are cleaned because the current one is a copy of an earlier next pose and can
    // hold the same dead pointers.
    for (BallState* pose : {&next, &current})
        std::fill(std::begin(pose->stacked), std::end(pose->stacked), nullptr);
}

// Stack size in words, stacks and layers of each initialisation mode.
struct StackShape {
    int words, stacks, layers;
};
// The mode value is the index, so the rows must stay in the order of the mode constants. The last
// row has one stack and no layers, which leaves no second level to push to.
constexpr StackShape kShapes[3] = {{5000, 6, 5}, {5000, 2, 2}, {1000, 1, 0}};

} // namespace

// The script object is built around this sprite and is later shared with clones, so its reference
// still leads to the sprite that made it, not to the clone.
ScriptSprite::ScriptSprite() : itsScripts(std::make_shared<Scripts>(*this)) {
    itsCurPose.Clear();
    itsNextPose.Clear();
    ResetHeadEyes();
}

ScriptSprite::~ScriptSprite() {
    // A clone shares the model and the stacks; they go with the last sprite that holds them.
    itsSaved.reset();
}

// ---- set-up -------------------------------------------------------------------------------

void ScriptSprite::InitScriptSprite(const char* folder, Cordix* cordix, const char* modelName,
                                    int size, XSprite* parent, ScriptSpriteInitMode mode) {
    // The model is loaded into a local pointer first, so if loading raises, the member still holds
    // whatever model it had before.
    auto gloobs = std::make_shared<XGloobs>(GetLibraryList());
    gloobs->InitGloobs(folder, cordix, modelName);
    itsGloobs = std::move(gloobs);
    // An unknown mode falls back to the full one here, before the value is used as an index into
    // the shapes.
    if (mode < kScriptSpriteFull || mode > kScriptSpriteLight)
        mode = kScriptSpriteFull;
    itsInitMode = mode;
    const StackShape& shape = kShapes[mode];
    itsStackWords = shape.words;
    itsStackCount = shape.stacks;
    itsLayerCount = shape.layers;
    itsInitialised = 1;
    if (parent)
        SetParent(parent);
    itsSize = size;
    // This needs the model in place, since the starting scales come from its extensions.
    InitBallStates();
    itsScripts->queues.InitStacks(itsStackWords, itsStackCount, itsLayerCount);
    InitScriptSpriteFudgers(itsFudgers);
    // This comes after InitStacks because it empties the current stack and resets the layers,
    // which have to exist by then.
    ResetParams();
}

void ScriptSprite::InitBallStates() {
    itsCurPose.Clear();
    itsNextPose.Clear();
    // A cleared pose has no size at all; it starts at the model's own scales, which the
    // scale smoothers hold (they work relative to them).
    if (itsGloobs && itsGloobs->GetMainCordix()) {
        const CordixExtensions& e = itsGloobs->GetMainCordix()->Growth().extensions;
        // The scales are percentages turned into units of 1/256: 100 gives 256 and 50 gives 128.
        // Both poses get the same value so that the first advance causes no jump in size.
        itsCurPose.masterScale = itsNextPose.masterScale = e.defaultScales[0] * 256 / 100;
        itsCurPose.ballScale = itsNextPose.ballScale = e.defaultScales[1] * 256 / 100;
    }
    itsPoseAdvanced = true;
}

void ScriptSprite::LoadScripts(const char* masterPath, const char* childPath,
                               std::span<const unsigned char> buffer) {
    itsScripts->queues.LoadScripts(masterPath, childPath, buffer, GetLibraryList());
}

vlbool ScriptSprite::LoadDownloadedScripts(const char* path, vlbool withFrames,
                                           const XLibraryList* list) {
    return itsScripts->queues.LoadDownloadedScripts(path, withFrames, list);
}

void ScriptSprite::UnloadDownloadedScripts() {
    itsScripts->queues.UnloadDownloadedScripts();
}

void ScriptSprite::RequestUnloadDownloadedScripts() {
    // The two action ends in a row are counted from the request: an end that qualified
    // before it (or before the scripts were loaded) must not make the first one enough.
    if (!itsScripts->actions.IsUnloadRequested())
        itsUnloadQualified = 0;
    // The request is made after the test above, which would otherwise find it already set and
    // leave the old count standing. Asking again while a request is pending keeps the count
    // reached so far.
    itsScripts->actions.RequestUnloadDownloadedScripts();
}

vlbool ScriptSprite::HasDownloadedScripts() const {
    return itsScripts->actions.HasDownloadedScripts();
}

int ScriptSprite::ScriptRand() {
    return itsScripts->queues.ScriptRand();
}

// ---- queues -------------------------------------------------------------------------------

void ScriptSprite::ResetStack(int type, int maxFrames) {
    itsScripts->queues.ResetStack(type, maxFrames);
}

// Brings the queues and the per-action state back to rest. The neutrals and the current action in
// the run state are not assigned here, so the sprite still knows which posture it is in.
void ScriptSprite::ResetParams() {
    ScriptQueues& queues = itsScripts->queues;
    ScriptQueues::RunState& run = Run();
    // Before InitStacks there is no stack at all, and asking for the current one would index an
    // empty vector.
    if (queues.GetStackCount() > 0) {
        // The nested levels are left one by one until the base level is current, and that stack is
        // then emptied.
        while (queues.GetStackListDepth() > 0)
            queues.PopStackList();
        queues.GetItsCurStack().Reset();
    }
    queues.ResetAllLayeredActions();
    run.loopDepth = 0;
    run.twoPetState = 0;
    run.suppressNextAutoTransition = false;
    run.alignActive = false;
    run.alignSetupPending = false;
    // The count and the read position are cleared together: a read position left beyond a count of
    // zero would point at frames that no longer belong to the queue.
    run.collectedCount = 0;
    run.collectedRead = 0;
    run.interruptible = 1;
    run.framesInAction = 0;
    itsLoops = {};
    itsAlign = {};
    itsAlignScripts = false;
    itsMotionScale = 0;
    itsMotionScaleFrame = -1;
    itsPivotBall = kNoPivot;
    itsCueMask = 0;
    itsLayerCueMask = 0;
    itsTargetSprite = nullptr;
    itsTargetHeadSprite = nullptr;
    itsFocusDepth = 4;
    ResetHeadEyes();
}

void ScriptSprite::InvalidateBallState() {
    // The frame counter is compared, so the next pose differs from the current one.
    ++itsNextPose.frameCounter;
}

void ScriptSprite::PushScriptElements(std::span<const int32_t> words) {
    itsScripts->queues.PushScriptElements(words);
}

int ScriptSprite::GetLayeredFramesRemaining(int layer) {
    return itsScripts->queues.GetLayeredFramesRemaining(layer);
}

int ScriptSprite::GetNumFramesRemainingInCurAction() {
    return itsScripts->queues.GetNumFramesRemainingInCurAction();
}

void ScriptSprite::GetFirstAndLastFrames(int32_t& first, int32_t& last) {
    itsScripts->queues.GetFirstAndLastFrames(first, last);
}

void ScriptSprite::StopWaitingForOtherPet(ScriptSprite* other) {
    // The call returns nothing, so a release is recognised by the change of this state. The loop
    // depth is then cut to the one noted for the dialog: 3 with a noted 1 becomes 1, while a depth
    // already lower stays.
    const int before = Run().twoPetState;
    itsScripts->queues.StopWaitingForOtherPet(other);
    // The released sprite goes on after its waiting loop, which therefore is over too.
    if (Run().twoPetState != before)
        Run().loopDepth = std::min(Run().loopDepth, itsDialogLoopDepth);
}

void ScriptSprite::PushScript(std::span<const int32_t> words, int count, Stack& stack) {
    itsScripts->queues.PushScript(words, count, stack);
}

int32_t ScriptSprite::GetNumDialogElements(int32_t action) {
    return itsScripts->queues.GetNumDialogElements(action);
}

int ScriptSprite::PushStoredAction(int32_t action, int scriptIndex, vlbool ignored) {
    return itsScripts->queues.PushStoredAction(action, scriptIndex, ignored);
}

void ScriptSprite::ResetAllLayeredActions() {
    itsScripts->queues.ResetAllLayeredActions();
}

void ScriptSprite::ResetLayeredAction(int layer) {
    itsScripts->queues.ResetLayeredAction(layer);
}

void ScriptSprite::PushLayeredAction(int32_t action, int scriptIndex, int repeat, int layer,
                                     int32_t baseFrame) {
    itsScripts->queues.PushLayeredAction(action, scriptIndex, repeat, layer, baseFrame);
}

void ScriptSprite::SupressNextAutoTransition() {
    itsScripts->queues.SupressNextAutoTransition();
}

vlbool ScriptSprite::PushTransitionToAction(int32_t action) {
    return itsScripts->queues.PushTransitionToAction(action);
}

vlbool ScriptSprite::PushTransitionToNeutralPos(int32_t neutral) {
    return itsScripts->queues.PushTransitionToNeutralPos(neutral);
}

void ScriptSprite::SetLastScriptIndex(int32_t action, int index) {
    itsScripts->queues.SetLastScriptIndex(action, index);
}

void ScriptSprite::PopStackList() {
    itsScripts->queues.PopStackList();
}

void ScriptSprite::PushStackList() {
    itsScripts->queues.PushStackList();
}

// ---- poses --------------------------------------------------------------------------------

void ScriptSprite::AdvanceToNextBallState(vlbool advance) {
    // Without advance the next pose is left as it was, so both poses are equal afterwards. With
    // it, the next pose is made ready for a new frame, after its old content has been copied.
    itsCurPose = itsNextPose;
    if (advance)
        itsNextPose.SetForNextFrame();
    itsPoseAdvanced = true;
}

void ScriptSprite::Validate() {
    XSprite::Validate();
    AdvanceToNextBallState(true);
}

void ScriptSprite::Draw(const XTRect<int>&, const XTRect<int>& spriteRect, XDrawPort* port,
                        EStackDraw) {
    // The poses hold plain pointers to stacked sprites, so those of a destroyed control must be
    // dropped before the model is displayed from the pose.
    ForgetStackedOfGoneControl(itsControlSprite.Get(), itsNextPose, itsCurPose);
    if (itsGloobs && port)
        itsGloobs->DisplayGloobsFrame(*port, spriteRect, itsNextPose);
}

vlbool ScriptSprite::Update(vlbool force) {
    // A carried sprite answers no to an ordinary update, because its carrier drives it.
    // UpdateShiftSprite passes true to get past this.
    return !itsShifting || force;
}

XTPoint<int> ScriptSprite::GetBallPoint(int ball) {
    // The draw point is the starting value and also the answer when there is no model or the ball
    // number is out of range.
    XTPoint<int> point = GetDrawPoint();
    if (itsGloobs && IsBall(ball))
        itsGloobs->GetBallOffset(point, itsNextPose, GetDrawRect(), ball);
    return point;
}

XTPoint<int> ScriptSprite::SetBallPoint(int ball, const XTPoint<int>& point) {
    // The whole sprite moves by the distance the ball is off. With the draw point at x 100, the
    // ball at 120 and 130 wanted, the draw point goes to 110. For an invalid ball the draw point
    // itself lands on the given point.
    const XTPoint<int> now = GetBallPoint(ball);
    const XTPoint<int> draw = GetDrawPoint();
    SetDrawPoint(XTPoint<int>(draw.x + point.x - now.x, draw.y + point.y - now.y));
    return point;
}

XTPoint<int> ScriptSprite::GetHoldPoint() const {
    // A shift ball of -1 means that no ball is held, and the draw point then stands in. The cast
    // is needed because GetBallPoint is not const.
    if (itsShiftBall >= 0)
        return const_cast<ScriptSprite*>(this)->GetBallPoint(itsShiftBall);
    return GetDrawPoint();
}

bool ScriptSprite::IsModelFrame(int32_t frame) const {
    // A true result also means that there is a model, which GetScriptFrameFlags relies on when it
    // uses the pointer without a test of its own.
    return itsGloobs && frame >= 0 && itsGloobs->_GetRealData(frame, false) != nullptr;
}

bool ScriptSprite::IsBall(int ball) const {
    return itsGloobs && ball >= 0 && ball < itsGloobs->GetNumGloobs();
}

// ---- ScriptHost ---------------------------------------------------------------------------

int ScriptSprite::GetScriptFrameFlags(int32_t frame) {
    // -1 tells the caller that the number is no frame of the model, as distinct from a frame whose
    // flags are zero.
    return IsModelFrame(frame) ? itsGloobs->GetBallFrameFlags(frame) : -1;
}

void ScriptSprite::ScriptsLoaded() {
    // These two are cleared here because ResetParams does not assign them itself.
    itsSwingSprite = nullptr;
    itsHeadTrackMode = 0;
    ResetParams();
}

void ScriptSprite::LoadDownloadedFrames(const char* path, const XLibraryList* list) {
    if (itsGloobs)
        itsGloobs->LoadDownloadedFrames(path, list);
}

void ScriptSprite::UnloadDownloadedFrames() {
    if (!itsGloobs)
        return;
    itsGloobs->UnloadDownloadedFrames();
    // A pose may still name a frame that has just gone. The current pose is repaired first,
    // falling back to frame 0, because the next pose then takes its frame: with 12 still valid in
    // the current pose, a lost next frame becomes 12.
    if (!IsModelFrame(itsCurPose.frame))
        itsCurPose.frame = 0;
    if (!IsModelFrame(itsNextPose.frame))
        itsNextPose.frame = itsCurPose.frame;
}

void ScriptSprite::ClearNextPoseLayerFrame(int layer) {
    // The layer number comes from the queues and is checked against the pose's own limit before it
    // is used as an index.
    if (layer >= 0 && layer < kMaxLayers)
        itsNextPose.diffFrames[layer].b = -1;
}

void ScriptSprite::ClearNextPoseBlend() {
    itsNextPose.secondFrame = -1;
    itsNextPose.blendPercent = 0;
}

// ---- cloning and the saved environment ----------------------------------------------------

XSprite* ScriptSprite::Clone(vlbool quick) {
    ScriptSprite* clone = NewClone();
    // The clone mark and the quick flag must be set before CloneCopy, which reads both to decide
    // whether it is saving and how many stacks to save.
    clone->SetIsClone(true);
    clone->itsQuickClone = quick;
    clone->CloneCopy(*this);
    return clone;
}

void ScriptSprite::RestoreFromClone(const XSprite* clone) {
    // Null or a sprite of another type fails the cast, and nothing is restored.
    if (const auto* source = dynamic_cast<const ScriptSprite*>(clone))
        CloneCopy(*source);
}

// Used in both directions: from the original to a new clone, and from the clone back to the
// original. A new field that a simulation can change has to be copied here too, or it will keep
// its changed value after a restore.
void ScriptSprite::CloneCopy(const ScriptSprite& source) {
    XSprite::CloneCopy(source);
    itsFudgers = source.itsFudgers;
    itsRollSwingSecond = source.itsRollSwingSecond;
    itsTiltReset = source.itsTiltReset;
    itsRollReset = source.itsRollReset;
    itsTiltSwingSecond = source.itsTiltSwingSecond;
    itsLengthFromRect = source.itsLengthFromRect;
    itsSwingLength = source.itsSwingLength;
    itsSwingDamping = source.itsSwingDamping;
    itsPoseAdvanced = source.itsPoseAdvanced;
    itsStackWords = source.itsStackWords;
    itsStackCount = source.itsStackCount;
    itsLayerCount = source.itsLayerCount;
    itsInitialised = source.itsInitialised;
    itsInitMode = source.itsInitMode;
    itsSize = source.itsSize;
    itsAlignScripts = source.itsAlignScripts;
    itsAlign = source.itsAlign;
    itsBlendBaseBall = source.itsBlendBaseBall;
    itsMotionScaleFrame = source.itsMotionScaleFrame;
    itsMotionScale = source.itsMotionScale;
    itsLoops = source.itsLoops;
    itsEyesOnly = source.itsEyesOnly;
    itsHeft = source.itsHeft;
    itsAcuteness = source.itsAcuteness;
    itsDefaultAcuteness = source.itsDefaultAcuteness;
    itsHeadTrackMode = source.itsHeadTrackMode;
    itsReverseHeadTrack = source.itsReverseHeadTrack;
    itsPivotBall = source.itsPivotBall;
    itsFocusWidth = source.itsFocusWidth;
    itsFocusHeight = source.itsFocusHeight;
    itsFocusDepth = source.itsFocusDepth;
    itsFocusRect = source.itsFocusRect;
    itsCueMask = source.itsCueMask;
    itsLayerCueMask = source.itsLayerCueMask;
    itsGloobs = source.itsGloobs;
    itsCurPose = source.itsCurPose;
    itsNextPose = source.itsNextPose;
    itsFacing = source.itsFacing;
    itsLastDrawPoint = source.itsLastDrawPoint;
    itsControlSprite = source.itsControlSprite;
    itsShiftSprite = source.itsShiftSprite;
    itsShiftBall = source.itsShiftBall;
    itsShifting = source.itsShifting;
    for (int i = 0; i < 3; ++i)
        itsSpareSprites[i] = source.itsSpareSprites[i];
    itsSwingSprite = source.itsSwingSprite;
    itsTargetSprite = source.itsTargetSprite;
    itsTargetHeadSprite = source.itsTargetHeadSprite;
    itsUnloadQualified = source.itsUnloadQualified;
    itsDialogLoopDepth = source.itsDialogLoopDepth;

    // The clone mark tells the direction. The plain fields above are copied the same way in both
    // cases, but the shared queues have to be saved in one and put back in the other.
    if (GetIsClone()) {
        // A new clone: it shares the stacks and keeps what the queues hold per sprite.
        itsScripts = source.itsScripts;
        itsCloneQueues = source.itsScripts == itsScripts
                             ? const_cast<ScriptSprite&>(source).TakeQueueState()
                             : QueueState{};
        // The clone has no stacks of its own. The contents are saved within the shared stacks,
        // while the depth, the layers and the run state are kept in the clone.
        for (Stack* stack : const_cast<ScriptSprite&>(source).SavedStacks(itsQuickClone))
            stack->SaveState();
    } else if (source.GetIsClone() && source.itsScripts == itsScripts) {
        // A restore: the queue state first, so that the stacks restored are the ones saved.
        GiveQueueState(source.itsCloneQueues);
        // The depth is back at its saved value by now, so the same stacks are chosen as at saving.
        // With a quick save at depth 1 these are stacks 0 and 1; choosing at a simulation's depth
        // of 3 would also restore 2 and 3, which that save did not cover. The quick flag is the
        // clone's for the same reason.
        for (Stack* stack : SavedStacks(source.itsQuickClone))
            stack->RestoreState();
    }
}

std::vector<Stack*> ScriptSprite::SavedStacks(bool quick) {
    // A simulation reads the levels up to the current one and every layer, and pushes on
    // them (alignment words, layers queued again): a quick save keeps exactly those, a full
    // one every stack.
    ScriptQueues& queues = itsScripts->queues;
    std::vector<Stack*> stacks;
    // Depth counts from 0, so depth 2 means three levels. The loop is also bounded by the stack
    // count, which covers a sprite whose stacks have not been made.
    const int levels = quick ? queues.GetStackListDepth() + 1 : queues.GetStackCount();
    for (int i = 0; i < levels && i < queues.GetStackCount(); ++i)
        stacks.push_back(&queues.GetStack(i));
    for (int layer = 0; layer < queues.GetLayerCount(); ++layer)
        stacks.push_back(&queues.GetLayerStack(layer));
    return stacks;
}

// Copies by value what the shared queues hold outside their stacks. Of the random numbers only the
// position is kept, not the table.
ScriptSprite::QueueState ScriptSprite::TakeQueueState() {
    ScriptQueues& queues = itsScripts->queues;
    QueueState state;
    state.run = queues.GetRunState();
    for (int layer = 0; layer < queues.GetLayerCount(); ++layer)
        state.layers.push_back(queues.GetLayer(layer));
    state.depth = queues.GetStackListDepth();
    state.randomPosition = queues.GetRandomPosition();
    return state;
}

void ScriptSprite::GiveQueueState(const QueueState& state) {
    ScriptQueues& queues = itsScripts->queues;
    // The queues move their level and their random position only step by step.
    while (queues.GetStackListDepth() > state.depth && queues.GetStackListDepth() > 0)
        queues.PopStackList();
    // Pushing stops at the last stack: with six stacks the depth can reach 5 and no more.
    while (queues.GetStackListDepth() < state.depth &&
           queues.GetStackListDepth() + 1 < queues.GetStackCount())
        queues.PushStackList();
    // The position is reached by drawing and discarding numbers. The guard gives up after 150
    // draws, the size of the table, so a position that is never met cannot hang the loop.
    for (int guard = 0;
         queues.GetRandomPosition() != state.randomPosition && guard < ScriptQueues::kRandomCount;
         ++guard)
        queues.ScriptRand();
    // The run state is written after the levels and the random position have been moved, so
    // whatever those steps change in it is overwritten by the saved values.
    queues.GetRunState() = state.run;
    // Bounded by both sizes, so a saved state with fewer or more layers than the queues neither
    // reads nor writes past an end.
    for (int layer = 0;
         layer < queues.GetLayerCount() && layer < static_cast<int>(state.layers.size()); ++layer)
        queues.GetLayer(layer) = state.layers[static_cast<size_t>(layer)];
}

void ScriptSprite::SaveEnvironment(vlbool quick) {
    // A save already held is kept, so a second call before the restore does not replace the first
    // state with a later one.
    if (!itsSaved)
        itsSaved.reset(static_cast<ScriptSprite*>(Clone(quick)));
}

void ScriptSprite::RestoreEnvironment() {
    if (!itsSaved)
        return;
    // The clone is moved out of the member first, which leaves room for a new save, and it is
    // destroyed when this function ends.
    std::unique_ptr<ScriptSprite> saved = std::move(itsSaved);
    RestoreFromClone(saved.get());
}

// ---- links --------------------------------------------------------------------------------

XSprite* ScriptSprite::SetControlSprite(XSprite* other, EShiftMode shiftMode, EStackMode stackMode,
                                        int thisBall, int otherBall) {
    // The old link is ended before the new one is stored, so that the former partner's back links
    // are cleared as well. Passing null therefore just ends the link.
    EndControlSprite();
    itsControlSprite = other;
    if (!other)
        return nullptr;
    // Only a script sprite has links of its own to fill in. With another kind of sprite the
    // connection is recorded on this side alone.
    auto* script = dynamic_cast<ScriptSprite*>(other);
    // The carrier's itsShiftSprite names the carried sprite, and the carried sprite's itsShifting
    // names the carrier. Each side keeps its own ball, thisBall here and otherBall there. The
    // carrier also takes the carried sprite's rectangle as its extra one.
    if (shiftMode == kShiftOtherCarried) {
        if (script) {
            script->itsShifting = this;
            script->itsShiftBall = otherBall;
        }
        itsShiftSprite = other;
        itsShiftBall = thisBall;
        SetExtraRect(other->GetDrawRect());
    } else if (shiftMode == kShiftThisCarried) {
        if (script) {
            script->itsShiftSprite = this;
            script->itsShiftBall = otherBall;
            script->SetExtraRect(GetDrawRect());
        }
        itsShifting = other;
        itsShiftBall = thisBall;
    }
    // Stacking on a ball needs a valid ball and is skipped without one. The other modes go ahead,
    // with a negative ball number raised to 0.
    if (IsBall(thisBall) || stackMode != kStackOnBall)
        XGloobs::SetStackedSprite(itsNextPose, other, stackMode, std::max(thisBall, 0));
    return other;
}

XSprite* ScriptSprite::EndControlSprite() {
    // The pointer is kept in a local because the link is cleared before the former control is
    // returned.
    XSprite* control = itsControlSprite;
    if (!control) {
        // The link also reads none when the control was destroyed while stacked, so the poses are
        // cleaned here without following their pointers.
        ForgetStackedOfGoneControl(control, itsNextPose, itsCurPose);
        return nullptr;
    }
    XGloobs::EndStackedSprite(itsNextPose);
    if (auto* script = dynamic_cast<ScriptSprite*>(control)) {
        script->itsShifting = nullptr;
        script->itsShiftSprite = nullptr;
        script->itsShiftBall = -1;
    }
    itsShifting = nullptr;
    itsShiftSprite = nullptr;
    itsShiftBall = -1;
    itsControlSprite = nullptr;
    return control;
}

void ScriptSprite::UpdateShiftSprite() {
    if (XSprite* shifted = itsShiftSprite) {
        // The update is forced because a carried sprite refuses an ordinary one.
        shifted->Update(true);
        // Its update may have ended the hold: a held pet turning the tables holds this one now,
        // and has put it where it wants it.
        if (itsShiftSprite == shifted) {
            // A script sprite held by a ball is moved through Shift, which eases it towards its
            // place. Otherwise the carried sprite is set straight onto this sprite's hold point,
            // provided a ball is held here.
            if (auto* script = dynamic_cast<ScriptSprite*>(shifted);
                script && script->itsShiftBall >= 0)
                script->Shift(HoldPointFor(*script));
            else if (itsShiftBall >= 0)
                shifted->SetHoldPoint(GetHoldPoint());
        }
    }
    // The control link is read afresh because the update above may have ended it. The control's
    // own extra rectangle is included, so whatever it carries in turn is covered too.
    if (XSprite* control = itsControlSprite)
        SetExtraRect(stagerect::Union(control->GetDrawRect(), control->GetExtraRect()));
}

void ScriptSprite::Shift(const XTPoint<int>& point) {
    const XTPoint<int> before = GetHoldPoint();
    // On the first shift of a new hold, the distance still to go is noted, so the sprite glides to
    // its place instead of jumping.
    if (itsEasePending) {
        itsEasePending = false;
        itsEaseOffset = before - point;
    }
    // Each frame takes off a quarter of what is left: a long way is gone in a few frames.
    itsEaseOffset = XTPoint<int>(itsEaseOffset.x * 3 / 4, itsEaseOffset.y * 3 / 4);
    // From x 100 towards 60 the offset starts at 40 and is cut to 30, so the sprite goes to 90,
    // then to 82 and 76. Integer division rounds towards zero, so the offset ends at exactly 0
    // from either side.
    SetHoldPoint(XTPoint<int>(point.x + itsEaseOffset.x, point.y + itsEaseOffset.y));
    // The hold point is measured again, so the extra rectangle moves by the distance the sprite
    // really went. An empty rectangle stays untouched.
    const XTPoint<int> after = GetHoldPoint();
    XTRect<int> extra = GetExtraRect();
    if (!stagerect::IsEmpty(extra)) {
        extra.Offset(after - before);
        SetExtraRect(extra);
    }
}

XSprite* ScriptSprite::GetSpritePtrFromGenericType(EScriptSpriteToken) {
    // No token is resolved here, so callers have to cope with null.
    return nullptr;
}

ScriptSprite* ScriptSprite::GetOtherPetPtr_NoNull() {
    // The result is null if the token gives no sprite or one that is not a script sprite, whatever
    // the name suggests.
    return dynamic_cast<ScriptSprite*>(GetSpritePtrFromGenericType(EScriptSpriteToken::otherPet));
}

ScriptSprite* ScriptSprite::GetOtherPetPtr_CanReturnNull() {
    return GetOtherPetPtr_NoNull();
}

vlbool ScriptSprite::HandleCallbacks(CallbackType type, int value) {
    switch (type) {
    case CallbackType::percentChance:
        // A value of 30 is true for the remainders 0 to 29, and 100 or more is true every time.
        return XRand() % 100 < value;
    case CallbackType::isAdult:
        // The answer is drawn anew on each call, so two calls for the same sprite can differ.
        return XRand() % 2 == 0;
    default:
        return false;
    }
}
