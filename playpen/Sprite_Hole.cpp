#include "playpen/Sprite_Hole.h"

#include "engine/Xflmstrp.h"

#include <cstring>

namespace {

// Holders restore a saved hole by its name.
OrboSprite* MakeSavedHole(const char* displayName) {
    return std::strcmp(displayName, "Hole") == 0 ? new Sprite_Hole : nullptr;
}

[[maybe_unused]] const bool s_HoleMakerSet = (SetMadeObjectMaker(MakeSavedHole), true);

} // namespace

Sprite_Hole::Sprite_Hole() {
    itsSavedWithHolder = true;
    SetClipable(false);
    SetZOrderOffset(-30000); // every other sprite is drawn over it
}

void Sprite_Hole::InitToy(int16_t uniqueID, const char*, XSprite* parent) {
    InitOrboSprite(uniqueID, "Hole", parent, kTypeOther);
    SetVisible(true);
    SetFriction(0.7);
    auto* strip = new Filmstrip(GetLibraryList());
    SetFilmstrip(strip);
    strip->LoadFilmstrip(kFilmstrip, false);
    strip->JumpCut("UsedA");
    SetDrawRect(strip->GetBounds("UsedA"), false);
    itsLastFrame = strip->GetGroupCount("UsedA") - 1;
    itsAddList.assign(kMaxBuried, nullptr);
    itsAddSize = 0;
    SetAdjValue(kAdjKind, 11);
    SetAdjValue(static_cast<EAdj>(4), 1);
    SetAdjValue(kAdjMaterial, -1);
    SetAdjValue(static_cast<EAdj>(21), 60);
    SetAdjValue(kAdjSize, 0);
}
