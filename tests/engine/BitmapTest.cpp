/*
 * Drives the engine's bitmap code with BMP files built byte by byte, so that each field can be
 * right or deliberately wrong. A Bmp turns into bytes, which go to a program file, a temporary C
 * file or a memory block. The loaders turn these into a packed bitmap in an XMemory, and that
 * becomes an XDrawPort whose pixels are compared with the rows the test began with. Blocks and
 * ports returned by the loaders belong to the caller, which is why the tests hold them in
 * unique_ptr or delete them.
 */
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "tests/support/PaletteWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<int>>; // pixel values, top row first

// Appends the lowest byte first: PutLE(out, 40, 4) adds 28 00 00 00. Higher bytes that don't fit
// are dropped, and a negative argument arrives as its two's complement, so -4 becomes FC FF FF FF.
// The byte count must not exceed 4, as a 32-bit value can't be shifted by 32.
void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// Takes colours from the draw port's own palette, so that expected values follow the palette and
// aren't repeated here as numbers.
XRGBColor PaletteColour(int index) {
    return XDrawPort::IndexToXRGB(index);
}

// The bytes of a BMP file (or of a packed bitmap without the file header), every field
// settable so that a test can make it wrong.
struct Bmp {
    int bits = 8;
    int width = 0;
    int height = 0; // negative: rows stored top-down
    std::vector<XRGBColor> table;
    Rows rows;
    bool fileHeader = true;
    bool core = false;
    uint32_t headerSize = 0; // 0: 40, or 12 for a core header
    // Written to the header as it stands, and also the least number of bytes that Pixels()
    // returns.
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
    uint32_t compression = 0;
    // When unset, the offset written is the place right after the headers, masks and colour table.
    std::optional<uint32_t> pixelOffset;
    std::string stored; // the pixel bytes as stored, when not made from rows
    std::string masks;  // colour masks after a 40-byte header

    // Rounds a row up to whole 32-bit words. Nine pixels at 1 bit give (9 + 31) / 32 × 4 = 4
    // bytes; five at 8 bits give 71 / 32 × 4 = 8.
    int RowBytes() const { return ((bits * width + 31) / 32) * 4; }
    // Widens before negating, because the most negative 32-bit height has no positive counterpart
    // in 32 bits.
    int64_t Height() const { return height < 0 ? -int64_t(height) : height; }
    // The pixel rows as stored (only the rows given, for pictures that are made wrong).
    std::string Pixels() const {
        std::string out;
        // Above 8 bits a pixel isn't a palette index, so such pictures must bring their bytes in
        // stored. Without a positive width there is no row to build.
        if (bits > 8 || width <= 0)
            return out;
        // A height that claims more rows than were given, such as 20000, still produces just the
        // given ones.
        size_t count = static_cast<size_t>(std::min<int64_t>(Height(), int64_t(rows.size())));
        for (size_t i = 0; i < count; ++i) {
            const std::vector<int>& row = rows[height < 0 ? i : count - 1 - i];
            std::string bytes(RowBytes(), '\0');
            for (int x = 0; x < std::min<int>(width, int(row.size())); ++x) {
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, pixel 1 starts
                // at bit 4 and shifts by 8 - 4 - 4 = 0 into the low half; at 1 bit, pixel 0 shifts
                // by 7.
                int bit = x * bits;
                int shift = 8 - bits - bit % 8;
                bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | (row[x] << shift));
            }
            out += bytes;
        }
        // Makes up the length when sizeImage is larger than the rows, and never cuts. The filler
        // isn't zero, so padding that a reader drops or clears shows up in a comparison.
        out.resize(std::max<size_t>(out.size(), sizeImage), '\x7E');
        return out;
    }
    std::string Bytes() const {
        // An explicit header size wins over both defaults, and the core flag still decides which
        // fields follow it.
        uint32_t size = headerSize ? headerSize : core ? 12 : 40;
        std::string header;
        PutLE(header, size, 4);
        if (core) {
            PutLE(header, width, 2);
            PutLE(header, height, 2);
            PutLE(header, 1, 2);
            PutLE(header, bits, 2);
        } else {
            for (uint32_t v : {uint32_t(width), uint32_t(height)})
                PutLE(header, v, 4);
            PutLE(header, 1, 2);
            PutLE(header, bits, 2);
            // These fields follow the bit count in the 40-byte header: compression, image size,
            // two resolutions, colours used and important colours.
            for (uint32_t v : {compression, sizeImage, 2835u, 2835u, clrUsed, 0u})
                PutLE(header, v, 4);
            header.resize(size, '\0');
        }
        std::string colours;
        for (const XRGBColor& c : table) {
            // BMP colour entries are stored blue, green, red. A core header's entries end there,
            // and the others have a fourth byte of zero.
            colours += {char(c.blue), char(c.green), char(c.red)};
            if (!core)
                colours += '\0';
        }
        // The masks join the header before the pixel offset is worked out, so header.size() below
        // already counts them.
        header += masks;
        std::string body = header + colours + (stored.empty() ? Pixels() : stored);
        if (!fileHeader)
            return body;
        // The file header is 14 bytes: the letters BM, the file's length, four reserved bytes and
        // the offset of the pixels.
        std::string file = "BM";
        PutLE(file, uint32_t(body.size() + 14), 4);
        PutLE(file, 0, 4);
        PutLE(file, pixelOffset.value_or(uint32_t(14 + header.size() + colours.size())), 4);
        return file + body;
    }
};

