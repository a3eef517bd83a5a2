// Shows a species' creature playing its actions through the script interpreter, as a pet
// plays them: in a window on the stage, with keys to choose actions, turn, size, grow and
// paint it, pause and step; or headless, actions with their transitions drawn frame by
// frame into a contact sheet, a row (or more) an action.
//
//   viewer --species dog|cat [--root FOLDER] [--scripts FOLDER] [--seed N] [--growth P]
//          [--rotation R] [--seconds N] [--play N]
//   viewer --species dog|cat --action N[,N...] --sheet OUT.bmp [--frames N] [--every N]
//          [--from ACTION]
//          [--growth P] [--rotation R] [--scale PERCENT] [--columns N]
//   viewer --breed NAME ...  the same for a breed, loaded through its module
//   viewer --species dog|cat --pair U [--partner dog|cat] [--partner-growth P] [--sheet OUT.bmp]
//          a paired move: the master's UAction U and its partner's answer, joined as the
//          program joins them, in the window or as a sheet from four facings

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "platform/ModuleLoader.h"
#include "tools/common/ToolSession.h"
#include "tools/viewer/ActionNames.h"
#include "tools/viewer/ContactSheet.h"
#include "tools/viewer/CreaturePair.h"
#include "tools/viewer/PairSheet.h"
#include "tools/viewer/ViewedCreature.h"
#include "tools/viewer/ViewerWindow.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: viewer --species dog|cat [options]\n"
    "       viewer --breed NAME [options]\n"
    "  --breed NAME      a breed of the catalogue (\"Tuxling\"), its model and scripts found\n"
    "                    through its module and companion\n"
    "  --action N,...    with --sheet: the actions to draw, each from a new row\n"
    "  --play N          in the window: the action to play first\n"
    "  --pair U          a paired move: the master plays UAction U and a partner its\n"
    "                    answer, joined as the program joins them (with --sheet: a row\n"
    "                    for each of the facings 0, 32, 64 and 128)\n"
    "  --partner SPECIES with --pair: the partner's species (default: the master's)\n"
    "  --partner-growth P with --pair: the partner's growth (default: the master's)\n"
    "  --sheet OUT.bmp   draw the actions frame by frame into a contact sheet, no window\n"
    "  --frames N        at most N frames of each action (default 120)\n"
    "  --every N         draw every N-th frame and the last (default 1)\n"
    "  --from ACTION     the action played before it (default: the species' stand)\n"
    "  --columns N       cells per row of the sheet (default 8)\n"
    "  --growth P        0 (young) to 100 (adult, the default)\n"
    "  --rotation R      facing in 256ths of a turn, -128..128 (default 64: side on)\n"
    "  --scale PERCENT   size (default 100)\n"
    "  --seed N          the pet's seed for the model texts' random picks (default 1)\n"
    "  --seconds N       close the window after N seconds (default: stay open)\n"
    "  --root FOLDER     the program root (default: the build's)\n"
    "  --scripts FOLDER  the script sources that name the actions (default: the source tree's)\n";

struct Options {
    std::string species;
    std::string breed;
    std::vector<int32_t> actions;
    std::optional<int> play;
    std::optional<int> pair;
    std::string partner;
    std::optional<int> partnerGrowth;
    std::optional<fs::path> sheet;
    int frames = 120;
    int every = 1;
    std::optional<int> from;
    int columns = 8;
    int growth = 100;
    int rotation = 64;
    int scale = 100;
    unsigned seed = 1;
    int seconds = 0;
    std::optional<fs::path> root;
    fs::path scripts = KIBO_SCRIPT_SOURCES;
};

bool Number(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        int n = 0;
        if (arg == "--species") {
            const std::string given = value;
            if (given == "dog" || given == "Dog")
                o.species = "Dog";
            else if (given == "cat" || given == "Cat")
                o.species = "Cat";
            else
                return false;
        } else if (arg == "--partner") {
            const std::string given = value;
            if (given == "dog" || given == "Dog")
                o.partner = "Dog";
            else if (given == "cat" || given == "Cat")
                o.partner = "Cat";
            else
                return false;
        } else if (arg == "--breed") {
            o.breed = value;
        } else if (arg == "--sheet") {
            o.sheet = value;
        } else if (arg == "--root") {
            o.root = value;
        } else if (arg == "--scripts") {
            o.scripts = value;
        } else if (arg == "--action") {
            std::string list = value;
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                if (!Number(list.substr(at, comma - at).c_str(), n))
                    return false;
                o.actions.push_back(n);
                at = comma + 1;
            }
        } else if (!Number(value, n)) {
            return false;
        } else if (arg == "--every" && n > 0) {
            o.every = n;
        } else if (arg == "--play") {
            o.play = n;
        } else if (arg == "--pair" && PairMoveFor(n)) {
            o.pair = n;
        } else if (arg == "--partner-growth" && n >= 0 && n <= 100) {
            o.partnerGrowth = n;
        } else if (arg == "--frames" && n > 0) {
            o.frames = n;
        } else if (arg == "--from") {
            o.from = n;
        } else if (arg == "--columns" && n > 0) {
            o.columns = n;
        } else if (arg == "--growth" && n >= 0 && n <= 100) {
            o.growth = n;
        } else if (arg == "--rotation" && n >= -128 && n <= 128) {
            o.rotation = n;
        } else if (arg == "--scale" && n >= 10 && n <= 400) {
            o.scale = n;
        } else if (arg == "--seed" && n >= 0) {
            o.seed = static_cast<unsigned>(n);
        } else if (arg == "--seconds" && n >= 0) {
            o.seconds = n;
        } else {
            return false;
        }
    }
    // A sheet draws actions or a pair; actions alone have nowhere to go.
    if (o.pair)
        return !o.species.empty() && o.breed.empty() && o.actions.empty() && !o.play;
    return o.species.empty() != o.breed.empty() && o.sheet.has_value() == !o.actions.empty() &&
           !(o.sheet && o.play) && o.partner.empty() && !o.partnerGrowth;
}

