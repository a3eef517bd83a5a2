/*
 * Checks how add-on modules are found, listed, turned into objects and released, together with the
 * stored LoadInfo record and the file search. Scanning fills the toy and breed lists in
 * g_ShlGlobals; XDownload::DLLNew then accepts a path from those lists and an index, so the scan
 * has to come first. The object made carries a list of library handles in which its resources are
 * looked up. When the last copy of such a list is deleted its handles wait in s_DLLsToFree until
 * FreeDLLs runs.
 */
#include "engine/CDataFile.h"
#include "engine/CShlGlobals.h"
#include "engine/XDownload.h"
#include "engine/XMemory.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <typeinfo>

namespace {

class Modules : public ::testing::Test {
protected:
    Modules() {
        world.InstallProgramStrings();
        world.InstallTestModules();
        world.CreateGlobals();
    }
    // A step of its own because the version and library list tests load modules without any
    // catalogue.
    void Catalogue() {
        g_ShlGlobals->LoadDownloadedToy();
        g_ShlGlobals->LoadDownloadedPet();
    }
    TestWorld world;
};

// Gives the name of the object's real class, not of the pointer type. Null is handled first
// because typeid throws on a dereferenced null pointer.
std::string ClassOf(const XDownload* object) {
    return object ? typeid(*object).name() : "null";
}

} // namespace

TEST_F(Modules, CatalogueListsGoodModulesAndSaysOnceWhichOneIsOutdated) {
    Catalogue();
    // Two toy files were met, but only the one with a fitting version is listed.
    ASSERT_EQ(g_ShlGlobals->toyList.GetSize(), 1);
    const LoadInfo& toy = g_ShlGlobals->toyList[0];
    EXPECT_STREQ(toy.displayName, "Test Ball");
    EXPECT_STREQ(toy.kindName, "");
    EXPECT_STREQ(toy.modulePath, "\\Resource\\Plunx\\Testball.toy");
    EXPECT_EQ(toy.loadType, LoadToy);
    EXPECT_EQ(toy.flags, LoadInfoFlag::Installed | LoadInfoFlag::InToyBox);
    EXPECT_EQ(toy.index, 0);
    // A module found by the scan has no unique id yet and carries -1.
    EXPECT_EQ(toy.uniqueID, -1);
    EXPECT_EQ(toy.marker, 1235);

    // The breed without its companion is left out; the companion itself is no module.
    ASSERT_EQ(g_ShlGlobals->breedList.GetSize(), 1);
    EXPECT_STREQ(g_ShlGlobals->breedList[0].displayName, "Rufus");
    EXPECT_STREQ(g_ShlGlobals->breedList[0].kindName, "Testbreed");
    EXPECT_EQ(g_ShlGlobals->breedList[0].loadType, LoadDog);

    // The outdated toy was refused with error 10 naming it, shown once.
    ASSERT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_NE(world.dialogs.shown[0].text.find("Incompatible Version Number"), std::string::npos);
    EXPECT_NE(world.dialogs.shown[0].text.find("\\Resource\\Plunx\\Oldtoy.toy"), std::string::npos);
    // A second scan neither lists the toy twice nor repeats the complaint about the outdated one.
    g_ShlGlobals->LoadDownloadedToy();
    EXPECT_EQ(world.dialogs.shown.size(), 1u);
    EXPECT_EQ(g_ShlGlobals->toyList.GetSize(), 1);
}

TEST_F(Modules, WrongVersionRaisesErrorTenWithThePath) {
    try {
        CShlGlobals::LoadAndCheckLibrary("\\Resource\\Plunx\\Oldtoy.toy", false);
        FAIL();
    } catch (ErrorType error) {
        EXPECT_EQ(error, ErrIncompatibleVersion);
        EXPECT_STREQ(XApex::theirErrorParamString1, "\\Resource\\Plunx\\Oldtoy.toy");
    }
    // With false a missing file is no error and simply gives null, whereas the outdated module
    // above throws under the same argument.
    EXPECT_EQ(CShlGlobals::LoadAndCheckLibrary("\\Resource\\Plunx\\Missing.toy", false), nullptr);
}

