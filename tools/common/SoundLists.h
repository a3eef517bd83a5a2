#pragma once
// What the tools say about a creature's sounds: the waves a sound list names, as the
// program names them, and how long each plays. Both read through the program's own
// loader, so a wave is found as the program finds it (by base name in the sound
// libraries), provided the session opened them.

#include <optional>
#include <string>
#include <vector>

// The list's waves in slot order, each as "\<sounds root path>\<line>"; nothing when the
// list can't be read or does not start with "Sounds root path=".
std::optional<std::vector<std::string>> SoundListWaves(const std::string& listPath);

// The base name of a wave's path ("DOG_BARK_03").
std::string WaveBaseName(const std::string& wavePath);

// A file's bytes found as the program finds a wave (the sound libraries, then the
// folders); nothing when it can't be found.
std::optional<std::vector<unsigned char>> ProgramFileBytes(const std::string& path);

// How long the wave plays at its own rate, in seconds; nothing when it can't be found or
// read.
std::optional<double> WaveSeconds(const std::string& wavePath);
