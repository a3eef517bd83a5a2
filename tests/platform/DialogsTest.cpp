/*
 * Turns message box styles into dialog requests and compares the buttons, close answer, icon and
 * topmost flag with a table, without opening a window.
 */
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBoxDialog, ButtonsIconAndCloseAnswerFollowTheStyle) {
    struct Case {
        unsigned style;
        std::vector<int> commands;
        int closeCommand;
        BoxIcon icon;
        bool topmost;
    };
    // The close answer is Cancel wherever there is such a button, No for a plain yes or no
    // question, and Abort for the three-way choice. The last row names no button style and still
    // gets Ok, as the first does; its icon, topmost and modal bits must not disturb that.
    const Case cases[] = {
        {BoxStyle::Ok, {BoxResult::Ok}, BoxResult::Ok, BoxIcon::None, false},
        {BoxStyle::OkCancel | BoxStyle::IconInformation,
         {BoxResult::Ok, BoxResult::Cancel},
         BoxResult::Cancel,
         BoxIcon::Information,
         false},
        {BoxStyle::YesNo | BoxStyle::IconQuestion,
         {BoxResult::Yes, BoxResult::No},
         BoxResult::No,
         BoxIcon::Question,
         false},
        {BoxStyle::YesNoCancel,
         {BoxResult::Yes, BoxResult::No, BoxResult::Cancel},
         BoxResult::Cancel,
         BoxIcon::None,
         false},
        {BoxStyle::RetryCancel,
         {BoxResult::Retry, BoxResult::Cancel},
         BoxResult::Cancel,
         BoxIcon::None,
         false},
        {BoxStyle::AbortRetryIgnore,
         {BoxResult::Abort, BoxResult::Retry, BoxResult::Ignore},
         BoxResult::Abort,
         BoxIcon::None,
         false},
        {BoxStyle::IconStop | BoxStyle::Topmost | BoxStyle::TaskModal,
         {BoxResult::Ok},
         BoxResult::Ok,
         BoxIcon::Stop,
         true},
    };
    for (const Case& c : cases) {
        DialogRequest dialog = MessageBoxDialog({"Caption", "Text", c.style});
        std::vector<int> commands;
        for (const DialogButton& button : dialog.buttons)
            commands.push_back(button.command);
        // Comparing whole vectors checks the order and number of the buttons too. The style is
        // printed because the loop goes on after a mismatch.
        EXPECT_EQ(commands, c.commands) << "style " << c.style;
        EXPECT_EQ(dialog.closeCommand, c.closeCommand) << "style " << c.style;
        EXPECT_EQ(dialog.icon, c.icon) << "style " << c.style;
        EXPECT_EQ(dialog.topmost, c.topmost) << "style " << c.style;
        // A plain message box must not ask for a check box.
        EXPECT_TRUE(dialog.checkBoxLabel.empty());
    }
}
