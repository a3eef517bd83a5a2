/*
 * Checks how an error code and its parameters become a message box, and what state is left
 * afterwards. A report either shows its box at once and returns the answer or, with true as its
 * first argument, stores the error, sets pendingShellAction and returns -2 so that a later call
 * can show it. A result of -1 means that no box appeared. TestWorld records the requests in
 * dialogs.shown and plays back answers queued with AnswerNext, so an answer has to be queued
 * before the call that asks for it.
 */
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XMessages.h"
#include "engine/XStrings.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

class Messages : public ::testing::Test {
protected:
    Messages() {
        world.InstallProgramStrings();
        world.CreateGlobals();
        // The hook counts its calls in the fixture, which lets a test tell that one box led to
        // exactly one redraw.
        SetRedrawAfterBox([this] { ++redraws; });
    }
    TestWorld world;
    int redraws = 0;
};

} // namespace

TEST_F(Messages, ErrorBoxShowsCaptionLeadInAndMessageWithBothParameters) {
    XApex::SetParam1("/pets/Rex.pet");
    // The file-not-found text has room for one parameter only, so this word must not turn up in
    // the box.
    XApex::SetParam2("ignored");
    XApex::theirError = ErrFileNotFound;
    // Set beforehand so that the check below proves the box resets it.
    g_LButtonPressed = true;
    EXPECT_EQ(ShowFatalError(), BoxResult::Ok);

    // ASSERT stops the test here if nothing was shown; the reference taken next would otherwise
    // index an empty vector.
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    const DialogRequest& box = world.dialogs.shown[0];
    EXPECT_EQ(box.caption, "Kibo II Error");
    EXPECT_EQ(box.text, "Sorry, Kibo II could not run because of the following error:  "
                        "File Not Found\n\r\n\rFile = /pets/Rex.pet.  This may be caused by low "
                        "memory or lack of hard disk space.");
    EXPECT_EQ(box.icon, BoxIcon::Stop);
    EXPECT_TRUE(box.topmost);

    // Showing the box moves the code from theirError to lastClearedError, so the same error is not
    // reported again.
    EXPECT_EQ(XApex::theirError, ErrNone);
    EXPECT_EQ(XApex::lastClearedError, ErrFileNotFound);
    // openBoxCount reads 0 once the call has returned, while boxShown stays set.
    EXPECT_EQ(g_ShlGlobals->openBoxCount, 0);
    EXPECT_TRUE(g_ShlGlobals->boxShown);
    EXPECT_EQ(g_DlgGlobals->frameSkipCount, 1);
    EXPECT_FALSE(g_LButtonPressed);
    EXPECT_EQ(redraws, 1);
}

TEST_F(Messages, ReportShowsNowWithTheStopIconOrDefersAPlainBox) {
    EXPECT_EQ(ReportErrorStr(false, ErrDataCorruption, "Dog.bhd", 5527, 5528), BoxResult::Ok);
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_EQ(world.dialogs.shown[0].caption, "Error Loading Adopted Kibo");
    EXPECT_EQ(world.dialogs.shown[0].text, "Error while trying to load Adopted Kibo file:  "
                                           "Data Corruption\n\r\n\rFile = Dog.bhd");
    EXPECT_EQ(world.dialogs.shown[0].icon, BoxIcon::Stop);

    // Deferred: the list of boxes stays at one and the code stays in theirError, because the later
    // call needs it to build the text. The number 256 is kept as well and appears in that text.
    EXPECT_EQ(ReportErrorNum(true, ErrTooManyPhotos, 256, 5516, 5513), -2);
    EXPECT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellAction::DeferredError);
    EXPECT_EQ(XApex::theirError, ErrTooManyPhotos);

    // The frame driver shows it after the frame: a plain box.
    EXPECT_EQ(ShowDeferredError(), BoxResult::Ok);
    ASSERT_EQ(world.dialogs.shown.size(), 2u);
    EXPECT_EQ(world.dialogs.shown[1].caption, "Kibo II Photo");
    EXPECT_EQ(world.dialogs.shown[1].text,
              "Sorry:  You cannot Auto Save more than 256 Kibo II photos.  Please delete some "
              "to make more room.");
    EXPECT_EQ(world.dialogs.shown[1].icon, BoxIcon::None);
    // The pending error is cleared only now that its box has been shown.
    EXPECT_EQ(XApex::theirError, ErrNone);
}

TEST_F(Messages, TwoParameterReportAndTheAnswerOfTheBox) {
    world.dialogs.AnswerNext(BoxResult::Cancel);
    // The parameters fill the text in order: "5" becomes the Windows error and "Rex" the name. The
    // answer of the box is handed back unchanged.
    EXPECT_EQ(ReportErrorStr2(false, ErrCopyPet, "5", "Rex", 5537, 5538, BoxStyle::OkCancel),
              BoxResult::Cancel);
    EXPECT_EQ(world.dialogs.shown[0].text,
              "An error occurred while trying to copy a Kibo file:  Windows error (5) while "
              "trying to copy a kibo. The kibo named Rex was not copied.");
}

