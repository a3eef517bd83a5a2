/*
 * Turns the module's kModule descriptor into the exported entry points. Whichever path a call
 * takes, the library list passed in is either handed on or deleted here.
 */
#include "modules/common/ModuleFrame.h"

#include "engine/XVersion.h"

int GetDLLVersion() {
    return kInterfaceVersion;
}

XDownload* GetSprite(const char* path, int index, XLibraryList* list) {
    if (index < 0 || index > 4) {
        delete list; // nothing will own it
        return nullptr;
    }
    XDownload* object = kModule.makeObject ? kModule.makeObject(index) : nullptr;
    if (!object)
        object = new XDownload;
    object->InitDownload(path, index, list);
    return object;
}

void GetLoadInfo(vlvector<LoadInfo>& entries, ELoadType type, const char* path,
                 XLibraryList* list) {
    LoadInfo& entry = LoadInfo::GetDefaultLoadInfoFromDLL(entries, type, path, list);
    // Set before addEntries runs, because appending to entries may move the storage that this
    // reference points into.
    entry.flags |= kModule.flags;
    if (kModule.addEntries)
        kModule.addEntries(entries, type, path);
    delete list;
}

Filmstrip* GetFilmstrip(const char* path, int index, XLibraryList* list) {
    if (index < 0 || index > 4) {
        delete list;
        return nullptr;
    }
    return XDownload::GetFilmstripFromDLL(kModule.classNames[index], list);
}
