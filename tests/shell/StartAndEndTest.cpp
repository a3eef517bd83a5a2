// Reading the switches, placing the playpen window, and what shut-down saves by how far
// start-up got.

#include "engine/CDataFile.h"
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "platform/SettingsStore.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeMainWindow.h"
#include "shell/CommandLine.h"
#include "shell/PlaypenPlacement.h"
#include "shell/ShellRun.h"
#include "shell/ShellState.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <climits>

// The arguments are joined to one line before parsing, so a blank between two of them counts as a
// character of the switch. The parser returns the request and leaves the other three results in
// g_SSvGlobals.
TEST(CommandLine, SwitchesAsTheProgramReadsThem) {
    struct Case {
        std::vector<std::string> arguments;
        int request;
        bool saver;
        bool password;
        long saverWindow;
    };
    // The number is read from the fourth character whatever the third one is: "/sp123" gives 123,
    // while "/s12" passes over the 1 and gives 2. A blank in third place, as in "/s 123", makes it
    // no switch at all. A number too large for a long ends at LONG_MAX.
    const Case cases[] = {
        {{"/sp123"}, StartRequest::ScreenSaver, true, true, 123},
        {{"/SP123"}, StartRequest::ScreenSaver, true, false, 123}, // "/sp" only in small letters
        {{"-sp77"},
         StartRequest::ScreenSaver,
         true,
         false,
         77}, // "-" counts, but not for the password
        {{"/s", "123"}, StartRequest::None, false, false, 0},  // a blank: no switch
        {{"/s1"}, StartRequest::None, false, false, 0},        // too short
        {{"/s12"}, StartRequest::ScreenSaver, true, false, 2}, // the number starts at the fourth
        {{"-f"}, StartRequest::FullScreen, false, false, 0},
        {{"/F"}, StartRequest::FullScreen, false, false, 0},
        {{"-a"}, StartRequest::FullScreenOrActiveBackground, false, false, 0},
        {{"/x"}, StartRequest::None, false, false, 0},
        {{"\"/home/ann/Tom.cat\""}, StartRequest::None, false, false, 0}, // starts normally
        {{"f"}, StartRequest::None, false, false, 0},
        {{}, StartRequest::None, false, false, 0},
        {{"/sp99999999999999999999"}, StartRequest::ScreenSaver, true, true, LONG_MAX},
    };
    TestWorld world;
    for (const Case& c : cases) {
        // New globals for each case, or a saver flag set by one case would still stand in the
        // next, which may expect it clear.
        world.CreateGlobals();
        const std::string line = JoinArguments(c.arguments);
        EXPECT_EQ(ParseCommandLine(line), c.request) << line;
        EXPECT_EQ(bool(g_SSvGlobals->launchedAsSaver), c.saver) << line;
        EXPECT_EQ(bool(g_SSvGlobals->passwordWanted), c.password) << line;
        EXPECT_EQ(g_SSvGlobals->saverWindow, c.saverWindow) << line;
    }
}

// Rectangles are left, top, right, bottom. The default size is 624 x 440, and it is centred on the
// screen, not on the work area: (1280 - 624) / 2 = 328 and (1024 - 440) / 2 = 292.
TEST(PlaypenPlacement, StoredRectanglesAsTheWindowOpensThem) {
    const XTRect<int> screen(0, 0, 1280, 1024);
    const XTRect<int> work(0, 30, 1280, 1024); // a panel along the top
    using Stored = std::optional<XTRect<int32_t>>;
    struct Case {
        const char* what;
        Stored stored;
        XTRect<int> rect;
        bool systemPosition;
    };
    // A stored width below 76 is dropped for the system's place; from 76 on, the size is raised to
    // at least 375 x 300, so 10..86 becomes 10..385. A window outside the work area is moved with
    // its size kept: 3000..3500 is 500 wide and ends at 1280, so it starts at 780. One that only
    // reaches past the right edge stays where it is. The extreme case has a width that does not
    // fit in 32 bits and must still come out as the work area.
    const Case cases[] = {
        {"missing: the default size, centred", std::nullopt, {328, 292, 952, 732}, false},
        {"all zeros: the system's place", XTRect<int32_t>(0, 0, 0, 0), {0, 0, 624, 440}, true},
        {"75 wide: the system's place", XTRect<int32_t>(10, 40, 85, 400), {0, 0, 624, 440}, true},
        {"76 wide: kept, raised to 375",
         XTRect<int32_t>(10, 40, 86, 400),
         {10, 40, 385, 400},
         false},
        {"short: raised to 300", XTRect<int32_t>(10, 40, 500, 140), {10, 40, 500, 340}, false},
        {"above and left of the work area",
         XTRect<int32_t>(-50, -20, 550, 400),
         {0, 30, 600, 450},
         false},
        {"reaching past the right edge: kept",
         XTRect<int32_t>(1000, 100, 1500, 500),
         {1000, 100, 1500, 500},
         false},
        {"wholly past the right edge",
         XTRect<int32_t>(3000, 100, 3500, 500),
         {780, 100, 1280, 500},
         false},
        {"larger than the work area",
         XTRect<int32_t>(5, 35, 5000, 4000),
         {0, 30, 1280, 1024},
         false},
        {"absurd", XTRect<int32_t>(INT_MIN, INT_MIN, INT_MAX, INT_MAX), {0, 30, 1280, 1024}, false},
        {"backwards", XTRect<int32_t>(500, 500, 100, 100), {0, 0, 624, 440}, true},
    };
    for (const Case& c : cases) {
        const PlaypenPlacement placement = PlacePlaypenWindow(c.stored, screen, work);
        EXPECT_EQ(placement.rect, c.rect) << c.what;
        EXPECT_EQ(placement.systemPosition, c.systemPosition) << c.what;
    }
}

