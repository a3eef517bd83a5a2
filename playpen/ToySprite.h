#pragma once
// The toy base. Every concrete toy sets itself up in InitToy, called once right after it
// is made: with a new unique id, or with -1 before a saved LoadInfo is copied over.

#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"

class PetSprite;

class ToySprite : public OrboSprite, public OrboToy {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override = 0;
    // Places a held toy on the pet in 3-D: the pet, whether the pet is not in the middle of
    // picking it up, whether it hangs from the mouth, and the pet's tug flag. Until the toy
    // base places toys, the last call is only remembered.
    virtual void AlignToPet(PetSprite* pet, vlbool notPickingUp, vlbool fromMouth, vlbool tugging) {
        itsAlignedTo = pet;
        itsAlignFlags = (notPickingUp ? 1 : 0) | (fromMouth ? 2 : 0) | (tugging ? 4 : 0);
    }
    PetSprite* GetAlignedTo() const { return itsAlignedTo; }
    int GetAlignFlags() const { return itsAlignFlags; }

    // ---- how a 3-D toy hangs on the pet holding it ----
    // 3 while sucked or pulled by the user (the mouth at an angle), 0 or 1 otherwise.
    virtual void Set3DAttachMode(int mode) { its3DAttachMode = mode; }
    int Get3DAttachMode() const { return its3DAttachMode; }

private:
    PetSprite* itsAlignedTo = nullptr;
    int itsAlignFlags = 0;
    int its3DAttachMode = 0;
};
