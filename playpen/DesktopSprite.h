#pragma once
// The root of the playpen: every object that lies in the playpen has the desktop as parent.
// It makes the playpen's interface sprites when it is set up, and keeps every object inside
// the playpen after the window changes.

#include "orbo/OrboSprite.h"

class DesktopSprite : public OrboSprite {
public:
    DesktopSprite();
    ~DesktopSprite() override;

    // Sets itself up and makes the hand cursor and the supply shelf, then brings back the
    // toys that lay in the playpen at the last exit.
    void InitDesktopSprite(int16_t id, const char* name, XSprite* parent);
    using OrboSprite::Draw;
    // Draws nothing: it only frames the others.
    void Draw(const XTRect<int>&, const XTRect<int>&, XDrawPort*, EStackDraw) override {}
    // Takes an object into the playpen (the title, the adoption centre, the toy box, a toy out
    // of a container): the desktop becomes its parent, it shows and is sorted anew, and it
    // brings its companions along.
    void AddSprite(OrboSprite* sprite, OrboSprite* helper) override;

    // Every visible object on the stage is put back inside the playpen.
    void ClipEverythingToPlaypen();
    // The wand's pom-pom, when nothing holds it, reacts to the window having changed.
    void BumpEverythingInPlaypen();
};

extern DesktopSprite* g_DesktopSprite;
