// A tug rope for the tests and toyview, on the program's rope model.
#include "playpen/BallModelKinds.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Tugs_T1 : public TestModelToy<Sprite_Tugs> {
public:
    Sprite_Tugs_T1()
        : TestModelToy({"Tugs_T1",
                        "Tugs_T1",
                        23,
                        0.68,
                        {{2, 1}, {6, 50}, {7, 50}, {4, 2}, {5, 2}, {16, 80}, {22, 30}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Tugs_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Tugs_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
