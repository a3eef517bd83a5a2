#pragma once
// The pot of paint and its brush, the two classes of the English and the French pot. The two
// modules differ only in their texts, the brush's name and the module file from which the
// pot makes its brush; each defines those two constants.

#include "playpen/Sprite_PBru.h"
#include "playpen/Sprite_PCan.h"
#include "toys/common/ToyRecipe.h"

extern const char* const kBrushName;
extern const char* const kOwnModulePath;

class Sprite_PBru_X1 : public ModuleToy<Sprite_PBru> {
public:
    Sprite_PBru_X1();
};

class Sprite_PCan_X1 : public ModuleToy<Sprite_PCan> {
public:
    // The pot's number in the shelf's default toy list, which its brush carries.
    static constexpr int kBrushToyNumber = 20;

    Sprite_PCan_X1();

protected:
    void FillKindFields() override { MakeRoom(); }
    // A new pot makes its brush; a restored one gets it back among its saved contents.
    void CloseSetUp() override;
};
