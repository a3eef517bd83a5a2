// The goal list: ten slots kept in falling priority with slot 0 the active goal; adding a
// goal with its duplicate check, play-wish filter and trimming; deleting, purging and the
// goal watch window.

#include "pet/PetSprite.h"

#include "pet/DebugWindows.h"
#include "pet/PetTrace.h"

#include <cstdio>

namespace {

// Goals of this priority or more go before waiting goals of equal priority.
constexpr int kUrgent = 98;
constexpr int kPlayWish = 75;
constexpr int kLostWish = 60;
constexpr int kLosingWish = 50;
constexpr int kTerritory = 25;
constexpr int kKeptOfAPriority = 2;

bool Used(const PetGoalType& goal) {
    return goal.name != kGoalNone;
}

} // namespace

// ---- looking up ------------------------------------------------------------------------------

PetGoalType* PetSprite::GetCurrentGoalOf(PetGoalName name, OrboSprite* target, OrboSprite* second,
                                         int minPriority) {
    for (PetGoalType& goal : goals) {
        // An empty slot is nobody's goal, whatever the wildcards allow.
        if (!Used(goal))
            continue;
        if ((name == kGoalNone || goal.name == name) && (!target || goal.target == target) &&
            (!second || goal.second == second) && goal.priority >= minPriority)
            return &goal;
    }
    return nullptr;
}

PetGoalType* PetSprite::GetCurrentActiveGoal() {
    return &goals[0];
}

// ---- adding ------------------------------------------------------------------------------------

void PetSprite::AddGoal(PetGoalName name, int priority, OrboSprite* target, OrboSprite* second,
                        int p1, int p2, int p3) {
    if (name <= kGoalNone)
        return; // a slot named 0 is an empty one
    // 1. A sleeping pet hears only what must happen even in its sleep.
    if (priority != 100 && AreWeAsleep()) {
        PetTraceAbout(this, "goal %s at %d dropped: asleep", PetGoalLabel(name).c_str(), priority);
        return;
    }
    // 2. A play wish may yield to one already waiting.
    FilterGoal(name, &priority, target, second);

    // 3. The same goal again. Deleting a slot moves the later goals up, so the slot is looked
    // at again: no duplicate may slip past by moving into a slot already passed.
    for (int slot = 0; slot < kGoals;) {
        PetGoalType& goal = goals[slot];
        const bool sameFood = name == kGoalEat && goal.name == kGoalEat &&
                              !(goal.target && IsThisATrainableTreat(goal.target));
        if (goal.name == name && (goal.target == target || sameFood)) {
            if (goal.priority >= priority) {
                PetTraceAbout(this, "goal %s at %d dropped: wanted at %d in slot %d",
                              PetGoalLabel(name).c_str(), priority, goal.priority, slot);
                return;
            }
            DeleteGoal(slot, false);
            continue;
        }
        ++slot;
    }

    // 4. The first slot of lower priority; an urgent goal goes before its equals too.
    int chosen = -1;
    for (int slot = 0; slot < kGoals && chosen < 0; ++slot) {
        const int there = goals[slot].priority;
        if (there < priority || (priority >= kUrgent && there <= priority))
            chosen = slot;
    }
    // 5.
    if (chosen < 0) {
        PetTrace("## WARNING: Cannot add goal %s, all other goals are of higher priority",
                 PetGoalLabel(name).c_str());
        return;
    }
    // 6. A running goal pushed down waits to resume its plan.
    if (goals[chosen].status == kGoalRunning)
        goals[chosen].status = kGoalSuspended;
    // 7. A goal not worth resuming is replaced; otherwise the rest move down.
    const bool replaced = chosen == 0 && goals[0].noResume;
    if (replaced) {
        PetTraceAbout(this, "goal %s replaced", PetGoalLabel(goals[0].name).c_str());
    } else {
        if (Used(goals[kGoals - 1]))
            PetTraceAbout(this, "goal %s lost from slot %d",
                          PetGoalLabel(goals[kGoals - 1].name).c_str(), kGoals - 1);
        for (int slot = kGoals - 2; slot >= chosen; --slot)
            CopyGoal(slot, slot + 1);
    }
    // 8.
    ClearGoal(chosen);
    PetGoalType& added = goals[chosen];
    added.name = name;
    added.priority = priority;
    added.target = target;
    added.second = second;
    added.p1 = p1;
    added.p2 = p2;
    added.p3 = p3;
    added.status = kGoalNew;
    PetTraceAbout(this, "goal %s added at %d in slot %d (%d, %d, %d)", PetGoalLabel(name).c_str(),
                  priority, chosen, p1, p2, p3);
    // 9.
    TrimGoals(kLosingWish, kKeptOfAPriority);
    TrimGoals(kTerritory, kKeptOfAPriority);
    PrintOutGoals();
    // 10. A new active goal: the pet switches.
    if (chosen != 0)
        return;
    CleanUpAfterPreviousGoal();
    if (replaced && name != kGoalPause) {
        if (GetShiftBall() != MapFromUBall(3))
            DetachSprites();
        if (MaybeAddPauseGoal())
            return; // the pause's own addition has run the goals
    }
    UpdateGoals();
}

