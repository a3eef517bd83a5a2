// Food with crumbs for the tests and toyview: the wedge of cheese breaks off a crumb, made
// from this module's second class, while fewer than five crumbs are about.
#include "orbo/PenLinks.h"
#include "orbo/ToyMaker.h"
#include "playpen/Sprite_Food.h"
#include "tests/modules/toys/TestToy.h"

namespace {

constexpr int16_t kFirstCrumbID = 4000;

class Sprite_Crum_T1 : public TestToy<Sprite_Crum> {
public:
    Sprite_Crum_T1()
        : TestToy({"Crum_T1", "Food_T1", 9, 0.6, {{4, 100}, {5, 6}, {8, 80}, {9, 100}}}) {}
};

class Sprite_Food_T1 : public TestToy<Sprite_Food> {
public:
    Sprite_Food_T1()
        : TestToy({"Food_T1", "Food_T1", 9, 0.6, {{4, 100}, {5, 6}, {8, 90}, {9, 100}}}) {}

    OrboSprite* MakeCrumb() override {
        if (!Sprite_Crum::AnyLeft())
            return nullptr;
        auto* crumb = new Sprite_Crum_T1;
        crumb->CopyInstanceList(*this);
        OrboSprite* made =
            SetUpToy(crumb, GetNewUniqueID(kFirstCrumbID), nullptr, GetPenSprite(PenRole::Desktop));
        if (made)
            made->SetDrawPoint(GetDrawPoint(), true);
        return made;
    }
};

XDownload* MakeObject(int index) {
    switch (index) {
    case 0:
        return new Sprite_Food_T1;
    case 1:
        return new Sprite_Crum_T1;
    default:
        return nullptr;
    }
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::InToyBox,
    {"Sprite_Food_T1", "Sprite_Crum_T1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
