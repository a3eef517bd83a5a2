// A baby bottle for the tests and toyview, on the program's bottle model.
#include "playpen/BallModelKinds.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Milk_T1 : public TestModelToy<Sprite_Milk> {
public:
    Sprite_Milk_T1()
        : TestModelToy({"Milk_T1",
                        "Milk_T1",
                        12,
                        0.68,
                        {{2, 1}, {6, 40}, {7, 40}, {4, 5}, {5, 0}, {8, 60}, {22, 30}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Milk_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Milk_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
