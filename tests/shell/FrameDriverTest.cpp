// The frame driver in the headless world: the tick's gating, the input history, the one
// shell action after a frame, and what a numbered error in a frame does.

#include "creature/XGloobs.h"
#include "creature/XGloobsData.h"
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XTrace.h"
#include "orbo/ToyMaker.h"
#include "pet/PetTypes.h"
#include "platform/MessageQueue.h"
#include "platform/Trace.h"
#include "platform/testing/FakeMainWindow.h"
#include "platform/testing/FakePresenter.h"
#include "playpen/PenSprites.h"
#include "shell/PendingShellSteps.h"
#include "shell/PetModule.h"
#include "shell/ShellState.h"
#include "shell/ShlFrame.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::WindowMessage;

namespace {

// Names the frame set whose data file went missing, as the frame data reader does.
struct MissingFrameData : XGloobsData {
    static void Set(XGloobsDataBase* set) { theirMissingGroupSet = set; }
};

// A pet whose next frame raises a numbered error.
class FailingPet : public TestBreedSprite {
public:
    vlbool Update(vlbool force) override {
        if (failWith == ErrFrameFileNotFound) {
            failWith = ErrNone;
            MissingFrameData::Set(GetGloobs());
            XTHROW(ErrFrameFileNotFound, "\\KboFiles\\Dog\\Dog3.bdt");
        }
        if (failWith != ErrNone) {
            const ErrorType error = failWith;
            failWith = ErrNone;
            XTHROW(error, "broken");
        }
        return TestBreedSprite::Update(force);
    }
    ErrorType failWith = ErrNone;
};

// Makes a module's toy in its frame, as the shelf or a pet would.
class ToyCreator : public WorldToy {
public:
    vlbool Update(vlbool force) override {
        if (module) {
            made = MakeModuleToy(module, 0, GetNewUniqueID(2000), nullptr, g_DesktopSprite);
            module = nullptr;
        }
        return WorldToy::Update(force);
    }
    const char* module = nullptr;
    OrboSprite* made = nullptr;
};

// A toy that asks the shell for an action in its frame.
class AskingToy : public WorldToy {
public:
    vlbool Update(vlbool force) override {
        if (action)
            g_ShlGlobals->pendingShellAction = *action;
        return WorldToy::Update(force);
    }
    std::optional<int> action;
};

class FrameDriver : public ::testing::Test {
protected:
    FrameDriver()
        : window(world.clock, {"Kibo II", {100, 80, 100 + 624, 80 + 440}, false}), queue(window) {
        ResetShellState();
        ForgetPendingShellSteps();
        g_PetModule = module.get();
        g_MessageQueue = &queue;
        CShlGlobals& shell = *g_ShlGlobals;
        shell.mainWindow = &window;
        shell.currentWindow = &window;
        shell.stageOrigin = XTPoint<int>(0, 20);
        shell.windowActive = true;
        platform::SetTraceSink(
            [this](platform::TraceCategory, std::string_view line) { trace.emplace_back(line); });
    }
    ~FrameDriver() override {
        platform::SetTraceSink({});
        CShlGlobals& shell = *g_ShlGlobals;
        shell.mainWindow = nullptr;
        shell.currentWindow = nullptr;
        g_MessageQueue = nullptr;
        g_PetModule = nullptr;
        // The world owns the desktop and the put-away space; the module must not delete them.
        DesktopSprite* desktop = g_DesktopSprite;
        LimboSprite* limbo = g_LimboSprite;
        g_DesktopSprite = nullptr;
        g_LimboSprite = nullptr;
        module.reset();
        g_DesktopSprite = desktop;
        g_LimboSprite = limbo;
        ResetShellState();
    }

