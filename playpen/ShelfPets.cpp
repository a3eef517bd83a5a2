// The shelf's frame and its pets: the name tags' menu of adopted pets, bringing a pet out
// of its breed module, letting go of pets that leave, and the two-frame delivery of the
// pets adopted in the adoption centre.
#include "playpen/ShelfSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XApex.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"
#include "orbo/ToyMaker.h"
#include "pet/PetSprite.h"
#include "pet/PetTrace.h"
#include "platform/Chance.h"
#include "playpen/AdoptedPetMaker.h"
#include "playpen/CursorSprite.h"
#include "playpen/DesktopSprite.h"
#include "playpen/LimboSprite.h"
#include "playpen/LockSprite.h"
#include "playpen/ShelfLayout.h"

#include <string>

using namespace shelflayout;

namespace {

constexpr int32_t kBasketKind = 1;
constexpr int kRequestedPopupMenu = 21;
constexpr int kClickSound = 0;
constexpr int16_t kFirstToyID = 2000;
// Frames until a pet comes out by itself after one was brought out: 210 + 14 x (0 to 29).
constexpr int kAppearanceBase = 210;
constexpr int kAppearanceStep = 14;
constexpr int kAppearanceDraws = 30;

// A basket lying in the playpen (not put away), or null.
OrboSprite* BasketInPlaypen() {
    XStage* stage = XStage::theirStage;
    if (!stage)
        return nullptr;
    for (int i = 0; i < stage->GetSpriteNum(); ++i)
        if (auto* orbo = dynamic_cast<OrboSprite*>(stage->GetSpriteList()[i]);
            orbo && orbo->GetAdjValue(kAdjType) == kTypeToy &&
            orbo->GetAdjValue(kAdjKind) == kBasketKind && !AmIOrMyParentInLimbo(orbo))
            return orbo;
    return nullptr;
}

} // namespace

PetSprite* ShelfSprite::GetPet(int tag) const {
    if (tag < 0 || tag > 1)
        return nullptr;
    return dynamic_cast<PetSprite*>(itsPets[tag].Get());
}

vlbool ShelfSprite::SetPetToLoad() {
    for (int tag = 0; tag < 2; ++tag)
        if (!itsPets[tag].Get()) {
            itsPetToLoad = tag;
            return true;
        }
    return false;
}

// ---- the frame ----------------------------------------------------------------------------

vlbool ShelfSprite::Update(vlbool force) {
    if (!OrboSprite::Update(force))
        return false;
    // 1. Behind everything, with the toys placed.
    SetZOrderOffset(kZOrder);
    UpdateRects(false);
    for (int spot = 0; spot < kSpots; ++spot)
        if (OrboSprite* toy = GetSpotToy(spot))
            toy->UpdateRects(false);
    // 2. The lock follows the setting, wherever it was changed. The stage updates the door
    // and the lock with every sprite.
    if (g_ShlGlobals && g_ShlGlobals->wantDoorLocked != GetLockShut()) {
        SetLockShut(g_ShlGlobals->wantDoorLocked);
        if (itsLock) {
            if (GetLockShut())
                itsLock->LockDoor();
            else
                itsLock->UnlockDoor();
        }
    }
    // 3. The mouse hole follows its setting.
    if (g_ShlGlobals && g_ShlGlobals->coverMouseHole != itsMiceShut) {
        itsMiceShut = g_ShlGlobals->coverMouseHole;
        Invalidate(nullptr, true);
    }
    // 4 to 6. A delivery takes two frames.
    if (itsBasketCountdown == 2)
        StartDelivery();
    else if (itsBasketCountdown == 1)
        DeliverPets();
    itsBasketCountdown = std::max(itsBasketCountdown - 1, 0);
    // 7. The pets hear the shelf being moved.
    if (JustGrabbed()) {
        PushEventToAllKibo(kEventGrabbed, this, GetGrabbing(), nullptr);
    } else if (JustDropped()) {
        PushEventToAllKibo(GetSpeed() >= kThrowSpeed ? kEventThrown : kEventDropped, this,
                           GetPrevGrabbing(), nullptr);
    }
    return true;
}

void ShelfSprite::StartDelivery() {
    OrboSprite* basket = BasketInPlaypen();
    if (basket) {
        basket->ShelveContents();
        RemSprite(basket, nullptr);
    } else {
        basket =
            MakeModuleToy(kBasketPath, 0, GetNewUniqueID(kFirstToyID), nullptr, g_DesktopSprite);
        if (!basket) {
            // Without the basket the pets come in through the pet door; the missing module
            // is named once.
            if (!itsBasketMissingReported) {
                itsBasketMissingReported = true;
                XTrace("###WARNING: no delivery basket: %s can't be made", kBasketPath);
                QueueToyWarning(ErrFileNotFound, kBasketPath);
            }
            itsBasket = nullptr;
            return;
        }
        basket->SetCIndex(kBasketToyNumber);
        if (g_DesktopSprite)
            g_DesktopSprite->AddSprite(basket, nullptr);
    }
    if (Filmstrip* strip = basket->GetFilmstrip()) {
        strip->JumpCut("RestingA");
        basket->SetDrawRect(strip->GetBounds("RestingA"), false);
    }
    const XTRect<int> screen = GetTheScreenRect();
    XTRect<int> r = basket->GetDrawRect();
    r.Offset(screen.Center() - r.Center());
    basket->SetDrawRect(r, false);
    basket->SetVisible(false);
    basket->SetShouldIZOrderNow(true);
    itsBasket = basket;
    SetDoorUsed(false);
}

