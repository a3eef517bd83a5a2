/*
 * Runs one numbered task at a time. A pick only stores the next task; the following Do() gives the
 * current task an ending pass, makes the stored one current and runs it. DoTask serves both
 * passes, and the ending flag tells them apart. Picks draw by the offered weights, by learned
 * weights or evenly over a range, but a needed task that is among those offered wins without a
 * draw. The learned draws then lower the chosen task's entry and raise the others offered.
 */
#include "engine/XTaskMaster.h"

#include "engine/XApex.h"
#include "platform/Chance.h"

#include <algorithm>

void XTaskMaster::Reset(int count) {
    itsEntries.assign(static_cast<size_t>(std::max(count, 0)), {});
}

void XTaskMaster::EndCurrentTask() {
    // DoTask still sees the old itsCurTask here, which is -1 before the first switch.
    itsEnding = true;
    DoTask();
    itsEnding = false;
}

int XTaskMaster::Do() {
    if (itsNextTask != -1) {
        itsSwitched = true;
        EndCurrentTask();
        // Read after the ending pass, so a next task set during that pass is the one that starts.
        itsCurTask = itsNextTask;
        itsTaskTime = 0;
    } else {
        itsSwitched = false;
    }
    // Cleared before DoTask runs, so a pick made inside the task lasts until the next Do().
    itsNextTask = -1;
    return DoTask();
}

// Switches at once, with an ending pass even when the task is already current, and discards any
// stored next task.
int XTaskMaster::Do(int task) {
    EndCurrentTask();
    itsCurTask = task;
    itsSwitched = true;
    itsTaskTime = 0;
    itsNextTask = -1;
    return DoTask();
}

// Changes the current task without an ending pass and without running DoTask.
void XTaskMaster::SwitchTask() {
    itsSwitched = itsNextTask != -1;
    if (itsSwitched) {
        itsCurTask = itsNextTask;
        itsTaskTime = 0;
    }
    itsNextTask = -1;
}

void XTaskMaster::SwitchTask(int task) {
    itsCurTask = task;
    itsSwitched = true;
    itsTaskTime = 0;
    itsNextTask = -1;
}

// Looking up an unknown task also enters it, at full weight, in the first free entry (task -1).
int XTaskMaster::GetTaskIndex(int task) {
    for (size_t i = 0; i < itsEntries.size(); ++i)
        if (itsEntries[i].task == task)
            return static_cast<int>(i);
    for (size_t i = 0; i < itsEntries.size(); ++i) {
        if (itsEntries[i].task == -1) {
            itsEntries[i] = {task, kOne};
            return static_cast<int>(i);
        }
    }
    // More tasks offered than entries made: grow rather than write past the table.
    itsEntries.push_back({task, kOne});
    return static_cast<int>(itsEntries.size() - 1);
}

void XTaskMaster::DropIndex(int index, int amount) {
    if (index < 0 || index >= static_cast<int>(itsEntries.size()))
        return;
    // Weights stay within 0 and kOne. With the default drop, two picks in a row take a new task
    // from 32767 to 16384 and then to 1.
    itsEntries[index].weight = std::max(itsEntries[index].weight - amount, 0);
}

void XTaskMaster::LiftIndex(int index, int amount) {
    if (index < 0 || index >= static_cast<int>(itsEntries.size()))
        return;
    itsEntries[index].weight = std::min(itsEntries[index].weight + amount, kOne);
}

int XTaskMaster::GetLearnedWeight(int task) const {
    for (const Entry& entry : itsEntries)
        if (entry.task == task)
            return entry.weight;
    return -1;
}

int XTaskMaster::LearnedWeight(int index) const {
    int weight = itsEntries[index].weight;
    // A weight below the threshold counts as 0, so the task sits out learned draws until lifts
    // bring it back.
    return weight < itsThreshold ? 0 : weight;
}

bool XTaskMaster::TakeNeeded(bool offered) {
    // A needed task that isn't offered stays pending for a later pick.
    if (itsNeededTask == -1 || !offered)
        return false;
    itsNextTask = itsNeededTask;
    itsNeededTask = -1;
    return true;
}

// Learned weights add up past the generator's 15 bits; a draw from two of its numbers
// reaches every task of the range.
int64_t XTaskMaster::WideDraw() {
    int64_t high = XRand();
    return high * 0x7FFF + XRand();
}

