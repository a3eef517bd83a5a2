/*
 * Checks that the shell, screen saver and dialog settings take their defaults on a first start,
 * come back after a save, and fail to load when library packs are missing. The fixture builds a
 * fresh world with packs and globals, but loading is left to each test, so that it can first
 * change the store or the files. A later run is imitated by creating the globals again, which
 * discards the values held in the objects but not those in the store. Path, checksum and version
 * helpers and the start-up gauge are tested on the same globals. The mouse driver tests stand
 * apart and talk to a fake device that records what it is sent.
 */
#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "platform/MouseDevice.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeMouseDevice.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class SettingsObjects : public ::testing::Test {
protected:
    SettingsObjects() {
        world.InstallInstallationPacks();
        world.CreateGlobals();
    }
    // The shell settings are loaded first. Tests about a failing load call the objects one by one
    // instead, to show which of them throws.
    void LoadAll() {
        g_ShlGlobals->LoadGlobals();
        g_SSvGlobals->LoadGlobals();
        g_DlgGlobals->LoadGlobals();
    }
    TestWorld world;
};

} // namespace

TEST_F(SettingsObjects, FirstStartGivesEveryDefault) {
    LoadAll();
    const CShlGlobals& shell = *g_ShlGlobals;
    EXPECT_TRUE(shell.firstTimeRun);
    EXPECT_EQ(shell.numberTimesRun, 0);
    EXPECT_FALSE(shell.autoSavePhotos);
    EXPECT_FALSE(shell.cameraMovieMode);
    EXPECT_EQ(shell.maxNumberMovies, 210);
    EXPECT_FALSE(shell.wantActiveBackground);
    EXPECT_TRUE(shell.playSoundEffects);
    EXPECT_FALSE(shell.onlySoundInFront);
    EXPECT_FALSE(shell.coverMouseHole);
    EXPECT_TRUE(shell.wantPopUpHelp);
    EXPECT_TRUE(shell.wantBannerHelp);
    EXPECT_FALSE(shell.wantDoorLocked);
    EXPECT_FALSE(shell.startInFullscreen);
    EXPECT_STREQ(shell.playpenWallpaper, "Logo");
    EXPECT_EQ(shell.petsInPlaypen[0], 0);
    EXPECT_EQ(shell.lastRunMode, -1);
    EXPECT_EQ(shell.runMode, 2);
    EXPECT_TRUE(shell.debugToMono);
    EXPECT_FALSE(shell.keypressDebugStuff);
    EXPECT_TRUE(shell.searchDefault);
    EXPECT_FALSE(shell.filesOnly);
    EXPECT_EQ(shell.cprintfChannels, -1);
    EXPECT_TRUE(shell.wantAssertions);
    EXPECT_EQ(shell.interfaceVersion, 0x41000104);
    EXPECT_STREQ(shell.versionText, "1.00.01g4");
    EXPECT_EQ(shell.resourceLibraries.GetSize(), 3);
    EXPECT_EQ(shell.soundLibraries.GetSize(), 3);
    // This value is checked by its range, 210 to 336, and not by one exact number.
    EXPECT_GE(shell.framesUntilPetComesOut, 210);
    EXPECT_LE(shell.framesUntilPetComesOut, 210 + 14 * 9);
    EXPECT_EQ(shell.pendingShellAction, -1);

    const CSSvGlobals& saver = *g_SSvGlobals;
    EXPECT_EQ(saver.saverMode, 0);
    EXPECT_EQ(saver.slideDelay, 20);
    EXPECT_TRUE(saver.playSound);
    EXPECT_FALSE(saver.useWallpaper);
    EXPECT_TRUE(saver.showcaseMessage);
    EXPECT_EQ(saver.numberAdopted, 0);

    const CDlgGlobals& dialogs = *g_DlgGlobals;
    EXPECT_EQ(dialogs.maxAutoSavePhotos, 256);
    EXPECT_TRUE(dialogs.confirmWebLaunch);
    // A failure here reports just "flag", not the member, so the list has to be searched by hand.
    for (vlbool flag : {dialogs.warnUsedNametag, dialogs.warnAboutMonitor,
                        dialogs.warnAboutSoundInit, dialogs.warnAboutNoACM, dialogs.warnAboutBadACM,
                        dialogs.warnAbout8BitSound, dialogs.warnAboutMakingPet})
        EXPECT_TRUE(flag);
    EXPECT_NE(dialogs.startUpPages, nullptr);
}

