/*
 * Converts a filmstrip header between its stored bytes and flm::Header, and works out where each
 * frame's pixels lie. Reading and writing walk the same Transfer templates, so a change of layout
 * is made once and both directions follow. CheckHeader guards both ways: ReadHeader runs it after
 * parsing, WriteHeader before the first byte is produced. A refusal comes back as an empty result
 * or false, with the reason in the caller's Problem if one was given. CheckPixels belongs after a
 * header that passed, since it relies on sizes and offsets not being negative.
 */
#include "engine/XflmFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace flm {

namespace {

// Reads fields in order from a byte span; every read is checked first by the caller's
// size test, so a short span only leaves the fields untouched.
class ByteReader {
public:
    explicit ByteReader(std::span<const unsigned char> bytes) : itsBytes(bytes) {}
    void Int16(int16_t& value) { value = static_cast<int16_t>(Take(2)); }
    // The field is 16 bits wide even where memory holds an int, and the cast through int16_t
    // brings the sign back: bytes FF FF give -1, not 65535.
    void Int16(int& value) { value = static_cast<int16_t>(Take(2)); }
    void Int32(int32_t& value) { value = static_cast<int32_t>(Take(4)); }
    void Bytes(char* out, size_t count) {
        if (itsPos + count > itsBytes.size())
            return;
        std::memcpy(out, itsBytes.data() + itsPos, count);
        itsPos += count;
    }

private:
    // Gathers count bytes, lowest first, so 65 00 becomes 0x0065, which is 101. A read past the
    // end gives 0 and does not move the position.
    uint32_t Take(int count) {
        if (itsPos + static_cast<size_t>(count) > itsBytes.size())
            return 0;
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<uint32_t>(itsBytes[itsPos + i]) << (8 * i);
        itsPos += static_cast<size_t>(count);
        return value;
    }

    std::span<const unsigned char> itsBytes;
    size_t itsPos = 0;
};

// Appends fields in order; values were checked to fit before writing starts.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<unsigned char>& out) : itsOut(out) {}
    void Int16(const int16_t& value) { Put(static_cast<uint16_t>(value), 2); }
    // Only the low 16 bits are kept, so the value must have passed FitsInt16 before; the rectangle
    // sides written through here were tested by RectFits.
    void Int16(const int& value) { Put(static_cast<uint16_t>(value), 2); }
    void Int32(const int32_t& value) { Put(static_cast<uint32_t>(value), 4); }
    void Bytes(const char* in, size_t count) { itsOut.insert(itsOut.end(), in, in + count); }

private:
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            itsOut.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }

    std::vector<unsigned char>& itsOut;
};

// The one description of the stored layout, walked by the reader and by the writer.
template <class Io, class HeaderT>
void TransferHeader(Io& io, HeaderT& header, int16_t& count) {
    io.Int16(header.format);
    io.Int16(header.reserved0);
    // The count travels beside the header because in memory it is just the size of frames, and
    // ReadHeader needs it before frames can be sized.
    io.Int16(count);
    io.Int16(header.maxWidth);
    io.Int16(header.maxHeight);
    io.Int16(header.reserved1);
}

template <class Io, class RectT>
void TransferRect(Io& io, RectT& rect) {
    io.Int16(rect.left);
    io.Int16(rect.top);
    io.Int16(rect.right);
    io.Int16(rect.bottom);
}

template <class Io, class FrameT>
void TransferFrame(Io& io, FrameT& frame) {
    // The order of these calls is the file format: two rectangles of 8 bytes, 16 comment bytes and
    // two 4-byte integers make up the 40 of kFrameRecordBytes.
    TransferRect(io, frame.bounds);
    TransferRect(io, frame.placement);
    io.Bytes(frame.comment, kCommentBytes);
    io.Int32(frame.flags);
    io.Int32(frame.pixelOffset);
}

// Returns false in every case, so a check can report and leave in one statement; problem may be
// null when the caller wants no reason.
bool Fail(Problem* problem, ErrorType error, std::string what) {
    if (problem) {
        problem->error = error;
        problem->what = std::move(what);
    }
    return false;
}

bool FitsInt16(int value) {
    return value >= std::numeric_limits<int16_t>::min() &&
           value <= std::numeric_limits<int16_t>::max();
}

bool RectFits(const XTRect<int>& r) {
    return FitsInt16(r.left) && FitsInt16(r.top) && FitsInt16(r.right) && FitsInt16(r.bottom);
}