// A picture whose colour table is the program palette's first entries.
Bmp PalettePicture(int bits, Rows rows, int height) {
    // The width comes from the first row, so rows must not be empty. The height is passed
    // separately so that it can be negative for a top-down picture.
    Bmp bmp;
    bmp.bits = bits;
    bmp.width = static_cast<int>(rows[0].size());
    bmp.height = height;
    bmp.rows = std::move(rows);
    for (int i = 0; i < (1 << bits); ++i)
        bmp.table.push_back(PaletteColour(i));
    return bmp;
}

// Copies the whole block while it is locked, so the text stays usable after the block is unlocked
// or freed.
std::string Contents(XMemory& block) {
    auto* bytes = static_cast<const char*>(block.XLock());
    std::string text(bytes, static_cast<size_t>(block.GetSize()));
    block.XUnlock();
    return text;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the picture back as palette indices. Each row is cut to the width of the bounds, so
// padding at the end of a port's row doesn't enter the comparison.
Rows Pixels(XDrawPort& port) {
    Rows rows;
    XTRect<int> b = port.GetBounds();
    for (int y = b.top; y < b.bottom; ++y)
        rows.emplace_back(port.PixelRow(y), port.PixelRow(y) + b.Width());
    return rows;
}

// A C file holding the bytes, read from the start.
std::unique_ptr<FILE, int (*)(FILE*)> TempFile(const std::string& bytes) {
    // tmpfile removes the file when it is closed, which the fclose deleter does.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // Besides going back to the start, the rewind is what C requires between writing to a stream
    // and reading from it.
    std::rewind(file.get());
    return file;
}

// A thumbnail record is a 4-byte length followed by a packed bitmap; this is the form that XDib
// loads and writes.
std::string Record(const std::string& dib) {
    std::string record;
    PutLE(record, uint32_t(dib.size()), 4);
    return record + dib;
}

class Bitmaps : public PaletteWorld {
protected:
};

} // namespace

