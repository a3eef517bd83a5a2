#include "playpen/MouseSprite.h"

MouseSprite* g_MouseSprite[2] = {nullptr, nullptr};
