#pragma once
// How a plan that two pets carry out sees the other party.

#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"

namespace planpartners {

// The other party as a pet; null for a toy, the cursor or nothing.
inline PetSprite* PetOf(OrboSprite* sprite) {
    return sprite && IsThisAPet(sprite) ? dynamic_cast<PetSprite*>(sprite) : nullptr;
}

// The other pet's active goal runs plan.
inline bool RunsPlan(OrboSprite* sprite, PetPlanName plan) {
    PetSprite* other = PetOf(sprite);
    const PetGoalType* goal = other ? other->GetCurrentActiveGoal() : nullptr;
    return goal && goal->plan.type == plan;
}

// The side a paired plan plays: a1 1 starts it, anything else answers.
inline bool Answers(const PetPlanType* plan) {
    return plan->a1 != 1;
}

} // namespace planpartners