// Takes each layout round the full circle: file to packed block, block to port, block to a new
// file, and that file to a block again. Whatever the source looked like, the block must come out
// in one standard form.
TEST_F(Bitmaps, FilesReadAndWriteBackAtEveryDepthAndLayout) {
    struct Case {
        const char* name;
        int bits;
        Rows rows;
        int height;
        bool fileHeader;
        bool core;
        uint32_t sizeImage;
    };
    const Case cases[] = {
        {"8 bits",
         8,
         {{11, 12, 13, 14, 15}, {21, 22, 23, 24, 25}, {1, 2, 3, 4, 5}},
         3,
         true,
         false,
         0},
        {"4 bits, no file header",
         4,
         {{1, 2, 3, 4, 5, 6, 7}, {15, 14, 13, 12, 11, 10, 9}},
         2,
         false,
         false,
         0},
        {"1 bit, core header",
         1,
         {{1, 0, 1, 1, 0, 0, 1, 0, 1}, {0, 1, 0, 0, 1, 1, 0, 1, 0}},
         2,
         true,
         true,
         0},
        {"8 bits, core header, no file header", 8, {{200, 201}, {202, 203}}, 2, false, true, 0},
        {"8 bits, top-down",
         8,
         {{11, 12, 13}, {14, 15, 16}, {17, 18, 19}, {20, 21, 22}},
         -4,
         true,
         false,
         0},
        {"8 bits, image size field too small", 8, {{31, 32, 33}, {34, 35, 36}}, 2, true, false, 1},
        {"8 bits, image size field with padding",
         8,
         {{31, 32, 33}, {34, 35, 36}},
         2,
         true,
         false,
         12},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bmp bmp = PalettePicture(c.bits, c.rows, c.height);
        bmp.fileHeader = c.fileHeader;
        bmp.core = c.core;
        bmp.sizeImage = c.sizeImage;
        // Program paths and file system paths both name files.
        std::string name = "Art/Pic" + std::to_string(n++) + ".bmp";
        std::filesystem::path file = world.WriteProgramFile(name, bmp.Bytes());
        // n has already been raised, so the first case uses a program path with a leading
        // backslash, the second a file system path, and so on in turn.
        std::unique_ptr<XMemory> dib(
            ReadBMPFile(n % 2 ? ("\\" + name).c_str() : file.string().c_str()));
        ASSERT_NE(dib, nullptr);

        // 40-byte header, 4-byte colour entries with a zero fourth byte, pixels unchanged.
        std::string packed = Contents(*dib);
        // Four bytes for each of 2^bits entries: 8 bytes at 1 bit, 64 at 4 bits, 1024 at 8 bits.
        size_t tableSize = 4u << c.bits;
        std::string pixels = bmp.Pixels();
        ASSERT_EQ(packed.size(), 40 + tableSize + pixels.size());
        // 0x28 is 40, also for sources with a 12-byte core header. The length is given because the
        // text contains zero bytes.
        EXPECT_EQ(packed.substr(0, 4), std::string("\x28\0\0\0", 4));
        for (int i = 0; i < (1 << c.bits); ++i) {
            XRGBColor colour = PaletteColour(i);
            EXPECT_EQ(packed.substr(40 + 4 * i, 4),
                      std::string({char(colour.blue), char(colour.green), char(colour.red), 0}))
                << "entry " << i;
        }
        EXPECT_EQ(packed.substr(40 + tableSize), pixels);

        BitmapInfoHeader info;
        ASSERT_EQ(GetDIBInfo(dib.get(), &info), 1);
        EXPECT_EQ(info.width, bmp.width);
        // The sign survives, so a top-down file still reports -4 here, while the port's bounds
        // further down use the positive height.
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.bitCount, c.bits);
        EXPECT_EQ(info.sizeImage, pixels.size()); // the larger of the field and the rows
        EXPECT_EQ(info.clrUsed, 1u << c.bits);

        // The colour table is the palette's: indices go straight through.
        std::unique_ptr<XDrawPort> bitmap(DIBToBitmap(dib.get()));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->GetBounds(), XTRect<int>(0, 0, bmp.width, bmp.Height()));
        // The rows are compared top first, so this also checks that the stored row order was
        // honoured.
        EXPECT_EQ(Pixels(*bitmap), c.rows);

        std::filesystem::path copy = world.Roots().user / "copy.bmp";
        ASSERT_EQ(WriteBMPFile(copy.c_str(), dib.get()), 1);
        std::string written = ReadFile(copy);
        std::string expectedHeader = "BM";
        PutLE(expectedHeader, uint32_t(packed.size() + 14), 4);
        PutLE(expectedHeader, 0, 4);
        // The pixel offset of the written file: 14 + 40 + 1024 = 1078 at 8 bits.
        PutLE(expectedHeader, uint32_t(14 + 40 + tableSize), 4);
        EXPECT_EQ(written, expectedHeader + packed);
        std::unique_ptr<XMemory> again(ReadBMPFile(copy.c_str()));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Contents(*again), packed);
    }
}

TEST_F(Bitmaps, ZeroImageSizeIsComputedFromTheRows) {
    Bmp bmp = PalettePicture(4, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 3);
    bmp.fileHeader = false;
    XMemory dib;
    std::string bytes = bmp.Bytes();
    // The block is filled by hand, so GetDIBInfo meets the zero size field as it stands, with no
    // file reader in between.
    dib.XAllocate(static_cast<int32_t>(bytes.size()), 0);
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(dib.XLock()));
    dib.XUnlock();
    BitmapInfoHeader info;
    ASSERT_EQ(GetDIBInfo(&dib, &info), 1);
    EXPECT_EQ(info.sizeImage, 12u); // ((4 × 3 + 31) / 32) × 4 × 3
    EXPECT_EQ(GetDIBInfo(nullptr, &info), 0);
}