// A breed as the program finds it: its catalogue entry (by breed name or module name), its
// module and companion loaded and checked as for making a pet, and its files named as the
// breed template names them from the breed's code, which is the name of its one script.
struct FoundBreed {
    std::string species;
    std::unique_ptr<XLibraryList> libraries;
    BreedSource source;
};

std::optional<FoundBreed> FindBreed(const std::string& name) {
    g_ShlGlobals->LoadDownloadedPet();
    for (const LoadInfo& entry : g_ShlGlobals->breedList) {
        std::string stem = entry.modulePath;
        stem = stem.substr(stem.find_last_of('\\') + 1);
        stem = stem.substr(0, stem.find_last_of('.'));
        if (strcasecmp(entry.kindName, name.c_str()) != 0 && strcasecmp(stem.c_str(), name.c_str()))
            continue;
        std::string companion = entry.modulePath;
        companion.insert(companion.find_last_of('.'), "X");
        HINSTANCE module = CShlGlobals::LoadAndCheckLibrary(entry.modulePath, false);
        HINSTANCE data =
            module ? CShlGlobals::LoadAndCheckLibrary(companion.c_str(), true) : nullptr;
        if (!module || !data) {
            std::fprintf(stderr,
                         "viewer: the breed %s makes no pet: %s or its companion %s "
                         "did not load\n",
                         name.c_str(), entry.modulePath, companion.c_str());
            delete module;
            return std::nullopt;
        }
        FoundBreed found;
        found.species = entry.loadType == LoadDog ? "Dog" : "Cat";
        found.libraries = std::make_unique<XLibraryList>(module, data);
        std::string code;
        if (const platform::ResourcePack* pack = module->Pack())
            for (const auto& resource : pack->List())
                if (strcasecmp(resource.type.c_str(), "SCP") == 0)
                    code = resource.name;
        if (code.empty()) {
            std::fprintf(stderr, "viewer: %s carries no breed script\n", entry.modulePath);
            return std::nullopt;
        }
        const std::string folder = "\\KboFiles\\" + found.species + "\\" + code + "\\";
        found.source = {found.libraries.get(), folder + code + ".crd", folder + code + ".scp"};
        return found;
    }
    std::fprintf(stderr, "viewer: no breed %s in the catalogue\n", name.c_str());
    return std::nullopt;
}

// A paired move: the master of the species given, its partner of the partner's species.
int RunPair(const Options& o, ToolSession& session) {
    const std::string partnerSpecies = o.partner.empty() ? o.species : o.partner;
    const ActionNames names = ActionNames::Read(o.scripts, o.species);
    ViewedCreature master(o.species, o.seed, o.growth);
    ViewedCreature partner(partnerSpecies, o.seed + 1, o.partnerGrowth.value_or(o.growth));
    master.SetScale(o.scale, true);
    partner.SetScale(o.scale, true);
    master.SetRotation(o.rotation, true);
    CreaturePair pair(master, o.species == "Cat", partner, partnerSpecies == "Cat",
                      *PairMoveFor(*o.pair));
    if (!pair.Problem().empty()) {
        std::fprintf(stderr, "viewer: %s\n", pair.Problem().c_str());
        return 1;
    }
    if (o.sheet) {
        PairSheetRequest request;
        request.frames = o.frames;
        request.every = o.every;
        request.columns = o.columns;
        request.out = *o.sheet;
        return WritePairSheet(pair, request, session);
    }
    WindowRequest request;
    request.seconds = o.seconds;
    request.userRoot = session.UserRoot();
    request.pair = &pair;
    return RunViewerWindow(master, names, request);
}

int Run(const Options& o, ToolSession& session) {
    if (o.pair)
        return RunPair(o, session);
    std::optional<FoundBreed> breed;
    if (!o.breed.empty() && !(breed = FindBreed(o.breed)))
        return 1;
    const std::string species = breed ? breed->species : o.species;
    const ActionNames names = ActionNames::Read(o.scripts, species);
    ViewedCreature creature(species, o.seed, o.growth, breed ? &breed->source : nullptr);
    creature.SetRotation(o.rotation, true);
    creature.SetScale(o.scale, true);
    if (o.sheet) {
        SheetRequest request;
        request.actions = o.actions;
        request.every = o.every;
        request.from = o.from;
        request.frames = o.frames;
        request.columns = o.columns;
        request.out = *o.sheet;
        return WriteContactSheet(creature, names, request, session);
    }
    WindowRequest request;
    request.seconds = o.seconds;
    request.action = o.play;
    request.userRoot = session.UserRoot();
    return RunViewerWindow(creature, names, request);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ToolSession session("viewer", options.root);
    if (!session.Start())
        return 1;
    return session.Run([&] { return Run(options, session); });
}
