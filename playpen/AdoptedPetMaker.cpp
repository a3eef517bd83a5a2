/*
 * Turns the id of an adopted pet into a live sprite, or into a reason why there is none. The id
 * picks an entry in the shell's adopted list, XDownload builds an object from the module that
 * entry names, and the pet's own set-up then runs under a catch for file errors. Every outcome
 * that returns passes through Done, which keeps a copy to be read or cleared later. An error that
 * is not about files is thrown on and leaves that copy as it was.
 */
#include "playpen/AdoptedPetMaker.h"

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XMessages.h"
#include "engine/XSprite.h"
#include "engine/XTrace.h"
#include "pet/PetSprite.h"

#include <string>

namespace {

AdoptedPetResult s_last;

// The errors of a file that could not be found or read, whose first parameter names it.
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
        return true;
    default:
        return false;
    }
}

// The first match wins. The pointer leads into the shell's list itself, so it holds only while the
// entry stays in place; it is null when no entry has the id.
const LoadInfo* AdoptedEntry(int16_t uniqueId) {
    const CShlGlobals& shell = *g_ShlGlobals;
    for (int i = 0; i < shell.adoptedList.GetSize(); ++i)
        if (shell.adoptedList[i].uniqueID == uniqueId)
            return &shell.adoptedList[i];
    return nullptr;
}

AdoptedPetResult Done(AdoptedPetResult result) {
    return s_last = result;
}

} // namespace

AdoptedPetResult MakeAdoptedPet(int16_t uniqueId, vlbool cameByItself) {
    AdoptedPetResult result;
    result.entry = AdoptedEntry(uniqueId);
    if (!result.entry) {
        result.failure = AdoptedPetFailure::NotAdopted;
        return Done(result);
    }
    const LoadInfo& entry = *result.entry;
    XDownload* made =
        XDownload::DLLNew(static_cast<ELoadType>(entry.loadType), entry.modulePath, entry.index);
    auto* pet = dynamic_cast<PetSprite*>(made);
    // The cast gives null both when nothing was made and when the module made something other than
    // a pet. One delete serves both cases, since it does nothing on null.
    if (!pet) {
        delete made;
        XTrace("###WARNING: the breed module %s of %s could not be made", entry.modulePath,
               entry.displayName);
        result.failure = AdoptedPetFailure::ModuleMissing;
        return Done(result);
    }
    return SetUpAdoptedPet(pet, entry, uniqueId, cameByItself);
}

AdoptedPetResult SetUpAdoptedPet(PetSprite* pet, const LoadInfo& entry, int16_t uniqueId,
                                 vlbool cameByItself) {
    AdoptedPetResult result;
    result.entry = &entry;
    try {
        pet->InitBreedSprite(uniqueId, entry.displayName, cameByItself);
    } catch (ErrorType error) {
        if (!IsFileError(error))
            throw;
        // The half-made pet goes without writing its file, which still holds the pet as it
        // was; the error names the file and waits for the end of the frame when in one.
        const std::string file = XApex::theirErrorParamString1;
        // Both strings are copied before the pet is deleted, as the originals are shared and later
        // work could overwrite them.
        const std::string more = XApex::theirErrorParamString2;
        // Has to be set before DeleteSprite, or the deletion could still save the half-made pet.
        pet->savedAtShutDown = true;
        DeleteSprite(pet);
        XTrace("###WARNING: %s could not come out: error %d with %s", entry.displayName,
               static_cast<int>(error), file.c_str());
        ReportErrorStr2(g_InDoDrawFrame, error, file.c_str(), more.c_str(),
                        MessageText::ErrorCaption, MessageText::ErrorLeadIn);
        result.failure = AdoptedPetFailure::DataFile;
        return Done(result);
    }
    result.pet = pet;
    return Done(result);
}

AdoptedPetResult LastAdoptedPetResult() {
    return s_last;
}

void ClearAdoptedPetResult() {
    s_last = {};
}
