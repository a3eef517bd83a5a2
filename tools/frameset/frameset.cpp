// Packs a frame set (".bhd" header and ".bdt" group files) from a text description and
// dumps one back as the same kind of text, so that frame data can be written and read
// without a debugger. Run it without arguments for the description's syntax.

#include "creature/BallFrameFile.h"
#include "engine/XApex.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns text into frame set bytes and back, with FrameSetImage as the form in between and
// BallFrameFile doing the binary layout. Packing parses the whole description first, so a bad line
// stops the run before a file is written. Dumping checks the header, loads as many group files as
// it names and prints lines that the parser accepts again. Failures travel as exceptions to main,
// which turns them into exit status 1.
const char* const kUsage =
    "usage: frameset dump IN.bhd          print a set (its groups are IN<g>.bdt beside it)\n"
    "       frameset pack DESC.txt OUT    write OUT.bhd and OUT0.bdt, OUT1.bdt, ...\n"
    "\n"
    "Description lines ('#' starts a comment):\n"
    "  spheres N                 base spheres per frame, 0 to 67\n"
    "  start N                   global number of the first frame\n"
    "  sizes S0 S1 ...           base diameter of each sphere\n"
    "  group                     starts the next group (it may stay empty)\n"
    "  frame FLAGS               starts a frame: 1 first of a run, 2 last of a run\n"
    "  extent X0 Y0 Z0 X1 Y1 Z1  the frame's extent (worked out from its balls if absent)\n"
    "  ball X Y Z A1 A2 A3       one per sphere, in order; angles 256 a turn, applied\n"
    "                            A1 (x-z plane), A2 (x-y), A3 (y-z)\n"
    "  change BALL DELTA         a size change of this frame\n";

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("can't read " + path.string());
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Writes beside the target and renames over it once the stream reports no error. The inner braces
// matter: they end the stream's life, and so close the file, before the rename.
void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("can't write " + path.string());
    }
    fs::rename(temporary, path);
}

bool FitsInt16(long value) {
    return value >= -32768 && value <= 32767;
}

// Starts from the first sphere's centre, then widens: minima go to entries 0 to 2, maxima to 3 to
// 5. Centres (1, 5, 0) and (-3, 2, 4) give -3 2 0 1 5 4. Diameters play no part, and a frame
// without spheres keeps the extent it had.
void ComputeExtent(FrameImage& frame) {
    if (frame.spheres.empty())
        return;
    const auto& f = frame.spheres.front();
    frame.extent = {f.x, f.y, f.z, f.x, f.y, f.z};
    for (const auto& s : frame.spheres) {
        const int16_t v[3] = {s.x, s.y, s.z};
        for (int a = 0; a < 3; ++a) {
            frame.extent[a] = std::min(frame.extent[a], v[a]);
            frame.extent[a + 3] = std::max(frame.extent[a + 3], v[a]);
        }
    }
}

// Lines add to the last group and its last frame, so their order decides where each ball, extent
// or change belongs. Missing balls and extents can only be known at the end and are settled after
// the loop.
FrameSetImage Parse(const fs::path& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("can't read " + path.string());
    FrameSetImage set;
    std::vector<bool> extentGiven;
    std::string line;
    int number = 0;
    // Takes number by reference, so a message names the line being read; blank and comment lines
    // count too.
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + why);
    };
    // A group line makes an empty group current, so a ball right after it fails here instead of
    // joining the previous group's last frame.
    auto currentFrame = [&]() -> FrameImage& {
        if (set.groups.empty() || set.groups.back().empty())
            fail("a frame line outside a frame");
        return set.groups.back().back();
    };
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        std::vector<long> values;
        long value;
        while (words >> value)
            values.push_back(value);
        // The loop also ends at a word that isn't a number, but short of the line's end: "5 x"
        // stops at the x and is refused.
        if (!words.eof())
            fail("not a number");
        auto expect = [&](size_t count) {
            if (values.size() != count)
                fail(key + " takes " + std::to_string(count) + " numbers");
        };
        if (key == "spheres") {
            expect(1);
            if (values[0] < 0 || values[0] > BallFrameFile::kMaxSpheres)
                fail("at most 67 spheres");
            set.sphereCount = static_cast<int>(values[0]);
        } else if (key == "start") {
            expect(1);
            set.startFrame = static_cast<int32_t>(values[0]);
        } else if (key == "sizes") {
            // Needs the sphere count, so the spheres line has to come first. With 0 spheres a bare
            // sizes line passes.
            expect(static_cast<size_t>(set.sphereCount));
            for (size_t i = 0; i < values.size(); ++i)
                set.baseSizes[i] = static_cast<int16_t>(values[i]);
        } else if (key == "group") {
            expect(0);
            set.groups.emplace_back();
        } else if (key == "frame") {
            expect(1);
            if (set.groups.empty())
                fail("a frame before the first group");
            set.groups.back().emplace_back().flags = static_cast<uint16_t>(values[0]);
            // One entry per frame, in reading order across all groups; the pass after the loop
            // counts frames the same way and relies on it.
            extentGiven.push_back(false);
        } else if (key == "extent") {
            expect(6);
            FrameImage& frame = currentFrame();
            for (size_t i = 0; i < 6; ++i)
                frame.extent[i] = static_cast<int16_t>(values[i]);
            extentGiven.back() = true;
        } else if (key == "ball") {
            expect(6);
            FrameImage& frame = currentFrame();
            if (static_cast<int>(frame.spheres.size()) >= set.sphereCount)
                fail("more balls than spheres");
            for (size_t i = 0; i < 3; ++i)
                if (!FitsInt16(values[i]))
                    fail("position out of range");
            // An angle is one signed byte with 256 steps a turn: 64 is a quarter turn, and three
            // quarters is written -64, not 192.
            for (size_t i = 3; i < 6; ++i)
                if (values[i] < -128 || values[i] > 127)
                    fail("angles run from -128 to 127");
            // The initialiser is positional and takes the third angle before the first and second:
            // "ball 10 -4 7 1 2 3" is stored as 10, -4, 7, 3, 1, 2, 0.
            frame.spheres.push_back(
                {static_cast<int16_t>(values[0]), static_cast<int16_t>(values[1]),
                 static_cast<int16_t>(values[2]), static_cast<int8_t>(values[5]),
                 static_cast<int8_t>(values[3]), static_cast<int8_t>(values[4]), 0});
        } else if (key == "change") {
            expect(2);
            if (values[0] < 0 || values[0] >= set.sphereCount || !FitsInt16(values[1]))
                fail("a size change names a sphere the frames don't have");
            currentFrame().sizeChanges.emplace_back(static_cast<int16_t>(values[0]),
                                                    static_cast<int16_t>(values[1]));
        } else {
            fail("unknown line '" + key + "'");
        }
    }
    size_t index = 0;
    for (auto& group : set.groups)
        for (auto& frame : group) {
            if (static_cast<int>(frame.spheres.size()) != set.sphereCount)
                throw std::runtime_error(path.string() + ": frame " + std::to_string(index) +
                                         " has " + std::to_string(frame.spheres.size()) +
                                         " balls, not " + std::to_string(set.sphereCount));
            if (!extentGiven[index])
                ComputeExtent(frame);
            ++index;
        }
    return set;
}

