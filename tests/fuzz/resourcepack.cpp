// Resource packs: an archive opened in place, its entries listed and each looked up by
// type and name, and numbered lookups.
#include "platform/ResourcePack.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::unique_ptr<platform::ResourcePack> pack =
        platform::ResourcePack::OpenMemory({data, size}, "Fuzz.pack", &error);
    if (!pack)
        return 0;
    pack->Version();
    for (const platform::ResourcePack::Entry& entry : pack->List()) {
        if (platform::ClassifyPackPath(entry.path).kind != platform::PackPathKind::Resource)
            std::abort(); // a lookup could reach an entry the layout doesn't allow
        if (!pack->Contains(entry.type, entry.name))
            std::abort(); // a listed resource can't be found
        pack->Find(entry.type, entry.name);
    }
    for (const char* type : {"BMP", "STR", "OUT", "CUR"})
        for (int number : {0, 1, 508, 1000, 7002})
            pack->Find(type, number);
    return 0;
}
