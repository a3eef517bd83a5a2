/*
 * Two sprites work together here. Letting go of the bottle hands its draw point and last holder to
 * the mist, which shows itself, plays one frame group, applies its effects at a set frame through
 * Act and then hides off the screen. The bottle steps the mist from its own Update, while Act
 * finds the bottle through the mist's parent. The mist may be absent, so the bottle tests GetMist
 * before each use.
 */
#include "playpen/Sprite_Spra.h"

#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "engine/Xflmstrp.h"
#include "orbo/StageQueries.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Bowl.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kBowlKind = 3;
constexpr int kRushSteps = 3;

// Gives the position in the stage's sprite list, or -1 for a sprite that is not on it;
// ShieldedByShelf compares two such positions.
int StageIndex(const XStage& stage, const XSprite* sprite) {
    for (int i = 0; i < stage.GetSpriteNum(); ++i)
        if (stage.GetSpriteList()[i] == sprite)
            return i;
    return -1;
}

// Width and height of the overlap of two rectangles (0 when apart).
XTPoint<int> Overlap(const XTRect<int>& a, const XTRect<int>& b) {
    return XTPoint<int>(std::max(0, std::min(a.right, b.right) - std::max(a.left, b.left)),
                        std::max(0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top)));
}

} // namespace

// ---- the mist ---------------------------------------------------------------------------------

Sprite_Mist::Sprite_Mist() = default;

// The rectangle takes the group's bounds before the draw point is set, so the final place comes
// from point plus offset. Without a strip the mist still shows, until its next completed Update
// hides it again.
void Sprite_Mist::Spray(XTPoint<int> point, OrboSprite* sprayer) {
    if (Filmstrip* strip = GetFilmstrip()) {
        strip->Reset(false);
        strip->JumpCut("UsedA");
        strip->PushGroup("UsedA");
        SetDrawRect(strip->GetBounds("UsedA"), false);
    }
    SetDrawPoint(XTPoint<int>(point.x + itsOffsetX, point.y + itsOffsetY), false);
    SetVisible(true);
    itsSprayer = sprayer;
}

vlbool Sprite_Mist::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    UpdateFilmstripAndRect();
    Filmstrip* strip = GetFilmstrip();
    // A missing strip counts as finished, so the mist cannot stay on show without frames.
    if (!strip || strip->GetDone()) {
        SetVisible(false);
        SetDrawPoint(XTPoint<int>(kParked, kParked), false);
        return true;
    }
    // The strip and rectangle were brought up to date above, so the area passed on belongs to the
    // frame being tested.
    if (strip->GetCurIndex() == kActingFrame) {
        XTRect<int> area = GetDrawRect();
        area.right -= kRightMargin;
        Act(area);
    }
    return true;
}

bool Sprite_Mist::ShieldedByShelf(const OrboSprite& pet) {
    const XStage* stage = XStage::theirStage;
    if (!stage || !g_ShelfSprite ||
        (g_ShlGlobals && g_ShlGlobals->shellMode == ShellMode::Adoption))
        return false;
    // A pet later in the list than the shelf is taken to be in front of it and gets no shelter.
    if (StageIndex(*stage, &pet) > StageIndex(*stage, g_ShelfSprite))
        return false;
    const XTRect<int> rect = pet.GetDrawRect();
    const XTPoint<int> covered = Overlap(rect, g_ShelfSprite->GetDrawRect());
    // Both directions must pass. For a pet 120 wide and 90 high, an overlap of 80 by 60 leaves 40
    // and 30, so it is shielded; an overlap of 60 by 60 leaves 60 across, so it is not.
    return rect.right - rect.left - covered.x < kShieldMargin &&
           rect.bottom - rect.top - covered.y < kShieldMargin;
}

