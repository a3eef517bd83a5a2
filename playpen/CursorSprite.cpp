#include "playpen/CursorSprite.h"

CursorSprite* g_CursorSprite = nullptr;
