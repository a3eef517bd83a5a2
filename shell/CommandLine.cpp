/*
 * Turns the program's arguments into one string and reads a single start switch from its
 * beginning. Only the first two characters choose the request, so "/full" counts as "/f", and
 * letter case doesn't matter there.
 */
#include "shell/CommandLine.h"

#include "engine/CDlgGlobals.h"

#include <cctype>
#include <cstdlib>

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        line += argument;
    }
    return line;
}

int ParseCommandLine(const std::string& commandLine) {
    if (commandLine.empty() || (commandLine[0] != '/' && commandLine[0] != '-'))
        return StartRequest::None;
    const char letter =
        commandLine.size() > 1
            ? static_cast<char>(std::tolower(static_cast<unsigned char>(commandLine[1])))
            : '\0';
    switch (letter) {
    case 's': {
        // A blank anywhere refuses the saver switch, so "/sp" and "123" given as separate
        // arguments yield None. The test comes before the settings are touched, so a refused
        // switch leaves them as they were. "/sp123" sets the password flag and window 123.
        if (commandLine.size() <= 3 || commandLine.find(' ') != std::string::npos)
            return StartRequest::None;
        CSSvGlobals& saver = *g_SSvGlobals;
        saver.launchedAsSaver = true;
        saver.passwordWanted = commandLine.compare(0, 3, "/sp") == 0;
        // The decimal number from the fourth character; strtol stops at the first non-digit
        // and saturates instead of overflowing.
        saver.saverWindow = std::strtol(commandLine.c_str() + 3, nullptr, 10);
        return StartRequest::ScreenSaver;
    }
    case 'f':
        return StartRequest::FullScreen;
    case 'a':
        return StartRequest::FullScreenOrActiveBackground;
    default:
        return StartRequest::None;
    }
}
