// The filmstrip tool, run as a program: packing, unpacking, the contact sheet and the dump.
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "engine/XflmFormat.h"
#include "engine/Xflmstrp.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Runs the filmstrip tool as a separate process and checks the files it writes. The fixture sets
// up a test world with the program palette and an art folder. Tests draw small frames there as BMP
// files, write a group list beside them and start the tool through Run, which hands back the exit
// status and the captured output. The results are read with the engine's own header reader, so
// tool and program must agree on the format. The draw port's state is static, so the fixture
// clears it before and after each test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the tool starts; binary mode keeps the line ends as they are.
    std::ofstream(path, std::ios::binary) << text;
}

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class FilmstripTool : public ::testing::Test {
protected:
    FilmstripTool() {
        world.InstallInstallationPacks();
        world.CreateGlobals();
        g_ShlGlobals->LoadGlobals();
        // These calls act on static state that outlives a fixture, so whatever an earlier test
        // left is dropped before the palette is made anew. WriteFrame draws with that palette.
        XDrawPort::NilDrawPortGlobals();
        XDrawPort::FreeITable();
        XDrawPort::CreatePalette();
        folder = world.Roots().user / "art";
        fs::create_directories(folder);
    }
    ~FilmstripTool() override {
        XDrawPort::NilDrawPortGlobals();
        XDrawPort::FreeITable();
    }

    ToolRun Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {KIBO_FILMSTRIP_TOOL, "--root", world.Roots().program.string()});
        // argv points into the strings of arguments, so that vector mustn't change once the loop
        // has run. The null pointer ends the list, as posix_spawn requires.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The child truncates both files when it opens them. With files instead of pipes it can't
        // block on a full pipe while waitpid waits.
        fs::path out = folder / "tool.out";
        fs::path err = folder / "tool.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t child = 0;
        ToolRun run;
        // posix_spawn returns 0 on success and takes argv[0] as a path, without searching PATH. A
        // child ended by a signal has no exit code and is reported as -1, which no real code (0 to
        // 255) can equal.
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(child, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        Bytes o = ReadFile(out);
        Bytes e = ReadFile(err);
        run.out.assign(o.begin(), o.end());
        run.err.assign(e.begin(), e.end());
        return run;
    }

    // A frame as a BMP in the program palette; rows top to bottom, one index a character:
    // '#' 253, 'a' to 'z' 20 to 45.
    fs::path WriteFrame(const std::string& name, const std::vector<std::string>& rows) {
        XDrawPort port;
        // The first row sets the width, so the other rows must be at least as long.
        int width = static_cast<int>(rows[0].size());
        int height = static_cast<int>(rows.size());
        port.XInitPort(XTRect<int>(0, 0, width, height), 8, false, true, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                port.PixelRow(y)[x] = static_cast<unsigned char>(c == '#' ? 253 : 20 + c - 'a');
            }
        std::unique_ptr<XMemory> dib(port.MakePictureFromBuffer(port.GetBounds()));
        fs::path path = folder / name;
        EXPECT_TRUE(WriteBMPFile(path.c_str(), dib.get()));
        return path;
    }

    TestWorld world;
    fs::path folder;
};

} // namespace

