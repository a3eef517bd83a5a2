// A grooming brush for the tests and toyview.
#include "playpen/Sprite_Brus.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// The brush adds no behaviour of its own: its constructor hands TestToy the settings, and kModule
// publishes it.
class Sprite_Brus_T1 : public TestToy<Sprite_Brus> {
public:
    Sprite_Brus_T1() : TestToy({"Brus_T1", "Brus_T1", 4, 0.6, {{4, 90}, {5, 3}, {15, 0}}}) {}
};

// The caller receives a new object on each call for index 0.
XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Brus_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Brus_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
