/*
 * Keeps g_ToyBoxSprite on the newest toy box; an older one's destructor leaves it alone.
 */
#include "playpen/PenSprites.h"

ToyBoxSprite* g_ToyBoxSprite = nullptr;

namespace {

template <class T>
void Forget(T*& global, T* self) {
    if (global == self)
        global = nullptr;
}

} // namespace

ToyBoxSprite::ToyBoxSprite() {
    g_ToyBoxSprite = this;
}

ToyBoxSprite::~ToyBoxSprite() {
    Forget(g_ToyBoxSprite, this);
}
