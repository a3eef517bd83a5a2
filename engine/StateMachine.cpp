/*
 * Switches states by dispatching the old state's exit and then the new state's entry, with two
 * flags telling UpdateState which phase is running. An entry handler may itself ask for another
 * state, which nests one switch in the other. The debug names come from a resource and are found
 * by offset.
 */
#include "engine/StateMachine.h"

#include "engine/XMath.h"
#include "engine/XProgramResources.h"
#include "engine/XTrace.h"

#include <algorithm>

void StateMachine::PushHistory(int state) {
    // Copied from the back because the ranges overlap; the oldest entry drops out.
    std::copy_backward(itsHistory, itsHistory + kHistorySize - 1, itsHistory + kHistorySize);
    itsHistory[0] = state;
}

void StateMachine::BaseNewState(int state) {
    if (itsEntering) {
        // An enter handler switches straight on: leave the state just being entered.
        itsEntering = false;
        itsNextState = state;
        itsExiting = true;
        Dispatch(false, true);
        itsEntering = true;
        itsExiting = false;
        PushHistory(state);
        itsCurState = state;
        Dispatch(true, false);
        itsEntering = false;
        return;
    }
    itsNextState = state;
    itsExiting = true;
    // The exit handler still sees the old state as current and the new one as next.
    Dispatch(false, true);
    itsExiting = false;
    PushHistory(state);
    itsEntryTick = static_cast<uint32_t>(XGetTicks());
    itsCurState = state;
    itsEntering = true;
    Dispatch(true, false);
    itsEntering = false;
}

void StateMachine::LoadStateNames(int resourceId, int count) {
    itsStateNames.clear();
    itsNameIndex.clear();
    auto table = LoadProgramResource("STBL", resourceId);
    if (!table) {
        XTrace(">>>NOTE: State tables not loaded");
        return;
    }
    itsStateNames.assign(table->begin(), table->end());
    // A table that doesn't end in a zero byte is ended here, so no name runs off it.
    itsStateNames.push_back('\0');
    itsNameIndex.assign(static_cast<size_t>(std::max(count, 0)), -1);
    if (count > 0)
        itsNameIndex[0] = 0;
    for (int n = 1; n < count; ++n) {
        size_t previous = static_cast<size_t>(itsNameIndex[n - 1]);
        if (previous >= itsStateNames.size() || itsStateNames[previous] == '\0')
            break;
        size_t length = std::char_traits<char>::length(itsStateNames.data() + previous);
        // Names A and BC, stored as A, 0, B, C, 0, give offsets 0, 2 and 5; the empty text at 5
        // stops the walk and later entries stay -1.
        itsNameIndex[n] = static_cast<int32_t>(previous + length + 1);
    }
}

std::string StateMachine::GetStateName(int state) const {
    if (state < 0 || state >= static_cast<int>(itsNameIndex.size()))
        return {};
    int32_t offset = itsNameIndex[state];
    if (offset < 0 || static_cast<size_t>(offset) >= itsStateNames.size())
        return {};
    return std::string(itsStateNames.data() + offset);
}
