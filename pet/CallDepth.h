#pragma once
// Counts one level of a call that re-enters itself, for as long as it lives: the goal and
// plan updates stop at a fixed depth so that a chain of at-once reports cannot run away.

class CallDepth {
public:
    explicit CallDepth(int& depth) : itsDepth(++depth) {}
    ~CallDepth() { --itsDepth; }
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;

private:
    int& itsDepth;
};
