#pragma once
// What every content tool sets up before it draws: the program root (the build's, or the
// one given with --root), a scratch user root and settings folder of its own, the program
// globals with their settings, and the palette. The scratch folder goes when the session
// ends.

#include "engine/XApex.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class XDrawPort;

class ToolSession {
public:
    // name names the scratch folder; programRoot is the --root argument, if any.
    ToolSession(const std::string& name, const std::optional<std::filesystem::path>& programRoot);
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    // Makes the globals and the palette; false (with the error on standard error) on failure.
    bool Start();
    // Runs the tool's work: its result, or 1 with the program's error on standard error.
    int Run(const std::function<int()>& work) const;
    // Prints the error being raised as "<tool>: <message>", or its number and file when the
    // program's strings are not there to word it.
    void ReportError(ErrorType error) const;
    // The scratch user root: "\X" program paths not found in the program root are found here.
    const std::filesystem::path& UserRoot() const { return itsUser; }
    // A program path ("\KboFiles\Dog\Dog.crd") as it is, or a file copied into the
    // scratch user root (with its group files beside it, for a frame set header) and named
    // by the program path that finds it there; nothing (with a message) when it can't be
    // read.
    std::optional<std::string> ProgramPath(const std::string& given, bool withGroups) const;
    // The folder ("\KboFiles\Dog\") and base name ("Dog") of a frame set header's path.
    static std::pair<std::string, std::string> FrameSetFolderAndBase(const std::string& path);
    // Writes the whole port as an 8-bit BMP; false (with a message) when it can't.
    bool WriteBmp(XDrawPort& port, const std::filesystem::path& file) const;

private:
    std::string itsName;
    std::filesystem::path itsScratch;
    std::filesystem::path itsUser;
    bool itsStarted = false;
};
