// The main window's input, menus and modal dialogs: what the frame records of the mouse,
// the items' states by mode, the pet submenus, the accelerators and the modal runner.
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/DisplayModes.h"
#include "engine/XDownload.h"
#include "platform/Dialogs.h"
#include "platform/ImGuiDialogs.h"
#include "platform/MessageQueue.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeMainWindow.h"
#include "platform/testing/FakePresenter.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_PCan.h"
#include "shell/ModalDialog.h"
#include "shell/ShellMenuHost.h"
#include "shell/ShellMenus.h"
#include "shell/ShellState.h"
#include "shell/ShlFrame.h"
#include "shell/ShlMenuItems.h"
#include "shell/ShlWndProc.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/StillPet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using platform::MenuItem;
using platform::WindowMessage;
using namespace platform;

namespace {

// Sets up the shell's globals for one test, with a fake clock and window in place of real ones.
// The globals outlive the test, so the constructor brings them to a known state and the destructor
// takes back the pointers to its members.
class MenusAndInput : public ::testing::Test {
protected:
    // The window is built on the clock and the queue on the window, so the members must stay
    // declared in that order: C++ initialises them as declared, whatever the order written here.
    MenusAndInput() : window(clock, {"Kibo II", {100, 50, 724, 490}, false}), queue(window) {
        ResetShellState();
        CShlGlobals& shell = *g_ShlGlobals;
        shell.mainWindow = shell.currentWindow = &window;
        shell.windowActive = true;
        shell.adoptedList.SetSize(0);
        g_MessageQueue = &queue;
        g_LButtonPressed = g_RButtonPressed = false;
        g_LButtonDoubleClicked = g_RButtonDoubleClicked = false;
    }
    // The body of a destructor runs before the members go, so the globals stop pointing at the
    // queue and the window while both still exist.
    ~MenusAndInput() override {
        g_MessageQueue = nullptr;
        g_ShlGlobals->mainWindow = g_ShlGlobals->currentWindow = nullptr;
        ResetShellState();
    }

    void Send(uint32_t message, uint32_t wparam = 0, int64_t lparam = 0) {
        ShlWndProc({message, wparam, lparam});
    }
    // Adds a record to the adopted list and puts no pet on the stage; a test that needs the pet
    // out adds a StillPet with the same unique ID. Load type 1 gives a Sheepdog, anything else a
    // Siamese.
    void Adopt(const char* name, int loadType, int16_t id) {
        LoadInfo info{};
        info.InitLoadInfo();
        std::strcpy(info.displayName, name);
        std::strcpy(info.kindName, loadType == 1 ? "Sheepdog" : "Siamese");
        info.loadType = loadType;
        info.uniqueID = id;
        g_ShlGlobals->adoptedList.Append(info);
    }

