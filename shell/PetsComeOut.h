#pragma once
// Pets coming out of the shelf by themselves, a step of every ordinary frame: the pets that
// were out at the last exit come back at frames 1 and 56, a neglected pet asks to come out
// first, and otherwise an adopted pet now and then walks in through the pet door, at the
// latest 1680 frames after the last one came out while none is out. In the adoption centre
// a candidate of a random breed comes in at once while none is there, and now and then
// while one is.

#include "engine/XStruct.h"

class XSprite;

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A pet out on the stage, as the step sees it.
struct PetOutFact {
    int16_t id = 0;
    vlbool leavingThroughDoor = false;
};

// What the step asks of the playpen; the frame driver's own answers unless a test sets them.
struct PetsComingOutHooks {
    // The pets out, in drawing order.
    std::function<std::vector<PetOutFact>()> petsOut;
    // Whether a name tag of the shelf is free; it becomes the one the next load fills.
    std::function<bool()> shelfPlaceFree;
    // Brings the adopted pet with that id out of the shelf.
    std::function<void(int16_t id, vlbool cameByItself)> loadPet;
    // ---- the adoption centre ----
    // Whether one of its two places is free; the first free one is the next to load.
    std::function<bool()> adoptionPlaceFree;
    // Brings a candidate of the breed with that catalogue index in through its door.
    std::function<void(int breedIndex)> loadCandidate;
};

// Empty hooks go back to the frame driver's own.
void SetPetsComingOutHooks(PetsComingOutHooks hooks);

void PetsComeOutByThemselves();

struct StagePetFact;
// For "Pets in Playpen": a pet on the stage whose load has completed (it has left the shelf
// it is made in), with whether it waits in the put-away space.
std::optional<StagePetFact> IdentifyPetOnStage(XSprite* sprite);

// ---- the rules' figures ----
namespace PetsComingOut {
constexpr int kRestoreFrames[2] = {1, 56};
constexpr int kForcedAfterFrames = 1680; // since a pet last came out, none being out
constexpr int kFirstRunFrame = 14;
constexpr int kSecondPetAfterFrame = 840;
constexpr int kChanceNoneOut = 20; // percent
constexpr int kChanceOneOut = 5;
constexpr int kNeglectAttentionChance = 30;
constexpr int kCountdownStep = 14;
constexpr int kCountdownBase = 30; // steps, plus 0 to 29 more
constexpr int kCountdownSpread = 30;
// ---- the adoption centre ----
constexpr int kChanceCandidateWithOneOut = 5; // percent; always with none out
constexpr int kAdoptionCountdownBase = 2;     // steps of 14 frames, plus 0 to 7 more
constexpr int kAdoptionCountdownSpread = 8;
} // namespace PetsComingOut
