/*
 * Turns a freshly made module object into a usable toy, or into null when it cannot be one.
 * MakeModuleToy loads the object and passes it to SetUpToy, which runs its set-up and absorbs file
 * errors. Those failures collect in a shared list that ShowToyWarnings later empties, so no box
 * interrupts the creation itself.
 */
#include "orbo/ToyMaker.h"

#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XMessages.h"
#include "engine/XSprite.h"
#include "engine/XTrace.h"
#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kWarningCaption = 5539; // "Kibo II Warning"
constexpr int kWarningLeadIn = 5513;  // "Sorry:  "

struct FailedFile {
    ErrorType error;
    std::string file;
};

// Each file once, however many of its toys failed in the frame.
std::vector<FailedFile> s_pending;

// What a missing or damaged art, model or script file raises.
bool IsFileError(ErrorType error) {
    switch (error) {
    case ErrResourceNotFound:
    case ErrResourceDidNotLoad:
    case ErrFileNotFound:
    case ErrFrameFileNotFound:
    case ErrReadingFile:
    case ErrDataCorruption:
    case ErrIncompatibleVersion:
    case ErrAssetNotFound:
    case ErrBadFrame:
        return true;
    default:
        return false;
    }
}

} // namespace

OrboSprite* SetUpToy(XDownload* made, int16_t uniqueID, const char* name, XSprite* parent) {
    if (!made)
        return nullptr;
    // Both views are needed: the toy interface runs the set-up, while the sprite is what gets
    // returned or deleted.
    auto* object = dynamic_cast<OrboSprite*>(made);
    auto* toy = dynamic_cast<OrboToy*>(made);
    if (!object || !toy) {
        XTrace("####################################################");
        XTrace("SetUpToy() - We didn't load a toy, something's amiss!");
        delete made;
        return nullptr;
    }
    try {
        toy->InitToy(uniqueID, name, parent);
    } catch (ErrorType error) {
        if (!IsFileError(error))
            throw;
        // Copied first, because this string is shared error state that later calls may overwrite.
        const std::string file = XApex::theirErrorParamString1;
        XTrace("###WARNING: a toy was left out: its set-up failed with error %d on %s",
               static_cast<int>(error), file.c_str());
        // The error is handled here, so it moves to the cleared slot and no longer counts as
        // current.
        XApex::lastClearedError = error;
        XApex::theirError = ErrNone;
        DeleteSprite(object);
        // Matched by file name alone: two toys failing on one file with different errors leave a
        // single entry, holding the first error.
        if (std::none_of(s_pending.begin(), s_pending.end(),
                         [&](const FailedFile& f) { return f.file == file; }))
            s_pending.push_back({error, file});
        return nullptr;
    }
    return object;
}

OrboSprite* MakeModuleToy(const char* modulePath, int index, int16_t uniqueID, const char* name,
                          XSprite* parent) {
    return SetUpToy(XDownload::DLLNew(LoadToy, modulePath, index), uniqueID, name, parent);
}

void ShowToyWarnings() {
    // A box shown here may run frames of its own, which may add to the list.
    while (!s_pending.empty()) {
        // Copied and removed before the box opens, so a nested call cannot show it twice and
        // growth of the list cannot invalidate it.
        const FailedFile failed = s_pending.front();
        s_pending.erase(s_pending.begin());
        ReportWarning(false, failed.error, kWarningCaption, kWarningLeadIn, nullptr,
                      platform::BoxStyle::Ok | platform::BoxStyle::IconExclamation,
                      failed.file.c_str(), nullptr, 0);
    }
}

int GetPendingToyWarnings() {
    return static_cast<int>(s_pending.size());
}
