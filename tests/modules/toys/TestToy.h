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
};

template <class Kind>
class TestToy : public Kind {
public:
    explicit TestToy(TestToyData data) : itsData(std::move(data)) {}

    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        const HINSTANCE* modules = this->GetInstanceList();
        const std::string name = GetModuleString(modules ? modules[0] : nullptr, 1000);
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

private:
    std::string ArtPath(const char* file, const char* extension) const {
        return std::string("\\Art\\Sprites\\Plunx\\") + itsData.artFolder + "\\" + file + extension;
    }

    TestToyData itsData;
};
