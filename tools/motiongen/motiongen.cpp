// Generates a species' frame set from its rig and clip descriptions, checks the frames
// against the rig, writes the clip list, and draws contact sheets for review. Run it
// without arguments for its options.

#include "engine/XApex.h"
#include "tools/motiongen/FrameCheck.h"
#include "tools/motiongen/Pairs.h"
#include "tools/motiongen/Preview.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Two jobs share one command line. Run generates, checks and writes one species' set, and passes
// control to RunExchanges when the first argument is --exchanges; that one generates a set per rig
// in memory and tests pairs of them against each other. Both answer with a status that main turns
// into the exit code: 0 or 1 as it stands, and -1 for arguments that make no sense, which prints
// the usage and exits with 2. Failures inside the library arrive as exceptions and end as exit
// code 1.
const char* const kUsage =
    "usage: motiongen RIG CLIPS [options]\n"
    "  --out BASE          write BASE.bhd and BASE0.bdt, BASE1.bdt, ... (one group a clip)\n"
    "  --start N           global number of the first frame (0)\n"
    "  --limit N           frames must end below N (the breeds' first frame)\n"
    "  --list FILE         write the clip list (first and last frame of each clip)\n"
    "  --labels FILE       write each clip's first frame as \"frame CLIP N\" lines\n"
    "  --preview OUT.bmp   draw a contact sheet: a row per clip and view\n"
    "  --clip NAME         only this clip in the preview (repeatable)\n"
    "  --view V            side, front, back or three (repeatable; default side)\n"
    "  --columns N         frames per preview row (16)\n"
    "  --zoom N            pixels per unit in the preview (1 to 8)\n"
    "  --strict            fail when a frame breaks the rig's limits (else only report)\n"
    "\n"
    "usage: motiongen --exchanges FILE RIG CLIPS [RIG CLIPS] [options]\n"
    "  checks every exchange of FILE in each pairing it names, young and adult\n"
    "  --strict            fail when an exchange breaks its checks (else only report)\n"
    "  --exchange NAME     check only this exchange\n"
    "  --preview OUT.bmp   with --exchange: draw the pair, a row per view\n"
    "  --pairing M/S       the species of master and partner drawn (the first named)\n"
    "  --young master|slave  draw that one at the youngest size\n"
    "  --drift             with --exchange: how far the hold must move each frame to keep\n"
    "                      the partner standing where the first frame puts it (in the\n"
    "                      --pairing given, else the first named)\n"
    "  --view, --columns, --zoom  as above\n";

// Checks the exchanges of a file between the species' frame sets and draws one.
int RunExchanges(const std::vector<std::string>& args) {
    // The least that makes sense is the flag, the exchange file and one rig with its clips.
    if (args.size() < 4)
        return -1;
    std::vector<std::pair<motion::Rig, motion::ClipBook>> loaded;
    size_t i = 2;
    // Files are taken two at a time until an argument starts with "--". With two species, i goes
    // 2, 4, 6 and the options begin at 6. An odd file left over falls to the option loop, which
    // doesn't know it and returns -1. The rigs load here, so a bad one raises before the options
    // are looked at.
    for (; i + 1 < args.size() && args[i].rfind("--", 0) != 0; i += 2)
        loaded.emplace_back(motion::LoadRig(args[i]), motion::LoadClips(args[i + 1]));
    if (loaded.empty())
        return -1;
    std::string only, preview, pairing;
    std::string young;
    bool strict = false;
    bool drift = false;
    motion::PreviewOptions options;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then steps past it. The name a stays
        // bound to the option itself and can still be used in the message.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--strict")
            strict = true;
        else if (a == "--exchange")
            only = value();
        else if (a == "--preview")
            preview = value();
        else if (a == "--pairing")
            pairing = value();
        else if (a == "--young")
            young = value();
        else if (a == "--drift")
            drift = true;
        else if (a == "--view")
            options.views.push_back(value());
        else if (a == "--zoom")
            options.zoom = std::stoi(value());
        else if (a == "--columns")
            options.columns = std::stoi(value());
        else
            return -1;
    }
    // The sets are finished before species takes their addresses. Neither loaded nor sets may grow
    // after that, or the pointers in species would dangle.
    std::vector<motion::GeneratedSet> sets;
    for (auto& [rig, book] : loaded)
        sets.push_back(motion::Generate(rig, book, 0, 32767));
    std::vector<motion::SpeciesMotion> species;
    for (size_t s = 0; s < loaded.size(); ++s)
        species.push_back({&loaded[s].first, &sets[s]});
    const std::vector<motion::Exchange> exchanges = motion::LoadExchanges(args[1]);
    size_t problems = 0;
    // Points into exchanges and ends at the last one checked. The drift and preview steps insist
    // on --exchange, so there it is the exchange of that name.
    const motion::Exchange* drawn = nullptr;
    for (const auto& exchange : exchanges) {
        if (!only.empty() && exchange.name != only)
            continue;
        drawn = &exchange;
        for (const auto& p : motion::CheckExchange(exchange, species)) {
            std::fprintf(stderr, "motiongen: %s\n", p.c_str());
            ++problems;
        }
    }
    // A misspelt name would otherwise check nothing and pass as a clean run.
    if (!only.empty() && !drawn)
        throw std::runtime_error("no exchange named " + only);
    if (drift) {
        if (only.empty())
            throw std::runtime_error("--drift follows one --exchange");
        // The names are copies, so a --pairing can replace them without touching the exchange.
        // "cat/dog" has its slash at 3 and gives "cat" as master and "dog" as partner.
        auto [masterName, slaveName] = drawn->pairings.front();
        if (const auto slash = pairing.find('/'); slash != std::string::npos) {
            masterName = pairing.substr(0, slash);
            slaveName = pairing.substr(slash + 1);
        }
        const motion::SpeciesMotion* m = nullptr;
        const motion::SpeciesMotion* s = nullptr;
        // One species may play both sides, so both names are tested against each rig and m and s
        // can end up the same.
        for (const auto& one : species) {
            if (one.rig->species == masterName)
                m = &one;
            if (one.rig->species == slaveName)
                s = &one;
        }
        if (!m || !s)
            throw std::runtime_error("no rig for " + masterName + "/" + slaveName);
        // The moves are printed as z, y, x, because forward is z, up is y and sideways is x.
        const std::vector<motion::Vec3> moves = motion::HoldDrift(*drawn, *m, *s);
        for (size_t f = 0; f < moves.size(); ++f)
            std::printf("frame %zu: holdForward %+.1f holdUp %+.1f holdSide %+.1f\n", f, moves[f].z,
                        moves[f].y, moves[f].x);
    }
    if (!preview.empty()) {
        if (only.empty())
            throw std::runtime_error("--preview draws one --exchange");
        std::pair<std::string, std::string> names = drawn->pairings.front();
        if (!pairing.empty()) {
            const auto slash = pairing.find('/');
            if (slash == std::string::npos)
                throw std::runtime_error("--pairing is MASTER/SLAVE");
            names = {pairing.substr(0, slash), pairing.substr(slash + 1)};
        }
        // Hands back a reference into species, which outlives the drawing, and throws instead of
        // returning null, so the call below needs no test.
        auto find = [&species](const std::string& name) -> const motion::SpeciesMotion& {
            for (const auto& s : species)
                if (s.rig->species == name)
                    return s;
            throw std::runtime_error("no rig of the species " + name);
        };
        // The scale is 1 unless --young names that side; any other word leaves both at 1.
        motion::WriteExchangePreview(
            preview,
            motion::PoseExchange(*drawn, find(names.first), find(names.second),
                                 young == "master" ? motion::kYoungScale : 1,
                                 young == "slave" ? motion::kYoungScale : 1),
            options);
    }
    // The status is settled last, so the drift table and the preview come out even when --strict
    // makes the run fail.
    return strict && problems ? 1 : 0;
}

