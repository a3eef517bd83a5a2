/*
 * Fills one owned heap block from a resource or a file, then serves it through fread, fgets and
 * fseek, which share one read position. XLoadFromFile tries resources first and the file second; a
 * successful load ends in XAllocate, which replaces the old block. Failures either throw or leave
 * their number in lastClearedError and return it, as mustExist decides. The bytes are reached
 * through a counted lock, which the read methods take for themselves and release if the caller
 * held none.
 */
#include "engine/XMemory.h"

#include "engine/CShlGlobals.h"
#include "engine/KiboNew.h"
#include "engine/XPath.h"
#include "engine/XTrace.h"
#include "platform/ModuleLoader.h"
#include "platform/PathMapper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

// The object works from its own copy of the list, which it deletes in the destructor or in
// FreeLibraryList.
XMemory::XMemory(const XLibraryList* list) {
    if (list)
        itsLibraryList = new XLibraryList(*list);
    if (g_ShlGlobals)
        g_ShlGlobals->UpdateInitGasGuage();
}

XMemory::~XMemory() {
    // Inside a destructor this virtual call runs XMemory's own version, so an override in a
    // derived class is not reached from here.
    if (itsBlock)
        FreeMyMemory();
    delete itsLibraryList;
}

void XMemory::XAllocate(int32_t bytes, unsigned flags) {
    if (itsBlock)
        FreeMyMemory();
    // An empty request still gets a real block, so loading an empty file succeeds with a non-null
    // block and a size of 4.
    if (bytes <= 0)
        bytes = 4;
    // KiboNew raises error 1 with the size when the heap can't supply it.
    itsBlock = static_cast<unsigned char*>(KiboNew(static_cast<unsigned>(bytes)));
    if (!(flags & XMemoryFlag::ZeroFill))
        std::memset(itsBlock, 0, static_cast<size_t>(bytes)); // never hand out stale bytes
    itsSize = bytes;
    itsPurgeable = (flags & XMemoryFlag::Purgeable) != 0;
    itsReadPos = 0;
}

void XMemory::FreeMyMemory() {
    // Outstanding locks are dropped rather than respected, so a pointer obtained from XLock must
    // not be used after the block is freed or reloaded.
    while (itsLockCount > 0)
        XUnlock();
    KiboDelete(itsBlock);
    itsBlock = nullptr;
    itsSize = 0;
    itsLockCount = 0;
    itsReadPos = 0;
}

// Without a block this returns null and leaves the count alone, so such a call needs no XUnlock.
// Otherwise each lock adds one to the count and returns the same address; neither argument affects
// the result.
void* XMemory::XLock(vlbool, vlbool) {
    if (!itsBlock)
        return nullptr;
    if (itsLockCount++ == 0)
        itsLocked = itsBlock;
    return itsLocked;
}

void* XMemory::XLockClear() {
    void* bytes = XLock();
    if (bytes)
        std::memset(bytes, 0, static_cast<size_t>(itsSize));
    return bytes;
}

void XMemory::XUnlock() {
    // A surplus unlock is ignored, which keeps the count from going negative. When the last lock
    // goes, GetDerefMemory returns null although the block and its contents remain.
    if (itsLockCount == 0)
        return;
    if (--itsLockCount == 0)
        itsLocked = nullptr;
}

vlbool XMemory::MarkPurgable(vlbool purgeable) {
    vlbool was = itsPurgeable;
    itsPurgeable = purgeable;
    return was;
}

void XMemory::Purge() {
    if (itsBlock)
        FreeMyMemory();
}

// Later resource loads pass the shared null list instead, leaving the sound, resource and program
// modules to be searched.
void XMemory::FreeLibraryList() {
    MarkPurgable(false);
    delete itsLibraryList;
    itsLibraryList = nullptr;
}

// When the error is not raised, it moves to lastClearedError and theirError is reset, so an
// optional asset that is absent leaves no pending error behind. Callers recognise failure by the
// returned number.
ErrorType XMemory::Fail(ErrorType error, const char* param, vlbool mustExist) {
    XApex::SetParam1(param);
    if (mustExist)
        XTHROW(error, param);
    XApex::lastClearedError = error;
    XApex::theirError = ErrNone;
    return error;
}

