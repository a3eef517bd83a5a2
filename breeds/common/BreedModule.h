#pragma once
// The module frame of a breed: its one class at object index 0, flag 1 (it came with the
// installation), and no further entries.

#include "breeds/common/BreedSprite.h"
#include "modules/common/ModuleFrame.h"

template <class Breed>
XDownload* MakeBreedObject(int index) {
    return index == 0 ? new Breed : nullptr;
}

template <class Breed>
constexpr ModuleDescriptor BreedModule(const char* className) {
    return {LoadInfoFlag::Installed,
            {className, "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
            MakeBreedObject<Breed>,
            nullptr};
}