// Returns the first index whose running total exceeds r. For weights 2, 0, 3, r of 0 or 1 gives
// index 0 and 2 to 4 gives index 2, so a zero weight is passed over.
int XTaskMaster::WalkTo(const std::vector<int64_t>& weights, int64_t r) const {
    int64_t total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        if (total > r)
            return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

int XTaskMaster::PickNextTask(const std::vector<TaskWeight>& offers) {
    bool neededOffered = std::any_of(offers.begin(), offers.end(),
                                     [&](const TaskWeight& o) { return o.first == itsNeededTask; });
    if (TakeNeeded(neededOffered))
        return itsNextTask;
    std::vector<int64_t> weights;
    int64_t sum = 0;
    for (const auto& offer : offers) {
        weights.push_back(offer.second);
        sum += offer.second;
    }
    // With nothing to draw from, itsNextTask keeps its earlier value.
    if (sum <= 0)
        return -1;
    int picked = offers[WalkTo(weights, XRand() % sum)].first;
    itsNextTask = picked;
    return picked;
}

int XTaskMaster::ProbNextTask(const std::vector<TaskWeight>& offers) {
    bool neededOffered = std::any_of(offers.begin(), offers.end(),
                                     [&](const TaskWeight& o) { return o.first == itsNeededTask; });
    if (TakeNeeded(neededOffered))
        return itsNextTask;
    std::vector<int> indexes;
    std::vector<int64_t> products;
    std::vector<int64_t> fixed;
    int64_t productSum = 0;
    int64_t fixedSum = 0;
    for (const auto& offer : offers) {
        int index = GetTaskIndex(offer.first);
        indexes.push_back(index);
        // Two tasks offered at 10, one learned at 16384 and the other at 32767, get 163840 and
        // 327670, so the first has about one chance in three.
        int64_t product = static_cast<int64_t>(offer.second) * LearnedWeight(index);
        products.push_back(product);
        fixed.push_back(offer.second);
        productSum += product;
        fixedSum += offer.second;
    }
    const std::vector<int64_t>* weights = nullptr;
    int64_t sum = 0;
    // When every product is 0, the offered weights decide alone, so tasks that are all below the
    // threshold can still be picked.
    if (productSum > 0) {
        weights = &products;
        sum = productSum;
    } else if (fixedSum > 0) {
        weights = &fixed;
        sum = fixedSum;
    } else {
        return -1;
    }
    int64_t r = WideDraw() % sum;
    int chosen = WalkTo(*weights, r);
    for (size_t i = 0; i < offers.size(); ++i) {
        if (static_cast<int>(i) == chosen)
            DropIndex(indexes[i], itsDrop);
        else
            LiftIndex(indexes[i], itsLift);
    }
    itsNextTask = offers[chosen].first;
    return itsNextTask;
}

int XTaskMaster::PickNextTaskRange(int first, int count) {
    // The range runs from first up to, but not including, first + count.
    if (TakeNeeded(itsNeededTask >= first && itsNeededTask < first + count))
        return itsNextTask;
    if (count <= 0)
        return -1;
    itsNextTask = first + XRand() % count;
    return itsNextTask;
}

int XTaskMaster::ProbNextTaskRange(int first, int count) {
    if (TakeNeeded(itsNeededTask >= first && itsNeededTask < first + count))
        return itsNextTask;
    if (count <= 0)
        return -1;
    std::vector<int> indexes;
    std::vector<int64_t> learned;
    int64_t sum = 0;
    for (int task = first; task < first + count; ++task) {
        int index = GetTaskIndex(task);
        indexes.push_back(index);
        learned.push_back(LearnedWeight(index));
        sum += learned.back();
    }
    int chosen;
    if (sum > 0)
        chosen = WalkTo(learned, WideDraw() % sum);
    else
        chosen = XRand() % count;
    // Entries are adjusted after the draw, so this pick affects only later ones.
    for (int i = 0; i < count; ++i) {
        if (i == chosen)
            DropIndex(indexes[i], itsDrop);
        else
            LiftIndex(indexes[i], itsLift);
    }
    itsNextTask = first + chosen;
    return itsNextTask;
}
