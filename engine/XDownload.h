#pragma once
// The program's side of the plug-in contract: the catalogue record of a loadable object,
// the reference-counted list of module handles an object's resources are searched in,
// the base of every object whose code may come from a module, and the folder search that
// finds modules.

#include "engine/XArray.h"
#include "engine/XDLink.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class LoadedModule;
}
class Filmstrip;
class XLibraryList;
class OrboSprite;
class PetSprite;

// A loaded module or data library; null for none.
using HINSTANCE = platform::LoadedModule*;

enum ELoadType : int32_t {
    LoadCat = 0,
    LoadDog = 1,
    LoadToy = 2,
    LoadFilmstrip = 3,
};

namespace LoadInfoFlag {
constexpr uint32_t Installed = 1;  // the module came with the installation
constexpr uint32_t InToyBox = 2;   // the toy is offered in the toy box
constexpr uint32_t FoundAgain = 8; // the last folder rescan found the module again
} // namespace LoadInfoFlag

// The 800-byte catalogue record of one loadable object; it also heads every adopted-pet
// file, so its stored form is fixed byte for byte.
struct LoadInfo {
    static constexpr int kStoredSize = 800;
    static constexpr int kTextSize = 256;
    static constexpr int32_t kMarker = 1235;

    int16_t uniqueID;
    char displayName[kTextSize];
    char kindName[kTextSize];
    char modulePath[kTextSize];
    int32_t index;
    int32_t reserved;
    int32_t loadType;
    uint32_t flags;
    int32_t marker;
    uint16_t loadInfoCheckSum; // in an adopted-pet file only
    uint16_t kiboInfoCheckSum; // in an adopted-pet file only

    void InitLoadInfo();

    // Appends the default entry of a module (its strings 1000 and 1001) and returns it.
    static LoadInfo& GetDefaultLoadInfoFromDLL(vlvector<LoadInfo>& list, ELoadType type,
                                               const char* path, XLibraryList* libraries);

    void Write(std::span<unsigned char, kStoredSize> out) const;
    // Reads a stored record; nothing (with the reason) when a field is out of range. The
    // texts always come back terminated.
    static std::optional<LoadInfo> Read(std::span<const unsigned char, kStoredSize> in,
                                        std::string* problem = nullptr);
};

class XLibraryList : public XDLink {
public:
    XLibraryList(HINSTANCE module, HINSTANCE companion);
    // A copy joins the source's ring: the ring counts the users of the handles.
    XLibraryList(const XLibraryList& other);
    XLibraryList& operator=(const XLibraryList&) = delete;
    // The last copy queues its handles to be freed when the program ends.
    ~XLibraryList() override;

    // The module, its companion and a null terminator.
    const HINSTANCE* GetInstanceList() const { return itsInstances; }
    HINSTANCE GetModule() const { return itsInstances[0]; }

    static XLibraryList* s_CopyInstanceList(const XLibraryList* list);
    static vlbool s_HaveDLLsToFree();
    static void s_FreeDLLs();

    static vlvector<HINSTANCE> s_DLLsToFree;

private:
    HINSTANCE itsInstances[3];
};

class XDownload {
public:
    XDownload() = default;
    XDownload(const XDownload&) = delete;
    XDownload& operator=(const XDownload&) = delete;
    virtual ~XDownload();

    // Takes ownership of list; path and index are for derived classes.
    virtual void InitDownload(const char* path, int index, XLibraryList* list);

    const HINSTANCE* GetInstanceList() const;
    XLibraryList* GetLibraryList() const { return itsLibraryList; }
    void CopyInstanceList(const XDownload& other);

    static XDownload* DLLNew(ELoadType type, const char* path, int index);
    static void GetLoadInfoFromDLL(vlvector<LoadInfo>& list, ELoadType type, const char* path);
    // The toy-box picture of a module's class ("Sprite_Ball_Y1" gives
    // "\Art\Sprites\Plunx\Ball_Y1\Ball_Y1_ToyBox.flm"); consumes list; null when missing.
    static Filmstrip* GetFilmstripFromDLL(const char* className, XLibraryList* list);
    static std::string ToyBoxFilmstripPath(const char* className);
    static void FreeDLLs();

    static const char* const s_ProcName[4];
    static const HINSTANCE s_NullLibInstance[1];

protected:
    XLibraryList* itsLibraryList = nullptr;
};

// A behaviour a toy module attaches to a sprite; asked first in the sprite's every frame
// and, for a pet, in every state dispatch.
class DownloadedBehavior : public XDownload {
public:
    virtual vlbool UpdateSprite(OrboSprite* sprite) = 0;
    virtual vlbool DispatchState(PetSprite* pet, vlbool enter, vlbool exit) = 0;
};

// Searches a folder, and its sub-folders to a depth, for names matching a pattern. A
// folder given with a leading backslash lies below the program root and the user root,
// the program root's entries first.
class FindFiles {
public:
    struct Entry {
        std::string name;
        std::string relativeFolder; // ends in a backslash, or empty
    };

    FindFiles() = default;
    virtual ~FindFiles() = default;

    // Called before each folder is searched; false abandons the whole search.
    virtual vlbool FoundFileProgress(const char* folder) { return true; }
    // Called for each match; false leaves it out.
    virtual vlbool FoundAFile(const char* relativeFolder, const char* fileName) { return true; }

    void Find(const char* root, const char* pattern, int depth);

    int GetNumFoundFiles() const { return static_cast<int>(itsEntries.size()); }
    void GetFoundFile(int i, char* out) const;
    void GetFoundFileName(int i, char* out) const;
    void GetFoundFileRelativePath(int i, char* out) const;
    const Entry& GetEntry(int i) const { return itsEntries[static_cast<size_t>(i)]; }

private:
    bool Search(const std::string& folderOnDisk, const std::string& relative, const char* pattern,
                int depth);

    std::vector<Entry> itsEntries;
};

// A string of a module's own string table; empty when it has none.
std::string GetModuleString(HINSTANCE module, int id);
