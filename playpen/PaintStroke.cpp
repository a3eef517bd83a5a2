/*
 * Carries a paint colour from a toy's stored setting to its filmstrip, and from there to the pet
 * or mouse under the tip. PaintUnderTip finds the top-most desktop object there and hands it to
 * PaintPet, which tests the shelf and the group hit, or to the mouse's TakePaint. A colour is a
 * group number, which Shade turns into palette indices for RemapFilmstrip. LoadColor and
 * SaveOrForgetColor build the same value name from the toy's unique ID, so a toy finds its colour
 * again only under the same ID.
 */
#include "playpen/PaintStroke.h"

#include "creature/XGloobs.h"
#include "engine/CDataFile.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/DesktopSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_PBru.h"
#include "playpen/Sprite_PCan.h"

#include <cstdio>

namespace paint {
namespace {

bool InScreenSaver() {
    return g_ShlGlobals && g_ShlGlobals->screenSaverRunning;
}

bool InAdoption() {
    return g_ShlGlobals && g_ShlGlobals->shellMode == ShellMode::Adoption;
}

void ValueName(int16_t uniqueID, char (&name)[64]) {
    std::snprintf(name, sizeof name, "%d's Paint Color", uniqueID);
}

bool Within(const XTPoint<int>& p, const XTRect<int>& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// A higher index lies nearer the front. The -1 for a sprite off the stage compares as behind
// everything, so an absent shelf never hides a pet.
int StageIndex(const XStage& stage, const XSprite* sprite) {
    for (int i = 0; i < stage.GetSpriteNum(); ++i)
        if (stage.GetSpriteList()[i] == sprite)
            return i;
    return -1;
}

// The top-most sprite on the desktop whose rectangle holds the tip, other than the painter.
// The shelf is looked through: whether it hides the pet is the pet's own test.
OrboSprite* SpriteUnderTip(const XStage& stage, const OrboSprite& painter, XTPoint<int> tip) {
    // Walks from the front of the stage backwards. The first match decides: an object that takes
    // no paint still shields the pet behind it.
    for (int i = stage.GetSpriteNum() - 1; i >= 0; --i) {
        XSprite* s = stage.GetSpriteList()[i];
        if (s == &painter || s == g_ShelfSprite || !g_DesktopSprite ||
            s->GetParent() != g_DesktopSprite || !Within(tip, s->GetDrawRect()))
            continue;
        return s->GetIsOrboSprite() ? dynamic_cast<OrboSprite*>(s) : nullptr;
    }
    return nullptr;
}

// The shelf is drawn over the pet and the tip touches the shelf: the brush is on the shelf.
bool ShelfInTheWay(const XStage& stage, const PetSprite& pet, XTPoint<int> tip) {
    if (!g_ShelfSprite || !g_ShelfSprite->GetVisible() || InAdoption())
        return false;
    return StageIndex(stage, g_ShelfSprite) > StageIndex(stage, &pet) &&
           Within(tip, g_ShelfSprite->GetDrawRect());
}

bool PaintPet(const XStage& stage, PetSprite& pet, OrboSprite& painter, XTPoint<int> tip,
              int colour) {
    XGloobs* gloobs = pet.GetGloobs();
    if (!gloobs || ShelfInTheWay(stage, pet, tip))
        return false;
    const int group =
        gloobs->HitColorGroupTest(pet.GetDrawRect(), pet.GetCurBallState(), tip, 0, 0);
    // The tip can be inside the pet's rectangle and still touch none of its colour groups.
    if (group < 0)
        return false;
    // Whoever holds the brush is named in the event; with no holder, the cursor stands in.
    OrboSprite* holder = painter.GetGrabbing();
    if (!holder)
        holder = g_CursorSprite;
    pet.PushEvent(kEventApplied, &painter, holder, -1);
    gloobs->SetGroupColor(group, colour);
    // Strokes made while the screen saver runs colour the pet on screen but leave its adoption
    // record alone.
    if (!InScreenSaver() && g_ShlGlobals) {
        const int index = pet.GetMyAdoptedPetIndex(true);
        if (index >= 0 && index < static_cast<int>(g_ShlGlobals->adoptedInfo.size())) {
            pet.CreateHeadShot(kHighlightColor);
            // The record carries the paint: the next start shows the pet as painted.
            gloobs->SaveChangedColors(pet.kiboInfo.colors);
            // Copied only after SaveChangedColors has written into pet.kiboInfo; done earlier, the
            // record would keep the old colours.
            g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)] = pet.kiboInfo;
        }
    }
    return true;
}

} // namespace

