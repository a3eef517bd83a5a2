#pragma once
// Sound recipes: the voices, the families of sounds with their bounds and layers, the
// lists that name the waves slot by slot, and the orderings the families must keep. The
// syntax is at the top of content/sounds/README.md; every file of the recipe folder ending
// in ".txt" is read, in name order.

#include "tools/soundgen/Dsp.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

// A mistake in a recipe: the message names the file and line.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number, or a range "lo..hi" that each wave draws from.
struct Range {
    double lo = 0;
    double hi = 0;
    double Draw(Rng& rng) const { return lo == hi ? lo : rng.Uniform(lo, hi); }
};

// A parameter's words: a list ("formants 600 1500 2500") or, with ">", a contour whose
// points spread evenly over the layer ("f0 400 > 520 > 380").
struct Param {
    std::string key;
    std::vector<Range> items;
    bool contour = false;
};

struct Layer {
    std::string type; // call, noise, pulses, modes, grains, tone
    std::vector<Param> params;
    std::string where; // file:line, for messages
};

// Voiced families are measured for pitch; pulse families for their pulse rate.
enum class FamilyKind { Voice, Pulse, Noise, Foley };

struct Family {
    std::string name;
    std::string species; // the species of its native voice: dog, cat or fx
    std::string voice;   // its native voice: the bounds hold for it
    FamilyKind kind = FamilyKind::Noise;
    double level = -20; // gated loudness in dBFS
    Range length;       // seconds
    Range centroid;     // hertz
    std::optional<Range> pitch;
    std::optional<double> fit; // every wave exactly this long, in seconds
    int variants = 1;
    std::string text; // the comment on the family line: how it should sound
    std::vector<Layer> layers;
    std::string where;
};

struct Voice {
    std::string name;
    std::string prefix;  // of its waves' base names
    std::string pack;    // the sound library its waves go in
    std::string species; // dog, cat or fx
    std::string adult;   // for a young voice: the adult voice it grows into
    Range pitch{1, 1};   // times the recipe's fundamental
    double tract = 1;    // vocal tract or body size: resonances divide by it
    double pace = 1;     // durations multiply by it
    double breath = 0;   // aspiration added to every call
};

struct ListSlots {
    int first = 0;
    int last = 0;
    std::string family;
    std::string voice; // the voice its waves are in
};

struct SoundList {
    std::string name;
    std::string file; // the program path the code asks for
    std::string root; // the "Sounds root path=" folder
    std::string voice;
    std::vector<ListSlots> slots;
    int count = 0; // the slots the list must reach
    std::string where;
};

// "order SPECIES A > B > C": medians of centroid and pitch fall in that order;
// "above SPECIES F voiced": F's median centroid exceeds every voiced family's;
// "below SPECIES F all": F's median centroid is under every other family's.
struct Ordering {
    std::string species;
    std::string kind; // order, above, below
    std::vector<std::string> families;
    std::string where;
};

struct Recipes {
    uint64_t seed = 1;
    double youngPitchRatio = 1.4;
    std::map<std::string, Voice> voices;
    std::map<std::string, Family> families; // keyed "species:NAME"
    std::vector<SoundList> lists;
    std::vector<Ordering> orderings;

    const Family& FamilyOf(const std::string& species, const std::string& name) const;
    const Voice& VoiceNamed(const std::string& name) const;
};

Recipes ReadRecipes(const std::filesystem::path& folder);
// Parses one recipe text into recipes (for tests).
void ParseRecipeText(const std::string& text, const std::string& fileName, Recipes& recipes);
// Checks that lists, families and voices name one another consistently.
void CheckRecipes(const Recipes& recipes);

std::string FamilyKey(const std::string& species, const std::string& name);

} // namespace soundgen
