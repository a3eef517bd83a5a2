#pragma once
// The hand cursor on the stage: the grabbing object of whatever the user drags.

#include "orbo/OrboSprite.h"

class CursorSprite : public OrboSprite {
public:
    CursorSprite();
    ~CursorSprite() override;
};

extern CursorSprite* g_CursorSprite;
