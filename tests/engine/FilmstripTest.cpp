/*
 * Checks filmstrip loading, playback, drawing, remapping and picture conversion by building small
 * strips in memory and comparing results with hand-worked values. Store turns a list of frames
 * into header and pixel bytes, the fixture's Load writes them as a .FLH and .flm pair and loads
 * it, and FrameRows and Picture turn pixels back into rows of characters that can be compared as
 * text. Errors are thrown as ErrorType and also recorded in static XApex fields, so tests that
 * read those fields call XApex::Reset first. Bits taken with GetBits from a loaded strip are given
 * back with CloseBits once they have been read.
 */
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XProgramResources.h"
#include "engine/Xdib.h"
#include "engine/XflmFormat.h"
#include "engine/Xflmstrp.h"
#include "platform/ModuleLoader.h"
#include "tests/support/PaletteWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pixels as characters: '#' is the transparent 253, '.' is 0, 'a' to 'z' are 20 to 45 (ramp
// indices, which translate to themselves).
unsigned char Pixel(char c) {
    // There is no range check: a character outside '#', '.' and 'a' to 'z' yields some other index
    // without complaint. As examples, 'c' gives 22 and 'z' gives 45.
    return c == '#' ? 253 : c == '.' ? 0 : static_cast<unsigned char>(20 + (c - 'a'));
}
// Inverse of Pixel. A value that Pixel has no character for becomes '?', so a stray colour shows
// up in the failed comparison instead of passing as a neighbour.
char Char(unsigned char v) {
    return v == 253 ? '#' : v == 0 ? '.' : v >= 20 && v < 46 ? char('a' + v - 20) : '?';
}

// One frame to be stored. When rows is not empty it needs one string for each row of bounds and
// one character for each column, because Store indexes it without checking sizes.
struct FrameSpec {
    XTRect<int> bounds;
    const char* comment;
    int32_t flags;
    std::vector<std::string> rows; // top to bottom; empty: filled with 'a'
};

// A stored filmstrip: the header and pixel file bytes.
struct Stored {
    // Kept as raw bytes rather than as a parsed header, so a test can damage single fields or cut
    // the end off before the files are written.
    std::string header;
    std::string pixels;
};

// Builds both files with the engine's own layout and writing functions. The maxima, then the pixel
// offsets, then the header bytes have to be made in that order, since the header carries the
// results of the first two steps.
Stored Store(const std::vector<FrameSpec>& frames) {
    flm::Header header;
    for (const FrameSpec& spec : frames) {
        flm::FrameRecord frame;
        frame.bounds = spec.bounds;
        // Every stored frame gets the same 40 by 40 placement, which is why a placement query on a
        // strip from Store answers (0, 0, 40, 40) whatever the frame's bounds are.
        frame.placement = XTRect<int>(0, 0, 40, 40);
        frame.SetComment(spec.comment);
        frame.flags = spec.flags;
        header.frames.push_back(frame);
    }
    // Needs the complete frame list. A header whose stored maximum is smaller than one of its
    // frames is refused at loading, so leaving this out would break the strips built here.
    header.UpdateMaxima();
    Stored stored;
    // LayOutPixels gives the total size and also sets the pixelOffset of each frame, which the
    // copy loop below depends on. The resize fills with zeros, so padding bytes at the ends of
    // rows are 0.
    stored.pixels.resize(static_cast<size_t>(flm::LayOutPixels(header)));
    for (size_t i = 0; i < frames.size(); ++i) {
        const flm::FrameRecord& frame = header.frames[i];
        for (int row = 0; row < frame.Height(); ++row)
            for (int x = 0; x < frame.Width(); ++x) {
                const auto& rows = frames[i].rows;
                char c =
                    rows.empty() ? 'a' : rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
                // Stored bottom row first.
                stored.pixels[static_cast<size_t>(frame.pixelOffset) +
                              static_cast<size_t>(frame.Height() - 1 - row) * frame.RowBytes() +
                              static_cast<size_t>(x)] = static_cast<char>(Pixel(c));
            }
    }
    // Written last because the records must contain the offsets just laid out.
    auto bytes = flm::WriteHeader(header, nullptr);
    stored.header.assign(bytes->begin(), bytes->end());
    return stored;
}

// Writes the low size bytes of value, lowest first, over what is there. For example, -3 with size
// 2 becomes FD FF. The cast to unsigned makes the shift of a negative value a plain bit shift. The
// range must already lie within the string, as nothing grows.
void Put(std::string& bytes, size_t at, int32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] =
            static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}

// A frame's pixels, top row first.
std::vector<std::string> FrameRows(Filmstrip& strip, int frame) {
    XTRect<int> bounds = strip.GetBounds(frame);
    const unsigned char* bits = strip.GetBits(frame);
    std::vector<std::string> rows;
    // Memory holds the bottom row first, so counting down from the last row yields the picture
    // from the top. Rows are stepped by GetRowBytes and not by width: a frame 3 wide has 4 bytes
    // to a row.
    for (int y = bounds.Height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < bounds.Width(); ++x)
            row += Char(bits[static_cast<size_t>(y) * strip.GetRowBytes(frame) + x]);
        rows.push_back(row);
    }
    // Pairs with GetBits above. The bits pointer is not used after this, as the rows are copies.
    strip.CloseBits();
    return rows;
}

// Runs f and returns the error it raised, or ErrNone.
ErrorType Raised(const std::function<void()>& f) {
    try {
        f();
    } catch (ErrorType error) {
        return error;
    }
    return ErrNone;
}

// Fixture for tests that need a program folder to write into and a palette to draw with. Strips
// are written under Art, and the default name means that a second Load in one test overwrites the
// first pair unless another name is given.
class Filmstrips : public PaletteWorld {
protected:
    // Writes the pair as \Art\<name>.FLH and .flm and loads it.
    void Load(Filmstrip& strip, const Stored& stored, const std::string& name = "Test") {
        world.WriteProgramFile("Art/" + name + ".FLH", stored.header);
        world.WriteProgramFile("Art/" + name + ".flm", stored.pixels);
        strip.LoadFilmstrip(("\\Art\\" + name + ".flm").c_str(), true);
    }

