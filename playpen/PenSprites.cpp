#include "playpen/PenSprites.h"

DesktopSprite* g_DesktopSprite = nullptr;
LimboSprite* g_LimboSprite = nullptr;
ShelfSprite* g_ShelfSprite = nullptr;
