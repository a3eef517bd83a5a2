// BMP pictures: read from a file of the program root and from an open file (the two must
// agree), made into device bitmaps, recoloured, written and read back (which must give
// the same block), and the same bytes read as a pet's thumbnail record.
#include "engine/XApex.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string Contents(XMemory& block) {
    const auto* bytes = static_cast<const char*>(block.XLock());
    std::string text(bytes, static_cast<size_t>(block.GetSize()));
    block.XUnlock();
    return text;
}

// The bytes as an open C file; null for no bytes.
FILE* Open(const uint8_t* data, size_t size) {
    return size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World& world = fuzz::World::Get();
    world.WriteProgramFile("Art/Fuzz.bmp", {data, size});
    std::unique_ptr<XMemory> loaded;
    try {
        loaded.reset(LoadDIBFile("\\Art\\Fuzz.bmp", nullptr, true));
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
    std::unique_ptr<XMemory> read(ReadBMPFromFile(Open(data, size)));
    if (!loaded != !read || (loaded && Contents(*loaded) != Contents(*read)))
        std::abort(); // the two readers differ
    if (loaded) {
        BitmapInfoHeader info;
        GetDIBInfo(loaded.get(), &info);
        std::unique_ptr<XDrawPort> plain(DIBToBitmap(loaded.get()));
        std::unique_ptr<XDrawPort> remapped(DIBToRemappedBitmap(loaded.get(), 253, 243));
        if (!plain || !remapped)
            std::abort(); // a block the readers made must show
        RemapDIBColor(loaded.get(), 253, 243);
        const std::string written = (world.Roots().user / "Fuzz.bmp").string();
        if (WriteBMPFile(written.c_str(), loaded.get()) != 1)
            std::abort();
        std::unique_ptr<XMemory> again(ReadBMPFile(written.c_str()));
        if (!again || Contents(*again) != Contents(*loaded))
            std::abort(); // a written picture reads back differently
    }
    XDib thumbnail;
    if (FILE* record = Open(data, size)) {
        thumbnail.Load(record);
        std::fclose(record);
    }
    if (thumbnail.GetDIB()) {
        std::unique_ptr<FILE, int (*)(FILE*)> out(std::tmpfile(), std::fclose);
        thumbnail.Write(out.get());
    }
    return 0;
}