// Most cases start from a valid picture of 4 by 2 pixels and spoil one property, so that a refusal
// can be traced to it. Each file then goes through both loaders: ReadBMPFile answers with null,
// LoadDIBFile throws.
TEST_F(Bitmaps, MalformedFilesAreRefusedWithErrorEight) {
    auto base = [] { return PalettePicture(8, {{11, 12, 13, 14}, {15, 16, 17, 18}}, 2); };
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated header", base().Bytes().substr(0, 14 + 20)});
    // The string is built from a C literal and so stops at the zero byte, leaving three bytes.
    cases.push_back({"truncated file header", "BM\x10\0"});
    cases.push_back({"truncated colour table", base().Bytes().substr(0, 14 + 40 + 500)});
    cases.push_back({"truncated pixels", base().Bytes().substr(0, base().Bytes().size() - 1)});
    Bmp bmp = base();
    bmp.pixelOffset = 5000;
    cases.push_back({"pixel offset past the end", bmp.Bytes()});
    bmp = base();
    // Offset 20 falls within the first 54 bytes, which the two headers take up.
    bmp.pixelOffset = 20;
    cases.push_back({"pixel offset inside the headers", bmp.Bytes()});
    bmp = base();
    bmp.clrUsed = 1000;
    cases.push_back({"colour count 1000", bmp.Bytes()});
    bmp = base();
    bmp.height = 0;
    cases.push_back({"height 0", bmp.Bytes()});
    bmp = base();
    bmp.height = 20000;
    cases.push_back({"height over 16384", bmp.Bytes()});
    bmp = base();
    bmp.height = int32_t(0x80000000u);
    cases.push_back({"most negative height", bmp.Bytes()});
    bmp = base();
    bmp.width = 100000;
    // Cut after the colour table, so the file promises rows of 100000 bytes and holds no pixels at
    // all.
    cases.push_back({"huge width", bmp.Bytes().substr(0, 14 + 40 + 1024)});
    bmp = base();
    bmp.width = -4;
    cases.push_back({"negative width", bmp.Bytes().substr(0, 14 + 40 + 1024)});
    bmp = base();
    bmp.headerSize = 64;
    cases.push_back({"unknown header size", bmp.Bytes()});
    bmp = base();
    bmp.compression = 4; // JPEG inside
    cases.push_back({"compressed by another method", bmp.Bytes()});
    // Makes a run-length picture: compression 1 goes with 8 bits and 2 with 4 bits. In such a
    // stream a count and a value form a run, while a zero count starts a command: 0 ends the row,
    // 1 ends the picture, 2 moves, and 3 or more announces that many literal pixels.
    auto runs = [&](int bits, std::string stream) {
        Bmp rle = base();
        rle.bits = bits;
        rle.table.resize(size_t(1) << bits);
        rle.compression = bits == 8 ? 1 : 2;
        rle.stored = std::move(stream);
        rle.sizeImage = uint32_t(rle.stored.size());
        return rle;
    };
    bmp = runs(8, std::string("\x04\x0b\0\0", 4)); // one row of two, then nothing
    cases.push_back({"runs that end before the picture", bmp.Bytes()});
    // Announces six literal pixels but supplies two bytes.
    bmp = runs(8, std::string("\0\x06\x01\x02", 4));
    cases.push_back({"a run of pixels past the end", bmp.Bytes()});
    // A move needs a horizontal and a vertical distance, and the stream ends after the first.
    bmp = runs(4, std::string("\0\x02\x01", 3));
    cases.push_back({"a move past the end", bmp.Bytes()});
    bmp = runs(4, std::string("\0\x01", 2)); // four bytes for twelve million pixels
    bmp.width = 4000;
    bmp.height = 3000;
    cases.push_back({"run lengths that claim a huge picture", bmp.Bytes()});
    // The stream is complete, a run of four and then the end mark, which leaves the negative
    // height as the thing to refuse.
    bmp = runs(8, std::string("\x04\x0b\0\x01", 4));
    bmp.height = -2;
    cases.push_back({"runs stored top-down", bmp.Bytes()});
    bmp = runs(4, std::string("\x04\x0b\0\x01", 4));
    bmp.bits = 8;
    cases.push_back({"four-bit runs at eight bits", bmp.Bytes()});
    // Makes a picture whose channels are described by three masks after the header (compression
    // 3). The zero pixels fill the 4 by 2 picture exactly: at 24 bits a row takes (96 + 31) / 32 ×
    // 4 = 12 bytes, so 24 in all. The pixels are therefore not too short, and the masks or the
    // depth must cause the refusal.
    auto bitFields = [&](int bits, uint32_t red, uint32_t green, uint32_t blue) {
        Bmp fields = base();
        fields.bits = bits;
        fields.table.clear();
        fields.compression = 3;
        for (uint32_t mask : {red, green, blue})
            PutLE(fields.masks, mask, 4);
        fields.stored = std::string(size_t(((bits * 4 + 31) / 32) * 4 * 2), '\0');
        return fields;
    };
    cases.push_back({"bit fields at 24 bits", bitFields(24, 0xFF0000, 0xFF00, 0xFF).Bytes()});
    // 0xF0F000 has four clear bits between two groups of set ones, and a channel mask has to be
    // one unbroken group.
    cases.push_back({"a mask with a gap", bitFields(32, 0xF0F000, 0xFF00, 0xFF).Bytes()});
    cases.push_back({"a mask of 0", bitFields(32, 0, 0xFF00, 0xFF).Bytes()});
    cases.push_back({"a 16-bit mask past 16 bits", bitFields(16, 0x1F0000, 0x3E0, 0x1F).Bytes()});
    bmp = bitFields(32, 0xFF0000, 0xFF00, 0xFF);
    // Eight bytes hold two of the three masks, and the file ends there.
    bmp.masks.resize(8);
    bmp.stored.clear();
    bmp.rows.clear();
    cases.push_back({"masks cut short", bmp.Bytes().substr(0, 14 + 40 + 8)});
    // Without masks and with compression 0 this is plain true colour, so the colour count is what
    // is left to refuse.
    bmp = bitFields(24, 0, 0, 0);
    bmp.masks.clear();
    bmp.compression = 0;
    bmp.clrUsed = 257;
    cases.push_back({"257 colours at 24 bits", bmp.Bytes()});
    std::string bytes = base().Bytes();
    std::string field;
    PutLE(field, 0x7FFFFFFF, 4);
    // The image size is 20 bytes into the info header. It is patched into the finished bytes
    // because setting sizeImage would make Pixels() pad the picture to 2 GB.
    bytes.replace(14 + 20, 4, field);
    cases.push_back({"image size past the end", bytes});
    bmp = base();
    bmp.bits = 24;
    bmp.table.clear();
    // Pixels() returns nothing above 8 bits, so this file ends after its headers. The depth itself
    // is accepted, as the rgb24 fixture shows.
    cases.push_back({"24 bits", bmp.Bytes().substr(0, 14 + 40 + 24)});
    cases.push_back({"empty file", ""});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = world.WriteProgramFile("Art/Bad.bmp", c.bytes);
        EXPECT_EQ(ReadBMPFile(file.c_str()), nullptr);
        XApex::Reset();
        try {
            // A malformed file throws even though the last argument is false; for a file that
            // doesn't exist the same argument gives null. The delete frees the block if the file
            // is wrongly accepted.
            delete LoadDIBFile("\\Art\\Bad.bmp", nullptr, false);
            ADD_FAILURE() << "accepted";
        } catch (ErrorType error) {
            EXPECT_EQ(error, ErrReadingFile);
            EXPECT_STREQ(XApex::theirErrorParamString1, "\\Art\\Bad.bmp");
        }
    }
}

