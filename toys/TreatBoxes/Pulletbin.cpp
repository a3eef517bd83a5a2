// A box of chicken treats.
#include "toys/TreatBoxes/TreatBox.h"

namespace {
// Shares colour 9 with the beef flavour but has material 20, not 21; static storage lets the
// templates take it by reference.
constexpr TreatFlavour kFlavour = {"TBox_C1", "Trea_C1", "Chicken Treat", 9, 20};
} // namespace

class Sprite_Trea_C1 : public TreatOf<kFlavour> {};
class Sprite_TBox_C1 : public TreatBoxOf<kFlavour, Sprite_Trea_C1> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_TBox_C1", "Sprite_Trea_C1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_TBox_C1, Sprite_Trea_C1>,
    nullptr,
};
