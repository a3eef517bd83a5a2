// filmstrip: makes and inspects filmstrips (a header ".FLH" and a pixel file ".flm"). Art is
// authored as numbered 8-bit BMP frames and a small group list, packed here into the pair
// the program reads; any pair can be unpacked back into frames and a group list, drawn as
// a contact sheet or printed as text.

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XMessages.h"
#include "engine/Xdib.h"
#include "engine/XflmFormat.h"
#include "engine/Xflmstrp.h"
#include "platform/Roots.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The exit statuses promised at the end of kUsage. Pack, Unpack, Sheet and Dump return kDone or
// kFailed; kWrongArguments comes only from the usage lambda in main.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongArguments = 2;

// Kept in step with the code by hand: main tests the argument counts, ParseGroups defines the
// statements, and eight to a row is kColumns in Sheet. The 15 characters are typed out here and in
// two messages of ParseGroups, while the test itself uses flm::kMaxCommentLength, so a change to
// that constant has to reach all three texts.
constexpr const char* kUsage =
    "usage: filmstrip pack [--resources] [--root FOLDER] OUT_BASE GROUPS.txt FRAME.bmp...\n"
    "           packs 8-bit BMP frames (numbered 0, 1, ... in the order given) into\n"
    "           OUT_BASE.FLH and OUT_BASE.flm; with --resources OUT_BASE is FOLDER/NAME and\n"
    "           the pair goes to FOLDER/FLH/NAME.FLH and FOLDER/FLM/NAME.FLM, as a resource\n"
    "           pack lays them out. Frames drawn in the program palette keep their indices\n"
    "           exactly; any other colours take the palette's nearest (253 is transparent)\n"
    "       filmstrip unpack [--root FOLDER] IN.FLH FOLDER\n"
    "           writes FOLDER/frame_000.bmp, ... and FOLDER/groups.txt, which pack turns\n"
    "           back into the same pair\n"
    "       filmstrip sheet [--root FOLDER] IN.FLH OUT.bmp\n"
    "           draws every frame on one contact sheet: cells in frame order, eight to a\n"
    "           row, transparent pixels chequered, a coloured bar over each group\n"
    "       filmstrip dump IN.FLH\n"
    "           prints the header, the groups and every frame\n"
    "\n"
    "GROUPS.txt, one statement a line ('#' starts a comment):\n"
    "  group NAME FIRST[-LAST]     frames FIRST to LAST form the group NAME (15 characters)\n"
    "  placement L T R B           the picture every frame is cut from (default: the union\n"
    "                              of the frames' bounds)\n"
    "  frame N [at X Y] [in L T R B] [flags F] [name NAME|-]\n"
    "                              frame N's top-left in the placement (default 0 0), its own\n"
    "                              placement, flags in place of those the groups give (1 last\n"
    "                              frame, 2 first of group, 4 last of group), its group name\n"
    "The pixel file of IN.FLH is the .flm beside it (or in the FLM folder beside an FLH\n"
    "folder), found ignoring case.\n"
    "exit status: 0 done, 1 failed, 2 wrong arguments\n";

void Complain(const std::string& text) {
    std::fprintf(stderr, "filmstrip: %s\n", text.c_str());
}

// Gives nullopt when the file can't be opened or read, but an empty vector for an empty file, so
// callers test the optional and not the size.
std::optional<std::vector<unsigned char>> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The extra parentheses round the first iterator keep the compiler from taking this line as
    // the declaration of a function called bytes.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Written beside the target and renamed over it, so a failed write leaves nothing half done.
bool WriteWholeFile(const fs::path& file, const std::vector<unsigned char>& bytes) {
    // A folder that can't be made needs no message of its own: the open below then fails and
    // reports the path.
    std::error_code ignored;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ignored);
    fs::path temporary = file;
    // Appended to the whole name (ROCK.FLH becomes ROCK.FLH.part), so the temporary file lies in
    // the target's own folder. A rename can only replace a file within one file system.
    temporary += ".part";
    int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        Complain("can't create " + temporary.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than it was offered, so the loop goes on from done until
        // everything is out. An interrupted call is repeated; any other failure leaves done short
        // of the size, which the test after the loop turns into an error.
        ssize_t written = write(out, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
    // The data is forced to disk before the rename, so that the final name doesn't come to stand
    // for contents that were still waiting to be written.
    bool ok = done == bytes.size() && fsync(out) == 0;
    // close stands on the left of && so that it runs even when the write has already failed; the
    // other way round the descriptor would stay open.
    ok = close(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), file.c_str()) != 0) {
        Complain("can't write " + file.string() + ": " + std::strerror(errno));
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values, and a plain char above 127 may be negative, hence
    // the detour through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A file of the folder whose name equals name ignoring case.
std::optional<fs::path> FindIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    // An empty folder is what parent_path gives for a bare file name, and it means the current
    // directory. A folder that can't be listed counts as one without a match. If several names
    // differ only in case, the one the directory yields first is taken, and that order is not
    // defined.
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error))
        if (Lower(entry->path().filename().string()) == Lower(name))
            return entry->path();
    return std::nullopt;
}

