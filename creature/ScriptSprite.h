#pragma once
// The stage sprite whose body is a sphere model animated by scripts. It owns the model, the
// pose on screen and the pose being built, the 59 smoothers, the action table with its
// script stacks, and the links to the sprites it carries, is carried by, swings from or
// looks at. Once a frame its owner calls PopScript (ScriptInterpreter.cpp), which reads the
// scripts, poses the model and places the sprite; the stage draws it through Draw.

#include "creature/BallState.h"
#include "creature/Fudger.h"
#include "creature/FudgerTable.h"
#include "creature/ScriptActions.h"
#include "creature/ScriptHost.h"
#include "creature/ScriptQueues.h"
#include "creature/XGloobs.h"
#include "engine/XDLink.h"
#include "engine/XSprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Cordix;
class Stack;

enum ScriptSpriteInitMode : int32_t {
    kScriptSpriteFull = 0,   // pets
    kScriptSpriteMiddle = 1, // mice
    kScriptSpriteLight = 2,  // small models such as dirt clods
};

// The sprites a script names by token; GetSpritePtrFromGenericType resolves them.
enum class EScriptSpriteToken : int32_t {
    NONE,
    cursor,
    shelf,
    otherPet,
    focusSprite1,
    focusSprite2,
    focusSprite3,
};

enum class CallbackType : int32_t { percentChance, isAdult, isAdoptionKit };

enum EShiftMode : int32_t {
    kShiftNeither = -1,     // neither moves the other; the other is only stacked on the model
    kShiftOtherCarried = 0, // the other sprite is carried by this one
    kShiftThisCarried = 1,  // this one is carried by the other
};

class ScriptSprite : public XSprite, public ScriptHost {
public:
    static constexpr int kMaxLayers = 5;
    static constexpr int kMaxLoopDepth = 9;
    static constexpr int kForever = 999;
    static constexpr int kDefaultAcuteness = 24;
    static constexpr int kAlignRectCentre = -11;
    static constexpr int kAlignFudgersOnly = -12;
    static constexpr int kNoPivot = -2;
    static constexpr int kNoGlue = -100;

    ScriptSprite();
    ~ScriptSprite() override;

    // ---- set-up ------------------------------------------------------------------------
    // Makes the model from cordix (already loaded) and the frame set folder + name, and
    // the stacks and smoothers for mode. The size value is kept and has no effect.
    void InitScriptSprite(const char* folder, Cordix* cordix, const char* modelName, int size,
                          XSprite* parent, ScriptSpriteInitMode mode);
    void InitBallStates();
    // Master from buffer when it is not empty (no child then), else from masterPath.
    void LoadScripts(const char* masterPath, const char* childPath,
                     std::span<const unsigned char> buffer = {});
    vlbool LoadDownloadedScripts(const char* path, vlbool withFrames, const XLibraryList* list);
    void UnloadDownloadedScripts();
    void RequestUnloadDownloadedScripts();
    vlbool HasDownloadedScripts() const;
    int ScriptRand();

    // ---- queues (ScriptQueues does the work) -------------------------------------------
    virtual void ResetStack(int type, int maxFrames);
    // Ends loops, dialogs, requests and queues; the body keeps its pose.
    virtual void ResetParams();
    virtual void InvalidateBallState();
    virtual void PushScriptElements(std::span<const int32_t> words);
    virtual int GetLayeredFramesRemaining(int layer);
    virtual int GetNumFramesRemainingInCurAction();
    virtual void GetFirstAndLastFrames(int32_t& first, int32_t& last);
    virtual void StopWaitingForOtherPet(ScriptSprite* other);
    virtual void PushScript(std::span<const int32_t> words, int count, Stack& stack);
    virtual int32_t GetNumDialogElements(int32_t action);
    virtual int PushStoredAction(int32_t action, int scriptIndex, vlbool ignored = false);
    virtual void ResetAllLayeredActions();
    virtual void ResetLayeredAction(int layer);
    virtual void PushLayeredAction(int32_t action, int scriptIndex, int repeat, int layer,
                                   int32_t baseFrame);
    virtual void SupressNextAutoTransition();
    vlbool PushTransitionToAction(int32_t action);
    vlbool PushTransitionToNeutralPos(int32_t neutral);
    void SetLastScriptIndex(int32_t action, int index);