    // Columns are indexed from the left edge of the bounds, so the rows come out the same length
    // and start at the port's first pixel even when its bounds do not begin at 0.
    static std::vector<std::string> Picture(XDrawPort& port) {
        std::vector<std::string> rows;
        XTRect<int> b = port.GetBounds();
        for (int y = b.top; y < b.bottom; ++y) {
            std::string row;
            for (int x = b.left; x < b.right; ++x)
                row += Char(port.PixelRow(y)[x - b.left]);
            rows.push_back(row);
        }
        return rows;
    }
};

using Flag = int32_t;
constexpr Flag kFirst = flm::FrameFlag::FirstOfGroup;
constexpr Flag kLast = flm::FrameFlag::LastOfGroup;
constexpr Flag kEnd = flm::FrameFlag::LastFrame;

// Three groups: RestingA 0-2, UsedA 3 (without an end flag of its own), GrabbedA 4-5.
std::vector<FrameSpec> ThreeGroups() {
    return {{{0, 0, 10, 10}, "RestingA", kFirst, {}},
            {{2, 3, 14, 9}, "", 0, {}},
            {{4, 0, 8, 4}, "", kLast, {}},
            {{0, 0, 3, 3}, "UsedA", kFirst, {}},
            {{0, 0, 2, 2}, "GrabbedA", kFirst, {}},
            {{1, 1, 3, 3}, "", kLast | kEnd, {}}};
}

} // namespace

// Pins the byte layout itself, so that a matching mistake in reader and writer cannot hide. The
// record is 40 bytes: 8 for bounds, 8 for placement, 16 for the comment, 4 for flags and 4 for the
// pixel offset, after a header of 12 bytes.
TEST(FilmstripFormat, HeaderFieldsLieAtTheirOffsetsAndReadBackTheSame) {
    flm::Header header;
    flm::FrameRecord frame;
    // A negative left edge checks signed 16-bit storage: -2 becomes FE FF. The width is 16 - (-2)
    // = 18 and the height 9 - 3 = 6, which are the maxima expected in the header.
    frame.bounds = XTRect<int>(-2, 3, 16, 9);
    frame.placement = XTRect<int>(0, 0, 300, 200);
    frame.SetComment("InShelfA");
    frame.flags = kFirst | kLast | kEnd;
    // Four different bytes make the order visible: they must be stored as 4, 3, 2, 1.
    frame.pixelOffset = 0x01020304;
    header.frames.push_back(frame);
    header.UpdateMaxima();
    auto bytes = flm::WriteHeader(header, nullptr);
    ASSERT_TRUE(bytes);
    const std::vector<unsigned char> expected = {
        101,  0,    0,   0,   1,    0,   18,  0,   6, 0, 0, 0, // format, 0, count, largest, 0
        0xFE, 0xFF, 3,   0,   16,   0,   9,   0,               // bounds
        0,    0,    0,   0,   0x2C, 1,   200, 0,               // placement
        'I',  'n',  'S', 'h', 'e',  'l', 'f', 'A', 0, 0, 0, 0, 0, 0, 0, 0, // comment
        7,    0,    0,   0,   4,    3,   2,   1};                          // flags, pixel offset
    EXPECT_EQ(*bytes, expected);
    auto back = flm::ReadHeader(*bytes, nullptr);
    ASSERT_TRUE(back);
    // Writing what was read has to give identical bytes, which also catches a field that is read
    // but lost on the way back.
    EXPECT_EQ(flm::WriteHeader(*back, nullptr), bytes);
    EXPECT_EQ(back->frames[0].Comment(), "InShelfA");

    // A comment filling all 16 bytes reads as its first 15 characters.
    (*bytes)[12 + 16 + 15] = 'X';
    // The byte changed is number 43, the last of the comment. The text still ends at the first
    // zero, after eight letters, so what lies behind that zero does not matter.
    EXPECT_EQ(flm::ReadHeader(*bytes, nullptr)->frames[0].Comment(), "InShelfA");
    // Bytes 28 to 43 are the whole comment field, now without a terminating zero. The reader has
    // to stop by itself, leaving room for a terminator within 16 characters.
    std::fill(bytes->begin() + 28, bytes->begin() + 44, 'Q');
    EXPECT_EQ(flm::ReadHeader(*bytes, nullptr)->frames[0].Comment(), std::string(15, 'Q'));
}

