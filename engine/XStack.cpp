/*
 * Keeps a list of 32-bit elements in one heap block, read from the front through a read pointer
 * and extended at the end. Pop and Skip treat a random token with its two bounds as a single
 * element, and every failed bounds check ends in Overrun, which throws. InitStack sets the
 * capacity and has to come before the first Push, since Push never grows the block. SaveState and
 * RestoreState nest copies of the counters and contents, while SavePtr and RestorePtr remember
 * just the read position.
 */
#include "engine/XStack.h"

#include "engine/KiboNew.h"
#include "engine/XApex.h"
#include "engine/XTrace.h"
#include "platform/Chance.h"

#include <cstring>

Stack::~Stack() {
    // Snapshots that were never restored still own their element copies, so each level below the
    // current depth is freed here.
    for (int level = 0; level < itsSavedStateDepth; ++level)
        KiboDelete(itsSaved[level].elements);
    if (itsState.savedPtrCount != 0)
        XTrace("###WARNING:  Deleting stack object with itsSavedPtrCount = %d (nonzero)",
               itsState.savedPtrCount);
    KiboDelete(itsElements);
}

// Does not return: XTHROW leaves by exception, and callers rely on that by going straight on to
// the element access.
void Stack::Overrun(const char* what) const {
    XTrace("###WARNING: stack overrun in %s (size %d, read pointer %d, capacity %d)", what,
           itsState.size, itsState.readPtr, itsCapacity);
    XTHROW(ErrDataCorruption, what);
}

void Stack::CheckIndex(int index, const char* what) const {
    if (index < 0 || index >= itsCapacity)
        Overrun(what);
}

void Stack::InitStack(int n) {
    KiboDelete(itsElements);
    // Pointer and capacity are cleared before the new allocation, so an exception out of KiboNew
    // would not leave a freed block in use. With n <= 0 the capacity stays 0 and Push refuses
    // everything.
    itsElements = nullptr;
    itsCapacity = 0;
    if (n > 0) {
        itsElements = static_cast<int32_t*>(KiboNew(static_cast<unsigned>(n) * sizeof(int32_t)));
        itsCapacity = n;
    }
    itsState.largestSize = n;
}

void Stack::Push(int32_t v) {
    CheckIndex(itsState.size, "Stack::Push");
    itsElements[itsState.size++] = v;
}

int32_t Stack::Pop() {
    if (itsState.readPtr < 0 || itsState.readPtr >= itsState.size)
        Overrun("Stack::Pop");
    if (itsElements[itsState.readPtr] == kRandomToken)
        return ResolveRand();
    return itsElements[itsState.readPtr++];
}

int32_t Stack::ResolveRand() {
    // The token needs both bounds behind it: with size 10, the last readPtr that passes is 7.
    if (itsState.readPtr + 3 > itsState.size)
        Overrun("Stack::ResolveRand");
    int64_t lo = itsElements[itsState.readPtr + 1];
    int64_t hi = itsElements[itsState.readPtr + 2];
    itsState.readPtr += 3;
    // The 64-bit bounds keep hi - lo + 1 from overflowing. With lo 5 and hi 8 the remainder is
    // 0..3 and the result 5..8.
    if (hi >= lo)
        return static_cast<int32_t>(lo + XRand() % (hi - lo + 1));
    // A range just one short, such as lo 5 and hi 4, gives lo and is not drawn as a backwards one.
    if (hi == lo - 1)
        return static_cast<int32_t>(lo);
    // A range written backwards draws from hi to lo.
    return static_cast<int32_t>(hi + XRand() % (lo - hi + 1));
}

void Stack::Skip(int n) {
    for (int i = 0; i < n; ++i) {
        if (itsState.readPtr < 0 || itsState.readPtr >= itsState.size)
            Overrun("Stack::Skip");
        itsState.readPtr += itsElements[itsState.readPtr] == kRandomToken ? 3 : 1;
    }
}

