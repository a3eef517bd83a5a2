#pragma once
// The stored form of a filmstrip: the header file ".FLH" (or resource "FLH"/"Aflh") and
// the pixel file ".flm" (or resource "FLM"/"Aflm"), both little-endian.
//
//   header:  format (int16, 101), 0 (int16), frame count n (int16), largest width (int16),
//            largest height (int16), 0 (int16), then n frame records of 40 bytes
//   record:  bounds l t r b (int16 each), placement l t r b (int16 each), comment (16 bytes,
//            zero-terminated group name), flags (int32), pixel offset (int32)
//   pixels:  each frame at its offset: height rows of (width rounded up to 4) bytes,
//            bottom row first, palette indices (253 transparent)
//
// One description of the layout serves the reader and the writer, so whatever is written
// reads back the same, byte for byte. Headers come from modules and files, so the reader
// checks every count, size and offset before anything uses them.

#include "engine/XApex.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flm {

constexpr int16_t kFormatNumber = 101;
constexpr int kHeaderBytes = 12;
constexpr int kFrameRecordBytes = 40;
constexpr int kCommentBytes = 16;
constexpr int kMaxCommentLength = kCommentBytes - 1;
constexpr int kTransparentIndex = 253;

namespace FrameFlag {
constexpr int32_t LastFrame = 1;    // the last frame of the filmstrip
constexpr int32_t FirstOfGroup = 2; // the frame starts a named group
constexpr int32_t LastOfGroup = 4;  // the frame ends its group
} // namespace FrameFlag

struct FrameRecord {
    XTRect<int> bounds;    // where the frame lies within the placement rectangle
    XTRect<int> placement; // the whole picture the frame was cut from
    // As stored: bytes after the terminator are kept so that a file reads back unchanged.
    char comment[kCommentBytes] = {};
    int32_t flags = 0;
    int32_t pixelOffset = 0;

    int Width() const { return bounds.Width(); }
    int Height() const { return bounds.Height(); }
    int RowBytes() const { return (Width() + 3) & ~3; }
    int64_t PixelBytes() const { return static_cast<int64_t>(RowBytes()) * Height(); }
    // The group name, at most 15 characters even when the stored bytes lack a terminator.
    std::string_view Comment() const;
    // Stores name (cut to 15 characters) and zeroes the rest.
    void SetComment(std::string_view name);
};

struct Header {
    int16_t format = kFormatNumber;
    int16_t reserved0 = 0;
    int16_t maxWidth = 0;
    int16_t maxHeight = 0;
    int16_t reserved1 = 0;
    std::vector<FrameRecord> frames;

    // The largest width and height over the frames.
    void UpdateMaxima();
};

// What a reader found wrong; error is 9 (corrupt) or 10 (another format number).
struct Problem {
    ErrorType error = ErrNone;
    std::string what;
};

// Reads a header and checks it; trailing bytes after the last record are allowed.
std::optional<Header> ReadHeader(std::span<const unsigned char> bytes, Problem* problem);
// The stored header; nothing (with the reason) when a value doesn't fit its field.
std::optional<std::vector<unsigned char>> WriteHeader(const Header& header, Problem* problem);
// Checks that every frame's pixels lie inside a pixel file of pixelBytes bytes.
bool CheckPixels(const Header& header, int64_t pixelBytes, Problem* problem);
// Gives every frame the next free offset in frame order; returns the pixel file's size.
int64_t LayOutPixels(Header& header);

} // namespace flm