// Spoils one thing at a time in a good strip and checks both the error and the file it names.
// Faults that the header alone reveals name the .FLH; those that need the pixel file's size or
// presence name the .flm.
TEST_F(Filmstrips, MalformedFilmstripsAreRefusedWithTheirName) {
    // Two frames: 12-byte header, records at 12 and 52.
    const Stored good =
        Store({{{0, 0, 5, 2}, "RestingA", kFirst, {}}, {{0, 0, 3, 3}, "", kLast | kEnd, {}}});
    // One fault: spoil edits a fresh copy of the good strip, error is the value that must be
    // raised, and named is the file name that must appear in the error's first parameter.
    struct Case {
        const char* what;
        std::function<void(Stored&)> spoil;
        ErrorType error;
        const char* named;
    };
    // Offsets follow the header layout: format at 0, count at 4, largest width at 6, largest
    // height at 8. Within a record the right edge is at 4 and the pixel offset at 36. Setting the
    // largest height to 2 fails because of the second frame, which is 3 high. A negative offset is
    // refused from the header, but an offset of 1 << 30 can only be judged against the pixel file.
    const Case cases[] = {
        {"cut short", [](Stored& s) { s.header.resize(8); }, ErrDataCorruption, "Test.FLH"},
        {"no frames", [](Stored& s) { Put(s.header, 4, 0, 2); }, ErrDataCorruption, "Test.FLH"},
        {"negative count", [](Stored& s) { Put(s.header, 4, -3, 2); }, ErrDataCorruption,
         "Test.FLH"},
        {"more frames than records", [](Stored& s) { Put(s.header, 4, 3, 2); }, ErrDataCorruption,
         "Test.FLH"},
        {"right edge left of the left", [](Stored& s) { Put(s.header, 52 + 4, -1, 2); },
         ErrDataCorruption, "Test.FLH"},
        {"larger than the largest", [](Stored& s) { Put(s.header, 8, 2, 2); }, ErrDataCorruption,
         "Test.FLH"},
        {"negative largest", [](Stored& s) { Put(s.header, 6, -1, 2); }, ErrDataCorruption,
         "Test.FLH"},
        {"negative offset", [](Stored& s) { Put(s.header, 12 + 36, -8, 4); }, ErrDataCorruption,
         "Test.FLH"},
        {"another format", [](Stored& s) { Put(s.header, 0, 100, 2); }, ErrIncompatibleVersion,
         "Test.FLH"},
        {"pixels cut short", [](Stored& s) { s.pixels.pop_back(); }, ErrDataCorruption, "Test.flm"},
        {"offset beyond the pixels", [](Stored& s) { Put(s.header, 52 + 36, 1 << 30, 4); },
         ErrDataCorruption, "Test.flm"},
        {"missing pixel file", [](Stored& s) { s.pixels = "-"; }, ErrAssetNotFound, "Test.flm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case keeps one case's damage out of the next.
        Stored stored = good;
        c.spoil(stored);
        // Both files are set anew on each pass. The pixel string "-" is a marker for a missing
        // file: the file left by the previous case has to be removed, or it would be found and the
        // load would succeed.
        world.WriteProgramFile("Art/Test.FLH", stored.header);
        if (stored.pixels == "-")
            std::filesystem::remove(world.Roots().program / "Art" / "Test.flm");
        else
            world.WriteProgramFile("Art/Test.flm", stored.pixels);
        Filmstrip strip;
        // Clears the parameter text of the previous case, which would otherwise satisfy the file
        // name check below.
        XApex::Reset();
        // Header faults show at loading, pixel faults when the pixels are first needed.
        ErrorType error = Raised([&] {
            strip.LoadFilmstrip("\\Art\\Test.flm", false);
            XDrawPort port;
            port.XInitPort(XTRect<int>(0, 0, 8, 8), 8, false, true, false);
            // Draws frame 0 even for the case in which only frame 1's offset is bad. That this
            // must raise shows that the first use of the pixels checks the whole strip and not
            // just the frame asked for.
            strip.DrawFilmstripImage(0, &port, XTRect<int>(0, 0, 5, 2), nullptr, 253, false);
        });
        EXPECT_EQ(error, c.error);
        EXPECT_NE(std::string(XApex::theirErrorParamString1).find(c.named), std::string::npos)
            << XApex::theirErrorParamString1;
        // After a refused header the strip has to look unloaded, with no frames left from the
        // partly read file.
        if (c.named == std::string("Test.FLH")) {
            EXPECT_FALSE(strip.GetFilmstripLoaded());
            EXPECT_EQ(strip.GetNumFrames(), 0);
        }
    }
}

// The strip has frames 0 to 5, so 6 is the first number past the end. Reading, queueing, remapping
// and drawing must all refuse such numbers and name the header file in the error.
TEST_F(Filmstrips, FrameNumbersOutOfRangeRaiseError36) {
    Filmstrip strip;
    Load(strip, Store(ThreeGroups()));
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 8, 8), 8, false, true, false);
    XTRect<int> rect;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"GetBounds 6", [&] { strip.GetBounds(6); }},
        {"GetFlags -1", [&] { strip.GetFlags(-1); }},
        {"PushFrame 6", [&] { strip.PushFrame(6); }},
        {"PushGroup 99", [&] { strip.PushGroup(99); }},
        {"JumpCut 7", [&] { strip.JumpCut(7); }},
        {"SetCurIndex 6", [&] { strip.SetCurIndex(6); }},
        {"GetBits 6", [&] { strip.GetBits(6); }},
        {"MoveFrameRect", [&] { strip.MoveFrameRect(rect, 0, 6); }},
        {"RemapColor 6", [&] { strip.RemapColor(6, 20, 21); }},
        {"Draw 6", [&] { strip.DrawFilmstripImage(6, &port, rect, nullptr, 253, false); }},
    };
    // The reset makes sure that the text checked belongs to this call and not to the one before
    // it.
    for (const auto& [what, call] : calls) {
        XApex::Reset();
        EXPECT_EQ(Raised(call), ErrBadFrame) << what;
        EXPECT_NE(std::string(XApex::theirErrorParamString1).find("in \\Art\\Test.FLH"),
                  std::string::npos)
            << what << ": " << XApex::theirErrorParamString1;
    }
    // An unloaded filmstrip has no frames at all.
    Filmstrip empty;
    // With zero frames even number 0 is out of range, yet the forms that take no frame number
    // answer quietly: no bits, and playback done.
    EXPECT_EQ(Raised([&] { empty.PushFrame(0); }), ErrBadFrame);
    EXPECT_EQ(empty.GetBits(), nullptr);
    EXPECT_TRUE(empty.GetDone());
}

