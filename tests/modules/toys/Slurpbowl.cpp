// A water bowl for the tests and toyview: it has no stages, so it never empties.
#include "playpen/Sprite_Bowl.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Bowl_T2 : public TestToy<Sprite_Bowl> {
public:
    Sprite_Bowl_T2()
        : TestToy({"Bowl_T2",
                   "Bowl_T2",
                   3,
                   0.66,
                   {{6, 80}, {7, 95}, {4, 5}, {5, 6}, {8, 50}, {9, 80}, {11, 95}, {22, 20}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Bowl_T2 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Bowl_T2", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