    // ---- aiming (ScriptSpriteAim.cpp) --------------------------------------------------
    virtual void SetTargetLocation(const XTPoint<int>& point);
    // Null: look straight ahead.
    virtual void SetHeadTarget(const XTPoint<int>* point, int side);
    virtual void SetEyesTarget(const XTPoint<int>* point);
    virtual void MakeFocusRect(XTRect<int>& out, const XTPoint<int>& point, int width, int height,
                               int depth);
    virtual void MakeFocusRectBall(XTRect<int>& out, int ball, int width, int height, int depth);
    virtual void SetHeft(int heft) { itsHeft = heft; }
    virtual void SetTargetSprite(XSprite* sprite) { itsTargetSprite = sprite; }
    virtual void SetHeadTracking(vlbool on, XSprite* sprite, int mode, int rate, vlbool eyesOnly);
    virtual void SetEyesTracking(XSprite* sprite);
    void ResetHeadEyes();
    void ResetEyes();
    virtual XTPoint<int> SetBallPoint(int ball, const XTPoint<int>& point);
    virtual XTPoint<int> GetBallPoint(int ball);

    // ---- links --------------------------------------------------------------------------
    virtual XSprite* SetControlSprite(XSprite* other, EShiftMode shiftMode, EStackMode stackMode,
                                      int thisBall, int otherBall);
    virtual XSprite* GetControlSprite() const { return itsControlSprite; }
    virtual XSprite* EndControlSprite();
    virtual void UpdateShiftSprite();
    // Where a held creature is kept: the hold point, unless the holder places some it holds
    // otherwise (a pet holding a pet of another size).
    virtual XTPoint<int> HoldPointFor(ScriptSprite& /*held*/) { return GetHoldPoint(); }
    virtual void Shift(const XTPoint<int>& point);
    // The next Shift glides the hold point onto its new place over a few frames instead of
    // jumping there: a pet taken hold of by another where it stands.
    void EaseIntoNextShift() { itsEasePending = true; }
    virtual void SetXYZRotation(int x, int y, int z, vlbool now);
    virtual void GetXYZRotation(int& x, int& y, int& z) const;
    // Resolves a script's sprite token; none here, the grabbable object knows the sprites.
    virtual XSprite* GetSpritePtrFromGenericType(EScriptSpriteToken token);
    virtual vlbool HandleCallbacks(CallbackType type, int value);
    virtual void AdvanceToNextBallState(vlbool advance);
    virtual void UpdateFudgers();
    virtual void UpdateSwing();
    virtual void PopStackList();
    virtual void PushStackList();

    // ---- XSprite -----------------------------------------------------------------------
    vlbool Update(vlbool force) override;
    XTPoint<int> GetHoldPoint() const override;
    void Validate() override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    XSprite* Clone(vlbool quick) override;
    void RestoreFromClone(const XSprite* clone) override;

    // ---- the saved environment ---------------------------------------------------------
    void SaveEnvironment(vlbool quick);
    void RestoreEnvironment();
    void QuickSaveEnvironment() { SaveEnvironment(true); }
    void QuickRestoreEnvironment() { RestoreEnvironment(); }
    vlbool IsSaved() const { return itsSaved != nullptr; }

    // ---- the interpreter (ScriptInterpreter.cpp) ---------------------------------------
    // Bit 0: the main queue was used up; bit 1: the focus target lies in the focus rect.
    int PopScript();
    void PopScriptLight();
    void PopScriptOnHoldPoint();
    vlbool IsCued(int cue) const { return cue >= 0 && cue < 32 && (itsCueMask >> cue) & 1u; }
    vlbool IsLayerCued(int cue) const {
        return cue >= 0 && cue < 32 && (itsLayerCueMask >> cue) & 1u;
    }
    void SkipToEndOfLoop(Stack& stack);
    // The position just after the n-th frame word from the end of stack's unread words,
    // never before the first one (over receives how many frames short it fell); -1 when no
    // frame word lies ahead.
    int WalkFramesBackwards(Stack& stack, int n, int* over = nullptr);
    void InitializeAlignRequest();
    void ProcessAlignRequest(XTRect<int>& rect);
    void InitializeThrowRequest();

