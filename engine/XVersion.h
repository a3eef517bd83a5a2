#pragma once
// The interface version that the program and every plug-in module are built against, and
// its text form.

#include <string>

// Bits 28-31 release stage, 24-27 major, 16-23 minor, 8-15 revision, 0-7 build.
constexpr int kInterfaceVersion = 0x41000104;

// "major.minor.revision" ("%d.%02d.%02d"), followed without a blank by a stage letter
// (1 d, 2 a, 3 b, 4 g, any other ?) and the build number when the stage bits are not 0:
// 0x41000104 gives "1.00.01g4", 0x01000104 "1.00.01". out holds at least 16 characters.
void MakeVersionString(char* out, int version);
std::string MakeVersionString(int version);
