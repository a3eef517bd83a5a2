/*
 * Holds the run state and hands messages to the window's queue; with no queue, a quit request is
 * dropped without a trace line.
 */
#include "shell/ShellState.h"

#include "engine/XTrace.h"
#include "platform/MessageQueue.h"

vlbool g_WantToQuit = false;
int theTransitioning = 1;
ShellRunState g_ShellRun;
platform::MessageQueue* g_MessageQueue = nullptr;

void PostShellMessage(const platform::WindowMessage& message) {
    if (!g_MessageQueue) {
        XTrace("message %u posted with no main window; dropped", message.message);
        return;
    }
    g_MessageQueue->Post(message);
}

void PostQuitMessage(uint32_t code) {
    if (g_MessageQueue)
        g_MessageQueue->PostQuit(code);
}

// Leaves g_MessageQueue alone, as it follows the window's life.
void ResetShellState() {
    g_WantToQuit = false;
    theTransitioning = 1;
    g_ShellRun = ShellRunState{};
}
