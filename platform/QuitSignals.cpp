/*
 * Turns SIGTERM and SIGINT into bytes in a pipe that a loop can poll. The first request for the
 * descriptor installs the handler, which calls the handler it displaced and then writes one byte.
 * TakeQuitSignal drains the pipe, so several signals between two calls count as one.
 */
#include "platform/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

int s_pipe[2] = {-1, -1};
struct sigaction s_ours {};
struct sigaction s_previous[2]{};

void OnQuitSignal(int signal) {
    // The signal may interrupt code that is about to look at errno, so the value is restored at
    // the end.
    const int savedErrno = errno;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] != signal)
            continue;
        const struct sigaction& previous = s_previous[i];
        // With SA_SIGINFO set, the stored function takes three arguments and must not be called
        // through sa_handler.
        const bool handled = (previous.sa_flags & SA_SIGINFO) == 0 &&
                             previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN;
        if (handled) {
            previous.sa_handler(signal);
            // SDL's handler puts itself back in place: this one stays in front of it.
            sigaction(signal, &s_ours, nullptr);
        }
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t wrote = write(s_pipe[1], &byte, 1); // a full pipe says enough
    errno = savedErrno;
}

void Install() {
    // Non-blocking mode keeps the handler's write from stalling and lets the draining read loop
    // end.
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    s_ours.sa_handler = OnQuitSignal;
    sigemptyset(&s_ours.sa_mask);
    for (int signal : kSignals)
        sigaddset(&s_ours.sa_mask, signal);
    s_ours.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        // Saved before the switch, since the new handler reads it as soon as it runs.
        sigaction(kSignals[i], nullptr, &s_previous[i]);
        // A signal the program was started to ignore stays ignored.
        if (s_previous[i].sa_handler != SIG_IGN || (s_previous[i].sa_flags & SA_SIGINFO))
            sigaction(kSignals[i], &s_ours, nullptr);
    }
}

} // namespace

int QuitSignalDescriptor() {
    static std::once_flag installed;
    std::call_once(installed, Install);
    return s_pipe[0];
}

bool TakeQuitSignal() {
    const int descriptor = QuitSignalDescriptor();
    if (descriptor < 0)
        return false;
    bool arrived = false;
    char bytes[16];
    while (read(descriptor, bytes, sizeof bytes) > 0)
        arrived = true;
    return arrived;
}

} // namespace platform
