// The toy modules' drawn art: every filmstrip holds the groups its toy kind plays, with the
// frame counts the kind relies on, fits where the shelf and the toy box show it, and keeps
// the paint ramp to the pot and its brush.
#include "engine/XflmFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// One group as the kinds find it: its first frame and how many frames it runs to.
struct Group {
    int first = 0;
    int count = 0;
};

struct Strip {
    flm::Header header;
    Bytes pixels;
    std::map<std::string, Group> groups;
};

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<Strip> LoadStrip(const std::string& module, const std::string& name) {
    const fs::path folder = fs::path(KIBO_TOY_ART_DIR) / module;
    const Bytes header = ReadFile(folder / "FLH" / (name + ".FLH"));
    flm::Problem problem;
    auto read = flm::ReadHeader(header, &problem);
    if (!read) {
        ADD_FAILURE() << module << "/" << name << ": " << problem.what;
        return std::nullopt;
    }
    Strip strip{std::move(*read), ReadFile(folder / "FLM" / (name + ".FLM")), {}};
    EXPECT_TRUE(flm::CheckPixels(strip.header, static_cast<int64_t>(strip.pixels.size()), &problem))
        << module << "/" << name << ": " << problem.what;
    const auto& frames = strip.header.frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!(frames[i].flags & flm::FrameFlag::FirstOfGroup))
            continue;
        size_t last = i;
        while (last + 1 < frames.size() && !(frames[last].flags & flm::FrameFlag::LastOfGroup))
            ++last;
        // As the program looks a group up: the first frame that bears its name.
        strip.groups.emplace(std::string(frames[i].Comment()),
                             Group{static_cast<int>(i), static_cast<int>(last - i + 1)});
    }
    return strip;
}

// Every palette index the strip's frames use.
std::vector<bool> IndicesUsed(const Strip& strip) {
    std::vector<bool> used(256, false);
    for (const auto& frame : strip.header.frames)
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                used[strip.pixels[static_cast<size_t>(frame.pixelOffset) +
                                  static_cast<size_t>(y * frame.RowBytes() + x)]] = true;
    return used;
}

bool UsesPaint(const Strip& strip) {
    const auto used = IndicesUsed(strip);
    return std::any_of(used.begin() + 80, used.begin() + 90, [](bool u) { return u; });
}

// What a kind reads of its filmstrip: group names with the least frame count each (0: the
// group must be absent), and the groups whose frame count must be exact.
struct KindNeeds {
    std::vector<std::pair<std::string, int>> atLeast;
    std::vector<std::pair<std::string, int>> exactly;
};

const std::vector<std::string> kShelf = {"InShelfA", "InShelfB", "InShelfC", "InShelfD"};

KindNeeds Plain(std::vector<std::string> more = {}) {
    KindNeeds needs;
    for (const char* group : {"RestingA", "GrabbedA", "DroppedA"})
        needs.atLeast.emplace_back(group, 1);
    for (const auto& group : more)
        needs.atLeast.emplace_back(group, 1);
    for (const auto& group : kShelf)
        needs.exactly.emplace_back(group, 1);
    return needs;
}

KindNeeds Ball() {
    KindNeeds needs = Plain();
    for (char letter = 'A'; letter <= 'H'; ++letter)
        needs.atLeast.emplace_back(std::string("Used") + letter, 1);
    return needs;
}

// Stages 0 (water) to 5: a group per stage letter for each event.
KindNeeds Bowl(int stages, bool front) {
    KindNeeds needs;
    for (int stage = 0; stage <= stages; ++stage)
        for (const char* event : {"Grabbed", "Dropped", "Resting", "Used"})
            needs.atLeast.emplace_back(event + std::string(1, static_cast<char>('A' + stage)), 1);
    needs.atLeast.emplace_back(std::string("Used") + static_cast<char>('A' + stages + 1), 0);
    needs.exactly.emplace_back("FrontA", front ? 1 : 0);
    // The plant shows its eaten stage on the shelf: a frame per stage in each row.
    for (const auto& group : kShelf)
        needs.exactly.emplace_back(group, front ? 1 : stages + 1);
    return needs;
}

KindNeeds ShelfOnly() {
    KindNeeds needs;
    for (const auto& group : kShelf)
        needs.exactly.emplace_back(group, 1);
    needs.atLeast.emplace_back("RestingA", 0);
    return needs;
}

KindNeeds Pot() {
    KindNeeds needs = Plain({"RestingB", "GrabbedB", "DroppedB", "UsedA"});
    for (const char* group : {"InShelfE", "InShelfF", "InShelfG", "InShelfH"})
        needs.exactly.emplace_back(group, 1);
    return needs;
}

KindNeeds Mist() {
    KindNeeds needs;
    // The puff touches what lies under it on the strip's frame 2.
    needs.atLeast.emplace_back("UsedA", 3);
    return needs;
}