int ColorCount() {
    return XDrawPort::theirNumColorGroups;
}

bool IsColor(int colour) {
    return colour >= 0 && colour < ColorCount();
}

// Colour 2, shade 3 lies two whole groups and three entries past the base offset. Neither argument
// is checked, so callers test the colour with IsColor first.
int Shade(int colour, int i) {
    return colour * XDrawPort::theirColorGroupSize + XDrawPort::theirBaseColorOffset + i;
}

// A draw point of (100, 50) puts the tip at (82, 40).
XTPoint<int> Tip(XTPoint<int> drawPoint) {
    return XTPoint<int>(drawPoint.x - kTipLeft, drawPoint.y - kTipUp);
}

int LoadColor(int16_t uniqueID, int fallback) {
    char name[64];
    ValueName(uniqueID, name);
    // A negative size means that nothing is stored under the name.
    if (g_DataFile.GetInstDataSize(name) < 0)
        return fallback;
    int32_t stored = fallback;
    g_DataFile.GetInstData(name, &stored, sizeof stored, CDataFile::kTypeBinary, true);
    // An unchecked number would make Shade point outside the colour groups.
    if (IsColor(stored))
        return stored;
    XTrace("###WARNING: \"%s\" holds %d, which names no paint colour; colour %d kept", name,
           static_cast<int>(stored), fallback);
    return fallback;
}

void SaveOrForgetColor(const OrboSprite& toy, int colour) {
    if (toy.GetIsClone() || !g_ShlGlobals || !g_ShlGlobals->messageLoopReached)
        return;
    char name[64];
    ValueName(toy.GetUniqueID(), name);
    // The flag must be set before this call at the end of a run; otherwise the toy counts as
    // removed in play and its colour is deleted.
    if (g_ShlGlobals->shuttingDown) {
        const int32_t value = colour;
        g_DataFile.SetInstData(name, &value, sizeof value, CDataFile::kTypeBinary);
    } else {
        g_DataFile.DelInstData(name);
    }
}

void RemapFilmstrip(OrboSprite& toy, int colour) {
    Filmstrip* strip = toy.GetFilmstrip();
    if (!strip)
        return;
    // Goes back to the strip's own colours first, so that each remap starts from the paint indices
    // and not from the previous colour.
    strip->RestoreColor(-1);
    for (int i = 0; i < XDrawPort::theirColorGroupSize; ++i)
        strip->RemapColor(-1, kFirstPaintIndex + i, Shade(colour, i));
    toy.Invalidate(nullptr, true);
}

bool GiveChosenColor(int colour) {
    if (!g_ShlGlobals)
        return false;
    XSprite* target = g_ShlGlobals->popupTarget.Get();
    // Cleared before the colour is checked, so an invalid choice spends the request too. A target
    // that has gone reads as null, fails both casts and gives false.
    g_ShlGlobals->popupTarget = nullptr;
    if (!IsColor(colour))
        return false;
    if (auto* pot = dynamic_cast<Sprite_PCan*>(target)) {
        pot->SetColor(colour);
        return true;
    }
    if (auto* brush = dynamic_cast<Sprite_PBru*>(target)) {
        brush->SetColor(colour);
        return true;
    }
    return false;
}

bool PaintUnderTip(OrboSprite& painter, int colour) {
    const XTPoint<int> tip = Tip(painter.GetDrawPoint());
    // Exactly 5880 idle frames still paint, 5881 don't. The screen saver skips the test.
    if (!InScreenSaver() && g_CursorSprite && g_CursorSprite->GetIdleFrames() > kMaxIdleFrames)
        return false;
    const XStage* stage = XStage::theirStage;
    if (!stage)
        return false;
    OrboSprite* target = SpriteUnderTip(*stage, painter, tip);
    if (!target)
        return false;
    if (auto* pet = dynamic_cast<PetSprite*>(target); pet && IsThisAPet(target))
        return PaintPet(*stage, *pet, painter, tip, colour);
    if (auto* mouse = dynamic_cast<MouseSprite*>(target)) {
        mouse->TakePaint(colour);
        return true;
    }
    return false;
}

} // namespace paint