    // ---- accessors ---------------------------------------------------------------------
    XGloobs* GetGloobs() const { return itsGloobs.get(); }
    BallState& GetCurBallState() { return itsCurPose; }
    BallState& GetNextBallState() { return itsNextPose; }
    Fudger& GetFudger(FudgerId id) { return itsFudgers[static_cast<size_t>(id)]; }
    Fudger& GetFudger(int index) { return itsFudgers[static_cast<size_t>(index)]; }
    ScriptSpriteInitMode GetInitMode() const { return itsInitMode; }
    int GetFacing() const { return itsFacing; }
    Stack& GetItsCurStack() { return itsScripts->queues.GetItsCurStack(); }
    int GetStackRemaining() { return itsScripts->queues.GetStackRemaining(); }
    int GetStackListDepth() const { return itsScripts->queues.GetStackListDepth(); }
    int32_t GetCurNeutralPos() const { return itsScripts->queues.GetCurNeutralPos(); }
    int32_t GetLastPushedNeutralPos() const { return itsScripts->queues.GetLastPushedNeutralPos(); }
    int32_t GetCurAction() const { return Run().currentAction; }
    int GetTwoPetState() const { return Run().twoPetState; }
    void SetTwoPetState(int state) { Run().twoPetState = state; }
    int GetLoopDepth() const { return Run().loopDepth; }
    vlbool IsInterruptible() const { return Run().interruptible != 0; }
    ScriptActions& GetActions() { return itsScripts->actions; }
    ScriptQueues& GetQueues() { return itsScripts->queues; }
    ScriptQueues::Layer& GetLayer(int layer) { return itsScripts->queues.GetLayer(layer); }
    int GetLayerCount() const { return itsScripts->queues.GetLayerCount(); }

    XSprite* SetShiftSprite(XSprite* s) { return itsShiftSprite = s, s; }
    XSprite* GetShiftSprite() const { return itsShiftSprite; }
    int SetShiftBall(int ball) { return itsShiftBall = ball; }
    int GetShiftBall() const { return itsShiftBall; }
    XSprite* SetShifting(XSprite* s) { return itsShifting = s, s; }
    XSprite* GetShifting() const { return itsShifting; }
    XSprite* SetSwingSprite(XSprite* s) { return itsSwingSprite = s, s; }
    XSprite* GetSwingSprite() const { return itsSwingSprite; }
    XSprite* GetTargetSprite() const { return itsTargetSprite; }
    XSprite* GetTargetHeadSprite() const { return itsTargetHeadSprite; }
    // The three spare links, which scripts name as focusSprite1 to focusSprite3.
    XSprite* GetSpareSprite(int i) const { return i >= 0 && i < 3 ? itsSpareSprites[i] : nullptr; }
    void SetSpareSprite(int i, XSprite* s) {
        if (i >= 0 && i < 3)
            itsSpareSprites[i] = s;
    }
    int GetHeft() const { return itsHeft; }
    // Set while a swing has tilted or rolled the body; the next body state eases it back.
    vlbool GetTiltReset() const { return itsTiltReset; }
    vlbool SetTiltReset(vlbool b) { return itsTiltReset = b; }
    vlbool GetRollReset() const { return itsRollReset; }
    vlbool SetRollReset(vlbool b) { return itsRollReset = b; }
    void SetHeadTrackAcuteness(int acuteness) { itsAcuteness = acuteness; }
    int GetHeadTrackAcuteness() const { return itsAcuteness; }
    int GetHeadTrackMode() const { return itsHeadTrackMode; }
    void SetReverseHeadTracking(vlbool on) { itsReverseHeadTrack = on; }
    vlbool GetReverseHeadTracking() const { return itsReverseHeadTrack; }
    vlbool GetEyesOnly() const { return itsEyesOnly; }
    int GetRotationPivot() const { return itsPivotBall; }
    const XTRect<int>& GetFocusRect() const { return itsFocusRect; }
    ScriptSprite* GetOtherPetPtr_NoNull();
    ScriptSprite* GetOtherPetPtr_CanReturnNull();
    // The sphere the blending keeps in place: 0 whatever is asked.
    int GetGlueBall(int) const { return 0; }

