#pragma once
// Toys of the headless world: objects of a toy kind on the desktop with whatever adjectives a
// case gives them, without the art, sounds and banners a module's set-up would add.

#include "playpen/BallModelKinds.h"
#include "playpen/Sprite_Dirt.h"
#include "playpen/Sprite_PPom.h"
#include "playpen/ToyKinds.h"
#include "playpen/ToySprite.h"

#include <map>
#include <string_view>

// Sets up any toy of the world: an object of type toy on the desktop.
template <class Base>
class WorldToyOf : public Base {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        this->InitOrboSprite(uniqueID, name ? name : "Toy", parent, kTypeToy);
    }
};

using WorldToy = WorldToyOf<ToySprite>;
using WorldBowl = WorldToyOf<Sprite_Bowl>;
// A bowl of five helpings of 20, as a food bowl module's set-up fills it.
class WorldFoodBowl : public WorldBowl {
public:
    WorldFoodBowl() {
        itsStageCount = 5;
        itsBite = 20;
    }
};
// A basket with room for its contents, as a basket module's set-up gives it.
class WorldBasket : public WorldToyOf<Sprite_Bask> {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        WorldToyOf<Sprite_Bask>::InitToy(uniqueID, name, parent);
        MakeRoom();
    }
};
// A pot with room for its brush, as a paint module's set-up gives it.
class WorldPaintPot : public WorldToyOf<Sprite_PCan> {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        WorldToyOf<Sprite_PCan>::InitToy(uniqueID, name, parent);
        MakeRoom();
    }
};
using WorldPaintBrush = WorldToyOf<Sprite_PBru>;
// A spray bottle with its mist (hidden, parked off the screen) made beside it.
class WorldSprayBottle : public WorldToyOf<Sprite_Spra> {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        WorldToyOf<Sprite_Spra>::InitToy(uniqueID, name, parent);
        SetAdjValue(kAdjKind, 17);
        auto* mist = new WorldToyOf<Sprite_Mist>;
        mist->InitToy(GetNewUniqueID(GetUniqueID()), "Mist", this);
        mist->SetAdjValue(kAdjKind, 18);
        mist->SetVisible(false);
        mist->SetDrawPoint(XTPoint<int>(Sprite_Mist::kParked, Sprite_Mist::kParked), false);
        mist->SetShuffleSprite(this, kShuffleAbove);
        SetMist(mist);
    }
};
using WorldDisc = WorldToyOf<Sprite_Toss>;

// The wand as its module sets it up, without art: grabbable, with its pom-pom (20 pixels
// square, hidden until the wand shows it) made beside it.
class WorldWand : public Sprite_Danc {
public:
    static constexpr int kPomPomSize = 20;
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        InitOrboSprite(uniqueID, name ? name : "Wand", parent, kTypeToy);
        SetVisible(true);
        SetGrabable(true);
        SetAdjValue(kAdjKind, 6);
        auto* pom = new WorldToyOf<Sprite_PPom>;
        pom->InitToy(GetNewUniqueID(GetUniqueID()), "Pom-Pom", this);
        pom->SetVisible(false);
        pom->SetGrabable(true);
        pom->SetAdjValue(kAdjKind, 7);
        pom->SetDrawRect(XTRect<int>(0, 0, kPomPomSize, kPomPomSize), false);
        SetPomPom(pom);
        pom->SetShuffleSprite(this, kShuffleAbove);
    }
};

// A toy drawn as a sphere model (Sprite_Bone, Sprite_Stic, Sprite_Milk, Sprite_Tugs) as its
// module sets it up, on the program's model and scripts, without a filmstrip.
template <class Kind>
class WorldModelToyOf : public Kind {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        this->InitOrboSprite(uniqueID, name ? name : Kind::kName, parent, kTypeToy);
        this->SetVisible(true);
        this->SetGrabable(true);
        this->SetAdjValue(kAdjKind, kKinds.at(Kind::kName));
        this->SetAdjValue(kAdjOwnFilmstrip, 1);
        this->LoadModel(Kind::kFolder, Kind::kName);
    }
    // The posed model's key sphere on where.
    void PlaceAt(XTPoint<int> where) {
        XTRect<int> rect;
        this->GetGloobs()->CenterFrameOnBall(rect, this->GetNextBallState(), where);
        this->SetDrawRect(rect, false);
    }

private:
    static inline const std::map<std::string_view, int> kKinds = {
        {"Bone", 2}, {"Stic", 19}, {"Milk", 12}, {"Tugs", 23}};
};

using WorldBone = WorldModelToyOf<Sprite_Bone>;
using WorldStick = WorldModelToyOf<Sprite_Stic>;
using WorldBottle = WorldModelToyOf<Sprite_Milk>;
using WorldTugToy = WorldModelToyOf<Sprite_Tugs>;
// The dirt sets itself up: it is the program's own.
using WorldDirt = Sprite_Dirt;

// Adjective index to value.
using Adjectives = std::map<int, int32_t>;