// ImageMagick's own decode of a fixture (a binary PPM), a row of colours per pixel row.
std::vector<std::vector<XRGBColor>> ReadPpm(const std::filesystem::path& path) {
    // Expects the plain header of magic, width, height and top value, without comment lines.
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, top = 0;
    in >> magic >> width >> height >> top;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
    // general could swallow pixel bytes that happen to have such values.
    in.get();
    std::vector<std::vector<XRGBColor>> rows(static_cast<size_t>(height));
    for (auto& row : rows)
        for (int x = 0; x < width; ++x) {
            unsigned char rgb[3] = {};
            in.read(reinterpret_cast<char*>(rgb), 3);
            row.push_back(XRGBColor{rgb[0], rgb[1], rgb[2]});
        }
    // Checked after the pixels so that the stream's state also reveals a file that ended too
    // early.
    EXPECT_TRUE(magic == "P6" && top == 255 && in) << path;
    return rows;
}

// Files as users have them, written by ImageMagick (fixtures/bmp/make_fixtures.py):
// every pixel is the palette colour that ImageMagick's decode of it maps to.
TEST_F(Bitmaps, RunLengthAndTrueColourFilesDecodeAsImageMagickDecodesThem) {
    const std::filesystem::path fixtures = KIBO_BMP_FIXTURES;
    for (const char* name :
         {"rle4", "rle8", "rle8-moves", "rgb24", "rgb24-topdown", "rgb565", "argb32"}) {
        SCOPED_TRACE(name);
        const auto expected = ReadPpm(fixtures / (std::string(name) + ".ppm"));
        // All fixtures take the same program path, hence the overwriting.
        std::filesystem::copy_file(fixtures / (std::string(name) + ".bmp"),
                                   world.Roots().program / "Picture.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
        std::unique_ptr<XMemory> dib(LoadDIBFile("\\Picture.bmp", nullptr, true));
        ASSERT_TRUE(dib);
        std::unique_ptr<XDrawPort> port(DIBToBitmap(dib.get()));
        ASSERT_TRUE(port);
        const Rows pixels = Pixels(*port);
        ASSERT_EQ(pixels.size(), expected.size());
        int wrong = 0;
        for (size_t y = 0; y < pixels.size(); ++y) {
            ASSERT_EQ(pixels[y].size(), expected[y].size());
            // Compares colours and not indices, so that two indices holding the same colour count
            // as equal.
            for (size_t x = 0; x < pixels[y].size(); ++x)
                wrong += !(PaletteColour(pixels[y][x]) ==
                           PaletteColour(XDrawPort::XRGBToIndex(expected[y][x])));
        }
        EXPECT_EQ(wrong, 0);
        // The file reader makes the same packed bitmap.
        std::unique_ptr<XMemory> read(
            ReadBMPFile((fixtures / (std::string(name) + ".bmp")).c_str()));
        ASSERT_TRUE(read);
        EXPECT_EQ(Contents(*read), Contents(*dib));
    }
}

// The packed and the loose picture share a file name but hold different pixels, 77 and 88, so the
// pixel tells which source was used.
TEST_F(Bitmaps, LoadDIBFileTriesTheModulesThenTheFileAndReportsAMissingPicture) {
    world.WritePack("Resource/Toy.pack", {{"VERSION", "0x41000104"},
                                          {"BMP/Tile.bmp", PalettePicture(8, {{77}}, 1).Bytes()}});
    world.WriteProgramFile("Art/Tile.bmp", PalettePicture(8, {{88}}, 1).Bytes());
    XLibraryList modules(CShlGlobals::LoadAndCheckLibrary("\\Resource\\Toy.pack", true), nullptr);

    struct Case {
        const XLibraryList* list;
        int expected;
    };
    // With a module list the pack wins although the folder in the path differs from the pack's;
    // with none, the loose file is read.
    for (const Case& c : {Case{&modules, 77}, Case{nullptr, 88}}) {
        std::unique_ptr<XMemory> dib(LoadDIBFile("\\Art\\Tile.bmp", c.list, true));
        ASSERT_NE(dib, nullptr);
        std::unique_ptr<XDrawPort> bitmap(XMemoryDIBToBitmap(dib.get()));
        EXPECT_EQ(Pixels(*bitmap), Rows{{c.expected}});
    }

    // The last argument decides what a missing picture means: false gives null, true throws with
    // the path as the error's parameter.
    EXPECT_EQ(LoadDIBFile("\\Art\\Gone.bmp", nullptr, false), nullptr);
    try {
        delete LoadDIBFile("\\Art\\Gone.bmp", nullptr, true);
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrAssetNotFound);
        EXPECT_STREQ(XApex::theirErrorParamString1, "\\Art\\Gone.bmp");
    }
    EXPECT_EQ(ReadBMPFile("\\Art\\Gone.bmp"), nullptr);
    std::unique_ptr<XMemory> dib(LoadDIBFile("\\Art\\Tile.bmp", nullptr, true));
    // The folder doesn't exist, so the file can't be opened and the result is 0, as it is for a
    // null block.
    EXPECT_EQ(WriteBMPFile((world.Roots().user / "no" / "folder.bmp").c_str(), dib.get()), 0);
    EXPECT_EQ(WriteBMPFile((world.Roots().user / "x.bmp").c_str(), nullptr), 0);
}

