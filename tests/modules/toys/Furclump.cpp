// The clump of fur a cat coughs up: a ball of material 9 that is never offered in the toy
// box, for the tests.
#include "playpen/Sprite_Ball.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Ball_H1 : public TestToy<Sprite_Ball> {
public:
    Sprite_Ball_H1() : TestToy({"Ball_H1", "Ball_H1", 0, 0.6, {{4, 40}, {5, 9}, {21, 30}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Ball_H1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::Installed,
    {"Sprite_Ball_H1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
