// The thirty-two toy modules as the program meets them: each module's frame (version,
// classes, flags, catalogue entries), its toy made through the one maker over many seeds
// (name, kind, friction and adjectives within their ranges, kind fields, companion, first
// frame, sound list, banner), the foley maps down to the wave played, and the toys the pets
// and the shelf rely on.

#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "engine/XVersion.h"
#include "engine/Xflmstrp.h"
#include "orbo/ToyMaker.h"
#include "platform/Chance.h"
#include "platform/ModuleLoader.h"
#include "platform/PathMapper.h"
#include "platform/Trace.h"
#include "playpen/BallModelKinds.h"
#include "playpen/PenSprites.h"
#include "playpen/ShelfSprite.h"
#include "playpen/Sprite_Bask.h"
#include "playpen/Sprite_Bowl.h"
#include "playpen/Sprite_Danc.h"
#include "playpen/Sprite_Food.h"
#include "playpen/Sprite_PCan.h"
#include "playpen/Sprite_Spra.h"
#include "playpen/Sprite_TBox.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <strings.h>
#include <typeinfo>
#include <vector>

namespace {

// Says how ExpectRows checks a friction. Drawn is the base plus 0 to 4 whole hundredths, Exact is
// the base itself, Bouncing also allows the special values 0.995, 0.666 and 1.0, and None leaves
// it unchecked.
enum class Friction { Drawn, Exact, Bouncing, None };

// One toy or companion as its rows give it; adjectives as the tables write them
// ("6:75-85 4:8": a range or a fixed value).
struct Toy {
    // Looked for inside the compiler's mangled type name, so the bare class name is enough.
    const char* className;
    int kind;
    double friction;
    Friction rule;
    const char* adjectives;
    const char* firstGroup; // null: a sphere-model toy shows no group
    // Above 0 also means that InitOK() must be true, and 0 that it must be false.
    int sounds;             // entries of its sound list; 0 without one
    int banners = 1;
};

// One row of the expected table: a module file, its catalogue flags and the one or two objects it
// makes. Rows leave the later fields at their defaults when the module has no second class.
struct Module {
    const char* file; // below "\Resource\Plunx\"
    const char* name; // string 1000
    uint32_t flags;
    Toy toy;
    // A null className here means there is no second object, and the checks for it are skipped.
    Toy second = {};                // made at index 1, if any
    const char* secondName = "";    // its catalogue entry's name (the brush), or its own name
    bool secondIsCompanion = false; // made by the toy's set-up (pom-pom, mist)
    // False for the two mists: their bottles make them, but asking the module for index 1 gives a
    // plain XDownload.
    bool secondByIndex = true;      // also made at object index 1
};

constexpr uint32_t kBoth = LoadInfoFlag::Installed | LoadInfoFlag::InToyBox;

// These strings hold the adjectives that several toys share. What differs from toy to toy, often
// colour and material under 4 and 5, is joined on by With().
const char* const kPaint = "6:75-85 7:75-85 4:8 5:18 12:5-15 22:15-25 27:15-25 25:100 11:10-20";
const char* const kBox = "6:55-65 7:55-65 8:90-100 16:15-25 27:55-65 22:5-15";
const char* const kTreat = "6:5-10 7:5-15 8:90-100 9:100 10:90-100 19:15-25 22:15-25";
const char* const kDish = "6:75-85 7:90-100 8:90-100 9:75-85 10:5-15 22:15-25 27:15-25";
const char* const kWater = "6:75-85 7:90-100 5:6 8:45-55 9:75-85 11:90-100 22:15-25 27:15-25";
const char* const kPillow = "6:100 7:35-45 5:2 16:75-85 19:90-100 20:15-25 22:15-25";
const char* const kPost = "6:100 7:90-100 16:35-45 18:90-100 19:15-25 20:55-65 27:15-25 22:10-20";
const char* const kDisc = "6:75-85 7:75-85 5:0 16:55-65 21:90-100 22:35-45 27:15-25 28:90-100";
const char* const kBounce =
    "5:1 8:45-55 16:55-65 19:15-25 21:90-100 22:90-100 23:15-25 27:35-45 29:50-60";

// Puts the toy's own adjectives before the shared ones. Ranges() lets a later entry replace an
// earlier one, so a number given in both would take the shared value; keep the two sets apart.
std::string With(const char* common, const std::string& own) {
    return own + " " + common;
}

// Kept alive for the table's pointers.
std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    // Keep() hands out pointers into these strings, and growth would move them, so the vector must
    // not pass 100. One call of Modules() keeps 40 texts: two calls fit, a third would not.
    texts.reserve(100);
    return texts;
}
const char* Keep(std::string text) {
    Texts().push_back(std::move(text));
    return Texts().back().c_str();
}

