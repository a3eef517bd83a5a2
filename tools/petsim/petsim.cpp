// petsim: runs pets in the headless world from a scenario file and prints the behaviour
// trace, a line per body-state, goal and plan change and the mind's own notes.
//
//   petsim --scenario FILE [--seed N] [--frames N] [--root FOLDER] [--picture OUT.bmp]

#include "tools/petsim/Scenario.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: petsim --scenario FILE [--seed N] [--frames N] [--root FOLDER] "
                         "[--picture OUT.bmp]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> file;
    std::optional<unsigned> seed;
    std::optional<int> frames;
    std::optional<std::string> picture;
    PetWorldOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--scenario" && hasValue)
            file = argv[++i];
        else if (arg == "--seed" && hasValue)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--frames" && hasValue)
            frames = std::atoi(argv[++i]);
        else if (arg == "--picture" && hasValue)
            picture = argv[++i];
        else if (arg == "--root" && hasValue)
            options.programRoot = argv[++i];
        else
            return Usage();
    }
    if (!file)
        return Usage();
    std::ifstream in(*file);
    if (!in) {
        std::fprintf(stderr, "petsim: can't read %s\n", file->c_str());
        return 1;
    }
    std::string error;
    std::optional<Scenario> scenario = ReadScenario(in, &error);
    if (!scenario) {
        std::fprintf(stderr, "petsim: %s: %s\n", file->c_str(), error.c_str());
        return 1;
    }
    options.seed = seed.value_or(scenario->seed);
    options.width = scenario->width;
    options.height = scenario->height;
    try {
        PetWorld world(options);
        SetUpScenario(*scenario, world);
        world.Step(frames.value_or(scenario->frames));
        std::fputs(world.TraceText().c_str(), stdout);
        for (const std::string& violation : world.Violations())
            std::fprintf(stderr, "petsim: broken rule of the mind: %s\n", violation.c_str());
        if (!world.Violations().empty())
            return 1;
        if (picture && !world.WriteScreen(*picture))
            return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "petsim: %s\n", e.what());
        return 1;
    } catch (ErrorType error) {
        std::fprintf(stderr, "petsim: the program's error %d\n", static_cast<int>(error));
        return 1;
    }
    return 0;
}