// Status as for RunExchanges. The options are read in full before the rig and clips load, so a
// wrong option costs no generation.
int Run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "--exchanges")
        return RunExchanges(args);
    if (args.size() < 2)
        return -1;
    std::string out, list, labels, preview;
    int32_t start = 0, limit = 32767;
    bool strict = false;
    motion::PreviewOptions options;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Works on i as in RunExchanges: it takes the next argument and leaves i on it. The
        // reference stays good because args doesn't change.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        if (a == "--out")
            out = value();
        else if (a == "--start")
            start = std::stoi(value());
        else if (a == "--limit")
            limit = std::stoi(value());
        else if (a == "--list")
            list = value();
        else if (a == "--labels")
            labels = value();
        else if (a == "--preview")
            preview = value();
        else if (a == "--clip")
            options.clips.push_back(value());
        else if (a == "--view")
            options.views.push_back(value());
        else if (a == "--zoom")
            options.zoom = std::stoi(value());
        else if (a == "--columns")
            options.columns = std::stoi(value());
        else if (a == "--strict")
            strict = true;
        else
            return -1;
    }
    motion::Rig rig = motion::LoadRig(args[0]);
    motion::ClipBook book = motion::LoadClips(args[1]);
    motion::GeneratedSet set = motion::Generate(rig, book, start, limit);
    // The problems are printed with or without --strict, which decides just whether they stop the
    // run.
    std::vector<std::string> problems = motion::CheckSet(rig, set);
    for (const auto& p : problems)
        std::fprintf(stderr, "motiongen: %s: %s\n", rig.species.c_str(), p.c_str());
    // This comes before the first write, so a set that fails under --strict leaves the files of an
    // earlier run as they were.
    if (strict && !problems.empty())
        return 1;
    if (!out.empty())
        motion::WriteSet(set.image, out);
    // An open that fails leaves the stream in its failed state, where writing does nothing, so the
    // one test after the write also covers a path that can't be opened. The throw ends in main.
    auto writeText = [](const std::string& path, const std::string& text) {
        std::ofstream file(path, std::ios::trunc);
        file << text;
        if (!file)
            throw std::runtime_error("can't write " + path);
    };
    if (!list.empty())
        writeText(list, motion::ClipList(set, rig.species));
    if (!labels.empty())
        writeText(labels, motion::ClipLabels(set, rig.species));
    if (!preview.empty())
        motion::WritePreview(preview, rig, set, options);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The engine throws a bare ErrorType, which needs its own handler: the number comes from the
    // value caught and the details from the two strings XApex keeps. The tool's own complaints are
    // std::exceptions.
    try {
        int status = Run(args);
        if (status >= 0)
            return status;
    } catch (ErrorType error) {
        std::fprintf(stderr, "motiongen: error %d: %s %s\n", static_cast<int>(error),
                     XApex::theirErrorParamString1, XApex::theirErrorParamString2);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "motiongen: %s\n", error.what());
        return 1;
    }
    // Both handlers return, so this is reached just by a negative status.
    std::fputs(kUsage, stderr);
    return 2;
}
