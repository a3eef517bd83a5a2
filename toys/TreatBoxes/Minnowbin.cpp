// A box of fish treats.
#include "toys/TreatBoxes/TreatBox.h"

namespace {
constexpr TreatFlavour kFlavour = {"TBox_F1", "Trea_F1", "Fish Treat", 4, 22};
} // namespace

class Sprite_Trea_F1 : public TreatOf<kFlavour> {};
class Sprite_TBox_F1 : public TreatBoxOf<kFlavour, Sprite_Trea_F1> {};

// Index 0 makes the box and index 1 a single treat; the box itself makes its treats with new, not
// through this index.
const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_TBox_F1", "Sprite_Trea_F1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_TBox_F1, Sprite_Trea_F1>,
    nullptr,
};