// Looks beside the header first and only then in a sibling folder, which is the layout pack
// --resources writes. For FLH/ROCK.FLH the name sought is ROCK.flm: first in FLH, then in whatever
// entry next to FLH matches FLM ignoring case, where ROCK.FLM is found.
std::optional<fs::path> FindPixelFile(const fs::path& header) {
    std::string name = header.stem().string() + ".flm";
    if (auto found = FindIgnoringCase(header.parent_path(), name))
        return found;
    fs::path folder = header.parent_path();
    if (Lower(folder.filename().string()) == "flh")
        if (auto pixels = FindIgnoringCase(folder.parent_path(), "FLM"))
            return FindIgnoringCase(*pixels, name);
    return std::nullopt;
}

struct FilmstripFiles {
    flm::Header header;
    // Empty when no pixel file was found and the caller of ReadFilmstrip didn't need one. A
    // frame's rows start at its pixelOffset in here.
    std::vector<unsigned char> pixels;
};

// Reads and checks a pair with the program's own reader.
std::optional<FilmstripFiles> ReadFilmstrip(const fs::path& headerPath, bool needPixels) {
    auto bytes = ReadWholeFile(headerPath);
    if (!bytes) {
        Complain("can't read " + headerPath.string());
        return std::nullopt;
    }
    flm::Problem problem;
    auto header = flm::ReadHeader(*bytes, &problem);
    if (!header) {
        Complain(headerPath.string() + ": error " + std::to_string(problem.error) + ": " +
                 problem.what);
        return std::nullopt;
    }
    // The header is moved out here, so everything below has to use files.header; the local header
    // no longer holds the frames.
    FilmstripFiles files{std::move(*header), {}};
    auto pixelPath = FindPixelFile(headerPath);
    if (!pixelPath) {
        // needPixels only decides whether a missing pixel file is an error. One that is found but
        // can't be read, or doesn't pass CheckPixels against the header, fails the call either
        // way, so dump reports a bad pair too.
        if (needPixels) {
            Complain("no pixel file beside " + headerPath.string());
            return std::nullopt;
        }
        return files;
    }
    auto pixels = ReadWholeFile(*pixelPath);
    if (!pixels) {
        Complain("can't read " + pixelPath->string());
        return std::nullopt;
    }
    if (!flm::CheckPixels(files.header, static_cast<int64_t>(pixels->size()), &problem)) {
        Complain(pixelPath->string() + ": " + problem.what);
        return std::nullopt;
    }
    files.pixels = std::move(*pixels);
    return files;
}

// ---- the group list ------------------------------------------------------------------------

struct GroupList {
    // Both ends belong to the group, so a group of one frame has first equal to last. In a parsed
    // list names are unique, ranges don't overlap, and every frame number exists.
    struct Group {
        std::string name;
        int first = 0;
        int last = 0;
    };
    // What a frame line overrides. A field left unset means that Pack keeps the value it derived
    // from the groups and the defaults, which is why flags 0 and an empty name have to differ from
    // no entry at all.
    struct FrameLine {
        std::optional<XTPoint<int>> at;
        std::optional<XTRect<int>> placement;
        std::optional<int32_t> flags;
        std::optional<std::string> name; // empty clears
    };
    std::vector<Group> groups;
    std::optional<XTRect<int>> placement;
    // Keyed by frame number and sparse: only frames named in a frame statement have an entry.
    std::map<int, FrameLine> frames;
};