TEST_F(Messages, ScreenSaverSuppressesEveryBox) {
    // The first pass sets only screenSaverRunning and the second only launchedAsSaver, so either
    // flag is shown to be enough by itself.
    for (int which = 0; which < 2; ++which) {
        g_ShlGlobals->screenSaverRunning = which == 0;
        g_SSvGlobals->launchedAsSaver = which == 1;
        XApex::theirError = ErrFileNotFound;
        EXPECT_EQ(ShowFatalError(), -1);
        // A suppressed error box leaves the error pending, unlike one that was shown.
        EXPECT_EQ(XApex::theirError, ErrFileNotFound);
        EXPECT_EQ(ReportError(false, ErrNeed256Colours, 5500, 5501), -1);
        vlbool showAgain = true;
        EXPECT_EQ(ReportWarning(false, ErrEightBitSoundCard, 5535, 5513, &showAgain, 0, nullptr,
                                nullptr, 0),
                  -1);
        EXPECT_EQ(ShowWarningDialog(0), -1);
        EXPECT_EQ(ShowFormattedMessage(nullptr, 5500, 5500, 0), -1);
    }
    EXPECT_TRUE(world.dialogs.shown.empty());
}

TEST_F(Messages, NoShellSettingsNoErrorBox) {
    // The pointer is saved and put back by hand. The checks in between are EXPECT, not ASSERT, so
    // a failed one does not return before the last line.
    CShlGlobals* shell = g_ShlGlobals;
    g_ShlGlobals = nullptr;
    XApex::theirError = ErrFileNotFound;
    EXPECT_EQ(ShowFatalError(), -1);
    EXPECT_TRUE(world.dialogs.shown.empty());
    g_ShlGlobals = shell;
}

TEST_F(Messages, SilencedWarningReturnsAtOnceAndClearsTheError) {
    // False on entry means the message was silenced earlier. The call then returns -1 as under the
    // screen saver, but counts the error as dealt with and clears it.
    vlbool showAgain = false;
    EXPECT_EQ(ReportWarning(false, ErrAdoptedFolderChanged, 5532, 5533, &showAgain, 0, nullptr,
                            nullptr, 0),
              -1);
    EXPECT_TRUE(world.dialogs.shown.empty());
    EXPECT_EQ(XApex::lastClearedError, ErrAdoptedFolderChanged);
    EXPECT_EQ(XApex::theirError, ErrNone);
}

TEST_F(Messages, WarningDialogTextButtonsAndTheShowAgainFlag) {
    vlbool showAgain = true;
    // 6 is the first button of the dialog and 7 the second.
    world.dialogs.AnswerNext(6, /*checked=*/true);
    EXPECT_EQ(ReportWarning(false, ErrConfirmPetCopy, 5539, 5540, &showAgain,
                            BoxStyle::YesNo | BoxStyle::IconQuestion, "Rex 2", "Rex", 0),
              BoxResult::Yes);
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    const DialogRequest& dialog = world.dialogs.shown[0];
    EXPECT_EQ(dialog.caption, "Kibo II Warning");
    // The two texts fill the message in the order given, the new name first and the name of the
    // original second.
    EXPECT_EQ(dialog.text, " You are about to create a new Kibo named Rex 2 by copying your Kibo "
                           "named Rex into the Adopted Kibo folder. Is this what you want to do?");
    EXPECT_EQ(dialog.checkBoxLabel, "Don't Show this Message Again");
    // The question icon was asked for in the style, yet the request carries none.
    EXPECT_EQ(dialog.icon, BoxIcon::None);
    ASSERT_EQ(dialog.buttons.size(), 2u);
    EXPECT_EQ(dialog.buttons[0].label, "YES");
    EXPECT_EQ(dialog.buttons[1].label, "NO");
    EXPECT_FALSE(showAgain); // checked means never again
    EXPECT_EQ(XApex::lastClearedError, ErrConfirmPetCopy);

    // The checked box above turned the flag off, and a false flag would silence the next call
    // before it asked anything.
    showAgain = true;
    world.dialogs.AnswerNext(7, /*checked=*/false);
    EXPECT_EQ(ReportWarning(false, ErrConfirmPetCopy, 5539, 5540, &showAgain, BoxStyle::YesNo, "A",
                            "B", 0),
              BoxResult::No);
    EXPECT_TRUE(showAgain);
}

