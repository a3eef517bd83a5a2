// A stick for the tests and toyview, on the program's stick model.
#include "playpen/BallModelKinds.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// Supplies only the data: InitToy of TestModelToy does the set-up and ends with LoadModel on the
// folder and name that Sprite_Stic declares. MakeObject builds the toy for index 0 alone.
class Sprite_Stic_T1 : public TestModelToy<Sprite_Stic> {
public:
    // Kind 19 is stored as adjective 1; each pair is an adjective's number and its value, so {8,
    // 95} sets adjective 8 to 95.
    Sprite_Stic_T1()
        : TestModelToy({"Stic_T1",
                        "Stic_T1",
                        19,
                        0.6,
                        {{2, 1},
                         {6, 60},
                         {7, 60},
                         {4, 0},
                         {5, 4},
                         {8, 95},
                         {16, 95},
                         {17, 80},
                         {22, 80},
                         {28, 60}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Stic_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Stic_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
