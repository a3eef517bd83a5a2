// A potted plant (material 17) for the tests and toyview: five stages eaten ten percent a
// bite, regrowing a stage every thousand frames.
#include "playpen/Sprite_Bowl.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Bowl_T3 : public TestToy<Sprite_Bowl> {
public:
    Sprite_Bowl_T3()
        : TestToy({"Bowl_T3",
                   "Bowl_T3",
                   3,
                   0.70,
                   {{6, 80}, {7, 60}, {4, 3}, {5, 17}, {8, 80}, {9, 80}, {12, 95}}}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        itsStageCount = 5;
        itsRegrows = true;
        itsBite = 10;
        itsRegrowInterval = 1000;
    }
};

XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Bowl_T3 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Bowl_T3", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