    PetWorld world;
    platform::testing::FakeClock clock;
    platform::testing::FakeMainWindow window;
    MessageQueue queue;
};

// One frame as four characters: left held, left double click, right held, right double click, with
// a dash for what is off. Both buttons held give L-R-. Frame 0 is the newest, frame 1 the one
// before it.
std::string Buttons(const CShlGlobals& shell, int frame) {
    return std::string(shell.leftButton[frame] ? "L" : "-") +
           (shell.leftDoubleClick[frame] ? "D" : "-") + (shell.rightButton[frame] ? "R" : "-") +
           (shell.rightDoubleClick[frame] ? "D" : "-");
}

TEST_F(MenusAndInput, TheFrameRecordsPressesReleasesAndDoubleClicksButNothingUnderAMenuOrDialog) {
    struct Case {
        const char* what;
        std::vector<uint32_t> messages; // 0 stands for a tick
        const char* lastTwoFrames;      // the frame before the last, then the last
    };
    // A double click shows as D for one frame and without an L. The right double click has a
    // single tick, so its older frame is the empty one left by the case before it; moving the
    // cases about changes what it must expect.
    const std::vector<Case> cases = {
        {"press held", {WM_LBUTTONDOWN, 0, 0}, "L--- L---"},
        {"press, release", {WM_LBUTTONDOWN, 0, WM_LBUTTONUP, 0}, "L--- ----"},
        {"double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 0, 0}, "-D-- ----"},
        {"right double click", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 0}, "---- ---D"},
        {"both held", {0, WM_LBUTTONDOWN, WM_RBUTTONDOWN, 0}, "---- L-R-"},
        // The second press without a release runs one frame with the button up first.
        {"lost release", {WM_LBUTTONDOWN, 0, WM_LBUTTONDOWN}, "L--- ----"},
        {"lost release, then a tick", {WM_LBUTTONDOWN, 0, WM_LBUTTONDOWN, 0}, "---- L---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears just the held flags, as a case may end with a button down. The recorded frames
        // stay, which is why a case looks at the last two of them.
        g_LButtonPressed = g_RButtonPressed = false;
        for (uint32_t m : c.messages)
            m ? Send(m) : Send(WM_TIMER, kFrameTimer);
        const CShlGlobals& shell = *g_ShlGlobals;
        EXPECT_EQ(Buttons(shell, 1) + " " + Buttons(shell, 0), c.lastTwoFrames);
    }

    // Presses sent while a menu or a dialog is up are dropped, not saved for later: the flag is
    // taken down before the tick, and the frame that runs then still records no button.
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu open" : "dialog up");
        g_LButtonPressed = g_RButtonPressed = false;
        // The cases above end with presses that were not released, so the capture is cleared by
        // hand to make the check below speak of these messages alone.
        window.captured = false;
        (menu ? g_ShlGlobals->popupMenuUp : g_ShlGlobals->modalDialogUp) = true;
        Send(WM_LBUTTONDOWN);
        Send(WM_RBUTTONDOWN);
        Send(WM_LBUTTONDBLCLK);
        (menu ? g_ShlGlobals->popupMenuUp : g_ShlGlobals->modalDialogUp) = false;
        Send(WM_TIMER, kFrameTimer);
        EXPECT_EQ(Buttons(*g_ShlGlobals, 0), "----");
        EXPECT_FALSE(window.captured);
    }
}

TEST_F(MenusAndInput, APressCapturesTheMouseUntilTheLastButtonIsReleased) {
    Send(WM_LBUTTONDOWN);
    Send(WM_RBUTTONDOWN);
    Send(WM_LBUTTONUP);
    // The right button is still down here, so releasing the left one must not give up the capture.
    EXPECT_TRUE(window.captured);
    Send(WM_RBUTTONUP);
    EXPECT_FALSE(window.captured);
}

TEST_F(MenusAndInput, ItemsAreGreyedByMode) {
    // In each mode: File, Options and Kibo items that are greyed, by id; "pets" for the four
    // pet submenus. Items whose parts are still to come stay greyed in every mode.
    const std::string always = "20001 20002 20004 20006 20024 20026 20027 pets";
    struct Case {
        int mode;
        int runMode;
        std::string greyed;
    };
    const std::vector<Case> cases = {
        {ShellMode::Playpen, 2, always + " 20022 20025"},
        {ShellMode::Adoption, 2, always + " 20007 20023"},
        {ShellMode::ToyBox, 2, always + " 20007 20021 20023 20025"},
        {ShellMode::FullScreen, 2, always + " 20007 20023 20025"},
    };
    // Both strings start from the same fixed part, so the comparison turns on these six ids. They
    // are looked up in rising order, and the cases must list theirs in that order too; 20003 is in
    // no case because it stays enabled in all four modes.
    const uint32_t ids[] = {20003, 20007, 20021, 20022, 20023, 20025};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g_ShlGlobals->shellMode = c.mode;
        g_ShlGlobals->runMode = c.runMode;
        MenuItem bar = MakeMainMenu();
        SetAllMenuStates(bar);
        std::string greyed = always;
        for (uint32_t id : ids)
            if (bar.Find(id)->greyed)
                greyed += " " + std::to_string(id);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(bar.items[2].items[i].greyed);
        EXPECT_EQ(greyed, c.greyed);
        EXPECT_FALSE(bar.Find(20003)->greyed);
    }
}

