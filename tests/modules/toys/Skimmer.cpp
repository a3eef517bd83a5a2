// A flying disc for the tests and toyview.
#include "playpen/Sprite_Toss.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// Passes one row of data to TestToy, whose InitToy does the whole set-up; MakeObject builds the
// toy for index 0 and answers null for any other index.
class Sprite_Toss_T1 : public TestToy<Sprite_Toss> {
public:
    Sprite_Toss_T1() : TestToy({"Toss_T1", "Toss_T1", 22, 0.8, {{4, 60}, {5, 2}, {6, 10}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Toss_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Toss_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