// Takes the whole word or nothing, and leaves value alone on failure. Base 0 lets strtol accept
// 0x10 as 16 and also reads 010 as octal 8. errno is cleared first because strtol sets it on
// overflow but doesn't reset it; the range test then catches numbers such as 3000000000, which fit
// a 64-bit long but not an int.
bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || errno != 0 || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// Works line by line and stops at the first error, naming the line. Every frame number is checked
// against frameCount here, because ApplyGroups later indexes the frames with these numbers without
// a test of its own.
std::optional<GroupList> ParseGroups(const std::string& text, int frameCount) {
    GroupList list;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) -> std::optional<GroupList> {
        Complain("group list line " + std::to_string(number) + ": " + why);
        return std::nullopt;
    };
    auto frameInRange = [&](int frame) { return frame >= 0 && frame < frameCount; };
    while (std::getline(lines, line)) {
        // Counted before comments and blank lines are dropped, so that the number in a message is
        // the one an editor shows.
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        // Tests that four words are left before reading them. On failure out may be partly filled,
        // so callers pass a local rectangle and store it only after success.
        auto rect = [&](size_t at, XTRect<int>& out) {
            return at + 4 <= w.size() && ParseInt(w[at], out.left) &&
                   ParseInt(w[at + 1], out.top) && ParseInt(w[at + 2], out.right) &&
                   ParseInt(w[at + 3], out.bottom);
        };
        if (w[0] == "group") {
            if (w.size() != 3)
                return fail("expected: group NAME FIRST[-LAST]");
            GroupList::Group group{w[1], 0, 0};
            if (group.name.size() > static_cast<size_t>(flm::kMaxCommentLength))
                return fail("the name " + group.name + " is longer than 15 characters");
            // The search starts at the second character so that a leading minus sign isn't taken
            // for the range's dash. "4-9" splits into 4 and 9; "7" has no dash, and last becomes a
            // copy of first; "4-" leaves an empty last, which ParseInt refuses.
            size_t dash = w[2].find('-', 1);
            std::string first = w[2].substr(0, dash);
            std::string last = dash == std::string::npos ? first : w[2].substr(dash + 1);
            if (!ParseInt(first, group.first) || !ParseInt(last, group.last))
                return fail("a frame range of " + w[2]);
            if (!frameInRange(group.first) || !frameInRange(group.last) || group.last < group.first)
                return fail("frames " + w[2] + " outside 0-" + std::to_string(frameCount - 1));
            for (const auto& other : list.groups) {
                if (other.name == group.name)
                    return fail("a second group " + group.name);
                // The usual test for two closed ranges. 0-3 and 4-7 pass because 4 <= 3 is false;
                // 0-3 and 3-5 share frame 3 and are refused.
                if (group.first <= other.last && other.first <= group.last)
                    return fail("group " + group.name + " overlaps " + other.name);
            }
            list.groups.push_back(group);
        } else if (w[0] == "placement") {
            XTRect<int> placement;
            if (w.size() != 5 || !rect(1, placement))
                return fail("expected: placement L T R B");
            list.placement = placement;
        } else if (w[0] == "frame") {
            int frame = 0;
            if (w.size() < 2 || !ParseInt(w[1], frame) || !frameInRange(frame))
                return fail("expected: frame N with N from 0 to " + std::to_string(frameCount - 1));
            // A reference into the map, so several frame lines for the same frame add up; where
            // two set the same field, the later one wins.
            GroupList::FrameLine& entry = list.frames[frame];
            // Each clause moves i past its own words. In "frame 3 at 5 7 flags 2" i goes from 2 to
            // 5 to 7, which is the number of words, and the loop ends. The clauses may come in any
            // order.
            for (size_t i = 2; i < w.size();) {
                if (w[i] == "at" && i + 3 <= w.size()) {
                    XTPoint<int> at;
                    if (!ParseInt(w[i + 1], at.x) || !ParseInt(w[i + 2], at.y))
                        return fail("expected: at X Y");
                    entry.at = at;
                    i += 3;
                } else if (w[i] == "in") {
                    XTRect<int> placement;
                    if (!rect(i + 1, placement))
                        return fail("expected: in L T R B");
                    entry.placement = placement;
                    i += 5;
                } else if (w[i] == "flags" && i + 2 <= w.size()) {
                    int flags = 0;
                    if (!ParseInt(w[i + 1], flags))
                        return fail("expected: flags F");
                    entry.flags = flags;
                    i += 2;
                } else if (w[i] == "name" && i + 2 <= w.size()) {
                    if (w[i + 1].size() > static_cast<size_t>(flm::kMaxCommentLength))
                        return fail("the name " + w[i + 1] + " is longer than 15 characters");
                    // Words are split at white space, so an empty name can't be written as such; a
                    // single dash stands for it. WriteGroups writes the same dash.
                    entry.name = w[i + 1] == "-" ? std::string() : w[i + 1];
                    i += 2;
                } else {
                    return fail("unknown word " + w[i]);
                }
            }
        } else {
            return fail("unknown statement " + w[0]);
        }
    }
    return list;
}

// The comments and flags the groups give, as pack derives them.
void ApplyGroups(flm::Header& header, const std::vector<GroupList::Group>& groups) {
    // Old names and flags are wiped first, so the result depends on the groups alone. WriteGroups
    // relies on this when it runs the function on a copy of a header that already has both. The
    // header must have at least one frame, since the last one is marked at the end.
    for (flm::FrameRecord& frame : header.frames) {
        frame.SetComment("");
        frame.flags = 0;
    }
    for (const GroupList::Group& group : groups) {
        header.frames[static_cast<size_t>(group.first)].SetComment(group.name);
        // Flags are added with |= because one frame can carry several: a group of the single last
        // frame gets first of group, last of group and last frame together.
        header.frames[static_cast<size_t>(group.first)].flags |= flm::FrameFlag::FirstOfGroup;
        header.frames[static_cast<size_t>(group.last)].flags |= flm::FrameFlag::LastOfGroup;
    }
    header.frames.back().flags |= flm::FrameFlag::LastFrame;
}

XTRect<int> UnionOfBounds(const flm::Header& header) {
    // Starts from the first frame instead of an empty rectangle, so the origin isn't drawn in when
    // no frame touches it. It needs at least one frame.
    XTRect<int> all = header.frames.front().bounds;
    for (const flm::FrameRecord& frame : header.frames)
        all.Union(frame.bounds);
    return all;
}

