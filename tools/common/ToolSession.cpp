#include "tools/common/ToolSession.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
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
    if (itsStarted)
        DeleteGlobals();
    std::error_code ignored;
    fs::remove_all(itsScratch, ignored);
}

bool ToolSession::Start() {
    try {
        CreateGlobals();
        itsStarted = true;
        g_ShlGlobals->LoadGlobals();
        XDrawPort::CreatePalette();
    } catch (ErrorType) {
        std::fprintf(stderr, "%s: %s\n", itsName.c_str(), CurrentErrorMessage().c_str());
        return false;
    }
    return true;
}

bool ToolSession::WriteBmp(XDrawPort& port, const fs::path& file) const {
    std::unique_ptr<XMemory> picture(port.MakePictureFromBuffer(port.GetBounds()));
    if (!picture || !WriteBMPFile(file.c_str(), picture.get())) {
        std::fprintf(stderr, "%s: can't write %s\n", itsName.c_str(), file.c_str());
        return false;
    }
    return true;
}
