#include "platform/SystemColors.h"

namespace platform {
namespace {

constexpr SystemColor kScheme[kSystemColorCount] = {
    {192, 192, 192}, // active border
    {0, 0, 128},     // active caption
    {128, 128, 128}, // application workspace
    {0, 128, 128},   // desktop background
    {192, 192, 192}, // button face
    {255, 255, 255}, // button highlight
    {128, 128, 128}, // button shadow
    {0, 0, 0},       // button text
    {255, 255, 255}, // caption text
    {128, 128, 128}, // grey text
    {0, 0, 128},     // highlight
    {255, 255, 255}, // highlight text
    {192, 192, 192}, // inactive border
    {128, 128, 128}, // inactive caption
    {192, 192, 192}, // inactive caption text
    {192, 192, 192}, // menu
    {0, 0, 0},       // menu text
    {192, 192, 192}, // scroll bar
    {255, 255, 255}, // window
    {0, 0, 0},       // window frame
    {0, 0, 0},       // window text
};

} // namespace

SystemColor GetSystemColor(int which) {
    if (which < 0 || which >= kSystemColorCount)
        return {0, 0, 0};
    return kScheme[which];
}

SystemColor GetReservedPaletteColor(int entry) {
    switch (entry) {
    case 8:
        return {192, 220, 192};
    case 9:
        return {166, 202, 240};
    case 246:
        return {255, 251, 240};
    case 247:
        return {160, 160, 164};
    default:
        return {0, 0, 0};
    }
}

} // namespace platform
