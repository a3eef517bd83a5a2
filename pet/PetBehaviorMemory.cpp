// General behaviour memory: 21 behaviours, the naughty ones first, each with a strength that
// grows when the pet gets away with it and falls when it is disciplined; the pet's
// conscience; the per-pet quirks drawn with the memory.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"
#include "pet/StrengthDraw.h"
#include "playpen/BannerSprite.h"

#include <algorithm>

namespace {

// A new pet's rows in kiboInfo.behaviors are copied from a constant table, and
// LearnGeneralBehavior then moves the strength column of one row at a time. That single number has
// two readers: GetNaughtyBehaviorToDo weighs the naughty rows by it when picking mischief, and
// IKnowIShouldntBeDoingThis turns a low value into a chance of shame. Finished plans and moments
// of shame feed back into it as small rewards. The enum gives the column order that these methods
// share.
enum RecordField { kBehaviorPlan, kBehaviorFirst, kBehaviorSecond, kStrength, kNaughtyFlag };

// A naughty record's strength here is drawn for each new pet.
constexpr int kDrawnStrength = -1;

struct BehaviorDefault {
    PetPlanName plan;
    int32_t first;
    int32_t strength;
    bool naughty;
};

// A row's position is its behaviour number, so reordering rows changes which memory a caller
// reaches. The naughty rows must stay together at the front, because GetNaughtyBehaviorToDo stops
// at the first row without the flag.
constexpr BehaviorDefault kDefaultBehaviors[KiboInfo::kBehaviors] = {
    {kPlanNaughtyMetascript, 452, kDrawnStrength, true},
    {kPlanNaughtyMetascript, 453, kDrawnStrength, true},
    {kPlanNaughtyMetascript, 454, kDrawnStrength, true},
    {kPlanNaughtyMetascript, 455, kDrawnStrength, true},
    {kPlanNaughtyMakeAMess, -1, kDrawnStrength, true},
    {kPlanDig, -1, 50, false},
    {kPlanChewOnSprite, -1, 100, false},
    {kPlanTugOnSprite, -1, 100, false},
    {kPlanPlayFetch, -1, 100, false},
    {kPlanStealToy, -1, 50, false},
    {kPlanMountSprite, -1, 50, false},
    {kPlanCarryPet, -1, 100, false},
    {kPlanInBasket, -1, 100, false},
    {kPlanPlayWithCapturedSprite, -1, 100, false},
    {kPlanAffectionToCursor, -1, 100, false},
    {kPlanMarkTerritory, -1, 100, false},
    {kPlanClimbWall, -1, 100, false},
    {kPlanSitOnSprite, -1, 100, false},
    {kPlanRideOnSprite, -1, 100, false},
    {kPlanScarePet, -1, 100, false},
    {kPlanTossSprite, -1, 100, false},
};

constexpr int kFloorStrength = 5;

bool ValidBehavior(GeneralBehaviorName behavior) {
    return behavior >= 0 && behavior < KiboInfo::kBehaviors;
}

} // namespace

// A number outside the table answers false and is never used as an index.
bool PetSprite::IsNaughtyBehavior(GeneralBehaviorName behavior) const {
    return ValidBehavior(behavior) && kiboInfo.behaviors[behavior][kNaughtyFlag] == 1;
}

// Overwrites each row, so strengths already learned are lost if this runs on a pet that has a
// memory.
void PetSprite::InitGeneralBehaviorMemory() {
    for (int i = 0; i < KiboInfo::kBehaviors; ++i) {
        const BehaviorDefault& entry = kDefaultBehaviors[i];
        int32_t* record = kiboInfo.behaviors[i];
        record[kBehaviorPlan] = entry.plan;
        record[kBehaviorFirst] = entry.first;
        record[kBehaviorSecond] = 0;
        record[kStrength] = entry.strength == kDrawnStrength ? rand2(25, 75) : entry.strength;
        record[kNaughtyFlag] = entry.naughty ? 1 : 0;
    }
    // About 85 pets in 100 keep quirk 0; the others split evenly between the two ranges.
    kiboInfo.quirk = 0;
    if (PercentChance(15))
        kiboInfo.quirk = PercentChance(50) ? rand2(9, 25) : rand2(1, 8);
    // Half the pets keep 0 at once. A drawn 2 is also turned into 0, so 2 is never stored.
    kiboInfo.catnipReaction = 0;
    if (!PercentChance(50)) {
        const int reaction = rand2(1, 6);
        kiboInfo.catnipReaction = reaction == 2 ? 0 : reaction;
    }
    kiboInfo.foodFinickiness = 0;
    kiboInfo.foodFinickinessThreshold = 101;
}