TEST_F(Filmstrips, FramesAndGroupsAnswerFromTheHeader) {
    std::vector<FrameSpec> frames = ThreeGroups();
    frames.push_back({{0, 0, 18, 2}, "", kEnd, {}}); // a frame of width 18
    // Moves the LastFrame flag off frame 5, as frame 6 is now the final one and already carries
    // it. Frame 5 keeps its end of group flag, so GrabbedA still stops there.
    frames[5].flags = kLast;
    Filmstrip strip;
    Load(strip, Store(frames));
    EXPECT_TRUE(strip.GetFilmstripLoaded());
    EXPECT_EQ(strip.GetNumFrames(), 7);
    // The maxima come from different frames: width 18 from frame 6 and height 10 from frame 0.
    EXPECT_EQ(strip.GetMaxBounds(), XTRect<int>(0, 0, 18, 10));
    EXPECT_EQ(strip.GetBounds(1), XTRect<int>(2, 3, 14, 9));
    EXPECT_EQ(strip.GetPlacementBounds("UsedA"), XTRect<int>(0, 0, 40, 40));
    // Rows are padded to a multiple of 4 bytes: 18 becomes 20, while 12 stays 12.
    EXPECT_EQ(strip.GetRowBytes(6), 20);
    EXPECT_EQ(strip.GetLongRowBytes(6), 20);
    EXPECT_EQ(strip.GetRowBytes(1), 12);
    EXPECT_EQ(strip.GetFlags("GrabbedA"), kFirst);
    char comment[16];
    EXPECT_TRUE(strip.GetComment(4, comment));
    EXPECT_STREQ(comment, "GrabbedA");
    // A frame without a comment reports false and also empties the buffer, so the text of the
    // previous call does not linger.
    EXPECT_FALSE(strip.GetComment(5, comment));
    EXPECT_STREQ(comment, "");

    struct Group {
        const char* name;
        int first;
        int count;
    };
    // Names match exactly, including case, so "restinga" finds nothing. The empty name matches the
    // first frame without a comment, number 1, and its count runs from there to the end flag on
    // frame 2, giving 2.
    const Group groups[] = {
        {"RestingA", 0, 3}, {"UsedA", 3, 3}, // UsedA runs on to the next end flag
        {"GrabbedA", 4, 2}, {"restinga", -1, 0}, {"", 1, 2}, {"Nowhere", -1, 0}};
    for (const Group& g : groups) {
        EXPECT_EQ(strip.GetCommentIndex(g.name), g.first) << g.name;
        EXPECT_EQ(strip.GetGroupCount(g.name), g.count) << g.name;
    }
    // A frame after the last end flag is a group of one.
    EXPECT_EQ(strip.GetGroupCount(6), 1);
    // Unknown names give nothing rather than an error.
    EXPECT_EQ(strip.GetBounds("Nowhere"), XTRect<int>());
    EXPECT_EQ(strip.GetBits("Nowhere"), nullptr);
    EXPECT_EQ(strip.GetRowBytes("Nowhere"), 0);
    EXPECT_EQ(strip.GetFlags("Nowhere"), 0);

    // As a picture it is frame 0.
    XAbstractDraw& picture = strip;
    EXPECT_EQ(picture.GetBounds(), XTRect<int>(0, 0, 10, 10));
    EXPECT_EQ(picture.GetRowBytes(), 12);
    // 12 bytes to a row times 10 rows.
    EXPECT_EQ(picture.GetHeightBytes(), 120);
    EXPECT_EQ(picture.GetBits(), strip.GetBits(0));
    // Two closes for the two GetBits calls in the comparison above, one made through the base
    // class and one through the strip.
    picture.CloseBits();
    strip.CloseBits();
}

TEST_F(Filmstrips, QueuePlaysGroupsAndJumpCuts) {
    Filmstrip strip;
    Load(strip, Store(ThreeGroups()));
    char group[Filmstrip::kGroupNameSize];
    EXPECT_EQ(strip.GetCurIndex(), -1);
    EXPECT_TRUE(strip.GetDone());

    // Runs the queue until Update returns false and collects the current index after each step.
    // The rectangle is only there because Update needs one; its position is not checked here.
    auto play = [&] {
        std::vector<int> shown;
        XTRect<int> rect(0, 0, 10, 10);
        while (strip.Update(rect))
            shown.push_back(strip.GetCurIndex());
        return shown;
    };
    // The calls queue up in order: 4 and 5 from the group, then frame 0 alone. The two unknown
    // names add nothing and raise nothing.
    strip.PushGroup("GrabbedA");
    strip.PushFrame("RestingA"); // one frame only
    strip.PushGroup("Nowhere");
    strip.PushFrame("Nowhere");
    EXPECT_FALSE(strip.GetDone());
    EXPECT_EQ(play(), (std::vector<int>{4, 5, 0}));
    EXPECT_TRUE(strip.GetDone());
    strip.GetCurrentGroup(group);
    EXPECT_STREQ(group, "RestingA");

    // Pushing after reading drops what was read; a jump cut empties the queue.
    strip.PushGroup(0);
    XTRect<int> rect(0, 0, 10, 10);
    ASSERT_TRUE(strip.Update(rect));
    // Frame 0 of the group has been shown, so frame 3 is appended after the unread 1 and 2. The
    // queue must keep unread entries in order when it drops the read ones.
    strip.PushFrame(3);
    EXPECT_EQ(play(), (std::vector<int>{1, 2, 3}));
    strip.GetCurrentGroup(group);
    EXPECT_STREQ(group, "UsedA");

    strip.PushGroup("RestingA");
    // An unknown name must not clear the queue either, so the group pushed just before is still
    // waiting and frame 3 is still current.
    strip.JumpCut("Nowhere"); // changes nothing
    EXPECT_FALSE(strip.GetDone());
    EXPECT_EQ(strip.GetCurIndex(), 3);
    strip.JumpCut("GrabbedA");
    EXPECT_TRUE(strip.GetDone());
    EXPECT_EQ(strip.GetCurIndex(), 4);
    strip.GetCurrentGroup(group);
    EXPECT_STREQ(group, "GrabbedA");
    // -1 means no current frame and is accepted here, although it is out of range for GetFlags.
    strip.SetCurIndex(-1);
    EXPECT_EQ(strip.GetCurIndex(), -1);

    // Loading again starts afresh.
    strip.PushGroup(0);
    Load(strip, Store(ThreeGroups()), "Other");
    EXPECT_TRUE(strip.GetDone());
    EXPECT_EQ(strip.GetCurIndex(), -1);
}

