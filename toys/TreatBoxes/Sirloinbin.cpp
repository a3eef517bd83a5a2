// A box of beef treats.
#include "toys/TreatBoxes/TreatBox.h"

namespace {
// The box variant also names the treat's art folder, so the treat's filmstrip is looked for at
// TBox_B1\Trea_B1.flm.
constexpr TreatFlavour kFlavour = {"TBox_B1", "Trea_B1", "Beef Treat", 9, 21};
} // namespace

class Sprite_Trea_B1 : public TreatOf<kFlavour> {};
class Sprite_TBox_B1 : public TreatBoxOf<kFlavour, Sprite_Trea_B1> {};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_TBox_B1", "Sprite_Trea_B1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_TBox_B1, Sprite_Trea_B1>,
    nullptr,
};