TEST_F(FilmstripTool, PackUnpackAndPackAgainGiveTheSameBytes) {
    // Frames of 4 x 3, 5 x 2 and 3 x 3: the differing widths bring out the row padding, and no
    // single frame has both the largest width and the largest height.
    std::vector<std::string> frames = {
        WriteFrame("f0.bmp", {"abcd", "e##f", "ghij"}).string(),
        WriteFrame("f1.bmp", {"#klm#", "nopqr"}).string(),
        WriteFrame("f2.bmp", {"s#s", "#t#", "u#u"}).string(),
    };
    WriteText(folder / "groups.txt", "# two groups\n"
                                     "group RestingA 0-1\n"
                                     "group GrabbedA 2   # one frame\n"
                                     "frame 1 at 1 -1\n");
    std::vector<std::string> pack = {"pack", (folder / "Ball").string(),
                                     (folder / "groups.txt").string()};
    pack.insert(pack.end(), frames.begin(), frames.end());
    ToolRun packed = Run(pack);
    ASSERT_EQ(packed.status, 0) << packed.err;

    // What the program reads from it.
    Bytes header = ReadFile(folder / "Ball.FLH");
    Bytes pixels = ReadFile(folder / "Ball.flm");
    auto read = flm::ReadHeader(header, nullptr);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->frames.size(), 3u);
    EXPECT_EQ(read->maxWidth, 5);
    EXPECT_EQ(read->maxHeight, 3);
    EXPECT_EQ(read->frames[0].Comment(), "RestingA");
    EXPECT_EQ(read->frames[2].Comment(), "GrabbedA");
    const int32_t flags[] = {2, 4, 7};
    // Rows are padded to multiples of 4 bytes: 4 x 3 = 12, then 8 x 2 = 16 more makes 28, and the
    // last 4 x 3 = 12 makes the 40 bytes checked below.
    const int32_t offsets[] = {0, 12, 28};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read->frames[static_cast<size_t>(i)].flags, flags[i]) << i;
        EXPECT_EQ(read->frames[static_cast<size_t>(i)].pixelOffset, offsets[i]) << i;
        // The frames share one placement, the union of their bounds: (0, 0, 4, 3), (1, -1, 6, 1)
        // and (0, 0, 3, 3) give (0, -1, 6, 3).
        EXPECT_EQ(read->frames[static_cast<size_t>(i)].placement, XTRect<int>(0, -1, 6, 3)) << i;
    }
    EXPECT_EQ(read->frames[1].bounds, XTRect<int>(1, -1, 6, 1));
    ASSERT_EQ(pixels.size(), 40u);
    // Frame 1, bottom row first, padded to 8 bytes.
    EXPECT_EQ(Bytes(pixels.begin() + 12, pixels.begin() + 20),
              (Bytes{33, 34, 35, 36, 37, 0, 0, 0}));
    EXPECT_EQ(pixels[20], 253);

    ToolRun unpacked = Run({"unpack", (folder / "Ball.FLH").string(), (folder / "out").string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    // Packing again can only match if unpack kept the groups, the position of frame 1 and the
    // palette indices.
    pack = {"pack", (folder / "Again").string(), (folder / "out" / "groups.txt").string()};
    for (const char* name : {"frame_000.bmp", "frame_001.bmp", "frame_002.bmp"})
        pack.push_back((folder / "out" / name).string());
    ToolRun again = Run(pack);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadFile(folder / "Again.FLH"), header);
    EXPECT_EQ(ReadFile(folder / "Again.flm"), pixels);

    // As module resources, in capitals in their type folders; the dump finds the pixels.
    pack[1] = (folder / "res" / "Ball_T1").string();
    // The output name at pack[1] has to be changed first, since this insertion moves it to index
    // 2.
    pack.insert(pack.begin() + 1, "--resources");
    ASSERT_EQ(Run(pack).status, 0);
    EXPECT_EQ(ReadFile(folder / "res" / "FLH" / "BALL_T1.FLH"), header);
    EXPECT_EQ(ReadFile(folder / "res" / "FLM" / "BALL_T1.FLM"), pixels);
    ToolRun dump = Run({"dump", (folder / "res" / "FLH" / "BALL_T1.FLH").string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    for (const char* line : {"3 frames, largest 5 x 3, 40 pixel bytes",
                             "group RestingA: frames 0-1", "group GrabbedA: frames 2-2",
                             "frame 1: 5 x 2, bounds (1, -1, 6, 1), placement (0, -1, 6, 3), "
                             "flags 4 last-of-group, offset 12"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;

    // The contact sheet: one row of three cells, each the largest frame with a margin.
    ASSERT_EQ(
        Run({"sheet", (folder / "Ball.FLH").string(), (folder / "sheet.bmp").string()}).status, 0);
    std::unique_ptr<XMemory> sheet(ReadBMPFile((folder / "sheet.bmp").c_str()));
    BitmapInfoHeader info;
    ASSERT_TRUE(sheet && GetDIBInfo(sheet.get(), &info));
    // The largest frame is 5 x 3, so a cell of 13 x 14 adds 8 across and 11 down.
    EXPECT_EQ(info.width, 3 * 13);
    EXPECT_EQ(info.height, 14);
}

// Each list is wrong in one way for two frames, numbered 0 and 1: frame 1 falls into both groups,
// frame 2 doesn't exist, the 17-letter name passes the limit of 15, 40000 is above 32767. Each
// must end with status 1 and the paired words on the error stream.
TEST_F(FilmstripTool, BadGroupListsAndFramesAreRefused) {
    std::string frame = WriteFrame("f0.bmp", {"ab", "cd"}).string();
    std::string second = WriteFrame("f1.bmp", {"ab"}).string();
    const std::pair<const char*, const char*> lists[] = {
        {"group A 0-1\ngroup B 1\n", "overlaps"},
        {"group A 0-2\n", "outside"},
        {"group A 0\ngroup A 1\n", "a second group"},
        {"group ThisNameIsTooLong 0\n", "longer than 15"},
        {"frame 0 at 1\n", "line 1"},
        {"wobble 0\n", "unknown statement"},
        {"frame 0 at 40000 0\n", "beyond 16 bits"},
    };
    for (const auto& [text, complaint] : lists) {
        WriteText(folder / "groups.txt", text);
        ToolRun run = Run(
            {"pack", (folder / "Bad").string(), (folder / "groups.txt").string(), frame, second});
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_NE(run.err.find(complaint), std::string::npos) << text << run.err;
    }
    // One check after the loop serves for all the lists: no refusal may leave a header behind.
    EXPECT_FALSE(fs::exists(folder / "Bad.FLH"));

    WriteText(folder / "groups.txt", "");
    WriteText(folder / "junk.bmp", "not a picture");
    EXPECT_EQ(Run({"pack", (folder / "Bad").string(), (folder / "groups.txt").string(),
                   (folder / "junk.bmp").string()})
                  .status,
              1);
    // A filmstrip the program refuses, the tool refuses too.
    WriteText(folder / "Short.FLH", "e\0");
    ToolRun dump = Run({"dump", (folder / "Short.FLH").string()});
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.err.find("error 9"), std::string::npos) << dump.err;
    // An unknown command answers 2, apart from the 1 for refused input.
    EXPECT_EQ(Run({"frobnicate"}).status, 2);
}
