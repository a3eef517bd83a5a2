// A spray bottle of water with its mist for the tests and toyview: the mist is this module's
// second class, made by the bottle's set-up; it puffs out to the left of the nozzle.
#include "orbo/ToyMaker.h"
#include "playpen/Sprite_Spra.h"
#include "tests/modules/toys/TestToy.h"

namespace {

class Sprite_Mist_T1 : public TestToy<Sprite_Mist> {
public:
    Sprite_Mist_T1()
        : TestToy({"Mist_T1", "Spra_T1", 18, 1.0, {{5, Sprite_Mist::kWaterMaterial}}, "Mist"}) {
        SetSprayOffset(-58, -14);
    }
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        SetVisible(false);
        SetGrabable(false);
        SetDrawPoint(XTPoint<int>(kParked, kParked), false);
    }
};

class Sprite_Spra_T1 : public TestToy<Sprite_Spra> {
public:
    Sprite_Spra_T1()
        : TestToy({"Spra_T1", "Spra_T1", 17, 0.6, {{4, 70}, {5, 5}, {6, 20}, {15, 100}}}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        auto* mist = new Sprite_Mist_T1;
        mist->CopyInstanceList(*this);
        OrboSprite* made = SetUpToy(mist, GetNewUniqueID(GetUniqueID()), nullptr, this);
        SetMist(dynamic_cast<Sprite_Mist*>(made));
        if (made)
            made->SetShuffleSprite(this, kShuffleAbove);
    }
};

XDownload* MakeObject(int index) {
    switch (index) {
    case 0:
        return new Sprite_Spra_T1;
    case 1:
        return new Sprite_Mist_T1;
    default:
        return nullptr;
    }
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Spra_T1", "Sprite_Mist_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