    // ---- ScriptHost --------------------------------------------------------------------
    int GetScriptFrameFlags(int32_t frame) override;
    void ScriptsLoaded() override;
    void LoadDownloadedFrames(const char* path, const XLibraryList* list) override;
    void UnloadDownloadedFrames() override;
    void ClearNextPoseLayerFrame(int layer) override;
    void ClearNextPoseBlend() override;

protected:
    // Copies everything but the shared model and stacks from source; the stacks' contents
    // are saved (for a clone) or given back (for the sprite that made source).
    void CloneCopy(const ScriptSprite& source);
    // The sprite a clone is made as; derived kinds return their own.
    virtual ScriptSprite* NewClone() { return new ScriptSprite(); }
    // Where a script's sound goes: played now, or queued behind this sprite's sounds.
    virtual void PlayScriptSound(unsigned sound, vlbool queue);

private:
    struct Scripts {
        explicit Scripts(ScriptHost& host) : queues(actions, host) {}
        ScriptActions actions;
        ScriptQueues queues;
    };
    // What the queues keep per sprite, as a clone remembers it.
    struct QueueState {
        ScriptQueues::RunState run;
        std::vector<ScriptQueues::Layer> layers;
        int depth = 0;
        int randomPosition = 0;
    };
    struct LoopLevel {
        int remaining = 0;
        int restart = 0;
        int entered = 0; // whether the loop last started at this depth was entered
    };
    struct AlignRequest {
        int ball = 0;
        int x = 0, y = 0;
        float stepX = 0, stepY = 0;
        float doneX = 0, doneY = 0;
        int stepsDone = 0;
        int steps = 0;
    };
    // What the verbs of one frame ask of the rest of the frame.
    struct FrameRequests {
        int glueBall = kNoGlue;
        bool alignGo = false;
        bool throwMe = false;
        bool lookAtUser = false;
    };

    ScriptQueues::RunState& Run() { return itsScripts->queues.GetRunState(); }
    const ScriptQueues::RunState& Run() const { return itsScripts->queues.GetRunState(); }
    vlbool HasModel() const { return itsGloobs != nullptr; }
    // Whether frame is a frame of the model (any of its sets).
    bool IsModelFrame(int32_t frame) const;
    bool IsBall(int ball) const;

    // ---- interpreter steps (ScriptInterpreter.cpp) -------------------------------------
    void ReadMainStack(XTRect<int>& rect, FrameRequests& requests);
    // Checks that the verb at the read position has its operands; drops the rest of the
    // stack with a trace when not.
    bool HasOperands(Stack& stack);
    void TakeFrame(int32_t frame, XTRect<int>& rect, FrameRequests& requests, bool& stop);
    // Turns the next pose by the alignment change of its frame when it exceeds 6.
    void ApplyAlignment(bool lookAtUser);
    void FocusTarget(int& result);
    void Blend(FrameRequests& requests);
    void FollowLookTarget();
    void ReadLayers();
    void ReadLayer(int layer);
    void GlueRect(XTRect<int>& rect, const FrameRequests& requests);
    void MoveRect(XTRect<int>& rect);
    void KeepOnScreen(XTRect<int>& rect) const;

