// The to-do list: the candidate goals that the reactions of one frame collect, of which the
// most urgent are kept and one is drawn by weight to become a goal.

#include "pet/PetSprite.h"

#include "engine/XMath.h"

#include <array>

void PetSprite::ResetToDoList() {
    toDoCount = 0;
    for (ToDoEntry& entry : toDo)
        entry = ToDoEntry();
}

void PetSprite::ToDoListAddGoal(int weight, PetGoalName name, int priority, OrboSprite* target,
                                OrboSprite* second, int p1, int p2, int p3) {
    if (toDoCount < 0 || toDoCount >= kToDo)
        return; // a full list drops further candidates
    ToDoEntry& entry = toDo[toDoCount++];
    entry.weight = weight;
    entry.name = name;
    entry.priority = priority;
    entry.target = target;
    entry.second = second;
    entry.p1 = p1;
    entry.p2 = p2;
    entry.p3 = p3;
}

int PetSprite::PareDownToDoList() {
    const int count = toDoCount < 0 ? 0 : (toDoCount > kToDo ? kToDo : toDoCount);
    int top = 0;
    for (int i = 0; i < count; ++i)
        if (toDo[i].weight > 0 && toDo[i].priority > top)
            top = toDo[i].priority;
    std::array<ToDoEntry, kToDo> kept;
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
        if (toDo[i].priority == top)
            kept[static_cast<size_t>(keptCount++)] = toDo[i];
    ResetToDoList();
    for (int i = 0; i < keptCount; ++i)
        toDo[i] = kept[static_cast<size_t>(i)];
    toDoCount = keptCount;
    return keptCount;
}

vlbool PetSprite::AlreadyDoingSomethingOnToDoList() {
    for (int i = 0; i < toDoCount && i < kToDo; ++i) {
        const ToDoEntry& entry = toDo[i];
        if (entry.priority > goals[0].priority)
            return false;
        if (GetCurrentGoalOf(entry.name, entry.target, entry.second, entry.priority))
            return true;
    }
    return false;
}

void PetSprite::AddGoalFromToDoList(vlbool force) {
    if (toDoCount <= 0)
        return;
    toDoCount = PareDownToDoList();
    if (!force && AlreadyDoingSomethingOnToDoList())
        return;
    int sum = 0;
    for (int i = 0; i < toDoCount; ++i)
        sum += toDo[i].weight;
    if (sum < 1)
        return;
    int r = rand2(0, sum);
    for (int i = 0; i < toDoCount; ++i) {
        const int weight = toDo[i].weight;
        if (weight != 0 && weight >= r) {
            // Adding may run goals that collect candidates again: the entry is copied first.
            const ToDoEntry chosen = toDo[i];
            AddGoal(chosen.name, chosen.priority, chosen.target, chosen.second, chosen.p1,
                    chosen.p2, chosen.p3);
            return;
        }
        r -= weight;
    }
}
