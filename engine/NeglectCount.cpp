/*
 * Both entry points compare timestamps in whole days: one stamps marks into the record at a save,
 * the other turns a mark into a step at a start, for attention and then food, both counted in the
 * one drive.
 */
#include "engine/NeglectCount.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t WholeDays(int64_t from, int64_t to) {
    return (to - from) / kSecondsPerDay;
}

void CountNeglect(KiboInfo& record, int64_t& lastCare, int64_t mark, int32_t maxLevel,
                  int32_t increment, int64_t now) {
    // With care at 0, mark at 86400 and now at 172800 both gaps are one day, so a step counts.
    if (WholeDays(lastCare, mark) < 1 || WholeDays(mark, now) < 1)
        return;
    int32_t& neglect = record.drives[kNeglectDrive];
    if (neglect >= maxLevel)
        return;
    neglect += increment;
    lastCare = mark;
}

} // namespace

void MarkDaysWithoutCare(KiboInfo& record, int64_t now) {
    if (WholeDays(record.lastAttention, now) >= 1)
        record.attentionMark = now;
    if (WholeDays(record.lastFed, now) >= 1)
        record.feedingMark = now;
}

void CountNeglectSinceMarks(KiboInfo& record, int64_t now) {
    CountNeglect(record, record.lastAttention, record.attentionMark,
                 record.MaxNeglectLevelFromNoAttention, record.NeglectIncrementFromNoAttention,
                 now);
    CountNeglect(record, record.lastFed, record.feedingMark, record.MaxNeglectLevelFromNotBeingFed,
                 record.NeglectIncrementFromNotBeingFed, now);
}
