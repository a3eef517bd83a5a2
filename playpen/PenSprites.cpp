#include "playpen/PenSprites.h"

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
