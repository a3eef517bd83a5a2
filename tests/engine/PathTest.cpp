/*
 * Checks helpers that take paths apart, the bounded string copy they lean on, and the opening of
 * files below the program's root. Some helpers write to an output buffer and others edit their
 * argument, so two small adapters turn both styles into returned strings that one table can
 * compare. The last test needs a TestWorld, because it puts a real file on disk.
 */
#include "engine/XApex.h"
#include "engine/XPath.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using PathFunction = void (*)(char*, const char*);

std::string Apply(PathFunction function, const char* path) {
    char out[400];
    function(out, path);
    return out;
}

std::string InPlace(void (*function)(char*), const char* path) {
    char buffer[400];
    BoundedStrCopy(buffer, path, sizeof buffer);
    function(buffer);
    return buffer;
}
} // namespace

TEST(Paths, TableOfPathFunctions) {
    struct Case {
        std::string result;
        std::string expected;
    };
    // Only the last dot starts an extension, so b.c.d loses just .d. In dir/sub\name the forward
    // slash decides the cut, although a backslash comes later.
    const Case cases[] = {
        {Apply(GetFilename, "\\Resource\\Plunx\\Cheese.toy"), "Cheese.toy"},
        {Apply(GetFilename, "Cheese.toy"), "Cheese.toy"},
        {Apply(GetFilenameWOExtension, "a\\b.c.d"), "b.c"},
        {Apply(GetFilenameWOExtension, "a\\b.c\\"), "a\\b"},
        {Apply(GetFilenameWOExtension, ""), ""},
        {Apply(GetFilenameWOExtension, "plain"), "plain"},
        {Apply(GetExtension, "\\Art\\pal.out"), "out"},
        {Apply(GetExtension, "\\Art\\palette"), ""},
        {Apply(GetPenultimateDirectory, "\\KboFiles\\Dog\\Dog.bhd"), "Dog"},
        {Apply(GetPenultimateDirectory, "Dog.bhd"), "Dog.bhd"},
        {InPlace(RemoveExtension, "\\a\\b.c.d"), "\\a\\b.c"},
        {InPlace(RemoveFilename, "\\Resource\\Plunx\\Cheese.toy"), "\\Resource\\Plunx\\"},
        {InPlace(RemoveFilename, "dir/sub\\name"), "dir/"},
        {InPlace(RemoveNewline, "line\r\n"), "line"},
        {InPlace(RemoveNewline, "line"), "line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);

    char out[64];
    ReplaceExtension(out, "\\Art\\Sprites\\Cheese.flm", ".FLH");
    EXPECT_STREQ(out, "\\Art\\Sprites\\Cheese.FLH");
    // Source and target are the same buffer here, so the function has to cope with overlap.
    ReplaceExtension(out, out, ".flm");
    EXPECT_STREQ(out, "\\Art\\Sprites\\Cheese.flm");
}

TEST(Paths, BoundedCopyKeepsRoomForTheTerminator) {
    std::string longText(2000, 'k');
    char out[1024];
    // The limit counts the terminator: 1023 leaves 1022 characters. A limit of 0 writes nothing,
    // not even a terminator.
    BoundedStrCopy(out, longText.c_str(), 1023);
    EXPECT_EQ(std::string(out).size(), 1022u);
    BoundedStrCopy(out, "short", 1023);
    EXPECT_STREQ(out, "short");
    out[0] = 'z';
    BoundedStrCopy(out, "anything", 0);
    EXPECT_EQ(out[0], 'z');
}

TEST(Paths, OpenRootFileFindsFilesOrRaisesErrorSix) {
    TestWorld world;
    world.WriteProgramFile("Art/pal.out", "palette");
    // Case and separators differ from the file written above, yet it must be found.
    FILE* file = OpenRootFile("\\art\\PAL.out", "rb", true);
    ASSERT_NE(file, nullptr);
    std::fclose(file);

    EXPECT_EQ(OpenRootFile("\\Art\\missing.bmp", "rb", false), nullptr);
    EXPECT_EQ(XApex::theirError, ErrNone);
    try {
        OpenRootFile("\\Art\\missing.bmp", "rb", true);
        FAIL() << "no error raised";
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrFileNotFound);
    }
    EXPECT_EQ(std::string(XApex::theirErrorParamString1),
              (world.Roots().program / "Art" / "missing.bmp").string());
}
