// The adoption centre's candidates: making one of a chosen breed, letting go of those that
// leave, the adoption itself through the shell's naming and pledge dialogs, and handing the
// adopted pets to the shelf on the way back to the playpen.
#include "playpen/AdoptSprite.h"

#include "engine/AdoptedPetPath.h"
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XDownload.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "platform/Chance.h"
#include "playpen/AdoptedPetMaker.h"
#include "playpen/CursorSprite.h"
#include "playpen/LimboSprite.h"
#include "playpen/ShelfSprite.h"

#include <chrono>
#include <cstring>

namespace {

constexpr int16_t kFirstCandidateID = 3000;
constexpr int kHeadShotBackground = 243;
// Frames until a candidate comes in by itself after one was brought in: 210 + 14 x (0 to 29).
constexpr int kAppearanceBase = 210;
constexpr int kAppearanceStep = 14;
constexpr int kAppearanceDraws = 30;

// A number that differs from pet to pet: the low 32 bits of the precise counter.
uint32_t CreationStamp() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto stamp = static_cast<uint32_t>(now);
    return stamp != 0 ? stamp : 1;
}

} // namespace

PetSprite* AdoptSprite::GetPet(int slot) const {
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    return dynamic_cast<PetSprite*>(itsPets[slot].Get());
}

vlbool AdoptSprite::SetPetToLoad() {
    for (int slot = 0; slot < kSlots; ++slot)
        if (!itsPets[slot].Get()) {
            itsPetToLoad = slot;
            return true;
        }
    return false;
}

void AdoptSprite::InvalidateButtons() {
    Invalidate(&itsButtons.rects[kNameTag0], true);
    Invalidate(&itsButtons.rects[kNameTag1], true);
}

// ---- candidates ------------------------------------------------------------------------------

vlbool AdoptSprite::LoadPet(uint32_t commandId, vlbool cameByItself) {
    // 1. No breeds, no candidate.
    if (!g_ShlGlobals || g_ShlGlobals->breedList.GetSize() == 0)
        return false;
    CShlGlobals& shell = *g_ShlGlobals;
    const int index = static_cast<int>(commandId) - kFirstBreedCommand;
    int slot = itsPetToLoad;
    if (slot < 0 || slot >= kSlots || itsPets[slot].Get())
        slot = SetPetToLoad() ? itsPetToLoad : -1;
    itsPetToLoad = -1;
    if (index < 0 || index >= shell.breedList.GetSize() || slot < 0)
        return false;
    // 2. The candidate's record: the breed's entry with an id of its own.
    shell.framesUntilPetComesOut = kAppearanceBase + kAppearanceStep * (XRand() % kAppearanceDraws);
    LoadInfo record = shell.breedList[index];
    record.uniqueID = GetNewUniqueID(kFirstCandidateID);
    // 3. The pet from its breed module.
    XDownload* made =
        XDownload::DLLNew(static_cast<ELoadType>(record.loadType), record.modulePath, record.index);
    auto* pet = dynamic_cast<PetSprite*>(made);
    if (!pet) {
        delete made;
        XTrace("###WARNING: the breed module %s could not be made", record.modulePath);
        Invalidate(nullptr, true);
        return false;
    }
    // 4. Its set-up; a breed whose data fail to load is dropped with its error reported, and
    // the slot stays free.
    if (!SetUpAdoptedPet(pet, record, record.uniqueID, cameByItself).pet) {
        Invalidate(nullptr, true);
        return false;
    }
    PlaceCandidate(slot, pet, record);
    if (!cameByItself && g_CursorSprite)
        g_CursorSprite->PlaySoundIndex(IsThisADog(pet) ? PickFrom2(0, 1) : PickFrom2(3, 4));
    return GetPet(slot) != nullptr;
}

void AdoptSprite::PlaceCandidate(int slot, PetSprite* pet, const LoadInfo& record) {
    if (slot < 0 || slot >= kSlots)
        return;
    itsRecords[static_cast<size_t>(slot)] = record;
    itsPets[slot] = pet;
    if (pet) {
        pet->SetLoadInfo(record);
        pet->FixUniqueID();
    }
    Invalidate(nullptr, true);
    itsPetToLoad = -1;
}

