#pragma once
// The hand cursor on the stage: the grabbing object of whatever the user drags.

#include "creature/OrboSprite.h"

class CursorSprite : public OrboSprite {};

extern CursorSprite* g_CursorSprite;