// Builds the whole expected table in code, since many rows differ in a few values alone. The rows
// point at literals or at texts held by Keep(), so they stay valid after the vector is copied or
// moved.
std::vector<Module> Modules() {
    std::vector<Module> m;
    for (const auto& [file, brush] : {std::pair{"Dyepail", "Paint Brush"}, {"Tintkeg", "Pinceau"}})
        m.push_back({file,
                     file,
                     kBoth,
                     {"Sprite_PCan_X1", 14, 0.68, Friction::Drawn, kPaint, "RestingA", 10},
                     {"Sprite_PBru_X1", 13, 0.68, Friction::Drawn, kPaint, "RestingA", 10},
                     brush});
    const struct {
        const char *file, *variant, *treat;
        int colour, material;
    } boxes[] = {{"Sirloinbin", "B1", "Beef Treat", 9, 21},
                 {"Marrowbin", "O1", "Bone Treat", 0, 3},
                 {"Pulletbin", "C1", "Chicken Treat", 9, 20},
                 {"Minnowbin", "F1", "Fish Treat", 4, 22}};
    for (const auto& b : boxes) {
        // Treat and box share these two: for Sirloinbin the text is "4:9 5:21", put in front of
        // both the box's and the treat's common ranges.
        const std::string cm = "4:" + std::to_string(b.colour) + " 5:" + std::to_string(b.material);
        m.push_back({b.file,
                     b.file,
                     kBoth,
                     {Keep(std::string("Sprite_TBox_") + b.variant), 20, 0.68, Friction::Drawn,
                      Keep(With(kBox, cm)), "RestingA", 6},
                     {Keep(std::string("Sprite_Trea_") + b.variant), 21, 0.68, Friction::Drawn,
                      Keep(With(kTreat, cm)), "RestingA", 6},
                     b.treat});
    }
    m.push_back({"Flitwand",
                 "Flitwand",
                 kBoth,
                 {"Sprite_Danc_Y1", 6, 0.69, Friction::Drawn,
                  "6:45-55 7:45-55 4:4 5:0 16:35-45 22:15-25 23:90-100", "RestingA", 6},
                 {"Sprite_PPom_Y1", 7, 0.67, Friction::Drawn,
                  "3:100 6:5-15 7:5-15 4:5 5:2 16:35-45 19:55-65 22:75-85 23:90-100", "UsedA", 6},
                 "Pom-Pom",
                 true});
    m.push_back({"Bugmist",
                 "Bugmist",
                 kBoth,
                 {"Sprite_Spra_F1", 17, 0.68, Friction::Drawn,
                  "6:40 7:40 4:0 13:100 5:25 12:20 15:40 22:20 27:20 11:10", "RestingA", 1},
                 {"Sprite_Mist_F1", 18, 0, Friction::None,
                  "6:75-85 7:5-15 4:10 5:18 12:15-25 15:35-45 27:55-65 11:90-100", "UsedA", 0, 0},
                 "Flea Mist",
                 true,
                 false});
    m.push_back({"Mistflask",
                 "Mistflask",
                 kBoth,
                 {"Sprite_Spra_W1", 17, 0.68, Friction::Drawn,
                  "6:80 7:80 4:5 5:6 8:20 15:100 16:40 22:20 27:40 11:20-30", "RestingA", 1},
                 {"Sprite_Mist_W1", 18, 0, Friction::None,
                  "6:75-85 7:5-15 4:5 5:6 8:15-25 27:55-65 11:90-100", "UsedA", 0, 0},
                 "Water Mist",
                 true,
                 false});
    m.push_back({"Mintsprig",
                 "Mintsprig",
                 kBoth,
                 {"Sprite_Bowl_N1", 3, 0.70, Friction::Drawn,
                  "6:75-85 7:55-65 4:3 5:17 8:75-85 9:75-85 12:90-100", "RestingA", 3}});
    const struct {
        const char *file, *variant;
        double friction;
        const char* own;
        // Food dishes and water bowls differ here. The water text already fixes adjective 5 at 6,
        // so the own text of a water bowl gives a colour and nothing else.
        const char* common;
        int sounds;
    } bowls[] = {{"Ashdish", "D1", 0.68, "4:10 5:21", kDish, 1},
                 {"Azuredish", "D2", 0.66, "4:5 5:21", kDish, 1},
                 {"Scarletdish", "C1", 0.70, "4:2 5:23", kDish, 1},
                 {"Mossdish", "C2", 0.68, "4:3 5:22", kDish, 1},
                 {"Frostwell", "W1", 0.68, "4:0", kWater, 2},
                 {"Umberwell", "W2", 0.66, "4:9", kWater, 2}};
    for (const auto& b : bowls)
        m.push_back({b.file,
                     b.file,
                     kBoth,
                     {Keep(std::string("Sprite_Bowl_") + b.variant), 3, b.friction, Friction::Drawn,
                      Keep(With(b.common, b.own)), "RestingA", b.sounds}});
    for (const auto& [file, variant, colour] :
         {std::tuple{"Cherrynest", "R1", 2}, {"Snownest", "W1", 0}, {"Skynest", "B1", 5}})
        m.push_back({file,
                     file,
                     kBoth,
                     {Keep(std::string("Sprite_Pill_") + variant), 15, 0.66, Friction::Drawn,
                      Keep(With(kPillow, "4:" + std::to_string(colour))), "RestingA", 0}});
    m.push_back({"Jutetower",
                 "Jutetower",
                 kBoth,
                 {"Sprite_Post_B1", 16, 0.68, Friction::Drawn, Keep(With(kPost, "4:9 5:4")),
                  "RestingA", 8}});
    m.push_back({"Fleecetower",
                 "Fleecetower",
                 kBoth,
                 {"Sprite_Post_W1", 16, 0.68, Friction::Drawn, Keep(With(kPost, "4:0 5:2")),
                  "RestingA", 8}});
    // The file name has an accented letter while string 1000 is "Stick", so this row also shows
    // that paths with such letters are found and that the two names are kept apart.
    m.push_back({"Bâton",
                 "Stick",
                 kBoth,
                 {"Sprite_Stic_X1", 19, 0.6, Friction::Exact,
                  "2:1 6:55-65 7:55-65 4:0 5:4 8:90-100 16:90-100 17:75-85 22:75-85 28:55-65",
                  nullptr, 8}});
    m.push_back({"Bone",
                 "Bone",
                 kBoth,
                 {"Sprite_Bone_X1", 2, 0.68, Friction::Drawn,
                  "2:1 6:55-65 7:55-65 4:0 5:3 8:90-100 9:15-25 16:90-100 17:75-85 22:55-65 "
                  "27:15-25",
                  nullptr, 13}});
    m.push_back(
        {"Jadedisc",
         "Jadedisc",
         kBoth,
         {"Sprite_Toss_G1", 22, 0.78, Friction::Drawn, Keep(With(kDisc, "4:3")), "GrabbedA", 6}});
    m.push_back(
        {"Sundisc",
         "Sundisc",
         kBoth,
         {"Sprite_Toss_Y1", 22, 0.78, Friction::Drawn, Keep(With(kDisc, "4:4")), "GrabbedA", 6}});
    m.push_back({"Furclump",
                 "Furclump",
                 LoadInfoFlag::Installed,
                 {"Sprite_Ball_H1", 0, 0.92, Friction::Drawn,
                  "6:35-45 7:15-25 4:9 5:9 8:55-65 9:15-25 19:35-45 20:55-65 21:75-85 22:15-25 "
                  "29:50-60",
                  "RestingA", 4}});
    m.push_back({"Chimeorb",
                 "Chimeorb",
                 kBoth,
                 {"Sprite_Ball_J1", 0, 0.94, Friction::Drawn,
                  "6:15-25 7:35-45 4:0 5:5 16:35-45 21:90-100 22:75-85 23:45-55 27:90-100",
                  "RestingA", 6}});
    m.push_back({"Duobounce",
                 "Duobounce",
                 kBoth,
                 {"Sprite_Ball_D1", 0, 0.94, Friction::Bouncing,
                  Keep(With(kBounce, "6:35-45 7:35-45 4:6")), "RestingA", 1}});
    m.push_back({"Starbounce",
                 "Starbounce",
                 kBoth,
                 {"Sprite_Ball_S1", 0, 0.95, Friction::Bouncing,
                  Keep(With(kBounce, "6:40-50 7:40-50 4:4")), "RestingA", 1}});
    m.push_back({"Skeinlet",
                 "Skeinlet",
                 kBoth,
                 {"Sprite_Ball_Y1", 0, 0.93, Friction::Drawn,
                  "6:35-45 7:35-45 4:2 5:2 8:25-35 16:75-85 18:75-85 19:35-45 20:90-100 21:90-100 "
                  "22:75-85 23:35-45 29:50-60",
                  "RestingA", 1}});
    m.push_back(
        {"Gnawkin",
         "Gnawkin",
         kBoth,
         {"Sprite_Chew_W1", 5, 0.68, Friction::Drawn,
          "6:35-45 7:35-45 4:0 5:2 8:65-75 16:90-100 19:15-25 20:35-45 22:15-25", "RestingA", 2}});
    m.push_back({"Sleekcomb",
                 "Sleekcomb",
                 kBoth,
                 {"Sprite_Brus_D1", 4, 0.67, Friction::Drawn,
                  "6:55-65 7:55-65 4:5 5:4 16:15-25 19:15-25 20:15-25 22:15-25 24:90-100 "
                  "26:90-100 27:35-45",
                  "RestingA", 4}});
    m.push_back({"Willowcot",
                 "Willowcot",
                 kBoth,
                 {"Sprite_Bask_X1", 1, 0.7, Friction::Exact, "6:100 7:40 4:9 5:4 16:20 22:20 27:40",
                  "RestingA", 5}});
    // Our own modules: English builds of French ones (their rows under their own names) and
    // a second grooming brush.
    for (const auto& [twin, original] : {std::pair{"Reedcrib", "Willowcot"},
                                         {"Glimmerhop", "Starbounce"},
                                         {"Twinspring", "Duobounce"},
                                         {"Fernglider", "Jadedisc"},
                                         {"Pewterdish", "Ashdish"},
                                         {"Woolwhorl", "Skeinlet"}}) {
        // The twin list names rows pushed above, and the result is used without a check for the
        // end. A new twin therefore needs its original earlier in this function.
        auto found = std::find_if(m.begin(), m.end(), [original = original](const Module& row) {
            return std::strcmp(row.file, original) == 0;
        });
        // Copied out before the push_back, which may move the rows and leave the iterator
        // dangling.
        Module copy = *found;
        // File and display name change together; class name, flags, ranges and sound count stay
        // those of the original.
        copy.file = copy.name = twin;
        m.push_back(copy);
    }
    m.push_back({"Oakbristle",
                 "Oakbristle",
                 kBoth,
                 {"Sprite_Brus_O1", 4, 0.67, Friction::Drawn,
                  "6:55-65 7:55-65 4:9 5:4 16:15-25 19:15-25 20:15-25 22:15-25 24:90-100 "
                  "26:90-100 27:35-45",
                  "RestingA", 4}});
    // ---- cheese, milk vial, pull rope ----
    // The crumb takes no kind and its owner's sound list, and has no banner.
    m.push_back({"Cheese",
                 "Cheese",
                 kBoth,
                 {"Sprite_Food_C1", 9, 0.68, Friction::Drawn,
                  "6:25-35 7:15-25 4:4 5:16 8:80-90 9:100 22:15-25", "RestingA", 2},
                 {"Sprite_Crum_C1", 0, 0.68, Friction::Drawn,
                  "6:3-6 7:3-6 4:4 5:16 8:30-39 9:20-30", "RestingA", 2, 0},
                 "Crumb"});
    m.push_back({"Creamvial",
                 "Creamvial",
                 kBoth,
                 {"Sprite_Milk_X1", 12, 0.68, Friction::Drawn,
                  "2:1 6:35-45 7:35-45 4:0 5:0 8:75-85 9:15-25 22:25-35", nullptr, 3}});
    m.push_back({"Pullrope",
                 "Pullrope",
                 kBoth,
                 {"Sprite_Tugs_X1", 23, 0.68, Friction::Drawn,
                  "2:1 6:45-55 7:15-25 4:2 5:2 8:40-50 16:75-85 22:15-25", nullptr, 4}});
    return m;
}

