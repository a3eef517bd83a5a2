#pragma once
// Which sphere of a dog's or a cat's model a pet means by one of its named sphere roles (the
// mouth, the belly, the hold point...), as the pet itself maps it; -1 for a role it has none for.

#include "pet/PetTypes.h"

int SpeciesBall(bool cat, UBall ball);
