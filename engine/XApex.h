#pragma once
// Numbered errors. A thrower fills the parameter texts, sets XApex::theirError and throws
// the number; code near the user catches it and shows the message of that number.

#include <exception>
#include <string_view>

enum ErrorType : int {
    ErrNone = 0,
    ErrOutOfMemory = 1,
    ErrGdi = 2,
    ErrLockHandle = 3,
    ErrResourceNotFound = 4,
    ErrResourceDidNotLoad = 5,
    ErrFileNotFound = 6,
    ErrFrameFileNotFound = 7,
    ErrReadingFile = 8,
    ErrDataCorruption = 9,
    ErrIncompatibleVersion = 10,
    ErrUndefined = 11,
    ErrUserInterruption = 12,
    ErrCopyOntoItself = 13,
    ErrAssetNotFound = 14,
    ErrSoundDidNotStart = 16,
    ErrReturnPetMove = 17,
    ErrCopyPet = 18,
    ErrNameTagInUse = 19,
    ErrNoPetToAdopt = 20,
    ErrNoWebBrowser = 21,
    ErrBrowserMemory = 22,
    ErrUrlFileMissing = 23,
    ErrBrowserLaunch = 24,
    ErrDisplayPropertiesOpen = 26,
    ErrWallpaperNot8Bit = 27,
    ErrNameEmpty = 28,
    ErrNameInUse = 29,
    ErrPhotoMemory = 30,
    ErrPhotoSave = 31,
    ErrNoPetToPhotograph = 32,
    ErrTooManyPhotos = 33,
    ErrPetNameMenu = 34,
    ErrNeed256Colours = 35,
    ErrBadFrame = 36,
    ErrNeedAdoptedPet = 37,
    ErrNoPhotosHere = 38,
    ErrAdoptionKitFiles = 39,
    ErrRunawayMove = 40,
    ErrBarkoFilesMissing = 41,
    ErrMewoFilesMissing = 42,
    ErrAcmNotInstalled = 44,
    ErrBreedFileInstalled = 45,
    ErrBreedFileAdded = 46,
    ErrAdoptedFolderChanged = 47,
    ErrAcmConverterMissing = 48,
    ErrAcmUnexpected = 49,
    ErrEightBitSoundCard = 50,
    ErrCannotSavePet = 51,
    ErrConfirmPetCopy = 52,
    ErrProgramRenamed = 53,
    ErrNotEnglishSystem = 54,
    ErrPetCopied = 55,
    ErrActiveBackgroundNote = 58,
};

class XApex {
public:
    static constexpr int kParamSize = 1024;

    static ErrorType theirError;
    static ErrorType lastClearedError;
    static char theirErrorParamString1[kParamSize];
    static char theirErrorParamString2[kParamSize];

    // Bounded copies into the parameter texts (at most 1023 characters each).
    static void SetParam1(std::string_view text);
    static void SetParam2(std::string_view text);
    // Both parameters back to their start-up value "<<NULL>>" and no current error.
    static void Reset();
};

// Raises error: sets XApex::theirError, writes the trace line and throws it. The
// parameters, when given, replace the parameter texts first.
[[noreturn]] void XRaiseError(ErrorType error, const char* sourceFile, int line);
[[noreturn]] void XRaiseError(ErrorType error, std::string_view param1, const char* sourceFile,
                              int line);
[[noreturn]] void XRaiseError(ErrorType error, std::string_view param1, std::string_view param2,
                              const char* sourceFile, int line);

#define XTHROW(...) XRaiseError(__VA_ARGS__, __FILE__, __LINE__)

// The sound layer's own exception, thrown and caught inside that layer only.
class BadSound : public std::exception {
public:
    BadSound(const char* sourceFile, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    const char* what() const noexcept override { return itsFullText; }
    const char* Message() const { return itsMessage; }

private:
    char itsLineText[20];
    char itsMessage[512];
    char itsFullText[1024];
};
