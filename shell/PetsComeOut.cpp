/*
 * Decides, frame by frame, whether a pet comes out of the shelf or a candidate walks into the
 * adoption centre. PetsComeOutByThemselves runs once per ordinary frame and works on a countdown
 * in the shell's globals; when it runs out, or a pet from the last session is due back, it gathers
 * the pets already out, checks that nothing stands in the way and lets ChoosePet pick one. Stage,
 * shelf and adoption centre are reached through s_hooks, so the decision can be run with
 * replacements for them.
 */
#include "shell/PetsComeOut.h"

#include "engine/CShlGlobals.h"
#include "engine/KiboInfo.h"
#include "engine/ShellSeams.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "pet/PetTypes.h"
#include "platform/Chance.h"
#include "platform/Clock.h"
#include "playpen/PenSprites.h"
#include "shell/PendingShellSteps.h"

#include <algorithm>

using namespace PetsComingOut;

namespace {

constexpr int64_t kDay = 86400;

// Counts the cats and dogs that can be grabbed and are not put away, in stage order. The order
// matters: callers look at the first entry to see whether a pet is on its way out. Without a stage
// the list is empty.
std::vector<PetOutFact> StagePetsOut() {
    std::vector<PetOutFact> out;
    XStage* stage = XStage::theirStage;
    if (!stage)
        return out;
    for (int i = 0; i < stage->GetSpriteNum(); ++i) {
        auto* sprite = dynamic_cast<OrboSprite*>(stage->GetSpriteList()[i]);
        if (!sprite || !sprite->GetGrabable() || AmIOrMyParentInLimbo(sprite))
            continue;
        const int32_t type = sprite->GetAdjValue(kAdjType);
        if (type != kTypeCat && type != kTypeDog)
            continue;
        const auto* pet = dynamic_cast<PetSprite*>(sprite);
        out.push_back({sprite->GetUniqueID(), pet && pet->leavingThroughDoor});
    }
    return out;
}

// Each hook looks at its global sprite when called, not when made, so the set can be built before
// the sprites exist. With no shelf or adoption centre the place counts as not free, and nothing is
// loaded.
PetsComingOutHooks OwnHooks() {
    return {StagePetsOut, [] { return g_ShelfSprite && g_ShelfSprite->SetPetToLoad(); },
            [](int16_t id, vlbool cameByItself) {
                if (g_ShelfSprite)
                    g_ShelfSprite->LoadPet(id, cameByItself);
            },
            [] { return g_AdoptSprite && g_AdoptSprite->SetPetToLoad(); },
            [](int breedIndex) {
                if (g_AdoptSprite)
                    g_AdoptSprite->LoadPet(
                        static_cast<uint32_t>(AdoptSprite::kFirstBreedCommand + breedIndex), true);
            }};
}

PetsComingOutHooks s_hooks = OwnHooks();

// For an XRand of 0 or more this is 0 to 99, so a test such as Percent() < 50 passes for 50 of the
// 100 values. Each call draws a new number.
int Percent() {
    return XRand() % 100;
}

// The record points into the shell's adoptedInfo and holds good only while that vector is not
// resized; ChoosePet uses it within one call.
struct Candidate {
    int16_t id;
    KiboInfo* record;
};

// Which adopted pet comes out, or 0 for none. restoreId is the stored id to bring back
// (0 for none).
int16_t ChoosePet(CShlGlobals& shell, const std::vector<PetOutFact>& out, int16_t restoreId) {
    std::vector<Candidate> candidates;
    // List and records belong together by index. Should one be shorter, the surplus of the other
    // is left out: five pets with three records give three to look at.
    const size_t adopted = std::min<size_t>(static_cast<size_t>(shell.adoptedList.GetSize()),
                                            shell.adoptedInfo.size());
    for (size_t i = 0; i < adopted; ++i) {
        const int16_t id = shell.adoptedList[static_cast<int>(i)].uniqueID;
        KiboInfo& record = shell.adoptedInfo[i];
        const bool isOut = std::any_of(out.begin(), out.end(),
                                       [id](const PetOutFact& pet) { return pet.id == id; });
        if (!isOut && record.ranAway == 0)
            candidates.push_back({id, &record});
    }
    // The pet to bring back goes ahead of neglect and chance. If it is not among the candidates,
    // because it ran away or is no longer adopted, the choice goes on as on any other frame.
    if (restoreId != 0)
        for (const Candidate& c : candidates)
            if (c.id == restoreId)
                return c.id;

    // A neglected pet asks first: the most neglected, or any of them half the time.
    const int64_t now = platform::TheClock().CalendarSeconds();
    const Candidate* neglected = nullptr;
    int32_t best = -1;
    for (const Candidate& c : candidates) {
        const KiboInfo& r = *c.record;
        const int32_t neglect = r.drives[kDriveNeglect];
        // Whole days count: 86399 seconds divide to 0 and fail, 86400 give 1. The first pet to
        // qualify with neglect 80 is taken; a later one with 60 replaces it on a draw below 50,
        // and best drops to 60, so a third with 70 then wins without a draw.
        if ((now - r.lastAttentionAfterNeglect) / kDay >= 1 && neglect >= r.ShowNeglectThreshold &&
            (neglect > best || Percent() < 50)) {
            neglected = &c;
            best = neglect;
        }
    }
    if (neglected) {
        // Recording the time keeps this pet from asking first again for a day. When the draw fails
        // it may ask again at the next choice.
        if (Percent() < kNeglectAttentionChance)
            neglected->record->lastAttentionAfterNeglect = now;
        return neglected->id;
    }

    if (candidates.empty())
        return 0;
    const bool noneOut = out.empty();
    const bool forced =
        (noneOut && shell.frameCount - FramePetLastCameOut() > kForcedAfterFrames) ||
        (shell.firstTimeRun && shell.frameCount == kFirstRunFrame);
    const bool drawn = Percent() < (noneOut ? kChanceNoneOut : kChanceOneOut);
    // Even a forced first-run pet waits if another is out and the frame count has not passed
    // kSecondPetAfterFrame. A neglected or restored pet has already returned above and is not held
    // back by this.
    if (!(forced || drawn) || (!noneOut && shell.frameCount <= kSecondPetAfterFrame))
        return 0;
    return candidates[static_cast<size_t>(XRand()) % candidates.size()].id;
}

} // namespace

