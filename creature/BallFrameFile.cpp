/*
 * Turns frame sets into header and group file bytes, and checks and reads such bytes back.
 * WriteHeader and WriteGroup take record positions from the same GroupOffsets, so the header's
 * offset table fits the group files when both are given the same set. For reading, CheckHeader
 * must come first, because FrameOffset, GroupRange and CheckGroup rely on its counts and don't
 * test their index. ReadSet keeps that order and unpacks a group's records after CheckGroup has
 * passed them.
 */
#include "creature/BallFrameFile.h"

#include "engine/LittleEndian.h"
#include "engine/XApex.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace BallFrameFile {
// The text has 44 characters and the array starts zeroed, so its last two bytes are zero.
// CheckGroup compares all 46, padding included.
const std::array<char, kMakerTextSize> kMakerText = [] {
    std::array<char, kMakerTextSize> text{};
    constexpr std::string_view proof = "Kibo II frame data, made by the kibo2 tools.";
    std::copy(proof.begin(), proof.end(), text.begin());
    return text;
}();
} // namespace BallFrameFile

namespace {
using namespace BallFrameFile;

using LittleEndian::Get16;
using LittleEndian::Get32;
using LittleEndian::Put16;
using LittleEndian::Put32;

[[noreturn]] void Corrupt(const char* path) {
    XTHROW(ErrDataCorruption, path ? path : "");
}

// The 2 is the size-change count. Three spheres and two size changes give 14 + 30 + 2 + 8 = 54
// bytes. The terms are all even, which keeps offsets even as CheckGroup demands.
size_t FrameRecordSize(const FrameImage& frame) {
    return kFrameHeaderSize + kSphereRecordSize * frame.spheres.size() + 2 +
           4 * frame.sizeChanges.size();
}

void CheckImage(const FrameSetImage& set) {
    if (set.sphereCount < 0 || set.sphereCount > kMaxSpheres ||
        static_cast<int>(set.groups.size()) >= kMaxGroups)
        Corrupt("frame set to write");
    // A record doesn't store its sphere count; readers find the size changes from the set's count,
    // so a frame with another number would be misread. The change count must fit a signed 16-bit
    // field.
    for (const auto& group : set.groups)
        for (const auto& frame : group)
            if (static_cast<int>(frame.spheres.size()) != set.sphereCount ||
                frame.sizeChanges.size() > 0x7fff)
                Corrupt("frame set to write");
}

// The result has one entry more than the group has frames, the last being the file size. One
// 54-byte record gives 52 and 106; an empty group gives just 52.
std::vector<size_t> GroupOffsets(const std::vector<FrameImage>& group) {
    std::vector<size_t> offsets;
    size_t at = kGroupFileHeaderSize;
    for (const auto& frame : group) {
        offsets.push_back(at);
        at += FrameRecordSize(frame);
    }
    offsets.push_back(at);
    return offsets;
}
} // namespace

// The struct declares a single sphere, so the place is worked out from n: with 3 spheres the count
// is at byte 44. A wrong n would read some other field.
int16_t BallFrame::SizeChangeCount(int n) const {
    int16_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(this) + kFrameHeaderSize + 10 * n, 2);
    return value;
}
int16_t BallFrame::SizeChangeBall(int n, int i) const {
    int16_t value;
    // A change takes 4 bytes, ball and then delta, so with 3 spheres change 1 starts at 16 + 30 +
    // 4 = 50. i must be below SizeChangeCount(n).
    std::memcpy(&value, reinterpret_cast<const char*>(this) + kFrameHeaderSize + 2 + 10 * n + 4 * i,
                2);
    return value;
}
int16_t BallFrame::SizeChangeDelta(int n, int i) const {
    int16_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(this) + kFrameHeaderSize + 4 + 10 * n + 4 * i,
                2);
    return value;
}

bool FrameImage::operator==(const FrameImage& other) const {
    if (extent != other.extent || flags != other.flags || sizeChanges != other.sizeChanges ||
        spheres.size() != other.spheres.size())
        return false;
    // The ten bytes of a sphere are all fields, without padding, so a byte compare is exact; it
    // counts reserved as well.
    for (size_t i = 0; i < spheres.size(); ++i)
        if (std::memcmp(&spheres[i], &other.spheres[i], sizeof(XPointRot3_16)) != 0)
            return false;
    return true;
}