    // ---- verbs (ScriptInterpreterVerbs.cpp) --------------------------------------------
    // Carries out the verb word just read; false when reading stops for this frame.
    bool DoVerb(int32_t verb, Stack& stack, XTRect<int>& rect, FrameRequests& requests);
    void PlayAction(int32_t verb, Stack& stack);
    bool DoAlignVerb(int32_t verb, Stack& stack, FrameRequests& requests);
    void DoFudgerVerb(int32_t verb, Stack& stack);
    void DoLookVerb(int32_t verb, Stack& stack, FrameRequests& requests);
    void DoLoopVerb(int32_t verb, Stack& stack, XTRect<int>& rect);
    void StartLoop(Stack& stack, int count);
    void EndLoop(Stack& stack, bool align, XTRect<int>& rect);
    void RecordDialogWait(Stack& stack);
    void DoDialogVerb(int32_t verb, Stack& stack);
    void DoLayerVerb(int32_t verb, Stack& stack);
    void DoOtherVerb(int32_t verb, Stack& stack);
    // Sound verbs on any stack; false when verb is not one.
    bool HandleSoundVerb(int32_t verb, Stack& stack);
    void ActionStart(int32_t action);
    void ActionDone();
    void ReleaseOtherPet();
    XSprite* TokenSprite(int32_t token);
    bool CheckLayer(int layer, const char* verb) const;
    bool CheckFrame(int32_t frame, const char* verb) const;

    // ---- aiming helpers (ScriptSpriteAim.cpp) ------------------------------------------
    XTPoint<int> KeyBallPoint(int key);
    void AimAt(FudgerId id, int target);

    // ---- clone support ------------------------------------------------------------------
    QueueState TakeQueueState();
    void GiveQueueState(const QueueState& state);
    // The stacks an environment saves: all, or for a quick one those a simulation reads.
    std::vector<Stack*> SavedStacks(bool quick);

    std::array<Fudger, kFudgerCount> itsFudgers{};
    int itsRollSwingSecond = 0;
    vlbool itsTiltReset = false;
    vlbool itsRollReset = false;
    int itsTiltSwingSecond = 0;
    int itsLengthFromRect = 0;
    int itsSwingLength = 147;
    float itsSwingDamping = 0.2f;
    vlbool itsPoseAdvanced = true;
    int itsStackWords = 0;
    int itsStackCount = 0;
    int itsLayerCount = 0;
    int itsInitialised = 0;
    ScriptSpriteInitMode itsInitMode = kScriptSpriteFull;
    int itsSize = 0;
    vlbool itsAlignScripts = false;
    AlignRequest itsAlign;
    int itsBlendBaseBall = 0;
    int32_t itsMotionScaleFrame = -1;
    int itsMotionScale = 0;
    std::array<LoopLevel, kMaxLoopDepth + 1> itsLoops{};
    vlbool itsEyesOnly = false;
    int itsHeft = 6;
    int itsAcuteness = kDefaultAcuteness;
    int itsDefaultAcuteness = kDefaultAcuteness;
    int itsHeadTrackMode = 0;
    vlbool itsReverseHeadTrack = false;
    int itsPivotBall = kNoPivot;
    int itsFocusWidth = 0;
    int itsFocusHeight = 0;
    int itsFocusDepth = 4;
    XTRect<int> itsFocusRect;
    uint32_t itsCueMask = 0;
    uint32_t itsLayerCueMask = 0;
    std::shared_ptr<XGloobs> itsGloobs;
    BallState itsCurPose;
    BallState itsNextPose;
    int itsFacing = 0;
    XTPoint<int> itsLastDrawPoint;
    std::unique_ptr<ScriptSprite> itsSaved;
    bool itsQuickClone = false;
    QueueState itsCloneQueues; // a clone's copy of the queue state
    XTSmartPtr<XSprite*> itsControlSprite;
    XTSmartPtr<XSprite*> itsShiftSprite;
    int itsShiftBall = -1;
    bool itsEasePending = false;
    XTPoint<int> itsEaseOffset; // what is left of the glide: hold point minus its place
    XTSmartPtr<XSprite*> itsShifting;
    XTSmartPtr<XSprite*> itsSpareSprites[3];
    XTSmartPtr<XSprite*> itsSwingSprite;
    XTSmartPtr<XSprite*> itsTargetSprite;
    XTSmartPtr<XSprite*> itsTargetHeadSprite;
    std::shared_ptr<Scripts> itsScripts;
    int itsUnloadQualified = 0; // the last action end qualified for the unload request
    int itsDialogLoopDepth = 0; // the loop depth a dialog wait began at
};