// An empty hook falls back to the program's own, so a caller may replace just one, and passing an
// empty set restores them all.
void SetPetsComingOutHooks(PetsComingOutHooks hooks) {
    const PetsComingOutHooks own = OwnHooks();
    s_hooks.petsOut = hooks.petsOut ? hooks.petsOut : own.petsOut;
    s_hooks.shelfPlaceFree = hooks.shelfPlaceFree ? hooks.shelfPlaceFree : own.shelfPlaceFree;
    s_hooks.loadPet = hooks.loadPet ? hooks.loadPet : own.loadPet;
    s_hooks.adoptionPlaceFree =
        hooks.adoptionPlaceFree ? hooks.adoptionPlaceFree : own.adoptionPlaceFree;
    s_hooks.loadCandidate = hooks.loadCandidate ? hooks.loadCandidate : own.loadCandidate;
}

namespace {

// The adoption centre's branch: no restoring, no neglect; a candidate of a random breed.
void CandidatesComeInByThemselves(CShlGlobals& shell) {
    if (--shell.framesUntilPetComesOut > 0)
        return;
    const std::vector<PetOutFact> out = s_hooks.petsOut();
    const bool mayComeIn = !shell.popupMenuUp && !shell.modalDialogUp &&
                           !(!out.empty() && out.front().leavingThroughDoor) &&
                           s_hooks.adoptionPlaceFree();
    const int breeds = shell.breedList.GetSize();
    // A candidate still walking in through the door can't be grabbed yet, but it is there:
    // the next one is no more certain than with a candidate in the yard.
    const bool candidateThere =
        !out.empty() || (g_AdoptSprite && (g_AdoptSprite->GetPet(0) || g_AdoptSprite->GetPet(1)));
    // With no candidate there the left side settles it and no percentage is drawn. The test on
    // breeds keeps the upper bound of rand2 from becoming -1.
    if (mayComeIn && breeds > 0 && (!candidateThere || Percent() < kChanceCandidateWithOneOut))
        s_hooks.loadCandidate(rand2(0, breeds - 1));
    // Set anew whether or not a candidate came, so a blocked attempt waits a full countdown before
    // the next.
    shell.framesUntilPetComesOut =
        kCountdownStep * (kAdoptionCountdownBase + XRand() % kAdoptionCountdownSpread);
}

} // namespace

