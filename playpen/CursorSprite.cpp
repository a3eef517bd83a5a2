#include "playpen/CursorSprite.h"

#include "orbo/PenLinks.h"

CursorSprite* g_CursorSprite = nullptr;

CursorSprite::CursorSprite() {
    g_CursorSprite = this;
    SetPenSprite(PenRole::Cursor, this);
}

CursorSprite::~CursorSprite() {
    if (g_CursorSprite == this)
        g_CursorSprite = nullptr;
}
