#pragma once
// The neglect the shell counts for the days nobody cared for a pet. A save at which the last
// care was already a whole day old marks that day; the next start, a whole day after the mark,
// adds one step of neglect and moves the last care up to the mark, so that no day counts twice.

#include "engine/KiboInfo.h"

#include <cstdint>

// The drive the neglect is counted in.
inline constexpr int kNeglectDrive = 15;

// At a save: marks the day for each kind of care (attention, food) a whole day old.
void MarkDaysWithoutCare(KiboInfo& record, int64_t now);

// At a start: a step of neglect for each kind of care marked a whole day ago, up to its limit.
void CountNeglectSinceMarks(KiboInfo& record, int64_t now);
