/*
 * A SIGUSR1 handler sets one atomic flag, and TakeReportRequest reads and clears it in a single
 * exchange, so signals that arrive between two calls merge into one request.
 */
#include "platform/ReportSignal.h"

#include <atomic>
#include <csignal>
#include <mutex>

namespace platform {
namespace {

std::atomic<bool> s_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnReportSignal(int) {
    s_requested.store(true, std::memory_order_relaxed);
}

} // namespace

void WatchReportSignal() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = OnReportSignal;
        sigemptyset(&action.sa_mask);
        // Asks for interrupted system calls to resume where they can, instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &action, nullptr);
    });
}

bool TakeReportRequest() {
    return s_requested.exchange(false, std::memory_order_relaxed);
}

} // namespace platform