TEST_F(SettingsObjects, ValuesSurviveASecondRunAndZapKeysRestoresDefaults) {
    LoadAll();
    // Without this the changed sound setting would not be saved, as
    // UserSettingsWaitForTheMessageLoop shows.
    g_ShlGlobals->messageLoopReached = true;
    g_ShlGlobals->playSoundEffects = false;
    g_ShlGlobals->numberTimesRun = 7;
    std::strcpy(g_ShlGlobals->playpenWallpaper, "Meadow");
    g_ShlGlobals->SaveGlobals();
    g_DlgGlobals->warnAboutMonitor = false;
    g_DlgGlobals->photoDialogPosition = XTRect<int>(1, 2, 3, 4);
    g_DlgGlobals->SaveGlobals();

    // A second run reads the store back from its file.
    world.CreateGlobals();
    // Dropping the store in memory forces the next load to go to the file; otherwise the values
    // could come back without ever having been written.
    platform::ForgetSettingsStore();
    LoadAll();
    EXPECT_FALSE(g_ShlGlobals->firstTimeRun);
    EXPECT_FALSE(g_ShlGlobals->playSoundEffects);
    EXPECT_EQ(g_ShlGlobals->numberTimesRun, 7);
    EXPECT_STREQ(g_ShlGlobals->playpenWallpaper, "Meadow");
    // No line above sets this: the first run had the default runMode 2, and the next run finds it
    // as the last mode, where a first start has -1.
    EXPECT_EQ(g_ShlGlobals->lastRunMode, 2);
    EXPECT_FALSE(g_DlgGlobals->warnAboutMonitor);
    EXPECT_EQ(g_DlgGlobals->photoDialogPosition, XTRect<int>(1, 2, 3, 4));

    // The globals are created again afterwards because the existing objects would still hold the
    // loaded values.
    g_DataFile.ZapKeys();
    world.CreateGlobals();
    LoadAll();
    EXPECT_TRUE(g_ShlGlobals->firstTimeRun);
    EXPECT_TRUE(g_ShlGlobals->playSoundEffects);
    EXPECT_STREQ(g_ShlGlobals->playpenWallpaper, "Logo");
    EXPECT_TRUE(g_DlgGlobals->warnAboutMonitor);
}

TEST_F(SettingsObjects, UserSettingsWaitForTheMessageLoop) {
    LoadAll();
    g_ShlGlobals->playSoundEffects = false;
    g_ShlGlobals->SaveGlobals(); // the loop was never reached
    world.CreateGlobals();
    LoadAll();
    EXPECT_TRUE(g_ShlGlobals->playSoundEffects);
    EXPECT_FALSE(g_ShlGlobals->firstTimeRun); // written all the same
}

TEST_F(SettingsObjects, SearchSwitchesFallBackToTheDefaultUnlessExactlyOneIsOn) {
    struct Case {
        int filesOnly, resourcesOnly, searchDefault;
        bool expectFilesOnly;
    };
    // In the fourth row the files switch is on, yet false is expected: the default switch is on
    // too, and two switches at once fall back to the default. The last row covers none at all.
    const Case cases[] = {
        {1, 0, 0, true}, {0, 1, 0, false}, {1, 1, 0, false}, {1, 0, 1, false}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The switches go straight into the data file, before the globals are created and loaded,
        // so combinations that the program might not save itself can be tried.
        g_DataFile.SetInstVLBool("Search Files Only", c.filesOnly);
        g_DataFile.SetInstVLBool("Search Resources Only", c.resourcesOnly);
        g_DataFile.SetInstVLBool("Search Default", c.searchDefault);
        world.CreateGlobals();
        g_ShlGlobals->LoadGlobals();
        EXPECT_EQ(g_ShlGlobals->filesOnly, c.expectFilesOnly)
            << c.filesOnly << c.resourcesOnly << c.searchDefault;
        // Whatever the stored mix, exactly one switch must be on after loading, even for 1, 1, 0
        // and 0, 0, 0.
        int on = g_ShlGlobals->searchFilesOnly + g_ShlGlobals->searchResourcesOnly +
                 g_ShlGlobals->searchDefault;
        EXPECT_EQ(on, 1);
    }
}

TEST_F(SettingsObjects, MissingLibrariesStopTheStartWithErrorSix) {
    std::filesystem::remove(world.Roots().program / "Resource" / "Intro Retail.pack");
    // The shell settings still load without the intro pack; it is the dialog settings that miss
    // it.
    g_ShlGlobals->LoadGlobals();
    // A try block is used because the error's value and the file name stored with it are both
    // checked. FAIL covers the case where nothing is thrown.
    try {
        g_DlgGlobals->LoadGlobals();
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrFileNotFound);
        EXPECT_NE(std::string(XApex::theirErrorParamString1).find("Intro Retail.pack"),
                  std::string::npos);
    }

    std::filesystem::remove(world.Roots().program / "Resource" / "Barko II Rez.pack");
    std::filesystem::remove(world.Roots().program / "Resource" / "Mewo II Rez.pack");
    world.CreateGlobals();
    EXPECT_THROW(g_ShlGlobals->LoadGlobals(), ErrorType);
    // Two packs are gone, and the shortened name accepts either of them in the error text.
    EXPECT_NE(std::string(XApex::theirErrorParamString1).find("II Rez.pack"), std::string::npos);

    std::filesystem::remove(world.Roots().program / "Resource" / "Kibo II Rez.pack");
    world.CreateGlobals();
    EXPECT_THROW(g_ShlGlobals->LoadGlobals(), ErrorType);
    // The Barko and Mewo packs are still missing here, yet the error must name the Kibo pack, so
    // that one takes precedence.
    EXPECT_NE(std::string(XApex::theirErrorParamString1).find("Kibo II Rez.pack"),
              std::string::npos);
}