void PetSprite::GetNaughtyBehaviorToDo(PetPlanName* plan, int* first, int* second) {
    int count = 0;
    int32_t strengths[KiboInfo::kBehaviors];
    // Counting from row 0 keeps positions in strengths equal to row numbers, so the picked
    // position can index behaviors directly.
    while (count < KiboInfo::kBehaviors && kiboInfo.behaviors[count][kNaughtyFlag] == 1) {
        strengths[count] = kiboInfo.behaviors[count][kStrength];
        ++count;
    }
    if (count == 0) {
        *plan = kPlanNone;
        *first = -1;
        *second = -1;
        return;
    }
    const int32_t* record = kiboInfo.behaviors[PickByStrength({strengths, size_t(count)})];
    *plan = static_cast<PetPlanName>(record[kBehaviorPlan]);
    *first = record[kBehaviorFirst];
    *second = record[kBehaviorSecond];
}

// An unknown behaviour is ignored without a trace; otherwise reward decides whether the strength
// rises or falls.
void PetSprite::LearnGeneralBehavior(GeneralBehaviorName behavior, vlbool reward, vlbool small) {
    if (!ValidBehavior(behavior))
        return;
    int32_t* record = kiboInfo.behaviors[behavior];
    const char* name = PetPlanNameText(record[kBehaviorPlan]);
    // Naughty habits move faster: a learning rate of 20 gives 10 for a naughty row and 4 for
    // another. Integer division means a rate below 5 leaves an ordinary row unchanged.
    int rate = GetCurrentLearningRate(reward) / (record[kNaughtyFlag] == 1 ? 2 : 5);
    if (small)
        rate = 3;
    int32_t& strength = record[kStrength];
    if (reward) {
        strength = std::min(100, strength + rate);
        PetTrace("\nREWARDED general behavior %d %s:", behavior, name);
        // Small rewards skip the praise tip, so the routine ones from PlanDone do not bring up a
        // banner.
        if (!small && g_BannerSprite)
            if (const Banner* tip = g_BannerSprite->GetPraiseTip())
                SetBannerToDisplayNow(*tip);
    } else {
        // Falls to the floor, never below it; a strength already under it is left.
        if (strength > kFloorStrength)
            strength = std::max(kFloorStrength, strength - rate);
        PetTrace("\nDISCOURAGED general behavior %d %s:", behavior, name);
    }
    PrintGeneralBehaviorMemory();
}

void PetSprite::PrintGeneralBehaviorMemory() {
    PetTrace("\nGENERAL BEHAVIOR MEMORY FOR PET %s", GetSName());
    for (int i = 0; i < KiboInfo::kBehaviors; ++i) {
        const int32_t* record = kiboInfo.behaviors[i];
        PetTrace("  Behavior %d %s param %d strength %d", i, PetPlanNameText(record[kBehaviorPlan]),
                 record[kBehaviorFirst], record[kStrength]);
    }
}

vlbool PetSprite::IKnowIShouldntBeDoingThis(GeneralBehaviorName behavior, OrboSprite* sprite) {
    if (!ValidBehavior(behavior))
        return false;
    const int strength = kiboInfo.behaviors[behavior][kStrength];
    // The chance of shame shrinks as the habit grows: strength 10 gives 80 in 100, 40 gives 20,
    // and from 50 up there is none.
    if (strength >= 50 || !PercentChance(100 - 2 * strength))
        return false;
    // Even a shameful moment strengthens the habit by 3, so at 40 the next chance drops from 20 to
    // 14 in 100.
    LearnGeneralBehavior(behavior, true, true);
    AddEmotion(kEmotionShame, 100, sprite, sprite);
    return true;
}

void PetSprite::PlanDone(PetPlanType* plan) {
    // The plan's a4 is used as the behaviour number, and a value outside the table teaches
    // nothing.
    LearnGeneralBehavior(plan->a4, true, true);
    PlanSuccess();
}
