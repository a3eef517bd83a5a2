#pragma once
// The sphere of a species' model that plays a universal sphere role (UBall 0 to 29), as a
// pet maps it; -1 for a role outside the table.

#include "pet/PetTypes.h"

int SpeciesBall(bool cat, UBall ball);