TEST_F(Bitmaps, ForeignColourTablesMapToTheNearestPaletteIndex) {
    Bmp bmp;
    bmp.bits = 4;
    bmp.width = 7;
    bmp.height = 1;
    bmp.rows = {{0, 1, 2, 3, 4, 5, 6}};
    bmp.table = {
        {255, 255, 0},    // pure yellow
        {0, 0, 0},        // black: the art's black
        {255, 0, 0},      // pure red: the palette's at another index
        PaletteColour(3), // the palette's own colour at its own index
        PaletteColour(3), // the same colour at another index
        {2, 253, 1},      // nearly pure green
    };
    bmp.clrUsed = 6; // pixel 6 lies past the table
    std::filesystem::path file = world.WriteProgramFile("Art/Foreign.bmp", bmp.Bytes());
    std::unique_ptr<XMemory> dib(ReadBMPFile(file.c_str()));
    ASSERT_NE(dib, nullptr);
    std::unique_ptr<XDrawPort> bitmap(DIBToBitmap(dib.get()));
    ASSERT_NE(bitmap, nullptr);
    // Pixel 4 was stored as 4 and comes out as 3, because the match goes by colour and not by
    // position. Pixel 6 has no table entry and gets the same index as black.
    EXPECT_EQ(Pixels(*bitmap), (Rows{{251, 244, 249, 3, 3, 250, 244}}));
}

