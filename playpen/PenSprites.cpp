#include "playpen/PenSprites.h"

DesktopSprite* g_DesktopSprite = nullptr;
LimboSprite* g_LimboSprite = nullptr;
ShelfSprite* g_ShelfSprite = nullptr;
AdoptSprite* g_AdoptSprite = nullptr;

namespace {

template <class T>
void Forget(T*& global, T* self) {
    if (global == self)
        global = nullptr;
}

} // namespace

DesktopSprite::DesktopSprite() {
    g_DesktopSprite = this;
    SetPenSprite(PenRole::Desktop, this);
}

DesktopSprite::~DesktopSprite() {
    Forget(g_DesktopSprite, this);
}

void DesktopSprite::AddSprite(OrboSprite* sprite, OrboSprite*) {
    if (!sprite)
        return;
    sprite->SetGrabNull();
    if (sprite->GetParent() != this)
        sprite->SetParent(this);
    sprite->SetVisible(true);
    sprite->SetShouldIZOrderNow(true);
    // Companions (a wand's pom-pom) come along.
    sprite->AddExtras();
}

LimboSprite::LimboSprite() {
    g_LimboSprite = this;
    SetPenSprite(PenRole::Limbo, this);
}

LimboSprite::~LimboSprite() {
    Forget(g_LimboSprite, this);
}

ShelfSprite::ShelfSprite() {
    g_ShelfSprite = this;
    SetPenSprite(PenRole::Shelf, this);
}

ShelfSprite::~ShelfSprite() {
    Forget(g_ShelfSprite, this);
}

AdoptSprite::AdoptSprite() {
    g_AdoptSprite = this;
}

AdoptSprite::~AdoptSprite() {
    Forget(g_AdoptSprite, this);
}