// The group list that packs back into the same header: groups as the reader sees them,
// and a frame line wherever a frame differs from what the groups and defaults give.
std::string WriteGroups(const flm::Header& header, const std::string& title) {
    std::vector<GroupList::Group> groups;
    const int count = static_cast<int>(header.frames.size());
    for (int i = 0; i < count; ++i) {
        std::string_view name = header.frames[static_cast<size_t>(i)].Comment();
        if (name.empty())
            continue;
        bool taken = false;
        for (const auto& group : groups)
            taken = taken || group.name == name;
        if (taken)
            continue; // the reader finds only the first frame of a name
        // A name with no end flag at or after it stays a group of one frame. Otherwise the first
        // end flag found closes it, unless another named frame comes sooner.
        int last = i;
        for (int j = i; j < count; ++j)
            if (header.frames[static_cast<size_t>(j)].flags & flm::FrameFlag::LastOfGroup) {
                last = j;
                break;
            }
        // A group stops before the next named frame, so that groups never overlap.
        for (int j = i + 1; j <= last; ++j)
            if (!header.frames[static_cast<size_t>(j)].Comment().empty()) {
                last = j - 1;
                break;
            }
        // Say frame 0 is named A, frame 3 is named B and the first end flag is on frame 5. A runs
        // to 5 at first and is cut back to 2, while B becomes 3-5. Frame 2 then gets an end flag
        // from ApplyGroups that the real header lacks, and the comparison below writes a flags
        // entry to take it away again.
        groups.push_back({std::string(name), i, last});
    }
    // Runs the groups through the same function Pack uses, so derived holds exactly the names and
    // flags a later pack would give without frame lines. Only differences from it need writing,
    // and a change to ApplyGroups is followed here by itself.
    flm::Header derived = header;
    ApplyGroups(derived, groups);
    XTRect<int> placement = header.frames.front().placement;
    bool shared = true;
    for (const flm::FrameRecord& frame : header.frames)
        shared = shared && frame.placement == placement;
    // With no common placement the base falls back to the union, which is what Pack assumes when
    // the list has no placement statement. Frames that differ from it get their own "in" clause
    // below.
    if (!shared)
        placement = UnionOfBounds(header);

    std::ostringstream out;
    out << "# " << title << ": " << count << " frames\n";
    // Left out when it equals Pack's default, so a plain filmstrip gives a list without a
    // placement line.
    if (placement != UnionOfBounds(header))
        out << "placement " << placement.left << ' ' << placement.top << ' ' << placement.right
            << ' ' << placement.bottom << '\n';
    for (const auto& group : groups) {
        out << "group " << group.name << ' ' << group.first;
        if (group.last != group.first)
            out << '-' << group.last;
        out << '\n';
    }
    for (int i = 0; i < count; ++i) {
        const flm::FrameRecord& frame = header.frames[static_cast<size_t>(i)];
        const flm::FrameRecord& expected = derived.frames[static_cast<size_t>(i)];
        std::ostringstream line;
        // Only left and top are written, because Pack works out right and bottom from the size of
        // the BMP. A corner at 0 0 is the default and is left out.
        if (frame.bounds.left != 0 || frame.bounds.top != 0)
            line << " at " << frame.bounds.left << ' ' << frame.bounds.top;
        if (frame.placement != placement)
            line << " in " << frame.placement.left << ' ' << frame.placement.top << ' '
                 << frame.placement.right << ' ' << frame.placement.bottom;
        if (frame.flags != expected.flags)
            line << " flags " << frame.flags;
        if (frame.Comment() != expected.Comment())
            line << " name " << (frame.Comment().empty() ? "-" : std::string(frame.Comment()));
        if (!line.str().empty())
            out << "frame " << i << line.str() << '\n';
    }
    return out.str();
}

// ---- frames as pictures ----------------------------------------------------------------

struct FramePixels {
    // Width in pixels, without the padding: a frame 5 wide has rows of 8 bytes.
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rows; // bottom-up, padded to 4 bytes
};

// Decides whether ReadFrame may copy indices as they are. All 256 entries must match in order, so
// a shorter table is refused even if its colours agree. The fourth byte of an entry is not
// compared.
bool IsProgramPalette(XMemory* dib, const BitmapInfoHeader& info) {
    if (info.clrUsed != 256)
        return false;
    // The colour table follows the info header directly, and info.size is that header's length.
    // Entries are four bytes in the order blue, green, red, unused.
    auto* table = static_cast<const unsigned char*>(dib->XLock()) + info.size;
    bool same = true;
    for (int i = 0; i < 256 && same; ++i) {
        const RGBQuad& own = XAbstractDraw::theirIdealBitmap.colors[i];
        same = table[4 * i] == own.blue && table[4 * i + 1] == own.green &&
               table[4 * i + 2] == own.red;
    }
    dib->XUnlock();
    return same;
}

