#pragma once
// The sphere of a dog's or a cat's model that stands for one of a pet's sphere roles (its mouth,
// its belly, its hold point...), looked up as the pet looks it up; -1 when the species has none.

#include "pet/PetTypes.h"

int SpeciesBall(bool cat, UBall ball);
