#pragma once
// A fresh world for one test: temporary program, user and settings roots (removed
// afterwards), the fake dialog service and a clean error state.

#include "platform/Roots.h"
#include "platform/testing/FakeDialogs.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class TestWorld {
public:
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    const platform::Roots& Roots() const { return itsRoots; }
    // Writes a file below the program root ("Resource/Kibo II/STR/Program.txt").
    std::filesystem::path WriteProgramFile(const std::string& relativePath,
                                           const std::string& contents);
    // Copies the program's own pack (its strings) from the build's program root.
    void InstallProgramStrings();
    // Copies every pack of the build's "Resource" folder: the program's own and the
    // installation's libraries that start-up requires.
    void InstallInstallationPacks();
    // Copies the test modules built for the tests into the program root's module folders.
    void InstallTestModules();
    // Copies the test toy modules (one per simple toy kind, and two with bad art) into the
    // program root's toy folder.
    void InstallTestToys();
    // Writes a pack (zip) below the program root with the given entries.
    std::filesystem::path
    WritePack(const std::string& relativePath,
              const std::vector<std::pair<std::string, std::string>>& entries);
    // Makes the settings objects, as start-up does.
    void CreateGlobals();

    platform::testing::FakeDialogs dialogs;

private:
    void ForgetProgram();

    std::filesystem::path itsBase;
    platform::Roots itsRoots;
};