// Gives the path as the catalogue writes it, with backslashes from the root: "Bone" becomes
// "\Resource\Plunx\Bone.toy". FindRootPath turns it into a real file where one is needed.
std::string PathOf(const char* file) {
    return std::string("\\Resource\\Plunx\\") + file + ".toy";
}

struct Range {
    int low, high;
};
// Turns an adjective text into ranges by number: "6:75-85 4:8" gives 6 from 75 to 85 and 4 from 8
// to 8. Items that fit neither form are skipped without a word, so a typing error in a row drops
// its check.
std::map<int, Range> Ranges(const char* text) {
    std::map<int, Range> ranges;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        int adjective = 0, low = 0, high = 0;
        // The range form has to be tried first. The shorter pattern would also accept "6:75-85"
        // and read it as the fixed value 75.
        if (std::sscanf(item.c_str(), "%d:%d-%d", &adjective, &low, &high) == 3)
            ranges[adjective] = {low, high};
        else if (std::sscanf(item.c_str(), "%d:%d", &adjective, &low) == 2)
            ranges[adjective] = {low, low};
    }
    return ranges;
}

// The name is the mangled one, so callers search in it or compare two of them. It uses the
// object's dynamic type, and a null pointer gives "null" so that a failed check can still print.
std::string ClassOf(const XDownload* object) {
    return object ? typeid(*object).name() : "null";
}

// A toy without a filmstrip gives an empty text, since the buffer starts zeroed.
std::string GroupOf(OrboSprite* toy) {
    char group[Filmstrip::kGroupNameSize] = {};
    if (toy->GetFilmstrip())
        toy->GetFilmstrip()->GetCurrentGroup(group);
    return group;
}

// The waves started since the last call, by base name.
std::vector<std::string> Played(PetWorld& world) {
    // Reads the sound log and so empties it; tests also call this just to throw away earlier
    // sounds. A line with "Plays sound" and a path ending in "\TOY_BOXUP_01.wav" yields
    // "TOY_BOXUP_01".
    std::vector<std::string> waves;
    for (const std::string& line : world.TakeSoundLines()) {
        const size_t slash = line.rfind('\\');
        // Without a dot in the line this is npos, which counts as behind the slash, and the rest
        // of the line is taken as the name.
        const size_t dot = line.rfind('.');
        if (line.find("Plays sound") != std::string::npos && slash != std::string::npos &&
            dot > slash)
            waves.push_back(line.substr(slash + 1, dot - slash - 1));
    }
    return waves;
}

class ToyModules : public ::testing::Test {
protected:
    static PetWorldOptions Options() {
        PetWorldOptions options;
        options.keepSounds = true;
        return options;
    }
    // The world member is built before this body runs, so the global toy list exists by the time
    // it is filled.
    ToyModules() { Catalogue(); }

    // Also called in the middle of a test after files were added. The mapped paths go first, or
    // the search could miss the new files.
    void Catalogue() {
        platform::ForgetMappedPaths();
        g_ShlGlobals->LoadDownloadedToy();
    }
    std::vector<const LoadInfo*> Entries(const std::string& path) const {
        // The pointers lead into the toy list itself and last only until it is loaded again or
        // resized.
        std::vector<const LoadInfo*> found;
        for (const LoadInfo& entry : g_ShlGlobals->toyList)
            if (strcasecmp(entry.modulePath, path.c_str()) == 0)
                found.push_back(&entry);
        return found;
    }
    // Puts the toy into the world at a given point. Tests take it out with world.Delete when a
    // later toy or count must not meet it.
    OrboSprite* Make(const char* file, XTPoint<int> where = XTPoint<int>(500, 400)) {
        return world.AddModuleToy(PathOf(file).c_str(), where);
    }

    PetWorld world{Options()};
};

// The companion of a toy as its kind holds it.
OrboSprite* CompanionOf(OrboSprite* toy) {
    // Tries each kind that can have a second object and gives null for the others. For most kinds
    // this just reads a pointer, but for food each call makes a new crumb, which the caller then
    // has to delete.
    if (auto* wand = dynamic_cast<Sprite_Danc*>(toy))
        return wand->GetPomPom();
    if (auto* bottle = dynamic_cast<Sprite_Spra*>(toy))
        return bottle->GetMist();
    if (auto* pot = dynamic_cast<Sprite_PCan*>(toy))
        return pot->GetContent();
    if (auto* box = dynamic_cast<Sprite_TBox*>(toy))
        return box->GetTop();
    // Food has none of its own: a crumb broken off it stands for one.
    if (auto* food = dynamic_cast<Sprite_Food*>(toy))
        return food->MakeCrumb();
    return nullptr;
}