    bool Traced(const std::string& text) const {
        for (const std::string& line : trace)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The messages posted to the main window so far.
    std::vector<WindowMessage> Posted() {
        std::vector<WindowMessage> posted;
        while (auto message = queue.TakePosted())
            posted.push_back(*message);
        return posted;
    }

    PetWorld world;
    platform::testing::FakePresenter presenter;
    platform::testing::FakeMainWindow window;
    platform::MessageQueue queue;
    std::unique_ptr<PetModule> module = std::make_unique<PetModule>();
    std::vector<std::string> trace;
};

} // namespace

TEST_F(FrameDriver, TicksAreHeldByDialogsTransitionsQuittingAndFramesInProgress) {
    CShlGlobals& shell = *g_ShlGlobals;
    CDlgGlobals& dialogs = *g_DlgGlobals;
    struct Case {
        const char* what;
        int hold;
        bool transition;
        bool quitting;
        bool inFrame;
        bool frameRuns;
        int holdAfter;
    };
    const Case cases[] = {
        {"nothing holds it", 0, false, false, false, true, 0},
        {"a dialog opened: this tick skips", 2, false, false, false, false, 1},
        {"the photo holds every tick", -1, false, false, false, false, -1},
        {"a mode switch runs", 0, true, false, false, false, 0},
        {"shut-down has begun", 0, false, true, false, false, 0},
        {"a frame is still running", 0, false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        dialogs.frameSkipCount = c.hold;
        shell.modeTransition = c.transition;
        g_WantToQuit = c.quitting;
        g_InDoDrawFrame = c.inFrame;
        const int frames = shell.frameCount;
        ShlTimerTick();
        EXPECT_EQ(shell.frameCount != frames, c.frameRuns) << c.what;
        EXPECT_EQ(dialogs.frameSkipCount, c.holdAfter) << c.what;
    }
    g_InDoDrawFrame = false;
    shell.modeTransition = false;
    g_WantToQuit = false;
    EXPECT_TRUE(Traced("Timer tick arrived inside a frame"));

    // A dialog raises the hold by one: only the tick after it opens is lost.
    dialogs.frameSkipCount = 1;
    const int frames = shell.frameCount;
    ShlTimerTick();
    ShlTimerTick();
    ShlTimerTick();
    EXPECT_EQ(shell.frameCount, frames + 2);
}

TEST_F(FrameDriver, TheInputHistoryShiftsOnlyForTheTickAndRecordsNothingUnderAMenuOrDialog) {
    CShlGlobals& shell = *g_ShlGlobals;
    for (int i = 0; i < CShlGlobals::kHistory; ++i)
        shell.mousePosition[i] = XTPoint<int>(i, i);
    window.pointerX = 50;
    window.pointerY = 70;

    DoShlFrame(FrameReason::ClipToPlaypen);
    EXPECT_EQ(shell.mousePosition[0], XTPoint<int>(50, 50)); // less the bar above the stage
    EXPECT_EQ(shell.mousePosition[1], XTPoint<int>(1, 1));   // not shifted
    DoShlFrame(FrameReason::Tick);
    EXPECT_EQ(shell.mousePosition[1], XTPoint<int>(50, 50));
    EXPECT_EQ(shell.mousePosition[2], XTPoint<int>(1, 1));
    EXPECT_EQ(shell.mousePosition[9], XTPoint<int>(8, 8));
    EXPECT_EQ(shell.stageRect, XTRect<int>(0, 0, 624, 420));

    struct Case {
        const char* what;
        bool active, menu, modal;
        int boxes;
        bool recorded;
    };
    const Case cases[] = {
        {"in front, nothing open", true, false, false, 0, true},
        {"another program in front", false, false, false, 0, false},
        {"a menu is open", true, true, false, 0, false},
        {"a modal dialog is up", true, false, true, 0, false},
        {"a message box is up", true, false, false, 1, false},
    };
    for (const Case& c : cases) {
        shell.windowActive = c.active;
        shell.popupMenuUp = c.menu;
        shell.modalDialogUp = c.modal;
        shell.openBoxCount = c.boxes;
        g_LButtonPressed = true;
        g_RButtonPressed = true;
        g_LButtonDoubleClicked = true;
        DoShlFrame(FrameReason::Tick);
        EXPECT_EQ(bool(shell.leftButton[0]), c.recorded) << c.what;
        EXPECT_EQ(bool(shell.rightButton[0]), c.recorded) << c.what;
        EXPECT_EQ(bool(shell.leftDoubleClick[0]), c.recorded) << c.what;
        // The double click is used up either way; the held buttons stay held.
        EXPECT_FALSE(g_LButtonDoubleClicked) << c.what;
        EXPECT_TRUE(g_LButtonPressed) << c.what;
    }
    shell.windowActive = true;
    shell.popupMenuUp = shell.modalDialogUp = false;
    shell.openBoxCount = 0;
    // A double click counts in one frame, the held button in every frame until released.
    g_LButtonDoubleClicked = true;
    DoShlFrame(FrameReason::Tick);
    DoShlFrame(FrameReason::Tick);
    EXPECT_FALSE(shell.leftDoubleClick[0]);
    EXPECT_TRUE(shell.leftDoubleClick[1]);
    EXPECT_TRUE(shell.leftButton[0]);
    g_LButtonPressed = g_RButtonPressed = false;
}

TEST_F(FrameDriver, CarriesOutTheOneActionLeftAfterTheFrame) {
    auto* first = world.AddToy<AskingToy>("first", XTRect<int>(100, 100, 140, 140), {});
    auto* second = world.AddToy<AskingToy>("second", XTRect<int>(300, 100, 340, 140), {});
    CShlGlobals& shell = *g_ShlGlobals;

    // Whatever was left before the frame is dropped; in the frame the last word counts.
    shell.pendingShellAction = ShellActionNumber::AdoptionKit;
    DoShlFrame(FrameReason::Tick);
    EXPECT_TRUE(Posted().empty());
    first->action = ShellActionNumber::Camera;
    second->action = ShellActionNumber::AdoptionKit;
    DoShlFrame(FrameReason::Tick);
    EXPECT_EQ(shell.pendingShellAction, ShellAction::None);
    const std::vector<WindowMessage> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, platform::WM_COMMAND);
    EXPECT_EQ(posted[0].wparam, kCreateAdoptionKitCommand);
    EXPECT_FALSE(g_DlgGlobals->cameraRequest);

    // The camera's request is taken by the next tick, and cleared unless movies are on.
    first->action.reset();
    second->action = ShellActionNumber::Camera;
    DoShlFrame(FrameReason::Tick);
    second->action.reset();
    EXPECT_TRUE(g_DlgGlobals->cameraRequest);
    ShlTimerTick();
    EXPECT_TRUE(Traced("not built yet: taking a photo"));
    EXPECT_FALSE(g_DlgGlobals->cameraRequest);

    // Numbers with no action do nothing.
    second->action = 12;
    DoShlFrame(FrameReason::Tick);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(FrameDriver, AToyLeftOutForItsArtIsNamedInAWarningAfterTheFrame) {
    world.AddToyModules(KIBO_TEST_TOYS_DIR);
    auto* creator = world.AddToy<ToyCreator>("creator", XTRect<int>(100, 100, 140, 140), {});
    creator->module = "\\Resource\\Plunx\\Nostrip.toy";
    DoShlFrame(FrameReason::Tick);
    EXPECT_EQ(creator->made, nullptr);
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_EQ(world.dialogs.shown[0].caption, "Kibo II Warning");
    EXPECT_EQ(GetPendingToyWarnings(), 0);
    EXPECT_EQ(XApex::theirError, ErrNone);
    EXPECT_TRUE(Posted().empty()); // the program goes on
}

TEST_F(FrameDriver, AMissingFrameDataFileRemovesOnlyThePetConcerned) {
    auto* rex = world.AddPet<FailingPet>(kTypeDog, "Rex", XTPoint<int>(300, 300));
    auto* tom = world.AddPet<FailingPet>(kTypeCat, "Tom", XTPoint<int>(600, 300));
    DoShlFrame(FrameReason::Tick);

    rex->failWith = ErrFrameFileNotFound;
    DoShlFrame(FrameReason::Tick);
    EXPECT_EQ(rex->GetCurState(), kStateFailSafeState);
    EXPECT_NE(tom->GetCurState(), kStateFailSafeState);
    EXPECT_EQ(XApex::theirError, ErrNone);
    EXPECT_EQ(XGloobsData::GetGloobsGeneratingLast_bdtFileNotFound_Error(), nullptr);
    EXPECT_TRUE(Traced("BDT FILE NOT FOUND!!!!"));
    EXPECT_TRUE(Posted().empty()); // the program goes on
    EXPECT_FALSE(g_InDoDrawFrame);

    // Any other numbered error ends the loop, and stays pending for shut-down to show.
    tom->failWith = ErrDataCorruption;
    DoShlFrame(FrameReason::Tick);
    EXPECT_EQ(XApex::theirError, ErrDataCorruption);
    const std::vector<WindowMessage> posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, platform::WM_QUIT);
    EXPECT_FALSE(g_InDoDrawFrame);
    XApex::Reset();
}
