/*
 * Exercises XMemory, a lockable block of bytes that is allocated directly or filled from a file or
 * a resource, then read through calls modelled on C stdio. The fixture installs the program
 * strings and creates the globals first, so that a test body can append libraries to g_ShlGlobals.
 * Tests then write packs and plain files through TestWorld, load them by backslash path and
 * compare the bytes. Failures are checked twice over: by the code returned or thrown, and by the
 * text left in XApex.
 */
#include "engine/CShlGlobals.h"
#include "engine/XMemory.h"
#include "engine/XPath.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Copies GetSize() bytes while the block is locked, so zero bytes inside or at the end become part
// of the string. Expected values have to include a terminator the block carries.
std::string Contents(XMemory& block) {
    auto* bytes = static_cast<const char*>(block.XLock());
    std::string text(bytes, static_cast<size_t>(block.GetSize()));
    block.XUnlock();
    return text;
}

class Memory : public ::testing::Test {
protected:
    Memory() {
        world.InstallProgramStrings();
        world.CreateGlobals();
    }
    // The test framework builds a new fixture object per test, so files and libraries are set up
    // again in each body that needs them.
    TestWorld world;
};

} // namespace

TEST_F(Memory, LocksNestAndSmallBlocksGetFourBytes) {
    XMemory block;
    EXPECT_EQ(block.XLock(), nullptr); // no block yet
    block.XAllocate(0, XMemoryFlag::ZeroFill);
    EXPECT_EQ(block.GetSize(), 4);
    void* first = block.XLock();
    // The second lock returns the same address and raises the count to 2. That is why one unlock
    // leaves the block locked and its address readable, and the next one ends both.
    EXPECT_EQ(block.XLock(), first);
    block.XUnlock();
    EXPECT_TRUE(block.IsLocked());
    EXPECT_EQ(block.GetDerefMemory(), first);
    block.XUnlock();
    EXPECT_FALSE(block.IsLocked());
    EXPECT_EQ(block.GetDerefMemory(), nullptr);
    block.XUnlock(); // at count 0 nothing happens
    // The answers match the state before each call: false at first, then true once the mark has
    // been set.
    EXPECT_FALSE(block.MarkPurgable(true));
    EXPECT_TRUE(block.MarkPurgable(false));
    // The mark has just been taken off again, yet Purge still empties the block: the size drops
    // from 4 to 0.
    block.Purge();
    EXPECT_EQ(block.GetSize(), 0);
}

TEST_F(Memory, FileLikeReading) {
    world.WriteProgramFile("KboFiles/lines.txt", "one\r\ntwo\nthree");
    XMemory block;
    // Loaded as binary, so the carriage return stays in the block and it is fgets that drops it.
    ASSERT_EQ(block.XLoadFromFile("\\KboFiles\\lines.txt", "rb", 0, true), ErrNone);
    char line[64];
    ASSERT_NE(block.fgets(line, 63), nullptr);
    EXPECT_STREQ(line, "one\n"); // a carriage return after a byte is skipped
    ASSERT_NE(block.fgets(line, 63), nullptr);
    EXPECT_STREQ(line, "two\n");
    ASSERT_NE(block.fgets(line, 63), nullptr);
    EXPECT_STREQ(line, "three");
    // At the end fgets returns null and also empties the buffer, so the caller does not see
    // "three" a second time.
    EXPECT_EQ(block.fgets(line, 63), nullptr);
    EXPECT_STREQ(line, "");

    block.rewind();
    char bytes[8] = {};
    // The result counts items, not bytes: two items of two bytes return 2 and move the position to
    // 4.
    EXPECT_EQ(block.fread(bytes, 2, 2), 2u);
    EXPECT_EQ(block.ftell(), 4);
    // Origin 1 counts from the current position. 4 + 100 lies beyond the data, so the position
    // stops at the size.
    block.fseek(100, 1);
    EXPECT_EQ(block.ftell(), block.GetSize());
    // Origin 2 with -3 lands on the end itself, not three bytes before it as with the C library's
    // fseek.
    block.fseek(-3, 2);
    EXPECT_EQ(block.ftell(), block.GetSize());
    block.fseek(block.GetSize() - 2, 0);
    EXPECT_EQ(block.fread(bytes, 1, 8), 2u); // only what is left
    block.fseek(-50, 0);
    EXPECT_EQ(block.ftell(), 0); // never before the block
    block.fseek(1 << 30, 0);
    EXPECT_EQ(block.ftell(), block.GetSize());
    EXPECT_EQ(block.fread(bytes, 4, 1), 0u);
}

