/*
 * Turns sound recipes into wave files, the lists that name them and a table of slots with their
 * lengths. BuildSounds drives the work: CatalogueWaves settles which waves are wanted, they are
 * rendered and written below their voices' packs, and the lists and the slot table follow.
 * BaseName ties the three outputs together, since the same voice, family and variant must give the
 * same name in each. Catalogue entries point at families and voices of the recipes, so the recipes
 * must outlive them.
 */
#include "tools/soundgen/Catalogue.h"

#include "tools/soundgen/Checks.h"
#include "tools/soundgen/Render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <strings.h>
#include <system_error>

namespace soundgen {

namespace fs = std::filesystem;

namespace {

// Writes beside the target under a ".part" name and then renames, so a write that throws leaves an
// earlier file in place. Both names share a folder, which keeps the rename within one file system.
void WriteFile(const fs::path& path, const void* bytes, size_t size) {
    fs::create_directories(path.parent_path());
    const fs::path temporary = path.string() + ".part";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        if (!out)
            throw RecipeError("can't write " + path.string());
    }
    fs::rename(temporary, path);
}

} // namespace

std::vector<WaveEntry> CatalogueWaves(const Recipes& recipes) {
    std::vector<WaveEntry> waves;
    std::map<std::string, std::string> owners; // base name -> family key and voice
    for (const SoundList& list : recipes.lists)
        for (const ListSlots& slots : list.slots) {
            const Voice& voice = recipes.VoiceNamed(slots.voice);
            const Family& family = recipes.FamilyOf(voice.species, slots.family);
            for (int variant = 0; variant < family.variants; ++variant) {
                WaveEntry entry{BaseName(voice, family, variant), &family, &voice, variant};
                const std::string owner = FamilyKey(family.species, family.name) + "/" + voice.name;
                // emplace leaves an existing entry alone, which tells three cases apart: a new
                // name is catalogued, the same family and voice met again in another list is
                // passed over, and a different owner of the same name would overwrite the wave, so
                // it throws.
                auto [found, added] = owners.emplace(entry.baseName, owner);
                if (!added && found->second != owner)
                    throw RecipeError("two waves would be named " + entry.baseName);
                if (added)
                    waves.push_back(entry);
            }
        }
    return waves;
}

