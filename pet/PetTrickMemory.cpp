// Trick memory: which trick a pet does when the user holds up a treat and gestures, and how
// rewards and discouragement change it. The memory lives in the pet's record, one set of
// three alternatives per treat flavour (its adjective 5) and gesture.

#include "pet/PetSprite.h"

#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "pet/StrengthDraw.h"
#include "playpen/BannerSprite.h"
#include "playpen/CursorSprite.h"

#include <algorithm>
#include <span>

namespace {

// A trick that can be drawn into a memory slot. An alternativeArgument of -1 means the trick has
// no variant, and a target of -1 means it sets none.
struct TrickEntry {
    PetPlanName plan;
    int32_t argument;
    int32_t alternativeArgument = -1;
    int32_t target = -1;
};

constexpr auto kBounce = kPlanTrickBounceOnSprite;
constexpr auto kFetch = kPlanTrickFetchSprite;
constexpr auto kTurn = kPlanTrickPerformLeftOrRight;
constexpr auto kAct = kPlanTrickPerformMetascript;
constexpr auto kSlide = kPlanTrickSlideOnWall;
constexpr auto kBalance = kPlanTrickToyBalance;

// Where new alternatives come from, by gesture.
constexpr TrickEntry kDog0[] = {{kBounce, 437}, {kFetch, -1}};
// The third number is the variant: 439 is the usual argument, and 440 may replace it once the
// trick's strength has reached 75.
constexpr TrickEntry kOlderDog0[] = {{kBounce, 438}, {kBalance, 439, 440}};
constexpr TrickEntry kCat0[] = {{kFetch, -1}};
constexpr TrickEntry kDog1[] = {{kAct, 408}, {kAct, 410}, {kAct, 411}};
// The slide entry carries 1 here and 3 or 4 in the tables of gestures 3 and 4, the values
// PlanTrickSlideOnWall looks for in a1 when it chooses its wall.
constexpr TrickEntry kOlderDog1[] = {{kAct, 412},      {kAct, 409}, {kAct, 413}, {kAct, 414},
                                     {kAct, 415},      {kAct, 416}, {kAct, 417}, {kAct, 418, 419},
                                     {kAct, 420, 421}, {kSlide, 1}, {kAct, 422}};
constexpr TrickEntry kCat1[] = {{kAct, 441}, {kAct, 442}, {kAct, 444}, {kAct, 445}, {kAct, 446}};
constexpr TrickEntry kDog2[] = {{kAct, 423}, {kAct, 424}, {kAct, 425}, {kAct, 426}};
constexpr TrickEntry kOlderDog2[] = {{kAct, 427}, {kAct, 428}};
constexpr TrickEntry kCat2[] = {{kAct, 450}, {kAct, 443}, {kAct, 447}};
constexpr TrickEntry kDog3[] = {{kTurn, 430, -1, 0}, {kTurn, 432, -1, 0}, {kTurn, 434, -1, 0}};
constexpr TrickEntry kOlderDog3[] = {{kTurn, 435, -1, 64}, {kTurn, 436, -1, 64}, {kSlide, 3}};
constexpr TrickEntry kCat3[] = {{kTurn, 451, -1, 64}, {kTurn, 448, -1, 64}, {kTurn, 449, -1, 64}};
constexpr TrickEntry kDog4[] = {{kTurn, 429, -1, 0}, {kTurn, 431, -1, 0}, {kTurn, 433, -1, 0}};
constexpr TrickEntry kOlderDog4[] = {{kTurn, 435, -1, -64}, {kTurn, 436, -1, -64}, {kSlide, 4}};
constexpr TrickEntry kCat4[] = {
    {kTurn, 451, -1, -64}, {kTurn, 448, -1, -64}, {kTurn, 449, -1, -64}};

struct GestureTables {
    std::span<const TrickEntry> dog, olderDog, cat;
};
// The row number is the gesture, so the order must agree with GetCurrentGesture. Rows 3 and 4 are
// mirrored: the older dog's and the cat's turns use 64 in one and -64 in the other.
const GestureTables kTrickTables[KiboInfo::kGestures] = {{kDog0, kOlderDog0, kCat0},
                                                         {kDog1, kOlderDog1, kCat1},
                                                         {kDog2, kOlderDog2, kCat2},
                                                         {kDog3, kOlderDog3, kCat3},
                                                         {kDog4, kOlderDog4, kCat4}};

bool ValidFlavour(int flavour) {
    return flavour >= 0 && flavour < KiboInfo::kTrickFlavours;
}

bool ValidGesture(int gesture) {
    return gesture >= 0 && gesture < KiboInfo::kGestures;
}

} // namespace

// ---- the trick memory ----------------------------------------------------------------------

void PetSprite::InitTrickMemory() {
    // Slots are drawn independently, so alternatives can repeat: for a cat, every alternative of
    // gesture 0 is the same fetch, because kCat0 has a single entry.
    for (auto& flavour : kiboInfo.tricks)
        for (int gesture = 0; gesture < KiboInfo::kGestures; ++gesture)
            for (TrickMemoryType& alternative : flavour[gesture]) {
                alternative = *GetRandomNewTrickForThisGesture(gesture);
                alternative.strength = 10;
            }
}

