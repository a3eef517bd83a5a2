#pragma once
// The words every plan is told in. A plan's step index holds the step and its phase
// (4 × step + phase): a step is entered once, then runs every frame until it succeeds or
// fails.

#include "pet/PetTypes.h"

constexpr int Entered(int step) {
    return 4 * step + kPhaseEntered;
}
constexpr int Running(int step) {
    return 4 * step + kPhaseRunning;
}
constexpr int Succeeded(int step) {
    return 4 * step + kPhaseSucceeded;
}
constexpr int Failed(int step) {
    return 4 * step + kPhaseFailed;
}

// A suspended plan comes back at step's entry.
inline void ResumeAt(PetPlanType* plan, int step) {
    plan->pendingStep = Entered(step);
}

// The step is running: the phase in which a plan checks its limits and conditions.
inline bool InRunningPhase(const PetPlanType* plan) {
    return plan->stepIndex >= 0 && plan->stepIndex % 4 == kPhaseRunning;
}
