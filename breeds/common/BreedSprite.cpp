/*
 * Answers the pet class's questions about breed from one read-only row, which keeps the
 * differences between breeds in data. Setup hands the row's paths to the pet layer and then, for
 * cats, draws whether a furclump is pending. A toy's liking begins at 50 and passes through the
 * row's rules, the trained rules and the favorites in that order, and each step can replace the
 * result before it.
 */
#include "breeds/common/BreedSprite.h"

#include "breeds/common/BreedTables.h"
#include "breeds/common/WishRule.h"

#include "engine/XMath.h"
#include "pet/PetChance.h"
#include "platform/Clock.h"

namespace {

using namespace breed;

// Half an hour away lets a rule B cat gather a new clump of fur.
constexpr int64_t kFurclumpMinutes = 30;

bool Passes(const OrboSprite* toy, int adjective, Compare compare, int value) {
    const int have = toy->GetAdjValue(static_cast<EAdj>(adjective));
    switch (compare) {
    case Compare::Equal:
        return have == value;
    case Compare::NotEqual:
        return have != value;
    case Compare::Above:
        return have > value;
    case Compare::AtLeast:
        return have >= value;
    }
    return false;
}

// A negative adjective marks an unused test, which holds without asking the toy. A negative
// orAdjective means there is no alternative; otherwise one passing side is enough.
bool Holds(const OrboSprite* toy, const AdjTest& test) {
    if (test.adjective < 0)
        return true;
    return Passes(toy, test.adjective, test.compare, test.value) ||
           (test.orAdjective >= 0 && Passes(toy, test.orAdjective, test.compare, test.orValue));
}

} // namespace

UAction BreedSprite::GetPostureLayerToDo() {
    return itsRow.postureLayer;
}

void BreedSprite::InitBreedSprite(int16_t uniqueID, const char* name, vlbool cameOutByItself) {
    InitPetSprite(uniqueID, name, itsRow.species, itsRow.modelPath, itsRow.speciesScriptPath,
                  itsRow.breedScriptPath, cameOutByItself);
    if (itsRow.species == kTypeCat)
        DecideFurclump();
    GetBannerDataFromFile(itsRow.bannerPath, GetEventBanners());
}

void BreedSprite::DecideFurclump() {
    furclumpPending = false;
    bool roll = kiboInfo.freshFlag != 0;
    if (itsRow.furclump == FurclumpRule::B) {
        // Whole minutes are compared, so 1859 seconds divide to 30 and fail, while 1860 give 31
        // and pass.
        const int64_t minutes =
            (platform::TheClock().CalendarSeconds() - kiboInfo.timeLeftStage) / 60;
        roll = roll || minutes > kFurclumpMinutes;
    }
    if (itsRow.furclump != FurclumpRule::Never && roll)
        furclumpPending = PercentChance(itsRow.furclumpChance);
}

void BreedSprite::InitPersonalityBiorhythms() {
    KiboInfo& record = kiboInfo;
    for (int i = 0; i < KiboInfo::kTraits; ++i) {
        const TraitRange& range = itsRow.traits[i];
        // A chanceOf100 of zero or more makes the trait all or nothing, 100 or 0, and ignores low
        // and high; a negative one selects the draw from the range.
        record.traits[i] = range.chanceOf100 >= 0 ? (PercentChance(range.chanceOf100) ? 100 : 0)
                                                  : rand2(range.low, range.high);
    }
    const NeglectThresholds& neglect = itsRow.neglect;
    // Without a successful draw both thresholds keep the values they had. A negative runAwayLow
    // leaves RunawayThreshold alone even when the other is drawn.
    if (neglect.chance > 0 && PercentChance(neglect.chance)) {
        record.ShowNeglectThreshold = rand2(neglect.showLow, neglect.showHigh);
        if (neglect.runAwayLow >= 0)
            record.RunawayThreshold = rand2(neglect.runAwayLow, neglect.runAwayHigh);
    }
    if (itsRow.finickinessChance > 0 && PercentChance(itsRow.finickinessChance)) {
        record.foodFinickinessThreshold = PercentChance(50) ? 5 : rand2(10, 30);
        record.foodFinickiness = PercentChance(90) ? 1 : rand2(1, 4);
    }
}