KindNeeds Basket() {
    KindNeeds needs = Plain({"TakeOutA", "UsedA"});
    for (const char* group : {"FrontRestingA", "FrontTakeOutA", "FrontGrabbedA", "FrontDroppedA",
                              "FrontUsedA", "FrontInShelfA"})
        needs.atLeast.emplace_back(group, 1);
    return needs;
}

struct ModuleArt {
    const char* module;
    std::vector<std::pair<std::string, KindNeeds>> strips; // the toy's first
    bool paint = false;
};

std::vector<ModuleArt> Modules() {
    std::vector<ModuleArt> modules;
    for (const char* pot : {"Dyepail", "Tintkeg"})
        modules.push_back({pot, {{"PCAN_X1", Pot()}, {"PBRU_X1", Plain({"UsedA"})}}, true});
    for (const auto& [module, letter] : std::vector<std::pair<const char*, char>>{
             {"Sirloinbin", 'B'}, {"Marrowbin", 'O'}, {"Pulletbin", 'C'}, {"Minnowbin", 'F'}})
        modules.push_back({module,
                           {{std::string("TBOX_") + letter + "1", Plain()},
                            {std::string("TREA_") + letter + "1", Plain()}}});
    modules.push_back({"Flitwand", {{"DANC_Y1", Plain()}, {"PPOM_Y1", Plain({"UsedA"})}}});
    modules.push_back({"Bugmist", {{"SPRA_F1", Plain()}, {"MIST_F1", Mist()}}});
    modules.push_back({"Mistflask", {{"SPRA_W1", Plain()}, {"MIST_W1", Mist()}}});
    modules.push_back({"Mintsprig", {{"BOWL_N1", Bowl(5, false)}}});
    for (const auto& [module, strip] :
         std::vector<std::pair<const char*, const char*>>{{"Ashdish", "BOWL_D1"},
                                                          {"Azuredish", "BOWL_D2"},
                                                          {"Scarletdish", "BOWL_C1"},
                                                          {"Mossdish", "BOWL_C2"}})
        modules.push_back({module, {{strip, Bowl(5, true)}}});
    modules.push_back({"Frostwell", {{"BOWL_W1", Bowl(0, true)}}});
    modules.push_back({"Umberwell", {{"BOWL_W2", Bowl(0, true)}}});
    for (const auto& [module, strip] : std::vector<std::pair<const char*, const char*>>{
             {"Cherrynest", "PILL_R1"}, {"Snownest", "PILL_W1"}, {"Skynest", "PILL_B1"}})
        modules.push_back({module, {{strip, Plain({"TakeOutA", "PickUpA"})}}});
    modules.push_back({"Jutetower", {{"POST_B1", Plain({"TakeOutA"})}}});
    modules.push_back({"Fleecetower", {{"POST_W1", Plain({"TakeOutA"})}}});
    modules.push_back({"Bâton", {{"STIC_X1", ShelfOnly()}}});
    modules.push_back({"Bone", {{"BONE_X1", ShelfOnly()}}});
    modules.push_back({"Jadedisc", {{"TOSS_G1", Plain({"UsedA", "UsedB"})}}});
    modules.push_back({"Sundisc", {{"TOSS_Y1", Plain({"UsedA", "UsedB"})}}});
    modules.push_back({"Furclump", {{"BALL_H1", Ball()}}});
    modules.push_back({"Chimeorb", {{"BALL_J1", Ball()}}});
    modules.push_back({"Duobounce", {{"BALL_D1", Ball()}}});
    modules.push_back({"Starbounce", {{"BALL_S1", Ball()}}});
    modules.push_back({"Gnawkin", {{"CHEW_W1", Plain({"UsedA"})}}});
    modules.push_back({"Sleekcomb", {{"BRUS_D1", Plain({"UsedA"})}}});
    modules.push_back({"Willowcot", {{"BASK_X1", Basket()}}});
    // ---- cheese, milk vial, pull rope ----
    // The crumb never goes on the shelf: it plays its three groups only.
    KindNeeds crumb;
    for (const char* group : {"RestingA", "GrabbedA", "DroppedA"})
        crumb.atLeast.emplace_back(group, 1);
    modules.push_back({"Cheese", {{"FOOD_C1", Plain()}, {"CRUM_C1", crumb}}});
    modules.push_back({"Creamvial", {{"MILK_X1", ShelfOnly()}}});
    modules.push_back({"Pullrope", {{"TUGS_X1", ShelfOnly()}}});
    return modules;
}

// A shelf spot is 40 x 36 with a plank of 3 under the toy; a toy-box cell 48 x 40.
constexpr int kShelfWidth = 40;
constexpr int kShelfHeight = 33;
constexpr int kIconWidth = 48;
constexpr int kIconRow = 40;