namespace {

// Values only the settings objects' saving writes.
struct Saved {
    bool shell;
    bool saver;
    bool dialogs;
    bool playpenRect;
    // Lets EXPECT_EQ compare all four flags at once.
    bool operator==(const Saved&) const = default;
};

// The store is read again first, so that the answers come from what was written and not from
// values still in memory. Any size from 0 up means the setting is there.
Saved WhatWasSaved() {
    platform::ReloadSettingsStore();
    return {g_DataFile.GetInstDataSize("Number Times Run") >= 0,
            g_DataFile.GetInstDataSize("SSV Showcase Msg") >= 0,
            g_DataFile.GetInstDataSize("Max Auto Save Photos") >= 0,
            g_DataFile.GetInstDataSize("Playpen Rect") >= 0};
}

// The adopted-pets folder's watcher, as its part will fill the seam.
struct Watcher : AdoptedPetsWatcher {
    // Resetting the event is what pauses the watcher here and setting it resumes, so paused still
    // being true after shut-down means that it was reset and not set again.
    void ResetEnabledEvent() override { paused = true; }
    void SetSkipFlag() override {}
    void SetEnabledEvent() override { paused = false; }
    bool paused = false;
};

} // namespace

TEST(ShutDown, SavesWhatTheStartGotAsFarAsLoading) {
    struct Case {
        const char* what;
        int stage;
        bool asSaver;
        Saved saved;
    };
    // What is saved grows with the stage: nothing at entry, the dialogs' settings once loaded, and
    // all four once the loop was reached. A saver run saves none of them even from the last stage.
    const Case cases[] = {
        {"before the settings were loaded",
         StartUpStage::Entry,
         false,
         {false, false, false, false}},
        {"settings loaded", StartUpStage::SettingsLoaded, false, {false, false, true, false}},
        {"loop reached", StartUpStage::LoopReached, false, {true, true, true, true}},
        {"as the screen saver", StartUpStage::LoopReached, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Each case gets its own world and a forgotten store, so that a setting saved by one case
        // is not counted for the next.
        TestWorld world;
        world.InstallInstallationPacks();
        platform::testing::FakeClock clock;
        platform::ForgetSettingsStore();
        ResetShellState();
        CreateGlobals();
        // Stages are compared by order, so loading is done for this stage and the later ones. The
        // entry case shuts down with globals that were made but not loaded.
        if (c.stage >= StartUpStage::SettingsLoaded) {
            g_ShlGlobals->LoadGlobals();
            g_SSvGlobals->LoadGlobals();
            g_DlgGlobals->LoadGlobals();
        }
        g_SSvGlobals->launchedAsSaver = c.asSaver;
        g_ShellRun.startUpStage = c.stage;
        ShellRunParts parts;
        parts.window = std::make_unique<platform::testing::FakeMainWindow>(
            clock, platform::MainWindowRequest{"Kibo II", {10, 20, 634, 460}, false});
        // Plain pointers to a window that parts owns; ShutDownShell has to destroy the window
        // through parts, which is checked below.
        g_ShlGlobals->mainWindow = g_ShlGlobals->currentWindow = parts.window.get();
        g_ShlGlobals->playpenRect = XTRect<int>(10, 20, 634, 460);
        Watcher watcher;
        SetAdoptedPetsWatcher(&watcher);
        ShutDownShell(parts);
        // The watcher lives on this loop's stack, so the seam must let go of it before the case
        // ends.
        SetAdoptedPetsWatcher(nullptr);
        // The pets are written only once the loop was reached, with the watcher paused.
        EXPECT_EQ(watcher.paused, c.saved.shell) << c.what;
        EXPECT_EQ(g_ShlGlobals, nullptr) << c.what;
        EXPECT_EQ(parts.window, nullptr) << c.what;
        EXPECT_EQ(WhatWasSaved(), c.saved) << c.what;
        platform::ForgetSettingsStore();
    }
}