TEST_F(Memory, TextFromAResourceAndFromAFileEndTheSame) {
    world.WritePack(
        "Resource/Kibo II Rez.pack",
        {{"VERSION", "0x41000104"}, {"TXT/BCycle_Global.txt", "tip one\r\ntip two\r\n"}});
    world.WriteProgramFile("Art/BCycle_Local.txt", "tip one\r\ntip two\r\n");
    g_ShlGlobals->resourceLibraries.Append(
        CShlGlobals::LoadAndCheckLibrary("\\Resource\\Kibo II Rez.pack", true));

    XMemory fromResource;
    // The pack stores the entry under TXT while the path names the Art folder, so the file name
    // and extension find it, not the folder.
    ASSERT_EQ(fromResource.XLoadFromFile("\\Art\\BCycle_Global.txt", "rt", 0, true), ErrNone);
    // The length is given because the literal holds a zero that would otherwise end it: 8 + 8
    // characters and the terminator make 17. The resource brings that zero without the ExtraByte
    // flag.
    EXPECT_EQ(Contents(fromResource), std::string("tip one\ntip two\n\0", 17));

    XMemory fromFile;
    ASSERT_EQ(fromFile.XLoadFromFile("\\Art\\BCycle_Local.txt", "rt", XMemoryFlag::ExtraByte, true),
              ErrNone);
    std::string text = Contents(fromFile);
    // The text is compared only up to its first zero and the last byte separately, which leaves
    // the exact block size open.
    EXPECT_EQ(std::string(text.c_str()), "tip one\ntip two\n");
    EXPECT_EQ(text.back(), '\0');
}

TEST_F(Memory, SearchOrderModulesSoundsLibrariesProgram) {
    world.WritePack(
        "Resource/Kibo II Rez.pack",
        {{"VERSION", "0x41000104"}, {"WAV/Bark.wav", "rez"}, {"TXT/Shared.txt", "rez"}});
    world.WritePack(
        "Resource/Kibo II Snd.pack",
        {{"VERSION", "0x41000104"}, {"WAV/Bark.wav", "snd"}, {"TXT/Shared.txt", "snd"}});
    world.WritePack("Resource/Toy.pack", {{"VERSION", "0x41000104"}, {"WAV/Bark.wav", "module"}});
    world.WriteProgramFile("Art/Shared.txt", "file");
    world.WriteProgramFile("Art/OnlyFile.txt", "file");
    g_ShlGlobals->resourceLibraries.Append(
        CShlGlobals::LoadAndCheckLibrary("\\Resource\\Kibo II Rez.pack", true));
    g_ShlGlobals->soundLibraries.Append(
        CShlGlobals::LoadAndCheckLibrary("\\Resource\\Kibo II Snd.pack", true));
    // The list holds one module handle; the null takes the place of a second one.
    XLibraryList modules(CShlGlobals::LoadAndCheckLibrary("\\Resource\\Toy.pack", true), nullptr);

    struct Case {
        const XLibraryList* list;
        const char* path;
        // The contents name the source they were stored in, so a wrong search order shows up as
        // the wrong word.
        const char* expected;
    };
    const Case cases[] = {
        {&modules, "\\Sounds\\BARK.WAV", "module"}, // the object's module first
        {nullptr, "\\Sounds\\bark.wav", "snd"},     // waves: the sound libraries next
        {nullptr, "\\Art\\Shared.txt", "rez"},      // other types skip the sound libraries
        {nullptr, "\\Art\\OnlyFile.txt", "file"},   // then the file below the program folder
    };
    for (const Case& c : cases) {
        XMemory block(c.list);
        ASSERT_EQ(block.XLoadFromFile(c.path, "rb", 0, true), ErrNone) << c.path;
        EXPECT_EQ(Contents(block), c.expected) << c.path;
    }

    // The same path gave "rez" in the table above; with this flag set the plain file wins although
    // both packs hold the entry.
    g_ShlGlobals->filesOnly = true; // "Search Files Only": resources are never used
    XMemory block(&modules);
    ASSERT_EQ(block.XLoadFromFile("\\Art\\Shared.txt", "rb", 0, true), ErrNone);
    EXPECT_EQ(Contents(block), "file");
}

