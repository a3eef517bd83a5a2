#pragma once
// How a breed weighs a new wish against one already waiting (both at the rank of an ordinary
// wish): whether the pet would rather take up the new one. The breed template answers with
// it, and so may any pet that is to choose as the breeds do.

#include "pet/PetSprite.h"

namespace breed {

bool WouldRatherBeDoing(PetSprite& pet, PetGoalName newGoal, OrboSprite* newTarget,
                        OrboSprite* newSecond, int requests, PetGoalName oldGoal,
                        OrboSprite* oldTarget, OrboSprite* oldSecond);

} // namespace breed
