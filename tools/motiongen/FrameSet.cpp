/*
 * Turns clips into numbered frame records and writes them out. Generate solves the reach targets,
 * then takes each clip through posing, springs, solving and rounding, appending the records to the
 * clip's group while one counter numbers frames across all groups. A run ties the two together:
 * its offset finds the records inside the group, its first frame is the global number that the
 * lists print. Runs point at the clips in the book, so the book must outlive the set and its clips
 * must not move.
 */
#include "tools/motiongen/FrameSet.h"

#include "engine/XApex.h"
#include "engine/XMath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace motion {

namespace {

// Out-of-range values stick at the limit: 40000 becomes 32767 instead of wrapping round to a
// negative position.
int16_t Coordinate(double value) {
    return static_cast<int16_t>(std::clamp(RoundHalfAway(value), -32768, 32767));
}

// The bytes go to a neighbouring file that takes the real name once complete, so a failed write
// leaves an earlier file as it was.
void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail as late as here, so the flush has to come before the test.
        out.flush();
        if (!out)
            XTHROW(ErrReadingFile, path.string());
    }
    std::filesystem::rename(temporary, path);
}

} // namespace

FrameImage ToRecord(const BodyFrame& body, uint16_t flags) {
    FrameImage frame;
    frame.flags = flags;
    for (const auto& s : body.spheres) {
        RecordAngles angles = ToRecordAngles(s.rotation);
        // The record stores the angles as third, first, second, while their names follow the order
        // in which the turns are applied.
        frame.spheres.push_back({Coordinate(s.position.x), Coordinate(s.position.y),
                                 Coordinate(s.position.z), angles.third, angles.first,
                                 angles.second, 0});
    }
    // Starting from a real sphere keeps the origin out of the box: x values of 5 and 9 give 5 to
    // 9, not 0 to 9. The body must therefore have a sphere. Three minima come first, then three
    // maxima, taken over centres without radii.
    const auto& first = frame.spheres.front();
    frame.extent = {first.x, first.y, first.z, first.x, first.y, first.z};
    for (const auto& s : frame.spheres) {
        const int16_t v[3] = {s.x, s.y, s.z};
        for (size_t a = 0; a < 3; ++a) {
            frame.extent[a] = std::min(frame.extent[a], v[a]);
            frame.extent[a + 3] = std::max(frame.extent[a + 3], v[a]);
        }
    }
    for (const auto& [sphere, delta] : body.sizeChanges)
        frame.sizeChanges.push_back({static_cast<int16_t>(sphere), static_cast<int16_t>(delta)});
    return frame;
}

// The span looks straight into the group's vector, so it goes stale if frames are added to that
// group.
std::span<const FrameImage> GeneratedSet::Frames(const ClipRun& run) const {
    return std::span<const FrameImage>(image.groups[static_cast<size_t>(run.group)])
        .subspan(run.offset, static_cast<size_t>(run.clip->length));
}

std::span<FrameImage> GeneratedSet::Frames(const ClipRun& run) {
    return std::span<FrameImage>(image.groups[static_cast<size_t>(run.group)])
        .subspan(run.offset, static_cast<size_t>(run.clip->length));
}

// The first run of that name wins; null means there is none.
const ClipRun* GeneratedSet::FindRun(std::string_view clip) const {
    for (const auto& run : runs)
        if (run.clip->name == clip)
            return &run;
    return nullptr;
}

GeneratedSet Generate(const Rig& rig, ClipBook& book, int32_t startFrame, int32_t limit) {
    // Has to come first, since it changes the keys from which the poses below are evaluated.
    ResolveReaches(rig, book);
    GeneratedSet set;
    set.image.sphereCount = static_cast<int>(rig.spheres.size());
    set.image.startFrame = startFrame;
    for (const auto& s : rig.spheres)
        set.image.baseSizes[static_cast<size_t>(s.index)] = static_cast<int16_t>(s.diameter);
    if (book.groupNames.size() >= BallFrameFile::kMaxGroups)
        XTHROW(ErrDataCorruption, "more frame groups than a frame set holds");
    // Sized once before the loop, which holds references to the groups.
    set.image.groups.resize(book.groupNames.size());
    Body body(rig);
    int32_t next = startFrame;
    for (const auto& clip : book.clips) {
        ClipRun run;
        run.clip = &clip;
        run.first = next;
        run.group = clip.group;
        std::vector<FrameImage>& group = set.image.groups[static_cast<size_t>(clip.group)];
        // Taken before appending. If clips of 10, 5 and 8 frames go to groups 0, 1 and 0, the
        // third has offset 10 but starts 15 after the set's first frame.
        run.offset = group.size();
        std::vector<Pose> poses;
        for (int f = 0; f < clip.length; ++f)
            poses.push_back(book.Evaluate(clip, f));
        // The springs work on the clip's whole series of poses, so all of them are evaluated
        // before the first is solved.
        ApplySprings(body, book, clip, poses);
        for (int f = 0; f < clip.length; ++f) {
            run.bodies.push_back(body.Solve(poses[static_cast<size_t>(f)]));
            uint16_t flags = (f == 0 ? 1 : 0) | (f == clip.length - 1 ? 2 : 0);
            group.push_back(ToRecord(run.bodies.back(), flags));
        }
        next += clip.length;
        // Here next is one past the clip's last frame, so a set may fill every number up to limit
        // - 1. The error names the last frame of the clip that went over.
        if (next > limit)
            XTHROW(ErrBadFrame, std::to_string(next - 1));
        set.runs.push_back(std::move(run));
    }
    return set;
}

std::string ClipList(const GeneratedSet& set, const std::string& species) {
    std::string text;
    char line[512];
    std::snprintf(line, sizeof line,
                  "%s clips: first and last global frame, frames, group, kind\n\n",
                  species.c_str());
    text += line;
    for (const auto& run : set.runs) {
        const Clip& c = *run.clip;
        // The last frame is inclusive: 10 frames from 100 end at 109.
        std::snprintf(line, sizeof line, "%-18s %6d %6d %4d %3d  %-5s %s\n", c.name.c_str(),
                      run.first, run.first + c.length - 1, c.length, run.group,
                      c.loop ? "loop" : "once", c.note.c_str());
        text += line;
    }
    return text;
}

std::string ClipLabels(const GeneratedSet& set, const std::string& species) {
    std::string text = "# The first frame of each of the " + species + "'s motion clips.\n";
    for (const auto& run : set.runs)
        text += "frame " + run.clip->name + " " + std::to_string(run.first) + " " +
                std::to_string(run.first + run.clip->length - 1) + "\n";
    return text;
}

// The endings are added to base as plain text, so a dot in base is kept.
void WriteSet(const FrameSetImage& image, const std::string& base) {
    std::filesystem::path path(base);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // Groups first and the header last, so that a header never names missing groups.
    for (size_t g = 0; g < image.groups.size(); ++g)
        WriteFile(base + std::to_string(g) + ".bdt",
                  BallFrameFile::WriteGroup(image, static_cast<int>(g)));
    // A group that fails to write throws before this point, leaving any earlier header in place.
    WriteFile(base + ".bhd", BallFrameFile::WriteHeader(image));
}

} // namespace motion