// Four pushes of an 80-frame group make the queue grow past 256 entries while nothing has been
// read yet. The order is checked as well as the count, since growth that misplaced entries could
// still give 320.
TEST_F(Filmstrips, LongGroupsPlayWhole) {
    // 80 frames: the first named and flagged 2, the last flagged 5.
    std::vector<FrameSpec> frames(80, FrameSpec{{0, 0, 1, 1}, "", 0, {}});
    frames.front() = {{0, 0, 1, 1}, "RestingA", kFirst, {}};
    frames.back().flags = kLast | kEnd;
    Filmstrip strip;
    Load(strip, Store(frames));
    EXPECT_EQ(strip.GetGroupCount(0), 80);
    strip.PushGroup("RestingA");
    strip.PushGroup("RestingA");
    strip.PushGroup("RestingA");
    strip.PushGroup("RestingA"); // 320 frames: more than the queue's first 256
    XTRect<int> rect(0, 0, 1, 1);
    int shown = 0;
    bool inOrder = true;
    while (strip.Update(rect)) {
        // The group repeats, so the expected frame is the running count modulo 80: entry 256, for
        // instance, is frame 16. The single flag avoids up to 320 separate failure messages.
        inOrder = inOrder && strip.GetCurIndex() == shown % 80;
        ++shown;
    }
    EXPECT_EQ(shown, 320);
    EXPECT_TRUE(inOrder);
}

// Update both reads and writes the rectangle. Without an earlier frame it centres the new one on
// the rectangle; afterwards it shifts by the difference between the two frames' stored positions.
// Callers therefore have to pass the previous result back in.
TEST_F(Filmstrips, UpdateCentresTheFirstFrameAndKeepsOffsetsAfter) {
    Filmstrip strip;
    Load(strip, Store(ThreeGroups()));
    strip.Reset(false);
    strip.PushGroup("RestingA");
    XTRect<int> rect(100, 100, 121, 120); // centre (110, 110)
    ASSERT_TRUE(strip.Update(rect));
    // The 10 by 10 frame is put 5 to each side of (110, 110). The rectangle's size is replaced by
    // the frame's.
    EXPECT_EQ(rect, XTRect<int>(105, 105, 115, 115));
    ASSERT_TRUE(strip.Update(rect)); // frame 1 lies 2 right and 3 down of frame 0
    EXPECT_EQ(rect, XTRect<int>(107, 108, 119, 114));
    ASSERT_TRUE(strip.Update(rect));
    // Frame 2 is at (4, 0) against (2, 3) for frame 1, so the rectangle moves 2 right and 3 up:
    // 107 + 2 = 109 and 108 - 3 = 105.
    EXPECT_EQ(rect, XTRect<int>(109, 105, 113, 109));
    // An empty queue returns false and must leave the rectangle as it was.
    EXPECT_FALSE(strip.Update(rect));
    EXPECT_EQ(rect, XTRect<int>(109, 105, 113, 109));

    // Once done, the next group continues from where the last frame was.
    strip.PushFrame(3);
    ASSERT_TRUE(strip.Update(rect));
    // Frame 3 is at (0, 0) and frame 2 was at (4, 0), so the left edge goes from 109 back to 105,
    // with a size of 3 by 3.
    EXPECT_EQ(rect, XTRect<int>(105, 105, 108, 108));
    // Reset(false) centres again, even with a frame shown before.
    strip.Reset(false);
    strip.PushFrame(1);
    rect = XTRect<int>(0, 0, 4, 4);
    ASSERT_TRUE(strip.Update(rect));
    // The centre of the rectangle is (2, 2) and the frame is 12 by 6, giving 2 - 6 = -4 and 2 - 3
    // = -1. The frame's own position (2, 3) plays no part when centring.
    EXPECT_EQ(rect, XTRect<int>(-4, -1, 8, 5));
}

TEST_F(Filmstrips, DrawsWithTransparencyMirroringAndClipping) {
    Filmstrip strip;
    // The stored position (5, 5) must not affect drawing, which goes by the destination given. The
    // '#' pixels stand at opposite ends of the two rows, so mirroring and keying give different
    // pictures.
    Load(strip, Store({{{5, 5, 8, 7}, "RestingA", kFirst | kLast | kEnd, {"ab#", "#cd"}}}));
    // One drawing: at is the destination's top left, an empty clip means that no clip rectangle is
    // passed, and a transparent value of -1 draws all pixels, including those of 253.
    struct Case {
        const char* what;
        XTPoint<int> at;
        std::optional<XTRect<int>> clip;
        int transparent;
        bool mirror;
        XTPoint<int> origin;
        std::vector<std::string> expected;
    };
    const XTPoint<int> none(0, 0);
    // Mirroring swaps columns within the frame before clipping cuts at the screen. At (4, 3) the
    // mirrored top row is "#ba": '#' is skipped at column 4, 'b' lands in column 5 and 'a' falls
    // outside. With the origin at 2, a destination at -1 lands in column 1.
    const Case cases[] = {
        {"keyed", {1, 1}, {}, 253, false, none, {"......", ".ab...", "..cd..", "......"}},
        {"opaque", {1, 1}, {}, -1, false, none, {"......", ".ab#..", ".#cd..", "......"}},
        {"mirrored", {1, 1}, {}, 253, true, none, {"......", "..ba..", ".dc...", "......"}},
        {"clipped",
         {1, 1},
         XTRect<int>(2, 0, 6, 2),
         253,
         false,
         none,
         {"......", "..b...", "......", "......"}},
        {"mirrored and clipped: the same screen pixels",
         {1, 1},
         XTRect<int>(2, 0, 6, 4),
         253,
         true,
         none,
         {"......", "..ba..", "..c...", "......"}},
        {"off the top left",
         {-1, -1},
         {},
         253,
         false,
         none,
         {"cd....", "......", "......", "......"}},
        {"off the bottom right, mirrored",
         {4, 3},
         {},
         253,
         true,
         none,
         {"......", "......", "......", ".....b"}},
        {"through the origin",
         {-1, 1},
         {},
         253,
         false,
         {2, 0},
         {"......", ".ab...", "..cd..", "......"}},
        {"wholly outside", {7, 0}, {}, -1, false, none, {"......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new port for each case, so pixels from the last one cannot remain. The expected
        // pictures count on it starting filled with 0.
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, 6, 4), 8, false, true, false);
        port.SetOrigin(c.origin);
        // The destination's size is the frame's whatever the rectangle says.
        XTRect<int> destination(c.at.x, c.at.y, c.at.x + 1, c.at.y + 1);
        strip.DrawFilmstripImage(0, &port, destination, c.clip ? &*c.clip : nullptr, c.transparent,
                                 c.mirror);
        EXPECT_EQ(Picture(port), c.expected);
    }

    // By name and as the current frame; without a current frame nothing is drawn.
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 6, 4), 8, false, true, false);
    strip.DrawFilmstripImage(&port, XTRect<int>(0, 0, 3, 2), nullptr, 253, false);
    strip.DrawFilmstripImage("Nowhere", &port, XTRect<int>(0, 0, 3, 2), nullptr, 253, false);
    EXPECT_EQ(Picture(port)[0], "......");
    // JumpCut makes frame 0 current, after which the form without a frame argument has something
    // to draw.
    strip.JumpCut(0);
    strip.DrawFilmstripImage(&port, XTRect<int>(0, 0, 3, 2), nullptr, 253, false);
    strip.DrawFilmstripImage("RestingA", &port, XTRect<int>(3, 2, 6, 4), nullptr, 253, false);
    EXPECT_EQ(Picture(port), (std::vector<std::string>{"ab....", ".cd...", "...ab.", "....cd"}));
}