namespace BallFrameFile {

std::vector<unsigned char> WriteHeader(const FrameSetImage& set) {
    CheckImage(set);
    int32_t frameCount = 0;
    for (const auto& group : set.groups)
        frameCount += static_cast<int32_t>(group.size());
    // The offset table follows the fixed header, 4 bytes a frame. Zero filling settles the bytes
    // no later line writes, such as those from kGroupSlotsAt up to the table.
    std::vector<unsigned char> b(kHeaderSize + 4 * static_cast<size_t>(frameCount), 0);
    Put16(b, 0, kHeaderSize);
    Put16(b, 2, kFrameHeaderSize);
    Put16(b, 4, kVersion);
    Put16(b, 6, set.sphereCount);
    Put32(b, 8, set.startFrame);
    Put32(b, 12, frameCount);
    // The set's extent over every sphere of every frame (the reader doesn't need it).
    int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    // The first sphere sets the bounds outright, or the starting zeros would count as a point: x
    // values 5 and 9 must give 5 to 9, not 0 to 9.
    bool any = false;
    for (const auto& group : set.groups)
        for (const auto& frame : group)
            for (const auto& s : frame.spheres) {
                int v[3] = {s.x, s.y, s.z};
                for (int a = 0; a < 3; ++a) {
                    lo[a] = any ? std::min(lo[a], v[a]) : v[a];
                    hi[a] = any ? std::max(hi[a], v[a]) : v[a];
                }
                any = true;
            }
    for (int a = 0; a < 3; ++a) {
        Put16(b, 16 + 2 * a, lo[a]);
        Put16(b, 22 + 2 * a, hi[a]);
    }
    for (int i = 0; i < kMaxSpheres; ++i)
        Put16(b, kBaseSizesAt + 2 * i, i < set.sphereCount ? set.baseSizes[i] : 0);
    Put16(b, kGroupCountAt, static_cast<int>(set.groups.size()));
    int32_t end = 0;
    int32_t local = 0;
    // Group ends are running totals: groups of 3, 0 and 2 frames store 3, 3 and 5. The table index
    // local runs on across groups, while offsets start again at 52 in each, because each group is
    // a file of its own.
    for (size_t g = 0; g < set.groups.size(); ++g) {
        auto offsets = GroupOffsets(set.groups[g]);
        for (size_t f = 0; f < set.groups[g].size(); ++f)
            Put32(b, kHeaderSize + 4 * static_cast<size_t>(local++),
                  static_cast<int32_t>(offsets[f]));
        end += static_cast<int32_t>(set.groups[g].size());
        Put16(b, kGroupEndsAt + 2 * g, end);
    }
    return b;
}

std::vector<unsigned char> WriteGroup(const FrameSetImage& set, int group) {
    CheckImage(set);
    const auto& frames = set.groups.at(static_cast<size_t>(group));
    auto offsets = GroupOffsets(frames);
    std::vector<unsigned char> b(offsets.back(), 0);
    Put32(b, 0, static_cast<int32_t>(b.size()));
    Put16(b, 4, kVersion);
    std::memcpy(b.data() + 6, kMakerText.data(), kMakerTextSize);
    for (size_t f = 0; f < frames.size(); ++f) {
        const FrameImage& frame = frames[f];
        size_t at = offsets[f];
        for (int i = 0; i < 6; ++i)
            Put16(b, at + 2 * i, frame.extent[i]);
        Put16(b, at + 12, frame.flags);
        at += kFrameHeaderSize;
        for (const auto& s : frame.spheres) {
            Put16(b, at, s.x);
            Put16(b, at + 2, s.y);
            Put16(b, at + 4, s.z);
            // The angles go out as 3, 1, 2, their order in XPointRot3_16, so a loaded record can
            // be used in place.
            b[at + 6] = static_cast<unsigned char>(s.angle3);
            b[at + 7] = static_cast<unsigned char>(s.angle1);
            b[at + 8] = static_cast<unsigned char>(s.angle2);
            b[at + 9] = s.reserved;
            at += kSphereRecordSize;
        }
        Put16(b, at, static_cast<int>(frame.sizeChanges.size()));
        at += 2;
        for (auto [ball, delta] : frame.sizeChanges) {
            Put16(b, at, ball);
            Put16(b, at + 2, delta);
            at += 4;
        }
    }
    return b;
}

FrameHeaderInfo CheckHeader(std::span<const unsigned char> b, const char* path) {
    if (b.size() < static_cast<size_t>(kHeaderSize))
        Corrupt(path);
    if (Get16(b, 4) != kVersion)
        Corrupt(path); // a header of another version is corrupt data as far as we can tell
    FrameHeaderInfo info;
    info.groupCount = Get16(b, kGroupCountAt);
    if (info.groupCount < 0 || info.groupCount >= kMaxGroups || Get16(b, 0) != kHeaderSize ||
        Get16(b, 2) != kFrameHeaderSize)
        Corrupt(path);
    info.sphereCount = Get16(b, 6);
    info.startFrame = Get32(b, 8);
    info.frameCount = Get32(b, 12);
    // The size test at the top keeps the subtraction from wrapping, and the product and sum are
    // taken in 64 bits so that a huge frameCount can't overflow past the limits.
    if (info.sphereCount < 0 || info.sphereCount > kMaxSpheres || info.frameCount < 0 ||
        static_cast<uint64_t>(info.frameCount) * 4 > b.size() - kHeaderSize ||
        static_cast<int64_t>(info.startFrame) + info.frameCount >
            std::numeric_limits<int32_t>::max())
        Corrupt(path);
    int previous = 0;
    for (int g = 0; g < info.groupCount; ++g) {
        int end = Get16(b, kGroupEndsAt + 2 * g);
        // Equal ends are allowed and mean an empty group. With no groups at all, frameCount must
        // be 0.
        if (end < previous || end > info.frameCount)
            Corrupt(path);
        info.groupEnds.push_back(end);
        previous = end;
    }
    // Every frame must belong to a group, or its group index would be undefined.
    if (previous != info.frameCount)
        Corrupt(path);
    return info;
}

int32_t FrameOffset(std::span<const unsigned char> header, int32_t frame) {
    // frame counts from 0 over the whole set, without startFrame, so frame 2 is read at byte 2938.
    // The offset found there is measured from the start of its group's file.
    return Get32(header, kHeaderSize + 4 * static_cast<size_t>(frame));
}

std::pair<int, int> GroupRange(const FrameHeaderInfo& info, int group) {
    return {group == 0 ? 0 : info.groupEnds[static_cast<size_t>(group) - 1],
            info.groupEnds[static_cast<size_t>(group)]};
}

void CheckGroup(std::span<const unsigned char> b, std::span<const unsigned char> header,
                const FrameHeaderInfo& info, int groupIndex, const char* path) {
    if (b.size() < static_cast<size_t>(kGroupFileHeaderSize))
        Corrupt(path);
    int32_t fileSize = Get32(b, 0);
    // The stored size may be smaller than the block but not larger, and the record checks below
    // use it as their limit.
    if (fileSize < kGroupFileHeaderSize || static_cast<size_t>(fileSize) > b.size())
        Corrupt(path);
    if (Get16(b, 4) != kVersion)
        XTHROW(ErrIncompatibleVersion, path ? path : "");
    if (std::memcmp(b.data() + 6, kMakerText.data(), kMakerTextSize) != 0)
        Corrupt(path);
    const size_t n = static_cast<size_t>(info.sphereCount);
    auto [first, end] = GroupRange(info, groupIndex);
    for (int f = first; f < end; ++f) {
        // The low bound is tested first, so a negative offset is never cast to size_t. With 3
        // spheres a record takes 46 bytes through its change count, so one at 52 needs a file of
        // at least 98.
        int32_t at = FrameOffset(header, f);
        // Records are used in place, so they must lie whole inside the file and aligned.
        if (at < kGroupFileHeaderSize || at % 2 != 0 ||
            static_cast<size_t>(at) + kFrameHeaderSize + 10 * n + 2 > static_cast<size_t>(fileSize))
            Corrupt(path);
        size_t countAt = static_cast<size_t>(at) + kFrameHeaderSize + 10 * n;
        int count = Get16(b, countAt);
        if (count < 0 ||
            countAt + 2 + 4 * static_cast<size_t>(count) > static_cast<size_t>(fileSize))
            Corrupt(path);
        for (int i = 0; i < count; ++i) {
            int ball = Get16(b, countAt + 2 + 4 * static_cast<size_t>(i));
            if (ball < 0 || ball >= info.sphereCount)
                Corrupt(path);
        }
    }
}

FrameSetImage ReadSet(std::span<const unsigned char> header,
                      const std::vector<std::vector<unsigned char>>& groups, const char* path) {
    FrameHeaderInfo info = CheckHeader(header, path);
    if (groups.size() != static_cast<size_t>(info.groupCount))
        Corrupt(path);
    FrameSetImage set;
    set.sphereCount = info.sphereCount;
    set.startFrame = info.startFrame;
    for (int i = 0; i < info.sphereCount; ++i)
        set.baseSizes[i] = Get16(header, kBaseSizesAt + 2 * i);
    for (int g = 0; g < info.groupCount; ++g) {
        std::span<const unsigned char> b(groups[g]);
        auto [first, end] = GroupRange(info, g);
        std::vector<FrameImage> frames;
        // An empty group's bytes are not looked at, so even a zero-length block will do. It still
        // gets its entry in set.groups, which keeps later group numbers right.
        if (first < end)
            CheckGroup(b, header, info, g, path);
        for (int f = first; f < end; ++f) {
            size_t at = static_cast<size_t>(FrameOffset(header, f));
            FrameImage frame;
            for (int i = 0; i < 6; ++i)
                frame.extent[i] = Get16(b, at + 2 * i);
            frame.flags = static_cast<uint16_t>(Get16(b, at + 12));
            at += kFrameHeaderSize;
            // at moves on with the spheres and ends on the size-change count.
            for (int s = 0; s < info.sphereCount; ++s, at += kSphereRecordSize)
                frame.spheres.push_back({Get16(b, at), Get16(b, at + 2), Get16(b, at + 4),
                                         static_cast<int8_t>(b[at + 6]),
                                         static_cast<int8_t>(b[at + 7]),
                                         static_cast<int8_t>(b[at + 8]), b[at + 9]});
            int count = Get16(b, at);
            at += 2;
            for (int i = 0; i < count; ++i, at += 4)
                frame.sizeChanges.emplace_back(Get16(b, at), Get16(b, at + 2));
            frames.push_back(std::move(frame));
        }
        set.groups.push_back(std::move(frames));
    }
    return set;
}

} // namespace BallFrameFile