TEST_F(SettingsObjects, SmallOperations) {
    const unsigned char abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(CShlGlobals::CheckSum(abc, 3), 294);
    EXPECT_EQ(CShlGlobals::CheckSum(abc, 0), 0);
    std::vector<unsigned char> full(300, 255);
    // The sum wraps at 16 bits: 300 * 255 is 76500, and less 65536 that leaves 10964. The three
    // letters above stay below the limit, 97 + 98 + 99 = 294.
    EXPECT_EQ(CShlGlobals::CheckSum(full.data(), 300), 10964);

    std::strcpy(g_ShlGlobals->rootPath, "/opt/kibo");
    // A leading dot and backslash, a lone backslash or neither must all end in a single backslash
    // after the root.
    for (const char* path : {".\\x", "\\x", "x"})
        EXPECT_STREQ(g_ShlGlobals->MakeFullPath(path), "/opt/kibo\\x") << path;

    EXPECT_EQ(g_ShlGlobals->UniqueIDtoIndex(3000), -1);
    LoadInfo pet{};
    pet.InitLoadInfo();
    pet.uniqueID = 3000;
    g_ShlGlobals->adoptedList.Append(pet);
    pet.uniqueID = 3002;
    g_ShlGlobals->adoptedList.Append(pet);
    EXPECT_EQ(g_ShlGlobals->UniqueIDtoIndex(3002), 1);
    // 3001 lies between the two stored numbers, so a near match must not count.
    EXPECT_EQ(g_ShlGlobals->UniqueIDtoIndex(3001), -1);

    char version[32];
    // The mask clears the top four bits, turning 0x41000104 into 0x01000104. The text shows 1, 00
    // and 01; the low byte 04 doesn't appear in it.
    CShlGlobals::MakeVersionString(version, 0x41000104 & 0x0FFFFFFF);
    EXPECT_STREQ(version, "1.00.01");
}

TEST_F(SettingsObjects, GaugeCountsStepsAndRemembersThem) {
    g_ShlGlobals->BeginInitGasGuage();
    EXPECT_EQ(g_ShlGlobals->gaugeExpected, 131); // no help file
    std::vector<int> edges;
    g_ShlGlobals->gaugeBar = XTRect<int>(10, 0, 20, 5);
    g_ShlGlobals->gaugeRedraw = [&](int edge) { edges.push_back(edge); };
    // Replaces the 131 from BeginInitGasGuage, so that 20 steps fill a bar 10 pixels wide and each
    // step is worth half a pixel. Step 1 gives edge 10, step 2 gives 11, and step 20 gives 20:
    // eleven redraws for twenty steps.
    g_ShlGlobals->gaugeExpected = 20;
    for (int i = 0; i < 20; ++i)
        g_ShlGlobals->UpdateInitGasGuage();
    // The bar is redrawn only when it grows by a pixel.
    EXPECT_EQ(edges, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    g_ShlGlobals->EndInitGasGuage();
    // A step after the end must not count, so the total stays at 20. That total is what the next
    // run expects instead of 131.
    g_ShlGlobals->UpdateInitGasGuage();
    EXPECT_EQ(g_ShlGlobals->gaugeSteps, 20);
    world.CreateGlobals();
    g_ShlGlobals->BeginInitGasGuage();
    EXPECT_EQ(g_ShlGlobals->gaugeExpected, 20);
}

using RecordingDevice = platform::testing::FakeMouseDevice;

TEST(CMouseDriver, SpeedProtocolWithADevice) {
    // The driver is never handed the device; it finds the fake because that exists before Open is
    // called.
    RecordingDevice device;
    {
        // The inner scope ends the driver's life while the device still stands, so that its
        // closing can be checked below.
        CMouseDriver driver;
        EXPECT_TRUE(driver.Open());
        EXPECT_EQ(device.opened, CMouseDriver::kDriverName);
        for (float factor : {0.8f, 1.0f, 1.5f})
            driver.SetSpeedFactor(&factor);
        driver.Activate();
        driver.Deactivate();
    }
    // Three factors lead to two messages with code 3: 0.8 * 65535 gives 52428, and the full value
    // 65535 is sent once, not twice.
    const std::vector<std::pair<int, uint32_t>> expected = {
        {1, 0}, {3, 52428}, {3, 65535}, {6, 0}, {7, 0}};
    EXPECT_EQ(device.sent, expected);
    EXPECT_TRUE(device.closed);
}

TEST(CMouseDriver, WithoutTheDeviceNothingHappens) {
    RecordingDevice device;
    device.present = false;
    CMouseDriver driver;
    EXPECT_FALSE(driver.Open());
    float factor = 0.6f;
    EXPECT_FALSE(driver.SetSpeedFactor(&factor));
    // These calls follow a failed Open on purpose: they must do nothing, and the device must have
    // received no message at the end.
    driver.Activate();
    driver.Deactivate();
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_TRUE(device.sent.empty());
}
