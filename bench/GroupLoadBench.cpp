// What loading frame groups costs while pets play: a dog and a cat on the built frame
// sets and master scripts, each pushing one of its made solo actions whenever its queue runs
// out, their groups held under the shared 2 MB budget. Prints the group loads per second of
// play (at 14 frames a second), what one load costs, and the share of a 30 ms tick that
// loading takes.

#include "bench/BenchRoots.h"
#include "creature/Cordix.h"
#include "creature/ScriptSprite.h"
#include "creature/XGloobsData.h"
#include "engine/CShlGlobals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kFramesPerSecond = 14;
constexpr int kTicks = 6000; // seven minutes of play

std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The made actions of the species' solo list that stand on the floor (no layers, no
// docking poses): what the build's needs file lists.
std::vector<int32_t> MadeSoloActions(const std::string& species) {
    std::ifstream in(std::string(KIBO_CONTENT_BUILD) + "/" + species + ".needs");
    std::vector<int32_t> solo, made;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "made") {
            int32_t id;
            while (words >> id)
                made.push_back(id);
        } else if (std::isdigit(static_cast<unsigned char>(first[0]))) {
            std::string rest((std::istreambuf_iterator<char>(words)), {});
            if (rest.find("layer") == std::string::npos && rest.find("pose") == std::string::npos)
                solo.push_back(std::stoi(first));
        }
    }
    std::vector<int32_t> both;
    for (int32_t id : solo)
        if (std::find(made.begin(), made.end(), id) != made.end())
            both.push_back(id);
    return both;
}

struct Pet {
    Cordix model{nullptr};
    ScriptSprite sprite;
    std::vector<int32_t> actions;
    std::vector<bool> loaded;

    explicit Pet(const std::string& folder) {
        const std::string path = "\\KboFiles\\" + folder + "\\";
        sprite.InitScriptSprite(path.c_str(), &model, folder.c_str(), 100, nullptr,
                                kScriptSpriteFull);
        model.LoadCordixFile((path + folder + ".crd").c_str(), sprite.GetGloobs(), 1);
        sprite.GetGloobs()->ReloadCordixFile(&model);
        sprite.InitBallStates();
        sprite.GetNextBallState().frame = sprite.GetGloobs()->GetStartFrame();
        sprite.GetCurBallState().frame = sprite.GetGloobs()->GetStartFrame();
        const std::string scripts =
            std::string(KIBO_BUILD_ROOT) + "/KboFiles/" + folder + "/" + folder + ".scp";
        sprite.LoadScripts(scripts.c_str(), nullptr, Bytes(scripts));
        actions = MadeSoloActions(folder == "Dog" ? "dog" : "cat");
        sprite.SetDrawRect(XTRect<int>(400, 300, 500, 400));
        loaded.assign(static_cast<size_t>(sprite.GetGloobs()->GetNumGroups()), false);
    }

    // Groups that came in since the last look.
    int NewLoads() {
        int count = 0;
        for (size_t g = 0; g < loaded.size(); ++g) {
            const bool now = sprite.GetGloobs()->IsGroupLoaded(static_cast<int>(g));
            count += now && !loaded[g] ? 1 : 0;
            loaded[g] = now;
        }
        return count;
    }
};

void PlayMix(benchmark::State& state) {
    BenchRoots roots("groups");
    g_ShlGlobals->stageRect = XTRect<int>(-20000, -20000, 20000, 20000);
    Pet dog("Dog"), cat("Cat");
    std::mt19937 random(29);
    long loads = 0, loadFrames = 0, plainFrames = 0;
    double loadSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < kTicks; ++tick) {
            for (Pet* pet : {&dog, &cat}) {
                const auto start = std::chrono::steady_clock::now();
                const int result = pet->sprite.PopScript();
                pet->sprite.Validate();
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const int fresh = pet->NewLoads();
                loads += fresh;
                (fresh ? loadSeconds : plainSeconds) += seconds;
                ++(fresh ? loadFrames : plainFrames);
                if ((result & 1) && !pet->actions.empty())
                    pet->sprite.PushStoredAction(pet->actions[random() % pet->actions.size()], -1);
            }
        }
    }
    const double played = static_cast<double>(state.iterations()) * kTicks / kFramesPerSecond;
    const double perLoad = loadFrames && plainFrames
                               ? std::max(0.0, loadSeconds / static_cast<double>(loadFrames) -
                                                   plainSeconds / static_cast<double>(plainFrames))
                               : 0;
    const double perSecond = static_cast<double>(loads) / played;
    state.counters["loads/s"] = perSecond;
    state.counters["ms/load"] = perLoad * 1000;
    // Loads in a tick times what one costs, over the tick: the load rate times the cost.
    state.counters["% of 30ms tick"] = perSecond * perLoad * 100;
    state.counters["budget KB"] = XBallGroupMaster::s_Global.GetBudget() / 1024.0;
}

BENCHMARK(PlayMix)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
