#pragma once
// The program's toy kinds.

#include "playpen/Sprite_Ball.h"
#include "playpen/Sprite_Bask.h"
#include "playpen/Sprite_Bowl.h"
#include "playpen/Sprite_Brus.h"
#include "playpen/Sprite_Chew.h"
#include "playpen/Sprite_Danc.h"
#include "playpen/Sprite_Food.h"
#include "playpen/Sprite_PBru.h"
#include "playpen/Sprite_PCan.h"
#include "playpen/Sprite_Pill.h"
#include "playpen/Sprite_Post.h"
#include "playpen/Sprite_Spra.h"
#include "playpen/Sprite_TBox.h"
#include "playpen/Sprite_Toss.h"
#include "playpen/ToySprite.h"
