#pragma once
// The pot of paint (kind 14): holds its brush (Sprite_PBru), offers a menu of colour swatches
// on a right click and tints itself and the brush in it with the colour chosen. Touching a pet
// with its edge paints as the brush does. It shows the brush inside through its own frames
// ("GrabbedB", "DroppedB", "RestingB" and the shelf's "InShelfE" to "InShelfH").

#include "playpen/ToySprite.h"

namespace platform {
struct MenuItem;
}

class Sprite_PCan : public ToySprite {
public:
    // The shelf puts a brush (kind 13) back into the pot.
    static constexpr int kTakesInKind = 13;
    // Frames the pot waits after a stroke before it paints again.
    static constexpr int kPaintDelay = 14;
    // The swatches' command ids start here.
    static constexpr int kFirstColorCommand = 100;

    Sprite_PCan();
    ~Sprite_PCan() override;

    // ---- replaced operations ------------------------------------------------------------
    vlbool Update(vlbool force) override;
    void UpdateTakeOutStuff() override;
    void UpdateGrabbedStuff() override;
    void UpdateDroppedStuff() override;
    void UpdateRects(vlbool redrawSpots) override;
    EDropped DroppedOn(OrboSprite* s) override;
    void AddSprite(OrboSprite* sprite, OrboSprite* from) override;
    void RemSprite(OrboSprite* sprite, OrboSprite* to) override;
    vlbool GetSpaceInside() override { return itsAddSize == 0; }
    vlbool SetGrabable(vlbool b) override;
    void SetUsed(OrboSprite* user) override;
    // The colour menu, shown by the shell after the frame.
    void PreUpdateRightClick() override;
    int FindInShelfIndex(int frameSet) override;

    // ---- operations of this class, in slot order ----------------------------------------
    virtual int SetColor(int colour);
    virtual int GetColor() { return itsColor; }
    virtual void Paint();

    // ---- plain members ------------------------------------------------------------------
    // The brush in the pot, or null.
    OrboSprite* GetContent() const { return itsAddSize > 0 ? itsAddList[0] : nullptr; }
    int GetPaintDelay() const { return itsPaintDelay; }
    // Room for the brush, as a module's set-up gives it.
    void MakeRoom() { itsAddList.assign(1, nullptr); }
    // The swatch menu the last right click built (its items carry ids 100 + colour).
    static platform::MenuItem& ColorMenu();

private:
    // Redraws the pot, its holder unless that is the desktop, and the shelf's spots.
    void RedrawWithHolder();
    // "GrabbedB" while the brush is in, "GrabbedA" while empty.
    const char* Group(const char* empty, const char* full) const {
        return itsAddSize > 0 ? full : empty;
    }

    vlbool itsLoadColor = true;
    int itsPaintDelay = 0;
    int itsColor = 7;
};
