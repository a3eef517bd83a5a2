// The program palette and the tables that relate colours to palette indices.
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XPath.h"
#include "platform/SystemColors.h"

#include <cstdio>
#include <cstring>
#include <string>

tagBIGBITMAPHEADER XAbstractDraw::theirIdealBitmap;

// Stays false until CreatePalette has filled every entry; until then GetPalette returns null.
// Setting it last means later calls return at once and leave the colours alone.
vlbool XDrawPort::theirPaletteMade = false;
// These four values must agree: the ramp begins at 10 and holds 14 groups of 10, so it ends just
// before 10 + 14 * 10 = 150. theirTopRampColor is therefore the first index past the ramp, not its
// last.
int XDrawPort::theirBaseColorOffset = 10;
int XDrawPort::theirColorGroupSize = 10;
int XDrawPort::theirNumColorGroups = 14;
int XDrawPort::theirTopRampColor = 150;
// An empty table means "not built yet", and the lookups test for that. Both this and the ramp
// table hold 4096 entries, one for each 12-bit colour code.
std::vector<unsigned char> XDrawPort::sITable;
std::vector<unsigned char> XDrawPort::s_ITableRamp;
vlarray<unsigned char, 256> XDrawPort::sColorIndexTranslateTable;
std::vector<unsigned char> XDrawPort::sVGATable;
uint32_t XDrawPort::sScreenColors[256];