// Compares one made object with its row, for main toys and companions alike. The ranges hold for
// any seed, so the caller can repeat this over many seeds without knowing the draws.
void ExpectRows(OrboSprite* made, const Toy& toy) {
    SCOPED_TRACE(toy.className);
    EXPECT_NE(ClassOf(made).find(toy.className), std::string::npos) << ClassOf(made);
    EXPECT_EQ(made->GetAdjValue(kAdjType), kTypeToy);
    EXPECT_EQ(made->GetAdjValue(kAdjKind), toy.kind);
    for (const auto& [adjective, range] : Ranges(toy.adjectives)) {
        const int value = made->GetAdjValue(static_cast<EAdj>(adjective));
        EXPECT_GE(value, range.low) << "adjective " << adjective;
        EXPECT_LE(value, range.high) << "adjective " << adjective;
    }
    const double f = made->GetFriction();
    switch (toy.rule) {
    case Friction::Exact:
        EXPECT_DOUBLE_EQ(f, toy.friction);
        break;
    // The tiny margins absorb rounding in the doubles. The last check demands whole hundredths: on
    // a base of 0.68, 0.71 is 3 above and passes, while 0.705 is 2.5 above and fails.
    case Friction::Drawn:
        EXPECT_GE(f, toy.friction - 1e-9);
        EXPECT_LE(f, toy.friction + 0.04 + 1e-9);
        EXPECT_NEAR((f - toy.friction) * 100, std::round((f - toy.friction) * 100), 1e-6);
        break;
    case Friction::Bouncing:
        // The special values are compared exactly, as they are set and not computed; otherwise the
        // friction must lie in the same span as a drawn one. Here the whole hundredths are left to
        // the test with forced draws.
        EXPECT_TRUE(f == 0.995 || f == 0.666 || f == 1.0 ||
                    (f >= toy.friction - 1e-9 && f <= toy.friction + 0.04 + 1e-9))
            << f;
        break;
    case Friction::None:
        break;
    }
    if (toy.firstGroup) {
        // The first group must be showing and the drawn rectangle must already have that group's
        // size, so a toy that kept an empty or earlier frame fails here.
        EXPECT_EQ(GroupOf(made), toy.firstGroup);
        const XTRect<int> bounds = made->GetFilmstrip()->GetBounds(toy.firstGroup);
        EXPECT_EQ(made->GetDrawRect().Width(), bounds.Width());
        EXPECT_EQ(made->GetDrawRect().Height(), bounds.Height());
    } else {
        // A sphere-model toy has no group to compare, so its filmstrip must be loaded and its
        // model present instead. The assertion stops the checks before a null filmstrip is used.
        ASSERT_NE(made->GetFilmstrip(), nullptr);
        EXPECT_TRUE(made->GetFilmstrip()->GetFilmstripLoaded());
        EXPECT_NE(dynamic_cast<BallModelToy*>(made)->GetCordix(), nullptr);
    }
    EXPECT_EQ(made->InitOK(), toy.sounds > 0);
    // An assertion, because the lines below read banner 0 and need it to be there.
    ASSERT_EQ(made->GetEventBanners().GetSize(), toy.banners);
    if (toy.banners) {
        const Banner& line = made->GetEventBanners()[0];
        // The text differs from module to module, so a plausible length is all that is asked of
        // it; the remaining fields are the same for each toy.
        EXPECT_GT(std::strlen(line.text), 10u);
        EXPECT_STREQ(line.module, "X");
        EXPECT_EQ(line.kind, 0);
        EXPECT_EQ(line.edition, 0);
        EXPECT_EQ(line.species, 0);
        EXPECT_EQ(line.mode, 0);
        EXPECT_EQ(line.startMonth, -1);
        EXPECT_EQ(line.endYear, -1);
        EXPECT_EQ(line.pets, 0);
        EXPECT_EQ(line.rarity, 1);
        EXPECT_EQ(line.frames, 70);
        EXPECT_EQ(line.always, 0);
    }
}

TEST_F(ToyModules, EachModuleCarriesItsFrameAndMakesItsToyByItsRows) {
    const std::vector<Module> modules = Modules();
    // Guards against a row lost or doubled in the table: 33 rows come before the twins, then 6
    // twins, Oakbristle, Cheese, Creamvial and Pullrope make 43.
    ASSERT_EQ(modules.size(), 43u); // the thirty-two, the yarn ball and our own ten
    for (const Module& m : modules) {
        SCOPED_TRACE(m.file);
        const std::string path = PathOf(m.file);
        const auto file = platform::FindRootPath(path.c_str());
        ASSERT_TRUE(file);
        std::string error;
        // Loads the code directly, past the engine's own maker, so that the version export and the
        // strings are checked on the module itself.
        auto code = platform::LoadedModule::LoadCode(*file, &error);
        ASSERT_TRUE(code) << error;
        auto version = reinterpret_cast<int (*)()>(code->FindExport("GetDLLVersion"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version(), kInterfaceVersion);
        EXPECT_EQ(GetModuleString(code.get(), 1000), m.name);
        EXPECT_FALSE(GetModuleString(code.get(), 1002).empty());

        // The catalogue: its toy, and the brush's own entry outside the toy box.
        const auto entries = Entries(path);
        // Paint pots alone list a second entry. Treat boxes, the wand and the cheese also offer an
        // object at index 1, but it does not appear in the catalogue.
        const bool brushEntry = std::strcmp(m.toy.className, "Sprite_PCan_X1") == 0;
        ASSERT_EQ(entries.size(), brushEntry ? 2u : 1u);
        EXPECT_STREQ(entries[0]->displayName, m.name);
        EXPECT_STREQ(entries[0]->kindName, "");
        // FoundAgain is masked out because it depends on how often the folder was searched, not on
        // the module.
        EXPECT_EQ(entries[0]->flags & ~LoadInfoFlag::FoundAgain, m.flags);
        EXPECT_EQ(entries[0]->index, 0);
        if (brushEntry) {
            EXPECT_STREQ(entries[1]->displayName, m.secondName);
            EXPECT_STREQ(entries[1]->kindName, "");
            EXPECT_EQ(entries[1]->index, 1);
            EXPECT_EQ(entries[1]->reserved, -1);
            EXPECT_EQ(entries[1]->flags & ~LoadInfoFlag::FoundAgain, LoadInfoFlag::Installed);
            EXPECT_EQ(entries[1]->loadType, LoadToy);
            EXPECT_EQ(entries[1]->marker, LoadInfo::kMarker);
        }

        // Index 1 is the second class, where there is one offered by index; 2 to 4 plain
        // objects.
        for (int index = 1; index <= 4; ++index) {
            // These objects are not given to the world, so the unique_ptr has to free them.
            std::unique_ptr<XDownload> made(XDownload::DLLNew(LoadToy, path.c_str(), index));
            ASSERT_NE(made, nullptr);
            if (index == 1 && m.second.className && m.secondByIndex)
                EXPECT_NE(ClassOf(made.get()).find(m.second.className), std::string::npos);
            else
                EXPECT_EQ(typeid(*made), typeid(XDownload)) << index << " " << ClassOf(made.get());
        }
        // Index 5 is the first one past the range, and the module answers with null instead of a
        // plain object.
        EXPECT_EQ(XDownload::DLLNew(LoadToy, path.c_str(), 5), nullptr);

        // Made through the one maker over many seeds.
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(seed);
            // Seeding before each toy makes a failure repeatable: the trace names the file and the
            // seed that drew the bad value.
            XSRand(seed);
            OrboSprite* toy = Make(m.file);
            ASSERT_NE(toy, nullptr);
            EXPECT_STREQ(toy->GetSName(), m.name);
            ExpectRows(toy, m.toy);
            if (m.second.className) {
                OrboSprite* second = CompanionOf(toy);
                ASSERT_NE(second, nullptr);
                EXPECT_STREQ(second->GetSName(), m.secondName);
                ExpectRows(second, m.second);
                // The wand takes its pom-pom along into the playpen; a crumb lies beside its
                // food.
                const bool beside =
                    dynamic_cast<Sprite_Danc*>(toy) || dynamic_cast<Sprite_Food*>(toy);
                EXPECT_EQ(second->GetParent(), beside ? toy->GetParent() : toy);
                // A companion made by the toy's set-up must point back to its owner, and its id
                // may not lie below the owner's, because the search for a free id starts there.
                if (m.secondIsCompanion) {
                    EXPECT_EQ(second->GetShuffleSprite(), toy);
                    EXPECT_GE(second->GetUniqueID(), toy->GetUniqueID());
                }
                // The crumb lies on its own in the playpen and CompanionOf has just made it. Left
                // there, the crumbs of twelve seeds would reach the limit and MakeCrumb would give
                // null.
                if (dynamic_cast<Sprite_Food*>(toy))
                    world.Delete(second);
            }
            world.Delete(toy);
        }
        // One step after the seeds lets the world clear out what was deleted before the next
        // module's turn.
        world.Step(1);
    }
    // No module may raise a message box while it is catalogued, loaded or made.
    EXPECT_TRUE(world.dialogs.shown.empty());
}

// ---- foley ----------------------------------------------------------------------------------

