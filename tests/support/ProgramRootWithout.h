#pragma once
// A program root like the one in use but without some of its files (toy modules, say), in
// use for as long as the object lives: links to everything else, in a scratch folder.

#include "platform/Roots.h"

#include <filesystem>
#include <initializer_list>
#include <string>

class ProgramRootWithout {
public:
    // The files are given below the root, as "Resource/Plunx/Reedcrib.toy".
    explicit ProgramRootWithout(std::initializer_list<std::string> files);
    ~ProgramRootWithout();
    ProgramRootWithout(const ProgramRootWithout&) = delete;
    ProgramRootWithout& operator=(const ProgramRootWithout&) = delete;

private:
    platform::Roots itsRoots;
    std::filesystem::path itsFolder;
};