// The file marks its key pixels with 253. The holder's bitmap shows them as 243, while its stored
// block must keep 253, or writing the thumbnail would lose the key.
TEST_F(Bitmaps, ThumbnailsRoundTripAndShowTheKeyInTheHighlightColour) {
    Bmp bmp = PalettePicture(8, {{253, 40, 253}, {41, 253, 42}}, 2);
    bmp.fileHeader = false;
    std::string record = Record(bmp.Bytes());
    auto in = TempFile(record);
    XDib thumbnail;
    ASSERT_TRUE(thumbnail.Load(in.get()));
    ASSERT_NE(thumbnail.GetBitmap(), nullptr);
    EXPECT_EQ(Pixels(*thumbnail.GetBitmap()), (Rows{{243, 40, 243}, {41, 243, 42}}));

    auto out = TempFile("");
    ASSERT_TRUE(thumbnail.Write(out.get()));
    std::rewind(out.get());
    // One byte longer than the record, so that surplus output would be read too and spoil the
    // comparison.
    std::string written(record.size() + 1, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), out.get()));
    EXPECT_EQ(written, record); // the stored block still holds 253

    XDib copy(thumbnail);
    // The copy must have a block of its own, since the original is cleared further down.
    EXPECT_NE(copy.GetDIB(), thumbnail.GetDIB());
    EXPECT_EQ(Contents(*copy.GetDIB()), bmp.Bytes());
    EXPECT_EQ(Pixels(*copy.GetBitmap()), Pixels(*thumbnail.GetBitmap()));

    thumbnail.Clear();
    EXPECT_EQ(thumbnail.GetBitmap(), nullptr);
    EXPECT_FALSE(thumbnail.Write(out.get()));

    auto* block = new XMemory;
    block->XAllocate(static_cast<int32_t>(bmp.Bytes().size()), 0);
    std::string bytes = bmp.Bytes();
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(block->XLock()));
    block->XUnlock();
    // The second argument is the index that key pixels are shown in: 253 becomes 7 here, where
    // Load gave 243.
    thumbnail.Init(block, static_cast<ColorTypes>(7));
    EXPECT_EQ(Pixels(*thumbnail.GetBitmap()), (Rows{{7, 40, 7}, {41, 7, 42}}));
}

