#pragma once
// How a script sprite queues actions: the nested main stacks with the automatic transition
// chains between neutral postures, the layered stacks that animate parts of the body on
// top, the resets that cut a queue short, and the state the interpreter shares with them
// (neutrals, the current action, collected blend frames, loop depth, the dialog wait).

#include "creature/ScriptActions.h"
#include "creature/ScriptHost.h"
#include "creature/ScriptVerbs.h"
#include "engine/XStack.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ScriptQueues {
public:
    static constexpr int kRandomCount = 150;
    static constexpr int kMaxCollected = 100;
    static constexpr int kMaxElements = 30;

    struct Layer {
        int32_t baseFrame = -1; // -1: idle
        int32_t action = -1;
        int32_t repeat = 0; // 999: for ever
        int32_t value = -1;
        int rotationSuspended = 0;
    };

    // What the queue operations and the interpreter both read and write.
    struct RunState {
        int32_t lastPushedNeutral = -12;
        int32_t currentNeutral = -12;
        int32_t currentAction = -1;
        bool suppressNextAutoTransition = false;
        int interruptible = 1;
        int framesInAction = 0;
        int loopDepth = 0;
        int twoPetState = 0;
        bool alignActive = false;
        bool alignSetupPending = false;
        int collectedCount = 0;
        int collectedRead = 0;
        std::array<int32_t, kMaxCollected> collected{};
        // Where a dialog wait began: stack-list depth, read position after its loop, neutral.
        int dialogDepth = 0;
        int dialogReadPos = 0;
        int32_t dialogNeutral = 0;
    };

    ScriptQueues(ScriptActions& actions, ScriptHost& host);

    // Makes the stacks (stackWords each) and fills the random table.
    void InitStacks(int stackWords, int stackCount, int layerCount);
    int ScriptRand();

    // Loading as the sprite does it: the table (ScriptActions::Load), then the queues and the
    // neutrals start afresh.
    void LoadScripts(const char* masterPath, const char* childPath,
                     std::span<const unsigned char> buffer, const XLibraryList* list);
    // Never raises: a file that fails leaves no downloaded scripts and its error number as
    // the last cleared error. True when downloaded actions are held afterwards.
    bool LoadDownloadedScripts(const char* path, bool withFrames, const XLibraryList* list);
    void UnloadDownloadedScripts();

    int PushStoredAction(int32_t action, int scriptIndex, bool ignored = false);
    bool PushTransitionToAction(int32_t action);
    bool PushTransitionToNeutralPos(int32_t neutral);
    bool BuildTransition(TransitionTable::Chain& out, int32_t from, int32_t to) const;
    void SupressNextAutoTransition() { itsRun.suppressNextAutoTransition = true; }

    void PushLayeredAction(int32_t action, int scriptIndex, int repeat, int layer,
                           int32_t baseFrame);
    void ResetLayeredAction(int layer);
    void ResetAllLayeredActions();
    int GetLayeredFramesRemaining(int layer);
    int GetNumFramesRemainingInCurAction();
    void GetFirstAndLastFrames(int32_t& first, int32_t& last);
    int32_t GetNumDialogElements(int32_t action) const {
        return itsActions.GetNumDialogElements(action);
    }
    void SetLastScriptIndex(int32_t action, int index) {
        itsActions.SetLastScriptIndex(action, index);
    }

    // Expands count words (0: up to "endPos") onto stack; the "sequence" verbs become frames.
    void PushScript(std::span<const int32_t> words, int count, Stack& stack);
    // Literal words up to "endPos" (at most 30, "endPos" counted) onto the current stack.
    void PushScriptElements(std::span<const int32_t> words);
    // One operand at push time: a number, or "rand2" lo hi drawn from the random table.
    int32_t ReadNextScriptNumber(std::span<const int32_t> words, size_t& position);

    void PushStackList();
    void PopStackList();
    // 0 finish the current action, 1 interrupt if the action allows it, 2 interrupt.
    void ResetStack(int type, int maxFrames);
    void StopWaitingForOtherPet(const void* other);

    Stack& GetItsCurStack() { return *itsStacks[static_cast<size_t>(itsDepth)]; }
    Stack& GetStack(int index) { return *itsStacks[static_cast<size_t>(index)]; }
    Stack& GetLayerStack(int layer) { return *itsLayerStacks[static_cast<size_t>(layer)]; }
    int GetStackCount() const { return static_cast<int>(itsStacks.size()); }
    int GetLayerCount() const { return static_cast<int>(itsLayers.size()); }
    int GetStackListDepth() const { return itsDepth; }
    int GetStackRemaining() { return GetItsCurStack().StackRemaining(); }
    Layer& GetLayer(int layer) { return itsLayers[static_cast<size_t>(layer)]; }
    RunState& GetRunState() { return itsRun; }
    const RunState& GetRunState() const { return itsRun; }
    int32_t GetCurNeutralPos() const { return itsRun.currentNeutral; }
    int32_t GetLastPushedNeutralPos() const { return itsRun.lastPushedNeutral; }
    int GetRandomPosition() const { return itsRandomPos; }
    ScriptActions& GetActions() { return itsActions; }

private:
    void Push(Stack& stack, EScriptVerb verb);
    // Frame words ahead on the current stack up to "actionDone0" or "interruptionsEnable0";
    // at most keep of them are collected for blending.
    int CollectFramesAhead(int keep);
    void ResetStackFinish();
    void ResetStackInterrupt(int maxFrames, bool keepCollected);
    // The neutral an action leaves the body in, the current one for the any-neutral code.
    int32_t RealNeutral(int32_t neutral) const;

    ScriptActions& itsActions;
    ScriptHost& itsHost;
    std::vector<std::unique_ptr<Stack>> itsStacks;
    std::vector<std::unique_ptr<Stack>> itsLayerStacks;
    std::vector<Layer> itsLayers;
    int itsDepth = 0;
    std::array<int32_t, kRandomCount> itsRandom{};
    int itsRandomPos = 0;
    RunState itsRun;
};