TEST_F(Modules, DLLNewMakesEachIndexAndOwnsTheList) {
    Catalogue();
    const char* toy = "\\Resource\\Plunx\\Testball.toy";
    struct Case {
        int index;
        const char* classPart;
    };
    // The first two indexes have classes of their own; 2 to 4 give the plain base class. The 9 is
    // the length prefix that the Itanium C++ ABI puts before a class name, so a longer name ending
    // in XDownload would not match. Index 5 is past the end and gives null.
    const Case cases[] = {{0, "TestBallSprite"},
                          {1, "TestTreatSprite"},
                          {2, "9XDownload"},
                          {3, "9XDownload"},
                          {4, "9XDownload"}};
    for (const Case& c : cases) {
        XDownload* object = XDownload::DLLNew(LoadToy, toy, c.index);
        ASSERT_NE(object, nullptr) << c.index;
        EXPECT_NE(ClassOf(object).find(c.classPart), std::string::npos) << ClassOf(object);
        const HINSTANCE* instances = object->GetInstanceList();
        ASSERT_NE(instances[0], nullptr);
        // The list ends with a null handle, and a toy without a companion fills only the first
        // slot.
        EXPECT_EQ(instances[1], nullptr);
        // The caller owns what DLLNew returns.
        delete object;
    }
    EXPECT_EQ(XDownload::DLLNew(LoadToy, toy, 5), nullptr);

    // A breed comes with its companion, searched after the module.
    XDownload* pet = XDownload::DLLNew(LoadDog, "\\Resource\\Barko\\Testbreed.dog", 0);
    ASSERT_NE(pet, nullptr);
    EXPECT_NE(ClassOf(pet).find("TestBreedSprite"), std::string::npos);
    // The block searches through the pet's own library list, so the text is loaded while the pet
    // still exists. Finding it proves that the companion is in that list.
    XMemory companionText(pet->GetLibraryList());
    ASSERT_EQ(companionText.XLoadFromFile("\\KboFiles\\dog\\Companion.txt", "rt", 0, true),
              ErrNone);
    delete pet;

    // A program object has the empty instance list.
    XDownload plain;
    EXPECT_EQ(plain.GetInstanceList()[0], nullptr);
}

TEST_F(Modules, StoredPathsOnlyReachCataloguedModules) {
    Catalogue();
    // The first path leads to a listed module but is refused, because the spelling with ".." is
    // not the one in the catalogue.
    const char* refused[] = {
        "\\Resource\\Plunx\\..\\Plunx\\Testball.toy",
        "/work/elsewhere/evil.toy",
        "\\Resource\\Barko\\Lonely.dog", // found by the scan but not catalogued
        "\\Resource\\Plunx\\Unknown.toy",
    };
    for (const char* path : refused)
        EXPECT_EQ(XDownload::DLLNew(LoadToy, path, 0), nullptr) << path;
    // Letter case does not matter when a path is matched against the catalogue.
    XDownload* matched = XDownload::DLLNew(LoadToy, "\\RESOURCE\\plunx\\TESTBALL.TOY", 0);
    EXPECT_NE(matched, nullptr);
    delete matched;
}

TEST_F(Modules, LibraryListCopiesQueueTheHandlesOnce) {
    // Empties the queue first, so that the count of 1 below comes from this test alone.
    XDownload::FreeDLLs();
    HINSTANCE module = CShlGlobals::LoadAndCheckLibrary("\\Resource\\Plunx\\Testball.toy", false);
    auto* first = new XLibraryList(module, nullptr);
    auto* copy = XLibraryList::s_CopyInstanceList(first);
    // The copy still holds the handle, so nothing is queued yet. Deleting the copy queues it once,
    // not once per list.
    delete first;
    EXPECT_FALSE(XLibraryList::s_HaveDLLsToFree());
    delete copy;
    EXPECT_EQ(XLibraryList::s_DLLsToFree.GetSize(), 1);
    XDownload::FreeDLLs();
    EXPECT_FALSE(XLibraryList::s_HaveDLLsToFree());
}

