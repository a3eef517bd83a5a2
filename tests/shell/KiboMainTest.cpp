/*
 * Calls the program's entry point in-process with made-up command lines and checks the exit code
 * and the error boxes recorded by the test world: one box for a missing resource library, none for
 * a missing program folder or a --root without its value.
 */
#include "shell/WinMain32.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
int RunProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // As in a real argv, a null pointer closes the array and argc leaves it out.
    argv.push_back(nullptr);
    return KiboMain(static_cast<int>(arguments.size()), argv.data());
}
} // namespace

TEST(KiboMain, StopsWithAClearErrorBoxWhenTheResourceLibraryIsMissing) {
    TestWorld world;
    world.InstallProgramStrings();
    std::string root = world.Roots().program.string();
    EXPECT_EQ(RunProgram({"kibo2", "--root", root}), 1);
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_EQ(world.dialogs.shown[0].caption, "Kibo II Error");
    EXPECT_NE(world.dialogs.shown[0].text.find("File Not Found"), std::string::npos);
    EXPECT_NE(world.dialogs.shown[0].text.find("Kibo II Rez"), std::string::npos);
}

TEST(KiboMain, RefusesAMissingProgramFolderWithoutABox) {
    TestWorld world;
    std::string missing = (world.Roots().program / "nowhere").string();
    EXPECT_EQ(RunProgram({"kibo2", "--root", missing}), 1);
    EXPECT_EQ(RunProgram({"kibo2", "--root"}), 2);
    EXPECT_TRUE(world.dialogs.shown.empty());
}
