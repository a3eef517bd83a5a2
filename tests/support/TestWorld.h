#pragma once
// A fresh world for one test: temporary program, user and settings roots (removed
// afterwards), the fake dialog service and a clean error state.

#include "platform/Roots.h"
#include "platform/testing/FakeDialogs.h"

#include <filesystem>
#include <memory>
#include <string>

class CShlGlobals;
class CSSvGlobals;
class CDlgGlobals;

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
    // Copies the program's string table from the project's content.
    void InstallProgramStrings();
    // Makes the settings objects, as start-up does.
    void CreateGlobals();

    platform::testing::FakeDialogs dialogs;

private:
    std::filesystem::path itsBase;
    platform::Roots itsRoots;
    std::unique_ptr<CShlGlobals> itsShell;
    std::unique_ptr<CSSvGlobals> itsScreenSaver;
    std::unique_ptr<CDlgGlobals> itsDialogs;
};
