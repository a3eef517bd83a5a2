#include "pet/PetHandlerLists.h"
#include "pet/PetTypes.h"

#include <iterator>

namespace {

// Names as the debug windows and the trace show them; index = number.
// The body states' names are their handlers' names.
#define KIBO_STATE_NAME(Name) #Name,
constexpr const char* kStateNames[] = {"None", KIBO_PET_STATES(KIBO_STATE_NAME)};
#undef KIBO_STATE_NAME

constexpr const char* kGoalNames[] = {
    "NOTAGOALNAME",
    "actNeglected",
    "adoptionKitFaceoff",
    "affection",
    "bringSpriteToSprite",
    "bringToyInShame",
    "burySprite",
    "carryPet",
    "catFight",
    "chaseSprite",
    "chewOnSprite",
    "climbWall",
    "comfortPet",
    "defendToy",
    "digUpSprite",
    "eat",
    "emotional",
    "enterPetDoor",
    "faceToFace",
    "followSprite",
    "goToOpenFullscreenArea",
    "greetUser",
    "groom",
    "furclump",
    "idle",
    "inBasket",
    "investigateSprite",
    "lonely",
    "lookAroundAtToys",
    "markTerritory",
    "mountSprite",
    "naughty",
    "nudged",
    "painted",
    "pause",
    "playFetch",
    "playWithSprite",
    "rideOnSprite",
    "runAwayFromSprite",
    "scarePet",
    "sharpenClaws",
    "sitOnSprite",
    "sleep",
    "sleepTogether",
    "sniffButt",
    "snubSprite",
    "sprayed",
    "spraySprite",
    "ssBringProp",
    "ssIdle",
    "stalkAttackSprite",
    "stealToy",
    "suckleSprite",
    "tossSprite",
    "trainTricks",
    "tugOnSprite",
    "wrestlePet",
};

constexpr const char* kPlanNames[] = {
    "NOTAPLANNAME",
    "actNeglected",
    "adoptionKitFaceoff",
    "affectionToCursor",
    "ambushPet",
    "bringSpriteToSprite",
    "bringToyInShame",
    "captureSprite",
    "carryPet",
    "catFight",
    "catMoment",
    "chaseSprite",
    "chewOnSprite",
    "climbWall",
    "comfortPet",
    "defendToy",
    "dig",
    "eatCapturedSprite",
    "eatDrinkFromBowl",
    "emotional",
    "enterPetDoor",
    "followSprite",
    "getFaceToFace",
    "givingGifts",
    "goToOpenFullscreenArea",
    "furclump",
    "hideBehindSprite",
    "inBasket",
    "investigateSprite",
    "jumpToCeiling",
    "lonely",
    "lookAroundAtToys",
    "maltoscript",
    "markTerritory",
    "metascript",
    "mountSprite",
    "naughtyHideAllToys",
    "naughtyMetascript",
    "naughtyMakeAMess",
    "nipAtPet",
    "nudged",
    "painted",
    "pickUpSprite",
    "playFetch",
    "playWithCapturedSprite",
    "rideOnSprite",
    "runAwayFromSprite",
    "scarePet",
    "sharpenClaws",
    "sitOnSprite",
    "sleepOnSprite",
    "sleepTogether",
    "snagHangFromSprite",
    "sniffButt",
    "snubSprite",
    "sprayed",
    "spraySprite",
    "ssBringProp",
    "ssIdle",
    "stalkAttackSprite",
    "stealToy",
    "suckleSprite",
    "swatSprite",
    "tossSprite",
    "trickBounceOnSprite",
    "trickFetchSprite",
    "trickPerformLeftOrRight",
    "trickPerformMetascript",
    "trickPreWait",
    "trickSlideOnWall",
    "trickToyBalance",
    "tugOnSprite",
    "wrestlePet",
};

constexpr const char* kEmotionNames[] = {
    "NOTANEMOTION", "happy",   "sad",     "calm",  "anger", "brave",
    "fear",         "content", "jealous", "proud", "shame",
};

template <size_t N>
const char* Lookup(const char* const (&table)[N], int index) {
    return index >= 0 && index < static_cast<int>(N) ? table[index] : "";
}

} // namespace

const char* PetStateName(int state) {
    return Lookup(kStateNames, state);
}

const char* PetGoalNameText(int goal) {
    return Lookup(kGoalNames, goal);
}

const char* PetPlanNameText(int plan) {
    return Lookup(kPlanNames, plan);
}

const char* EmotionNameText(int emotion) {
    return Lookup(kEmotionNames, emotion);
}

std::string PetGoalLabel(int goal) {
    const char* name = PetGoalNameText(goal);
    return *name ? name : std::to_string(goal);
}

std::string PetPlanLabel(int plan) {
    const char* name = PetPlanNameText(plan);
    return *name ? name : std::to_string(plan);
}
