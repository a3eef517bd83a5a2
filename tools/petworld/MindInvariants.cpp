/*
 * Checks one pet's goal, emotion and to-do lists without changing them. CheckMindInvariants hands
 * the same Report to the three checks in turn, so their lines gather in one vector, goals first
 * and the to-do list last.
 */
#include "tools/petworld/MindInvariants.h"

#include "pet/PetSprite.h"

#include <cstdio>

namespace {

// Keeps a reference to the caller's vector, which must outlive it. Text beyond 159 characters is
// cut, and a format with one placeholder simply ignores b.
class Report {
public:
    explicit Report(std::vector<std::string>& lines) : itsLines(lines) {}
    void operator()(const char* format, int a, int b = 0) {
        char text[160];
        std::snprintf(text, sizeof text, format, a, b);
        itsLines.emplace_back(text);
    }

private:
    std::vector<std::string>& itsLines;
};

void CheckGoals(const PetSprite& pet, Report& report) {
    // Set at the first empty slot while the scan goes on: with slots 0 and 2 used and slot 1
    // empty, slot 2 is reported.
    bool ended = false;
    for (int slot = 0; slot < PetSprite::kGoals; ++slot) {
        const PetGoalType& goal = pet.goals[slot];
        if (goal.name == kGoalNone) {
            ended = true;
            continue;
        }
        if (ended)
            report("goal slot %d is used after an empty slot", slot);
        if (goal.name < 0)
            report("goal slot %d has name %d", slot, goal.name);
        if (goal.status < kGoalNew || goal.status > kGoalDone)
            report("goal slot %d has status %d", slot, goal.status);
        if (goal.priority < 1 || goal.priority > 100)
            report("goal slot %d has priority %d", slot, goal.priority);
        if (goal.plan.stepIndex < -1)
            report("goal slot %d has step index %d", slot, goal.plan.stepIndex);
        // Only later slots are compared, so a matching pair is reported once. Empty slots were
        // skipped above and can't match each other.
        for (int other = slot + 1; other < PetSprite::kGoals; ++other)
            if (pet.goals[other].name == goal.name &&
                pet.goals[other].target.Get() == goal.target.Get())
                report("goal slots %d and %d are one goal", slot, other);
    }
}

void CheckEmotions(const PetSprite& pet, Report& report) {
    bool ended = false;
    for (int i = 0; i < PetSprite::kEmotions; ++i) {
        const EmotionType& emotion = pet.emotions[i];
        if (emotion.name == kEmotionNone) {
            ended = true;
            continue;
        }
        if (ended)
            report("emotion %d is used after a free record", i);
        if (emotion.name < kEmotionHappy || emotion.name > kEmotionShame)
            report("emotion %d has name %d", i, emotion.name);
    }
}

void CheckToDo(const PetSprite& pet, Report& report) {
    // A count out of bounds ends the check here, because the loop below starts at that count and a
    // negative one would index before the array.
    if (pet.toDoCount < 0 || pet.toDoCount > PetSprite::kToDo) {
        report("the to-do list counts %d entries", pet.toDoCount);
        return;
    }
    for (int i = pet.toDoCount; i < PetSprite::kToDo; ++i)
        if (pet.toDo[i].name != kGoalNone || pet.toDo[i].weight != -1)
            report("to-do entry %d beyond the count %d is in use", i, pet.toDoCount);
}

} // namespace

std::vector<std::string> CheckMindInvariants(const PetSprite& pet) {
    std::vector<std::string> lines;
    Report report(lines);
    CheckGoals(pet, report);
    CheckEmotions(pet, report);
    CheckToDo(pet, report);
    return lines;
}