ErrorType XMemory::XLoadFromFile(const char* path, const char* mode, unsigned flags,
                                 vlbool mustExist) {
    bool filesOnly = g_ShlGlobals && g_ShlGlobals->filesOnly;
    // Both attempts pass false for mustExist, so a missing resource can't throw before the file
    // has been tried. If both fail, one ErrAssetNotFound stands for the two separate reasons.
    if (!filesOnly && XReallyLoadFromResource(path, mode, flags, false) == ErrNone)
        return ErrNone;
    if (XReallyLoadFromFile(path, mode, flags, false) == ErrNone)
        return ErrNone;
    if (mustExist)
        XTHROW(ErrAssetNotFound, path);
    XApex::lastClearedError = ErrAssetNotFound;
    XApex::theirError = ErrNone;
    return ErrAssetNotFound;
}

void XMemory::FillFrom(const std::vector<unsigned char>& bytes, bool textMode, unsigned flags) {
    unsigned allocateFlags = flags & ~XMemoryFlag::ZeroFill;
    if (!textMode) {
        XAllocate(static_cast<int32_t>(bytes.size()), allocateFlags);
        if (!bytes.empty())
            std::memcpy(itsBlock, bytes.data(), bytes.size());
        return;
    }
    size_t returns = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
    // The extra byte holds the closing zero. For the four bytes a, CR, LF, b this allocates 4 + 1
    // - 1 = 4, filled with a, LF, b and zero.
    XAllocate(static_cast<int32_t>(bytes.size() + 1 - returns), allocateFlags);
    unsigned char* out = itsBlock;
    for (unsigned char c : bytes)
        if (c != '\r')
            *out++ = c;
    *out = 0;
}

ErrorType XMemory::XReallyLoadFromResource(const char* path, const char* mode, unsigned flags,
                                           vlbool mustExist) {
    if (!path || !*path)
        return Fail(ErrAssetNotFound, "No file specefied", mustExist);
    HINSTANCE module = nullptr;
    const HINSTANCE* list =
        itsLibraryList ? itsLibraryList->GetInstanceList() : XDownload::s_NullLibInstance;
    bool present = false;
    auto bytes = XFindNamedResource(path, &module, list, &present);
    // The present flag tells a resource that exists but could not be read from one that no
    // searched module holds.
    if (!bytes)
        return Fail(present ? ErrResourceDidNotLoad : ErrResourceNotFound, "-1", mustExist);
    // Text mode adds one byte, so this limit is the largest size whose total still fits a signed
    // 32-bit size.
    if (bytes->size() > 0x7FFFFFFE)
        return Fail(ErrResourceDidNotLoad, "-1", mustExist);
    FillFrom(*bytes, std::strchr(mode, 'b') == nullptr, flags);
    return ErrNone;
}

ErrorType XMemory::XReallyLoadFromFile(const char* path, const char* mode, unsigned flags,
                                       vlbool mustExist) {
    // The old block goes before the file is opened, so a failed load leaves the object empty. The
    // resource route keeps the old block until its new bytes have been found.
    if (itsBlock)
        FreeMyMemory();
    // Files are read whole in binary, then shaped as the mode asks, so text mode drops
    // carriage returns the same way whatever the C library does with line ends.
    FILE* file = OpenRootFile(path, "rb", mustExist);
    if (!file)
        return Fail(ErrFileNotFound, platform::MapRootPath(path).c_str(), mustExist);
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError)
        return Fail(ErrReadingFile, path, mustExist);
    size_t length = bytes.size() + ((flags & XMemoryFlag::ExtraByte) ? 1 : 0);
    if (length > 0x7FFFFFF0)
        return Fail(ErrReadingFile, path, mustExist);
    if (std::strchr(mode, 'b') == nullptr) // text: fewer bytes arrive, the rest stays zero
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    // The size still counts removed carriage returns and the extra byte. In text mode with
    // ExtraByte, a, CR, LF, b makes a five-byte block: three characters and two zeros.
    XAllocate(static_cast<int32_t>(length), flags & ~XMemoryFlag::ZeroFill);
    if (!bytes.empty())
        std::memcpy(itsBlock, bytes.data(), bytes.size());
    return ErrNone;
}

ErrorType XMemory::XLoadResource(const char* type, int id, unsigned flags, vlbool mustExist) {
    std::string idText = std::to_string(id);
    HINSTANCE program = g_ShlGlobals ? g_ShlGlobals->programModule : nullptr;
    if (!program || !program->Pack())
        return Fail(ErrResourceNotFound, idText.c_str(), mustExist);
    auto bytes = program->Pack()->Find(type, id);
    if (!bytes)
        return Fail(ErrResourceNotFound, idText.c_str(), mustExist);
    FillFrom(*bytes, false, flags);
    return ErrNone;
}

