#pragma once
// The four treat boxes: each module's box and its treat share one recipe, told apart by the
// variant letter, the colour, the material and the treat's name. A new box starts with one
// treat on top and makes each next one from its own module's treat class.

#include "playpen/Sprite_TBox.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

struct TreatFlavour {
    const char* boxVariant;   // "TBox_B1"
    const char* treatVariant; // "Trea_B1"
    const char* treatName;    // "Beef Treat"
    int colour;
    int material;
};

ToyRecipe TreatBoxRecipe(const TreatFlavour& flavour);
ToyRecipe TreatRecipe(const TreatFlavour& flavour);

template <const TreatFlavour& Flavour>
class TreatOf : public ModuleToy<Sprite_Trea> {
public:
    TreatOf() : ModuleToy(Recipe()) {}

private:
    static const ToyRecipe& Recipe() {
        static const ToyRecipe recipe = TreatRecipe(Flavour);
        return recipe;
    }
};

template <const TreatFlavour& Flavour, class Treat>
class TreatBoxOf : public ModuleToy<Sprite_TBox> {
public:
    TreatBoxOf() : ModuleToy(Recipe()) {}

    void MakeTreat() override {
        if (Sprite_Trea::AnyLeft())
            OfferTreat(new Treat);
    }

protected:
    void FillKindFields() override { itsAddList.assign(kMaxContents, nullptr); }
    void CloseSetUp() override { MakeTreat(); }

private:
    static const ToyRecipe& Recipe() {
        static const ToyRecipe recipe = TreatBoxRecipe(Flavour);
        return recipe;
    }
};
