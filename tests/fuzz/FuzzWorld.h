#pragma once
// What the fuzz targets share: one world for the whole run of a target (temporary program,
// user and settings roots holding the program's packs and the dog's and cat's files from
// the build's program root, the settings objects, the palette and a stage), and the split
// of one input into the several files some readers take.
//
// Every target is a libFuzzer entry point, LLVMFuzzerTestOneInput. Built with clang it
// links libFuzzer; built with the usual compiler it links FuzzDriver.cpp, which feeds it
// the files it is given, so that the tests run every seed and every regression file.

#include "platform/Roots.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::span<const uint8_t>;

class World {
public:
    // The run's world, made on first use and removed when the process ends.
    static World& Get();

    const platform::Roots& Roots() const { return itsRoots; }
    // Writes a file below the program root ("KboFiles/Fuzz/Fuzz.crd") and forgets what the
    // path mapper knew, so that the next lookup finds it.
    std::filesystem::path WriteProgramFile(const std::string& relativePath, Bytes bytes);
    // A file of the run's own, outside the roots.
    std::filesystem::path WriteScratchFile(const std::string& name, Bytes bytes);
    // Clears a raised error the way the program does after it has handled one.
    static void ClearError();

    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

private:
    World();
    friend struct WorldHolder;

    std::filesystem::path itsBase;
    platform::Roots itsRoots;
};

// The parts of an input that holds several files: each part but the last is preceded by
// its length as 4 bytes, little-endian (cut to what is there); the last takes the rest.
std::vector<Bytes> SplitInput(Bytes input, int parts);
// The input that SplitInput takes apart into these parts.
std::string JoinParts(const std::vector<std::string>& parts);

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
