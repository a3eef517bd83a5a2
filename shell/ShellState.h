#pragma once
// The shell's own program-wide state around start-up, the message loop and shut-down, and
// the posting of messages to the main window.

#include "engine/XStruct.h"
#include "platform/WindowMessages.h"

#include <cstdint>

namespace platform {
class MessageQueue;
}

// Shut-down was asked for: no more frames run.
extern vlbool g_WantToQuit;
// Raised while the program is starting, switching modes or ending: window moves are not
// recorded and activation changes no mode meanwhile.
extern int theTransitioning;

// What shut-down saves depends on how far start-up got.
namespace StartUpStage {
constexpr int Entry = 0;
constexpr int SettingsLoaded = 1;
constexpr int LoopReached = 2;
} // namespace StartUpStage

struct ShellRunState {
    int startUpStage = StartUpStage::Entry;
    vlbool firstActivation = true; // cleared by the first activation in the loop
    vlbool loopRunning = false;
    vlbool quitAtOnce = false; // the run ends without shut-down
    int startRequest = 0;      // from the command line: 0, 2, 3 or 4
};
extern ShellRunState g_ShellRun;

// The window thread's queue while the main window exists; null otherwise.
extern platform::MessageQueue* g_MessageQueue;

// Posts a message to the main window (dropped, with a trace line, when there is none).
void PostShellMessage(const platform::WindowMessage& message);
// Ends the message loop once the messages posted before are handled.
void PostQuitMessage(uint32_t code);

// Back to the state at entry (start-up begins with it; tests reset with it).
void ResetShellState();
