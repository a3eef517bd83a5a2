#pragma once
// Makes an adopted pet from its breed module and sets it up, for the shelf's name tags and
// the pets that come out by themselves. A pet whose breed data fail to load (a file error
// from its model, scripts or banner lines) is destroyed again and the error shown after the
// frame with the file's path; the program goes on, and the pet's file is not touched.

#include "engine/XStruct.h"

#include <cstdint>

class PetSprite;
struct LoadInfo;

enum class AdoptedPetFailure {
    None,
    NotAdopted,    // no adopted pet has that id
    ModuleMissing, // the breed module or its companion is missing or refused
    DataFile,      // a file of its breed failed to load; already reported
};

struct AdoptedPetResult {
    PetSprite* pet = nullptr;
    AdoptedPetFailure failure = AdoptedPetFailure::None;
    const LoadInfo* entry = nullptr; // the adopted pet's catalogue entry, when it has one
};

AdoptedPetResult MakeAdoptedPet(int16_t uniqueId, vlbool cameByItself);
// The set-up of a pet its breed module made, for entry: its InitBreedSprite runs, and a file
// error in it destroys the pet as above.
AdoptedPetResult SetUpAdoptedPet(PetSprite* pet, const LoadInfo& entry, int16_t uniqueId,
                                 vlbool cameByItself);

// What went wrong with the last MakeAdoptedPet (None when it made its pet), for the window
// procedure, which reports a missing breed module after a pick.
AdoptedPetResult LastAdoptedPetResult();
void ClearAdoptedPetResult();
