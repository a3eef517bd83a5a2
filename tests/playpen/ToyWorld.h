#pragma once
// What the toy tests share: the headless pet world (stage in memory, fake clock, seeded
// generator, scripted mouse), toys of any kind on filmstrips drawn by toyart that write down
// the foley sounds they raise, a toy drawn as a model of two spheres, and still pets.

#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "creature/XGloobsDataBase.h"
#include "engine/Xflmstrp.h"
#include "platform/PathMapper.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/ToyKinds.h"
#include "tools/common/ToyArt.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/StillPet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace toytest {

// Filmstrip art written below the world's user root, found by the program path it returns.
inline std::string WriteArt(PetWorld& world, toyart::Kind kind, const std::string& name) {
    const auto folder = world.UserRoot() / "Art" / "Tests";
    std::string error;
    EXPECT_TRUE(toyart::WriteFilmstrip(kind, folder / (name + ".FLH"), folder / (name + ".flm"),
                                       101, &error))
        << error;
    return "\\Art\\Tests\\" + name + ".flm";
}

// A toy of a kind on a filmstrip (or none, when the path is empty) that writes down the
// foley sounds raised on it.
template <class Kind>
class RecordingToy : public Kind {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        this->InitOrboSprite(uniqueID, name ? name : "Toy", parent, kTypeToy);
        this->SetVisible(true);
        this->SetGrabable(true);
        if (filmstrip.empty())
            return;
        auto* strip = new Filmstrip(this->GetLibraryList());
        this->SetFilmstrip(strip);
        strip->LoadFilmstrip(filmstrip.c_str(), true);
        strip->JumpCut("RestingA");
        this->SetDrawRect(strip->GetBounds("RestingA"), false);
    }
    void PlayFoleySound(EFoleySound sound) override {
        foley.push_back(sound);
        Kind::PlayFoleySound(sound);
    }
    int FoleyCount(EFoleySound sound) const {
        return static_cast<int>(std::count(foley.begin(), foley.end(), sound));
    }
    std::string CurrentGroup() const {
        char group[Filmstrip::kGroupNameSize] = {};
        if (this->GetFilmstrip())
            this->GetFilmstrip()->GetCurrentGroup(group);
        return group;
    }

    // Set before the world sets the toy up.
    static inline std::string filmstrip;
    std::vector<EFoleySound> foley;
};

// A toy drawn as a model of two spheres 40 units apart along its depth, which the tug-toy
// pre-tilt of a quarter turn lays into the screen: sphere 1 is its mouth ball, sphere 0 its
// hand ball.
class ModelToy : public ToySprite {
public:
    static constexpr int kSpheres = 2;

    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        InitOrboSprite(uniqueID, name ? name : "Model", parent, kTypeToy);
        SetVisible(true);
        SetGrabable(true);
        SetAdjValue(kAdjOwnFilmstrip, 1);
        itsModel = std::make_unique<Cordix>(nullptr);
        struct Count : XGloobsDataBase {
            Count() { itsNumGloobs = kSpheres; }
        } count;
        itsModel->LoadCordixFile("\\KboFiles\\Pair\\Pair.crd", &count, 1);
        InitScriptSprite("\\KboFiles\\Pair\\", itsModel.get(), "Pair", 100, parent,
                         kScriptSpriteLight);
        itsMouthBall = 1;
        itsHandBall = 0;
        SetRotationTriple(kTugged, 0, 0, -64);
        // Laid into the screen as its smoothers would leave it, and never tilted back.
        BallState& pose = GetNextBallState();
        pose.preTilt = -64;
        pose.afterTilt = 0;
        pose.afterTiltFixed = 1;
        PlaceAt(XTPoint<int>(300, 300));
    }
    // The model's middle on where.
    void PlaceAt(XTPoint<int> where) {
        XTRect<int> rect;
        GetGloobs()->CenterFrameOnBall(rect, GetNextBallState(), where);
        SetDrawRect(rect, false);
    }
    // Like the ball-model kinds that follow the hand and a tugging pet.
    vlbool Update(vlbool force) override {
        if (!ToySprite::Update(force))
            return false;
        Update3DToy();
        return true;
    }
    void SetMaxStretch(int pixels) { itsMaxStretchDistance = pixels; }
    void SetTugStretch(bool on) { itsTugStretch = on; }
    // Where a sphere appears now.
    XTPoint<int> Sphere(int ball) {
        return GetGloobs()->GetBallPoint(GetNextBallState(), GetDrawRect(), ball);
    }
    int Length() {
        const XTPoint<int> a = Sphere(0);
        const XTPoint<int> b = Sphere(1);
        return static_cast<int>(std::lround(std::hypot(a.x - b.x, a.y - b.y)));
    }

    // The model's files, written once per world.
    static void WriteFiles(PetWorld& world) {
        FrameSetImage set;
        set.sphereCount = kSpheres;
        set.baseSizes[0] = 12;
        set.baseSizes[1] = 12;
        std::vector<FrameImage> group(1);
        group[0].spheres = {{0, 0, -20, 0, 0, 0, 0}, {0, 0, 20, 0, 0, 0, 0}};
        group[0].flags = 3;
        set.groups.push_back(group);
        const auto folder = world.UserRoot() / "KboFiles" / "Pair";
        std::filesystem::create_directories(folder);
        auto write = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
            std::ofstream(folder / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        };
        write("Pair.bhd", BallFrameFile::WriteHeader(set));
        write("Pair0.bdt", BallFrameFile::WriteGroup(set, 0));
        std::ofstream(folder / "Pair.crd")
            << "[Key Balls]\n0\n0\n1\n1\n-1\n-1\n1\n-1\n-1\n-1\n1\n\n"
               "[Default Scales]\n100 100\n\n"
               "[Gloobs Info]\n80 244 0 0 2 0 1 -1\n"
               "140 244 0 0 2 0 1 -1\n\n";
        platform::ForgetMappedPaths();
    }

