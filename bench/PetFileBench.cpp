// Loading and saving 100 adopted pets through their checked, atomically replaced files,
// beside reading and writing the same bytes plainly (and writing them with a flush each,
// which an atomic replace can't do without).

#include "bench/BenchRoots.h"
#include "engine/AdoptedPetFile.h"
#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/XPath.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPets = 100;

// A world with 100 pet files in its "Adopted Kibo" folder.
class HundredPets {
public:
    // itsRoots is made before this body runs, which is what makes g_ShlGlobals usable here. The
    // two shell lists run in parallel: entry i of each belongs to the same pet, so they are
    // emptied and filled together.
    HundredPets() : itsRoots("petfiles") {
        CShlGlobals& shell = *g_ShlGlobals;
        shell.adoptedList.SetSize(0);
        shell.adoptedInfo.clear();
        shell.messageLoopReached = true;
        for (int i = 0; i < kPets; ++i) {
            LoadInfo info{};
            info.uniqueID = static_cast<int16_t>(3000 + i);
            // The file path is derived from the name, so the names must differ for 100 separate
            // files.
            const std::string name = "Pet " + std::to_string(i);
            BoundedStrCopy(info.displayName, name.c_str(), LoadInfo::kTextSize);
            info.loadType = LoadDog;
            info.marker = LoadInfo::kMarker;
            KiboInfo record;
            // Drive values run from 40 to 89 and repeat after 50 pets: pets 0 and 50 both get 40.
            std::fill(std::begin(record.drives), std::end(record.drives), 40 + i % 50);
            shell.adoptedList.Append(info);
            shell.adoptedInfo.push_back(std::move(record));
        }
        shell.SaveAdoptedPets();
        for (int i = 0; i < kPets; ++i) {
            // The result is dereferenced at once, so every name here must yield a path.
            files.push_back(*AdoptedPetFilePath(shell.adoptedList[i].displayName));
            // Composing works on a copy, which leaves the list entry as it was saved.
            LoadInfo info = shell.adoptedList[i];
            images.push_back(ComposeAdoptedPet(info, shell.adoptedInfo[static_cast<size_t>(i)]));
        }
    }

    // files[i] and images[i] describe the same pet: where it is stored, and the bytes that the
    // plain writes use.
    std::vector<std::filesystem::path> files;
    std::vector<std::vector<unsigned char>> images;

private:
    BenchRoots itsRoots;
};

// Built on the first call and shared by all four kinds of run until the program exits. The
// benchmarks call it before their loops, so the first save of the pets is never timed.
HundredPets& World() {
    static HundredPets world;
    return world;
}

void BM_LoadAdoptedPets(benchmark::State& state) {
    World();
    for (auto _ : state) {
        g_ShlGlobals->LoadAdoptedPets();
        benchmark::DoNotOptimize(g_ShlGlobals->adoptedInfo.data());
    }
}

void BM_ReadTheSameBytes(benchmark::State& state) {
    HundredPets& world = World();
    // Big enough to take the largest pet file in a single read, with a byte to spare.
    std::vector<unsigned char> buffer(PetFile::kLargestFile + 1);
    for (auto _ : state) {
        for (const auto& file : world.files) {
            const int handle = open(file.c_str(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(read(handle, buffer.data(), buffer.size()));
            close(handle);
        }
    }
}

void BM_SaveAdoptedPets(benchmark::State& state) {
    World();
    for (auto _ : state)
        g_ShlGlobals->SaveAdoptedPets();
}

// One pass writes all 100 images. They go to ".plain" files beside the real ones, so the pet files
// that the load and read runs use stay untouched.
void WriteTheSameBytes(benchmark::State& state, bool flush) {
    HundredPets& world = World();
    for (auto _ : state) {
        for (int i = 0; i < kPets; ++i) {
            const std::string plain = world.files[i].string() + ".plain";
            const int handle = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            benchmark::DoNotOptimize(write(handle, world.images[i].data(), world.images[i].size()));
            // Without the flush the bytes may still be only in the system's cache when the file is
            // closed, and the disk's share of the cost goes unseen.
            if (flush)
                fsync(handle);
            close(handle);
        }
    }
}

void BM_WriteTheSameBytes(benchmark::State& state) {
    WriteTheSameBytes(state, false);
}

void BM_WriteTheSameBytesFlushed(benchmark::State& state) {
    WriteTheSameBytes(state, true);
}

// Each figure is for the whole set of 100 pets, so 5 ms means 50 us a pet.
BENCHMARK(BM_LoadAdoptedPets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAdoptedPets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheSameBytesFlushed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
