#include "breeds/common/WishRule.h"

#include "orbo/PenLinks.h"
#include "platform/Chance.h"

namespace breed {

bool WouldRatherBeDoing(PetSprite& pet, PetGoalName newGoal, OrboSprite* newTarget,
                        OrboSprite* newSecond, int requests, PetGoalName oldGoal,
                        OrboSprite* oldTarget, OrboSprite* oldSecond) {
    OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
    // 1. Nothing to weigh.
    if (oldGoal == newGoal && oldTarget == newTarget && oldSecond == newSecond)
        return false;
    if (oldGoal == kGoalNone || !oldTarget || !oldSecond)
        return false;
    // 2, 3. The user insists, or holds the thing out.
    if (requests > 3 && cursor && newSecond == cursor)
        return true;
    if (newTarget && pet.IsSpriteBeingHeldByCursor1(newTarget))
        return true;
    // 4. Greeting the user is not given up for anything less.
    if (oldGoal == kGoalGreetUser)
        return false;
    // 5. Something far better known. Compared, not met: no familiarity step.
    const AttitudeType* fresh = pet.GetAttitudeTowardsSprite(newTarget, true);
    const int newFamiliarity = fresh ? fresh->familiarity : 0;
    const int newLike = fresh ? fresh->like : 0;
    const AttitudeType* old = pet.GetAttitudeTowardsSprite(oldTarget, true);
    const int oldFamiliarity = old ? old->familiarity : 0;
    const int oldLike = old ? old->like : 0;
    if (newFamiliarity - oldFamiliarity > 50 &&
        (newFamiliarity < 25 || static_cast<int>(XRand() % 100) < 100 - newFamiliarity))
        return true;
    // 6. Goals a pet always prefers.
    if (newGoal == kGoalPlayFetch || newGoal == kGoalSleepTogether ||
        (newGoal == kGoalFollowSprite && cursor && newTarget == cursor))
        return true;
    // 7. The thing liked more.
    return oldLike < newLike;
}

} // namespace breed
