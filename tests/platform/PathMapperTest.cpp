/*
 * Puts small files under the program and user roots of a TestWorld and checks where paths written
 * with backslashes lead. FindRootPath gives the real path of an existing file or nothing, while
 * MapRootPath also answers for a missing one. Answers are remembered between calls, so a test that
 * adds a file after asking has to drop them first.
 */
#include "platform/PathMapper.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using platform::FindRootPath;
using platform::MapRootPath;

namespace {
void Touch(const fs::path& path) {
    // An ofstream does not create missing directories, so they must come first.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}
} // namespace

TEST(PathMapper, MatchesEachComponentIgnoringCase) {
    TestWorld world;
    Touch(world.Roots().program / "Resource" / "Plunx" / "Cheese.toy");
    auto found = FindRootPath("\\resource\\PLUNX\\cheese.TOY");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, world.Roots().program / "Resource" / "Plunx" / "Cheese.toy");
}

TEST(PathMapper, ProgramRootWinsOverUserRootAndUserRootServesTheRest) {
    TestWorld world;
    Touch(world.Roots().program / "Resource" / "Barko" / "Sheepdog.dog");
    // The same name lies under both roots, so only the order of search decides which path comes
    // back.
    Touch(world.Roots().user / "Resource" / "Barko" / "Sheepdog.dog");
    Touch(world.Roots().user / "Resource" / "Barko" / "Added.dog");
    EXPECT_EQ(*FindRootPath("\\Resource\\Barko\\Sheepdog.dog"),
              world.Roots().program / "Resource" / "Barko" / "Sheepdog.dog");
    EXPECT_EQ(*FindRootPath("\\Resource\\Barko\\added.dog"),
              world.Roots().user / "Resource" / "Barko" / "Added.dog");
}

TEST(PathMapper, NeverLeavesTheRoots) {
    TestWorld world;
    Touch(world.Roots().program / "inside.txt");
    // The file exists beside the program root, so a refusal below is owed to the dots in the path
    // and not to a missing file.
    Touch(world.Roots().program.parent_path() / "outside.txt");
    EXPECT_FALSE(FindRootPath("\\..\\outside.txt"));
    EXPECT_FALSE(FindRootPath("\\Resource\\..\\..\\outside.txt"));
    // Even a single dot is refused as a component, though the same file is found without it.
    EXPECT_FALSE(FindRootPath("\\.\\inside.txt"));
    EXPECT_TRUE(FindRootPath("\\inside.txt"));
}

TEST(PathMapper, MissingFileMapsUnderTheProgramRootAsWritten) {
    TestWorld world;
    EXPECT_FALSE(FindRootPath("\\Art\\pal.out"));
    EXPECT_EQ(MapRootPath("\\Art\\pal.out"), world.Roots().program / "Art" / "pal.out");
    // A file that appears later is found once remembered answers are dropped.
    Touch(world.Roots().program / "Art" / "PAL.OUT");
    platform::ForgetMappedPaths();
    EXPECT_EQ(MapRootPath("\\Art\\pal.out"), world.Roots().program / "Art" / "PAL.OUT");
}
