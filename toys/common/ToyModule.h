#pragma once
// What a toy module's frame constants come to: its one class, or its toy and the companion
// made at object index 1, and the catalogue flags of a shipped toy.

#include "engine/XDownload.h"
#include "modules/common/ModuleFrame.h"

// A shipped toy offered in the toy box.
constexpr uint32_t kShippedToyFlags = LoadInfoFlag::Installed | LoadInfoFlag::InToyBox;

template <class Main, class Second = void>
XDownload* MakeToyObject(int index) {
    if (index == 0)
        return new Main;
    if constexpr (!std::is_void_v<Second>)
        if (index == 1)
            return new Second;
    return nullptr;
}
