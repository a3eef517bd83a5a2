#pragma once
// The set-up every simple toy module runs in InitToy, written once: a module's class is its
// kind plus a ToyRecipe (the rows of its tables) and, where it has them, the kind fields it
// fills, the companion it makes and its closing step. The steps run in a fixed order, each
// drawn value taking its own XRand() in table order, so that a seed gives the same toy.

#include "orbo/OrboSprite.h"

#include <cstdint>
#include <vector>

class ToySprite;

// One adjective of a set-up: low, or drawn from low to high (both ends included).
struct ToyAdjective {
    int adjective;
    int low;
    int high;
};
constexpr ToyAdjective Fixed(int adjective, int value) {
    return {adjective, value, value};
}
constexpr ToyAdjective Drawn(int adjective, int low, int high) {
    return {adjective, low, high};
}

enum class ToyFriction {
    Drawn,    // base + 0.01 × (XRand() % 5)
    Exact,    // base
    Left,     // the object's own (a companion the bottle places)
    Bouncing, // rarely 0.995, 0.666 or 1.0, else drawn from base
};

// When a foley rule applies; otherwise the value goes to the grabbable object's base sound.
enum class FoleyWhen {
    Always,
    JustTakenOut, // the toy has just come out of the shelf
    OnDesktop,    // the toy lies in the playpen itself
};

// Foley value → one of count entries of the toy's sound list from first, drawn when count > 1.
struct FoleyRule {
    int value;
    int first;
    int count = 1;
    FoleyWhen when = FoleyWhen::Always;
};

// A recipe that leaves adjective 1 alone: the crumb, which no kind claims.
constexpr int kNoKind = -1;

struct ToyRecipe {
    const char* kindVariant; // "Bowl_N1": names the filmstrip and banners
    const char* folder;      // the art folder: the owner's KIND_VARIANT for a companion
    int kind;                // adjective 1, or kNoKind
    double friction;         // the base
    ToyFriction frictionRule;
    std::vector<ToyAdjective> adjectives; // after the kind, in the order they are set
    std::vector<FoleyRule> foley;
    const char* fixedName = nullptr;     // a companion's name in place of string 1000
    const char* firstGroup = "RestingA"; // null: a sphere-model toy shows no group
    bool keepResident = false;           // the frame images stay in memory (pot and brush)
    bool hidden = false;                 // another toy shows it (the pom-pom)
    bool placed = true;                  // false: visibility, grab and friction left out
    bool parked = false;                 // drawn out of sight until used (the mist)
    bool sounds = true;                  // the sound list of the folder's toy
    bool banners = true;
};

// Where the art of a recipe's files lies: "\Art\Sprites\Plunx\<folder>\<file><extension>".
std::string ToyArtPath(const ToyRecipe& recipe, const char* file, const char* extension);

// The steps a class may add between the recipe's own: the kind fields (step 6), the
// companion (step 7) and the closing step (step 11).
class ToySetUpSteps {
public:
    virtual void FillKindFields() {}
    virtual void MakeCompanion() {}
    virtual void CloseSetUp() {}

protected:
    ~ToySetUpSteps() = default;
};

// The whole set-up of toy: name, placing, friction, filmstrip, the class's steps, kind,
// adjectives, sound list and event banners.
void RunToyRecipe(ToySprite& toy, const ToyRecipe& recipe, int16_t uniqueID, XSprite* parent,
                  ToySetUpSteps& steps);
// The friction a recipe's rule gives, with its draws.
double DrawToyFriction(const ToyRecipe& recipe);
// Plays the entry of the first rule for value that applies now; false when none does (the
// caller then plays the base sound).
bool PlayToyFoley(OrboSprite& toy, const std::vector<FoleyRule>& rules, EFoleySound value);
// Makes companion for owner (step 7): owner's library list, the lowest free id from the
// owner's, the owner as parent, drawn right above it. Null, with companion deleted, when its
// set-up fails.
OrboSprite* MakeToyCompanion(ToySprite& owner, ToySprite* companion);

// A module's class: its kind with the recipe. Classes with steps of their own override them.
template <class Kind>
class ModuleToy : public Kind, protected ToySetUpSteps {
public:
    explicit ModuleToy(const ToyRecipe& recipe) : itsRecipe(recipe) {}

    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        RunToyRecipe(*this, itsRecipe, uniqueID, parent, *this);
    }
    void PlayFoleySound(EFoleySound value) override {
        if (!PlayToyFoley(*this, itsRecipe.foley, value))
            Kind::PlayFoleySound(value);
    }
    const ToyRecipe& GetRecipe() const { return itsRecipe; }

protected:
    const ToyRecipe& itsRecipe;
};
