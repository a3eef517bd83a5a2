/*
 * Puts module toys on a pet world's stage, steps it a frame at a time and prints what has changed.
 * SetUp has to run before Frame: it picks entries from the shell's toy list, places a toy for each
 * and fills the watch list that the reports walk. Each watched entry keeps the state seen last, so
 * a line is printed only when something differs. Warnings take another path: they pile up in the
 * world's dialog log and are copied to standard error after each step.
 */
#include "tools/toyview/ToyPlaypen.h"

#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "engine/Xflmstrp.h"
#include "playpen/Sprite_Bowl.h"
#include "playpen/Sprite_Danc.h"
#include "playpen/Sprite_PCan.h"
#include "playpen/Sprite_Spra.h"
#include "tools/petworld/StillPet.h"

#include <algorithm>
#include <cstdio>

namespace {

PetWorldOptions WorldOptions(const ToyPlaypenOptions& options) {
    PetWorldOptions world;
    world.programRoot = options.programRoot;
    world.width = options.width;
    world.height = options.height;
    world.keepTrace = false;
    return world;
}

// "Kibo II Warning: Sorry:  Asset not found ..." on one line.
std::string OneLine(std::string text) {
    // Each break character becomes its own space, so a "\r\n" pair leaves two.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

ToyPlaypen::ToyPlaypen(const ToyPlaypenOptions& options)
    : itsOptions(options), itsWorld(std::make_unique<PetWorld>(WorldOptions(options))) {}

// Stops at the first module path that is no regular file, before any toy is made. A toy that can't
// be made doesn't fail the set-up as long as another one can.
bool ToyPlaypen::SetUp() {
    PetWorld& world = *itsWorld;
    for (const auto& module : itsOptions.modules) {
        if (!std::filesystem::is_regular_file(module)) {
            std::fprintf(stderr, "toyview: no module %s\n", module.c_str());
            return false;
        }
        world.AddToyModules(module);
    }
    // With no module named, the shell's own loader is run before the toy list is read. When
    // modules are named it is not called, even with the all option; the list is then taken as it
    // stands.
    if (itsOptions.modules.empty())
        g_ShlGlobals->LoadDownloadedToy();
    // The toys in the order their modules were given (or catalogued, for --all).
    std::vector<LoadInfo> toys;
    // Compares file names only, not folders. The backslash in front makes the whole name match:
    // Ball.toy must not pick up an entry ending in BigBall.toy.
    auto isModule = [](const LoadInfo& entry, const std::filesystem::path& module) {
        return std::string(entry.modulePath).ends_with("\\" + module.filename().string());
    };
    // The all option sits in both loop conditions, so just one of the two loops adds anything. The
    // second goes module by module to keep the given order, and a module with several entries adds
    // each of them.
    for (int i = 0; itsOptions.all && i < g_ShlGlobals->toyList.GetSize(); ++i)
        toys.push_back(g_ShlGlobals->toyList[i]);
    for (const auto& module : itsOptions.modules)
        for (int i = 0; !itsOptions.all && i < g_ShlGlobals->toyList.GetSize(); ++i)
            if (isModule(g_ShlGlobals->toyList[i], module))
                toys.push_back(g_ShlGlobals->toyList[i]);
    const int width = itsOptions.width;
    const int height = itsOptions.height;
    if (itsOptions.pet)
        world.AddPet<StillPet>(*itsOptions.pet, *itsOptions.pet == kTypeDog ? "Rex" : "Tom",
                               XTPoint<int>(width / 6, height / 2));
    // Rows of four across the lower half, right of the pet; more than sixteen toys (every
    // module) in rows of six over the whole stage.
    const int n = static_cast<int>(toys.size());
    // Five toys give 4 columns and 2 rows. The short last row keeps the column spacing of the full
    // ones, so its toys start from the left.
    const int across = n > 16 ? 6 : 4;
    const int columns = std::min(n, across);
    const int rows = (n + across - 1) / across;
    const int left = itsOptions.pet ? width / 3 : 0;
    const int top = n > 16 ? 0 : height / 2;
    int made = 0;
    for (int i = 0; i < n; ++i) {
        // The middle of the toy's cell: odd multiples of half a cell. Three toys on a 640 by 480
        // stage without a pet stand at x 106, 320 and 533, and y is 240 + 240 / 2 - 20 = 340. With
        // no toys the loop doesn't run, so the zero column count is never divided by.
        const int x = left + (width - left) * (2 * (i % across) + 1) / (2 * columns);
        const int y = top + (height - top) * (2 * (i / across) + 1) / (2 * rows) - 20;
        // A toy that can't be made leaves its cell empty; the others don't close up.
        if (OrboSprite* toy =
                world.AddModuleToy(toys[i].modulePath, XTPoint<int>(x, y), toys[i].index)) {
            std::printf("toyview: %s (kind %d) from %s at %d %d\n", toy->GetSName(),
                        toy->GetAdjValue(kAdjKind), toys[i].modulePath, x, y);
            std::fflush(stdout);
            // The empty group and zero count make the first report print the group showing and any
            // contents. The point is taken before the step below, so a toy which that step shifts
            // is reported as moving in the first frame.
            itsToys.push_back({toy, std::string(), 0, toy->GetDrawPoint(), false});
            // A wand's pom-pom is watched too.
            if (auto* wand = dynamic_cast<Sprite_Danc*>(toy); wand && wand->GetPomPom())
                itsToys.push_back({wand->GetPomPom(), std::string(), 0,
                                   wand->GetPomPom()->GetDrawPoint(), false});
            // ---- paint and spray ----
            // So are a pot's brush and a bottle's mist.
            if (auto* pot = dynamic_cast<Sprite_PCan*>(toy); pot && pot->GetContent())
                itsToys.push_back({pot->GetContent(), std::string(), 0,
                                   pot->GetContent()->GetDrawPoint(), false});
            if (auto* bottle = dynamic_cast<Sprite_Spra*>(toy); bottle && bottle->GetMist())
                itsToys.push_back({bottle->GetMist(), std::string(), 0,
                                   bottle->GetMist()->GetDrawPoint(), false});
            ++made;
        }
    }
    world.Step(1);
    // Printed before the count is tested, so the reasons come ahead of the closing message.
    ReportWarnings();
    if (made == 0) {
        std::fprintf(stderr, "toyview: no toy to show\n");
        return false;
    }
    return true;
}

// The pointer is set before the step so that this frame acts on it, and the reports come after, so
// they describe the finished frame.
void ToyPlaypen::Frame(const MouseFrame& mouse) {
    itsWorld->SetMouse(mouse);
    itsWorld->Step(1);
    ReportWarnings();
    if (itsOptions.groups) {
        ReportGroups();
        ReportMoves();
    }
}

// Compares each draw point with the one of the frame before and prints only at the turn. From
// 300,212 to 304,212 prints "moves"; one more frame at 304,212 prints "rests at 304 212". A single
// still frame is enough to count as rest.
void ToyPlaypen::ReportMoves() {
    for (Shown& shown : itsToys) {
        OrboSprite* toy = shown.toy;
        if (!toy)
            continue;
        const XTPoint<int> now = toy->GetDrawPoint();
        const bool moving = !(now == shown.point);
        if (moving && !shown.moving)
            std::printf("f%d %s moves\n", itsWorld->Frame(), toy->GetSName());
        else if (!moving && shown.moving)
            std::printf("f%d %s rests at %d %d\n", itsWorld->Frame(), toy->GetSName(), now.x,
                        now.y);
        std::fflush(stdout);
        shown.point = now;
        shown.moving = moving;
    }
}

// Goes through the sprite list from its end and bites the first visible bowl whose draw rectangle
// holds the point, so overlapping bowls lose one bite between them. False means no bowl was there.
// Without a stage the index starts at -1 and the loop is skipped.
bool ToyPlaypen::BiteBowlAt(XTPoint<int> at) {
    XStage* stage = XStage::theirStage;
    for (int i = stage ? stage->GetSpriteNum() - 1 : -1; i >= 0; --i) {
        auto* bowl = dynamic_cast<Sprite_Bowl*>(stage->GetSpriteList()[i]);
        if (!bowl || !bowl->GetVisible() || !stagerect::Contains(bowl->GetDrawRect(), at))
            continue;
        // Eaten from first, so that the size and stage printed are those after the bite.
        const bool emptied = bowl->Eat();
        std::printf("f%d %s bitten: size %d stage %d%s\n", itsWorld->Frame(), bowl->GetSName(),
                    bowl->GetSize(), bowl->GetStage(), emptied ? " empty" : "");
        std::fflush(stdout);
        return true;
    }
    return false;
}

void ToyPlaypen::ReportGroups() {
    // What the hand holds: a toy, or something a toy made (a treat out of its box).
    if (OrboSprite* held = OrboSprite::GetGrabbingSprite(); held != itsHeld.Get()) {
        itsHeld = held;
        std::printf("f%d holding %s\n", itsWorld->Frame(), held ? held->GetSName() : "nothing");
    }
    for (Shown& shown : itsToys) {
        OrboSprite* toy = shown.toy;
        if (!toy)
            continue;
        // A toy without a filmstrip skips only the group line; its contents are still checked
        // below.
        if (Filmstrip* strip = toy->GetFilmstrip()) {
            char group[Filmstrip::kGroupNameSize] = {};
            strip->GetCurrentGroup(group);
            if (shown.group != group) {
                shown.group = group;
                std::printf("f%d %s %s\n", itsWorld->Frame(), toy->GetSName(), group);
            }
        }
        // A basket or a treat box: what it holds.
        if (toy->GetAddSize() != shown.held) {
            shown.held = toy->GetAddSize();
            std::printf("f%d %s holds %d\n", itsWorld->Frame(), toy->GetSName(), shown.held);
        }
        std::fflush(stdout);
    }
}

void ToyPlaypen::ReportWarnings() {
    const auto& shown = itsWorld->dialogs.shown;
    // The index outlives the call: with two warnings printed and three in the log, only the third
    // goes out. This relies on the log only growing.
    for (; itsWarningsShown < shown.size(); ++itsWarningsShown)
        std::fprintf(stderr, "toyview: %s: %s\n", shown[itsWarningsShown].caption.c_str(),
                     OneLine(shown[itsWarningsShown].text).c_str());
}