// The walk doesn't stop at the first match: each rule that holds redraws like, so the last one
// wins. With kToyRulesC2, a toy passing Kind(16) and AtLeast(8, 50) gets a draw from 90 to 100,
// then one from 80 to 90 that replaces it.
int BreedSprite::ApplyToyRules(std::span<const ToyRule> rules, OrboSprite* toy, int like) {
    for (const ToyRule& rule : rules) {
        bool holds = true;
        for (const AdjTest& test : rule.tests)
            holds = holds && Holds(toy, test);
        // The chance is drawn only when the rest of the rule holds.
        if (holds && rule.chance > 0)
            holds = PercentChance(rule.chance);
        if (holds)
            like = rand2(rule.low, rule.high);
    }
    return like;
}

void BreedSprite::GetFreshToyAttitude(OrboSprite* toy, int* like) {
    int liking = 50;
    if (toy && itsRow.toyRules) {
        liking = ApplyToyRules(itsRow.toyRules->rules, toy, liking);
        if (itsRow.toyRules->thenTrained && drives[kDriveTrained].GetVal() == 100)
            liking = ApplyToyRules(kTrainedToyRules, toy, liking);
    }
    // Favorites come last because they build on the rules' result: a liking of 50 is redrawn from
    // 90 to 100, while 93 becomes 100.
    if (toy && (toy->GetAdjValue(static_cast<EAdj>(4)) == kiboInfo.favoriteColor ||
                toy->GetAdjValue(kAdjMaterial) == kiboInfo.favoriteMaterial))
        liking = liking < 90 ? rand2(90, 100) : 100;
    if (like)
        *like = liking;
}

RelationshipName BreedSprite::GetFreshPetAttitude(OrboSprite* pet) {
    const RelationshipName relationship = DrawFreshPetAttitude(pet, itsRow.petBands);
    if (itsRow.terrifiedBecomesEnemy && relationship == kRelationshipTerrified)
        return kRelationshipEnemy;
    return relationship;
}

vlbool BreedSprite::AmINeverAfraid() {
    return itsRow.neverAfraid;
}

vlbool BreedSprite::WouldIRatherBeDoing(PetGoalName newGoal, OrboSprite* newTarget,
                                        OrboSprite* newSecond, int requests, PetGoalName oldGoal,
                                        OrboSprite* oldTarget, OrboSprite* oldSecond) {
    return WouldRatherBeDoing(*this, newGoal, newTarget, newSecond, requests, oldGoal, oldTarget,
                              oldSecond);
}

int BreedSprite::MapBreedUAction(UAction action) {
    // Both bounds are tested before the subtraction, so the index can't be negative;
    // kFirstBreedAction lands on entry 0.
    if (!itsRow.actions || action < kFirstBreedAction || action > kLastBreedAction)
        return -1;
    return (*itsRow.actions)[static_cast<size_t>(action - kFirstBreedAction)];
}

void BreedSprite::EyesNormal() {
    const Eyelids& lids = itsRow.eyelids;
    if (lids.kind == Eyelids::Kind::PetClass) {
        PetSprite::EyesNormal();
        return;
    }
    // A random breed draws each lid afresh on every return to rest.
    const bool random = lids.kind == Eyelids::Kind::Random;
    // Each side has its own draw, so a random breed can rest with uneven lids; a fixed one gives
    // both sides the same values.
    const int rightClosure = random ? rand2(20, 50) : lids.closure;
    const int leftClosure = random ? rand2(20, 50) : lids.closure;
    const int rightTilt = random ? rand2(5, 25) : lids.tilt;
    const int leftTilt = random ? rand2(5, 25) : lids.tilt;
    GetFudger(FudgerId::rEyelidHeight).SetAimTarget(rightClosure);
    GetFudger(FudgerId::lEyelidHeight).SetAimTarget(leftClosure);
    GetFudger(FudgerId::rEyelidTilt).SetAimTarget(rightTilt);
    GetFudger(FudgerId::lEyelidTilt).SetAimTarget(leftTilt);
}