TEST_F(ToyModules, FoleyMapsPlayTheirEntriesAndLeaveTheRestToTheMaterial) {
    struct Case {
        const char* file;
        // Cast to EFoleySound when the sound is played, so the table holds plain numbers.
        int value;
        // Forcing the draw picks one wave of a group: a pail with value 0 and draw 3 must play
        // TOY_CANUP_03. Rows with -1 and a wave expect that wave without a forced draw.
        int draw;           // the forced XRand() result, or -1 for none
        const char* wave;   // the wave played, or null for the material's base sound
        // The Mintsprig rows need this: value 0 plays TOY_CATNIP_00 on a new pot, but after one
        // step the same value falls back to the material.
        bool fresh = false; // just taken out of the shelf (no frame yet), else settled
    };
    const Case cases[] = {
        {"Dyepail", 0, 3, "TOY_CANUP_03"},
        {"Dyepail", 1, 1, "TOY_CANDOWN_01"},
        {"Dyepail", 5, 0, "TOY_CANDOWN_00"},
        {"Dyepail", 3, -1, "TOY_PAINTLIFT_00"},
        {"Dyepail", 4, 1, "TOY_PAINTSTROKE_01"},
        {"Dyepail", 6, -1, "TOY_PAINTDIP_00"},
        {"Dyepail", 2, -1, nullptr},
        {"Sirloinbin", 0, 1, "TOY_BOXUP_01"},
        {"Sirloinbin", 1, 3, "TOY_BOXDOWN_03"},
        {"Sirloinbin", 5, -1, nullptr},
        {"Flitwand", 1, 2, "TOY_WANDDOWN_02"},
        {"Flitwand", 0, -1, nullptr},
        {"Bugmist", 1, -1, "TOY_SPRAY_00"},
        {"Mistflask", 0, -1, nullptr},
        {"Mintsprig", 0, -1, "TOY_CATNIP_00", true},
        {"Mintsprig", 0, -1, nullptr},
        {"Mintsprig", 1, -1, "TOY_POTDOWN_00"},
        {"Mintsprig", 6, -1, "TOY_CATNIP_01"},
        {"Ashdish", 1, -1, "TOY_DISHDOWN_00"},
        {"Mossdish", 0, -1, nullptr},
        {"Umberwell", 1, 1, "TOY_SLOSH_01"},
        {"Snownest", 1, -1, nullptr},
        {"Jutetower", 4, 7, "TOY_SCRATCH_07"},
        {"Jutetower", 1, -1, nullptr},
        {"Bâton", 0, 2, "TOY_STICKUP_02"},
        {"Bâton", 5, 3, "TOY_STICKDOWN_03"},
        {"Bone", 2, 12, "TOY_GNAW_12"},
        {"Bone", 1, -1, nullptr},
        {"Sundisc", 0, -1, "TOY_DISCUP_00"},
        {"Sundisc", 1, 2, "TOY_DISCLAND_02"},
        {"Sundisc", 6, 1, "TOY_DISCTHROW_01"},
        {"Furclump", 0, 1, "TOY_FURUP_01"},
        {"Furclump", 5, 0, "TOY_FURDOWN_00"},
        {"Chimeorb", 1, 3, "TOY_CHIMEROLL_03"},
        {"Chimeorb", 6, 0, "TOY_CHIMEROLL_00"},
        {"Chimeorb", 5, 1, "TOY_CHIMEDROP_01"},
        {"Duobounce", 5, -1, "TOY_BOING_00"},
        {"Starbounce", 0, -1, nullptr},
        {"Skeinlet", 5, -1, nullptr}, // the yarn ball maps nothing onto its list
        {"Skeinlet", 1, -1, nullptr},
        {"Gnawkin", 6, 1, "TOY_SQUEAK_01"},
        {"Gnawkin", 1, -1, nullptr},
        {"Sleekcomb", 6, 3, "TOY_BRUSHING_03"},
        {"Oakbristle", 6, 1, "TOY_BRUSHING_01"},
        {"Willowcot", 0, 1, "TOY_WICKERUP_01"},
        {"Willowcot", 1, 2, "TOY_WICKERDOWN_02"},
        // ---- cheese, milk vial, pull rope ----
        {"Cheese", 1, -1, "TOY_CHEESEDOWN_00"},
        {"Cheese", 0, -1, "TOY_CHEESEUP_00"},
        {"Cheese", 5, -1, nullptr},
        {"Creamvial", 1, -1, "TOY_BOTTLEDOWN_00"},
        {"Creamvial", 0, -1, "TOY_BOTTLEUP_00"},
        {"Creamvial", 6, -1, "TOY_SUCKLE_00"},
        {"Creamvial", 5, -1, nullptr},
        {"Pullrope", 0, 1, "TOY_ROPEUP_01"},
        {"Pullrope", 1, 1, "TOY_ROPEDOWN_01"},
        {"Pullrope", 5, 0, "TOY_ROPEDOWN_00"},
        {"Pullrope", 6, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " foley " + std::to_string(c.value));
        OrboSprite* toy = Make(c.file);
        ASSERT_NE(toy, nullptr);
        // A step gives the toy its first frame, which the settled cases rely on.
        if (!c.fresh)
            world.Step(1);
        // Throws away sounds from the making and the step, so that what is read after the foley
        // call comes from that call alone.
        Played(world);
        if (c.draw >= 0) {
            const int draw[] = {c.draw};
            platform::QueueRandResults(draw);
        }
        toy->PlayFoleySound(static_cast<EFoleySound>(c.value));
        const std::vector<std::string> waves = Played(world);
        if (c.wave) {
            ASSERT_EQ(waves.size(), 1u);
            EXPECT_EQ(waves[0], c.wave);
            // A forced result still in the queue would mean the wave was right by chance and not
            // through the draw.
            EXPECT_EQ(platform::QueuedRandResults(), 0); // the draw was taken
        } else {
            // The material may play any sound or none. What matters is that nothing from the toy's
            // own list, whose waves here begin with TOY_, is heard.
            for (const std::string& wave : waves)
                EXPECT_FALSE(wave.starts_with("TOY_")) << wave;
        }
        // A failed case could leave its forced result behind, and the next toy would take it while
        // being made.
        platform::ClearQueuedRandResults();
        world.Delete(toy);
    }
}

TEST_F(ToyModules, ASprayBottlePlaysItsSprayOnlyInThePlaypen) {
    OrboSprite* bottle = Make("Mistflask");
    ASSERT_NE(bottle, nullptr);
    world.Step(1);
    Played(world);
    bottle->PlayFoleySound(static_cast<EFoleySound>(1));
    EXPECT_EQ(Played(world), std::vector<std::string>{"TOY_SPRAY_00"});
    // Moving the bottle onto the shelf changes its parent, and the assertion makes sure of that
    // before the same foley value is tried again.
    world.shelf->AddSprite(bottle, nullptr);
    ASSERT_NE(bottle->GetParent(), world.desktop);
    bottle->PlayFoleySound(static_cast<EFoleySound>(1));
    for (const std::string& wave : Played(world))
        EXPECT_FALSE(wave.starts_with("TOY_")) << wave;
}

// ---- set-ups --------------------------------------------------------------------------------

