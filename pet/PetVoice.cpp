// The pet's voice: which sound its mood calls for, the breed action that says it, the
// mouth layer it plays on, and the cat's purr.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "platform/Chance.h"

namespace {

// Turns the pet's feelings towards a sprite into one sound type, that type into an action for the
// pet's age, and plays it on the mouth layer. MakeVocalSound picks the type, MapAndPlayPetSound
// decides whether the layer may be used, and MapPetSound does the arithmetic. Purring pushes its
// start and stop actions on the same layer without that check, and purrLevel remembers which of
// the two came last.
constexpr UAction kStartPurring = 489;
constexpr UAction kStopPurring = 492;
constexpr int kMouthLayer = 0;

// The sound types that cut into a sound still playing; the rest wait their turn by being
// dropped.
bool Interrupts(PetSoundType type) {
    return type == 1 || type == 11 || type == 18 || type == 24 || type == 26;
}

} // namespace

void PetSprite::MakeVocalSound(OrboSprite* sprite) {
    // A full mouth makes no sound.
    if ((GetControlSprite() && heldBall == MapFromUBall(3)) || carriedPet)
        return;
    const int fear = GetEmotionValueTowardsSprite(kEmotionFear, sprite);
    const int happy = GetEmotionValueTowardsSprite(kEmotionHappy, sprite);
    const int sad = GetEmotionValueTowardsSprite(kEmotionSad, sprite);
    const int jealous = GetEmotionValueTowardsSprite(kEmotionJealous, sprite);
    const int anger = GetEmotionValueTowardsSprite(kEmotionAnger, sprite);
    const int energy = drives[kDriveEnergy].GetVal();

    // Only a pet that is neither parent nor child is judged by relationship; other sprites, kin
    // included, are judged by attitude. With no sprite or no attitude, like stays at 50, which
    // meets neither the below 25 nor the 100 test.
    RelationshipName relationship = kRelationshipNone;
    int like = 50;
    if (sprite && IsThisAPet(sprite) && !AmIAParentToYou(sprite) && !AmIAChildToYou(sprite)) {
        relationship = GetRelationshipTowardsPet(sprite);
    } else if (sprite) {
        if (const AttitudeType* attitude = GetAttitudeTowardsSprite(sprite, true))
            like = attitude->like;
    }
    // The threshold for tiredness. If it comes out as 30, energy 29 counts as tired, 30 to 39 does
    // so about half the time, and 40 does not.
    const int tired = MapBiorhythmToRange(kDriveLiveliness, 40, 20);

    const bool dog = AmIADog();
    PetSoundType sound;
    // The order of the tests is the priority, as the first match wins: fear 60 with happy 90 still
    // gives a fearful sound.
    if (fear > 50 || relationship == kRelationshipTerrified) {
        EyesSad();
        sound = dog ? PickFrom2(16, 40) : PickFrom2(16, 51);
    } else if (energy < tired || (energy < tired + 10 && XRand() % 100 < 50)) {
        EyesTired();
        if (XRand() % 100 < 10)
            sound = 17;
        else
            sound = dog ? PickFrom3(2, 34, 36) : PickFrom3(22, 21, 25);
    } else if (sad >= 51) {
        EyesSad();
        sound = dog ? PickFrom2(45, 40) : PickFrom2(16, 51);
    } else if (jealous >= 51) {
        EyesMean();
        sound = dog ? PickFrom2(19, 5) : PickFrom3(19, 5, 48);
    } else if (anger > 50 || relationship == kRelationshipEnemy || like < 25) {
        EyesMean();
        sound = dog ? PickFrom2(19, 42) : PickFrom3(19, 5, 48);
    } else if (happy > 50 || relationship == kRelationshipBuddy || like == 100) {
        EyesNormal();
        sound = dog ? PickFrom2(21, 41) : PickFrom3(22, 21, 25);
    } else {
        sound = PickFrom2(21, 22);
    }
    // None of the types picked above is one that interrupts, so a mood sound is dropped while the
    // mouth layer is busy.
    MapAndPlayPetSound(sound);
}

void PetSprite::MapAndPlayPetSound(PetSoundType type) {
    if (GetLayeredFramesRemaining(kMouthLayer) > 0) {
        if (!Interrupts(type))
            return;
        ResetLayeredAction(kMouthLayer);
    }
    PushLayeredUAction(MapPetSound(type), 1, kMouthLayer);
}

// Each sound has an adult and a young voice among the breed's actions.
UAction PetSprite::MapPetSound(PetSoundType type) {
    // The blocks of actions follow one another without gaps. Type 1 gives 494 for an adult and 520
    // for a young pet, type 27 gives 546 and 567, type 48 gives 588 and 592. A type outside 1 to
    // 51 gives 0.
    if (type >= 1 && type <= 26)
        return AmIAnAdult() ? 493 + type : 519 + type;
    if (type >= 27 && type <= 47)
        return AmIAnAdult() ? 519 + type : 540 + type;
    if (type >= 48 && type <= 51)
        return AmIAnAdult() ? 540 + type : 544 + type;
    return 0;
}

void PetSprite::SetPurring(PurrLevel level) {
    if (!AmIACat())
        return;
    // Only a change between zero and non-zero pushes an action; going from one non-zero level to
    // another just stores it.
    if (level != 0 && purrLevel == 0)
        PushLayeredUAction(kStartPurring, 1, kMouthLayer);
    else if (level == 0 && purrLevel != 0)
        PushLayeredUAction(kStopPurring, 1, kMouthLayer);
    purrLevel = level;
}
