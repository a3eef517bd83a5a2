#include "playpen/PenSprites.h"

#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XMath.h"
#include "pet/PetSprite.h"
#include "platform/Chance.h"
#include "playpen/AdoptedPetMaker.h"

ShelfSprite* g_ShelfSprite = nullptr;
AdoptSprite* g_AdoptSprite = nullptr;
TitleSprite* g_TitleSprite = nullptr;
ToyBoxSprite* g_ToyBoxSprite = nullptr;

namespace {

template <class T>
void Forget(T*& global, T* self) {
    if (global == self)
        global = nullptr;
}

} // namespace

ShelfSprite::ShelfSprite() {
    g_ShelfSprite = this;
    SetPenSprite(PenRole::Shelf, this);
}

ShelfSprite::~ShelfSprite() {
    Forget(g_ShelfSprite, this);
}

void ShelfSprite::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite)
        return;
    sprite->SetParent(this);
    sprite->AddExtras();
    UpdateRects(true);
}

void ShelfSprite::UpdateRects(vlbool redrawSpots) {
    if (redrawSpots)
        ++itsSpotRedraws;
}

// ---- pets coming out ----

vlbool ShelfSprite::SetPetToLoad() {
    for (int tag = 0; tag < 2; ++tag)
        if (!itsPetSlots[tag]) {
            itsPetToLoad = tag;
            return true;
        }
    return false;
}

vlbool ShelfSprite::LoadPet(int16_t uniqueId, vlbool cameByItself) {
    if (g_ShlGlobals) {
        // The next pet comes out by itself 420 to 826 frames from now at the soonest.
        g_ShlGlobals->framesUntilPetComesOut = 210 + 14 * (XRand() % 30);
        FramePetLastCameOut() = g_ShlGlobals->frameCount;
    }
    if (itsPetToLoad < 0 && !SetPetToLoad())
        return false;
    const int tag = itsPetToLoad;
    itsPetToLoad = -1;
    const AdoptedPetResult made = MakeAdoptedPet(uniqueId, cameByItself);
    if (!made.pet)
        return false;
    itsPetSlots[tag] = made.pet;
    UpdateRects(true);
    return true;
}

void ShelfSprite::KillPet(PetSprite* pet) {
    PetDoorHolder::KillPet(pet);
    for (XTSmartPtr<XSprite*>& slot : itsPetSlots)
        if (slot.Get() == pet)
            slot = nullptr;
}

PetSprite* ShelfSprite::GetPetInSlot(int tag) const {
    return tag == 0 || tag == 1 ? dynamic_cast<PetSprite*>(itsPetSlots[tag].Get()) : nullptr;
}

AdoptSprite::AdoptSprite() {
    g_AdoptSprite = this;
}

AdoptSprite::~AdoptSprite() {
    Forget(g_AdoptSprite, this);
}

TitleSprite::TitleSprite() {
    g_TitleSprite = this;
}

TitleSprite::~TitleSprite() {
    Forget(g_TitleSprite, this);
}

ToyBoxSprite::ToyBoxSprite() {
    g_ToyBoxSprite = this;
}

ToyBoxSprite::~ToyBoxSprite() {
    Forget(g_ToyBoxSprite, this);
}
