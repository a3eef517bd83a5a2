#pragma once
// An object that switches between numbered tasks and picks the next one at random, by
// fixed weights or by weights it learns: a task's weight drops each time it is picked and
// the others' rise, so recent choices become less likely. Offered to modules.

#include <cstdint>
#include <utility>
#include <vector>

class XTaskMaster {
public:
    static constexpr int kOne = 0x7FFF; // a learned weight of 1.0

    // A task offered to a pick, with its fixed weight.
    using TaskWeight = std::pair<int, int>;

    XTaskMaster() = default;
    XTaskMaster(const XTaskMaster&) = delete;
    XTaskMaster& operator=(const XTaskMaster&) = delete;
    virtual ~XTaskMaster() = default;

    virtual void Reset(int count);
    virtual int DoTask() { return 0; }
    // Task and weight pairs; the result is the task picked, or -1.
    virtual int PickNextTask(const std::vector<TaskWeight>& offers);
    virtual int ProbNextTask(const std::vector<TaskWeight>& offers);
    virtual int PickNextTaskRange(int first, int count);
    virtual int ProbNextTaskRange(int first, int count);
    virtual int GetTaskIndex(int task);
    virtual void DropIndex(int index, int amount);
    virtual void LiftIndex(int index, int amount);
    virtual void DropTask(int task, int amount) { DropIndex(GetTaskIndex(task), amount); }
    virtual void LiftTask(int task, int amount) { LiftIndex(GetTaskIndex(task), amount); }

    int Do();
    int Do(int task);
    void SwitchTask();
    void SwitchTask(int task);
    void NextTask(int task) { itsNextTask = task; }
    void NeedTask(int task) { itsNeededTask = task; }
    void NeedNextTask(int task) { itsNeededTask = itsNextTask = task; }
    bool TaskEnding() const { return itsNextTask != -1; }

    void SetDrop(int numerator, int denominator) { itsDrop = Fraction(numerator, denominator); }
    void SetLift(int numerator, int denominator) { itsLift = Fraction(numerator, denominator); }
    void SetThreshold(int numerator, int denominator) {
        itsThreshold = Fraction(numerator, denominator);
    }
    int GetDrop(int scale) const { return Scaled(scale, itsDrop); }
    int GetLift(int scale) const { return Scaled(scale, itsLift); }
    int GetThreshold(int scale) const { return Scaled(scale, itsThreshold); }

    int GetCurTask() const { return itsCurTask; }
    int GetNextTask() const { return itsNextTask; }
    int GetNeededTask() const { return itsNeededTask; }
    bool Switched() const { return itsSwitched; }
    bool Ending() const { return itsEnding; }
    int GetTaskTime() const { return itsTaskTime; }
    void SetTaskTime(int time) { itsTaskTime = time; }
    // The learned weight of a task, or -1 when it has no entry.
    int GetLearnedWeight(int task) const;

private:
    struct Entry {
        int task = -1;
        int weight = 0;
    };

    static int Fraction(int numerator, int denominator) {
        return static_cast<int>((static_cast<int64_t>(numerator) * kOne + denominator - 1) /
                                denominator);
    }
    static int Scaled(int scale, int field) {
        return static_cast<int>(static_cast<int64_t>(scale) * field / kOne);
    }
    int LearnedWeight(int index) const;
    // The needed task, when it is among the offered ones; it is then picked.
    bool TakeNeeded(bool offered);
    static int64_t WideDraw();
    int WalkTo(const std::vector<int64_t>& weights, int64_t r) const;
    void EndCurrentTask();

    int itsCurTask = -1;
    int itsNextTask = -1;
    int itsNeededTask = -1;
    bool itsSwitched = false;
    bool itsEnding = false;
    int itsTaskTime = 0;
    std::vector<Entry> itsEntries;
    int itsThreshold = 2047;
    int itsDrop = 0x3FFF;
    int itsLift = 0x3FFF;
};
