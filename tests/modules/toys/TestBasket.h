#pragma once
// The test baskets' class: a wicker basket (kind 1) with room for 20, on the art of its
// kind variant.

#include "playpen/Sprite_Bask.h"
#include "tests/modules/toys/TestToy.h"

class TestBasket : public TestToy<Sprite_Bask> {
public:
    explicit TestBasket(const char* kindVariant)
        : TestToy({kindVariant,
                   kindVariant,
                   1,
                   0.7,
                   {{6, 100}, {7, 40}, {4, 9}, {5, 4}, {16, 20}, {22, 20}, {27, 40}}}) {}
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        TestToy::InitToy(uniqueID, name, parent);
        MakeRoom();
    }
};
