#include "playpen/PenSprites.h"

ShelfSprite* g_ShelfSprite = nullptr;
AdoptSprite* g_AdoptSprite = nullptr;
TitleSprite* g_TitleSprite = nullptr;
ToyBoxSprite* g_ToyBoxSprite = nullptr;

namespace {

template <class T>
void Forget(T*& global, T* self) {
    if (global == self)
        global = nullptr;
}

} // namespace

ShelfSprite::ShelfSprite() {
    g_ShelfSprite = this;
    SetPenSprite(PenRole::Shelf, this);
}

ShelfSprite::~ShelfSprite() {
    Forget(g_ShelfSprite, this);
}

void ShelfSprite::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite)
        return;
    sprite->SetParent(this);
    sprite->AddExtras();
    UpdateRects(true);
}

void ShelfSprite::UpdateRects(vlbool redrawSpots) {
    if (redrawSpots)
        ++itsSpotRedraws;
}

AdoptSprite::AdoptSprite() {
    g_AdoptSprite = this;
}

AdoptSprite::~AdoptSprite() {
    Forget(g_AdoptSprite, this);
}

TitleSprite::TitleSprite() {
    g_TitleSprite = this;
}

TitleSprite::~TitleSprite() {
    Forget(g_TitleSprite, this);
}

ToyBoxSprite::ToyBoxSprite() {
    g_ToyBoxSprite = this;
}

ToyBoxSprite::~ToyBoxSprite() {
    Forget(g_ToyBoxSprite, this);
}
