// petsoak: a long headless life of four pets (two dogs, two cats, at most two out at a time,
// taking turns through the pet door) among thirty toys, with a seeded user and a tenth of the
// run as a screen saver, every rule of the world checked after every frame.
//
//   petsoak [--frames N] [--seed S] [--turn FRAMES] [--toys FOLDER] [--trace FILE]
//
// --turn sets how long each pairing stays out (the short soak test's 150, say).
// --trace writes every line of the behaviour trace to FILE.
//
// On a break it prints the frame, the rule and the last 200 lines of the behaviour trace and
// exits with 1. At the end it prints how often each body state and plan ran, which were
// never reached, which the playpen and the screen saver can't reach and why, the trace's
// hash (equal for two runs of one seed) and the frames per second.

#include "pet/PetSprite.h"
#include "tools/petworld/Soak.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: petsoak [--frames N] [--seed S] [--turn FRAMES] [--toys FOLDER] [--trace "
                 "FILE]\n");
    return 2;
}

// What the playpen and the screen saver can't bring about however the user acts, with why.
// Printed apart from the states and plans that could run and didn't.
struct OutOfReach {
    const char* name;
    const char* why;
};
constexpr OutOfReach kOutOfReach[] = {
    {"FailSafeState", "entered only to recover a pet whose frame file failed to load"},
    {"RegrabSprite", "no plan of the pet asks for it; only a breed's own script can"},
    {"goToOpenFullscreenArea", "chosen only on the active desktop, to keep out from under windows"},
    {"naughtyHideAllToys",
     "no naughty behaviour a pet learns names it; only a breed's own table can"},
    {"sniffButt", "the two-pet sniff is started only by a breed's own plans"},
    {"Sniffer", "the two-pet sniff is started only by a breed's own plans"},
    {"sleepTogether",
     "a meeting offers it at 75 beside offers at 98 that are always made, and only the "
     "highest are drawn; the partner joins only at the invitation of a pet already lying down"},
};

const char* WhyOutOfReach(const std::string& name) {
    for (const OutOfReach& item : kOutOfReach)
        if (name == item.name)
            return item.why;
    return nullptr;
}

void PrintTable(const char* what, const std::map<std::string, int64_t>& counts, int first, int last,
                const char* (*name)(int)) {
    std::printf("\n%-28s %12s\n", what, "times");
    std::vector<std::string> never;
    std::vector<std::string> outOfReach;
    for (int i = first; i <= last; ++i) {
        const auto found = counts.find(name(i));
        if (found != counts.end())
            std::printf("%-28s %12lld\n", name(i), static_cast<long long>(found->second));
        else if (const char* why = WhyOutOfReach(name(i)))
            outOfReach.push_back(std::string(name(i)) + " (" + why + ")");
        else
            never.push_back(name(i));
    }
    std::printf("never reached (%zu):", never.size());
    for (const std::string& n : never)
        std::printf(" %s", n.c_str());
    std::printf("\n");
    if (outOfReach.empty())
        return;
    std::printf("not reachable in these modes (%zu):\n", outOfReach.size());
    for (const std::string& n : outOfReach)
        std::printf("  %s\n", n.c_str());
}

} // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    options.frames = 100000;
    options.toyFolder = KIBO_PETSOAK_TOYS_DIR;
    std::string traceFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue)
            options.frames = std::atoi(argv[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--turn" && hasValue)
            options.turnFrames = std::atoi(argv[++i]);
        else if (arg == "--toys" && hasValue)
            options.toyFolder = argv[++i];
        else if (arg == "--trace" && hasValue)
            traceFile = argv[++i];
        else
            return Usage();
    }
    if (options.frames < 1)
        return Usage();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, std::fclose);
    if (!traceFile.empty()) {
        trace.reset(std::fopen(traceFile.c_str(), "w"));
        if (!trace) {
            std::fprintf(stderr, "petsoak: can't write %s\n", traceFile.c_str());
            return 1;
        }
        options.traceFile = trace.get();
    }
    try {
        Soak soak(options);
        const auto start = std::chrono::steady_clock::now();
        const bool held = soak.Run();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (!held) {
            std::printf("petsoak: seed %u broke at frame %d:\n", options.seed, soak.FramesRun());
            for (const std::string& line : soak.Breaks())
                std::printf("  %s\n", line.c_str());
            std::printf("\nthe last lines of the behaviour trace:\n");
            const auto& tail = soak.TraceTail();
            const size_t from =
                tail.size() > options.traceTail ? tail.size() - options.traceTail : 0;
            for (size_t i = from; i < tail.size(); ++i)
                std::printf("%s\n", tail[i].c_str());
            return 1;
        }
        PrintTable("body state", soak.Tally().states, kStateNone + 1, kStateFailSafeState,
                   PetStateName);
        PrintTable("plan", soak.Tally().plans, kPlanNone + 1, kPlanWrestlePet, PetPlanNameText);
        std::printf("\nstand-in plans that stayed in one step past 3 minutes:");
        for (const std::string& plan : soak.Checks().StalledStandIns())
            std::printf(" %s", plan.c_str());
        std::printf("\nstand-in plans that a state begun by another plan reported to:");
        for (const std::string& plan : soak.Checks().StandInsReportedTo())
            std::printf(" %s", plan.c_str());
        std::printf("\npairs that met:");
        for (const std::string& pair : soak.PairsMet())
            std::printf(" [%s]", pair.c_str());
        std::printf("\nwhat the user did:");
        for (const auto& [act, times] : soak.UserActs())
            std::printf(" %s %d,", act.c_str(), times);
        std::printf("\n\nseed %u, %d frames: trace hash %016llx, %.0f frames a second\n",
                    options.seed, soak.FramesRun(),
                    static_cast<unsigned long long>(soak.TraceHash()),
                    soak.FramesRun() / spent.count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "petsoak: %s\n", e.what());
        return 1;
    }
    return 0;
}