// The suffixes are appended to OUT and replace no extension: walk gives walk.bhd and walk0.bdt,
// walk.v2 gives walk.v2.bhd.
int Pack(const fs::path& description, const fs::path& out) {
    FrameSetImage set = Parse(description);
    WriteBytes(fs::path(out.string() + ".bhd"), BallFrameFile::WriteHeader(set));
    for (size_t g = 0; g < set.groups.size(); ++g)
        WriteBytes(fs::path(out.string() + std::to_string(g) + ".bdt"),
                   BallFrameFile::WriteGroup(set, static_cast<int>(g)));
    return 0;
}

// The output keeps to Parse's rules: spheres before sizes, and counts and indexes behind '#'. Each
// frame's extent is printed, so packing the dump takes the stored extent instead of working it out
// again.
int Dump(const fs::path& headerPath) {
    auto header = ReadBytes(headerPath);
    // Comes before the group files are read because it supplies their number.
    FrameHeaderInfo info = BallFrameFile::CheckHeader(header, headerPath.c_str());
    fs::path base = headerPath;
    // With the extension gone, sets/walk.bhd becomes sets/walk, and group 0 is sets/walk0.bdt.
    base.replace_extension();
    std::vector<std::vector<unsigned char>> groups;
    for (int g = 0; g < info.groupCount; ++g)
        groups.push_back(ReadBytes(fs::path(base.string() + std::to_string(g) + ".bdt")));
    FrameSetImage set = BallFrameFile::ReadSet(header, groups, headerPath.c_str());

    std::printf("# %s: %d frames in %d groups\n", headerPath.c_str(), info.frameCount,
                info.groupCount);
    std::printf("spheres %d\nstart %d\nsizes", set.sphereCount, set.startFrame);
    for (int i = 0; i < set.sphereCount; ++i)
        std::printf(" %d", set.baseSizes[static_cast<size_t>(i)]);
    std::printf("\n");
    // Both counters run on across groups: with start 100 and three frames in group 0, group 1
    // opens at global 103, local 3.
    int32_t global = set.startFrame;
    int local = 0;
    for (size_t g = 0; g < set.groups.size(); ++g) {
        std::printf("\ngroup # %zu: %zu frames\n", g, set.groups[g].size());
        for (const FrameImage& frame : set.groups[g]) {
            std::printf("frame %u # global %d, local %d, offset %d\n", frame.flags, global++, local,
                        BallFrameFile::FrameOffset(header, local));
            ++local;
            std::printf("extent %d %d %d %d %d %d\n", frame.extent[0], frame.extent[1],
                        frame.extent[2], frame.extent[3], frame.extent[4], frame.extent[5]);
            for (size_t s = 0; s < frame.spheres.size(); ++s) {
                const auto& b = frame.spheres[s];
                std::printf("ball %d %d %d %d %d %d # %zu\n", b.x, b.y, b.z, b.angle1, b.angle2,
                            b.angle3, s);
            }
            for (auto [ball, delta] : frame.sizeChanges)
                std::printf("change %d %d\n", ball, delta);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "dump")
            return Dump(args[1]);
        if (args.size() == 3 && args[0] == "pack")
            return Pack(args[1], args[2]);
    } catch (ErrorType error) {
        // The thrown value is only a number here; the text that goes with it is read from a static
        // member of XApex.
        std::fprintf(stderr, "frameset: error %d: %s\n", static_cast<int>(error),
                     XApex::theirErrorParamString1);
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frameset: %s\n", error.what());
        return 1;
    }
    // Reached when no command matches with its exact number of arguments; status 2 tells this from
    // a failed run.
    std::fputs(kUsage, stderr);
    return 2;
}