void AdoptSprite::KillPet(PetSprite* pet) {
    PetDoorHolder::SetDoorUsed(false);
    for (int slot = 0; slot < kSlots; ++slot)
        if (pet && itsPets[slot].Get() == static_cast<OrboSprite*>(pet)) {
            itsPets[slot] = nullptr;
            Invalidate(&itsButtons.rects[kNameTag0 + slot], true);
        }
}

void AdoptSprite::NukePet() {
    PetDoorHolder::SetDoorUsed(false);
    for (auto& slot : itsPets) {
        if (OrboSprite* pet = slot.Get())
            pet->SetShouldIBeDeleted(true);
        slot = nullptr;
    }
    InvalidateButtons();
}

void AdoptSprite::MovePet() {
    PetDoorHolder::SetDoorUsed(false);
    PetSprite* pets[kSlots] = {GetPet(0), GetPet(1)};
    if (g_ShelfSprite)
        g_ShelfSprite->MovePet(pets);
    for (int slot = 0; slot < kSlots; ++slot) {
        PetSprite* pet = pets[slot];
        if (pet) {
            // Out of the basket prop if it climbed in, put away until the shelf delivers it.
            if (OrboSprite* basket = itsProps[kPropBasket].Get();
                basket && pet->GetParent() == basket)
                basket->RemSprite(pet, nullptr);
            if (g_LimboSprite)
                g_LimboSprite->AddSprite(pet, nullptr);
            pet->DetachSprites();
        }
        itsPets[slot] = nullptr;
    }
    InvalidateButtons();
}

// ---- adoption -------------------------------------------------------------------------------

bool AdoptSprite::Adopt(int slot) {
    PetSprite* pet = GetPet(slot);
    if (!pet || pet->leavingThroughDoor)
        return false;
    LoadInfo& record = itsRecords[static_cast<size_t>(slot)];
    if (RunAdoptionPledge(record) != 1)
        return false;
    if (!g_ShlGlobals)
        return false;
    CShlGlobals& shell = *g_ShlGlobals;
    // 1. The chosen name, and the head shot the pet menus show.
    pet->SetSName(record.displayName);
    pet->GetLoadInfo() = record;
    pet->CreateHeadShot(static_cast<ColorTypes>(kHeadShotBackground));
    // 2. Told apart from any other pet ever made.
    pet->kiboInfo.identityStamp = CreationStamp();
    // 3. Into the shell's lists.
    shell.adoptedList.Append(pet->GetLoadInfo());
    shell.adoptedInfo.push_back(pet->kiboInfo);
    // The record takes the pet's drives and colours as they are now.
    pet->SaveKiboInfo(true);
    // 4. Its file, written with the watcher paused.
    const int index = shell.adoptedList.GetSize() - 1;
    if (const auto file = AdoptedPetFilePath(record.displayName)) {
        AdoptedPetsWatcherPause pause;
        SaveAnAdoptedPet(*file, shell.adoptedList[index],
                         shell.adoptedInfo[static_cast<size_t>(index)], false);
    } else {
        // The naming dialog never hands out such a name; should one come, the pet is kept
        // and saved under it when it can be.
        XTrace("###WARNING: %s can't be a pet file's name; not written", record.displayName);
    }
    return true;
}

void AdoptSprite::DoAdoptCertificate() {
    bool adopted[kSlots] = {};
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        adopted[slot] = Adopt(slot);
        any = any || adopted[slot];
    }
    if (!any)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
        if (!adopted[slot]) {
            if (OrboSprite* pet = itsPets[slot].Get())
                pet->SetShouldIBeDeleted(true);
            itsPets[slot] = nullptr;
        }
    if (g_SSvGlobals && g_ShlGlobals)
        g_SSvGlobals->SetNumAdoptedKibo(g_ShlGlobals->adoptedList.GetSize());
    itsLeaveAfterAdoption = true;
    InvalidateButtons();
}
