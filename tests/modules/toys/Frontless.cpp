// A basket whose filmstrip lacks the fronts that follow each group, for the tests of bad art.
#include "playpen/Sprite_Bask.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Bask_T2 : public TestToy<Sprite_Bask> {
public:
    Sprite_Bask_T2()
        : TestToy({"Bask_T2",
                   "Bask_T2",
                   1,
                   0.7,
                   {{6, 100}, {7, 40}, {4, 9}, {5, 4}, {16, 20}, {22, 20}, {27, 40}}}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        MakeRoom();
    }
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Bask_T2 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Bask_T2", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
