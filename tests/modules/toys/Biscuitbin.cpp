// A treat box and its treat for the tests and toyview. The box starts with a treat and makes
// each next one from this module's second class.
#include "playpen/Sprite_TBox.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Trea_T1 : public TestToy<Sprite_Trea> {
public:
    Sprite_Trea_T1()
        : TestToy({"Trea_T1",
                   "TBox_T1",
                   21,
                   0.68,
                   {{6, 8}, {7, 10}, {4, 9}, {5, 21}, {8, 95}, {9, 100}, {10, 95}, {22, 20}},
                   "Biscuit"}) {}
};

class Sprite_TBox_T1 : public TestToy<Sprite_TBox> {
public:
    Sprite_TBox_T1()
        : TestToy({"TBox_T1",
                   "TBox_T1",
                   20,
                   0.68,
                   {{6, 60}, {7, 60}, {4, 9}, {5, 21}, {8, 95}, {16, 20}, {27, 60}, {22, 10}}}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        itsAddList.assign(kMaxContents, nullptr);
        MakeTreat();
    }
    void MakeTreat() override {
        if (Sprite_Trea::AnyLeft())
            OfferTreat(new Sprite_Trea_T1);
    }
};

XDownload* MakeObject(int index) {
    switch (index) {
    case 0:
        return new Sprite_TBox_T1;
    case 1:
        return new Sprite_Trea_T1;
    default:
        return nullptr;
    }
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_TBox_T1", "Sprite_Trea_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