// Everything a header must satisfy, whether it was read or is about to be written.
bool CheckHeader(const Header& header, Problem* problem) {
    if (header.format != kFormatNumber)
        return Fail(problem, ErrIncompatibleVersion,
                    "format number " + std::to_string(header.format) + ", not 101");
    size_t count = header.frames.size();
    // The count is stored in a signed 16-bit field, so 32767 frames is the most that can be
    // written and read back.
    if (count == 0 || count > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        return Fail(problem, ErrDataCorruption, std::to_string(count) + " frames");
    if (header.maxWidth < 0 || header.maxHeight < 0)
        return Fail(problem, ErrDataCorruption,
                    "a largest frame of " + std::to_string(header.maxWidth) + " x " +
                        std::to_string(header.maxHeight));
    for (size_t i = 0; i < count; ++i) {
        const FrameRecord& frame = header.frames[i];
        std::string which = "frame " + std::to_string(i) + ": ";
        // This test comes before the sizes are used: with sides held to 16 bits a width is at most
        // 65535, so the subtraction can't overflow an int.
        if (!RectFits(frame.bounds) || !RectFits(frame.placement))
            return Fail(problem, ErrDataCorruption, which + "a rectangle beyond 16 bits");
        if (frame.Width() < 0 || frame.Height() < 0)
            return Fail(problem, ErrDataCorruption,
                        which + "a size of " + std::to_string(frame.Width()) + " x " +
                            std::to_string(frame.Height()));
        if (frame.Width() > header.maxWidth || frame.Height() > header.maxHeight)
            return Fail(problem, ErrDataCorruption, which + "larger than the largest frame");
        if (frame.pixelOffset < 0)
            return Fail(problem, ErrDataCorruption,
                        which + "pixel offset " + std::to_string(frame.pixelOffset));
    }
    return true;
}

} // namespace

std::string_view FrameRecord::Comment() const {
    return std::string_view(comment, strnlen(comment, kMaxCommentLength));
}

void FrameRecord::SetComment(std::string_view name) {
    std::memset(comment, 0, sizeof comment);
    std::memcpy(comment, name.data(), std::min<size_t>(name.size(), kMaxCommentLength));
}

void Header::UpdateMaxima() {
    int width = 0;
    int height = 0;
    for (const FrameRecord& frame : frames) {
        width = std::max(width, frame.Width());
        height = std::max(height, frame.Height());
    }
    // Clamping keeps the cast from wrapping. A frame from -20000 to 20000 is 40000 wide, maxWidth
    // becomes 32767, and CheckHeader then refuses the frame as larger than the largest.
    maxWidth = static_cast<int16_t>(std::min<int>(width, std::numeric_limits<int16_t>::max()));
    maxHeight = static_cast<int16_t>(std::min<int>(height, std::numeric_limits<int16_t>::max()));
}

std::optional<Header> ReadHeader(std::span<const unsigned char> bytes, Problem* problem) {
    if (bytes.size() < static_cast<size_t>(kHeaderBytes)) {
        Fail(problem, ErrDataCorruption,
             "a header of " + std::to_string(bytes.size()) + " bytes is cut short");
        return std::nullopt;
    }
    ByteReader reader(bytes);
    Header header;
    int16_t count = 0;
    TransferHeader(reader, header, count);
    // Tested while still signed: converted to size_t first, a count of -1 would turn into an
    // enormous number of frames.
    if (count <= 0) {
        Fail(problem, ErrDataCorruption, std::to_string(count) + " frames");
        return std::nullopt;
    }
    size_t needed = kHeaderBytes + static_cast<size_t>(count) * kFrameRecordBytes;
    // Two frames need 12 + 2 * 40 = 92 bytes. Testing this before the resize means a large count
    // in a short block allocates no records.
    if (bytes.size() < needed) {
        Fail(problem, ErrDataCorruption,
             std::to_string(count) + " frames need " + std::to_string(needed) + " bytes, " +
                 std::to_string(bytes.size()) + " present");
        return std::nullopt;
    }
    header.frames.resize(static_cast<size_t>(count));
    for (FrameRecord& frame : header.frames)
        TransferFrame(reader, frame);
    if (!CheckHeader(header, problem))
        return std::nullopt;
    return header;
}

std::optional<std::vector<unsigned char>> WriteHeader(const Header& header, Problem* problem) {
    if (!CheckHeader(header, problem))
        return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(kHeaderBytes + header.frames.size() * kFrameRecordBytes);
    ByteWriter writer(out);
    // CheckHeader has held the count to 1 through 32767, so the cast loses nothing.
    int16_t count = static_cast<int16_t>(header.frames.size());
    TransferHeader(writer, header, count);
    for (const FrameRecord& frame : header.frames)
        TransferFrame(writer, frame);
    return out;
}

bool CheckPixels(const Header& header, int64_t pixelBytes, Problem* problem) {
    for (size_t i = 0; i < header.frames.size(); ++i) {
        const FrameRecord& frame = header.frames[i];
        // Summed in 64 bits, as an offset near the int32 limit plus a frame would overflow 32. A 5
        // x 3 frame at offset 100 has rows of 8 bytes, takes 24, and ends at 124.
        int64_t end = static_cast<int64_t>(frame.pixelOffset) + frame.PixelBytes();
        if (end > pixelBytes)
            return Fail(problem, ErrDataCorruption,
                        "frame " + std::to_string(i) + " ends at byte " + std::to_string(end) +
                            " of " + std::to_string(pixelBytes) + " pixel bytes");
    }
    return true;
}

int64_t LayOutPixels(Header& header) {
    int64_t offset = 0;
    for (FrameRecord& frame : header.frames) {
        // The stored offset stops at the int32 limit while the running sum goes on in 64 bits, so
        // the returned size stays true. Frames of 5 x 3 and 4 x 2 get offsets 0 and 24, and 32 is
        // returned.
        frame.pixelOffset =
            static_cast<int32_t>(std::min<int64_t>(offset, std::numeric_limits<int32_t>::max()));
        offset += frame.PixelBytes();
    }
    return offset;
}

} // namespace flm
