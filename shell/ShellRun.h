#pragma once
// One run of the program from the settings objects to their end: start-up, the message
// loop and shut-down. What start-up makes lives here until shut-down frees it.

#include "platform/MainWindow.h"
#include "platform/MessageQueue.h"
#include "shell/PetModule.h"

#include <memory>
#include <string>

namespace platform {
class SingleInstance;
}

struct ShellRunParts {
    platform::MainWindowMaker makeWindow;
    platform::SingleInstance* instance = nullptr; // listens for second copies; may be null
    std::unique_ptr<platform::MainWindow> window;
    std::unique_ptr<platform::MessageQueue> queue;
    std::unique_ptr<PetModule> module;
};

// The start-up sequence up to the message loop. False when the user chose not to go on
// (shut-down then runs at once, quietly); a numbered error ends it early by being thrown.
bool StartUpShell(ShellRunParts& parts, const std::string& commandLine);

// The message loop: every message to the window procedure until the quit message, whose
// code it returns.
uint32_t RunMessageLoop(ShellRunParts& parts);

// Saves what start-up loaded (as far as it got), frees everything in order and shows a
// pending error last.
void ShutDownShell(ShellRunParts& parts);

// The whole run: start-up, loop, exit pages and shut-down. Returns the exit code: the quit
// message's code, 1 when a numbered error ended the run.
int WinMain(ShellRunParts& parts, const std::string& commandLine);