std::optional<FramePixels> ReadFrame(const fs::path& file) {
    std::unique_ptr<XMemory> dib(ReadBMPFile(file.c_str()));
    BitmapInfoHeader info;
    if (!dib || !GetDIBInfo(dib.get(), &info)) {
        Complain(file.string() + ": not a BMP picture the program reads");
        return std::nullopt;
    }
    if (info.bitCount != 8 || info.planes != 1) {
        Complain(file.string() + ": " + std::to_string(info.bitCount) +
                 " bits per pixel; frames are 8-bit pictures");
        return std::nullopt;
    }
    FramePixels frame;
    frame.width = info.width;
    frame.height = std::abs(info.height);
    // Rounds up to a multiple of four, as BMP rows are stored: 5 gives 8, and 8 stays 8.
    int rowBytes = (frame.width + 3) & ~3;
    frame.rows.assign(static_cast<size_t>(rowBytes) * frame.height, 0);
    if (IsProgramPalette(dib.get(), info)) {
        // The pixels follow the header and the 256 entries of four bytes each; IsProgramPalette
        // has just confirmed that the table is that long.
        auto* pixels = static_cast<const unsigned char*>(dib->XLock()) + info.size + 4 * 256;
        for (int row = 0; row < frame.height; ++row) {
            // A negative height marks a BMP stored from the top down, while frame.rows starts with
            // the bottom row. With a height of 3, row 0 is then taken from stored row 2. Only
            // width bytes are copied, so the padding keeps the zeros from assign.
            int stored = info.height < 0 ? frame.height - 1 - row : row;
            std::memcpy(frame.rows.data() + static_cast<size_t>(row) * rowBytes,
                        pixels + static_cast<size_t>(stored) * rowBytes,
                        static_cast<size_t>(frame.width));
        }
        dib->XUnlock();
        return frame;
    }
    // Other colours are matched as the program matches a BMP filmstrip's.
    Filmstrip picture;
    picture.InternalLoadPicture(dib.get(), -1);
    const unsigned char* bits = picture.GetBits(0);
    // Copies as many bytes as were set aside above, so it counts on the bits having the same
    // padded, bottom-up layout. The copy has to be made before CloseBits, while the pointer is
    // still in use.
    frame.rows.assign(bits, bits + frame.rows.size());
    picture.CloseBits();
    return frame;
}

