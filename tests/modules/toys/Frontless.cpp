// A basket whose filmstrip lacks the fronts that follow each group, for the tests of bad art.
#include "tests/modules/toys/TestBasket.h"

namespace {

class Sprite_Bask_T2 : public TestBasket {
public:
    Sprite_Bask_T2() : TestBasket("Bask_T2") {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Bask_T2 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Bask_T2", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