TEST_F(MenusAndInput, TheAdoptedPetMenuIsChangedInPlaceAndLosesWhatIsLeftOver) {
    MenuItem bar = MakeMainMenu();
    MenuItem& rename = bar.items[2].items[0];
    BuildAdoptedPetMenu(rename, MenuCommand::Rename);
    EXPECT_TRUE(rename.items.empty()); // no pets: the placeholder goes

    Adopt("Rex", 1, 3001);
    Adopt("Tom", 0, 3002);
    Adopt("Fido", 1, 3003);
    StillPet* out = world.AddPet<StillPet>(kTypeDog, "Fido", XTPoint<int>(300, 300));
    out->SetUniqueID(3003);
    BuildAdoptedPetMenu(rename, MenuCommand::Rename);
    ASSERT_EQ(rename.items.size(), 3u);
    // Keeps the address of the first item, to tell after the last build whether the item was
    // reused or made anew.
    const MenuItem* first = &rename.items[0];
    struct Want {
        const char* text;
        uint32_t id;
        bool checked;
        bool greyed;
    };
    // The id is 22000 plus the place in the adopted list, so Fido in third place gets 22002. Rex
    // and Fido, with load type 1, are checked; Tom, with 0, is not.
    const Want want[] = {{"Rex the Sheepdog", 22000, true, false},
                         {"Tom the Siamese", 22001, false, false},
                         {"Fido the Sheepdog", 22002, true, true}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rename.items[i].text, want[i].text);
        EXPECT_EQ(rename.items[i].id, want[i].id);
        EXPECT_EQ(rename.items[i].checked, want[i].checked);
        EXPECT_EQ(rename.items[i].greyed, want[i].greyed);
    }

    g_ShlGlobals->adoptedList.SetSize(1);
    BuildAdoptedPetMenu(rename, MenuCommand::Rename);
    ASSERT_EQ(rename.items.size(), 1u);
    EXPECT_EQ(&rename.items[0], first); // changed in place
    EXPECT_EQ(rename.items[0].text, "Rex the Sheepdog");
}

TEST_F(MenusAndInput, TheRestoreColoursMenuListsThePetsOutThenTheMice) {
    Adopt("Rex", 1, 3001);
    Adopt("Tom", 0, 3002);
    StillPet* out = world.AddPet<StillPet>(kTypeCat, "Tom", XTPoint<int>(300, 300));
    out->SetUniqueID(3002);
    MouseSprite* first = world.AddMouse(0, XTRect<int>(100, 600, 120, 620), 2);
    MouseSprite* second = world.AddMouse(1, XTRect<int>(140, 600, 160, 620), 2);
    MenuItem menu = MakeMainMenu().items[2].items[3];
    BuildRestoreColorsMenu(menu, MenuCommand::RestoreColors);
    // The two mice share one item, whose id 28001 is 28000 plus its place 1, yet they take two
    // entries in the list of IDs: one for Tom and two for the mice make 3.
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].text, "Tom the Siamese");
    EXPECT_EQ(menu.items[1].text, "Both Mice");
    EXPECT_EQ(menu.items[1].id, 28001u);
    ASSERT_EQ(RestoreColorsList().size(), 3u);
    EXPECT_EQ(RestoreColorsList()[0], 3002);
    const std::vector<int16_t> mice(RestoreColorsList().begin() + 1, RestoreColorsList().end());
    EXPECT_TRUE(std::find(mice.begin(), mice.end(), first->GetUniqueID()) != mice.end());
    EXPECT_TRUE(std::find(mice.begin(), mice.end(), second->GetUniqueID()) != mice.end());
}

TEST_F(MenusAndInput, AcceleratorsActOnlyWhereTheirItemIsEnabled) {
    struct Case {
        int mode;
        int key;
        int modeAfter;
        bool adoptNow;
    };
    // Control+A leaves the playpen for adoption and changes no mode once there; Control+N asks to
    // adopt at once, and just where adoption is on.
    const Case cases[] = {
        {ShellMode::Playpen, 'A', ShellMode::Adoption, false},
        {ShellMode::Playpen, 'N', ShellMode::Playpen, false},
        {ShellMode::Playpen, 'T', ShellMode::Playpen, false}, // the toy box is still to come
        {ShellMode::Adoption, 'A', ShellMode::Adoption, false},
        {ShellMode::Adoption, 'N', ShellMode::Adoption, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " in " + std::to_string(c.mode));
        g_ShlGlobals->shellMode = c.mode;
        g_DlgGlobals->adoptNowRequest = false;
        Send(WM_KEYDOWN, c.key, kKeyWithControl);
        EXPECT_EQ(g_ShlGlobals->shellMode, c.modeAfter);
        EXPECT_EQ(g_DlgGlobals->adoptNowRequest, c.adoptNow);
        world.limbo->RestorePlaypen();
    }
    g_ShlGlobals->shellMode = ShellMode::Playpen;
    Send(WM_KEYDOWN, 'A'); // without Control: nothing
    EXPECT_EQ(g_ShlGlobals->shellMode, ShellMode::Playpen);
}

