#pragma once
// The behaviour trace: every body-state, goal and plan change of a pet and the mind's own
// notes, under the "behaviour" trace category (KIBO_TRACE=behaviour).

class PetSprite;

void PetTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line about one pet, led by the shell's frame count and the pet's unique id.
void PetTraceAbout(const PetSprite* pet, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// What an operation that later work fills in writes: one line naming it, the first time
// the pet calls it.
void PendingBehaviour(PetSprite* pet, const char* operation);