// A packed 8-bit bitmap in the program palette around rows laid out as a frame's.
std::unique_ptr<XMemory> MakePicture(int width, int height, const unsigned char* rows) {
    int rowBytes = (width + 3) & ~3;
    auto dib = std::make_unique<XMemory>();
    // The picture is one block: 40 bytes of info header, 1024 bytes of colour table and then the
    // rows. A picture 5 wide and 3 high has 3 rows of 8 bytes, so 40 + 1024 + 24 = 1088 bytes in
    // all.
    size_t imageBytes = static_cast<size_t>(rowBytes) * height;
    dib->XAllocate(static_cast<int32_t>(40 + 1024 + imageBytes), XMemoryFlag::ZeroFill);
    auto* out = static_cast<unsigned char*>(dib->XLockClear());
    // Stores a number lowest byte first, as the BMP format wants it whatever the machine's own
    // order; 256 in four bytes becomes 0, 1, 0, 0.
    auto put = [&](int at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    // The offsets are those of the standard BMP info header: its size, width, height, planes, bits
    // per pixel, image size and colours used. Fields not set here, compression among them, stay
    // zero from the ZeroFill allocation. The positive height says that the rows run from the
    // bottom up.
    put(0, 40, 4);
    put(4, static_cast<uint32_t>(width), 4);
    put(8, static_cast<uint32_t>(height), 4);
    put(12, 1, 2);
    put(14, 8, 2);
    put(20, static_cast<uint32_t>(imageBytes), 4);
    // Written out in full although 0 would also mean 256 colours in an 8-bit BMP: IsProgramPalette
    // asks for exactly 256 before it lets pack keep the indices unchanged.
    put(32, 256, 4);
    for (int i = 0; i < 256; ++i) {
        const RGBQuad& entry = XAbstractDraw::theirIdealBitmap.colors[i];
        out[40 + 4 * i] = entry.blue;
        out[40 + 4 * i + 1] = entry.green;
        out[40 + 4 * i + 2] = entry.red;
    }
    std::memcpy(out + 40 + 1024, rows, imageBytes);
    dib->XUnlock();
    return dib;
}

// ---- commands ------------------------------------------------------------------------------

int Pack(const fs::path& outBase, bool resources, const fs::path& groupsFile,
         const std::vector<fs::path>& frameFiles) {
    // All input is read and checked before anything is written, so a bad frame or group list
    // leaves an existing pair as it was.
    std::vector<FramePixels> frames;
    for (const fs::path& file : frameFiles) {
        auto frame = ReadFrame(file);
        if (!frame)
            return kFailed;
        frames.push_back(std::move(*frame));
    }
    auto text = ReadWholeFile(groupsFile);
    if (!text) {
        Complain("can't read " + groupsFile.string());
        return kFailed;
    }
    auto list =
        ParseGroups(std::string(text->begin(), text->end()), static_cast<int>(frames.size()));
    if (!list)
        return kFailed;

    flm::Header header;
    header.frames.resize(frames.size());
    // Bounds are set for every frame before placements are touched, because the default placement
    // is the union of them all. Frames of 10 x 8 at 0 0 and 6 x 6 at 7 4 have bounds (0, 0, 10, 8)
    // and (7, 4, 13, 10), and so a union of (0, 0, 13, 10).
    for (size_t i = 0; i < frames.size(); ++i) {
        auto line = list->frames.find(static_cast<int>(i));
        XTPoint<int> at =
            line != list->frames.end() && line->second.at ? *line->second.at : XTPoint<int>(0, 0);
        header.frames[i].bounds =
            XTRect<int>(at.x, at.y, at.x + frames[i].width, at.y + frames[i].height);
    }
    ApplyGroups(header, list->groups);
    XTRect<int> placement = list->placement ? *list->placement : UnionOfBounds(header);
    // Runs after ApplyGroups so that a frame line has the last word. Its flags replace the derived
    // ones as a whole; they aren't added to them.
    for (size_t i = 0; i < frames.size(); ++i) {
        flm::FrameRecord& frame = header.frames[i];
        frame.placement = placement;
        auto line = list->frames.find(static_cast<int>(i));
        if (line == list->frames.end())
            continue;
        if (line->second.placement)
            frame.placement = *line->second.placement;
        if (line->second.flags)
            frame.flags = *line->second.flags;
        if (line->second.name)
            frame.SetComment(*line->second.name);
    }
    // The bounds are final by now. Maxima and pixel layout both have to be in the header before
    // WriteHeader turns it into bytes.
    header.UpdateMaxima();
    // The total is kept in 64 bits so that it can be compared with the 32-bit limit before any
    // memory is reserved for it.
    int64_t pixelBytes = flm::LayOutPixels(header);
    if (pixelBytes > std::numeric_limits<int32_t>::max()) {
        Complain("the frames need more than 2 GB of pixels");
        return kFailed;
    }
    flm::Problem problem;
    auto stored = flm::WriteHeader(header, &problem);
    if (!stored) {
        Complain(problem.what);
        return kFailed;
    }
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(pixelBytes));
    // Rows are joined in frame order with no gaps, padding included, and this has to agree with
    // the layout LayOutPixels has just put in the header.
    for (const FramePixels& frame : frames)
        pixels.insert(pixels.end(), frame.rows.begin(), frame.rows.end());

    fs::path headerPath = outBase;
    fs::path pixelPath = outBase;
    if (resources) {
        // Only the last part of OUT_BASE is put in capitals; the folder keeps its spelling.
        // data/rock becomes data/FLH/ROCK.FLH and data/FLM/ROCK.FLM, the layout FindPixelFile
        // looks for.
        std::string name = outBase.filename().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        headerPath = outBase.parent_path() / "FLH" / (name + ".FLH");
        pixelPath = outBase.parent_path() / "FLM" / (name + ".FLM");
    } else {
        headerPath += ".FLH";
        pixelPath += ".flm";
    }
    return WriteWholeFile(headerPath, *stored) && WriteWholeFile(pixelPath, pixels) ? kDone
                                                                                    : kFailed;
}

int Unpack(const fs::path& headerPath, const fs::path& folder) {
    auto files = ReadFilmstrip(headerPath, true);
    if (!files)
        return kFailed;
    std::error_code error;
    fs::create_directories(folder, error);
    for (size_t i = 0; i < files->header.frames.size(); ++i) {
        const flm::FrameRecord& frame = files->header.frames[i];
        char name[32];
        // At least three digits, so the names sort in frame order up to frame_999.bmp, and a shell
        // pattern hands them back to pack in that order.
        std::snprintf(name, sizeof name, "frame_%03zu.bmp", i);
        if (frame.Width() <= 0 || frame.Height() <= 0) {
            Complain("frame " + std::to_string(i) + " is empty; a BMP can't hold it");
            return kFailed;
        }
        // Stored rows are already bottom-up and padded, just as MakePicture expects, so the block
        // is passed on without turning it over. The picture carries the program palette, which is
        // what lets pack keep its indices.
        auto picture =
            MakePicture(frame.Width(), frame.Height(), files->pixels.data() + frame.pixelOffset);
        if (!WriteBMPFile((folder / name).c_str(), picture.get())) {
            Complain("can't write " + (folder / name).string());
            return kFailed;
        }
    }
    std::string groups = WriteGroups(files->header, headerPath.filename().string());
    return WriteWholeFile(folder / "groups.txt",
                          std::vector<unsigned char>(groups.begin(), groups.end()))
               ? kDone
               : kFailed;
}