void Stack::InsertElement(int32_t v, int index) {
    // An index equal to size is accepted and appends.
    if (index < 0 || index > itsState.size)
        Overrun("Stack::InsertElement");
    CheckIndex(itsState.size, "Stack::InsertElement");
    std::memmove(itsElements + index + 1, itsElements + index,
                 static_cast<size_t>(itsState.size - index) * sizeof(int32_t));
    itsElements[index] = v;
    ++itsState.size;
}

void Stack::Compress() {
    if (itsState.readPtr <= 0)
        return;
    // With size 10 and readPtr 7, elements 7..9 move to slots 0..2, size becomes 3 and reading
    // goes on at 0.
    int remaining = itsState.size - itsState.readPtr;
    if (remaining > 0)
        std::memmove(itsElements, itsElements + itsState.readPtr,
                     static_cast<size_t>(remaining) * sizeof(int32_t));
    itsState.size = remaining > 0 ? remaining : 0;
    itsState.readPtr = 0;
}

void Stack::Reset() {
    itsState.size = 0;
    itsState.readPtr = 0;
}

void Stack::SetStackPtr(int ptr) {
    // The limit is the capacity, not the size: a pointer at or past size is accepted and reads as
    // an empty stack.
    if (ptr < 0 || ptr > itsCapacity)
        Overrun("Stack::SetStackPtr");
    itsState.readPtr = ptr;
}

void Stack::SetStackSize(int n) {
    if (n < 0 || n > itsCapacity)
        Overrun("Stack::SetStackSize");
    itsState.size = n;
    if (n > itsState.largestSize)
        itsState.largestSize = n;
}

void Stack::SetStackVal(int index, int32_t v) {
    CheckIndex(index, "Stack::SetStackVal");
    itsElements[index] = v;
}

void Stack::SetStackValOffset(int offset, int32_t v) {
    CheckIndex(itsState.readPtr + offset, "Stack::SetStackValOffset");
    itsElements[itsState.readPtr + offset] = v;
}

int32_t Stack::GetStackVal(int index) const {
    CheckIndex(index, "Stack::GetStackVal");
    return itsElements[index];
}

void Stack::SavePtr() {
    if (itsState.savedPtrCount >= kMaxSavedPtrs)
        Overrun("Stack::SavePtr");
    itsState.savedPtrs[itsState.savedPtrCount++] = itsState.readPtr;
}

void Stack::RestorePtr() {
    if (itsState.savedPtrCount <= 0)
        Overrun("Stack::RestorePtr");
    itsState.readPtr = itsState.savedPtrs[--itsState.savedPtrCount];
}

void Stack::UndoSavePtr() {
    if (itsState.savedPtrCount <= 0)
        Overrun("Stack::UndoSavePtr");
    --itsState.savedPtrCount;
}

void Stack::SaveState() {
    if (itsSavedStateDepth >= kMaxSavedStates)
        Overrun("Stack::SaveState");
    SavedState& saved = itsSaved[itsSavedStateDepth];
    saved.state = itsState;
    saved.elements = nullptr;
    if (itsState.size > 0) {
        saved.elements =
            static_cast<int32_t*>(KiboNew(static_cast<unsigned>(itsState.size) * sizeof(int32_t)));
        std::memcpy(saved.elements, itsElements,
                    static_cast<size_t>(itsState.size) * sizeof(int32_t));
    }
    // Counted only once the copy is complete, so an exception from KiboNew leaves the depth as it
    // was.
    ++itsSavedStateDepth;
}

void Stack::RestoreState() {
    if (itsSavedStateDepth <= 0)
        Overrun("Stack::RestoreState");
    SavedState& saved = itsSaved[--itsSavedStateDepth];
    if (saved.state.size > itsCapacity) {
        // InitStack may have made the block smaller since SaveState. The copy is freed first
        // because Overrun does not return, and with the depth already lowered the destructor would
        // no longer reach it.
        KiboDelete(saved.elements);
        saved.elements = nullptr;
        Overrun("Stack::RestoreState");
    }
    itsState = saved.state;
    if (saved.elements)
        std::memcpy(itsElements, saved.elements,
                    static_cast<size_t>(itsState.size) * sizeof(int32_t));
    KiboDelete(saved.elements);
    saved.elements = nullptr;
}
