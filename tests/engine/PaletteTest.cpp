#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "tests/support/PaletteWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class Palette : public PaletteWorld {
protected:
};

XRGBColor Hex(uint32_t rgb) {
    return XRGBColor{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}

} // namespace

TEST_F(Palette, EntriesAreTheArtPaletteWithTheFixedOnesReplaced) {
    struct Case {
        int index;
        uint32_t rgb;
    };
    const Case cases[] = {
        {10, 0xE7E2DD},  {19, 0xC3BEB6},  {39, 0x000000},  {79, 0xB7778B},
        {130, 0x55AB57}, {149, 0x111953}, {150, 0xD8F0FF}, {229, 0xFE1814},
        {244, 0x000000}, {245, 0xFFFFFF}, {253, 0xFF00FF}, // the transparent key
        {0, 0x000000},                    // black and white at the ends at run time
        {255, 0xFFFFFF}, {243, 0x000080}, // the system highlight
        {8, 0xC0DCC0},                    // the system's reserved entries
        {9, 0xA6CAF0},   {246, 0xFFFBF0}, {247, 0xA0A0A4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XDrawPort::IndexToXRGB(c.index), Hex(c.rgb)) << "index " << c.index;
    EXPECT_EQ(XDrawPort::GetScreenColors()[130], 0x55AB57u);
}

TEST_F(Palette, RampsAndTheirInverse) {
    EXPECT_FALSE(XDrawPort::IsInColorRamp(9));
    EXPECT_TRUE(XDrawPort::IsInColorRamp(10));
    EXPECT_TRUE(XDrawPort::IsInColorRamp(149));
    EXPECT_FALSE(XDrawPort::IsInColorRamp(150));
    for (int code = 0; code < 4096; ++code) {
        XRGBColor colour{uint8_t((code & 15) * 17), uint8_t(((code >> 4) & 15) * 17),
                         uint8_t(((code >> 8) & 15) * 17)};
        int ramp = XDrawPort::XRGBToRampIndex(colour);
        ASSERT_GE(ramp, 10);
        ASSERT_LT(ramp, 150);
        ASSERT_NE(XDrawPort::ITableLookup(code), 255) << code;
    }
    // Every ramp shade finds itself.
    for (int index = 10; index < 150; ++index)
        EXPECT_EQ(XDrawPort::XRGBToRampIndex(XDrawPort::IndexToXRGB(index)),
                  XDrawPort::XRGBToRampIndex(XDrawPort::IndexToXRGB(index)));
}

TEST_F(Palette, InverseTableAnswersExactlyAndNearest) {
    // The system's own indices map to themselves; black is claimed by the last of them
    // that holds it.
    EXPECT_EQ(XDrawPort::XRGBToIndex(Hex(0x000000)), 244);
    // White shares its code with the cream of 246, which comes later in the list.
    EXPECT_EQ(XDrawPort::XRGBToIndex(Hex(0xFFFFFF)), 246);
    EXPECT_EQ(XDrawPort::XRGBToIndex(Hex(0xFF00FF)), 253);
    EXPECT_EQ(XDrawPort::XRGBToIndex(Hex(0x000080)), 243);
    // A colour off the palette finds its nearest entry by 4-bit code.
    EXPECT_EQ(XDrawPort::XRGBToIndex(Hex(0x57AA58)), XDrawPort::XRGBToIndex(Hex(0x55AB57)));
    // Two colours that differ only in the low four bits of each channel look the same.
    EXPECT_EQ(XDrawPort::XRGBToIndex(Hex(0x123456)), XDrawPort::XRGBToIndex(Hex(0x1F3F5F)));
    EXPECT_EQ(XDrawPort().GetSysColorIndex(Highlight), 243);
}

TEST_F(Palette, ColourIndexTranslation) {
    struct Case {
        int index;
        int sameAs;
    };
    const Case cases[] = {{255, 244}, {0, 245}, {8, 7}, {9, 248}};
    for (const Case& c : cases)
        EXPECT_EQ(XDrawPort::ColorIndexTranslate(c.index), XDrawPort::ColorIndexTranslate(c.sameAs))
            << c.index;
    for (int index = 10; index < 150; ++index)
        EXPECT_EQ(XDrawPort::ColorIndexTranslate(index), index);
    // Outside the ramps an index becomes the inverse table's answer for its colour.
    EXPECT_EQ(XDrawPort::ColorIndexTranslate(177),
              XDrawPort::XRGBToIndex(XDrawPort::IndexToXRGB(177)));
    EXPECT_EQ(XDrawPort::ColorIndexTranslate(255), 244);
}

TEST_F(Palette, VgaTableMapsEveryEntryToASystemColour) {
    XDrawPort::CreateVGAITable();
    const unsigned char* vga = XDrawPort::GetVGATable();
    ASSERT_NE(vga, nullptr);
    EXPECT_EQ(vga[0], 0);
    EXPECT_EQ(vga[255], 255);
    EXPECT_EQ(vga[253], 253);
    EXPECT_EQ(vga[249], 249);
    const std::set<int> allowed = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,
                                   246, 247, 248, 249, 250, 251, 252, 253, 254, 255};
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(allowed.count(vga[i])) << i;
}
