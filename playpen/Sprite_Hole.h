#pragma once
// The hole in the playpen floor that digging pets make and bury toys in. Its depth, 0 to
// 100, is adjective 6: each digging stroke deepens it by 3, each filling stroke makes it 6
// shallower, and it shows the frame of "UsedA" for its depth. From a depth of 80 it takes in
// up to 50 toys dropped on it, the last one on top, and gives back only the top one.

#include "playpen/ToySprite.h"

class Sprite_Hole : public ToySprite {
public:
    static constexpr int kMaxBuried = 50;
    static constexpr int kBuryDepth = 80;
    static constexpr int kFullDepth = 100;
    static constexpr int kDigStroke = 3;
    static constexpr int kFillStroke = 6;
    // A hole no deeper than this is not drawn.
    static constexpr int kShallowest = 2;
    static constexpr const char* kFilmstrip = "\\Art\\Sprites\\Plunx\\Hole\\Hole.flm";

    Sprite_Hole();
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override;
    vlbool Update(vlbool force) override;
    void UpdateRects(vlbool) override;
    EDropped DroppedOn(OrboSprite* sprite) override;
    void AddSprite(OrboSprite* sprite, OrboSprite* from) override;
    void RemSprite(OrboSprite* sprite, OrboSprite* to) override;
    void ShelveContents() override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    // A restored hole is no longer new: its buried toys come back into it.
    void LoadToys() override;

    // One stroke deeper or shallower; true when the hole is now fully dug, or filled.
    vlbool Dig(vlbool deeper);
    int GetDepth() const { return GetAdjValue(kAdjSize); }
    // The buried toy on top, or null.
    OrboSprite* GetTop() const;
    vlbool GetFresh() const { return itsFresh; }

private:
    // The "UsedA" frame for the depth is the next one shown.
    void ShowDepth();

    int itsFresh = 1;     // until the first update, what is dropped in goes to the shelf
    int itsShowDepth = 1; // the next update shows the frame for the depth
    int itsLastFrame = 0; // frames of "UsedA" minus one
};
