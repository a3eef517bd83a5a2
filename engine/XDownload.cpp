/*
 * Turns a module path into live objects and keeps the module's handles valid while anything uses
 * them. DLLNew checks the path against the catalogue, loads the module and, for a breed, its
 * companion, then calls the module's export with a new XLibraryList. Copies of that list form a
 * ring; the last one to die queues its handles in s_DLLsToFree, and nothing is deleted from there
 * until FreeDLLs runs. LoadInfo records are converted to and from 800 fixed bytes, and FindFiles
 * merges the matches of several roots into one list without duplicates.
 */
#include "engine/XDownload.h"

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XPath.h"
#include "engine/XStrings.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"
#include "platform/ModuleLoader.h"
#include "platform/PathMapper.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <set>

namespace fs = std::filesystem;

// ---- LoadInfo ---------------------------------------------------------------------------

namespace {

// Stores the lowest byte first whatever the machine's own byte order: 1235 (0x4D3) in 4 bytes
// becomes D3 04 00 00.
void PutLE(unsigned char* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The result is unsigned; callers cast it to the field's signed type to get negative values back.
// Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would not
// fit an int.
uint32_t GetLE(const unsigned char* in, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

// Clears the whole field first, so no old bytes follow the text, and copies at most 255
// characters, so a terminator remains.
void PutText(unsigned char* out, const char* text) {
    std::memset(out, 0, LoadInfo::kTextSize);
    size_t length = strnlen(text, LoadInfo::kTextSize - 1);
    std::memcpy(out, text, length);
}

void GetText(char* out, const unsigned char* in) {
    std::memcpy(out, in, LoadInfo::kTextSize);
    out[LoadInfo::kTextSize - 1] = '\0';
}

// Offsets of the stored record.
constexpr int kOffsetDisplayName = 2;
constexpr int kOffsetKindName = 258;
// 514 + 256 ends at 770, so six bytes lie unused before the index at 776; Write leaves them zero.
constexpr int kOffsetModulePath = 514;
constexpr int kOffsetIndex = 776;
constexpr int kOffsetReserved = 780;
constexpr int kOffsetLoadType = 784;
constexpr int kOffsetFlags = 788;
constexpr int kOffsetMarker = 792;
constexpr int kOffsetLoadInfoSum = 796;
constexpr int kOffsetKiboInfoSum = 798;

} // namespace

static_assert(kOffsetKiboInfoSum + 2 == LoadInfo::kStoredSize);

// The load type of -1 lies outside the range Read accepts, so a record stored before its type is
// set is refused when read back.
void LoadInfo::InitLoadInfo() {
    uniqueID = -1;
    displayName[0] = kindName[0] = modulePath[0] = '\0';
    index = -1;
    reserved = -1;
    loadType = -1;
    flags = 0;
    marker = kMarker;
    loadInfoCheckSum = 0;
    kiboInfoCheckSum = 0;
}

// With no library list, or a module without strings, both names come out empty and the entry is
// appended all the same. uniqueID stays -1 and flags stay 0 for the caller to fill in.
LoadInfo& LoadInfo::GetDefaultLoadInfoFromDLL(vlvector<LoadInfo>& list, ELoadType type,
                                              const char* path, XLibraryList* libraries) {
    LoadInfo entry{};
    entry.InitLoadInfo();
    HINSTANCE module = libraries ? libraries->GetModule() : nullptr;
    BoundedStrCopy(entry.displayName, GetModuleString(module, 1000).c_str(), kTextSize);
    BoundedStrCopy(entry.kindName, GetModuleString(module, 1001).c_str(), kTextSize);
    BoundedStrCopy(entry.modulePath, path ? path : "", kTextSize);
    entry.index = 0;
    entry.loadType = type;
    return list.Append(entry);
}

void LoadInfo::Write(std::span<unsigned char, kStoredSize> out) const {
    std::memset(out.data(), 0, kStoredSize);
    // Going through uint16_t keeps just the two stored bytes: -1 is written as FF FF, and Read's
    // cast to int16_t makes it -1 again.
    PutLE(&out[0], static_cast<uint16_t>(uniqueID), 2);
    PutText(&out[kOffsetDisplayName], displayName);
    PutText(&out[kOffsetKindName], kindName);
    PutText(&out[kOffsetModulePath], modulePath);
    PutLE(&out[kOffsetIndex], static_cast<uint32_t>(index), 4);
    PutLE(&out[kOffsetReserved], static_cast<uint32_t>(reserved), 4);
    PutLE(&out[kOffsetLoadType], static_cast<uint32_t>(loadType), 4);
    PutLE(&out[kOffsetFlags], flags, 4);
    PutLE(&out[kOffsetMarker], static_cast<uint32_t>(marker), 4);
    PutLE(&out[kOffsetLoadInfoSum], loadInfoCheckSum, 2);
    PutLE(&out[kOffsetKiboInfoSum], kiboInfoCheckSum, 2);
}

std::optional<LoadInfo> LoadInfo::Read(std::span<const unsigned char, kStoredSize> in,
                                       std::string* problem) {
    LoadInfo info{};
    info.uniqueID = static_cast<int16_t>(GetLE(&in[0], 2));
    GetText(info.displayName, &in[kOffsetDisplayName]);
    GetText(info.kindName, &in[kOffsetKindName]);
    GetText(info.modulePath, &in[kOffsetModulePath]);
    info.index = static_cast<int32_t>(GetLE(&in[kOffsetIndex], 4));
    info.reserved = static_cast<int32_t>(GetLE(&in[kOffsetReserved], 4));
    info.loadType = static_cast<int32_t>(GetLE(&in[kOffsetLoadType], 4));
    info.flags = GetLE(&in[kOffsetFlags], 4);
    info.marker = static_cast<int32_t>(GetLE(&in[kOffsetMarker], 4));
    info.loadInfoCheckSum = static_cast<uint16_t>(GetLE(&in[kOffsetLoadInfoSum], 2));
    info.kiboInfoCheckSum = static_cast<uint16_t>(GetLE(&in[kOffsetKiboInfoSum], 2));
    // Only the load type can cause a refusal. The marker, index and both checksums are returned as
    // stored, so a caller that relies on them must compare them itself.
    if (info.loadType < LoadCat || info.loadType > LoadFilmstrip) {
        if (problem)
            *problem = "load type " + std::to_string(info.loadType) + " out of range";
        return std::nullopt;
    }
    return info;
}

// ---- XLibraryList -----------------------------------------------------------------------

vlvector<HINSTANCE> XLibraryList::s_DLLsToFree;

XLibraryList::XLibraryList(HINSTANCE module, HINSTANCE companion)
    : itsInstances{module, companion, nullptr} {}

XLibraryList::XLibraryList(const XLibraryList& other)
    : XDLink(), itsInstances{other.itsInstances[0], other.itsInstances[1], nullptr} {
    // Joining the ring changes the source's links, hence the const_cast. Without this step both
    // lists would look like the last user and queue the same handles twice.
    AttachTo(const_cast<XLibraryList&>(other));
}

XLibraryList::~XLibraryList() {
    if (IsAttached())
        return; // other copies still use the handles; the base leaves the ring
    // The handles are queued, not deleted, because the list may be dying inside a destructor whose
    // code lives in that very module.
    for (int i = 0; i < 2; ++i)
        if (itsInstances[i])
            s_DLLsToFree.Append(itsInstances[i]);
}

XLibraryList* XLibraryList::s_CopyInstanceList(const XLibraryList* list) {
    return list ? new XLibraryList(*list) : nullptr;
}

vlbool XLibraryList::s_HaveDLLsToFree() {
    return s_DLLsToFree.GetSize() > 0;
}

// Call this only when no object created by a queued module is left, since its code goes with the
// module. Emptying the queue afterwards keeps a second call from deleting the same handles again.
void XLibraryList::s_FreeDLLs() {
    for (HINSTANCE module : s_DLLsToFree)
        delete module;
    s_DLLsToFree.SetSize(0);
}

// ---- XDownload --------------------------------------------------------------------------

const char* const XDownload::s_ProcName[4] = {"GetSprite", "GetSprite", "GetSprite",
                                              "GetFilmstrip"};
const HINSTANCE XDownload::s_NullLibInstance[1] = {nullptr};

XDownload::~XDownload() {
    delete itsLibraryList;
}

void XDownload::InitDownload(const char* path, int index, XLibraryList* list) {
    // Passing the list already held must change nothing; without this test it would be deleted and
    // then kept.
    if (list != itsLibraryList) {
        delete itsLibraryList;
        itsLibraryList = list;
    }
}

const HINSTANCE* XDownload::GetInstanceList() const {
    // Without a list the caller still gets an array holding just the null terminator, so it can
    // walk the result without a null check.
    return itsLibraryList ? itsLibraryList->GetInstanceList() : s_NullLibInstance;
}

// The new copy joins the ring of other's list, so the handles last until both objects have let go
// of them, whichever dies first.
void XDownload::CopyInstanceList(const XDownload& other) {
    delete itsLibraryList;
    itsLibraryList = XLibraryList::s_CopyInstanceList(other.itsLibraryList);
}

namespace {

using GetSpriteExport = XDownload* (*)(const char*, int, XLibraryList*);
using GetFilmstripExport = Filmstrip* (*)(const char*, int, XLibraryList*);
using GetLoadInfoExport = void (*)(vlvector<LoadInfo>&, ELoadType, const char*, XLibraryList*);

bool SameIgnoringCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

// A module path that came from a record or a setting may only name a module that the
// folder scan catalogued, so stored data can't choose which code runs.
bool IsCataloguedModule(const char* path) {
    // Before the globals exist nothing counts as catalogued, so DLLNew refuses every path.
    if (!g_ShlGlobals)
        return false;
    for (const vlvector<LoadInfo>* list : {&g_ShlGlobals->breedList, &g_ShlGlobals->toyList})
        for (const LoadInfo& entry : *list)
            if (SameIgnoringCase(entry.modulePath, path))
                return true;
    return false;
}

// The companion of a breed module: its name with an X before the extension.
std::string CompanionPath(const std::string& path) {
    // A dot counts as the start of an extension only after the last backslash: "Cats\Tabby.cat"
    // gives "Cats\TabbyX.cat", while "v1.2\Tabby" gives "v1.2\TabbyX".
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('\\');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "X";
    return path.substr(0, dot) + "X" + path.substr(dot);
}

} // namespace

XDownload* XDownload::DLLNew(ELoadType type, const char* path, int index) {
    // The range test also guards the lookup in s_ProcName, which has exactly one name per load
    // type, 0 to 3.
    if (type < LoadCat || type > LoadFilmstrip || !path)
        return nullptr;
    if (!IsCataloguedModule(path)) {
        XTrace("###WARNING: %s is not a catalogued module", path);
        return nullptr;
    }
    HINSTANCE module = CShlGlobals::LoadAndCheckLibrary(path, false);
    if (!module)
        return nullptr;
    void* entry = module->FindExport(s_ProcName[type]);
    if (!entry) {
        // No list owns the module yet, so a failure up to the creation of the list must delete the
        // handle directly.
        delete module;
        return nullptr;
    }
    HINSTANCE companion = nullptr;
    // A cat or dog can't do without its companion: if that fails to load, the module is given up
    // too. Other types leave the companion null, which the list's destructor skips.
    if (type == LoadCat || type == LoadDog) {
        companion = CShlGlobals::LoadAndCheckLibrary(CompanionPath(path).c_str(), true);
        if (!companion) {
            delete module;
            return nullptr;
        }
    }
    auto* list = new XLibraryList(module, companion);
    // The filmstrip export returns a Filmstrip*, which this return converts to its XDownload base.
    // Calling it through the sprite signature would skip that conversion.
    if (type == LoadFilmstrip)
        return reinterpret_cast<GetFilmstripExport>(entry)(path, index, list);
    return reinterpret_cast<GetSpriteExport>(entry)(path, index, list);
}

void XDownload::GetLoadInfoFromDLL(vlvector<LoadInfo>& list, ELoadType type, const char* path) {
    HINSTANCE module = CShlGlobals::LoadAndCheckLibrary(path, false);
    if (!module)
        return;
    auto entry = reinterpret_cast<GetLoadInfoExport>(module->FindExport("GetLoadInfo"));
    if (!entry) {
        delete module;
        return;
    }
    entry(list, type, path, new XLibraryList(module, nullptr));
}

std::string XDownload::ToyBoxFilmstripPath(const char* className) {
    // Cuts the first seven characters, the length of "Sprite_", without comparing them. A name of
    // seven characters or fewer gives an empty kind, and so the path
    // "\Art\Sprites\Plunx\\_ToyBox.flm".
    std::string kind = std::strlen(className) > 7 ? className + 7 : "";
    return "\\Art\\Sprites\\Plunx\\" + kind + "\\" + kind + "_ToyBox.flm";
}

Filmstrip* XDownload::GetFilmstripFromDLL(const char* className, XLibraryList* list) {
    std::string path = ToyBoxFilmstripPath(className ? className : "");
    auto* filmstrip = new Filmstrip(list);
    try {
        // The module's own resources are searched first; once loaded, the picture no longer
        // needs the module.
        filmstrip->LoadFilmstrip(path.c_str(), false);
        filmstrip->FreeLibraryList();
    } catch (ErrorType error) {
        XTrace("toy-box picture %s not loaded (error %d)", path.c_str(), static_cast<int>(error));
        delete filmstrip;
        filmstrip = nullptr;
        // A missing picture is not an error for the program: the code is kept in lastClearedError,
        // theirError is reset and the caller gets null.
        XApex::lastClearedError = error;
        XApex::theirError = ErrNone;
    }
    // Reached after success and failure alike, since the list is consumed either way.
    delete list;
    return filmstrip;
}

void XDownload::FreeDLLs() {
    if (XLibraryList::s_HaveDLLsToFree())
        XLibraryList::s_FreeDLLs();
}

// ---- FindFiles --------------------------------------------------------------------------

void FindFiles::Find(const char* root, const char* pattern, int depth) {
    itsEntries.clear();
    std::vector<std::string> folders;
    // A path with a leading slash may stand for several folders, and their order matters: of two
    // entries with the same relative name, the one from the earlier folder stays.
    if (root[0] == '\\' || root[0] == '/') {
        for (const fs::path& folder : platform::FindInEachRoot(root))
            folders.push_back(folder.string());
    } else {
        folders.push_back(root);
    }
    std::set<std::string> seen;
    for (const std::string& folder : folders) {
        std::vector<Entry> before;
        // Search appends to itsEntries, so earlier results are set aside to keep this folder's
        // matches apart. FoundAFile is therefore also called for files that are dropped below as
        // duplicates.
        before.swap(itsEntries);
        if (!Search(folder, "", pattern, depth)) {
            // An abandoned search leaves no entries at all, not even those of folders already
            // finished.
            itsEntries.clear();
            return;
        }
        std::vector<Entry> found;
        found.swap(itsEntries);
        itsEntries = std::move(before);
        for (Entry& entry : found) {
            // The key is the lower-case relative path, so "Toys\Ball.toy" and "toys\BALL.toy"
            // count as one file, while the same name in another sub-folder is kept.
            std::string key = entry.relativeFolder + entry.name;
            std::transform(key.begin(), key.end(), key.begin(), ::tolower);
            if (seen.insert(key).second)
                itsEntries.push_back(std::move(entry));
        }
    }
}

bool FindFiles::Search(const std::string& folderOnDisk, const std::string& relative,
                       const char* pattern, int depth) {
    if (!FoundFileProgress(folderOnDisk.c_str()))
        return false;
    std::error_code error;
    std::vector<std::string> subFolders;
    // A folder that is missing or can't be read ends the loop and counts as empty; it does not
    // abandon the search.
    for (fs::directory_iterator entry(folderOnDisk, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0 &&
            FoundAFile(relative.c_str(), name.c_str()))
            itsEntries.push_back({name, relative});
        // A separate error code, because a failed type query stored in error would end the loop
        // and lose the remaining names.
        std::error_code typeError;
        // Depth 0 searches the folder alone, and each level down uses up one. Names starting with
        // a dot are never entered.
        if (depth > 0 && name[0] != '.' && entry->is_directory(typeError))
            subFolders.push_back(name);
    }
    // Sub-folders wait until the loop is done, so a folder's own matches come before those below
    // it. The disk path grows with "/" and the relative one with a backslash: "Cats" is searched
    // as folder + "/Cats" and recorded as "Cats\".
    for (const std::string& sub : subFolders)
        if (!Search(folderOnDisk + "/" + sub, relative + sub + "\\", pattern, depth - 1))
            return false;
    return true;
}

// The caller's buffer must hold the relative folder, the name and a terminator, and i must be
// below GetNumFoundFiles(), as neither is checked here.
void FindFiles::GetFoundFile(int i, char* out) const {
    const Entry& entry = GetEntry(i);
    std::strcpy(out, (entry.relativeFolder + entry.name).c_str());
}

void FindFiles::GetFoundFileName(int i, char* out) const {
    std::strcpy(out, GetEntry(i).name.c_str());
}

void FindFiles::GetFoundFileRelativePath(int i, char* out) const {
    std::strcpy(out, GetEntry(i).relativeFolder.c_str());
}

// ---- module strings ---------------------------------------------------------------------

std::string GetModuleString(HINSTANCE module, int id) {
    if (!module || !module->Pack())
        return {};
    auto table = module->Pack()->Find("STR", "Strings");
    if (!table)
        return {};
    // The view carries the table's size, so the resource needs no terminating zero.
    auto strings = ParseStringTable(
        std::string_view(reinterpret_cast<const char*>(table->data()), table->size()));
    auto found = strings.find(id);
    return found == strings.end() ? std::string() : found->second;
}
