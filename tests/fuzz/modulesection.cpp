// The module section reader: a module's pack section read from its shared object without
// loading it, and the pack it holds opened and listed.
#include "platform/ElfSection.h"
#include "platform/ResourcePack.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World& world = fuzz::World::Get();
    const std::filesystem::path file = world.WriteScratchFile("Fuzz.toy", {data, size});
    std::string error;
    platform::ReadElfSection(file, ".text", &error);
    std::optional<std::vector<unsigned char>> section =
        platform::ReadElfSection(file, platform::kModulePackSection, &error);
    if (!section)
        return 0;
    if (auto pack = platform::ResourcePack::OpenMemory(*section, "Fuzz.toy", &error))
        pack->List();
    return 0;
}
