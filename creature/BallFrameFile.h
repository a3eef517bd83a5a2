#pragma once
// The frame data formats: a header (".bhd") that lists a frame set's groups and where each
// frame sits, and one group file (".bdt") per group holding the frame records. Both are
// read and written here, field by field in little-endian order, so that the tools that
// make frame sets and the program that reads them can never disagree.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "frame records are used in place inside their loaded group blocks");

namespace BallFrameFile {
constexpr int kHeaderSize = 2930;
constexpr int kFrameHeaderSize = 14;
constexpr int kVersion = 13;
constexpr int kMaxSpheres = 67;
constexpr int kMaxGroups = 460;
constexpr int kGroupFileHeaderSize = 52;
constexpr int kMakerTextSize = 46;
constexpr int kBaseSizesAt = 34;
constexpr int kGroupCountAt = 168;
constexpr int kGroupEndsAt = 170;
constexpr int kGroupSlotsAt = 1090;
constexpr int kSphereRecordSize = 10;
// The proof text every group file carries after its version.
extern const std::array<char, kMakerTextSize> kMakerText;
} // namespace BallFrameFile

// One sphere in one frame, exactly as it lies in a group file.
struct XPointRot3_16 {
    int16_t x;
    int16_t y;
    int16_t z;
    int8_t angle3; // y-z plane, applied third
    int8_t angle1; // x-z plane, applied first
    int8_t angle2; // x-y plane, applied second
    uint8_t reserved;
};
static_assert(sizeof(XPointRot3_16) == 10);

// The fixed start of a frame record; the spheres, the size-change count and the size
// changes follow it in the block.
struct BallFrame {
    int16_t extent[6];
    uint16_t flags; // bit 0 first frame of a run, bit 1 last
    XPointRot3_16 spheres[1];

    XPointRot3_16* Spheres() { return spheres; }
    const XPointRot3_16* Spheres() const { return spheres; }
    // The size changes sit behind the spheres; n is the set's sphere count.
    int16_t SizeChangeCount(int n) const;
    // Sphere index and size delta of size change i.
    int16_t SizeChangeBall(int n, int i) const;
    int16_t SizeChangeDelta(int n, int i) const;
};
static_assert(offsetof(BallFrame, spheres) == BallFrameFile::kFrameHeaderSize);

// A frame set as plain values: what the writer takes and what the reader gives back.
struct FrameImage {
    std::array<int16_t, 6> extent{};
    uint16_t flags = 0;
    std::vector<XPointRot3_16> spheres;
    std::vector<std::pair<int16_t, int16_t>> sizeChanges; // sphere, delta

    bool operator==(const FrameImage& other) const;
};

struct FrameSetImage {
    int sphereCount = 0;
    int32_t startFrame = 0;
    std::array<int16_t, 67> baseSizes{};
    std::vector<std::vector<FrameImage>> groups; // an empty group is allowed (modules end so)
};

// What a checked header holds.
struct FrameHeaderInfo {
    int sphereCount = 0;
    int32_t startFrame = 0;
    int32_t frameCount = 0;
    int groupCount = 0;
    std::vector<int> groupEnds;
};

namespace BallFrameFile {
// The header and group files of a set, bytes ready to store. Frames are laid out in
// group order; the extent fields of the header are worked out from the frames.
std::vector<unsigned char> WriteHeader(const FrameSetImage& set);
std::vector<unsigned char> WriteGroup(const FrameSetImage& set, int group);

// Checks a header: versions, sizes, the sphere count (at most 67), the group count
// (below 460), group ends that never fall back and end at the frame count, and room for
// the frame offset table. Raises error 9 (10 for the version) naming path.
FrameHeaderInfo CheckHeader(std::span<const unsigned char> bytes, const char* path);
// The frame offset of local frame f in a checked header.
int32_t FrameOffset(std::span<const unsigned char> header, int32_t frame);
// Checks a group file: its size field, version (error 10), maker text and every frame
// record of the group (offsets, even and inside the file; size-change count and sphere
// indices). Raises error 9 naming path.
void CheckGroup(std::span<const unsigned char> group, std::span<const unsigned char> header,
                const FrameHeaderInfo& info, int groupIndex, const char* path);
// Reads a whole set back from its header and group files (for the tools).
FrameSetImage ReadSet(std::span<const unsigned char> header,
                      const std::vector<std::vector<unsigned char>>& groups, const char* path);
// Local frame range [first, end) of group g.
std::pair<int, int> GroupRange(const FrameHeaderInfo& info, int group);
} // namespace BallFrameFile
