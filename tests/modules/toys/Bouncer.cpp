// A bouncy ball for the tests and toyview.
#include "playpen/Sprite_Ball.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// One ball class, set up wholly by the values its constructor passes to TestToy, is offered
// through the module descriptor.
class Sprite_Ball_T2 : public TestToy<Sprite_Ball> {
public:
    Sprite_Ball_T2()
        : TestToy(
              {"Ball_T2", "Ball_T2", 0, 0.9, {{4, 80}, {5, 2}, {21, 100}, {22, 75}, {23, 95}}}) {}
};

// Index 0 matches the first name in kModule; other indexes give null.
XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Ball_T2 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Ball_T2", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