int Sheet(const fs::path& headerPath, const fs::path& out) {
    auto files = ReadFilmstrip(headerPath, true);
    if (!files)
        return kFailed;
    const flm::Header& header = files->header;
    constexpr int kMargin = 4;
    constexpr int kBar = 3;
    constexpr int kColumns = 8;
    const int count = static_cast<int>(header.frames.size());
    // Cells all have the size of the largest frame plus margins, with room for the bar. For a
    // largest frame of 32 x 20 a cell is 40 x 31.
    const int cellWidth = std::max<int>(header.maxWidth, 1) + 2 * kMargin;
    const int cellHeight = std::max<int>(header.maxHeight, 1) + 2 * kMargin + kBar;
    const int columns = std::min(count, kColumns);
    // Rounds up, so a part-filled last row counts: 10 frames need (10 + 7) / 8 = 2 rows. With
    // fewer than eight frames the sheet is only as wide as the frames need.
    const int rows = (count + kColumns - 1) / kColumns;
    const int white = XDrawPort::XRGBToIndex(XRGBColor{255, 255, 255});
    const int light = XDrawPort::XRGBToIndex(XRGBColor{204, 204, 204});
    const int dark = XDrawPort::XRGBToIndex(XRGBColor{153, 153, 153});
    const int groupColours[2] = {XDrawPort::XRGBToIndex(XRGBColor{204, 0, 0}),
                                 XDrawPort::XRGBToIndex(XRGBColor{0, 0, 204})};

    XDrawPort sheet;
    sheet.XInitPort(XTRect<int>(0, 0, columns * cellWidth, rows * cellHeight), 8, false, true,
                    false);
    sheet.XFillRect(sheet.GetBounds(), white);
    int group = -1;
    int groupEnd = -1;
    for (int i = 0; i < count; ++i) {
        const flm::FrameRecord& frame = header.frames[static_cast<size_t>(i)];
        if (!frame.Comment().empty()) {
            // A named frame starts the next group. The running number picks the bar's colour by
            // its parity, so neighbouring groups differ.
            ++group;
            groupEnd = i;
            while (groupEnd < count - 1 && !(header.frames[static_cast<size_t>(groupEnd)].flags &
                                             flm::FrameFlag::LastOfGroup))
                ++groupEnd;
        }
        // With cells of 40 x 31, frame 9 sits in column 1 of row 1: left is 40 + 4 = 44 and top is
        // 31 + 4 = 35. The bar is drawn there, and the frame itself starts three rows lower, at
        // 38.
        int left = (i % kColumns) * cellWidth + kMargin;
        int top = (i / kColumns) * cellHeight + kMargin;
        if (group >= 0 && i <= groupEnd)
            sheet.XFillRect(XTRect<int>(left, top, left + cellWidth - 2 * kMargin, top + kBar - 1),
                            groupColours[group % 2]);
        top += kBar;
        // The chequer shows through the frame's transparent pixels.
        for (int y = 0; y < frame.Height(); ++y) {
            // The sheet is addressed from the top down and the frame is stored from the bottom up,
            // so line y of the picture comes from stored row Height() - 1 - y.
            unsigned char* row = sheet.PixelRow(top + y) + left;
            const unsigned char* in =
                files->pixels.data() + frame.pixelOffset +
                static_cast<size_t>(frame.Height() - 1 - y) * frame.RowBytes();
            // The chequer has squares of 4 x 4 pixels counted from the frame's own corner: x 5, y
            // 2 gives 1 + 0, odd and so dark; x 5, y 6 gives 1 + 1, even and so light.
            for (int x = 0; x < frame.Width(); ++x)
                row[x] = in[x] == flm::kTransparentIndex
                             ? static_cast<unsigned char>(((x / 4 + y / 4) & 1) ? dark : light)
                             : in[x];
        }
    }
    std::unique_ptr<XMemory> picture(sheet.MakePictureFromBuffer(sheet.GetBounds()));
    if (!picture || !WriteBMPFile(out.c_str(), picture.get())) {
        Complain("can't write " + out.string());
        return kFailed;
    }
    return kDone;
}

