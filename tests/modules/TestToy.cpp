// A toy module with two classes, for the tests of module loading.
#include "modules/common/ModuleFrame.h"

namespace {

class TestBallSprite : public XDownload {};
class TestTreatSprite : public XDownload {};

XDownload* MakeObject(int index) {
    switch (index) {
    case 0:
        return new TestBallSprite;
    case 1:
        return new TestTreatSprite;
    default:
        return nullptr;
    }
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::Installed | LoadInfoFlag::InToyBox,
    {"Sprite_Ball_T1", "Sprite_Trea_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
