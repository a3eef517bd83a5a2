/*
 * Gives a command-line tool a private place to run the engine: the constructor points the platform
 * roots at a per-process scratch folder, Start builds the globals and palette, and Run turns
 * engine errors thrown by the tool's work into exit code 1. ProgramPath copies outside files into
 * the scratch folder, where program paths can reach them. Start has to succeed before work that
 * uses the globals; the destructor undoes it and removes the folder.
 */
#include "tools/common/ToolSession.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XMessages.h"
#include "engine/Xdib.h"
#include "platform/Roots.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

ToolSession::ToolSession(const std::string& name, const std::optional<fs::path>& programRoot)
    : itsName(name) {
    platform::Roots roots =
        platform::FindRoots(programRoot ? *programRoot : fs::path(KIBO_BUILD_ROOT));
    // Per process, so that two tools running at once don't share settings or art.
    itsScratch = fs::temp_directory_path() / ("kibo-" + name + "-" + std::to_string(getpid()));
    itsUser = itsScratch / "user";
    roots.config = itsScratch / "settings";
    roots.user = itsUser;
    std::error_code ignored;
    fs::create_directories(itsUser, ignored);
    platform::SetRoots(roots);
}

ToolSession::~ToolSession() {
    // The globals are deleted before the modules are unloaded, and the scratch folder goes last,
    // after both are done with it.
    if (itsStarted)
        DeleteGlobals();
    // The modules a session loaded go with it, as they go when the program ends.
    XDownload::FreeDLLs();
    std::error_code ignored;
    fs::remove_all(itsScratch, ignored);
}

bool ToolSession::Start() {
    try {
        CreateGlobals();
        // Set as soon as the globals exist, so that the destructor deletes them even when loading
        // or the palette then throws.
        itsStarted = true;
        g_ShlGlobals->LoadGlobals();
        XDrawPort::CreatePalette();
    } catch (ErrorType error) {
        ReportError(error);
        return false;
    }
    return true;
}

int ToolSession::Run(const std::function<int()>& work) const {
    try {
        return work();
    } catch (ErrorType error) {
        ReportError(error);
        return 1;
    }
}

void ToolSession::ReportError(ErrorType error) const {
    const std::string message = CurrentErrorMessage();
    // A message of just spaces and newlines counts as none.
    if (message.find_first_not_of(" \n") != std::string::npos)
        std::fprintf(stderr, "%s: %s\n", itsName.c_str(), message.c_str());
    else
        std::fprintf(stderr, "%s: error %d: %s\n", itsName.c_str(), static_cast<int>(error),
                     XApex::theirErrorParamString1);
}

bool ToolSession::WriteBmp(XDrawPort& port, const fs::path& file) const {
    std::unique_ptr<XMemory> picture(port.MakePictureFromBuffer(port.GetBounds()));
    if (!picture || !WriteBMPFile(file.c_str(), picture.get())) {
        std::fprintf(stderr, "%s: can't write %s\n", itsName.c_str(), file.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ToolSession::ProgramPath(const std::string& given,
                                                    bool withGroups) const {
    if (!given.empty() && given[0] == '\\')
        return given;
    const fs::path file(given);
    const fs::path folder = itsUser / "Review";
    std::error_code error;
    fs::create_directories(folder, error);
    fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing, error);
    // copy_file resets error, so a failure to make the folder shows up here as a failed copy.
    if (error) {
        std::fprintf(stderr, "%s: can't read %s: %s\n", itsName.c_str(), given.c_str(),
                     error.message().c_str());
        return std::nullopt;
    }
    // For Dog.bhd this copies Dog0.bdt, Dog1.bdt and so on, stopping at the first number that is
    // missing.
    for (int group = 0; withGroups; ++group) {
        const fs::path part =
            file.parent_path() / (file.stem().string() + std::to_string(group) + ".bdt");
        if (!fs::exists(part))
            break;
        fs::copy_file(part, folder / part.filename(), fs::copy_options::overwrite_existing, error);
    }
    return "\\Review\\" + file.filename().string();
}

std::pair<std::string, std::string> ToolSession::FrameSetFolderAndBase(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The length test leaves a name that is nothing but the extension whole, so the base does not
    // become empty.
    if (base.size() > 4 && (base.ends_with(".bhd") || base.ends_with(".BHD")))
        base.resize(base.size() - 4);
    return {slash == std::string::npos ? std::string() : path.substr(0, slash + 1), base};
}
