// A bone for the tests and toyview, on the program's bone model.
#include "playpen/BallModelKinds.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// The bone rests on TestModelToy and overrides nothing, so all that sets it apart is the list its
// constructor passes; kModule then names it and supplies its factory.
class Sprite_Bone_T1 : public TestModelToy<Sprite_Bone> {
public:
    Sprite_Bone_T1()
        : TestModelToy({"Bone_T1",
                        "Bone_T1",
                        2,
                        0.68,
                        {{2, 1},
                         {6, 60},
                         {7, 60},
                         {4, 0},
                         {5, 3},
                         {8, 95},
                         {9, 20},
                         {16, 95},
                         {17, 80},
                         {22, 60},
                         {27, 20}}}) {}
};

// Nothing here keeps the new object, so it is the caller's to manage. Any index but 0 gives null.
XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Bone_T1 : nullptr;
}

} // namespace

// The name's place in the list must match the index MakeObject tests, here 0.
const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Bone_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
