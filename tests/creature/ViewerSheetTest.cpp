// The viewer's headless mode plays a dog's action from its stand through the interpreter,
// transitions included, and draws each frame into a contact sheet: the frames must move,
// the action must end, and bad requests must fail clearly.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; RunViewer passes it on so that the child inherits
// the test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// What one run of the tool left behind. The status stays -1 when the spawn fails or a signal ends
// the child, so a crash can't pass for one of the exit codes the tests expect (0, 1 or 2).
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A path that can't be opened reads as an empty string, so callers can't tell a missing file from
// an empty one.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the tool to its end and returns its exit code and output. Both streams go to files and not
// to pipes, so long output can't block the child while the test waits for it. The arguments come
// by value because argv needs writable strings that outlive the spawn.
ToolRun RunViewer(std::vector<std::string> arguments, const fs::path& folder) {
    arguments.insert(arguments.begin(), KIBO_VIEWER_TOOL);
    // These pointers lead into the strings of arguments, so that vector must not change once the
    // loop has run.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are stdout and stderr. Truncating matters because a test may run the
    // tool several times in one folder, and text from a longer earlier run would otherwise remain
    // at the end.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ToolRun run;
    pid_t child = 0;
    // posix_spawn returns an error number, with 0 for success, and takes argv[0] as a path without
    // searching PATH.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        waitpid(child, &raw, 0);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

// An 8-bit BMP's pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Has no bounds check: x and y must lie inside the picture.
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Each byte passes through uint8_t so that a char above 0x7F isn't sign-extended over its
// neighbours. The top byte is shifted as unsigned because it may reach the sign bit. Bytes 36 04
// 00 00 give 0x436, which is 1078.
int32_t Le32(const std::string& b, size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                                static_cast<uint8_t>(b[at + 2]) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

// Takes the pixel offset, width and height from the headers and copies the rows without their
// padding. The colour table isn't consulted, so the pixels are palette indices and can be compared
// but not seen as colours.
bool ReadBmp(const fs::path& path, Picture& picture) {
    const std::string bytes = ReadText(path);
    // 54 bytes are the 14-byte file header and the 40-byte info header; byte 28 is the low byte of
    // the bit count.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 8)
        return false;
    const int32_t offset = Le32(bytes, 10);
    picture.width = Le32(bytes, 18);
    const int32_t height = Le32(bytes, 22);
    picture.height = height < 0 ? -height : height;
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8.
    const size_t stride = (static_cast<size_t>(picture.width) + 3) & ~size_t{3};
    if (bytes.size() < offset + stride * static_cast<size_t>(picture.height))
        return false;
    picture.pixels.resize(static_cast<size_t>(picture.width * picture.height));
    for (int y = 0; y < picture.height; ++y) {
        // A positive height means the bottom row is stored first: at height 3, row 0 of the
        // picture is stored row 2.
        const int row = height < 0 ? y : picture.height - 1 - y;
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<size_t>(y * picture.width + x)] =
                static_cast<uint8_t>(bytes[offset + static_cast<size_t>(row) * stride + x]);
    }
    return true;
}

class ViewerSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("kibo-viewer-test-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    // remove_all deletes a symbolic link and not what it points to, so the built Resource folder
    // that one test links to survives.
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

// Checks three accounts of the same run against each other: the line printed per frame, the
// summary line with the sheet's layout, and the pixels of the sheet itself.
TEST_F(ViewerSheet, PlaysTheDogsWalkFromItsStandWithMovingFramesUntilItEnds) {
    const fs::path sheet = folder / "walk.bmp";
    const ToolRun run = RunViewer({"--species", "dog", "--action", "11", "--sheet", sheet.string(),
                                   "--frames", "200", "--columns", "10"},
                                  folder);
    ASSERT_EQ(run.status, 0) << run.err;

    // One line per frame: the walk's transition from the stand plays first, and the last
    // frame ends the queue before the limit.
    std::istringstream lines(run.out);
    std::string line;
    std::vector<int> actions;
    bool ended = false;
    int frames = 0;
    // Group 3 is the action and group 5 the optional end mark. The expression must match a whole
    // line, so other output, such as the summary, is passed over.
    const std::regex frameLine(
        R"(^\s*(\d+)\s+frame\s+(-?\d+)\s+action\s+(-?\d+)\s+neutral\s+(-?\d+)(\s+end)?$)");
    std::smatch m;
    while (std::getline(lines, line))
        if (std::regex_match(line, m, frameLine)) {
            EXPECT_FALSE(ended) << "a frame after the end: " << line;
            ++frames;
            actions.push_back(std::stoi(m[3]));
            // Follows the latest frame line, so after the loop it tells whether the last frame
            // carried the mark.
            ended = m[5].matched;
        }
    EXPECT_TRUE(ended) << run.out;
    ASSERT_GE(frames, 4);
    EXPECT_LT(frames, 200);
    // The walk's transition from the stand plays first, then the walk itself.
    EXPECT_NE(actions.front(), 11);
    // If action 11 never plays, walk is the end of the list, the count from there is 0 and the
    // check for four frames fails.
    const auto walk = std::find(actions.begin(), actions.end(), 11);
    EXPECT_NE(walk, actions.begin());
    EXPECT_GE(std::count(walk, actions.end(), 11), 4) << run.out;

    const std::regex summary(
        R"(sheet .*: (\d+) cells of (\d+) x (\d+) in (\d+) columns, the creature in the top (\d+) rows, the action ended)");
    ASSERT_TRUE(std::regex_search(run.out, m, summary)) << run.out;
    const int cells = std::stoi(m[1]), cellWidth = std::stoi(m[2]), cellHeight = std::stoi(m[3]);
    const int columns = std::stoi(m[4]), rows = std::stoi(m[5]);
    EXPECT_EQ(cells, frames + 1); // the start pose, then each frame
    Picture picture;
    ASSERT_TRUE(ReadBmp(sheet, picture));
    ASSERT_EQ(picture.width, columns * cellWidth);
    // Rounds up to whole rows of cells: 57 cells in 10 columns need (57 + 9) / 10 = 6.
    ASSERT_EQ(picture.height, (cells + columns - 1) / columns * cellHeight);

    // The creature's part of each cell: drawn (not bare paper), and changing from frame to
    // frame for nearly the whole walk.
    auto cellPixels = [&](int i) {
        std::vector<uint8_t> out;
        const int left = i % columns * cellWidth, top = i / columns * cellHeight;
        for (int y = top + 1; y < top + rows; ++y)
            for (int x = left + 1; x < left + cellWidth - 1; ++x)
                out.push_back(picture.At(x, y));
        return out;
    };
    // The first pixel inside the start pose's cell serves as the background, which relies on the
    // creature not reaching that corner.
    const uint8_t paper = picture.At(1, 1);
    int moved = 0;
    std::vector<uint8_t> previous = cellPixels(0);
    for (int i = 1; i < cells; ++i) {
        const std::vector<uint8_t> now = cellPixels(i);
        int drawn = 0;
        for (uint8_t p : now)
            drawn += p != paper;
        EXPECT_GT(drawn, 500) << "cell " << i << " is nearly empty";
        moved += now != previous;
        previous = now;
    }
    // The start pose has no predecessor, so 41 cells make 40 comparisons, of which 30 must differ.
    EXPECT_GE(moved, (cells - 1) * 3 / 4) << "too many frames repeat the one before";
}

TEST_F(ViewerSheet, RefusesBadRequestsWithoutWritingASheet) {
    const fs::path sheet = folder / "bad.bmp";
    // A program root with the program's resources and a dog whose frame set is cut short,
    // and one with no dog at all.
    const fs::path cut = folder / "cut", bare = folder / "bare";
    const fs::path built = fs::path(KIBO_BUILD_ROOT_DIR);
    for (const fs::path& root : {cut, bare}) {
        fs::create_directories(root / "KboFiles" / "Dog");
        fs::create_directory_symlink(built / "Resource", root / "Resource");
    }
    // The other files are copied whole, so that the shortened Dog.bhd is what the viewer stumbles
    // on. The bare root gets an empty Dog folder.
    for (const char* file : {"Dog.crd", "Puppy.crd", "Dog.scp"})
        fs::copy_file(built / "KboFiles" / "Dog" / file, cut / "KboFiles" / "Dog" / file);
    const std::string header = ReadText(built / "KboFiles" / "Dog" / "Dog.bhd");
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the viewer starts.
    std::ofstream(cut / "KboFiles" / "Dog" / "Dog.bhd", std::ios::binary)
        << header.substr(0, header.size() / 3);
    // Status 1 goes with a well-formed request that can't be met, and 2 with a command line
    // answered by the usage text. The message has to appear somewhere in stderr.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const std::string out = sheet.string();
    const Case cases[] = {
        {{"--species", "dog", "--action", "99999", "--sheet", out}, 1, "no action 99999"},
        {{"--species", "dog", "--action", "11", "--sheet", out, "--from", "-5"}, 1, "no action -5"},
        {{"--species", "horse", "--action", "11", "--sheet", out}, 2, "usage"},
        {{"--species", "dog", "--action", "11"}, 2, "usage"},
        {{"--species", "dog", "--action", "11", "--sheet", out, "--growth", "101"}, 2, "usage"},
        {{"--species", "dog", "--root", cut.string(), "--action", "11", "--sheet", out},
         1,
         "\\KboFiles\\Dog\\Dog.bhd"},
        {{"--species", "dog", "--root", bare.string(), "--action", "11", "--sheet", out},
         1,
         "\\KboFiles\\Dog\\Dog.bhd"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunViewer(c.arguments, folder);
        EXPECT_EQ(run.status, c.status) << c.arguments[1] << " " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The cases share one sheet path and nothing deletes it between them, so a sheet written
        // by one case fails the later ones too.
        EXPECT_FALSE(fs::exists(sheet));
    }
}

// A paired move as the program joins it: the held partner's belly stays on the master's
// hold point in every frame and facing, the partner plays the answer its species' table
// maps, and an apart pair keeps the two mouths apart.
TEST_F(ViewerSheet, PlaysAPairedMoveWithItsAnswerJoinedAsTheProgramJoinsIt) {
    const struct {
        std::vector<std::string> arguments;
        bool held;
    } cases[] = {
        // A dog pinning a cat in hold A (UAction 204), the cat kicking back (205); two dogs
        // tugging: the holder shakes the rope (179), the puller pulls (177).
        {{"--species", "dog", "--pair", "204", "--partner", "cat", "--partner-growth", "0"}, true},
        {{"--species", "dog", "--pair", "179"}, false},
    };
    for (const auto& c : cases) {
        const fs::path sheet = folder / "pair.bmp";
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--sheet", sheet.string(), "--every", "4"});
        const ToolRun run = RunViewer(arguments, folder);
        ASSERT_EQ(run.status, 0) << run.err;
        Picture picture;
        EXPECT_TRUE(ReadBmp(sheet, picture));
        const std::regex row(R"(turn (-?\d+): master (\d+), partner (\d+))");
        // Groups 2 and 4 are the two actions, 5 and 6 the first join point, 7 and 8 the second.
        const std::regex frame(
            R"(master frame +(\d+) action +(-?\d+) +partner frame +(\d+) action +(-?\d+) +join (-?\d+),(-?\d+) (-?\d+),(-?\d+))");
        std::istringstream lines(run.out);
        std::vector<int> turns;
        int frames = 0, masterAction = -1, partnerAction = -1;
        bool sawMaster = false, sawPartner = false;
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            // A turn line names the actions that the frame lines after it are compared with. The
            // two saw flags run over all turns, so one matching frame anywhere is enough for each.
            if (std::regex_search(line, m, row)) {
                turns.push_back(std::stoi(m[1]));
                masterAction = std::stoi(m[2]);
                partnerAction = std::stoi(m[3]);
            } else if (std::regex_search(line, m, frame)) {
                ++frames;
                sawMaster = sawMaster || std::stoi(m[2]) == masterAction;
                sawPartner = sawPartner || std::stoi(m[4]) == partnerAction;
                // Join points 40,12 and 40,12 give 0,0, as a held pair needs. Points 40,12 and
                // 70,52 give -30,-40, a distance of 50, which an apart pair passes.
                const int dx = std::stoi(m[5]) - std::stoi(m[7]);
                const int dy = std::stoi(m[6]) - std::stoi(m[8]);
                if (c.held)
                    EXPECT_TRUE(dx == 0 && dy == 0) << line;
                else
                    EXPECT_GT(std::hypot(dx, dy), 20) << "the mouths meet: " << line;
            }
        }
        EXPECT_EQ(turns, (std::vector<int>{0, 32, 64, 128})) << run.out;
        // An average of more than eight printed frames for each of the four turns.
        EXPECT_GT(frames, 4 * 8);
        EXPECT_TRUE(sawMaster && sawPartner)
            << "master " << masterAction << " partner " << partnerAction;
        EXPECT_NE(masterAction, partnerAction);
    }
    // A move no pair code answers is refused.
    const ToolRun run = RunViewer({"--species", "dog", "--pair", "11"}, folder);
    EXPECT_EQ(run.status, 2);
}

} // namespace
