// A pillow for the tests and toyview.
#include "playpen/Sprite_Pill.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// The pillow differs from its base only in the settings given to TestToy, and kModule links its
// name to the factory.
class Sprite_Pill_T1 : public TestToy<Sprite_Pill> {
public:
    Sprite_Pill_T1()
        : TestToy({"Pill_T1", "Pill_T1", 15, 0.6, {{4, 140}, {5, 3}, {6, 90}, {19, 90}}}) {}
};

// Indexes other than 0 yield null, in step with the NULL_OBJECT names.
XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Pill_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Pill_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
