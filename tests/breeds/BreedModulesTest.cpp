// The eight template-only breed modules as the program meets them: the version, the
// catalogue entry, the strings, the class made through the run-time cast, the companion
// without which no pet is made, and a pet of each breed living in the headless world.

#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "engine/XMemory.h"
#include "engine/XVersion.h"
#include "platform/ModuleLoader.h"
#include "platform/PathMapper.h"
#include "tests/breeds/BreedWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <strings.h>
#include <typeinfo>

namespace {

const LoadInfo* Entry(const char* module) {
    for (const LoadInfo& entry : g_ShlGlobals->breedList)
        if (strcasecmp(entry.modulePath, module) == 0)
            return &entry;
    return nullptr;
}

TEST(BreedModules, EachCarriesItsFrameStringsClassAndCompanion) {
    BreedWorld world;
    for (const BreedCase& breed : kBreeds) {
        SCOPED_TRACE(breed.module);
        const auto file = platform::FindRootPath(breed.module);
        ASSERT_TRUE(file);
        std::string error;
        auto module = platform::LoadedModule::LoadCode(*file, &error);
        ASSERT_TRUE(module) << error;
        auto version = reinterpret_cast<int (*)()>(module->FindExport("GetDLLVersion"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version(), kInterfaceVersion);
        for (int id = 1000; id <= 1002; ++id)
            EXPECT_EQ(GetModuleString(module.get(), id), breed.names[id - 1000]) << id;

        // The catalogue entry: display and kind name, flag 1 only.
        const LoadInfo* entry = Entry(breed.module);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->displayName, breed.names[0]);
        EXPECT_STREQ(entry->kindName, breed.names[1]);
        EXPECT_EQ(entry->flags & ~LoadInfoFlag::FoundAgain, LoadInfoFlag::Installed);
        EXPECT_EQ(entry->loadType, breed.cat ? LoadCat : LoadDog);
        EXPECT_EQ(entry->index, 0);

        // Index 0 is the breed class, a pet of its species; index 1 a plain object.
        const ELoadType type = breed.cat ? LoadCat : LoadDog;
        std::unique_ptr<XDownload> made(XDownload::DLLNew(type, breed.module, 0));
        auto* pet = dynamic_cast<PetSprite*>(made.get());
        ASSERT_NE(pet, nullptr);
        EXPECT_NE(std::string(typeid(*pet).name()).find(breed.className), std::string::npos)
            << typeid(*pet).name();
        // The companion is searched after the module and carries the version.
        const HINSTANCE* libraries = pet->GetInstanceList();
        ASSERT_NE(libraries[1], nullptr);
        ASSERT_NE(libraries[1]->Pack(), nullptr);
        EXPECT_EQ(libraries[1]->Pack()->Version().value_or(""), "0x41000104");
        std::unique_ptr<XDownload> second(XDownload::DLLNew(type, breed.module, 1));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(dynamic_cast<PetSprite*>(second.get()), nullptr);
        EXPECT_EQ(XDownload::DLLNew(type, breed.module, 5), nullptr);

        // The pet's resources: model texts, breed script, banners and sound list.
        PetSprite* live = world.MakeBreedPet(breed.module, "Test");
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->GetEventBanners().GetSize(), 3);
        EXPECT_EQ(live->AmIACat(), breed.cat);
    }
}

TEST(BreedModules, WithoutItsCompanionABreedMakesNoPet) {
    namespace fs = std::filesystem;
    BreedWorld world;
    // A copy of a breed under a name of its own, catalogued with its companion, which then
    // goes missing.
    const fs::path folder = world.UserRoot() / "Resource" / "Mewo";
    fs::create_directories(folder);
    fs::copy_file(*platform::FindRootPath("\\Resource\\Mewo\\Tuxling.cat"), folder / "Lonecat.cat");
    fs::copy_file(*platform::FindRootPath("\\Resource\\Mewo\\TuxlingX.cat"),
                  folder / "LonecatX.cat");
    world.CatalogueBreeds();
    ASSERT_NE(Entry("\\Resource\\Mewo\\Lonecat.cat"), nullptr);
    PetSprite* first = world.MakeBreedPet("\\Resource\\Mewo\\Lonecat.cat", "First");
    EXPECT_NE(first, nullptr);
    fs::remove(folder / "LonecatX.cat");
    platform::ForgetMappedPaths();
    EXPECT_EQ(world.MakeBreedPet("\\Resource\\Mewo\\Lonecat.cat", "Second"), nullptr);
    // And the next scan leaves it out of the catalogue.
    world.CatalogueBreeds();
    EXPECT_EQ(Entry("\\Resource\\Mewo\\Lonecat.cat"), nullptr);
}

// The behaviour trace of a pet of one breed over frames, from a fixed seed.
std::vector<std::string> LiveRun(const char* module, int frames, std::vector<std::string>* broken) {
    BreedWorld world(7);
    PetSprite* pet = world.AddBreedPet(module, "Runner", XTPoint<int>(500, 500));
    EXPECT_NE(pet, nullptr) << module;
    if (!pet)
        return {};
    world.Step(frames);
    *broken = world.Violations();
    return world.Trace();
}

// One test per breed: each pet now lives a full life of plans, so the breeds run side by side.
class BreedLife : public ::testing::TestWithParam<BreedCase> {};

TEST_P(BreedLife, APetLivesTenThousandFramesTheSameWayTwice) {
    const BreedCase& breed = GetParam();
    std::vector<std::string> broken;
    const std::vector<std::string> first = LiveRun(breed.module, 10000, &broken);
    EXPECT_TRUE(broken.empty()) << breed.module << ": " << (broken.empty() ? "" : broken[0]);
    EXPECT_GT(first.size(), 10u) << breed.module;
    const std::vector<std::string> second = LiveRun(breed.module, 10000, &broken);
    EXPECT_EQ(first, second) << breed.module;
}

INSTANTIATE_TEST_SUITE_P(BreedModules, BreedLife, ::testing::ValuesIn(kBreeds));

} // namespace