TEST(ToyArt, EveryModuleHoldsTheGroupsItsKindPlays) {
    const auto modules = Modules();
    ASSERT_EQ(modules.size(), 35u); // the thirty-two and our cheese, milk vial and pull rope
    for (const auto& art : modules) {
        for (const auto& [name, needs] : art.strips) {
            SCOPED_TRACE(std::string(art.module) + "/" + name);
            auto strip = LoadStrip(art.module, name);
            ASSERT_TRUE(strip);
            for (const auto& [group, least] : needs.atLeast) {
                auto found = strip->groups.find(group);
                if (least == 0) {
                    EXPECT_EQ(found, strip->groups.end()) << group << " should be absent";
                    continue;
                }
                ASSERT_NE(found, strip->groups.end()) << "no " << group;
                EXPECT_GE(found->second.count, least) << group;
            }
            for (const auto& [group, count] : needs.exactly) {
                auto found = strip->groups.find(group);
                EXPECT_EQ(found == strip->groups.end() ? 0 : found->second.count, count) << group;
            }
            for (const auto& [group, at] : strip->groups) {
                if (group.rfind("InShelf", 0) != 0 && group.rfind("FrontInShelf", 0) != 0)
                    continue;
                for (int i = at.first; i < at.first + at.count; ++i) {
                    const auto& frame = strip->header.frames[static_cast<size_t>(i)];
                    EXPECT_LE(frame.Width(), kShelfWidth) << group;
                    EXPECT_LE(frame.Height(), kShelfHeight) << group;
                }
            }
            // Whatever is not the pot's or the brush's paint stays out of the paint ramp,
            // which the pot recolours.
            EXPECT_EQ(UsesPaint(*strip), art.paint);
        }
    }
}

TEST(ToyArt, BowlsPutHeldAndDroppedFramesBeforeTheRimIsDrawn) {
    for (const auto& [module, name] : std::vector<std::pair<const char*, const char*>>{
             {"Ashdish", "BOWL_D1"}, {"Frostwell", "BOWL_W1"}, {"Mintsprig", "BOWL_N1"}}) {
        SCOPED_TRACE(module);
        auto strip = LoadStrip(module, name);
        ASSERT_TRUE(strip);
        const int resting = strip->groups.at("RestingA").first;
        for (const auto& [group, at] : strip->groups) {
            if (group.rfind("Grabbed", 0) == 0 || group.rfind("Dropped", 0) == 0) {
                EXPECT_LT(at.first, resting) << group;
            }
        }
    }
}

TEST(ToyArt, TheMistsPuffStartsTheStrip) {
    for (const auto& [module, name] : std::vector<std::pair<const char*, const char*>>{
             {"Bugmist", "MIST_F1"}, {"Mistflask", "MIST_W1"}}) {
        auto strip = LoadStrip(module, name);
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->groups.at("UsedA").first, 0) << module;
    }
}

TEST(ToyArt, BasketFrontsMatchTheirFrames) {
    auto strip = LoadStrip("Willowcot", "BASK_X1");
    ASSERT_TRUE(strip);
    const auto& frames = strip->header.frames;
    for (const auto& [group, at] : strip->groups) {
        if (group.rfind("Front", 0) == 0)
            continue;
        SCOPED_TRACE(group);
        // The front is the frame a group's length after the one shown, in the same place.
        const auto front = strip->groups.find("Front" + group);
        ASSERT_NE(front, strip->groups.end());
        EXPECT_EQ(front->second.first, at.first + at.count);
        EXPECT_EQ(front->second.count, at.count);
        for (int i = 0; i < at.count; ++i) {
            const auto& back = frames[static_cast<size_t>(at.first + i)];
            const auto& over = frames[static_cast<size_t>(front->second.first + i)];
            // The front wall lies on the basket it fronts.
            EXPECT_EQ(back.placement, over.placement);
            EXPECT_LE(back.bounds.left, over.bounds.left);
            EXPECT_LE(back.bounds.top, over.bounds.top);
            EXPECT_GE(back.bounds.right, over.bounds.right);
            EXPECT_GE(back.bounds.bottom, over.bounds.bottom);
        }
    }
}

TEST(ToyArt, EveryToyButTheFurClumpHasItsToyBoxIcon) {
    for (const auto& art : Modules()) {
        SCOPED_TRACE(art.module);
        const std::string name = art.strips.front().first + "_TOYBOX";
        const fs::path header = fs::path(KIBO_TOY_ART_DIR) / art.module / "FLH" / (name + ".FLH");
        if (std::string(art.module) == "Furclump") {
            EXPECT_FALSE(fs::exists(header));
            continue;
        }
        auto strip = LoadStrip(art.module, name);
        ASSERT_TRUE(strip);
        ASSERT_EQ(strip->groups.size(), 1u);
        const auto icon = strip->groups.find("InToyBoxA");
        ASSERT_NE(icon, strip->groups.end());
        // One frame per row of the toy box, each inside its row of the column.
        ASSERT_EQ(icon->second.count, 5);
        for (int row = 0; row < 5; ++row) {
            const auto& frame = strip->header.frames[static_cast<size_t>(row)];
            EXPECT_GE(frame.bounds.left, 0);
            EXPECT_LE(frame.bounds.right, kIconWidth);
            EXPECT_GE(frame.bounds.top, row * kIconRow);
            EXPECT_LE(frame.bounds.bottom, (row + 1) * kIconRow);
        }
    }
}

} // namespace
