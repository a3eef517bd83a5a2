#pragma once
// What the engine asks of the system: the calendar date, the developer key test, the
// window-size constants and the line reader for numbers in text files.

#include "engine/XStruct.h"

#include <cstdint>
#include <sstream>
#include <string>

// Seconds since 1970 for the date windows of banners.
struct XDate {
    int64_t time = 0; // calendar seconds; 64-bit so that dates after 2038 hold

    // Today at midnight, with the day, month (1 = January) and year (four digits)
    // replaced where they are above 0.
    void SetDate(int month, int day, int year);
};

// True only when the developer key commands are switched on, the program has the
// keyboard and the key is down now.
vlbool KeyIsPressed(int virtualKey);

// The program runs on the NT-like family of systems.
vlbool IsWindowsNT();

// The playpen window's frame around the stage, and its smallest and default sizes.
extern const int FRAME_WIDTH;
extern const int FRAME_HEIGHT;
extern const int MIN_TRACK_WIDTH;
extern const int MIN_TRACK_HEIGHT;
extern const int DEFAULT_WIDTH;
extern const int DEFAULT_HEIGHT;

// An input stream over one text line, read for whitespace-separated numbers.
class myistrstream : public std::istringstream {
public:
    explicit myistrstream(const char* line) : std::istringstream(std::string(line)) {}
    explicit myistrstream(const std::string& line) : std::istringstream(line) {}
};
