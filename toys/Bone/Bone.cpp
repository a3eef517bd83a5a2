// The bone, drawn as a sphere model.
#include "playpen/BallModelKinds.h"
#include "toys/common/ModelToy.h"
#include "toys/common/ToyModule.h"

namespace {

// Sound list: thirteen gnawings.
const ToyRecipe kBone = {
    .kindVariant = "Bone_X1",
    .folder = "Bone_X1",
    .kind = 2,
    .friction = 0.68,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Fixed(2, 1), Drawn(6, 55, 65), Drawn(7, 55, 65), Fixed(4, 0), Fixed(5, 3),
                   Drawn(8, 90, 100), Drawn(9, 15, 25), Drawn(16, 90, 100), Drawn(17, 75, 85),
                   Drawn(22, 55, 65), Drawn(27, 15, 25)},
    .foley = {{2, 0, 13}},
    .firstGroup = nullptr, // the filmstrip holds only the shelf and toy-box pictures
};

} // namespace

class Sprite_Bone_X1 : public ModuleModelToy<Sprite_Bone> {
public:
    Sprite_Bone_X1() : ModuleModelToy(kBone) {}
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bone_X1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bone_X1>,
    nullptr,
};
