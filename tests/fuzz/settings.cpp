// The settings file: read by the store and by the settings objects as the program starts,
// then a value written and the file read again (which must give the value back).
#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "platform/SettingsStore.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World& world = fuzz::World::Get();
    std::ofstream(world.Roots().config / "settings.ini", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::ReloadSettingsStore();
    try {
        g_ShlGlobals->LoadGlobals();
        g_SSvGlobals->LoadGlobals();
        g_DlgGlobals->LoadGlobals();
    } catch (ErrorType) {
        fuzz::World::ClearError();
    }
    const uint8_t value[] = {1, 2, 3, 0, 255};
    if (platform::WriteSetting("Fuzz\\Key", "A \"Value\"\n", value, platform::kSettingBinary) ==
        platform::SettingsChange::Saved) {
        platform::ReloadSettingsStore();
        std::optional<platform::SettingValue> back =
            platform::ReadSetting("fuzz\\key", "a \"value\"\n");
        if (!back || back->bytes != std::vector<uint8_t>(std::begin(value), std::end(value)))
            std::abort(); // the store lost what it wrote
    }
    return 0;
}