TEST(LoadInfo, StoredRecordRoundTripsAtItsOffsets) {
    LoadInfo info{};
    info.InitLoadInfo();
    EXPECT_EQ(info.index, -1);
    EXPECT_EQ(info.loadType, -1);
    // 3001 is 0x0BB9 and needs two bytes, which makes the byte order visible: 0xB9 first, then
    // 0x0B.
    info.uniqueID = 3001;
    std::strcpy(info.displayName, "Biscuit");
    std::strcpy(info.kindName, "Sheepdog");
    std::strcpy(info.modulePath, "\\Resource\\Barko\\Sheepdog.dog");
    info.index = 0;
    info.loadType = LoadDog;
    info.flags = LoadInfoFlag::Installed | LoadInfoFlag::FoundAgain;
    info.loadInfoCheckSum = 0xBEEF;
    info.kiboInfoCheckSum = 0x1234;

    std::array<unsigned char, LoadInfo::kStoredSize> bytes{};
    info.Write(bytes);
    EXPECT_EQ(bytes[0], 3001 & 0xFF);
    EXPECT_EQ(bytes[1], 3001 >> 8);
    // The three texts take 256 bytes each after the two-byte id: 2, 258 and 514, ending at 770.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[2])), "Biscuit");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[258])), "Sheepdog");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&bytes[514])), "\\Resource\\Barko\\Sheepdog.dog");
    for (int i = 770; i < 776; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[780], 0xFF); // reserved -1
    EXPECT_EQ(bytes[784], LoadDog);
    // Both flags together are stored as 9.
    EXPECT_EQ(bytes[788], 9);
    // The marker was not set by this test, yet 1235 is written. Low and high byte are joined as
    // 0xD3 and 0x04.
    EXPECT_EQ(bytes[792] | bytes[793] << 8, 1235);
    EXPECT_EQ(bytes[796] | bytes[797] << 8, 0xBEEF);
    EXPECT_EQ(bytes[798] | bytes[799] << 8, 0x1234);

    auto back = LoadInfo::Read(bytes);
    ASSERT_TRUE(back);
    std::array<unsigned char, LoadInfo::kStoredSize> again{};
    back->Write(again);
    // Comparing all bytes after a second write also covers the fields not checked one by one.
    EXPECT_EQ(again, bytes);
}

TEST(LoadInfo, StoredRecordsAreCheckedWhenRead) {
    std::array<unsigned char, LoadInfo::kStoredSize> bytes{};
    bytes.fill('A'); // no terminators anywhere
    bytes[784] = 7;  // load type out of range
    // The load type takes four bytes, low byte first. Left at 'A', the upper three would keep it
    // out of range even after the first byte is corrected below.
    bytes[785] = bytes[786] = bytes[787] = 0;
    std::string problem;
    EXPECT_FALSE(LoadInfo::Read(bytes, &problem));
    EXPECT_NE(problem.find("load type"), std::string::npos);
    bytes[784] = LoadToy;
    auto info = LoadInfo::Read(bytes);
    ASSERT_TRUE(info);
    // A text field without a terminator is cut at its last byte: 256 bytes leave 255 characters.
    EXPECT_EQ(std::strlen(info->displayName), 255u);
    EXPECT_EQ(std::strlen(info->modulePath), 255u);
}

TEST(FindFiles, DepthProgressAndTheTwoRoots) {
    TestWorld world;
    world.WriteProgramFile("Songs/a.wav", "");
    world.WriteProgramFile("Songs/deep/b.WAV", "");
    world.WriteProgramFile("Songs/deep/deeper/c.wav", "");
    // Within reach at depth 1, but missing from all the expected sets: folders whose name starts
    // with a dot are skipped.
    world.WriteProgramFile("Songs/.hidden/d.wav", "");
    std::filesystem::create_directories(world.Roots().user / "Songs");
    std::ofstream(world.Roots().user / "Songs" / "mine.wav") << "";
    // Differs from the program's a.wav only in case. The two count as one file, listed under the
    // program's spelling.
    std::ofstream(world.Roots().user / "Songs" / "A.WAV") << "";

    struct Case {
        int depth;
        std::set<std::string> expected;
    };
    // Depth 0 searches the folder itself, and each further step adds one level. Names are relative
    // to the folder searched, with backslashes, and the pattern ignores case, as b.WAV shows.
    const Case cases[] = {
        {0, {"a.wav", "mine.wav"}},
        {1, {"a.wav", "mine.wav", "deep\\b.WAV"}},
        {2, {"a.wav", "mine.wav", "deep\\b.WAV", "deep\\deeper\\c.wav"}},
    };
    for (const Case& c : cases) {
        FindFiles finder;
        finder.Find("\\Songs", "*.wav", c.depth);
        std::set<std::string> found;
        char name[600];
        for (int i = 0; i < finder.GetNumFoundFiles(); ++i) {
            finder.GetFoundFile(i, name);
            // A set makes the comparison independent of the order in which files are found.
            found.insert(name);
        }
        EXPECT_EQ(found, c.expected) << "depth " << c.depth;
    }

    struct Refusing : FindFiles {
        vlbool FoundFileProgress(const char* folder) override {
            // False stops the search at the deepest folder. The same search gave four names in the
            // table above, so there were matches to discard.
            return std::string(folder).find("deeper") == std::string::npos;
        }
    } refusing;
    refusing.Find("\\Songs", "*.wav", 2);
    EXPECT_EQ(refusing.GetNumFoundFiles(), 0); // an abort leaves no results
}
