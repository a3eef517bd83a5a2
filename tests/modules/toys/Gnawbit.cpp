// A chew toy for the tests and toyview.
#include "playpen/Sprite_Chew.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// The chew toy is its base class plus one set of constructor values, made on request by the
// factory in kModule.
class Sprite_Chew_T1 : public TestToy<Sprite_Chew> {
public:
    Sprite_Chew_T1() : TestToy({"Chew_T1", "Chew_T1", 5, 0.7, {{4, 10}, {5, 5}, {16, 95}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Chew_T1 : nullptr;
}

} // namespace

// A second class would need both a name here and a case in MakeObject.
const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Chew_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
