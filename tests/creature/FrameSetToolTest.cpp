// The frame-set tool packs a description, dumps it as a description that packs into the
// same bytes, and refuses a bad description with its line.

#include "creature/BallFrameFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the tool through the shell and returns what it printed on both streams.
std::string RunTool(const std::string& arguments, int& status) {
    // Folding stderr into stdout lets the one pipe carry error messages as well as the dump. The
    // shell splits the line at spaces, so each path must be a single word.
    std::string command = std::string(KIBO_FRAMESET_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t got;
    // Reading to end of file before closing keeps a long dump from blocking the tool or being cut
    // off.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    // This is a wait status, not a plain exit code, so the tests compare it only with zero.
    status = pclose(pipe);
    return out;
}

// A file that can't be opened gives an empty vector.
std::vector<unsigned char> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

class FrameSetTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        itsFolder = fs::temp_directory_path() / ("kibo-frameset-" + std::to_string(getpid()));
        fs::create_directories(itsFolder);
    }
    void TearDown() override { fs::remove_all(itsFolder); }

    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and closed before the tool opens it.
        std::ofstream(itsFolder / name) << text;
        return itsFolder / name;
    }

    fs::path itsFolder;
};

} // namespace

TEST_F(FrameSetTool, DumpPacksIntoTheSameBytes) {
    // Frame 1 leaves out its extent, frame 2 states one that its balls don't span, and the last
    // group has no frames.
    fs::path description = Write("toy.txt", "spheres 2\n"
                                            "start 20000  # a toy's downloaded frames\n"
                                            "sizes 12 14\n"
                                            "group\n"
                                            "frame 1\n"
                                            "ball 0 -40 0 0 64 0\n"
                                            "ball 10 -40 5 -3 0 127\n"
                                            "change 1 -2\n"
                                            "frame 2\n"
                                            "extent 0 0 0 1 1 1\n"
                                            "ball 1 2 3 4 5 6\n"
                                            "ball -1 -2 -3 -4 -5 -6\n"
                                            "group\n");
    int status = 0;
    // The last argument is a stem: the tool adds .bhd for the header and 0.bdt, 1.bdt for the
    // groups.
    RunTool("pack " + description.string() + " " + (itsFolder / "Toy").string(), status);
    ASSERT_EQ(status, 0);
    std::string dump = RunTool("dump " + (itsFolder / "Toy.bhd").string(), status);
    ASSERT_EQ(status, 0) << dump;
    // Worked out from balls at (0, -40, 0) and (10, -40, 5): the three minima, then the three
    // maxima.
    EXPECT_NE(dump.find("extent 0 -40 0 10 -40 5\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ball 10 -40 5 -3 0 127"), std::string::npos) << dump;

    // The captured output is packed unaltered, so anything printed besides the description would
    // end up in it.
    fs::path again = Write("again.txt", dump);
    RunTool("pack " + again.string() + " " + (itsFolder / "Again").string(), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Bytes(itsFolder / "Again.bhd"), Bytes(itsFolder / "Toy.bhd"));
    EXPECT_EQ(Bytes(itsFolder / "Again0.bdt"), Bytes(itsFolder / "Toy0.bdt"));
    EXPECT_EQ(Bytes(itsFolder / "Again1.bdt").size(), 52u);

    // The second ball's angles land in the record as third, first, second.
    auto group = Bytes(itsFolder / "Toy0.bdt");
    // 52 is the length of the group file without frames, checked above; the rest steps over what
    // precedes the second ball.
    const size_t ball = 52 + 14 + 10;
    // The bytes are unsigned, so -3 is stored as 253 and needs the signed cast to compare.
    EXPECT_EQ(static_cast<int8_t>(group[ball + 6]), 127);
    EXPECT_EQ(static_cast<int8_t>(group[ball + 7]), -3);
    EXPECT_EQ(static_cast<int8_t>(group[ball + 8]), 0);
}

TEST_F(FrameSetTool, BadInputIsRefusedWithItsPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Numbered messages count lines from 1. In the fourth case the missing ball shows only once
    // the text ends.
    const Case cases[] = {
        {"spheres 2\ngroup\nframe 0\nball 1 2 3\n", ":4: ball takes 6 numbers"},
        {"spheres 68\n", "at most 67"},
        {"spheres 1\ngroup\nframe 0\nball 0 0 0 0 0 0\nchange 1 4\n", ":5: a size change"},
        {"spheres 2\ngroup\nframe 0\nball 0 0 0 0 0 0\n", "has 1 balls, not 2"},
        {"spheres 1\nball 0 0 0 0 0 0\n", "outside a frame"},
    };
    for (const Case& c : cases) {
        fs::path description = Write("bad.txt", c.text);
        int status = 0;
        std::string out =
            RunTool("pack " + description.string() + " " + (itsFolder / "Bad").string(), status);
        EXPECT_NE(status, 0) << c.text;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    int status = 0;
    // Five bytes stand where dump expects a binary header, so the refusal carries an error number
    // instead of a description line.
    Write("Broken.bhd", "short");
    std::string out = RunTool("dump " + (itsFolder / "Broken.bhd").string(), status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("error 9"), std::string::npos) << out;
}
