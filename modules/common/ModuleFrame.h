#pragma once
// The frame every plug-in module is built around. A module defines one ModuleDescriptor
// named kModule with its own constants; the frame turns it into the four exported
// functions through which the program catalogues the module and makes its objects.
// Allocation needs nothing here: the program's operator new and delete reach every
// module through the dynamic linker.

#include "engine/XArray.h"
#include "engine/XDownload.h"

#include <cstdint>

#define KIBO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

struct ModuleDescriptor {
    // Flag bits of the module's catalogue entry (LoadInfoFlag).
    uint32_t flags;
    // The class made at each object index; "NULL_OBJECT" where there is none.
    const char* classNames[5];
    // Makes the object of an index (the main class for 0, a second class for 1); null
    // gives a plain XDownload.
    XDownload* (*makeObject)(int index);
    // Appends further catalogue entries after the module's own (may be null).
    void (*addEntries)(vlvector<LoadInfo>& entries, ELoadType type, const char* path);
};

extern const ModuleDescriptor kModule;

KIBO_MODULE_EXPORT int GetDLLVersion();
KIBO_MODULE_EXPORT XDownload* GetSprite(const char* path, int index, XLibraryList* list);
KIBO_MODULE_EXPORT void GetLoadInfo(vlvector<LoadInfo>& entries, ELoadType type, const char* path,
                                    XLibraryList* list);
KIBO_MODULE_EXPORT Filmstrip* GetFilmstrip(const char* path, int index, XLibraryList* list);
