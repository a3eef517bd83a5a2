/*
 * Turns state, goal, plan and emotion numbers into text for display, and gives the general
 * behaviour that belongs to a plan. Each number is an index into a constant table, so the order of
 * the entries is the meaning of the numbers. The name functions share one bounds-checked lookup
 * that answers an unknown number with an empty string, and the label functions build on it,
 * falling back to the digits. Nothing here changes at run time, so calls may come in any order.
 */
#include "pet/PetHandlerLists.h"
#include "pet/PetTypes.h"

#include <iterator>

namespace {

// Names as the debug windows and the trace show them; index = number.
// The body states' names are their handlers' names.
#define KIBO_STATE_NAME(Name) #Name,
// "None" takes index 0, so the first handler in the KIBO_PET_STATES list is state 1. Reordering
// that list renumbers the names with it.
constexpr const char* kStateNames[] = {"None", KIBO_PET_STATES(KIBO_STATE_NAME)};
#undef KIBO_STATE_NAME

// Not strictly alphabetical: "furclump" follows "groom". Sorting the table or inserting a name in
// the middle would shift the names of all later goals.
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

// Plans are numbered apart from goals: "carryPet" is 8 here but 7 among the goals. A new entry
// needs its partner at the same position in kPlanBehaviors.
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

// The general behaviour each plan carries out as its a4, by plan number; -1 where the plan
// leaves a4 as its goal handler set it (the naughty and trick plans choose their own).
constexpr int32_t kPlanBehaviors[] = {
    -1, -1, -1, 14, -1, -1, -1, -1, 11, -1, // 0 to 9
    -1, -1, 6,  16, -1, -1, 5,  -1, -1, -1, // 10 to 19
    -1, -1, -1, -1, -1, -1, -1, 12, -1, -1, // 20 to 29
    -1, -1, -1, 15, -1, 10, -1, -1, -1, -1, // 30 to 39
    -1, -1, -1, 8,  13, 18, -1, 19, -1, 17, // 40 to 49
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 50 to 59
    9,  -1, -1, 20, -1, -1, -1, -1, -1, -1, // 60 to 69
    -1, -1, -1,                             // 70 to 72
};
// Catches an entry added to one table only. It compares lengths, so two swapped entries still
// compile.
static_assert(std::size(kPlanBehaviors) == std::size(kPlanNames));

constexpr const char* kEmotionNames[] = {
    "NOTANEMOTION", "happy",   "sad",     "calm",  "anger", "brave",
    "fear",         "content", "jealous", "proud", "shame",
};

// N is deduced from the table passed in, so the bound follows the table when names are added.
template <size_t N>
const char* Lookup(const char* const (&table)[N], int index) {
    // The empty string instead of null lets the label functions read the first character without a
    // null test.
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

// Plan 12, "chewOnSprite", gives 6. A number outside the table gives -1, the same answer as a plan
// that has no fixed behaviour.
int32_t PlanGeneralBehavior(int plan) {
    return plan >= 0 && plan < static_cast<int>(std::size(kPlanBehaviors)) ? kPlanBehaviors[plan]
                                                                           : -1;
}

const char* EmotionNameText(int emotion) {
    return Lookup(kEmotionNames, emotion);
}

std::string PetGoalLabel(int goal) {
    const char* name = PetGoalNameText(goal);
    // An empty name means the number was out of range: goal 15 reads "eat", while 200 reads "200"
    // and -1 reads "-1". Goal 0 is in the table and shows its placeholder name.
    return *name ? name : std::to_string(goal);
}

std::string PetPlanLabel(int plan) {
    const char* name = PetPlanNameText(plan);
    return *name ? name : std::to_string(plan);
}