namespace {
// Reaches the two loaders one at a time, as the lookup's own callers do.
struct OneWayLoader : XMemory {
    using XMemory::XReallyLoadFromFile;
    using XMemory::XReallyLoadFromResource;
};

// A pack whose one entry claims more bytes than it holds.
std::string DamagedEntryPack(TestWorld& world) {
    auto path = world.WritePack("Resource/Damaged.pack",
                                {{"VERSION", "0x41000104"}, {"TXT/Broken.txt", "abcdefgh"}});
    std::string bytes;
    {
        // The inner scope closes the reader before the same path is opened for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t data = bytes.find("abcdefgh");
    // The text can only be altered if it is stored as it stands. Throwing here keeps the test from
    // running on an undamaged pack.
    if (data == std::string::npos)
        throw std::runtime_error("the entry was compressed; nothing to damage");
    // One byte is replaced and none added, so the positions of everything else in the pack stay
    // valid.
    bytes[data] = 'X'; // the checksum no longer matches
    // The temporary stream is flushed and closed at the end of this statement, before a caller
    // opens the pack.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}
} // namespace

TEST_F(Memory, ResourceThatCannotBeReadIsErrorFiveAndAFolderIsErrorEight) {
    DamagedEntryPack(world);
    g_ShlGlobals->resourceLibraries.Append(
        CShlGlobals::LoadAndCheckLibrary("\\Resource\\Damaged.pack", true));
    OneWayLoader loader;
    // The entry is found but its bytes are bad, which gives another code than an absent entry.
    // With false as the last argument the codes are returned, not thrown.
    EXPECT_EQ(loader.XReallyLoadFromResource("\\Art\\Broken.txt", "rb", 0, false),
              ErrResourceDidNotLoad);
    EXPECT_EQ(loader.XReallyLoadFromResource("\\Art\\Absent.txt", "rb", 0, false),
              ErrResourceNotFound);
    EXPECT_EQ(loader.XReallyLoadFromResource("", "rb", 0, false), ErrAssetNotFound);
    EXPECT_STREQ(XApex::theirErrorParamString1, "No file specefied");

    // A folder with a bitmap's name exists but has no bytes to read, so the error is about
    // reading, not about a missing file.
    std::filesystem::create_directories(world.Roots().program / "Art" / "Folder.bmp");
    try {
        loader.XReallyLoadFromFile("\\Art\\Folder.bmp", "rb", 0, true);
        // FAIL leaves the test at once, so a call that does not throw cannot pass unnoticed.
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrReadingFile);
        EXPECT_STREQ(XApex::theirErrorParamString1, "\\Art\\Folder.bmp");
    }
}

TEST_F(Memory, ErrorsWithTheirParameters) {
    XMemory block;
    EXPECT_EQ(block.XLoadFromFile("\\Art\\Nothing.bmp", "rb", 0, false), ErrAssetNotFound);
    // By the time the code is returned the pending error is already cleared, and only
    // lastClearedError still tells what happened.
    EXPECT_EQ(XApex::theirError, ErrNone);
    EXPECT_EQ(XApex::lastClearedError, ErrAssetNotFound);
    try {
        block.XLoadFromFile("\\Art\\Nothing.bmp", "rb", 0, true);
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrAssetNotFound);
        EXPECT_STREQ(XApex::theirErrorParamString1, "\\Art\\Nothing.bmp");
    }
    try {
        block.XLoadResource("STBL", 4321, 0, true);
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrResourceNotFound);
        // The numeric resource id is turned into decimal text for the message parameter.
        EXPECT_STREQ(XApex::theirErrorParamString1, "4321");
    }
    XApex::Reset();
    try {
        // A missing file is ErrFileNotFound here, while XLoadFromFile, which also searches
        // resources, reports ErrAssetNotFound.
        OpenRootFile("\\Art\\Gone.bmp", "rb", true);
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrFileNotFound);
    }
}