void PetSprite::FilterGoal(PetGoalName name, int* priority, OrboSprite* target,
                           OrboSprite* second) {
    if (*priority != kPlayWish)
        return;
    // 1. The same wish made before that lost against another.
    int requests = 0;
    for (PetGoalType& goal : goals) {
        if (goal.name == name && goal.target == target && goal.second == second &&
            goal.priority < kPlayWish) {
            ++goal.numCurrentPlayRequests;
            PetTrace("---- numCurrentPlayRequests %d", goal.numCurrentPlayRequests);
            requests = goal.numCurrentPlayRequests;
            break;
        }
    }
    // 2. Against every waiting wish: the breed decides which one yields.
    for (int slot = 0; slot < kGoals; ++slot) {
        PetGoalType& goal = goals[slot];
        if (goal.priority != kPlayWish)
            continue;
        if (WouldIRatherBeDoing(name, target, second, requests, goal.name, goal.target,
                                goal.second)) {
            goal.priority = kLostWish;
            for (int later = slot + 1; later < kGoals; ++later)
                if (goals[later].priority == kLostWish)
                    goals[later].priority = kLosingWish;
        } else {
            *priority = kLosingWish;
        }
    }
}

void PetSprite::TrimGoals(int priority, int keep) {
    int count = 0;
    int first = -1;
    for (int slot = 1; slot < kGoals; ++slot) {
        if (Used(goals[slot]) && goals[slot].priority == priority) {
            if (first < 0)
                first = slot;
            ++count;
        }
    }
    // Each deletion moves the later goals up before the next one is made.
    for (int i = 0; i < count - keep; ++i)
        DeleteGoal(first + i, true);
}

// ---- slots -------------------------------------------------------------------------------------

void PetSprite::InitGoals() {
    for (int slot = 0; slot < kGoals; ++slot)
        ClearGoal(slot);
    goalProcessing = true;
    PrintOutGoals();
}

void PetSprite::ClearGoal(int slot) {
    if (slot >= 0 && slot < kGoals)
        goals[slot] = PetGoalType();
}

void PetSprite::CopyGoal(int from, int to) {
    if (from >= 0 && from < kGoals && to >= 0 && to < kGoals)
        goals[to] = goals[from];
}

void PetSprite::DeleteGoal(int slot, vlbool print) {
    if (slot < 0 || slot >= kGoals)
        return;
    if (Used(goals[slot]))
        PetTraceAbout(this, "goal %s deleted from slot %d", PetGoalLabel(goals[slot].name).c_str(),
                      slot);
    for (int i = slot; i < kGoals - 1; ++i)
        CopyGoal(i + 1, i);
    ClearGoal(kGoals - 1);
    if (print)
        PrintOutGoals();
}

void PetSprite::DeleteAllGoalsWithSprite(OrboSprite* sprite, vlbool force) {
    // The sprite may be gone already: it is only compared, never followed.
    if (!sprite || (!force && IsSpriteInContainer1(this)))
        return;
    int purged = 0;
    for (int slot = 0; slot < kGoals && Used(goals[slot]);) {
        const PetGoalType& goal = goals[slot];
        if (goal.target.Names(sprite) || goal.second.Names(sprite) ||
            goal.plan.target.Names(sprite) || goal.plan.second.Names(sprite)) {
            DeleteGoal(slot, false);
            ++purged;
            slot = 0;
        } else {
            ++slot;
        }
    }
    if (purged > 0)
        PetTrace("%s %d purged %d goals with newly destroyed sprite", GetSName(), GetUniqueID(),
                 purged);
}

void PetSprite::DeleteAllGoalsBeyondIndex(int slot, vlbool force) {
    if (!force && IsSpriteInContainer1(this))
        return;
    for (int i = kGoals - 1; i > slot && i >= 0; --i)
        if (Used(goals[i]))
            DeleteGoal(i, false);
    PrintOutGoals();
}

// ---- the watch window --------------------------------------------------------------------------

const char* PetSprite::GetGoalStringName(int goal) {
    static char text[16];
    std::snprintf(text, sizeof text, "%d", goal);
    return text;
}

const char* PetSprite::GetPlanStringName(int plan) {
    static char text[16];
    std::snprintf(text, sizeof text, "%d", plan);
    return text;
}

void PetSprite::PrintOutGoals() {
    WatchWindow* window = watchWindows[0].get();
    if (!window)
        return;
    const PetPlanType& plan = goals[0].plan;
    window->SetLine(0, "%s: %d: %s step %d", GetSName(), GetUniqueID(),
                    PetPlanLabel(plan.type).c_str(), plan.stepIndex / 4 + 1);
    for (int slot = 0; slot < kGoals; ++slot) {
        const PetGoalType& goal = goals[slot];
        if (Used(goal))
            window->SetLine(slot + 1, "%d (%d): %s %s with %s", slot, goal.priority,
                            PetGoalLabel(goal.name).c_str(), goal.target.Name(),
                            goal.second.Name());
        else
            window->SetLine(slot + 1, "%41s", "");
    }
}
