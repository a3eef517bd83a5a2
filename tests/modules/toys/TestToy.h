#pragma once
// What every test toy module's class does in InitToy, as a toy module's set-up does it: the
// module's string 1000 as its name, a visible, grabbable toy of type 3 under parent, its
// friction, its filmstrip "\Art\Sprites\Plunx\<KIND_VARIANT>\<KIND_VARIANT>.flm" on its
// resting frame, its kind and adjectives, and its event banners.

#include "engine/XSprite.h"
#include "engine/Xflmstrp.h"
#include "modules/common/ModuleFrame.h"

#include <string>
#include <utility>
#include <vector>

struct TestToyData {
    const char* kindVariant; // names the art: "Ball_T2"
    const char* artFolder;   // the owner's folder for a companion, else kindVariant
    int kind;                // adjective 1
    double friction;
    std::vector<std::pair<int, int>> adjectives;
    const char* fixedName = nullptr; // a companion's name, in place of the module's string
};

template <class Kind>
class TestToy : public Kind {
public:
    explicit TestToy(TestToyData data) : itsData(std::move(data)) {}

    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        const HINSTANCE* modules = this->GetInstanceList();
        const std::string name = itsData.fixedName
                                     ? itsData.fixedName
                                     : GetModuleString(modules ? modules[0] : nullptr, 1000);
        this->InitOrboSprite(uniqueID, name.c_str(), parent, kTypeToy);
        this->SetVisible(true);
        this->SetGrabable(true);
        this->SetFriction(itsData.friction);
        auto* strip = new Filmstrip(this->GetLibraryList());
        this->SetFilmstrip(strip);
        strip->LoadFilmstrip(ArtPath(itsData.kindVariant, ".flm").c_str(), false);
        strip->JumpCut("RestingA");
        this->SetDrawRect(strip->GetBounds("RestingA"), false);
        this->SetAdjValue(kAdjKind, itsData.kind);
        for (const auto& [adjective, value] : itsData.adjectives)
            this->SetAdjValue(static_cast<EAdj>(adjective), value);
        this->GetBannerDataFromFile(
            ArtPath((std::string("BEvent_") + itsData.kindVariant).c_str(), ".txt").c_str(),
            this->GetEventBanners());
    }

protected:
    std::string ArtPath(const char* file, const char* extension) const {
        return std::string("\\Art\\Sprites\\Plunx\\") + itsData.artFolder + "\\" + file + extension;
    }

    TestToyData itsData;
};

// A toy drawn as a sphere model (Kind is Sprite_Bone, Sprite_Stic, Sprite_Milk or
// Sprite_Tugs): its filmstrip holds only the shelf pictures, so no group is shown and no
// rectangle set from it; the closing step loads the program's model and scripts.
template <class Kind>
class TestModelToy : public TestToy<Kind> {
public:
    using TestToy<Kind>::TestToy;

    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        const HINSTANCE* modules = this->GetInstanceList();
        const std::string name = GetModuleString(modules ? modules[0] : nullptr, 1000);
        this->InitOrboSprite(uniqueID, name.c_str(), parent, kTypeToy);
        this->SetVisible(true);
        this->SetGrabable(true);
        this->SetFriction(this->itsData.friction);
        auto* strip = new Filmstrip(this->GetLibraryList());
        this->SetFilmstrip(strip);
        strip->LoadFilmstrip(this->ArtPath(this->itsData.kindVariant, ".flm").c_str(), false);
        this->SetAdjValue(kAdjKind, this->itsData.kind);
        for (const auto& [adjective, value] : this->itsData.adjectives)
            this->SetAdjValue(static_cast<EAdj>(adjective), value);
        this->LoadModel(Kind::kFolder, Kind::kName);
    }
};
