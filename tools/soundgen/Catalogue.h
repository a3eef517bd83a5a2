#pragma once
// Every wave the lists name, the list texts, and writing them into the sound libraries'
// folders and the program root.

#include "tools/soundgen/Recipe.h"

#include <cstdint>
#include <filesystem>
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

// Writes every wave into packs/<pack>/WAV/<NAME>.wav (emptying those WAV folders first)
// and every list text into root at its program path. Returns the waves written.
size_t BuildSounds(const Recipes& recipes, const std::filesystem::path& packs,
                   const std::filesystem::path& root);

// A program path ("\Art\Autobuild\Sounds_Global.txt") below root, following the case of
// folders that already exist.
std::filesystem::path RootFile(const std::filesystem::path& root, const std::string& programPath);

} // namespace soundgen
