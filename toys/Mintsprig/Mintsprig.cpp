// A pot of catnip: a plant eaten in five stages that regrows, whose shelf picture shows how
// far it has been eaten, drawn without the bowls' front rim.
#include "engine/Xflmstrp.h"
#include "playpen/Sprite_Bowl.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

#include <cstdlib>

namespace {

// Sound list: 0 pot put down, 1–2 catnip.
const ToyRecipe kPlant = {
    .kindVariant = "Bowl_N1",
    .folder = "Bowl_N1",
    .kind = 3,
    .friction = 0.70,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 75, 85), Drawn(7, 55, 65), Fixed(4, 3), Fixed(5, 17), Drawn(8, 75, 85),
                   Drawn(9, 75, 85), Drawn(12, 90, 100)},
    .foley = {{0, 1, 1, FoleyWhen::JustTakenOut}, {1, 0}, {6, 2}},
};

constexpr const char* kShelfGroups[] = {"InShelfA", "InShelfB", "InShelfC", "InShelfD"};

} // namespace

class Sprite_Bowl_N1 : public ModuleToy<Sprite_Bowl> {
public:
    Sprite_Bowl_N1() : ModuleToy(kPlant) {}

    // The pet's mouth goes to the near side of the pot, a quarter of its turn from facing it.
    XTPoint<int> GetEatOffset(int angle) override {
        int x;
        if (std::abs(angle) <= 64)
            x = -(angle / 4);
        else if (angle > 64)
            x = (angle - 128) / 4;
        else
            x = (angle + 128) / 4;
        return XTPoint<int>(x, GetDrawRect().top - GetDrawPoint().y + 5);
    }
    int FindInShelfIndex(int set) override {
        Filmstrip* strip = GetFilmstrip();
        if (!strip || set < 0 || set >= static_cast<int>(std::size(kShelfGroups)))
            return -1;
        const int first = strip->GetCommentIndex(kShelfGroups[set]);
        return first < 0 ? -1 : first + GetStage();
    }
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override {
        OrboSprite::Draw(clip, spriteRect, port, mode);
    }

protected:
    void FillKindFields() override {
        itsStageCount = 5;
        itsRegrows = true;
        itsBite = 10;
        itsRegrowInterval = 1000;
    }
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Bowl_N1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Bowl_N1>,
    nullptr,
};
