/*
 * Sends one formatted line through a temporary sink and checks its category and its text, which
 * arrives without the trailing newline.
 */
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(Trace, SinkReceivesFormattedLinesWithTheirCategory) {
    std::vector<std::pair<TraceCategory, std::string>> lines;
    SetTraceSink([&](TraceCategory category, std::string_view line) {
        lines.emplace_back(category, std::string(line));
    });
    TraceLine(TraceCategory::Files, "%s -> %d\n", "\\Art\\pal.out", 7);
    // The sink refers to the local vector, so it is removed before that vector ends.
    SetTraceSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, TraceCategory::Files);
    EXPECT_EQ(lines[0].second, "\\Art\\pal.out -> 7");
}
