/*
 * Compares what a port has drawn with a stored BMP by bringing both into the same form, unpadded
 * palette indices with the top row first. The port is read row by row and the file is decoded by
 * hand, then sizes are compared before pixels. A mismatch, an unreadable expected picture or a
 * wrong size also saves the drawn picture for inspection. In update mode the port is written over
 * the expected picture and nothing is compared.
 */
#include "tests/support/GoldenImage.h"

#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The picture's indices, top row first.
struct Indices {
    int width = 0;
    int height = 0;
    // Rows follow each other without padding, so pixel (x, y) is at y * width + x.
    std::vector<unsigned char> pixels;
};

// Rows are asked for by port coordinate, starting at bounds.top, which need not be 0. This keeps
// the result independent of how the port stores its rows.
Indices FromPort(XDrawPort& port) {
    XTRect<int> bounds = port.GetBounds();
    Indices picture{bounds.Width(), bounds.Height(), {}};
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        const unsigned char* row = port.PixelRow(y);
        picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
    return picture;
}

// The indices of an 8-bit BMP file, or an error text.
bool FromFile(const fs::path& path, Indices& picture, std::string& error) {
    std::unique_ptr<XMemory> dib(ReadBMPFile(path.c_str()));
    BitmapInfoHeader header;
    if (!dib || !GetDIBInfo(dib.get(), &header)) {
        error = "can't read " + path.string();
        return false;
    }
    if (header.bitCount != 8) {
        error = path.string() + " is not an 8-bit picture";
        return false;
    }
    picture.width = header.width;
    // A negative height marks a picture stored top row first; the sign is used again below to
    // choose the row order.
    picture.height = header.height < 0 ? -header.height : header.height;
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 8.
    size_t rowBytes = (static_cast<size_t>(picture.width) + 3) & ~size_t(3);
    auto* bytes = static_cast<const unsigned char*>(dib->XLock());
    // The pixels follow the header and a colour table of four bytes an entry: a 40-byte header and
    // 256 colours put them at 1064.
    const unsigned char* rows = bytes + header.size + 4 * static_cast<size_t>(header.clrUsed);
    for (int y = 0; y < picture.height; ++y) {
        // In a bottom-up picture of height 3, row 0 is read from stored row 2.
        int stored = header.height < 0 ? y : picture.height - 1 - y;
        const unsigned char* row = rows + stored * rowBytes;
        picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
    dib->XUnlock();
    return true;
}

bool WritePort(XDrawPort& port, const fs::path& path) {
    // The error is dropped because a folder that can't be made shows up as a failed write below.
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    XTRect<int> rect = port.GetBounds();
    // Moves the bounds from port coordinates to buffer coordinates: with the origin at (10, 5), a
    // left edge of 10 becomes 0.
    rect.Offset(XTPoint<int>(-port.GetOrigin().x, -port.GetOrigin().y));
    std::unique_ptr<XMemory> picture(port.MakePictureFromBuffer(rect));
    return picture && WriteBMPFile(path.c_str(), picture.get());
}

// Only the exact value "1" turns updating on; unset, empty or "0" compares as usual.
bool UpdateRequested() {
    const char* update = std::getenv("KIBO_UPDATE_GOLDEN");
    return update && std::strcmp(update, "1") == 0;
}

} // namespace

fs::path GoldenPath(const std::string& name) {
    return fs::path(KIBO_GOLDEN_DIR) / (name + ".bmp");
}

fs::path GoldenActualPath(const std::string& name) {
    return fs::path(KIBO_GOLDEN_OUTPUT_DIR) / (name + ".bmp");
}

::testing::AssertionResult MatchesGolden(XDrawPort& port, const std::string& name) {
    fs::path expectedPath = GoldenPath(name);
    if (UpdateRequested()) {
        if (!WritePort(port, expectedPath))
            return ::testing::AssertionFailure() << "can't write " << expectedPath;
        return ::testing::AssertionSuccess() << "rewrote " << expectedPath;
    }
    Indices actual = FromPort(port);
    Indices expected;
    std::string error;
    std::ostringstream problem;
    if (!FromFile(expectedPath, expected, error)) {
        problem << error << " (KIBO_UPDATE_GOLDEN=1 writes it)";
    } else if (expected.width != actual.width || expected.height != actual.height) {
        problem << name << " is " << actual.width << " x " << actual.height << ", expected "
                << expected.width << " x " << expected.height;
    } else {
        // The counter rises only for differing pixels, and its old value is 0 just once, which is
        // when first is recorded.
        size_t differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < actual.pixels.size(); ++i)
            if (actual.pixels[i] != expected.pixels[i] && differing++ == 0)
                first = i;
        if (differing == 0)
            return ::testing::AssertionSuccess();
        // Turns the index back into a position from the picture's top left: with a width of 10,
        // index 23 is (3, 2). The casts print the indices as numbers, not characters.
        problem << differing << " pixels of " << name << " differ, the first at ("
                << first % actual.width << ", " << first / actual.width
                << "): " << int(actual.pixels[first]) << " where " << int(expected.pixels[first])
                << " was expected";
    }
    fs::path actualPath = GoldenActualPath(name);
    // If this write fails the message just leaves out the path; the result is a failure either
    // way.
    if (WritePort(port, actualPath))
        problem << "; the picture drawn is " << actualPath.string();
    return ::testing::AssertionFailure() << problem.str();
}