TEST_F(ToyModules, BouncingBallsRarelyKeepTheirSpeed) {
    // The first draw chooses; any other makes a second draw for the base's hundredths.
    const struct {
        // Of the choices tried here, 0 and 1 give 0.995, 2 and 3 give 0.666, 4 gives 1.0, and 5,
        // 50 and 99 go on to the second draw.
        int choice;
        // With choice 99 and 4 hundredths, Duobounce gets 0.94 + 0.04 = 0.98 and Starbounce 0.95 +
        // 0.04 = 0.99. -1 means that no second result is queued.
        int hundredths;
        double duo, star;
    } cases[] = {{0, -1, 0.995, 0.995}, {1, -1, 0.995, 0.995}, {2, -1, 0.666, 0.666},
                 {3, -1, 0.666, 0.666}, {4, -1, 1.0, 1.0},     {5, 0, 0.94, 0.95},
                 {99, 4, 0.98, 0.99},   {50, 2, 0.96, 0.97}};
    for (const auto& c : cases)
        for (const char* file : {"Duobounce", "Starbounce"}) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(c.choice));
            std::vector<int> draws = {c.choice};
            if (c.hundredths >= 0)
                draws.push_back(c.hundredths);
            // Queued before the ball is made, because its friction is drawn during making. The
            // choice has to stand first in the queue.
            platform::QueueRandResults(draws);
            OrboSprite* ball = Make(file);
            ASSERT_NE(ball, nullptr);
            // The first letter tells the two files apart, D for Duobounce and S for Starbounce.
            EXPECT_DOUBLE_EQ(ball->GetFriction(), file[0] == 'D' ? c.duo : c.star);
            platform::ClearQueuedRandResults();
            world.Delete(ball);
        }
    // Over many balls about one in fifty slides at 0.995, one in fifty at 0.666 and one in a
    // hundred never slows; the rest between the base and four hundredths above.
    std::map<double, int> seen;
    int rest = 0;
    // The fixed seed makes the counts the same on each run. Another seed or an added draw
    // elsewhere in the making shifts them, which the wide limits below allow for.
    XSRand(7);
    for (int i = 0; i < 1000; ++i) {
        OrboSprite* ball = Make("Duobounce");
        const double f = ball->GetFriction();
        if (f == 0.995 || f == 0.666 || f == 1.0)
            ++seen[f];
        else if (f >= 0.94 - 1e-9 && f <= 0.98 + 1e-9)
            ++rest;
        world.Delete(ball);
    }
    // Two chances in a hundred over 1000 balls give about 20, so 6 to 34 pass; one in a hundred
    // gives about 10, so 1 to 19 pass.
    EXPECT_NEAR(seen[0.995], 20, 14);
    EXPECT_NEAR(seen[0.666], 20, 14);
    EXPECT_NEAR(seen[1.0], 10, 9);
    // Holds only if no ball fell outside both the special values and the span from 0.94 to 0.98.
    EXPECT_EQ(rest + seen[0.995] + seen[0.666] + seen[1.0], 1000);
}

TEST_F(ToyModules, TheCatnipPotMovesTheMouthShowsItsStageOnTheShelfAndHasNoRim) {
    auto* plant = dynamic_cast<Sprite_Bowl*>(Make("Mintsprig"));
    ASSERT_NE(plant, nullptr);
    // The height is the same for each angle: five pixels below the top of the drawn rectangle,
    // measured from the draw point.
    const int y = plant->GetDrawRect().top - plant->GetDrawPoint().y + 5;
    // The offset grows to 16 at a quarter turn (64) and falls back to 0 at a half turn (128), with
    // the sign opposite to the angle's. The values fit (128 - angle) / 4 beyond 64: 100 gives 7,
    // and 65 gives 63 / 4 = 15 after truncation.
    for (const auto& [angle, x] : {std::pair{100, -7},
                                   {-100, 7},
                                   {64, -16},
                                   {-64, 16},
                                   {0, 0},
                                   {128, 0},
                                   {-128, 0},
                                   {65, -15}}) {
        EXPECT_EQ(plant->GetEatOffset(angle).x, x) << angle;
        EXPECT_EQ(plant->GetEatOffset(angle).y, y) << angle;
    }
    // Eaten stage by stage: the shelf shows the set's first frame plus the stage.
    Filmstrip* strip = plant->GetFilmstrip();
    const char* sets[] = {"InShelfA", "InShelfB", "InShelfC", "InShelfD"};
    EXPECT_EQ(plant->GetStageCount(), 5);
    // Stops at the bite that finishes the plant, so the shelf frames are compared for the stages
    // before it. The limit of 60 keeps a plant that is never finished from hanging the test; the
    // stage check below then fails.
    for (int bite = 0; bite < 60 && !plant->Eat(); ++bite)
        for (int set = 0; set < 4; ++set)
            EXPECT_EQ(plant->FindInShelfIndex(set),
                      strip->GetCommentIndex(sets[set]) + plant->GetStage());
    EXPECT_EQ(plant->GetStage(), 5);
    // There are four sets, 0 to 3, so the number just past each end must give -1.
    EXPECT_EQ(plant->FindInShelfIndex(4), -1);
    EXPECT_EQ(plant->FindInShelfIndex(-1), -1);

    // Drawn as any grabbable object in every pass, the bowls' front-rim pass included.
    world.Step(1);
    XDrawPort& screen = world.Screen();
    const XTRect<int> r = plant->GetDrawRect();
    // Fills the plant's rectangle with colour 1 first, so that any pixel of another colour
    // afterwards was painted by the Draw call.
    for (int yy = r.top; yy < r.bottom; ++yy)
        std::fill(screen.PixelRow(yy) + r.left, screen.PixelRow(yy) + r.right, 1);
    plant->Draw(r, r, &screen, Sprite_Bowl::kDrawFront);
    int painted = 0;
    for (int yy = r.top; yy < r.bottom; ++yy)
        for (int xx = r.left; xx < r.right; ++xx)
            painted += screen.PixelRow(yy)[xx] != 1;
    // Asks for more than a tenth of the rectangle, as the plant has transparent parts. A pass that
    // draws nothing would leave the count at 0.
    EXPECT_GT(painted, r.Width() * r.Height() / 10);
}

TEST_F(ToyModules, BowlsEmptyInFiveStagesExceptWaterWhichNeverEmpties) {
    for (const char* file : {"Ashdish", "Azuredish", "Scarletdish", "Mossdish"}) {
        auto* dish = dynamic_cast<Sprite_Bowl*>(Make(file));
        ASSERT_NE(dish, nullptr) << file;
        EXPECT_EQ(dish->GetStageCount(), 5) << file;
        world.Delete(dish);
    }
    for (const char* file : {"Frostwell", "Umberwell"}) {
        auto* water = dynamic_cast<Sprite_Bowl*>(Make(file));
        ASSERT_NE(water, nullptr) << file;
        // A stage count of 0 marks a bowl that cannot run out, so none of 200 bites may report it
        // finished.
        EXPECT_EQ(water->GetStageCount(), 0) << file;
        for (int bite = 0; bite < 200; ++bite)
            EXPECT_FALSE(water->Eat()) << file;
        world.Delete(water);
    }
}

TEST_F(ToyModules, KindFieldsAndCompanionsAreAsTheSetUpsGiveThem) {
    for (const auto& [file, x, y] : {std::tuple{"Bugmist", -25, -25}, {"Mistflask", -53, -23}}) {
        auto* bottle = dynamic_cast<Sprite_Spra*>(Make(file));
        ASSERT_NE(bottle, nullptr);
        Sprite_Mist* mist = bottle->GetMist();
        ASSERT_NE(mist, nullptr);
        EXPECT_EQ(mist->GetSprayOffset().x, x) << file;
        EXPECT_EQ(mist->GetSprayOffset().y, y) << file;
        EXPECT_FALSE(mist->GetPhysics()) << file;
        EXPECT_TRUE(bottle->GetPhysics()) << file;
        // With nothing else holding the next number, the mist gets the id directly after its
        // bottle.
        EXPECT_EQ(mist->GetUniqueID(), bottle->GetUniqueID() + 1) << file;
        world.Delete(bottle);
    }
    // The companion takes the lowest free id from its owner's own.
    const int16_t owner = GetNewUniqueID(2000);
    const int16_t taken = GetNewUniqueID(owner + 1);
    auto* blocker = new XSprite;
    blocker->InitSprite(taken, "Blocker", nullptr);
    // The blocker must be in the world before the wand is set up, or its id would still count as
    // free.
    world.Adopt(blocker);
    // Set up as its creator does, before anything places it: the pom-pom hangs hidden from
    // its wand until the wand shows it.
    OrboSprite* made = SetUpToy(XDownload::DLLNew(LoadToy, PathOf("Flitwand").c_str(), 0),
                                GetNewUniqueID(2000), nullptr, nullptr);
    auto* wand = dynamic_cast<Sprite_Danc*>(made);
    ASSERT_NE(wand, nullptr);
    world.Adopt(wand);
    // Asking for an id does not reserve it, so the second request gives the same number again; the
    // sum below depends on that.
    ASSERT_EQ(wand->GetUniqueID(), owner);
    ASSERT_NE(wand->GetPomPom(), nullptr);
    EXPECT_EQ(wand->GetPomPom()->GetUniqueID(), owner + 2);
    EXPECT_EQ(wand->GetPomPom()->GetParent(), wand);
    EXPECT_EQ(wand->GetPomPom()->GetShuffleSprite(), wand);
    EXPECT_FALSE(wand->GetPomPom()->GetVisible());

    auto* furclump = Make("Furclump");
    ASSERT_NE(furclump, nullptr);
    // These two flags keep the clump off the shelf and out of its holder's saved contents. The
    // clean-up test further down shows the first at work.
    EXPECT_FALSE(furclump->itsShelvable);
    EXPECT_FALSE(furclump->itsSavedWithHolder);
}