TEST_F(Filmstrips, RemapsFramesAndRestoresThem) {
    Filmstrip strip;
    Load(strip, Store({{{0, 0, 4, 2}, "A", kFirst | kLast, {"aaba", "abaa"}},
                       {{0, 0, 2, 1}, "B", kFirst | kLast | kEnd, {"ab"}}}));
    strip.RemapColor(0, Pixel('a'), Pixel('c'));
    EXPECT_EQ(FrameRows(strip, 0), (std::vector<std::string>{"ccbc", "cbcc"}));
    EXPECT_EQ(FrameRows(strip, 1), (std::vector<std::string>{"ab"}));
    // -1 stands for all frames. The change applies to the pixels as they are now, so in frame 0 it
    // comes on top of the earlier 'a' to 'c' change.
    strip.RemapColor(-1, Pixel('b'), Pixel('d'));
    EXPECT_EQ(FrameRows(strip, 0), (std::vector<std::string>{"ccdc", "cdcc"}));
    EXPECT_EQ(FrameRows(strip, 1), (std::vector<std::string>{"ad"}));
    // Undoes both changes to frame 0 in one go, back to the loaded pixels, and leaves frame 1
    // remapped.
    strip.RestoreColor(0);
    EXPECT_EQ(FrameRows(strip, 0), (std::vector<std::string>{"aaba", "abaa"}));
    EXPECT_EQ(FrameRows(strip, 1), (std::vector<std::string>{"ad"}));
    strip.RestoreColor(-1);
    EXPECT_EQ(FrameRows(strip, 1), (std::vector<std::string>{"ab"}));

    // From a picture repeated across and down: memory rows, columns over the row bytes.
    XDrawPort tile;
    tile.XInitPort(XTRect<int>(0, 0, 3, 1), 8, false, true, false);
    for (int x = 0; x < 3; ++x)
        tile.PixelRow(0)[x] = Pixel("cde"[x]);
    // Only pixels equal to 'a' are replaced. The tile is 3 wide, so column 3 takes its column 0
    // again: "aaba" becomes c, d, the kept b, then c.
    strip.RemapToAbstractDraw(0, Pixel('a'), &tile);
    EXPECT_EQ(FrameRows(strip, 0), (std::vector<std::string>{"cdbc", "cbec"}));
    strip.RestoreColor(-1);
    EXPECT_EQ(FrameRows(strip, 0), (std::vector<std::string>{"aaba", "abaa"}));
}

TEST_F(Filmstrips, MakeKiboPixPacksAFrame) {
    Filmstrip strip;
    Load(strip, Store({{{0, 0, 3, 2}, "RestingA", kFirst | kLast | kEnd, {"ab#", "#cd"}}}));
    // The caller owns the returned memory. The frame is mirrored and its 253 pixels take the
    // background given: "ab#" turns into "#ba" and then "zba".
    std::unique_ptr<XMemory> pix(strip.MakeKiboPix("RestingA", Pixel('z'), 253, true));
    ASSERT_TRUE(pix);
    BitmapInfoHeader info;
    ASSERT_TRUE(GetDIBInfo(pix.get(), &info));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    std::unique_ptr<XDrawPort> shown(DIBToBitmap(pix.get()));
    EXPECT_EQ(Picture(*shown), (std::vector<std::string>{"zba", "dcz"}));
    EXPECT_EQ(strip.MakeKiboPix("Nowhere", 0, 253, false), nullptr);

    // The static forms never raise: a missing file gives null and clears its error.
    XApex::Reset();
    // Null alone does not say what went wrong. The reason is left in lastClearedError, while
    // theirError has to be back at ErrNone.
    EXPECT_EQ(Filmstrip::MakeKiboPix("\\Art\\Missing.flm", 0), nullptr);
    EXPECT_EQ(XApex::lastClearedError, ErrAssetNotFound);
    EXPECT_EQ(XApex::theirError, ErrNone);
    EXPECT_EQ(Filmstrip::MakeKiboPix("\\Art\\Test.flm", 3), nullptr);
    EXPECT_EQ(XApex::lastClearedError, ErrBadFrame);
    EXPECT_EQ(Filmstrip::MakeKiboPix("", 0), nullptr);
    // Uses the pair that Load wrote at the start of the test. With no background or transparent
    // colour given, the 253 pixels are kept as they are.
    std::unique_ptr<XMemory> fromFile(Filmstrip::MakeKiboPix("\\Art\\Test.flm", "RestingA"));
    ASSERT_TRUE(fromFile);
    shown.reset(DIBToBitmap(fromFile.get()));
    EXPECT_EQ(Picture(*shown), (std::vector<std::string>{"ab#", "#cd"}));
}