TEST_F(Messages, WarningResultsFollowTheStyle) {
    struct Case {
        unsigned style;
        int pressed; // 0: the window was closed
        int result;
        std::vector<std::string> labels;
    };
    // The result depends on button and style together: 6 gives Yes or Ok, 7 gives No or Cancel.
    // Closing the window counts as No for a Yes/No dialog and as Cancel for the others, even where
    // OK is the only button. Topmost changes neither labels nor result, and an icon style alone
    // still gets an OK button.
    const Case cases[] = {
        {BoxStyle::YesNo, 6, BoxResult::Yes, {"YES", "NO"}},
        {BoxStyle::YesNo, 7, BoxResult::No, {"YES", "NO"}},
        {BoxStyle::YesNo, 0, BoxResult::No, {"YES", "NO"}},
        {BoxStyle::OkCancel, 6, BoxResult::Ok, {"OK", "Cancel"}},
        {BoxStyle::OkCancel, 7, BoxResult::Cancel, {"OK", "Cancel"}},
        {BoxStyle::OkCancel | BoxStyle::Topmost, 0, BoxResult::Cancel, {"OK", "Cancel"}},
        {BoxStyle::Ok, 1, BoxResult::Ok, {"OK"}},
        {BoxStyle::IconInformation, 0, BoxResult::Cancel, {"OK"}},
    };
    for (const Case& c : cases) {
        // Emptied for each case so that shown[0] is the dialog of this case.
        world.dialogs.shown.clear();
        world.dialogs.AnswerNext(c.pressed);
        // The null in place of the flag is accepted: the warning is shown with no setting to read
        // or update.
        int result = ReportWarning(false, ErrActiveBackgroundNote, 5539, 5512, nullptr, c.style,
                                   nullptr, nullptr, 0);
        EXPECT_EQ(result, c.result) << "style " << c.style;
        ASSERT_EQ(world.dialogs.shown.size(), 1u);
        std::vector<std::string> labels;
        for (const auto& button : world.dialogs.shown[0].buttons)
            labels.push_back(button.label);
        EXPECT_EQ(labels, c.labels) << "style " << c.style;
    }
}

TEST_F(Messages, DeferredWarningShowsWithOkOnlyAndANumberParameter) {
    vlbool showAgain = true;
    // The OkCancel style does not survive the wait, so the dialog shown later has a single OK
    // button. The number 512 does survive and, as both texts are null, becomes the parameter of
    // the message.
    EXPECT_EQ(ReportWarning(true, ErrAcmUnexpected, 5529, 5513, &showAgain,
                            BoxStyle::OkCancel | BoxStyle::Topmost, nullptr, nullptr, 512),
              -2);
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellAction::DeferredWarning);
    EXPECT_TRUE(world.dialogs.shown.empty());
    EXPECT_EQ(ShowWarningDialog(0), BoxResult::Ok);
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_EQ(world.dialogs.shown[0].caption, "Unable To Decompress Wave Files");
    EXPECT_NE(world.dialogs.shown[0].text.find("Error code (512)."), std::string::npos);
    ASSERT_EQ(world.dialogs.shown[0].buttons.size(), 1u);
    EXPECT_EQ(world.dialogs.shown[0].buttons[0].label, "OK");
}

TEST_F(Messages, LongParametersComposeWithoutOverflow) {
    std::string longName(3000, 'x');
    XApex::SetParam1(longName);
    // Of 3000 characters 1022 are kept, followed by the terminating zero.
    EXPECT_EQ(std::strlen(XApex::theirErrorParamString1), 1022u);
    // The full name is passed again, so the report has to shorten it too. Finding 1022 characters
    // in the box shows that composing the text cuts nothing further.
    ReportErrorStr(false, ErrFileNotFound, longName.c_str(), 5500, 5501);
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find(std::string(1022, 'x')), std::string::npos);
}

TEST(MessageFormat, ConversionsTakeOnlyTheGivenParameters) {
    EXPECT_EQ(FormatMessageText("%s and %s", "a", "b"), "a and b");
    EXPECT_EQ(FormatMessageText("100%% %s", "sure"), "100% sure");
    // Conversions without a parameter become empty: after "a b" only the three separating blanks
    // remain. The %n writes nothing to memory, as it would in printf.
    EXPECT_EQ(FormatMessageText("%s %s %s %d %n", "a", "b"), "a b   ");
    // Flags and width are read past but not applied, so "a" is not padded to five characters.
    EXPECT_EQ(FormatMessageText("%-5s|", "a"), "a|");
    // A lone percent sign at the end is kept as text, and the unused parameter is ignored.
    EXPECT_EQ(FormatMessageText("ends in %", "a"), "ends in %");
}

TEST_F(Messages, FormattedMessageSkipsAFrameAndLeavesTheError) {
    // An unrelated error is left pending to show that a plain message neither reports nor clears
    // it.
    XApex::theirError = ErrBadFrame;
    world.dialogs.AnswerNext(BoxResult::Yes);
    // The message id comes before the caption id here. 5516 gives the same caption as in the photo
    // report above, where it is passed ahead of the lead-in.
    EXPECT_EQ(ShowFormattedMessage(nullptr, 5632, 5516, BoxStyle::YesNo, "256"), BoxResult::Yes);
    EXPECT_EQ(world.dialogs.shown[0].caption, "Kibo II Photo");
    EXPECT_EQ(world.dialogs.shown[0].text,
              "You cannot Auto Save more than 256 Kibo II photos.  Please delete some to make "
              "more room.");
    EXPECT_EQ(XApex::theirError, ErrBadFrame);
    EXPECT_EQ(g_DlgGlobals->frameSkipCount, 1);
    EXPECT_EQ(redraws, 1);
}
