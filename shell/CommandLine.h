#pragma once
// The program's switches, read from one command-line string as the program was written to
// read them: "/s" or "-s" with the saver window's number (screen saver, "/sp" with password
// checking), "/f" full screen, "/a" full screen or active background.

#include <string>
#include <vector>

namespace StartRequest {
constexpr int None = 0;
constexpr int ScreenSaver = 2;
constexpr int FullScreen = 3;
constexpr int FullScreenOrActiveBackground = 4;
} // namespace StartRequest

// The arguments (without the program's name and its own --root option) joined by single
// blanks, as the one command-line string the switches are read from.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The start request of the command line; a screen-saver switch also sets the screen-saver
// settings' run-as-saver flag, password flag and saver window.
int ParseCommandLine(const std::string& commandLine);
