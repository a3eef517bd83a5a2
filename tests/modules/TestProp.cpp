// A toy module whose objects a screen-saver pet may fetch as props: a paint pot, a paint
// brush, a toy too big to carry, and, at every other index, an object that is no toy.
#include "modules/common/ModuleFrame.h"
#include "playpen/ToyKinds.h"

namespace {

template <class Kind, int kKind, int kSize>
class Prop : public Kind {
public:
    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        this->InitOrboSprite(uniqueID, "Prop", parent, kTypeToy);
        this->SetAdjValue(kAdjKind, kKind);
        this->SetAdjValue(kAdjSize, kSize);
        this->SetDrawRect(XTRect<int>(0, 0, 20, 20), false);
    }
};

XDownload* MakeObject(int index) {
    switch (index) {
    case 0:
        return new Prop<Sprite_PCan, 13, 10>;
    case 1:
        return new Prop<Sprite_PBru, 14, 10>;
    case 2:
        return new Prop<ToySprite, 30, 100>;
    default:
        return nullptr;
    }
}

} // namespace

const ModuleDescriptor kModule = {
    LoadInfoFlag::Installed,
    {"Sprite_PCan_T1", "Sprite_PBru_T1", "Sprite_Huge_T1", "NULL_OBJECT", "NULL_OBJECT"},
    MakeObject,
    nullptr,
};