std::optional<std::vector<unsigned char>> XMemory::XFindNamedResource(const char* path,
                                                                      HINSTANCE* module,
                                                                      const HINSTANCE* list,
                                                                      bool* present) {
    char name[260];
    char type[260];
    // Rejecting long paths first ensures that the name and the type, each a part of the path, fit
    // their buffers.
    if (std::strlen(path) >= sizeof name) // longer than any resource name or type
        return std::nullopt;
    GetFilenameWOExtension(name, path);
    GetExtension(type, path);
    name[127] = '\0';
    type[63] = '\0';
    // The outputs are set once a module is known to contain the resource, before it is read. If
    // the read fails, the search goes on to the next module and present stays true.
    auto search = [&](HINSTANCE candidate) -> std::optional<std::vector<unsigned char>> {
        if (!candidate || !candidate->Pack())
            return std::nullopt;
        if (!candidate->Pack()->Contains(type, name))
            return std::nullopt;
        if (module)
            *module = candidate;
        if (present)
            *present = true;
        return candidate->Pack()->Find(type, name);
    };
    for (const HINSTANCE* entry = list; entry && *entry; ++entry)
        if (auto found = search(*entry))
            return found;
    if (!g_ShlGlobals)
        return std::nullopt;
    if (strcasecmp(type, "WAV") == 0)
        for (HINSTANCE library : g_ShlGlobals->soundLibraries)
            if (auto found = search(library))
                return found;
    for (HINSTANCE library : g_ShlGlobals->resourceLibraries)
        if (auto found = search(library))
            return found;
    return search(g_ShlGlobals->programModule);
}

// Returns the number of whole elements, but a partial one at the end is copied and passed over
// too. With 10 bytes left, asking for three elements of 4 copies 10, returns 2 and leaves the
// position at the end.
unsigned XMemory::fread(void* out, unsigned elementSize, unsigned count) {
    if (elementSize == 0 || !itsBlock)
        return 0;
    // Remembering the earlier state leaves a caller's own lock in force after the read.
    bool locked = IsLocked();
    XLock();
    int64_t wanted = static_cast<int64_t>(elementSize) * count;
    int64_t left = std::max<int64_t>(0, itsSize - itsReadPos);
    int64_t copied = std::min(wanted, left);
    if (copied > 0)
        std::memcpy(out, itsLocked + itsReadPos, static_cast<size_t>(copied));
    itsReadPos += static_cast<int32_t>(copied);
    if (!locked)
        XUnlock();
    return static_cast<unsigned>(copied / elementSize);
}

int XMemory::fseek(int offset, int origin) {
    int64_t position = itsReadPos;
    switch (origin) {
    case 0:
        position = offset;
        break;
    case 1:
        position = std::min<int64_t>(position + offset, itsSize);
        break;
    default:
        position = itsSize;
        break;
    }
    // The read position stays inside the block whatever was asked.
    itsReadPos = static_cast<int32_t>(std::clamp<int64_t>(position, 0, itsSize));
    return 0;
}

// Up to n characters are stored and a zero follows, so out must have room for n + 1 bytes. Null
// means there is no block, nothing left to read, or a zero byte at the read position.
char* XMemory::fgets(char* out, unsigned n) {
    out[0] = '\0';
    if (!itsBlock)
        return nullptr;
    bool locked = IsLocked();
    XLock();
    int64_t end = std::min<int64_t>(static_cast<int64_t>(itsReadPos) + n, itsSize);
    char* result = out;
    if (end == itsReadPos || itsLocked[itsReadPos] == 0) {
        result = nullptr;
    } else {
        unsigned written = 0;
        while (itsReadPos < end) {
            unsigned char c = itsLocked[itsReadPos++];
            out[written++] = static_cast<char>(c);
            // Looking one byte ahead turns a, b, CR, LF into a, b, LF. A carriage return at the
            // very start of a read has no byte before it and is delivered as it stands.
            if (itsReadPos < itsSize && itsLocked[itsReadPos] == '\r') {
                ++itsReadPos; // a carriage return after a byte is skipped
            }
            if (c == '\n')
                break;
        }
        out[written] = '\0';
    }
    if (!locked)
        XUnlock();
    return result;
}