// The claimed length and the bitmap inside are spoilt separately, and after each failed load the
// holder must have neither a block nor a bitmap.
TEST_F(Bitmaps, BadThumbnailRecordsLeaveTheHolderEmpty) {
    Bmp bmp = PalettePicture(8, {{1, 2}, {3, 4}}, 2);
    bmp.fileHeader = false;
    std::string good = bmp.Bytes();
    Bmp withFileHeader = bmp;
    withFileHeader.fileHeader = true;
    std::string negative;
    // Read as a signed 32-bit number this is -16.
    PutLE(negative, 0xFFFFFFF0u, 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first record is a single byte, since its literal stops at the zero. In "count past the
    // end" the length promises one byte more than the file has; in "pixels cut short" the length
    // is right but the bitmap inside lacks three bytes.
    const Case cases[] = {
        {"no count", "\x10\0"},
        {"zero count", std::string(4, '\0') + good},
        {"negative count", negative + good},
        {"count past the end", Record(good).substr(0, 4 + good.size() - 1)},
        {"pixels cut short", Record(good.substr(0, good.size() - 3))},
        {"file header in front", Record(withFileHeader.Bytes())},
        {"not a bitmap", Record(std::string(64, '\x11'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = TempFile(c.bytes);
        XDib thumbnail;
        EXPECT_FALSE(thumbnail.Load(in.get()));
        EXPECT_EQ(thumbnail.GetBitmap(), nullptr);
        EXPECT_EQ(thumbnail.GetDIB(), nullptr);
    }
}

TEST_F(Bitmaps, RemapDIBColorRecoloursTheKeyInPlace) {
    Bmp bmp = PalettePicture(8, {{253, 40, 243}}, 1);
    // Differs from the palette's colour, so the test can tell whether recolouring replaces the
    // table entry as well as the pixels.
    bmp.table[243] = {1, 2, 3}; // the file's own colour for 243
    bmp.fileHeader = false;
    std::string bytes = bmp.Bytes();
    XMemory dib;
    dib.XAllocate(static_cast<int32_t>(bytes.size()), 0);
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(dib.XLock()));
    dib.XUnlock();

    // Changes the key in the new bitmap alone. The pixel stored as 243 stays 243 although its
    // table entry holds another colour.
    std::unique_ptr<XDrawPort> remapped(DIBToRemappedBitmap(&dib, 253, 243));
    EXPECT_EQ(Pixels(*remapped), (Rows{{243, 40, 243}}));
    EXPECT_EQ(Contents(dib), bytes); // the block is left alone

    // Unlike the call above, this rewrites the block: entry 243 takes the palette's colour and
    // pixels of 253 become 243.
    RemapDIBColor(&dib, 253, 243);
    std::string after = Contents(dib);
    XRGBColor highlight = PaletteColour(243);
    EXPECT_EQ(after.substr(40 + 4 * 243, 4),
              std::string({char(highlight.blue), char(highlight.green), char(highlight.red), 0}));
    // The pixels start after the header and 256 entries of four bytes, at 1064; F3 28 F3 is 243,
    // 40, 243.
    EXPECT_EQ(after.substr(40 + 1024, 3), "\xF3\x28\xF3");
    std::unique_ptr<XDrawPort> bitmap(XMemoryDIBToBitmap(&dib));
    EXPECT_EQ(Pixels(*bitmap), (Rows{{243, 40, 243}}));
}

TEST_F(Bitmaps, BlitBitmapCopiesOrOrsTheWholeBitmap) {
    XDrawPort destination;
    destination.XInitPort(XTRect<int>(0, 0, 4, 2), 8, false, true, false);
    for (int y = 0; y < 2; ++y)
        std::fill_n(destination.PixelRow(y), 4, 0x10);
    XDrawPort bitmap;
    bitmap.XInitPort(XTRect<int>(0, 0, 2, 2), 8, false, true, false);
    for (int y = 0; y < 2; ++y)
        std::fill_n(bitmap.PixelRow(y), 2, 0x03);

    EXPECT_EQ(BlitBitmap(&destination, 0, 0, &bitmap, kCopyBrush), 1);
    // At 3,1 a single source pixel falls inside the 4 by 2 destination, where 0x10 | 0x03 gives
    // 0x13.
    EXPECT_EQ(BlitBitmap(&destination, 3, 1, &bitmap, kOrBrush), 1); // clipped at the edge
    EXPECT_EQ(Pixels(destination), (Rows{{3, 3, 0x10, 0x10}, {3, 3, 0x10, 0x13}}));
    EXPECT_EQ(BlitBitmap(nullptr, 0, 0, &bitmap, kCopyBrush), 0);
    EXPECT_EQ(BlitBitmap(&destination, 0, 0, nullptr, kCopyBrush), 0);
}

TEST_F(Bitmaps, TiledPortRepeatsThePictureWithoutItsBorder) {
    // The picture's outer colour. Here it fills two rows above, one below, one column on the left
    // and two on the right, which leaves a tile of 3 by 2.
    const int B = 250;
    // Borders of different widths on each side; 250 inside the picture stays.
    Bmp bmp = PalettePicture(8,
                             {{B, B, B, B, B, B},
                              {B, B, B, B, B, B},
                              {B, 11, B, 13, B, B},
                              {B, B, 15, 16, B, B},
                              {B, B, B, B, B, B}},
                             5);
    world.WriteProgramFile("Art/Tile.bmp", bmp.Bytes());

    XDrawPort port;
    // Neither side is a multiple of the tile, so the last column and row of tiles are cut: 8 = 3 +
    // 3 + 2 and 5 = 2 + 2 + 1.
    port.InitAndTileBMPPort("\\Art\\Tile.bmp", 8, 5);
    EXPECT_EQ(port.GetBounds(), XTRect<int>(0, 0, 8, 5));
    const Rows tile = {{11, B, 13}, {B, 15, 16}};
    Rows expected;
    for (int y = 0; y < 5; ++y) {
        expected.emplace_back();
        for (int x = 0; x < 8; ++x)
            expected.back().push_back(tile[y % 2][x % 3]);
    }
    EXPECT_EQ(Pixels(port), expected);

    // A minimum below the picture's size keeps the picture's size.
    XDrawPort small;
    small.InitAndTileBMPPort("\\Art\\Tile.bmp", 1, 0);
    EXPECT_EQ(Pixels(small), tile);

    // A picture that is all border leaves nothing to repeat, and is reported as corrupt data under
    // its own path.
    world.WriteProgramFile("Art/Border.bmp", PalettePicture(8, {{B, B}, {B, B}}, 2).Bytes());
    try {
        small.InitAndTileBMPPort("\\Art\\Border.bmp", 10, 10);
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrDataCorruption);
        EXPECT_STREQ(XApex::theirErrorParamString1, "\\Art\\Border.bmp");
    }
    try {
        small.InitAndTileBMPPort("\\Art\\Gone.bmp", 10, 10);
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrAssetNotFound);
    }
}
