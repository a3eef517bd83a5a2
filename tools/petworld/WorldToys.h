#pragma once
// Toys of the headless world: objects of a toy kind on the desktop with whatever adjectives a
// case gives them, without the art, sounds and banners a module's set-up would add.

#include "playpen/ToyKinds.h"
#include "playpen/ToySprite.h"

#include <map>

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
using WorldBasket = WorldToyOf<Sprite_Bask>;
using WorldWand = WorldToyOf<Sprite_Danc>;
using WorldPaintPot = WorldToyOf<Sprite_PCan>;
using WorldPaintBrush = WorldToyOf<Sprite_PBru>;

// Adjective index to value.
using Adjectives = std::map<int, int32_t>;
