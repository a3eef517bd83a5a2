// A wicker basket for the tests and toyview; every group of its filmstrip is followed by its
// front.
#include "tests/modules/toys/TestBasket.h"

namespace {

class Sprite_Bask_T1 : public TestBasket {
public:
    Sprite_Bask_T1() : TestBasket("Bask_T1") {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Bask_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Bask_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
