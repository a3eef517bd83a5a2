#pragma once
// Every wave the lists name, the list texts, and writing them into the sound libraries'
// folders and the program root.

#include "tools/soundgen/Recipe.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace soundgen {

struct WaveEntry {
    std::string baseName;
    const Family* family = nullptr;
    const Voice* voice = nullptr;
    int variant = 0;
};

// Each wave once, in the order the lists first name it. Two different waves with one base
// name are a recipe error.
std::vector<WaveEntry> CatalogueWaves(const Recipes& recipes);

// The text of a sound list: "Sounds root path=" and one wave file a line.
std::string ListText(const Recipes& recipes, const SoundList& list);

// A RIFF PCM wave, 22050 Hz, 16-bit, mono.
std::vector<uint8_t> WaveFileBytes(std::span<const int16_t> samples);

// For the script generator: per list and family, its first slot, its slot count and its
// shortest and longest wave in milliseconds, from each wave's length in seconds.
std::string SlotsText(const Recipes& recipes, const std::map<std::string, double>& seconds);

// Writes every wave into packs/<pack>/WAV/<NAME>.wav (emptying those WAV folders first),
// every list text into root at its program path, and the slots text into packs/slots.txt.
// Returns each wave's length in seconds by base name.
std::map<std::string, double> BuildSounds(const Recipes& recipes,
                                          const std::filesystem::path& packs,
                                          const std::filesystem::path& root);

// A program path ("\Art\Autobuild\Sounds_Global.txt") below root, following the case of
// folders that already exist.
std::filesystem::path RootFile(const std::filesystem::path& root, const std::string& programPath);

} // namespace soundgen
