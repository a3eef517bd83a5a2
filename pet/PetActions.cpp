// The action layer: species-neutral actions, spheres and neutral postures turned into those
// of the pet's species (or, for the breed range, its breed), and handed to the script engine
// as the next action or as a layer over it.

#include "pet/PetSprite.h"

#include "pet/PetTrace.h"
#include "pet/SpeciesBalls.h"
#include "pet/UActionTable.h"

#include <array>

namespace {

constexpr int kUniversal = 30;
constexpr UAction kFirstBreedAction = 494;
constexpr UAction kLastBreedAction = 596;

// Neutral postures, by UNeutral.
constexpr std::array<int, kUniversal> kCatNeutrals = {
    -1,  130, 116, 116, 67,  146, -1, -1, 148, 40, 40, 130, 24,  129, 122,
    170, 172, 174, 175, 176, 177, 12, 61, 118, 1,  5,  -1,  163, 166, 0};
constexpr std::array<int, kUniversal> kDogNeutrals = {-1, 61, 47, 49, 25,  67,  105, 95, 74, 17,
                                                      18, 37, -1, 60, 57,  70,  0,   81, 82, 91,
                                                      92, 6,  53, 52, 125, 150, 66,  -1, -1, 0};
// Sphere roles, by UBall: 28 is the jump marker, 29 the number of body spheres.
constexpr std::array<int, kUniversal> kCatBalls = {-1, 24, 36, 7,  49, 53, 22, 23, 0,    1,
                                                   37, 14, 15, 27, 28, 6,  2,  3,  43,   55,
                                                   66, 65, 67, 68, 69, 70, 71, 72, 1000, 67};
constexpr std::array<int, kUniversal> kDogBalls = {-1, 52, 54, 51, 20, 45, 13, 37, 12,   36,
                                                   55, 8,  32, 14, 38, 50, 48, 49, 57,   63,
                                                   66, 65, 67, 68, 69, 70, 71, 72, 1000, 67};

int FromTable(const std::array<int, kUniversal>& table, int index) {
    return index >= 0 && index < kUniversal ? table[static_cast<size_t>(index)] : -1;
}

} // namespace

void PetSprite::LoadActionTable(const char* path) {
    actionTable = std::make_shared<const UActionTable>(
        UActionTable::Load(path, GetLibraryList(), GetActions()));
}

int SpeciesBall(bool cat, UBall ball) {
    return FromTable(cat ? kCatBalls : kDogBalls, ball);
}

int PetSprite::MapFromUBall(UBall ball) {
    return SpeciesBall(AmIACat(), ball);
}

int PetSprite::MapFromUNeutral(UNeutral neutral) {
    return FromTable(AmIACat() ? kCatNeutrals : kDogNeutrals, neutral);
}

int32_t PetSprite::MapUAction(UAction action) {
    if (action >= kFirstBreedAction && action <= kLastBreedAction)
        return MapBreedUAction(action);
    return actionTable ? (*actionTable)[action] : UActionTable::kNone;
}

void PetSprite::PushUAction(UAction action) {
    int32_t scriptAction = MapUAction(action);
    if (scriptAction == UActionTable::kNone) {
        PetTrace("Un-mapped action couldn't be layered for %s: %d", GetSName(), action);
        scriptAction = AmIACat() ? UActionTable::kCatFallback : UActionTable::kDogFallback;
    }
    PushStoredAction(scriptAction, -1, false);
}

// A layered push names how often the action repeats and the layer it plays on.
void PetSprite::PushLayeredUAction(UAction action, int repeat, int layer) {
    const int32_t scriptAction = MapUAction(action);
    if (scriptAction == UActionTable::kNone) {
        PetTrace("Un-mapped action couldn't be layered for %s: %d", GetSName(), action);
        return;
    }
    PushLayeredAction(scriptAction, -1, repeat, layer, -1);
}

void PetSprite::PushCatAction(int action) {
    if (AmIACat())
        PushStoredAction(action, -1, false);
}

void PetSprite::PushDogAction(int action) {
    if (AmIADog())
        PushStoredAction(action, -1, false);
}

void PetSprite::PushCatLayeredAction(int action, int repeat, int layer) {
    if (AmIACat())
        PushLayeredAction(action, -1, repeat, layer, -1);
}

void PetSprite::PushDogLayeredAction(int action, int repeat, int layer) {
    if (AmIADog())
        PushLayeredAction(action, -1, repeat, layer, -1);
}

vlbool PetSprite::IsThisADogLieDownNeutral(int neutral) {
    return neutral == 8 || neutral == 25 || neutral == 89 || neutral == 90;
}

// Talking actions are the even numbers 278 to 316; each one's listener plays the next.
UAction PetSprite::GetDefaultListenScriptFromTalk(UAction talk) {
    return talk >= 278 && talk <= 316 && talk % 2 == 0 ? talk + 1 : 0;
}

int PetSprite::GetMaltoDistanceReq(UAction talk) {
    switch (talk) {
    case 280:
        DetachSprites();
        return 0;
    case 304:
        DetachSprites();
        return -2;
    case 282:
    case 284:
    case 298:
    case 300:
    case 306:
    case 308:
    case 314:
        return 20;
    case 290:
    case 296:
    case 310:
    case 312:
        return 50;
    default:
        return 100;
    }
}