std::string ListText(const Recipes& recipes, const SoundList& list) {
    // One line per slot, so slot numbers must stay below list.count. A slot that nothing fills
    // remains an empty line, and CountListSounds stops at the first of those, so a hole hides the
    // sounds after it.
    std::vector<std::string> lines(static_cast<size_t>(list.count));
    for (const ListSlots& slots : list.slots) {
        const Voice& voice = recipes.VoiceNamed(slots.voice);
        const Family& family = recipes.FamilyOf(voice.species, slots.family);
        // Slots map to variants in order: a range of 12 to 14 takes variants 0, 1 and 2.
        for (int slot = slots.first; slot <= slots.last; ++slot)
            lines[static_cast<size_t>(slot)] = BaseName(voice, family, slot - slots.first) + ".wav";
    }
    std::string text = "Sounds root path=" + list.root + "\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::vector<uint8_t> WaveFileBytes(std::span<const int16_t> samples) {
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    // Puts the low byte first, as RIFF numbers are stored: 22050 in 4 bytes becomes 34, 86, 0, 0.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto id = [&](const char* text) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(text[i]));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    id("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. For 100
    // samples that is 236, in a file of 244 bytes.
    put(36 + dataBytes, 4);
    id("WAVE");
    id("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    // BuildSounds works out lengths with kRate, so this rate has to agree with it. The byte rate,
    // block size and sample width below follow from mono 16-bit samples and must change together.
    put(22050, 4);
    put(22050 * 2, 4);
    put(2, 2);
    put(16, 2);
    id("data");
    put(dataBytes, 4);
    for (int16_t sample : samples)
        put(static_cast<uint16_t>(sample), 2);
    return out;
}

// Follows a program path below root, matching names without regard to case, so that existing
// folders are found on a file system that tells case apart. A name without a match is appended as
// written, so the result need not exist.
fs::path RootFile(const fs::path& root, const std::string& programPath) {
    fs::path path = root;
    std::string component;
    std::vector<std::string> components;
    // Empty parts are dropped, so leading, doubled and trailing separators make no difference.
    for (char c : programPath) {
        if (c == '\\' || c == '/') {
            if (!component.empty())
                components.push_back(component);
            component.clear();
        } else {
            component += c;
        }
    }
    if (!component.empty())
        components.push_back(component);
    for (const std::string& name : components) {
        fs::path next = path / name;
        std::error_code error;
        if (fs::is_directory(path, error))
            for (const auto& entry : fs::directory_iterator(path, error))
                if (strcasecmp(entry.path().filename().c_str(), name.c_str()) == 0) {
                    next = entry.path();
                    break;
                }
        path = next;
    }
    return path;
}

std::string SlotsText(const Recipes& recipes, const std::map<std::string, double>& seconds) {
    std::string text = "# list family first-slot count shortest-ms longest-ms\n";
    for (const SoundList& list : recipes.lists)
        for (const ListSlots& slots : list.slots) {
            const Voice& voice = recipes.VoiceNamed(slots.voice);
            const Family& family = recipes.FamilyOf(voice.species, slots.family);
            double shortest = 0;
            double longest = 0;
            for (int variant = 0; variant < family.variants; ++variant) {
                const auto found = seconds.find(BaseName(voice, family, variant));
                if (found == seconds.end())
                    throw RecipeError("no length for " + BaseName(voice, family, variant));
                // The shortest must start from the first variant, since a start of 0 would stay
                // the minimum; for the longest, 0 is a fitting start.
                shortest = variant == 0 ? found->second : std::min(shortest, found->second);
                longest = std::max(longest, found->second);
            }
            char line[160];
            // Rounds the shortest down and the longest up so that the printed range encloses the
            // real one: 0.1234 and 0.5671 seconds give 123 and 568.
            std::snprintf(line, sizeof line, "%s %s %d %d %d %d\n", list.name.c_str(),
                          slots.family.c_str(), slots.first, slots.last - slots.first + 1,
                          static_cast<int>(std::floor(shortest * 1000)),
                          static_cast<int>(std::ceil(longest * 1000)));
            text += line;
        }
    return text;
}

std::map<std::string, double> BuildSounds(const Recipes& recipes, const fs::path& packs,
                                          const fs::path& root) {
    const std::vector<WaveEntry> waves = CatalogueWaves(recipes);
    std::set<std::string> packNames;
    for (const WaveEntry& wave : waves)
        packNames.insert(wave.voice->pack);
    // Clears the packs before any rendering, so that waves the recipes no longer name don't
    // linger. Packs without a catalogued wave are left alone.
    for (const std::string& pack : packNames) {
        std::error_code error;
        fs::remove_all(packs / pack / "WAV", error);
        fs::create_directories(packs / pack / "WAV");
    }
    // Sized beforehand so that each call below writes its own element and needs no lock. The
    // catalogue's names are unique, so the calls don't share an output file either.
    std::vector<double> seconds(waves.size());
    ParallelFor(waves.size(), [&](size_t i) {
        const WaveEntry& wave = waves[i];
        const std::vector<int16_t> samples =
            RenderWave(recipes, *wave.family, *wave.voice, wave.variant);
        seconds[i] = static_cast<double>(samples.size()) / kRate;
        const std::vector<uint8_t> bytes = WaveFileBytes(samples);
        WriteFile(packs / wave.voice->pack / "WAV" / (wave.baseName + ".wav"), bytes.data(),
                  bytes.size());
    });
    for (const SoundList& list : recipes.lists) {
        const std::string text = ListText(recipes, list);
        WriteFile(RootFile(root, list.file), text.data(), text.size());
    }
    // Filled after the parallel part, because a std::map can't take inserts from several threads
    // at once. SlotsText looks the lengths up by base name.
    std::map<std::string, double> lengths;
    for (size_t i = 0; i < waves.size(); ++i)
        lengths[waves[i].baseName] = seconds[i];
    const std::string slots = SlotsText(recipes, lengths);
    WriteFile(packs / "slots.txt", slots.data(), slots.size());
    return lengths;
}

} // namespace soundgen
