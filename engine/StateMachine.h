#pragma once
// The base of every state-driven object: a current state, the state being switched to,
// the last ten states entered and the tick at which the current one began. The derived
// class runs its handlers from Dispatch: once on entry, once per frame, once on leaving.

#include "engine/XStruct.h"

#include <cstdint>
#include <string>
#include <vector>

class StateMachine {
public:
    static constexpr int kHistorySize = 10;

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    virtual ~StateMachine() = default;

    virtual void Dispatch(vlbool enter, vlbool exit) {}
    virtual int GetCurState() { return itsCurState; }
    virtual int GetNextState() { return itsNextState; }
    virtual void UpdateState() { Dispatch(itsEntering, itsExiting); }
    virtual void BaseNewState(int state);
    // Loads the debug names of count states from the program's "STBL" resource.
    virtual void LoadStateNames(int resourceId, int count);
    virtual void ClearTransitioningFlags() {
        itsEntering = false;
        itsExiting = false;
    }

    vlbool IsEntering() const { return itsEntering; }
    vlbool IsExiting() const { return itsExiting; }
    int GetHistory(int index) const { return itsHistory[index]; }
    uint32_t GetEntryTick() const { return itsEntryTick; }
    // The debug name of a state, or an empty text.
    std::string GetStateName(int state) const;

private:
    void PushHistory(int state);

    int itsCurState = 0;
    int itsNextState = 0;
    int itsHistory[kHistorySize] = {};
    uint32_t itsEntryTick = 0;
    std::vector<char> itsStateNames;   // the "STBL" names, each ended by a zero byte
    std::vector<int32_t> itsNameIndex; // offset of each state's name
    vlbool itsEntering = false;
    vlbool itsExiting = false;
};