void Sprite_Mist::Act(const XTRect<int>& area) {
    const XStage* stage = XStage::theirStage;
    if (!stage)
        return;
    auto* bottle = dynamic_cast<OrboSprite*>(GetParent());
    // Who sprayed, or the hand when that sprite has gone.
    OrboSprite* sprayer = itsSprayer.Get();
    if (!sprayer)
        sprayer = g_CursorSprite;
    // The loop walks a copy, because the calls below may change the stage's own list and would
    // then upset the iteration.
    const std::vector<XSprite*> sprites(stage->GetSpriteList(),
                                        stage->GetSpriteList() + stage->GetSpriteNum());
    for (XSprite* s : sprites) {
        if (!s->GetIsOrboSprite())
            continue;
        auto* orbo = dynamic_cast<OrboSprite*>(s);
        if (!orbo)
            continue;
        const bool touched = stagerect::Overlap(orbo->GetDrawRect(), area);
        if (IsThisAPet(orbo)) {
            const bool hit = touched && !ShieldedByShelf(*orbo);
            // Pets that were not touched, or were shielded, still get an event, so each OrboPet on
            // the stage hears of the spray one way or the other.
            if (auto* pet = dynamic_cast<OrboPet*>(orbo))
                pet->PushEvent(hit ? kEventApplied : kEventSprayMissed, bottle, sprayer, -1);
            continue;
        }
        if (IsThisAMse(orbo)) {
            auto* mouse = dynamic_cast<MouseSprite*>(orbo);
            if (mouse && touched && !mouse->IsInMouseHole())
                mouse->TakeFright();
            continue;
        }
        // From here on only touched toys count that can be grabbed and lie directly on the
        // desktop; one inside a container has another parent and is passed over.
        if (!touched || !orbo->GetGrabable() || !IsPenSprite(orbo->GetParent(), PenRole::Desktop) ||
            orbo->GetAdjValue(kAdjType) != kTypeToy)
            continue;
        // Only a zero is replaced, so a toy that already carries another value here keeps it.
        if (orbo->GetAdjValue(kAdjWet) == 0)
            orbo->SetAdjValue(kAdjWet, 1);
        if (orbo->GetAdjValue(kAdjKind) != kBowlKind)
            continue;
        auto* bowl = dynamic_cast<Sprite_Bowl*>(orbo);
        if (!bowl)
            continue;
        bowl->SetRush(kRushSteps);
        // Both materials must match before the level rises; it goes up by 20 a time and stops at
        // kFull.
        if (GetAdjValue(kAdjMaterial) == kWaterMaterial &&
            bowl->GetAdjValue(kAdjMaterial) == Sprite_Bowl::kPlantMaterial)
            bowl->SetAdjValue(Sprite_Bowl::kAdjWatered,
                              std::min(bowl->GetAdjValue(Sprite_Bowl::kAdjWatered) + kWaterStep,
                                       Sprite_Bowl::kFull));
    }
}

// ---- the bottle -------------------------------------------------------------------------------

Sprite_Spra::Sprite_Spra() {
    itsShelvable = true;
    itsBasketable = true;
    itsBuryable = true;
    itsSavedWithHolder = true;
}

vlbool Sprite_Spra::Update(vlbool force) {
    if (!ToySprite::Update(force))
        return false;
    HandleDownloadedBehavior();
    if (Sprite_Mist* mist = GetMist())
        mist->Update(true);
    AdvanceFilmstrip();
    return true;
}

void Sprite_Spra::UpdateDroppedStuff() {
    PlayEventGroups({"DroppedA", "RestingA"});
    ClipToPlaypen();
    // With no previous holder the mist remembers null, and Act then names the cursor sprite as the
    // sprayer.
    OrboSprite* holder = GetPrevGrabbing();
    PushEventToAllKibo(GetSpeed() >= kThrowSpeed ? kEventThrown : kEventDropped, this, holder,
                       nullptr);
    PlayFoleySound(kFoleyDrop);
    // This comes after ClipToPlaypen, so the puff starts from the corrected position. A bottle
    // already marked for deletion does not spray.
    if (Sprite_Mist* mist = GetMist(); mist && !GetShouldIBeDeleted())
        mist->Spray(GetDrawPoint(), holder);
}

void Sprite_Spra::AddExtras() {
    if (Sprite_Mist* mist = GetMist())
        mist->SetVisible(false);
}

vlbool Sprite_Spra::SetShouldIBeDeleted(vlbool b) {
    if (Sprite_Mist* mist = GetMist())
        mist->SetShouldIBeDeleted(true);
    return ToySprite::SetShouldIBeDeleted(b);
}

void Sprite_Spra::PrepareForDelete() {
    // A bottle deleted without the mark takes its mist along all the same.
    if (Sprite_Mist* mist = GetMist(); mist && !mist->GetShouldIBeDeleted())
        DeleteSprite(mist);
    ToySprite::PrepareForDelete();
}