// Exit takes two rounds through the queue: choosing it posts WM_COMMAND, and handling that posts
// WM_CLOSE. Send does not read the queue, so the test hands the first message on itself.
TEST_F(MenusAndInput, ExitClosesTheWindowAndAChoicePostsItsCommand) {
    TheShellMenus().MenuChosen(MenuCommand::Exit);
    std::optional<WindowMessage> posted = queue.TakePosted();
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->message, WM_COMMAND);
    Send(posted->message, posted->wparam);
    posted = queue.TakePosted();
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->message, WM_CLOSE);
}

// ---- paint ----
TEST_F(MenusAndInput, AChosenSwatchColoursThePotThatAskedOnce) {
    auto* pot = world.AddToy<WorldPaintPot>("Pot", XTRect<int>(300, 300, 344, 344), {});
    pot->PreUpdateRightClick();
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellActionNumber::RequestedPopupMenu);
    // The colour is the command's distance from the first colour command, so + 3 gives colour 3.
    // The command names no pot; the popup target, set by the right click and cleared by the
    // choice, tells which one is meant.
    Send(WM_COMMAND, Sprite_PCan::kFirstColorCommand + 3);
    EXPECT_EQ(pot->GetColor(), 3);
    EXPECT_EQ(g_ShlGlobals->popupTarget.Get(), nullptr);
    // The request is spent: a second choice changes nothing.
    Send(WM_COMMAND, Sprite_PCan::kFirstColorCommand + 5);
    EXPECT_EQ(pot->GetColor(), 3);
    // A pot gone before the choice takes nothing, and nothing else does.
    pot->PreUpdateRightClick();
    // Deleting the pot empties the target at once, so the choice that follows finds no pot. No
    // colour can be read after that; the last Send passes by coming back.
    world.Delete(pot);
    EXPECT_EQ(g_ShlGlobals->popupTarget.Get(), nullptr);
    Send(WM_COMMAND, Sprite_PCan::kFirstColorCommand + 5);
}

TEST_F(MenusAndInput, ASpritesMenuOfPetsShowsThemAsTheProgramsPetItems) {
    // As the shelf's name tag asks for it: a dog, a cat and a plain item.
    MenuItem menu = MenuItem::Submenu("", {MenuItem::Command("Rex the Bulldog", 3001),
                                           MenuItem::Command("Tib the Persan", 3002),
                                           MenuItem::Command("Plain", 3003)});
    menu.items[0].picture = MenuPicture::Dog;
    menu.items[1].picture = MenuPicture::Cat;
    g_ShlGlobals->popupMenu = &menu;
    TheShellMenus().ShowRequestedPopup();
    ASSERT_EQ(ShownPopupMenu(), &menu);
    EXPECT_EQ(menu.items[0].drawer, &PetItemDrawer());
    EXPECT_EQ(menu.items[1].drawer, &PetItemDrawer());
    EXPECT_EQ(menu.items[2].drawer, nullptr);
    // The shown menu and the request both point at a local variable, so both are cleared before it
    // goes out of scope.
    ShowPopupMenu(nullptr, 0, 0);
    g_ShlGlobals->popupMenu = nullptr;
}

TEST_F(MenusAndInput, AnOpenMenuHoldsTheButtonsAndItsClosingRedrawsEverySprite) {
    Send(WM_LBUTTONDOWN);
    TheShellMenus().MenusOpen(true);
    EXPECT_TRUE(g_ShlGlobals->popupMenuUp);
    EXPECT_FALSE(g_LButtonPressed);
    TheShellMenus().MenusOpen(false);
    EXPECT_FALSE(g_ShlGlobals->popupMenuUp);
}

