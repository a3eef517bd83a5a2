#include "engine/Xdib.h"

#include "engine/BmpPixels.h"
#include "engine/XApex.h"
#include "engine/XMemory.h"
#include "engine/XTrace.h"
#include "platform/PathMapper.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kLargestHeaderSize = 124;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitFields = 3;
// The most pixels a run-length picture may have: this many for each byte of its runs, and
// at least kRunLengthFloor.
constexpr uint64_t kRunLengthRatio = 1024;
constexpr uint64_t kRunLengthFloor = uint64_t{1} << 20;
constexpr int64_t kMaxDimension = 16384;
constexpr size_t kPiece = 32768;
// XMemory blocks are sized by a signed 32-bit count.
constexpr uint64_t kMaxBlock = 0x7FFFFFF0;

void PutLE(unsigned char* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetLE(const unsigned char* in, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// How the file keeps its pixels.
enum class PixelForm {
    Indexed,    // 1-, 4- or 8-bit indices, as the packed form keeps them
    RunLengths, // 4- or 8-bit indices, run-length encoded
    TrueColour, // 16-, 24- or 32-bit colours
};

// Where the parts of a picture lie in the bytes it came in, and the packed form it becomes.
struct DibLayout {
    BitmapInfoHeader header; // the packed form's: 40 bytes, 1, 4 or 8 bits, uncompressed
    size_t tableOffset = 0;
    size_t entrySize = 4; // 3 for a core header
    int colours = 0;      // of the packed form's colour table
    size_t pixelOffset = 0;
    size_t rowBytes = 0; // of the packed form
    // The larger of the header's field and rows × row bytes: a small field never leaves
    // rows outside the block.
    size_t imageSize = 0;
    PixelForm form = PixelForm::Indexed;
    bmp::TrueColourForm colourForm;
    bool topDown = false;     // of the file's rows
    size_t sourceSize = 0;    // the file's pixel bytes
    bool sourceToEnd = false; // run lengths without a size: to the end of the bytes

    size_t End() const { return pixelOffset + sourceSize; }
    size_t PackedSize() const {
        return kInfoHeaderSize + static_cast<size_t>(colours) * 4 + imageSize;
    }
    int Width() const { return header.width; }
    int Height() const { return header.height < 0 ? -header.height : header.height; }
};

enum class DibSource {
    File,   // an optional file header, then a 12-, 40-, 52-, 56-, 108- or 124-byte header
    Packed, // a block of ours: a 40-byte header at the start, pixels after the table
};

bool IsInfoHeaderSize(uint32_t size, DibSource source) {
    if (size == kInfoHeaderSize)
        return true;
    // The later headers (with colour masks, colour spaces and profiles) only in files.
    return source == DibSource::File && (size == 52 || size == 56 || size == 108 || size == 124);
}

// Reads the headers and checks everything they claim; the colour table (and the masks
// after a 40-byte header) must be present in bytes, the pixels are checked by the caller
// against End(). Nothing, with problem set, for a header that is not accepted.
std::optional<DibLayout> ParseHeaders(std::span<const unsigned char> bytes, DibSource source,
                                      std::string& problem) {
    auto refuse = [&problem](std::string why) -> std::optional<DibLayout> {
        problem = std::move(why);
        return std::nullopt;
    };
    size_t offset = 0;
    std::optional<uint64_t> filePixelOffset;
    if (source == DibSource::File && bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        if (bytes.size() < kFileHeaderSize)
            return refuse("the file header is cut short");
        filePixelOffset = GetLE(&bytes[10], 4);
        offset = kFileHeaderSize;
    }
    if (bytes.size() < offset + 4)
        return refuse("the bitmap header is cut short");
    uint32_t headerSize = GetLE(&bytes[offset], 4);
    bool core = headerSize == kCoreHeaderSize && source == DibSource::File;
    if (!core && !IsInfoHeaderSize(headerSize, source))
        return refuse("a bitmap header of " + std::to_string(headerSize) + " bytes");
    if (bytes.size() < offset + headerSize)
        return refuse("the bitmap header is cut short");

    DibLayout layout;
    BitmapInfoHeader& header = layout.header;
    const unsigned char* in = &bytes[offset];
    if (core) {
        header.width = static_cast<int32_t>(GetLE(in + 4, 2));
        header.height = static_cast<int32_t>(GetLE(in + 6, 2));
        header.planes = static_cast<uint16_t>(GetLE(in + 8, 2));
        header.bitCount = static_cast<uint16_t>(GetLE(in + 10, 2));
        header.compression = kCompressionNone;
        layout.entrySize = 3;
    } else {
        header.width = static_cast<int32_t>(GetLE(in + 4, 4));
        header.height = static_cast<int32_t>(GetLE(in + 8, 4));
        header.planes = static_cast<uint16_t>(GetLE(in + 12, 2));
        header.bitCount = static_cast<uint16_t>(GetLE(in + 14, 2));
        header.compression = GetLE(in + 16, 4);
        header.sizeImage = GetLE(in + 20, 4);
        header.xPelsPerMeter = static_cast<int32_t>(GetLE(in + 24, 4));
        header.yPelsPerMeter = static_cast<int32_t>(GetLE(in + 28, 4));
        header.clrUsed = GetLE(in + 32, 4);
        header.clrImportant = GetLE(in + 36, 4);
    }
    header.size = kInfoHeaderSize;

    int64_t height = header.height;
    if (header.width <= 0 || header.width > kMaxDimension)
        return refuse("a width of " + std::to_string(header.width));
    if (height == 0 || height > kMaxDimension || height < -kMaxDimension)
        return refuse("a height of " + std::to_string(height));
    layout.topDown = height < 0;
    const int bits = header.bitCount;
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    const bool trueColour = bits == 16 || bits == 24 || bits == 32;
    if (!indexed && !(trueColour && source == DibSource::File))
        return refuse(std::to_string(bits) + " bits per pixel");
    // Only files come compressed; packed bitmaps of ours never are.
    const uint32_t compression = source == DibSource::File ? header.compression : ~0u;
    if (header.compression == kCompressionNone) {
        layout.form = trueColour ? PixelForm::TrueColour : PixelForm::Indexed;
    } else if ((compression == kCompressionRle8 && bits == 8) ||
               (compression == kCompressionRle4 && bits == 4)) {
        layout.form = PixelForm::RunLengths;
        if (layout.topDown)
            return refuse("compressed rows stored top-down");
    } else if (compression == kCompressionBitFields && (bits == 16 || bits == 32)) {
        layout.form = PixelForm::TrueColour;
    } else {
        return refuse("compression " + std::to_string(header.compression) + " at " +
                      std::to_string(bits) + " bits per pixel");
    }
    layout.tableOffset = offset + headerSize;

    uint32_t tableMax = indexed ? 1u << bits : 256;
    if (header.clrUsed > tableMax)
        return refuse(std::to_string(header.clrUsed) + " colours at " + std::to_string(bits) +
                      " bits per pixel");
    size_t fileColours = header.clrUsed ? header.clrUsed : indexed ? tableMax : 0;
    if (layout.form == PixelForm::TrueColour) {
        layout.colourForm = bmp::PlainTrueColour(bits);
        if (header.compression == kCompressionBitFields) {
            // The masks end a 40-byte header, or are part of the later ones.
            const unsigned char* masks = in + kInfoHeaderSize;
            if (headerSize == kInfoHeaderSize) {
                if (bytes.size() < layout.tableOffset + 12)
                    return refuse("the colour masks are cut short");
                layout.tableOffset += 12;
            }
            bmp::ChannelMask* channels[3] = {&layout.colourForm.red, &layout.colourForm.green,
                                             &layout.colourForm.blue};
            for (int i = 0; i < 3; ++i) {
                uint32_t mask = GetLE(masks + 4 * i, 4);
                auto channel = bmp::MakeChannelMask(mask);
                if (!channel || (bits == 16 && mask > 0xFFFF))
                    return refuse("a colour mask of " + std::to_string(mask));
                *channels[i] = *channel;
            }
        }
    }
    size_t tableEnd = layout.tableOffset + fileColours * layout.entrySize;
    if (bytes.size() < tableEnd)
        return refuse("the colour table is cut short");
    uint64_t pixelOffset = filePixelOffset.value_or(tableEnd);
    if (pixelOffset < tableEnd)
        return refuse("the pixels start inside the headers");

    // The packed form: the file's bit count and table, or 8-bit program-palette indices.
    if (layout.form == PixelForm::TrueColour) {
        header.bitCount = 8;
        header.clrUsed = 0;
        layout.colours = 256;
    } else {
        layout.colours = static_cast<int>(fileColours);
    }
    header.compression = kCompressionNone;
    const size_t rows = static_cast<size_t>(layout.Height());
    layout.rowBytes = ((static_cast<size_t>(header.bitCount) * header.width + 31) / 32) * 4;
    const size_t rowsSize = layout.rowBytes * rows;
    switch (layout.form) {
    case PixelForm::Indexed:
        layout.imageSize = std::max<size_t>(header.sizeImage, rowsSize);
        layout.sourceSize = layout.imageSize;
        break;
    case PixelForm::RunLengths:
        layout.imageSize = rowsSize;
        layout.sourceToEnd = header.sizeImage == 0;
        layout.sourceSize = layout.sourceToEnd && pixelOffset < bytes.size()
                                ? bytes.size() - static_cast<size_t>(pixelOffset)
                                : header.sizeImage;
        header.sizeImage = static_cast<uint32_t>(rowsSize);
        break;
    case PixelForm::TrueColour:
        layout.imageSize = rowsSize;
        layout.sourceSize = ((static_cast<size_t>(bits) * header.width + 31) / 32) * 4 * rows;
        header.sizeImage = static_cast<uint32_t>(rowsSize);
        header.height = layout.Height(); // stored bottom-up
        break;
    }
    if (pixelOffset + layout.sourceSize > kMaxBlock || layout.PackedSize() > kMaxBlock)
        return refuse("an image of " + std::to_string(layout.imageSize) + " bytes");
    layout.pixelOffset = static_cast<size_t>(pixelOffset);
    return layout;
}

// A block locked for as long as this lives.
class LockedBlock {
public:
    explicit LockedBlock(XMemory* block) : itsBlock(block) {
        if (block && block->GetSize() > 0)
            itsBytes = std::span(static_cast<unsigned char*>(block->XLock()),
                                 static_cast<size_t>(block->GetSize()));
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() {
        if (!itsBytes.empty())
            itsBlock->XUnlock();
    }
    std::span<unsigned char> Bytes() const { return itsBytes; }

private:
    XMemory* itsBlock;
    std::span<unsigned char> itsBytes;
};

// The layout of a packed bitmap, checked against the block's size.
std::optional<DibLayout> ParsePacked(std::span<const unsigned char> bytes) {
    if (bytes.empty())
        return std::nullopt;
    std::string problem;
    auto layout = ParseHeaders(bytes, DibSource::Packed, problem);
    if (layout && layout->End() > bytes.size())
        problem = "the pixels are cut short";
    if (!problem.empty()) {
        XTrace("packed bitmap refused: %s", problem.c_str());
        return std::nullopt;
    }
    return layout;
}

void WriteHeader(unsigned char* out, const BitmapInfoHeader& header) {
    PutLE(out, header.size, 4);
    PutLE(out + 4, static_cast<uint32_t>(header.width), 4);
    PutLE(out + 8, static_cast<uint32_t>(header.height), 4);
    PutLE(out + 12, header.planes, 2);
    PutLE(out + 14, header.bitCount, 2);
    PutLE(out + 16, header.compression, 4);
    PutLE(out + 20, header.sizeImage, 4);
    PutLE(out + 24, static_cast<uint32_t>(header.xPelsPerMeter), 4);
    PutLE(out + 28, static_cast<uint32_t>(header.yPelsPerMeter), 4);
    PutLE(out + 32, header.clrUsed, 4);
    PutLE(out + 36, header.clrImportant, 4);
}

// A new packed bitmap from bytes whose layout was checked, End() included; null, with the
// reason, when compressed pixels turn out damaged.
XMemory* BuildPacked(const DibLayout& layout, std::span<const unsigned char> bytes,
                     std::string& problem) {
    if (layout.form == PixelForm::RunLengths) {
        // Encoders write every row, so real run lengths never expand a byte into more than
        // a few hundred pixels; a few hundred bytes that claim a huge picture would only
        // make the reader fill memory.
        const uint64_t pixels = static_cast<uint64_t>(layout.Width()) * layout.Height();
        if (pixels > std::max<uint64_t>(kRunLengthFloor, kRunLengthRatio * layout.sourceSize)) {
            problem = std::to_string(layout.sourceSize) + " bytes of run lengths for " +
                      std::to_string(pixels) + " pixels";
            return nullptr;
        }
    }
    auto dib = std::make_unique<XMemory>();
    dib->XAllocate(static_cast<int32_t>(layout.PackedSize()), XMemoryFlag::ZeroFill);
    LockedBlock locked(dib.get());
    unsigned char* out = locked.Bytes().data();
    WriteHeader(out, layout.header);
    unsigned char* table = out + kInfoHeaderSize;
    if (layout.form == PixelForm::TrueColour) {
        XDrawPort::CreatePalette();
        for (int i = 0; i < 256; ++i) {
            const RGBQuad& own = XAbstractDraw::theirIdealBitmap.colors[i];
            table[4 * i] = own.blue;
            table[4 * i + 1] = own.green;
            table[4 * i + 2] = own.red;
        }
    } else {
        for (int i = 0; i < layout.colours; ++i) {
            const unsigned char* entry = &bytes[layout.tableOffset + i * layout.entrySize];
            std::memcpy(table + 4 * i, entry, 3);
            table[4 * i + 3] = layout.entrySize == 4 ? entry[3] : 0;
        }
    }
    std::span<unsigned char> pixels(table + 4 * layout.colours, layout.imageSize);
    std::span<const unsigned char> source = bytes.subspan(layout.pixelOffset, layout.sourceSize);
    switch (layout.form) {
    case PixelForm::Indexed:
        std::memcpy(pixels.data(), source.data(), layout.imageSize);
        break;
    case PixelForm::RunLengths:
        if (!bmp::DecodeRunLengths(source, layout.header.bitCount, layout.Width(), layout.Height(),
                                   layout.rowBytes, pixels, problem))
            return nullptr;
        break;
    case PixelForm::TrueColour:
        bmp::MapTrueColour(source, layout.colourForm, layout.Width(), layout.Height(),
                           layout.topDown, pixels, layout.rowBytes);
        break;
    }
    return dib.release();
}

// The device bitmap of a checked packed bitmap. Each colour-table entry that equals the
// program palette's entry of the same index keeps its index; any other colour becomes the
// nearest palette index. With from set, its pixels show as to.
XDrawPort* MakeBitmap(const DibLayout& layout, std::span<const unsigned char> bytes, int from,
                      int to) {
    XDrawPort::CreatePalette();
    const RGBQuad* palette = XAbstractDraw::theirIdealBitmap.colors;
    const unsigned char* table = &bytes[layout.tableOffset];
    unsigned char map[256];
    // Pixel values past a short colour table have no colour: they show black.
    auto black = static_cast<unsigned char>(XDrawPort::XRGBToIndex(XRGBColor{0, 0, 0}));
    for (int i = 0; i < 256; ++i) {
        if (i >= layout.colours) {
            map[i] = black;
            continue;
        }
        XRGBColor colour{table[4 * i + 2], table[4 * i + 1], table[4 * i]};
        const RGBQuad& own = palette[i];
        if (colour == XRGBColor{own.red, own.green, own.blue})
            map[i] = static_cast<unsigned char>(i);
        else
            map[i] = static_cast<unsigned char>(XDrawPort::XRGBToIndex(colour));
    }
    if (from >= 0 && from < 256 && to >= 0 && to < 256) {
        map[from] = static_cast<unsigned char>(to);
        map[to] = static_cast<unsigned char>(to); // its entry takes the palette's colour
    }

    auto port = std::make_unique<XDrawPort>();
    int width = layout.Width();
    int height = layout.Height();
    port->XInitPort(XTRect<int>(0, 0, width, height), 8, false, true, false);
    bool topDown = layout.header.height < 0;
    const unsigned char* pixels = &bytes[layout.pixelOffset];
    for (int y = 0; y < height; ++y) {
        const unsigned char* in =
            pixels + static_cast<size_t>(topDown ? y : height - 1 - y) * layout.rowBytes;
        unsigned char* out = port->PixelRow(y);
        switch (layout.header.bitCount) {
        case 8:
            for (int x = 0; x < width; ++x)
                out[x] = map[in[x]];
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                out[x] = map[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        default:
            for (int x = 0; x < width; ++x)
                out[x] = map[(in[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        }
    }
    return port.release();
}

XDrawPort* PackedToBitmap(XMemory* dib, int from, int to) {
    LockedBlock block(dib);
    auto layout = ParsePacked(block.Bytes());
    if (!layout)
        return nullptr;
    return MakeBitmap(*layout, block.Bytes(), from, to);
}

// Reads up to count bytes onto the end of out, in pieces, so that a count that lies costs
// no more memory than the bytes that really arrive. False when fewer came.
bool ReadPieces(FILE* file, std::vector<unsigned char>& out, size_t count) {
    size_t wanted = out.size() + count;
    while (out.size() < wanted) {
        size_t piece = std::min(kPiece, wanted - out.size());
        size_t had = out.size();
        out.resize(had + piece);
        size_t got = std::fread(out.data() + had, 1, piece, file);
        out.resize(had + got);
        if (got < piece)
            return false;
    }
    return true;
}

bool WritePieces(int file, const unsigned char* bytes, size_t count) {
    while (count > 0) {
        ssize_t written = write(file, bytes, std::min(kPiece, count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

std::string FileSystemPath(const char* path) {
    return path[0] == '\\' ? platform::MapRootPath(path).string() : std::string(path);
}

} // namespace

// ---- files ----------------------------------------------------------------------------

XMemory* ReadBMPFile(const char* path) {
    if (!path || !*path)
        return nullptr;
    return ReadBMPFromFile(std::fopen(FileSystemPath(path).c_str(), "rb"));
}

XMemory* ReadBMPFromFile(FILE* file) {
    if (!file)
        return nullptr;
    std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);
    // The largest file header, bitmap header, colour masks and colour table come first; a
    // shorter file leaves the check of what arrived to the parser.
    std::vector<unsigned char> bytes;
    ReadPieces(file, bytes, kFileHeaderSize + kLargestHeaderSize + 12 + 256 * 4);
    std::string problem;
    auto layout = ParseHeaders(bytes, DibSource::File, problem);
    if (layout && layout->sourceToEnd) {
        // Run lengths without a size run to the end of the file.
        ReadPieces(file, bytes, kMaxBlock - bytes.size());
        layout = ParseHeaders(bytes, DibSource::File, problem);
    } else if (layout && layout->End() > bytes.size() &&
               !ReadPieces(file, bytes, layout->End() - bytes.size())) {
        problem = "the pixels are cut short";
    }
    XMemory* dib = problem.empty() ? BuildPacked(*layout, bytes, problem) : nullptr;
    if (!dib)
        XTrace("BMP file refused: %s", problem.c_str());
    return dib;
}

int WriteBMPFile(const char* path, XMemory* dib) {
    if (!path || !*path)
        return 0;
    LockedBlock block(dib);
    std::span<const unsigned char> bytes = block.Bytes();
    auto layout = ParsePacked(bytes);
    if (!layout)
        return 0;
    unsigned char header[kFileHeaderSize] = {'B', 'M'};
    PutLE(header + 2, static_cast<uint32_t>(bytes.size() + kFileHeaderSize), 4);
    PutLE(header + 10, static_cast<uint32_t>(kFileHeaderSize + layout->pixelOffset), 4);

    // Written beside the target and renamed over it, so that a failed write never leaves
    // half a picture where a whole one was.
    std::string target = FileSystemPath(path);
    std::string temporary = target + ".part";
    int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file < 0) {
        XTrace("WriteBMPFile: can't create %s: %s", temporary.c_str(), std::strerror(errno));
        return 0;
    }
    bool written = WritePieces(file, header, sizeof header) &&
                   WritePieces(file, bytes.data(), bytes.size()) && fsync(file) == 0;
    written = close(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        XTrace("WriteBMPFile: can't write %s: %s", target.c_str(), std::strerror(errno));
        unlink(temporary.c_str());
        return 0;
    }
    return 1;
}

// ---- facts and device bitmaps ------------------------------------------------------------

int GetDIBInfo(XMemory* dib, BitmapInfoHeader* header) {
    LockedBlock block(dib);
    auto layout = header ? ParsePacked(block.Bytes()) : std::nullopt;
    if (!layout)
        return 0;
    *header = layout->header;
    header->sizeImage = static_cast<uint32_t>(layout->imageSize);
    header->clrUsed = static_cast<uint32_t>(layout->colours);
    return 1;
}

XDrawPort* DIBToBitmap(XMemory* dib) {
    // The wait cursor has no counterpart here: the conversion is quick.
    return PackedToBitmap(dib, -1, -1);
}

XDrawPort* XMemoryDIBToBitmap(XMemory* dib) {
    return PackedToBitmap(dib, -1, -1);
}

XDrawPort* DIBToRemappedBitmap(XMemory* dib, int from, int to) {
    return PackedToBitmap(dib, from, to);
}

int BlitBitmap(XDrawPort* destination, int x, int y, XDrawPort* bitmap, BrushType rasterOp) {
    if (!destination || !bitmap)
        return 0;
    XTRect<int> bounds = bitmap->GetBounds();
    bitmap->XCopyBits(destination, bounds,
                      XTRect<int>(x, y, x + bounds.Width(), y + bounds.Height()), rasterOp);
    return 1;
}

// ---- data files and resources ------------------------------------------------------------

XMemory* LoadDIBFile(const char* path, const XLibraryList* list, vlbool raise) {
    XMemory file(list);
    if (file.XLoadFromFile(path, "rb", 0, raise) != ErrNone)
        return nullptr;
    LockedBlock locked(&file);
    std::span<const unsigned char> bytes = locked.Bytes();
    std::string problem;
    auto layout = ParseHeaders(bytes, DibSource::File, problem);
    if (layout && layout->End() > bytes.size())
        problem = "the pixels are cut short";
    XMemory* dib = problem.empty() ? BuildPacked(*layout, bytes, problem) : nullptr;
    if (!dib) {
        XTrace("%s: picture refused: %s", path, problem.c_str());
        XTHROW(ErrReadingFile, path);
    }
    return dib;
}

void RemapDIBColor(XMemory* dib, int from, int to) {
    LockedBlock locked(dib);
    auto layout = ParsePacked(locked.Bytes());
    if (!layout || from < 0 || from > 255 || to < 0 || to > 255)
        return;
    XDrawPort::CreatePalette();
    unsigned char* block = locked.Bytes().data();
    if (to < layout->colours) {
        XRGBColor colour = XDrawPort::IndexToXRGB(to);
        unsigned char* entry = block + layout->tableOffset + 4 * to;
        entry[0] = colour.blue;
        entry[1] = colour.green;
        entry[2] = colour.red;
    }
    // Pixels are whole bytes only at 8 bits per pixel.
    if (layout->header.bitCount == 8) {
        unsigned char* pixels = block + layout->pixelOffset;
        std::replace(pixels, pixels + layout->imageSize, static_cast<unsigned char>(from),
                     static_cast<unsigned char>(to));
    }
}

// ---- XDib --------------------------------------------------------------------------------

XDib::XDib(const XDib& other) {
    if (!other.itsDIB)
        return;
    auto dib = std::make_unique<XMemory>();
    dib->XAllocate(other.itsDIB->GetSize(), 0);
    {
        LockedBlock from(other.itsDIB);
        LockedBlock to(dib.get());
        std::copy(from.Bytes().begin(), from.Bytes().end(), to.Bytes().begin());
    }
    Init(dib.release(), kHighlightColor);
}

XDib::~XDib() {
    Clear();
}

void XDib::Clear() {
    delete itsBitmap;
    delete itsDIB;
    itsBitmap = nullptr;
    itsDIB = nullptr;
}

void XDib::Init(XMemory* dib, ColorTypes shownAs) {
    Clear();
    if (!dib)
        return;
    itsDIB = dib;
    itsBitmap = DIBToRemappedBitmap(dib, XDrawPort::kTransparentIndex, shownAs);
}

vlbool XDib::Load(FILE* file) {
    Clear();
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadPieces(file, bytes, 4))
        return false;
    auto count = static_cast<int32_t>(GetLE(bytes.data(), 4));
    bytes.clear();
    if (count <= 0 || !ReadPieces(file, bytes, static_cast<size_t>(count)))
        return false;
    auto dib = std::make_unique<XMemory>();
    dib->XAllocate(count, 0);
    std::memcpy(dib->XLock(), bytes.data(), bytes.size());
    dib->XUnlock();
    Init(dib.release(), kHighlightColor);
    if (!itsBitmap) {
        Clear();
        return false;
    }
    return true;
}

vlbool XDib::Write(FILE* file) const {
    if (!itsDIB || !file || itsDIB->GetSize() <= 0)
        return false;
    unsigned char count[4];
    PutLE(count, static_cast<uint32_t>(itsDIB->GetSize()), 4);
    if (std::fwrite(count, 1, sizeof count, file) != sizeof count)
        return false;
    LockedBlock block(itsDIB);
    std::span<const unsigned char> bytes = block.Bytes();
    for (size_t done = 0; done < bytes.size(); done += kPiece) {
        size_t piece = std::min(kPiece, bytes.size() - done);
        if (std::fwrite(bytes.data() + done, 1, piece, file) != piece)
            return false;
    }
    return true;
}