void PetsComeOutByThemselves() {
    CShlGlobals& shell = *g_ShlGlobals;
    if (shell.screenSaverRunning) {
        PendingShellStep("pets coming out in the screen saver");
        return;
    }
    if (shell.shellMode == ShellMode::Adoption) {
        CandidatesComeInByThemselves(shell);
        return;
    }
    // 1. The pets out at the last exit come back, the second stored first.
    int restoreSlot = -1;
    // With 12 and 15 stored, the first restore frame takes slot 1, pet 15, and clears it; the
    // second then finds slot 1 empty and takes 12. A lone pet in slot 0 comes at the first.
    if (shell.petsInPlaypen[0] != 0 &&
        (shell.frameCount == kRestoreFrames[0] || shell.frameCount == kRestoreFrames[1]))
        restoreSlot = shell.petsInPlaypen[1] != 0 ? 1 : 0;
    // 2.
    --shell.framesUntilPetComesOut;
    // A restore frame goes on even though the countdown has not run out.
    if (shell.framesUntilPetComesOut > 0 && restoreSlot < 0)
        return;
    // 3. A restored pet already out needs nothing more this frame.
    const std::vector<PetOutFact> out = s_hooks.petsOut();
    bool restoredAlready = false;
    if (restoreSlot >= 0)
        for (const PetOutFact& pet : out)
            if (pet.id == shell.petsInPlaypen[restoreSlot]) {
                // Cleared so that the other restore frame does not try this pet again.
                shell.petsInPlaypen[restoreSlot] = 0;
                restoredAlready = true;
                break;
            }
    // 4. and 5.
    const bool mayComeOut = !restoredAlready && shell.shellMode != ShellMode::ToyBox &&
                            !shell.popupMenuUp && !shell.modalDialogUp &&
                            !(!out.empty() && out.front().leavingThroughDoor) &&
                            s_hooks.shelfPlaceFree();
    if (mayComeOut) {
        const int16_t restoreId = restoreSlot >= 0 ? shell.petsInPlaypen[restoreSlot] : 0;
        const int16_t chosen = ChoosePet(shell, out, restoreId);
        // The slot is emptied even if ChoosePet found nobody, so a stored pet that no longer
        // qualifies is not tried again.
        if (restoreSlot >= 0)
            shell.petsInPlaypen[restoreSlot] = 0;
        // The second argument tells the shelf whether the pet came by itself; it is false on a
        // restore frame.
        if (chosen != 0)
            s_hooks.loadPet(chosen, restoreSlot < 0);
    }
    // 6.
    shell.framesUntilPetComesOut = kCountdownStep * (kCountdownBase + XRand() % kCountdownSpread);
}

// Gives nothing for a null sprite, a sprite that is no pet, a pet without a parent or one whose
// parent is the shelf. Otherwise the flag says whether its direct parent is the put-away space.
std::optional<StagePetFact> IdentifyPetOnStage(XSprite* sprite) {
    auto* pet = dynamic_cast<PetSprite*>(sprite);
    XSprite* parent = pet ? pet->GetParent() : nullptr;
    if (!parent || parent == g_ShelfSprite)
        return std::nullopt;
    return StagePetFact{pet->GetUniqueID(), parent == g_LimboSprite};
}
