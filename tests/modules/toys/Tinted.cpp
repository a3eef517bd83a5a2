// A pot of paint with its brush for the tests and toyview: the brush is this module's second
// class, made by the pot's set-up and put into the pot.
#include "orbo/ToyMaker.h"
#include "playpen/Sprite_PBru.h"
#include "playpen/Sprite_PCan.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_PBru_T1 : public TestToy<Sprite_PBru> {
public:
    Sprite_PBru_T1()
        : TestToy({"PBru_T1",
                   "PCan_T1",
                   13,
                   0.6,
                   {{4, 90}, {5, 3}, {6, 10}, {25, 100}},
                   "Paint Brush"}) {}
};

class Sprite_PCan_T1 : public TestToy<Sprite_PCan> {
public:
    Sprite_PCan_T1()
        : TestToy({"PCan_T1", "PCan_T1", 14, 0.5, {{4, 60}, {5, 4}, {6, 30}, {25, 100}}}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        MakeRoom();
        auto* brush = new Sprite_PBru_T1;
        brush->CopyInstanceList(*this);
        if (OrboSprite* made = SetUpToy(brush, GetNewUniqueID(GetUniqueID()), nullptr, this))
            AddSprite(made, nullptr);
    }
};

XDownload* MakeObject(int index) {
    switch (index) {
    case 0:
        return new Sprite_PCan_T1;
    case 1:
        return new Sprite_PBru_T1;
    default:
        return nullptr;
    }
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_PCan_T1", "Sprite_PBru_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