std::string RectText(const XTRect<int>& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Main calls this before any ProgramWorld exists, so it has to do without the palette and the
// globals. It also accepts a header with no pixel file, which is then shown with 0 pixel bytes.
int Dump(const fs::path& headerPath) {
    auto files = ReadFilmstrip(headerPath, false);
    if (!files)
        return kFailed;
    const flm::Header& header = files->header;
    std::printf("filmstrip %s: format %d, %zu frames, largest %d x %d, %zu pixel bytes\n",
                headerPath.filename().c_str(), header.format, header.frames.size(), header.maxWidth,
                header.maxHeight, files->pixels.size());
    const int count = static_cast<int>(header.frames.size());
    for (int i = 0; i < count; ++i) {
        std::string_view name = header.frames[static_cast<size_t>(i)].Comment();
        if (name.empty())
            continue;
        int last = i;
        // Goes by the flags alone and doesn't stop at the next name as WriteGroups does. With A on
        // frame 0, B on frame 3 and the first end flag on 5, this prints A as 0-5 and B as 3-5.
        while (last < count - 1 &&
               !(header.frames[static_cast<size_t>(last)].flags & flm::FrameFlag::LastOfGroup))
            ++last;
        if (!(header.frames[static_cast<size_t>(last)].flags & flm::FrameFlag::LastOfGroup))
            last = i; // the reader's rule: a group without an end is one frame
        // The name is a string_view and need not end in a zero byte, so its length is passed along
        // with it.
        std::printf("group %.*s: frames %d-%d\n", static_cast<int>(name.size()), name.data(), i,
                    last);
    }
    for (int i = 0; i < count; ++i) {
        const flm::FrameRecord& frame = header.frames[static_cast<size_t>(i)];
        std::string flags;
        if (frame.flags & flm::FrameFlag::FirstOfGroup)
            flags += " first-of-group";
        if (frame.flags & flm::FrameFlag::LastOfGroup)
            flags += " last-of-group";
        if (frame.flags & flm::FrameFlag::LastFrame)
            flags += " last-frame";
        std::printf("frame %d: %d x %d, bounds %s, placement %s, flags %d%s, offset %d, "
                    "comment \"%.*s\"\n",
                    i, frame.Width(), frame.Height(), RectText(frame.bounds).c_str(),
                    RectText(frame.placement).c_str(), frame.flags, flags.c_str(),
                    frame.pixelOffset, static_cast<int>(frame.Comment().size()),
                    frame.Comment().data());
    }
    return kDone;
}

// The palette comes from the program's resource packs; settings and user files go to a
// scratch folder that is removed afterwards.
class ProgramWorld {
public:
    explicit ProgramWorld(const std::optional<fs::path>& root) {
        // A writable array and not a pointer to a literal, because mkdtemp puts the name it chose
        // in place of the X's.
        char pattern[] = "/tmp/kibo-filmstrip-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            itsScratch = made;
        // A folder given with --root is searched for the program's files; without one the path
        // built into the tool is used.
        platform::Roots roots = platform::FindRoots(root ? root : fs::path(KIBO_BUILD_ROOT));
        roots.user = itsScratch / "user";
        roots.config = itsScratch / "config";
        // The roots must be in place before the globals are created and loaded, since loading is
        // what reads the settings. Set any later, it would work on folders other than the scratch
        // ones.
        platform::SetRoots(roots);
        CreateGlobals();
        g_ShlGlobals->LoadGlobals();
        XDrawPort::CreatePalette();
    }
    ~ProgramWorld() {
        // The globals go first and the scratch folder last, so their files stay in place for as
        // long as the globals exist.
        DeleteGlobals();
        // The breed modules the settings loaded were queued when their lists went.
        XLibraryList::s_FreeDLLs();
        std::error_code ignored;
        if (!itsScratch.empty())
            fs::remove_all(itsScratch, ignored);
    }
    // Not copyable: a second object would delete the same globals and the same scratch folder
    // again.
    ProgramWorld(const ProgramWorld&) = delete;
    ProgramWorld& operator=(const ProgramWorld&) = delete;

private:
    fs::path itsScratch;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    std::optional<fs::path> root;
    bool resources = false;
    // The two options are picked out wherever they stand, so the words left in arguments keep
    // fixed places: the command first, then its own arguments.
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (argument == "--resources")
            resources = true;
        else
            arguments.push_back(argument);
    }
    auto usage = [] {
        std::fputs(kUsage, stderr);
        return kWrongArguments;
    };
    if (arguments.empty())
        return usage();
    const std::string& command = arguments[0];
    // Handled ahead of the rest because printing text needs neither the palette nor a scratch
    // folder.
    if (command == "dump")
        return arguments.size() == 2 ? Dump(arguments[1]) : usage();
    // The counts include the command itself. For pack, four words mean at least one frame, and
    // ApplyGroups and UnionOfBounds depend on that when they take the last and the first frame.
    bool known = (command == "pack" && arguments.size() >= 4) ||
                 ((command == "unpack" || command == "sheet") && arguments.size() == 3);
    if (!known)
        return usage();
    try {
        // Lives until the command has returned, so its destructor cleans up after success and
        // failure alike.
        ProgramWorld world(root);
        if (command == "pack")
            return Pack(arguments[1], resources, arguments[2],
                        std::vector<fs::path>(arguments.begin() + 3, arguments.end()));
        if (command == "unpack")
            return Unpack(arguments[1], arguments[2]);
        return Sheet(arguments[1], arguments[2]);
    } catch (ErrorType) {
        // An ErrorType thrown while the globals load or a command runs ends up here as one message
        // and status 1, like the failures the commands report themselves.
        Complain(CurrentErrorMessage());
        return kFailed;
    }
}