TEST_F(Filmstrips, BMPFilmstripsCropTheirBorderAndMapColours) {
    // 30 x 24 of colour 250 around a 10 x 4 picture whose corners are not the border.
    XDrawPort picture;
    picture.XInitPort(XTRect<int>(0, 0, 30, 24), 8, false, true, false);
    for (int y = 0; y < 24; ++y)
        std::memset(picture.PixelRow(y), 250, 30);
    // The first row of the inner picture is index 0 and the others run from 30 to 39 across, so
    // both row order and column order can be read from single bytes.
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 20; ++x)
            picture.PixelRow(y)[x] = static_cast<unsigned char>(y == 10 ? 0 : 30 + x - 10);
    std::unique_ptr<XMemory> dib(picture.MakePictureFromBuffer(picture.GetBounds()));
    // The BMP is written to a path directly, so the folder has to exist; an existing one is not an
    // error.
    std::filesystem::create_directories(world.Roots().program / "Art");
    ASSERT_TRUE(WriteBMPFile((world.Roots().program / "Art" / "Border.bmp").c_str(), dib.get()));

    Filmstrip strip;
    strip.LoadBMPFilmstrip("\\Art\\Border.bmp", 250);
    ASSERT_EQ(strip.GetNumFrames(), 1);
    // Cropping keeps the place of the inner picture within the whole, and the placement keeps the
    // full 30 by 24. The maxima hold only the size, 10 by 4.
    EXPECT_EQ(strip.GetBounds(0), XTRect<int>(10, 10, 20, 14));
    EXPECT_EQ(strip.GetPlacementBounds(0), XTRect<int>(0, 0, 30, 24));
    EXPECT_EQ(strip.GetMaxBounds(), XTRect<int>(0, 0, 10, 4));
    EXPECT_EQ(strip.GetFlags(0), kLast | kEnd);
    const unsigned char* bits = strip.GetBits(0);
    // The top row (last in memory) held index 0, which becomes the palette's own black.
    EXPECT_EQ(bits[3 * 12], XDrawPort::XRGBToIndex(XRGBColor{0, 0, 0}));
    EXPECT_NE(bits[3 * 12], 0);
    EXPECT_EQ(bits[0], 30);
    EXPECT_EQ(bits[9], 39);
    strip.CloseBits();

    // Without a crop colour the frame is the whole picture.
    strip.LoadBMPFilmstrip("\\Art\\Border.bmp", -1);
    EXPECT_EQ(strip.GetBounds(0), XTRect<int>(0, 0, 30, 24));
    // All border: an empty frame, drawn as nothing.
    picture.XInitPort(XTRect<int>(0, 0, 4, 4), 8, false, true, false);
    for (int y = 0; y < 4; ++y)
        std::memset(picture.PixelRow(y), 250, 4);
    dib.reset(picture.MakePictureFromBuffer(picture.GetBounds()));
    ASSERT_TRUE(WriteBMPFile((world.Roots().program / "Art" / "Blank.bmp").c_str(), dib.get()));
    strip.LoadBMPFilmstrip("\\Art\\Blank.bmp", 250);
    EXPECT_EQ(strip.GetBounds(0).Width(), 0);
    strip.DrawFilmstripImage(0, &picture, XTRect<int>(0, 0, 4, 4), nullptr, -1, false);
    // An empty frame gives no picture at all, so callers must be ready for null even with a valid
    // frame number.
    EXPECT_EQ(strip.MakeKiboPix(0, -1, -1, false), nullptr);

    EXPECT_EQ(Raised([&] { strip.LoadBMPFilmstrip("\\Art\\Missing.bmp", 250); }), ErrAssetNotFound);
    // The strip held a picture before this call. A failed load leaves it unloaded and does not
    // keep the old frame.
    EXPECT_FALSE(strip.GetFilmstripLoaded());
}

TEST_F(Filmstrips, PicturesOfOtherDepthsLeaveTheFrameBlank) {
    // An 8 x 2 one-bit picture: all ones.
    std::string bmp = "BM";
    // Appends the low n bytes of v, lowest first, as the BMP format stores its numbers.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bmp += static_cast<char>(v >> (8 * i));
    };
    // File header: the total size is 14 + 40 + 8 + 8 = 70 bytes, made of file header, info header,
    // two palette entries and two pixel rows. The pixels start at 62.
    le(14 + 40 + 8 + 8, 4);
    le(0, 4);
    le(14 + 40 + 8, 4);
    // Info header: 40 bytes long, 8 wide, 2 high, one plane, one bit to a pixel, not compressed, 8
    // bytes of pixels and two colours. The two palette entries, black and white, come after it.
    le(40, 4);
    le(8, 4);
    le(2, 4);
    le(1, 2);
    le(1, 2);
    le(0, 4);
    le(8, 4);
    le(0, 4);
    le(0, 4);
    le(2, 4);
    le(0, 4);
    le(0, 4);
    le(0x00FFFFFF, 4);
    // Each row of 8 one-bit pixels fits in one byte and is padded to 4. The explicit length is
    // needed because the text contains zero bytes.
    bmp += std::string("\xFF\0\0\0\xFF\0\0\0", 8);
    world.WriteProgramFile("Art/Mono.bmp", bmp);
    Filmstrip strip;
    strip.LoadBMPFilmstrip("\\Art\\Mono.bmp", -1);
    EXPECT_EQ(strip.GetBounds(0), XTRect<int>(0, 0, 8, 2));
    const unsigned char* bits = strip.GetBits(0);
    // The size is taken from the picture, but its bits are not converted: all 8 x 2 bytes stay 0.
    EXPECT_EQ(std::vector<unsigned char>(bits, bits + 16), std::vector<unsigned char>(16, 0));
    strip.CloseBits();
}

