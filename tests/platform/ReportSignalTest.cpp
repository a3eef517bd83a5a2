// SIGUSR1 asks for one report of the pets' places and leaves the program running.
#include "platform/ReportSignal.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(ReportSignal, EachSignalAsksForOneReport) {
    platform::WatchReportSignal();
    platform::WatchReportSignal(); // a second install changes nothing
    EXPECT_FALSE(platform::TakeReportRequest());
    // Two signals before the frame takes them ask for one report.
    std::raise(SIGUSR1);
    std::raise(SIGUSR1);
    EXPECT_TRUE(platform::TakeReportRequest());
    EXPECT_FALSE(platform::TakeReportRequest());
    std::raise(SIGUSR1);
    EXPECT_TRUE(platform::TakeReportRequest());
}
