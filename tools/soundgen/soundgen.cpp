// Makes the program's sounds from the recipes in content/sounds/, and measures and draws
// them so that they can be judged without being heard.
//
//   soundgen build PACKS ROOT          every wave into PACKS/<library>/WAV/, every list
//                                      text into the program root ROOT, the slots text
//                                      into PACKS/slots.txt
//   soundgen measure [FAMILY ...]      each wave's length, peak, loudness, centroid and
//                                      pitch, then every check that fails
//   soundgen sheet FAMILY OUT.bmp      the family's spectrograms (FAMILY or SPECIES:FAMILY)
//   soundgen slots OUT.txt             per list and family: first slot, count and the
//                                      shortest and longest wave in milliseconds (what the
//                                      script generator times the sounding actions by)
//
// --recipes FOLDER reads the recipes from FOLDER instead of the source tree's.

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Checks.h"
#include "tools/soundgen/Render.h"
#include "tools/soundgen/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace soundgen;

const char kUsage[] = "usage: soundgen [--recipes FOLDER] build PACKS ROOT\n"
                      "       soundgen [--recipes FOLDER] measure [FAMILY ...]\n"
                      "       soundgen [--recipes FOLDER] sheet FAMILY OUT.bmp\n"
                      "       soundgen [--recipes FOLDER] slots OUT.txt\n";

int Measure(const Recipes& recipes, const std::vector<std::string>& only) {
    std::vector<WaveEntry> waves;
    for (const WaveEntry& wave : CatalogueWaves(recipes)) {
        const std::string key = FamilyKey(wave.family->species, wave.family->name);
        if (only.empty() || std::find_if(only.begin(), only.end(), [&](const std::string& name) {
                                return name == wave.family->name || name == key;
                            }) != only.end())
            waves.push_back(wave);
    }
    const std::vector<MeasuredWave> measured = MeasureCatalogue(recipes, waves);
    std::printf("%-22s %7s %7s %7s %7s %6s %7s\n", "wave", "seconds", "peak", "level", "centroid",
                "onset", "pitch");
    std::vector<std::string> problems;
    for (const MeasuredWave& wave : measured) {
        const Measurement& m = wave.measurement;
        char pitch[32] = "-";
        if (m.pitch)
            std::snprintf(pitch, sizeof pitch, "%.0f", *m.pitch);
        else if (m.pulseRate)
            std::snprintf(pitch, sizeof pitch, "%.1f/s", *m.pulseRate);
        std::printf("%-22s %7.3f %7.1f %7.1f %8.0f %6.1f %7s\n", wave.wave.baseName.c_str(),
                    m.seconds, m.peakDb, m.loudnessDb, m.centroid, m.onsetMs, pitch);
        for (std::string& problem : CheckWave(recipes, wave))
            problems.push_back(std::move(problem));
    }
    for (std::string& problem : CheckFamilies(recipes, measured))
        problems.push_back(std::move(problem));
    for (const std::string& problem : problems)
        std::printf("FAIL %s\n", problem.c_str());
    std::printf("%zu waves, %zu problems\n", measured.size(), problems.size());
    return problems.empty() ? 0 : 1;
}

int Slots(const Recipes& recipes, const std::string& out) {
    const std::vector<WaveEntry> waves = CatalogueWaves(recipes);
    std::vector<double> seconds(waves.size());
    ParallelFor(waves.size(), [&](size_t i) {
        seconds[i] =
            static_cast<double>(
                RenderWave(recipes, *waves[i].family, *waves[i].voice, waves[i].variant).size()) /
            kRate;
    });
    std::map<std::string, double> lengths;
    for (size_t i = 0; i < waves.size(); ++i)
        lengths[waves[i].baseName] = seconds[i];
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << SlotsText(recipes, lengths);
    return file ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string folder = KIBO_SOUND_RECIPES;
    if (args.size() >= 2 && args[0] == "--recipes") {
        folder = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const Recipes recipes = ReadRecipes(folder);
        const std::string& command = args[0];
        if (command == "build" && args.size() == 3) {
            const size_t count = BuildSounds(recipes, args[1], args[2]).size();
            std::printf("soundgen: %zu waves, %zu lists\n", count, recipes.lists.size());
            return 0;
        }
        if (command == "measure")
            return Measure(recipes, std::vector<std::string>(args.begin() + 1, args.end()));
        if (command == "sheet" && args.size() == 3) {
            WriteSheetBmp(DrawSheet(recipes, args[1]), args[2]);
            return 0;
        }
        if (command == "slots" && args.size() == 2)
            return Slots(recipes, args[1]);
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        return 1;
    }
}