// The kinds' toys of one kind on the stage.
int CountKind(PetWorld& world, int kind) {
    // Walks the stage's sprite list and passes over anything that is not an OrboSprite. Toys
    // already marked for deletion are left out, as they may stay in the list until the world's
    // next step.
    int n = 0;
    for (int i = 0; i < world.Stage().GetSpriteNum(); ++i)
        if (auto* orbo = dynamic_cast<OrboSprite*>(world.Stage().GetSpriteList()[i]))
            n += orbo->GetAdjValue(kAdjType) == kTypeToy && orbo->GetAdjValue(kAdjKind) == kind &&
                 !orbo->GetShouldIBeDeleted();
    return n;
}

TEST_F(ToyModules, ANewPotMakesOneBrushARestoredOneNoneAndAnUnmakableBrushLeavesItEmpty) {
    for (const char* file : {"Dyepail", "Tintkeg"}) {
        SCOPED_TRACE(file);
        auto* pot = dynamic_cast<Sprite_PCan*>(Make(file));
        ASSERT_NE(pot, nullptr);
        ASSERT_NE(pot->GetContent(), nullptr);
        EXPECT_EQ(pot->GetContent()->GetAdjValue(kAdjKind), 13);
        EXPECT_EQ(pot->GetContent()->GetLoadInfo().index, 1);
        // The brush must know which module and index it came from, 1 and not the pot's 0.
        EXPECT_STREQ(pot->GetContent()->GetLoadInfo().modulePath, PathOf(file).c_str());
        EXPECT_EQ(CountKind(world, 13), 1);
        world.Delete(pot);
        // The brush belongs to the pot and is not deleted by name, so the count of 0 shows that it
        // went along with its pot.
        world.Step(1);
        EXPECT_EQ(CountKind(world, 13), 0);
    }

    // Restored, the pot gets its brush back among its saved contents.
    g_ShlGlobals->restoringToys = true;
    auto* restored = dynamic_cast<Sprite_PCan*>(Make("Dyepail"));
    g_ShlGlobals->restoringToys = false;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetContent(), nullptr);
    EXPECT_EQ(CountKind(world, 13), 0);
    world.Delete(restored);

    // A pot whose module file is no longer catalogued cannot make its brush.
    std::vector<std::string> lines;
    // The sink writes into the local vector by reference, so it is removed again as soon as the
    // set-up is over.
    platform::SetTraceSink(
        [&](platform::TraceCategory, std::string_view line) { lines.emplace_back(line); });
    // The pot itself is made while its module is still listed. Emptying the list afterwards breaks
    // only the making of the brush, which happens during the set-up.
    XDownload* made = XDownload::DLLNew(LoadToy, PathOf("Dyepail").c_str(), 0);
    g_ShlGlobals->toyList.SetSize(0);
    OrboSprite* lonely = SetUpToy(made, GetNewUniqueID(2000), nullptr, world.desktop);
    platform::SetTraceSink({});
    ASSERT_NE(lonely, nullptr);
    world.Adopt(lonely);
    EXPECT_EQ(dynamic_cast<Sprite_PCan*>(lonely)->GetContent(), nullptr);
    EXPECT_EQ(CountKind(world, 13), 0);
    bool traced = false;
    for (const std::string& line : lines)
        traced = traced || line.find("InitAndAddToy") != std::string::npos;
    // The failure must be traced by InitAndAddToy and must not stop the pot from being made.
    EXPECT_TRUE(traced);
}

TEST_F(ToyModules, ANewTreatBoxHoldsOneTreatAndNoneWithFortyAlive) {
    for (const char* file : {"Sirloinbin", "Marrowbin", "Pulletbin", "Minnowbin"}) {
        // Compared with the count before each box, so the test does not depend on treats already
        // alive.
        const int treats = Sprite_Trea::GetTreaNum();
        auto* box = dynamic_cast<Sprite_TBox*>(Make(file));
        ASSERT_NE(box, nullptr) << file;
        ASSERT_NE(box->GetTop(), nullptr) << file;
        EXPECT_EQ(box->GetTop()->GetAdjValue(kAdjKind), 21) << file;
        EXPECT_EQ(Sprite_Trea::GetTreaNum(), treats + 1) << file;
        world.Delete(box);
        world.Step(1);
    }
    std::vector<OrboSprite*> treats;
    // Makes loose treats through index 1 up to the limit. Each is adopted by the world, and a null
    // result ends the test instead of looping for ever.
    while (Sprite_Trea::GetTreaNum() < Sprite_Trea::kMaxTreats) {
        OrboSprite* treat = MakeModuleToy(PathOf("Sirloinbin").c_str(), 1, GetNewUniqueID(4000),
                                          nullptr, world.desktop);
        ASSERT_NE(treat, nullptr);
        world.Adopt(treat);
    }
    auto* box = dynamic_cast<Sprite_TBox*>(Make("Minnowbin"));
    ASSERT_NE(box, nullptr);
    // At the limit the box is still made, but empty, and the total stays where it was.
    EXPECT_EQ(box->GetTop(), nullptr);
    EXPECT_EQ(Sprite_Trea::GetTreaNum(), Sprite_Trea::kMaxTreats);
}

// ---- the cheese and its crumbs ---------------------------------------------------------------

TEST_F(ToyModules, TheCheeseBreaksCrumbsOntoTheDesktopWhileFewerThanFiveLie) {
    auto* cheese = dynamic_cast<Sprite_Food*>(Make("Cheese", XTPoint<int>(420, 380)));
    ASSERT_NE(cheese, nullptr);
    ASSERT_EQ(Sprite_Crum::GetNumCrum(), 0);
    world.Step(1);
    std::vector<OrboSprite*> crumbs;
    // AnyLeft() says whether another crumb may be made, so the loop ends at the limit. MakeCrumb
    // puts the crumb on the desktop, but the test must still hand it to the world.
    while (Sprite_Crum::AnyLeft()) {
        OrboSprite* crumb = cheese->MakeCrumb();
        ASSERT_NE(crumb, nullptr);
        world.Adopt(crumb);
        crumbs.push_back(crumb);
        EXPECT_STREQ(crumb->GetSName(), "Crumb");
        EXPECT_EQ(crumb->GetParent(), world.desktop);
        EXPECT_TRUE(crumb->GetVisible());
        EXPECT_EQ(crumb->GetDrawPoint(), cheese->GetDrawPoint());
        // Crumbs take their ids from 4000 up, apart from the toys that the tests here number from
        // 2000.
        EXPECT_GE(crumb->GetUniqueID(), 4000);
    }
    EXPECT_EQ(crumbs.size(), static_cast<size_t>(Sprite_Crum::kMaxCrumbs));
    EXPECT_EQ(cheese->MakeCrumb(), nullptr);
    EXPECT_EQ(Sprite_Crum::GetNumCrum(), Sprite_Crum::kMaxCrumbs);

    // The crumbs live on the desktop with the cheese; one carried off makes room for another.
    world.Step(2);
    for (OrboSprite* crumb : crumbs)
        EXPECT_FALSE(crumb->GetShouldIBeDeleted());
    // Deleting one frees its place at once, without a step: exactly one more crumb can be made,
    // and the call after it gives null again.
    world.Delete(crumbs.back());
    OrboSprite* next = cheese->MakeCrumb();
    ASSERT_NE(next, nullptr);
    world.Adopt(next);
    EXPECT_EQ(cheese->MakeCrumb(), nullptr);

    // A crumb plays only its material's sounds, though it reads its cheese's list.
    Played(world);
    next->PlayFoleySound(static_cast<EFoleySound>(1));
    for (const std::string& wave : Played(world))
        EXPECT_FALSE(wave.starts_with("TOY_")) << wave;
}

