/*
 * Unpacks a version number's bit fields into text; the buffer overload copies what the string
 * overload builds.
 */
#include "engine/XVersion.h"

#include <cstdio>
#include <cstring>

std::string MakeVersionString(int version) {
    // Unsigned, so the shift by 28 brings down no sign bits: 0x80000000 gives stage 8, shown as ?.
    auto bits = static_cast<unsigned>(version);
    char text[32];
    int length = std::snprintf(text, sizeof text, "%u.%02u.%02u", (bits >> 24) & 0xF,
                               (bits >> 16) & 0xFF, (bits >> 8) & 0xFF);
    if (unsigned stage = bits >> 28) {
        constexpr char kStageLetters[] = "?dabg";
        char letter = stage < 5 ? kStageLetters[stage] : '?';
        std::snprintf(text + length, sizeof text - length, "%c%u", letter, bits & 0xFF);
    }
    return text;
}

void MakeVersionString(char* out, int version) {
    std::string text = MakeVersionString(version);
    // At longest 15.255.255g255: 14 characters plus the terminator.
    std::memcpy(out, text.c_str(), text.size() + 1);
}
