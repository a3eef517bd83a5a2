#pragma once
// Golden pictures for drawing tests: a port's 8-bit pixels compared with a checked-in BMP,
// tests/golden/<name>.bmp, index by index (the colour table is not compared, so a palette
// change never fails a drawing).
//
// KIBO_UPDATE_GOLDEN=1 rewrites the expected pictures instead of comparing, for a change
// that is meant. On a mismatch the actual picture is written to the build's
// Testing/golden folder and the failure says where, and how many pixels differ.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class XDrawPort;

// The whole port against tests/golden/<name>.bmp.
::testing::AssertionResult MatchesGolden(XDrawPort& port, const std::string& name);

// Where the expected pictures live and where mismatching ones are written.
std::filesystem::path GoldenPath(const std::string& name);
std::filesystem::path GoldenActualPath(const std::string& name);