private:
    std::unique_ptr<Cordix> itsModel;
};

class ToyWorld : public ::testing::Test {
protected:
    ToyWorld() {
        OrboSprite::SetGrabbingSprite(nullptr);
        world.desktop->SetBannerToDisplayNow(Banner());
    }

    template <class Kind>
    RecordingToy<Kind>* Toy(toyart::Kind art, XTPoint<int> where) {
        RecordingToy<Kind>::filmstrip = WriteArt(world, art, "Art" + std::to_string(++itsArt));
        return Place(world.AddToy<RecordingToy<Kind>>("Toy", XTRect<int>(), {}), where);
    }
    // A toy of the kind without a filmstrip, 40 pixels square.
    template <class Kind>
    RecordingToy<Kind>* BareToy(XTPoint<int> where) {
        RecordingToy<Kind>::filmstrip.clear();
        auto* toy = world.AddToy<RecordingToy<Kind>>(
            "Bare", XTRect<int>(where.x - 20, where.y - 20, where.x + 20, where.y + 20), {});
        return toy;
    }
    // The toy's current frame centred on where.
    template <class T>
    T* Place(T* toy, XTPoint<int> where) {
        XTRect<int> r = toy->GetDrawRect();
        if (Filmstrip* strip = toy->GetFilmstrip(); strip && strip->GetCurIndex() >= 0)
            r = strip->GetBounds(strip->GetCurIndex());
        r.Offset(XTPoint<int>(where.x - r.Center().x, where.y - r.Center().y));
        toy->SetDrawRect(r, false);
        return toy;
    }
    ModelToy* Model() {
        if (!itsModelFiles) {
            ModelToy::WriteFiles(world);
            itsModelFiles = true;
        }
        ModelToy* toy = world.AddToy<ModelToy>("Model", XTRect<int>(), {});
        toy->PlaceAt(XTPoint<int>(300, 300));
        return toy;
    }
    StillPet* Dog(XTPoint<int> where) { return world.AddPet<StillPet>(kTypeDog, "Rex", where); }
    StillPet* Cat(XTPoint<int> where) { return world.AddPet<StillPet>(kTypeCat, "Tom", where); }

    // The mouse for the next frames.
    void Mouse(XTPoint<int> at, bool left) { world.SetMouse({at, left}); }

    PetWorld world;

private:
    int itsArt = 0;
    bool itsModelFiles = false;
};

} // namespace toytest