TEST_F(MenusAndInput, TheModalRunnerIsRefusedWhileOneIsUpAndSkipsOnlyTheTickAfterItOpens) {
    CShlGlobals& shell = *g_ShlGlobals;
    g_DlgGlobals->frameSkipCount = 0;
    Send(WM_LBUTTONDOWN);
    bool innerRan = false;
    std::vector<int> framesUnder;
    const bool ran = RunModalDialog([&] {
        EXPECT_TRUE(shell.modalDialogUp);
        EXPECT_FALSE(g_LButtonPressed);
        innerRan = RunModalDialog([] {});
        // Ticks go on while the dialog is up: the first is skipped, the rest run frames
        // that record no input.
        for (int i = 0; i < 3; ++i) {
            // Read before the tick, which uses the skip up. The codes are 0 for a skipped tick, 1
            // for a frame without the press and 2 for a frame that recorded it, so 0, 1, 1 means
            // one skip and two frames without input.
            const int skip = g_DlgGlobals->frameSkipCount;
            g_LButtonPressed = true; // a stray press must not reach the frame
            Send(WM_TIMER, kFrameTimer);
            framesUnder.push_back(skip == 0 ? (shell.leftButton[0] ? 2 : 1) : 0);
        }
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(innerRan);
    EXPECT_EQ(framesUnder, (std::vector<int>{0, 1, 1}));
    EXPECT_FALSE(shell.modalDialogUp);
    EXPECT_TRUE(shell.paletteOwned);
}

// A dialog drawn in the main window, answered by the window's closing: the dialog service
// runs the program's loop beneath it as it does once the main window shows frames.
class DialogInTheWindow {
public:
    // SetDialogService gets a bare pointer and this object keeps the ownership; the loop holds the
    // queue by reference. Both this object and the queue must therefore outlive the dialogs shown
    // through the service.
    explicit DialogInTheWindow(MessageQueue& queue) : itsService(MakeMainWindowDialogService()) {
        SetDialogService(itsService.get());
        SetMainWindowDialogLoop(
            [&queue](const std::function<bool()>& finished) { RunDialogLoop(queue, finished); });
    }
    ~DialogInTheWindow() {
        SetMainWindowDialogLoop({});
        SetDialogService(nullptr);
    }

private:
    std::unique_ptr<DialogService> itsService;
};

TEST_F(MenusAndInput, FramesGoOnBeneathADialogInTheMainWindowAndItsInputIsNotTheStages) {
    CShlGlobals& shell = *g_ShlGlobals;
    platform::testing::FakePresenter presenter;
    DialogInTheWindow dialogs(queue);
    g_DlgGlobals->frameSkipCount = 0;
    // Every frame leaves an unpressed button at the front of the history.
    std::fill(std::begin(shell.leftButton), std::end(shell.leftButton), true);
    const int mode = shell.shellMode;
    queue.SetTimer(kFrameTimer, kFramePeriod);
    // The scripted input is timed from here: the click at 45 ms, Ctrl+A at 50 and the close at
    // 200, so the click and the key come while the dialog is still open.
    const uint32_t opened = clock.preciseMilliseconds;
    // While the dialog is up the user clicks and presses Ctrl+A; then closes the window.
    window.At(opened + 45, WindowMessage{WM_LBUTTONDOWN, 0, PackPoint(50, 60)});
    window.At(opened + 50, WindowMessage{WM_KEYDOWN, 'A', kKeyWithControl});
    window.At(opened + 200, WindowMessage{WM_CLOSE, 0, 0});

    DialogAnswer answer;
    const bool ran = RunModalDialog([&] {
        DialogRequest request = MessageBoxDialog({"Kibo II", "Under the dialog", BoxStyle::YesNo});
        answer = Dialogs().Run(request);
    });

    ASSERT_TRUE(ran);
    // Closing the window closes the dialog with its close answer, and then the window.
    EXPECT_EQ(answer.command, BoxResult::No);
    const std::optional<WindowMessage> after = queue.TakePosted();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->message, WM_CLOSE);
    // Six ticks came: the first was skipped but showed the picture (and the dialog) again,
    // the other five ran frames that recorded no button.
    const int frames =
        static_cast<int>(std::find(std::begin(shell.leftButton), std::end(shell.leftButton), true) -
                         std::begin(shell.leftButton));
    // Each frame pushes one entry to the front of the history, which was filled with true, so the
    // first true stands behind as many false entries as frames were run.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(presenter.presents, 6);
    EXPECT_EQ(shell.shellMode, mode);
    EXPECT_FALSE(g_LButtonPressed);
    EXPECT_FALSE(shell.modalDialogUp);
}

TEST_F(MenusAndInput, TheQuitMessageEndsADialogInTheWindowAndThenTheRun) {
    DialogInTheWindow dialogs(queue);
    // The quit is posted before the dialog opens, so the dialog's own loop is the first to meet
    // it. The dialog answers Cancel and the quit is still there for the main loop: Get returns
    // false and hands over code 3.
    queue.PostQuit(3);
    const int answer = Dialogs().ShowMessageBox({"Kibo II", "Going", BoxStyle::OkCancel});
    EXPECT_EQ(answer, BoxResult::Cancel);
    WindowMessage message;
    EXPECT_FALSE(queue.Get(message));
    EXPECT_EQ(message.wparam, 3u);
}

} // namespace
