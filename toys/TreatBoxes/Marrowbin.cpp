// A box of bone-shaped treats.
#include "toys/TreatBoxes/TreatBox.h"

namespace {
// The last two numbers are colour and material: box and treat both get adjective 4 set to 0 and
// adjective 5 to 3.
constexpr TreatFlavour kFlavour = {"TBox_O1", "Trea_O1", "Bone Treat", 0, 3};
} // namespace

class Sprite_Trea_O1 : public TreatOf<kFlavour> {};
class Sprite_TBox_O1 : public TreatBoxOf<kFlavour, Sprite_Trea_O1> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_TBox_O1", "Sprite_Trea_O1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_TBox_O1, Sprite_Trea_O1>,
    nullptr,
};
