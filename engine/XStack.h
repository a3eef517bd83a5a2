#pragma once
// The element list that scripts, filmstrip frame queues and the cursor's sequences play
// from: read front to back through a read pointer while new elements are pushed at the
// end. A random token (the token, lo, hi) reads as one element drawn from lo..hi. The read
// pointer and the whole contents can be saved and restored, nested.
//
// The elements come from modules' data, so every access is checked: an overrun raises
// error 9 instead of touching memory outside the stack.

#include "engine/XStruct.h"

#include <cstdint>

class Stack {
public:
    static constexpr int32_t kRandomToken = 0x4000002F;
    static constexpr int kMaxSavedPtrs = 9;
    static constexpr int kMaxSavedStates = 10;

    Stack() = default;
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;
    virtual ~Stack();

    void InitStack(int n);

    void Push(int32_t v);
    int32_t Pop();
    void Skip(int n);
    void InsertElement(int32_t v, int index);
    void Compress();
    void Reset();

    vlbool IsStackEmpty() const { return itsState.readPtr >= itsState.size; }
    int StackRemaining() const { return itsState.size - itsState.readPtr; }
    int GetStackPtr() const { return itsState.readPtr; }
    void SetStackPtr(int ptr);
    int GetStackSize() const { return itsState.size; }
    void SetStackSize(int n);
    int32_t* GetStackMemPtr() { return itsElements; }
    // The number of elements allocated.
    int GetCapacity() const { return itsCapacity; }
    void SetStackVal(int index, int32_t v);
    void SetStackValOffset(int offset, int32_t v);
    // The element at index, checked.
    int32_t GetStackVal(int index) const;

    void SavePtr();
    void RestorePtr();
    void UndoSavePtr();
    int GetSavedPtrCount() const { return itsState.savedPtrCount; }

    void SaveState();
    void RestoreState();
    int GetSavedStateDepth() const { return itsSavedStateDepth; }

    int32_t GetLastPushedNeutralPos() const { return itsState.lastPushedNeutralPos; }
    void SetLastPushedNeutralPos(int32_t pos) { itsState.lastPushedNeutralPos = pos; }
    int32_t GetCurAction() const { return itsState.curAction; }
    void SetCurAction(int32_t action) { itsState.curAction = action; }

protected:
    int32_t ResolveRand();

private:
    // Saved and restored as one piece.
    struct StateBlock {
        int32_t spare[2] = {0, 0};
        int32_t savedPtrs[kMaxSavedPtrs] = {};
        int32_t savedPtrCount = 0;
        int32_t lastPushedNeutralPos = -1;
        int32_t curAction = -1;
        int32_t size = 0;
        int32_t largestSize = 0;
        int32_t readPtr = 0;
    };
    struct SavedState {
        StateBlock state;
        int32_t* elements = nullptr;
    };

    [[noreturn]] void Overrun(const char* what) const;
    void CheckIndex(int index, const char* what) const;

    int itsSavedStateDepth = 0;
    SavedState itsSaved[kMaxSavedStates];
    StateBlock itsState;
    int32_t* itsElements = nullptr;
    int itsCapacity = 0; // elements allocated; sizes beyond it are refused
};
