#pragma once
// Food (kind 9) and the crumbs that mice break off it. A food module makes its crumbs in
// MakeCrumb while Sprite_Crum::AnyLeft() says there is room for one more.

#include "playpen/ToySprite.h"

#include <string>

class Sprite_Food : public ToySprite {
public:
    Sprite_Food();
    vlbool Update(vlbool force) override;
    // Breaks a crumb off the food and returns it, or null; a mouse that sniffs the food takes
    // the crumb as its new interest.
    virtual OrboSprite* MakeCrumb() = 0;
};

class Sprite_Crum : public ToySprite {
public:
    // No more crumbs than this are alive at once.
    static constexpr int kMaxCrumbs = 5;

    Sprite_Crum();
    ~Sprite_Crum() override;
    vlbool Update(vlbool force) override;
    void UpdateTakeOutStuff() override;
    void UpdateGrabbedStuff() override;
    void UpdateDroppedStuff() override;

    // True while fewer than kMaxCrumbs crumbs are alive.
    static vlbool AnyLeft() { return s_NumCrum < kMaxCrumbs; }
    static int GetNumCrum() { return s_NumCrum; }
    // The set of frame groups the crumb plays: level 0 plays "GrabbedA", level 1 "GrabbedB"...
    int GetFrameLevel() const { return itsFrameLevel; }

private:
    // group ("Grabbed") with the letter of the frame level.
    std::string LevelGroup(const char* group) const;

    int itsFrameLevel = 0;
    static int s_NumCrum;
};
