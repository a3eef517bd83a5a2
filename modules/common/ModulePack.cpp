// Hands the module's resource pack to the program. The build links the pack into the
// module's ".kibo_pack" section between two hidden symbols; a module built without a pack
// gets the two symbols side by side, so the same code serves both.

#include "platform/ResourcePack.h"

#include <cstdint>
#include <type_traits>

extern "C" {
__attribute__((visibility("hidden"))) extern const unsigned char kibo_module_pack_start[];
__attribute__((visibility("hidden"))) extern const unsigned char kibo_module_pack_end[];

__attribute__((visibility("default"))) int KiboModuleResourcePack(const unsigned char** data,
                                                                  unsigned long* size) {
    // Compared as addresses: the two symbols are separate objects to the compiler.
    auto start = reinterpret_cast<std::uintptr_t>(kibo_module_pack_start);
    auto end = reinterpret_cast<std::uintptr_t>(kibo_module_pack_end);
    if (!data || !size)
        return 0;
    if (end <= start) {
        *data = nullptr;
        *size = 0;
        return 0;
    }
    *data = kibo_module_pack_start;
    *size = static_cast<unsigned long>(end - start);
    return 1;
}
}

static_assert(
    std::is_same_v<decltype(&KiboModuleResourcePack), platform::ModuleResourcePackFunction>);
