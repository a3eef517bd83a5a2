// A scratching post for the tests and toyview.
#include "playpen/Sprite_Post.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// A single post class passes its settings to TestToy and is reached through the factory in
// kModule.
class Sprite_Post_T1 : public TestToy<Sprite_Post> {
public:
    Sprite_Post_T1() : TestToy({"Post_T1", "Post_T1", 16, 0.5, {{4, 120}, {5, 4}, {6, 100}}}) {}
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Post_T1 : nullptr;
}

} // namespace

// The first name belongs to index 0, the one index MakeObject answers with an object.
const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Post_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
