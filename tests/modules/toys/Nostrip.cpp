// A ball whose filmstrip is missing from its module, for the tests of bad input.
#include "playpen/Sprite_Ball.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Ball_T3 : public TestToy<Sprite_Ball> {
public:
    Sprite_Ball_T3() : TestToy({"Ball_T3", "Ball_T3", 0, 0.9, {{5, 2}, {21, 100}, {22, 75}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Ball_T3 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Ball_T3", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
