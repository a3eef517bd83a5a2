// The model-text dumper prints the test species' master and breed pair exactly as the
// checked-in texts beside them. KIBO_UPDATE_EXPECTED=1 rewrites those texts when a change of
// the output is meant.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as stored, so comparisons are byte for byte. A file that cannot
// be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the dumper and returns its standard output; status receives its exit status.
std::string RunDumper(std::vector<std::string> arguments, int& status) {
    arguments.insert(arguments.begin(), KIBO_CRDDUMP_TOOL);
    // These pointers refer into the strings of arguments, so the tool's path must be inserted
    // first and the vector left alone until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The process id keeps test processes running at the same time apart; calls within one process
    // reuse the name, each removing the file before it returns.
    fs::path out = fs::temp_directory_path() / ("kibo-crddump-" + std::to_string(getpid()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // Stays -1 if the spawn fails, which matches neither the 0 nor the 1 the tests expect.
    status = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        waitpid(child, &raw, 0);
        // A child ended by a signal has no exit code and also gives -1.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::string text = ReadText(out);
    fs::remove(out);
    return text;
}

} // namespace

TEST(CrdDump, PrintsTheMasterAndBreedPairAsExpected) {
    struct Case {
        const char* expected;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"Spotty.txt", {"--seed", "7", "\\KboFiles\\Pup\\Spotty.crd"}},
        {"Spotty-growth30.txt", {"--seed", "7", "--growth", "30", "\\KboFiles\\Pup\\Spotty.crd"}},
    };
    fs::path fixtures = KIBO_CRDDUMP_FIXTURES;
    // Only the variable's presence counts: even an empty value or 0 turns rewriting on.
    bool update = std::getenv("KIBO_UPDATE_EXPECTED") != nullptr;
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--root", fixtures.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        int status = 0;
        std::string output = RunDumper(arguments, status);
        EXPECT_EQ(status, 0) << c.expected;
        // The temporary stream closes at the end of this statement, so the read below sees the new
        // text.
        if (update)
            std::ofstream(fixtures / c.expected, std::ios::binary) << output;
        EXPECT_EQ(output, ReadText(fixtures / c.expected)) << c.expected;
    }
}

TEST(CrdDump, ReportsARefusedTextAndFails) {
    int status = 0;
    std::string output = RunDumper(
        {"--root", KIBO_CRDDUMP_FIXTURES, "--seed", "1", "\\KboFiles\\Pup\\Missing.crd"}, status);
    // Checked along with the empty output, because a dumper that never started would print nothing
    // too, but leave -1.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "");
}