// The result points at the pet's newTrick member, which the next draw overwrites, so callers copy
// it at once. It is null only for a gesture out of range.
TrickMemoryType* PetSprite::GetRandomNewTrickForThisGesture(GestureType gesture) {
    if (!ValidGesture(gesture))
        return nullptr;
    const GestureTables& tables = kTrickTables[gesture];
    std::span<const TrickEntry> table = tables.cat;
    if (AmIADog()) {
        // The older table needs all three conditions, tested in this order, so the agility chance
        // is rolled only for an adult outside adoption mode. When it fails, even an adult draws
        // from the simpler table.
        const bool older = !petshell::InAdoptionMode() &&
                           HandleCallbacks(CallbackType::isAdult, 0) &&
                           PercentChance(MapBiorhythmToRange(kDriveAgility, 25, 75));
        table = older ? tables.olderDog : tables.dog;
    }
    const TrickEntry& entry = table[XRand() % table.size()];
    newTrick.plan = entry.plan;
    newTrick.argument = entry.argument;
    newTrick.alternativeArgument = entry.alternativeArgument;
    newTrick.target = entry.target;
    newTrick.strength = 10;
    return &newTrick;
}

void PetSprite::GetTrickToDo(OrboSprite* treat, GestureType gesture, OrboSprite* sprite,
                             PetPlanName* plan, int* argument, int* target) {
    *plan = kPlanNone;
    *argument = -1;
    *target = -1;
    // No treat gives flavour -1, which fails the range check below and leaves the outputs at
    // kPlanNone and -1.
    const int flavour = treat ? treat->GetAdjValue(kAdjMaterial) : -1;
    // A flavour or gesture the memory has no room for has no trick.
    if (!ValidFlavour(flavour) || !ValidGesture(gesture)) {
        PetTraceAbout(this, "no trick for flavour %d gesture %d", flavour, gesture);
        return;
    }
    TrickMemoryType* alternatives = kiboInfo.tricks[flavour][gesture];
    int32_t strengths[KiboInfo::kTrickAlternatives];
    for (int i = 0; i < KiboInfo::kTrickAlternatives; ++i)
        strengths[i] = alternatives[i].strength;
    const int chosen = PickByStrength(strengths);
    const TrickMemoryType& trick = alternatives[chosen];

    *plan = static_cast<PetPlanName>(trick.plan);
    // A new trick has strength 10, so it takes three rewards (40, 70, 100) to pass 75. From then
    // on the variant, if there is one, is used three times in four.
    const bool useAlternative =
        trick.alternativeArgument != -1 && trick.strength >= 75 && PercentChance(75);
    *argument = useAlternative ? trick.alternativeArgument : trick.argument;
    *target = sprite ? sprite->GetUniqueID() : trick.target;

    // Remembers which slot was chosen, since the verdict comes later: LearnTrick changes the
    // strength of exactly this alternative.
    pendingTrickFlavour = flavour;
    pendingTrickGesture = gesture;
    pendingTrickAlternative = chosen;
}

void PetSprite::LearnTrick(vlbool reward) {
    const int flavour = pendingTrickFlavour;
    const int gesture = pendingTrickGesture;
    const int chosen = pendingTrickAlternative;
    // An alternative of -1 means no trick has been chosen yet; the range checks also keep the
    // indexes inside the record.
    if (chosen < 0 || chosen >= KiboInfo::kTrickAlternatives || !ValidFlavour(flavour) ||
        !ValidGesture(gesture))
        return; // no trick pending
    TrickMemoryType* alternatives = kiboInfo.tricks[flavour][gesture];
    TrickMemoryType& trick = alternatives[chosen];
    const int rate = GetCurrentLearningRate(reward);
    if (reward) {
        PetTrace("REWARDED alt %d for flavor %d gesture %d:", chosen, flavour, gesture);
        if (g_BannerSprite)
            if (const Banner* tip = g_BannerSprite->GetPraiseTip())
                SetBannerToDisplayNow(*tip);
        // Strength stays within 0 to 100, so a reward at 80 gives 100, not 110.
        trick.strength = std::min(100, trick.strength + rate);
    } else {
        PetTrace("DISCOURAGED alt %d for flavor %d gesture %d:", chosen, flavour, gesture);
        trick.strength = std::max(0, trick.strength - rate);
        // A fresh trick at 10 is dropped after one discouragement, while one at 100 lasts for five
        // (80, 60, 40, 20, 0). The replacement comes from the same gesture's tables and may turn
        // out to be the same trick.
        if (trick.strength == 0) {
            trick = *GetRandomNewTrickForThisGesture(gesture);
            trick.strength = 10;
            PetTrace("(picked a new trick for alt %d!)", chosen);
        }
    }
    for (int i = 0; i < KiboInfo::kTrickAlternatives; ++i)
        PetTrace("  Plan %d param %d strength %d", alternatives[i].plan, alternatives[i].argument,
                 alternatives[i].strength);
}

int PetSprite::GetCurrentLearningRate(vlbool reward) {
    return reward ? 30 : 20;
}

// Splits the angle between cursor and pet into bands whose ends must meet without gaps: -33 gives
// 4, -32 gives 2, 31 gives 2, 32 gives 3 and 97 gives 1. Gesture 0 is not returned here;
// PlanTrickPreWait uses it when no gesture comes.
GestureType PetSprite::GetCurrentGesture() {
    const int angle = GetAngleBetweenSprites2(g_CursorSprite, this);
    if (angle >= -32 && angle <= 31)
        return 2;
    if (angle >= 32 && angle <= 96)
        return 3;
    if (angle >= -96 && angle <= -33)
        return 4;
    return 1;
}
