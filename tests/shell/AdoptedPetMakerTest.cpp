// Adopted pets made from their breed modules: a pet whose breed data fail to load is taken
// away again and its error shown with the file's path, while its file stays as it was; a
// missing breed module picked from a name tag's menu gives error 45 or 46 naming the module
// and its companion. The program goes on in every case.

#include "playpen/AdoptedPetMaker.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XStage.h"
#include "playpen/PenSprites.h"
#include "shell/ShlCommands.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/TestBreedSprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr const char* kMissingModel = "\\KboFiles\\Dog\\Vanished.crd";

// A breed whose model text is not where its module says.
class BrokenModelPet : public TestBreedSprite {
public:
    void InitBreedSprite(int16_t id, const char* name, vlbool cameByItself) override {
        InitPetSprite(id, name, kTypeDog, kMissingModel, "\\KboFiles\\Dog\\Dog.scp", nullptr,
                      cameByItself);
    }
};

LoadInfo Entry(int16_t id, const char* module, const char* kind, uint32_t flags) {
    LoadInfo entry;
    entry.InitLoadInfo();
    entry.uniqueID = id;
    entry.loadType = LoadDog;
    entry.flags = flags;
    std::strcpy(entry.displayName, "Biscuit");
    std::strcpy(entry.kindName, kind);
    std::strcpy(entry.modulePath, module);
    return entry;
}

class AdoptedPetMaker : public ::testing::Test {
protected:
    void SetUp() override {
        g_ShlGlobals->messageLoopReached = true;
        SetAdoptedPetWriter(
            [this](const std::filesystem::path&, LoadInfo&, KiboInfo&, vlbool) { ++filesWritten; });
    }
    void TearDown() override {
        g_ShlGlobals->messageLoopReached = false;
        g_InDoDrawFrame = false;
    }
    int StageSprites() const { return XStage::theirStage->GetSpriteNum(); }

    PetWorld world;
    int filesWritten = 0;
};

TEST_F(AdoptedPetMaker, APetWhoseModelFailsToLoadGoesAgainAndTheFileIsNamed) {
    const LoadInfo entry = Entry(3001, "\\Resource\\Barko\\Tuxling.dog", "Tuxling", 1);
    const int before = StageSprites();
    auto* pet = new BrokenModelPet;
    pet->SetKind(kTypeDog);
    const AdoptedPetResult result = SetUpAdoptedPet(pet, entry, 3001, false);

    EXPECT_EQ(result.pet, nullptr);
    EXPECT_EQ(result.failure, AdoptedPetFailure::DataFile);
    EXPECT_EQ(StageSprites(), before); // the half-made pet and its helpers are gone
    EXPECT_EQ(filesWritten, 0);        // its file still holds the pet as it was
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("Vanished.crd"), std::string::npos)
        << world.dialogs.shown[0].text;
    EXPECT_EQ(LastAdoptedPetResult().failure, AdoptedPetFailure::DataFile);
}

TEST_F(AdoptedPetMaker, InsideAFrameTheErrorWaitsForTheFrameToEnd) {
    const LoadInfo entry = Entry(3001, "\\Resource\\Barko\\Tuxling.dog", "Tuxling", 1);
    g_InDoDrawFrame = true;
    auto* pet = new BrokenModelPet;
    pet->SetKind(kTypeDog);
    EXPECT_EQ(SetUpAdoptedPet(pet, entry, 3001, true).failure, AdoptedPetFailure::DataFile);
    EXPECT_TRUE(world.dialogs.shown.empty());
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellAction::DeferredError);
    EXPECT_NE(std::string(XApex::theirErrorParamString1).find("Vanished.crd"), std::string::npos);
}

TEST_F(AdoptedPetMaker, AMissingBreedModuleGivesError45Or46NamingItAndItsCompanion) {
    const struct {
        uint32_t flags;
        const char* number;
    } cases[] = {{1, "45"}, {0, "46"}};
    for (const auto& c : cases) {
        world.dialogs.shown.clear();
        g_ShlGlobals->adoptedList.SetSize(0);
        g_ShlGlobals->adoptedInfo.clear();
        g_ShlGlobals->adoptedList.Append(
            Entry(3007, "\\Resource\\Barko\\Gone.dog", "Gone", c.flags));
        g_ShlGlobals->adoptedInfo.emplace_back();

        HandleShlCommand(3007);

        EXPECT_EQ(LastAdoptedPetResult().failure, AdoptedPetFailure::ModuleMissing);
        EXPECT_EQ(world.shelf->GetPet(0), nullptr); // the name tag stays empty
        ASSERT_EQ(world.dialogs.shown.size(), 1u) << c.number;
        const std::string& text = world.dialogs.shown[0].text;
        // The module as a file of this system, under the program folder.
        EXPECT_NE(text.find("/Resource/Barko/Gone.dog or GoneX.dog"), std::string::npos) << text;
        EXPECT_EQ(text.find('\\'), std::string::npos) << text;
        EXPECT_NE(text.find("Biscuit"), std::string::npos) << text;
        const bool reinstall = text.find("re-installing") != std::string::npos;
        EXPECT_EQ(reinstall, std::string(c.number) == "45") << text;
    }
}

} // namespace