void ShelfSprite::DeliverPets() {
    OrboSprite* basket = itsBasket.Get();
    for (int tag = 0; tag < 2; ++tag) {
        PetSprite* pet = GetPet(tag);
        if (!pet)
            continue;
        if (g_LimboSprite)
            g_LimboSprite->RemSprite(pet);
        pet->SetShouldIZOrderNow(true);
        pet->SetShuffleSpriteNull();
        if (basket) {
            pet->ForcePetInBasket(basket);
        } else {
            // In through the shelf's pet door, as a pet brought out by its name tag.
            pet->SetParent(g_DesktopSprite);
            pet->SetVisible(true);
            pet->SetGoalProcessing(false);
            pet->NewState(kStatePreExitPetDoor);
        }
        pet->InitPetAttitudeMemory();
    }
    if (basket) {
        basket->SetZOrderOffset(0);
        basket->SetVisible(true);
        basket->SetGrabable(true);
    }
    if (XStage::theirStage)
        XStage::theirStage->ZOrderSprites(true);
    Invalidate(nullptr, true);
}

// ---- bringing pets out --------------------------------------------------------------------

void ShelfSprite::PickPet(int tag) {
    PlaySoundIndex(kClickSound);
    itsPetToLoad = tag;
    std::vector<platform::MenuItem> items;
    if (g_ShlGlobals) {
        const CShlGlobals& shell = *g_ShlGlobals;
        for (int i = 0; i < shell.adoptedList.GetSize(); ++i) {
            const LoadInfo& entry = shell.adoptedList[i];
            auto item = platform::MenuItem::Command(std::string(entry.displayName) + " the " +
                                                        entry.kindName,
                                                    static_cast<uint16_t>(entry.uniqueID));
            for (int slot = 0; slot < 2; ++slot)
                if (OrboSprite* out = itsPets[slot].Get();
                    out && out->GetUniqueID() == entry.uniqueID)
                    item.greyed = true;
            item.picture =
                entry.loadType != LoadCat ? platform::MenuPicture::Dog : platform::MenuPicture::Cat;
            if (static_cast<size_t>(i) < shell.adoptedInfo.size())
                item.runAway = shell.adoptedInfo[static_cast<size_t>(i)].ranAway != 0;
            items.push_back(std::move(item));
        }
    }
    itsPetMenu = platform::MenuItem::Submenu("", std::move(items));
    if (g_ShlGlobals) {
        const XTRect<int>& pressed = itsButtons.rects[kNameTag0 + (tag == 0 ? 0 : 1)];
        g_ShlGlobals->popupMenu = &itsPetMenu;
        g_ShlGlobals->popupPoint = XTPoint<int>(pressed.right, pressed.top);
        g_ShlGlobals->pendingShellAction = kRequestedPopupMenu;
    }
}

vlbool ShelfSprite::LoadPet(int16_t uniqueID, vlbool cameByItself) {
    if (!g_ShlGlobals)
        return false;
    CShlGlobals& shell = *g_ShlGlobals;
    shell.framesUntilPetComesOut = kAppearanceBase + kAppearanceStep * (XRand() % kAppearanceDraws);
    const int index = shell.UniqueIDtoIndex(uniqueID);
    int tag = itsPetToLoad;
    if (tag < 0 || tag > 1 || itsPets[tag].Get())
        tag = SetPetToLoad() ? itsPetToLoad : -1;
    // Ids come from the shell's list; one that isn't there, or no free name tag, loads nothing.
    if (index < 0 || tag < 0) {
        itsPetToLoad = -1;
        return false;
    }
    FramePetLastCameOut() = shell.frameCount;
    // A pet whose breed fails to load is destroyed again and reported after the frame; its
    // name tag stays empty.
    PetSprite* pet = MakeAdoptedPet(uniqueID, cameByItself).pet;
    itsPets[tag] = pet;
    if (pet)
        PetTraceAbout(pet, "out of the shelf by name tag %d%s", tag,
                      cameByItself ? " by itself" : "");
    if (pet && !cameByItself && !shell.screenSaverRunning && g_CursorSprite)
        g_CursorSprite->PlaySoundIndex(IsThisADog(pet) ? PickFrom2(0, 1) : PickFrom2(3, 4));
    Invalidate(nullptr, true);
    itsPetToLoad = -1;
    return itsPets[tag].Get() != nullptr;
}

void ShelfSprite::KillPet(PetSprite* pet) {
    SetDoorUsed(false);
    for (int tag = 0; tag < 2; ++tag)
        if (pet && itsPets[tag].Get() == static_cast<OrboSprite*>(pet)) {
            itsPets[tag] = nullptr;
            Invalidate(&itsButtons.rects[kNameTag0 + tag], true);
        }
}

void ShelfSprite::MovePet(PetSprite* const pets[2]) {
    SetDoorUsed(false);
    if (!pets || (!pets[0] && !pets[1]))
        return;
    for (int tag = 0; tag < 2; ++tag) {
        if (OrboSprite* out = itsPets[tag].Get())
            out->SetShouldIBeDeleted(true);
        if (pets[tag])
            itsBasketCountdown = 2;
        itsPets[tag] = pets[tag];
    }
}