// The program's own pack, with numbered filmstrip and bitmap resources, in place of the
// installed one.
TEST(FilmstripResources, NumberedResourcesOfTheProgram) {
    // Without the fixture the test sets up the globals and the palette itself. The picture has to
    // be made in that palette before the pack holding it can be written, so the globals are
    // created twice.
    TestWorld world;
    world.InstallInstallationPacks();
    world.CreateGlobals();
    g_ShlGlobals->LoadGlobals();
    XDrawPort::NilDrawPortGlobals();
    XDrawPort::FreeITable();
    XDrawPort::CreatePalette();
    // A 6 x 5 picture in the program palette: one row of colour 40 in colour 250.
    XDrawPort picture;
    picture.XInitPort(XTRect<int>(0, 0, 6, 5), 8, false, true, false);
    for (int y = 0; y < 5; ++y)
        std::memset(picture.PixelRow(y), y == 2 ? 40 : 250, 6);
    std::unique_ptr<XMemory> dib(picture.MakePictureFromBuffer(picture.GetBounds()));
    // Copies the picture's bytes out of its memory block while it is locked, since the string must
    // own them once the lock is released.
    std::string packed(static_cast<const char*>(dib->XLock()), static_cast<size_t>(dib->GetSize()));
    dib->XUnlock();
    Stored stored = Store({{{0, 0, 2, 1}, "RestingA", kFirst | kLast | kEnd, {"ab"}}});
    // The globals go before the pack is replaced, and both the module and the globals are set up
    // anew afterwards, so that later loads look in the new pack.
    DeleteGlobals();
    world.WritePack("Resource/Kibo II.pack", {{"VERSION", "0x41000104\n"},
                                              {"Aflh/300.bin", stored.header},
                                              {"Aflm/300.bin", stored.pixels},
                                              {"BMP/508.bmp", packed},
                                              {"BMP/509.bmp", "not a picture"}});
    ForgetProgramModule();
    world.CreateGlobals();
    g_ShlGlobals->LoadGlobals();

    Filmstrip strip;
    strip.LoadFilmstrip(300, false);
    EXPECT_EQ(FrameRows(strip, 0), (std::vector<std::string>{"ab"}));
    strip.LoadResourceFilmstrip(508, 250);
    // Only row 2 differs from the crop colour, and it does so over the full width, hence a frame 6
    // wide and 1 high.
    EXPECT_EQ(strip.GetBounds(0), XTRect<int>(0, 2, 6, 3));

    struct Case {
        std::function<void()> load;
        ErrorType error;
    };
    // Numbers 301 and 510 are not in the pack, while 509 is there but holds no picture, which must
    // give a different error. It comes last because its number is checked in the error text after
    // the loop.
    const Case cases[] = {
        {[&] { strip.LoadFilmstrip(301, false); }, ErrResourceNotFound},
        {[&] { strip.LoadResourceFilmstrip(510, 250); }, ErrResourceNotFound},
        {[&] { strip.LoadResourceFilmstrip(509, 250); }, ErrResourceDidNotLoad},
    };
    for (const Case& c : cases) {
        XApex::Reset();
        EXPECT_EQ(Raised(c.load), c.error);
        EXPECT_FALSE(strip.GetFilmstripLoaded());
    }
    EXPECT_STREQ(XApex::theirErrorParamString1, "509");
    // The port globals and the table are static, so they are cleared here to keep this test's
    // palette out of the next one.
    XDrawPort::NilDrawPortGlobals();
    XDrawPort::FreeITable();
}

TEST_F(Filmstrips, ToyBoxPictureComesFromTheModule) {
    world.InstallTestModules();
    HINSTANCE module = CShlGlobals::LoadAndCheckLibrary("\\Resource\\Plunx\\Testball.toy", false);
    ASSERT_NE(module, nullptr);
    using GetFilmstripExport = Filmstrip* (*)(const char*, int, XLibraryList*);
    // FindExport gives an untyped address. The cast has to agree exactly with the function inside
    // the module, as nothing checks it.
    auto getFilmstrip = reinterpret_cast<GetFilmstripExport>(module->FindExport("GetFilmstrip"));
    ASSERT_NE(getFilmstrip, nullptr);

    // Each call consumes a copy of one list, as objects of one module share its handle.
    auto* owner = new XLibraryList(module, nullptr);
    std::unique_ptr<Filmstrip> ball(getFilmstrip("\\Resource\\Plunx\\Testball.toy", 0,
                                                 XLibraryList::s_CopyInstanceList(owner)));
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetLibraryList(), nullptr); // no longer tied to the module
    EXPECT_EQ(ball->GetCommentIndex("InToyBoxA"), 0);
    EXPECT_EQ(ball->GetBounds(0), XTRect<int>(0, 0, 16, 16));

    // The second class has no toy-box picture: null and no error.
    XApex::Reset();
    EXPECT_EQ(
        getFilmstrip("\\Resource\\Plunx\\Testball.toy", 1, XLibraryList::s_CopyInstanceList(owner)),
        nullptr);
    EXPECT_EQ(XApex::theirError, ErrNone);
    EXPECT_EQ(XApex::lastClearedError, ErrAssetNotFound);

    // The pixels stay once every module handle is gone.
    delete owner;
    // With the list deleted and the modules freed, drawing succeeds only if the strip has pixels
    // of its own that do not point into the module.
    XDownload::FreeDLLs();
    XDrawPort port;
    port.XInitPort(XTRect<int>(0, 0, 16, 16), 8, false, true, false);
    ball->DrawFilmstripImage(0, &port, XTRect<int>(0, 0, 16, 16), nullptr, 253, false);
    EXPECT_EQ(port.PixelRow(0)[0], 0);   // transparent corner
    EXPECT_EQ(port.PixelRow(8)[8], 236); // the ball's red
}
