#pragma once
// Which sphere of a dog's or a cat's model plays one of a pet's roles (its mouth, its belly,
// its hold point...): the same answer a pet of that species gives; -1 when it has none.

#include "pet/PetTypes.h"

int SpeciesBall(bool cat, UBall ball);
