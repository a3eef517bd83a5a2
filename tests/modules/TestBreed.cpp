// A breed module, for the tests of module loading; its data companion is a pack.
#include "modules/common/ModuleFrame.h"

namespace {

class TestBreedSprite : public XDownload {};

XDownload* MakeObject(int index) {
    return index == 0 ? new TestBreedSprite : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::Installed,
    {"TestBreedSprite", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
