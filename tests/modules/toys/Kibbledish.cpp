// A food dish of five eaten stages for the tests and toyview.
#include "playpen/Sprite_Bowl.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// The dish takes its settings through the TestToy constructor and its stage count in InitToy, so
// it is complete only after both have run.
class Sprite_Bowl_T1 : public TestToy<Sprite_Bowl> {
public:
    Sprite_Bowl_T1()
        : TestToy({"Bowl_T1",
                   "Bowl_T1",
                   3,
                   0.68,
                   {{6, 80}, {7, 95}, {4, 8}, {5, 20}, {8, 95}, {9, 80}, {10, 10}, {22, 20}}}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        // Set after the base InitToy, so 5 stands whatever the base stored there.
        itsStageCount = 5;
    }
};

// Only index 0 has a class; the rest return null.
XDownload* MakeObject(int index) {
    return index == 0 ? new Sprite_Bowl_T1 : nullptr;
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Bowl_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
