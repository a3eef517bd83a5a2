// A wand with its pom-pom for the tests and toyview: the pom-pom is this module's second
// class, made by the wand's set-up.
#include "orbo/ToyMaker.h"
#include "playpen/Sprite_Danc.h"
#include "playpen/Sprite_PPom.h"
#include "tests/modules/toys/TestToy.h"

namespace {

// Setting up the wand also builds its pom-pom: the wand's InitToy makes the second object itself
// instead of asking MakeObject, sets it up through SetUpToy with itself as the last argument,
// links the result with SetPomPom and stacks it relative to itself. MakeObject can still make
// either one by its index.
class Sprite_PPom_T1 : public TestToy<Sprite_PPom> {
public:
    // The folder is the wand's, so the strip is read from \Art\Sprites\Plunx\Danc_T1\PPom_T1.flm,
    // and the fixed name is used in place of module string 1000.
    Sprite_PPom_T1()
        : TestToy(
              {"PPom_T1",
               "Danc_T1",
               7,
               0.67,
               {{3, 100}, {6, 10}, {7, 10}, {4, 5}, {5, 2}, {16, 40}, {19, 60}, {22, 80}, {23, 95}},
               "Pom-Pom"}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        // TestToy::InitToy makes the toy visible, so hiding it has to come afterwards.
        SetVisible(false); // the wand shows it
    }
};

class Sprite_Danc_T1 : public TestToy<Sprite_Danc> {
public:
    Sprite_Danc_T1()
        : TestToy({"Danc_T1",
                   "Danc_T1",
                   6,
                   0.69,
                   {{6, 50}, {7, 50}, {4, 4}, {5, 0}, {16, 40}, {22, 20}, {23, 95}}}) {
        SetAnchor(-1, -15);
    }
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        auto* pom = new Sprite_PPom_T1;
        pom->CopyInstanceList(*this);
        OrboSprite* made = SetUpToy(pom, GetNewUniqueID(GetUniqueID()), nullptr, this);
        SetPomPom(made);
        // A null result still goes to SetPomPom; only the stacking needs a sprite.
        if (made)
            made->SetShuffleSprite(this, kShuffleAbove);
    }
};

XDownload* MakeObject(int index) {
    switch (index) {
    case 0:
        return new Sprite_Danc_T1;
    case 1:
        return new Sprite_PPom_T1;
    default:
        return nullptr;
    }
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Danc_T1", "Sprite_PPom_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
