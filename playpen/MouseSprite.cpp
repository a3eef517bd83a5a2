/*
 * Keeps the two mouse slots and the matching pen roles filled, and carries out what mist and paint
 * do to a mouse.
 */
#include "playpen/MouseSprite.h"

#include "creature/XGloobs.h"

MouseSprite* g_MouseSprite[2] = {nullptr, nullptr};

void SetMouseSprite(int index, MouseSprite* mouse) {
    if (index < 0 || index > 1)
        return;
    g_MouseSprite[index] = mouse;
    SetPenSprite(index == 0 ? PenRole::FirstMouse : PenRole::SecondMouse, mouse);
}

// Clears whichever slot still points here, so neither global outlives its mouse.
MouseSprite::~MouseSprite() {
    for (int i = 0; i < 2; ++i)
        if (g_MouseSprite[i] == this)
            g_MouseSprite[i] = nullptr;
}

void MouseSprite::TakeFright() {
    SetDrive(kDriveFear, 100);
    EndControlSprite();
}

void MouseSprite::TakePaint(int colour) {
    if (XGloobs* gloobs = GetGloobs())
        gloobs->SetGroupBallColor(kPaintGroup, colour);
}