namespace {

// Just above the largest distance two colours can have, 3 * 255 * 255 = 195075 against 196608, so
// the first colour compared is always accepted.
constexpr int kStartDistance = 0x30000;
constexpr int kBmpFileHeader = 14;
constexpr int kBmpInfoHeader = 40;

void SetEntry(int index, uint8_t red, uint8_t green, uint8_t blue) {
    RGBQuad& entry = XAbstractDraw::theirIdealBitmap.colors[index];
    entry.red = red;
    entry.green = green;
    entry.blue = blue;
    entry.reserved = 0;
}

// The square of the straight-line distance. The root isn't needed, since the results are only
// compared with each other.
int Distance(const XRGBColor& a, const RGBQuad& b) {
    int red = a.red - b.red;
    int green = a.green - b.green;
    int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// Red is in the low four bits, green in the middle four and blue in the high four. Multiplying by
// 17 stretches 0..15 over the full 0..255: code 0x0F8 gives red 136, green 255, blue 0.
XRGBColor CodeColor(int code) {
    return XRGBColor{static_cast<uint8_t>((code & 15) * 17),
                     static_cast<uint8_t>(((code >> 4) & 15) * 17),
                     static_cast<uint8_t>(((code >> 8) & 15) * 17)};
}

// The nearest palette index from first to last; the lowest wins a tie.
unsigned char Nearest(const XRGBColor& colour, int first, int last) {
    int best = kStartDistance;
    int bestIndex = first;
    for (int i = first; i <= last; ++i) {
        int distance = Distance(colour, XAbstractDraw::theirIdealBitmap.colors[i]);
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    return static_cast<unsigned char>(bestIndex);
}

bool LoadPaletteBitmap() {
    XMemory file;
    if (file.XLoadFromFile("\\Art\\palette.bmp", "rb", 0, false) != ErrNone)
        return false;
    // The colour table is read at a fixed offset of 54 bytes, so the file needs at least 54 + 1024
    // = 1078 bytes for the loop to stay inside it.
    if (file.GetSize() < kBmpFileHeader + kBmpInfoHeader + 1024)
        return false;
    auto* bytes = static_cast<const unsigned char*>(file.XLock());
    for (int i = 0; i < 256; ++i) {
        const unsigned char* entry = bytes + kBmpFileHeader + kBmpInfoHeader + 4 * i;
        // A bitmap's colour table stores blue first, then green and red, hence the reversed order.
        SetEntry(i, entry[2], entry[1], entry[0]);
    }
    file.XUnlock();
    return true;
}

// The text palette: three lines of heading, then a line per entry whose first three
// characters are skipped before its red, green and blue in hexadecimal.
void LoadPaletteText() {
    XMemory file;
    file.XLoadFromFile("\\Art\\pal.out", "rt", 0, true);
    char line[256];
    for (int i = 0; i < 3; ++i)
        file.fgets(line, sizeof line - 1);
    for (int i = 0; i < 256; ++i) {
        // When the text ends early, the remaining entries keep what they held before.
        if (!file.fgets(line, sizeof line - 1))
            break;
        unsigned red = 0, green = 0, blue = 0;
        // The length test keeps line + 3 inside the text. A number that can't be read stays 0, so
        // a short or unreadable line gives black.
        if (std::strlen(line) > 3)
            std::sscanf(line + 3, "%x%x%x", &red, &green, &blue);
        SetEntry(i, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                 static_cast<uint8_t>(blue));
    }
}

} // namespace

// Fills the palette once: first the colours from the bitmap, or from the text when the bitmap
// can't be used, then the system's colours on top. That order matters, because the files supply
// all 256 entries and would overwrite the system's.
void XDrawPort::CreatePalette() {
    if (theirPaletteMade)
        return;
    if (g_ShlGlobals) {
        g_ShlGlobals->screenDepth = 32;
        if (!g_ShlGlobals->rootPath[0])
            g_ShlGlobals->LoadGlobalsNeededForSSV();
    }
    if (!LoadPaletteBitmap())
        LoadPaletteText();
    // The system's reserved colours, then black and white at the ends. The art indices
    // keep their colours: the palette is made as for an 8-bit screen.
    for (int entry : {8, 9, 246, 247}) {
        platform::SystemColor colour = platform::GetReservedPaletteColor(entry);
        SetEntry(entry, colour.red, colour.green, colour.blue);
    }
    SetEntry(0, 0, 0, 0);
    SetEntry(255, 255, 255, 255);
    platform::SystemColor highlight = platform::GetSystemColor(Highlight);
    // The highlight colour is read only here, so a later change of the system's colours doesn't
    // reach an already made palette.
    SetEntry(243, highlight.red, highlight.green, highlight.blue);
    for (int i = 0; i < 256; ++i) {
        const RGBQuad& entry = theirIdealBitmap.colors[i];
        // Packs each entry as 0x00RRGGBB: red 255, green 128, blue 0 becomes 0xFF8000. This must
        // come after the last SetEntry, or the two tables would disagree.
        sScreenColors[i] = (uint32_t(entry.red) << 16) | (uint32_t(entry.green) << 8) | entry.blue;
    }
    theirPaletteMade = true;
}

const RGBQuad* XDrawPort::GetPalette() {
    return theirPaletteMade ? theirIdealBitmap.colors : nullptr;
}

// The index wraps at 256, so 256 reads entry 0. The palette is read as it stands and isn't made
// here.
XRGBColor XDrawPort::IndexToXRGB(int index) {
    const RGBQuad& entry = theirIdealBitmap.colors[index & 0xFF];
    return XRGBColor{entry.red, entry.green, entry.blue};
}

int XDrawPort::XRGBToIndex(const XRGBColor& colour) {
    if (sITable.empty())
        CreateITable();
    return sITable[static_cast<size_t>(ColorCode(colour))];
}

// Works like XRGBToIndex but searches only the ramp, 10 to 149. It doesn't make the palette
// itself, so CreatePalette must have run before the first call, which fixes the table's contents.
int XDrawPort::XRGBToRampIndex(const XRGBColor& colour) {
    if (s_ITableRamp.empty()) {
        s_ITableRamp.resize(4096);
        for (int code = 0; code < 4096; ++code)
            s_ITableRamp[static_cast<size_t>(code)] =
                Nearest(CodeColor(code), theirBaseColorOffset, theirTopRampColor - 1);
    }
    return s_ITableRamp[static_cast<size_t>(ColorCode(colour))];
}

// Bits above the twelfth are dropped, which keeps the lookup inside the 4096 entries: 0x1234 reads
// entry 0x234.
unsigned char XDrawPort::ITableLookup(int code) {
    if (sITable.empty())
        CreateITable();
    return sITable[static_cast<size_t>(code & 0xFFF)];
}

vlbool XDrawPort::IsInColorRamp(int index) {
    return index >= theirBaseColorOffset && index < theirTopRampColor;
}

// Four indices are exchanged for others before the table is read. None of the replacements (244,
// 245, 7, 248) is tested by a later line, so at most one exchange applies to an index.
unsigned char XDrawPort::ColorIndexTranslate(int index) {
    if (sITable.empty())
        CreateITable();
    index &= 0xFF;
    if (index == 255)
        index = 244;
    if (index == 0)
        index = 245;
    if (index == 8)
        index = 7;
    if (index == 9)
        index = 248;
    return sColorIndexTranslateTable[index];
}

void XDrawPort::CreateITable() {
    if (!sITable.empty())
        return;
    CreatePalette();
    sITable.resize(4096);
    // Both ends of the palette are left out of the search. Index 0 can come back only through the
    // exact entries below, and 255 never comes from this table.
    for (int code = 0; code < 4096; ++code)
        sITable[static_cast<size_t>(code)] = Nearest(CodeColor(code), 1, 254);
    // The system's twenty indices map exactly to themselves.
    const int exact[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,
                         238, 239, 240, 241, 242, 243, 244, 245, 246, 247};
    // If two of these colours share a 12-bit code they share one slot, and the later in the list
    // keeps it.
    for (int index : exact)
        sITable[static_cast<size_t>(ColorCode(IndexToXRGB(index)))] =
            static_cast<unsigned char>(index);
    // Reads sITable, so it must follow the exact entries. The ramp is then set to map to itself,
    // since rounding to a 12-bit code could move a ramp colour to a neighbouring index.
    for (int j = 0; j < 256; ++j)
        sColorIndexTranslateTable[j] = sITable[static_cast<size_t>(ColorCode(IndexToXRGB(j)))];
    for (int j = theirBaseColorOffset; j < theirTopRampColor; ++j)
        sColorIndexTranslateTable[j] = static_cast<unsigned char>(j);
}

// The next lookup finds the table empty and builds it again from the same palette. The ramp and
// translation tables are left as they are.
void XDrawPort::FreeITable() {
    sITable.clear();
    sITable.shrink_to_fit();
}

// For each palette entry, finds the nearest of twenty colours, numbered 0 to 9 and 246 to 255.
// Four of them are taken from the palette itself, so the palette must be made first.
void XDrawPort::CreateVGAITable() {
    struct Candidate {
        XRGBColor colour;
        int index;
    };
    auto entry = [](int i) { return IndexToXRGB(i); };
    const Candidate candidates[] = {
        {{0, 0, 0}, 0},         {{128, 0, 0}, 1},     {{0, 128, 0}, 2},     {{128, 128, 0}, 3},
        {{0, 0, 128}, 4},       {{128, 0, 128}, 5},   {{0, 128, 128}, 6},   {{192, 192, 192}, 7},
        {entry(8), 8},          {entry(9), 9},        {entry(246), 246},    {entry(247), 247},
        {{128, 128, 128}, 248}, {{255, 0, 0}, 249},   {{0, 255, 0}, 250},   {{255, 255, 0}, 251},
        {{0, 0, 255}, 252},     {{255, 0, 255}, 253}, {{0, 255, 255}, 254}, {{255, 255, 255}, 255},
    };
    sVGATable.assign(256, 0);
    for (int i = 0; i < 256; ++i) {
        int best = kStartDistance;
        for (const Candidate& candidate : candidates) {
            RGBQuad quad{candidate.colour.blue, candidate.colour.green, candidate.colour.red, 0};
            int distance = Distance(IndexToXRGB(i), quad);
            // The earlier candidate wins a tie. Red 64 alone is 64 * 64 = 4096 from both black and
            // {128, 0, 0}, and of those two black is kept.
            if (distance < best) {
                best = distance;
                sVGATable[static_cast<size_t>(i)] = static_cast<unsigned char>(candidate.index);
            }
        }
    }
}

// The colour goes through the 12-bit table, so the result is a near match and not necessarily the
// exact colour.
int XDrawPort::GetSysColorIndex(ESysColor which) {
    platform::SystemColor colour = platform::GetSystemColor(which);
    return XRGBToIndex(XRGBColor{colour.red, colour.green, colour.blue});
}