TEST_F(ToyModules, APetTakesTheCheeseForATrainableTreatAndACrumbForNoFood) {
    PetSprite* pet = world.AddPet(kTypeCat, "Tibbles", XTPoint<int>(750, 400));
    ASSERT_NE(pet, nullptr);
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        XSRand(seed);
        auto* cheese = dynamic_cast<Sprite_Food*>(Make("Cheese", XTPoint<int>(420, 380)));
        ASSERT_NE(cheese, nullptr);
        OrboSprite* crumb = cheese->MakeCrumb();
        ASSERT_NE(crumb, nullptr);
        world.Adopt(crumb);
        EXPECT_TRUE(pet->IsThisATrainableTreat(cheese));
        EXPECT_FALSE(pet->IsThisATrainableTreat(crumb));
        // With the cheese and a crumb both in reach the pet must choose the cheese. Once the
        // cheese is gone the answer is null, although the crumb is still there.
        EXPECT_EQ(pet->FindAFoodProp(), cheese);
        world.Delete(cheese);
        EXPECT_EQ(pet->FindAFoodProp(), nullptr);
        world.Delete(crumb);
    }
}

TEST_F(ToyModules, TheFurClumpIsDeletedAtCleanUpWhileOtherToysAreShelved) {
    OrboSprite* fur = Make("Furclump", XTPoint<int>(300, 400));
    OrboSprite* ball = Make("Chimeorb", XTPoint<int>(600, 400));
    ASSERT_NE(fur, nullptr);
    ASSERT_NE(ball, nullptr);
    world.Step(1);
    world.shelf->CleanUpPlaypen();
    // Both are cleaned up by the same call: the clump is marked for deletion, while the ball lives
    // on with the shelf as its parent.
    EXPECT_TRUE(fur->GetShouldIBeDeleted());
    EXPECT_EQ(ball->GetParent(), world.shelf);
    EXPECT_FALSE(ball->GetShouldIBeDeleted());
}

TEST_F(ToyModules, EachEnglishTwinLivesBesideItsFrenchModuleWithItsOwnTexts) {
    for (const auto& [english, french] : {std::pair{"Reedcrib", "Willowcot"},
                                          {"Glimmerhop", "Starbounce"},
                                          {"Twinspring", "Duobounce"},
                                          {"Fernglider", "Jadedisc"},
                                          {"Pewterdish", "Ashdish"},
                                          {"Woolwhorl", "Skeinlet"}}) {
        SCOPED_TRACE(english);
        OrboSprite* a = Make(english, XTPoint<int>(300, 300));
        OrboSprite* b = Make(french, XTPoint<int>(600, 300));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // One class each, from its own module: the same name, two loaded types.
        EXPECT_EQ(ClassOf(a), ClassOf(b));
        // Compares addresses on purpose. Equality of type_info can go by name, and these two names
        // are the same.
        EXPECT_NE(&typeid(*a), &typeid(*b));
        EXPECT_STREQ(a->GetSName(), english);
        EXPECT_STREQ(b->GetSName(), french);
        ASSERT_EQ(a->GetEventBanners().GetSize(), 1);
        ASSERT_EQ(b->GetEventBanners().GetSize(), 1);
        // The same class and rows, but the banner text must be the module's own, which shows that
        // each toy read its own resources.
        EXPECT_STRNE(a->GetEventBanners()[0].text, b->GetEventBanners()[0].text);
        world.Delete(a);
        world.Delete(b);
    }
}

TEST_F(ToyModules, ThePetsFindOneStickAndOneBoneInTheCatalogue) {
    // These toys are looked up by display name, so the stick is found as "Stick" although its file
    // is called otherwise. Exactly one entry may match, or the choice would be unclear.
    for (const auto& [name, kind] : {std::pair{"Stick", 19}, {"Bone", 2}}) {
        SCOPED_TRACE(name);
        std::vector<const LoadInfo*> found;
        for (const LoadInfo& entry : g_ShlGlobals->toyList)
            if (std::strcmp(entry.displayName, name) == 0)
                found.push_back(&entry);
        ASSERT_EQ(found.size(), 1u);
        // Size is drawn anew for each toy, so twenty seeds are tried to see that it stays below
        // 100.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            XSRand(seed);
            OrboSprite* toy = MakeModuleToy(found[0]->modulePath, found[0]->index,
                                            GetNewUniqueID(4000), nullptr, world.desktop);
            ASSERT_NE(toy, nullptr);
            world.Adopt(toy);
            EXPECT_EQ(toy->GetAdjValue(kAdjKind), kind);
            EXPECT_LT(toy->GetAdjValue(kAdjSize), 100);
        }
    }
}

// ---- bad input in the toy folder ------------------------------------------------------------

TEST_F(ToyModules, BadModulesInTheToyFolderAreReportedOnceAndEveryOtherToyComes) {
    namespace fs = std::filesystem;
    // The files go below the user root, while the stock modules are found through the program
    // root, so both folders feed one catalogue here.
    const fs::path folder = world.UserRoot() / "Resource" / "Plunx";
    fs::create_directories(folder);
    fs::copy_file(fs::path(KIBO_TEST_MODULES_DIR) / "Resource" / "Plunx" / "Oldtoy.toy",
                  folder / "Oldtoy.toy");
    for (const char* file : {"Nostrip.toy", "Cushion.toy"})
        fs::copy_file(fs::path(KIBO_TEST_TOYS_DIR) / "Resource" / "Plunx" / file, folder / file);
    Catalogue();
    // The module of another version is refused with error 10, said once.
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("Oldtoy.toy"), std::string::npos);
    // The second search meets the same refused file again, but the number of messages must stay at
    // one and the file must stay out of the list.
    Catalogue();
    EXPECT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_TRUE(Entries(PathOf("Oldtoy")).empty());

    // Every catalogued toy is made: the one without its filmstrip is left out with one
    // warning naming the file, the one without its banner file comes without a banner.
    int made = 0;
    for (int i = 0; i < g_ShlGlobals->toyList.GetSize(); ++i) {
        const LoadInfo& entry = g_ShlGlobals->toyList[i];
        OrboSprite* toy = MakeModuleToy(entry.modulePath, entry.index, GetNewUniqueID(2000),
                                        nullptr, world.desktop);
        const bool noStrip = std::strstr(entry.modulePath, "Nostrip") != nullptr;
        // True on both sides or on neither: the toy without its strip must fail, and no other may.
        EXPECT_EQ(toy == nullptr, noStrip) << entry.modulePath;
        if (!toy)
            continue;
        world.Adopt(toy);
        ++made;
        if (std::strstr(entry.modulePath, "Cushion"))
            EXPECT_EQ(toy->GetEventBanners().GetSize(), 0);
    }
    // 43 + 2 + 1 = 46. Companions that come along with their toys are not counted, as the loop
    // counts one object for each catalogue entry.
    EXPECT_EQ(made, 43 + 2 + 1); // the modules, the two brushes and the cushion
    world.Step(1);
    // The first message is the refused version, the second the missing filmstrip; the missing
    // banner adds none.
    ASSERT_EQ(world.dialogs.shown.size(), 2u);
    EXPECT_NE(world.dialogs.shown[1].text.find("Ball_T3"), std::string::npos)
        << world.dialogs.shown[1].text;
}

} // namespace
