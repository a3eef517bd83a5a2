#pragma once
// A memory block that every data file of the program is read through. It is filled from
// a resource (found in the requesting object's modules, the installation's libraries or
// the program's own resources) or from a file below the program folder, and then read
// like a file. Locks nest; the block is heap memory that is never purged behind the
// owner's back, only by Purge.

#include "engine/XApex.h"
#include "engine/XDownload.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace XMemoryFlag {
constexpr unsigned ZeroFill = 1;
constexpr unsigned Purgeable = 2;
constexpr unsigned ExtraByte = 4; // room for a terminator after a file's contents
} // namespace XMemoryFlag

class XMemory {
public:
    explicit XMemory(const XLibraryList* list = nullptr);
    XMemory(const XMemory&) = delete;
    XMemory& operator=(const XMemory&) = delete;
    virtual ~XMemory();

    virtual void XAllocate(int32_t bytes, unsigned flags);
    virtual void FreeMyMemory();

    void* XLock(vlbool canFail = false, vlbool permanent = false);
    void* XLockPermanent() { return XLock(false, true); }
    void* XLockCanFail() { return XLock(true, false); }
    void* XLockClear();
    void XUnlock();
    vlbool IsLocked() const { return itsLockCount > 0; }
    int32_t GetSize() const { return itsSize; }
    void* GetDerefMemory() const { return itsLocked; }
    int32_t GetCurp() const { return itsReadPos; }
    vlbool MarkPurgable(vlbool purgeable);
    void Purge();
    void FreeLibraryList();

    ErrorType XLoadFromFile(const char* path, const char* mode, unsigned flags, vlbool mustExist);
    ErrorType XLoadResource(const char* type, int id, unsigned flags, vlbool mustExist);

    // The resource a data file path names ("\Art\Ball.flh" is resource BALL of type FLH),
    // searched in list, then (waves) the sound libraries, the resource libraries and the
    // program's own resources. module receives the module it came from; present tells
    // whether a module holds it even when it could not be read.
    static std::optional<std::vector<unsigned char>> XFindNamedResource(const char* path,
                                                                        HINSTANCE* module,
                                                                        const HINSTANCE* list,
                                                                        bool* present = nullptr);

    unsigned fread(void* out, unsigned elementSize, unsigned count);
    int ftell() const { return itsReadPos; }
    int fseek(int offset, int origin);
    void rewind() { itsReadPos = 0; }
    char* fgets(char* out, unsigned n);

protected:
    ErrorType XReallyLoadFromResource(const char* path, const char* mode, unsigned flags,
                                      vlbool mustExist);
    ErrorType XReallyLoadFromFile(const char* path, const char* mode, unsigned flags,
                                  vlbool mustExist);

private:
    // Fills the block with bytes (text mode drops carriage returns and ends with a zero).
    void FillFrom(const std::vector<unsigned char>& bytes, bool textMode, unsigned flags);
    // Raises the error when asked to, or clears it and hands its number back.
    ErrorType Fail(ErrorType error, const char* param, vlbool mustExist);

    unsigned char* itsLocked = nullptr;
    int32_t itsSize = 0;
    int32_t itsLockCount = 0;
    int32_t itsReadPos = 0;
    unsigned char* itsBlock = nullptr;
    bool itsPurgeable = false;
    XLibraryList* itsLibraryList = nullptr;
};
