#pragma once
// The spray bottle (kind 17) and its mist (kind 18). Each time the user lets go of the bottle
// in the playpen it sprays a puff of mist where it lies; on the mist's third frame whatever
// lies under it is touched: pets learn that they were sprayed (or that a spray went off near
// them), mice take fright, toys get wet, bowls are hurried to regrow and a plant is watered.
// The bottle owns its mist: it updates, hides and deletes it.

#include "playpen/ToySprite.h"

class Sprite_Mist : public ToySprite {
public:
    // The frame of "UsedA" on which the mist touches what lies under it.
    static constexpr int kActingFrame = 2;
    // The mist's area stops this far short of its rectangle's right edge.
    static constexpr int kRightMargin = 30;
    // A pet behind the shelf is shielded while less than this shows of it each way.
    static constexpr int kShieldMargin = 50;
    // Where the mist waits while it is not spraying.
    static constexpr int kParked = -1000;
    static constexpr EAdj kAdjWet = static_cast<EAdj>(11); // 1 once sprayed
    static constexpr int kWaterMaterial = 18;              // a mist of water waters plants
    static constexpr int kWaterStep = 20;

    Sprite_Mist();

    vlbool Update(vlbool force) override;

    // ---- plain members ------------------------------------------------------------------
    // Plays the puff at point (plus the offset), remembering who sprayed.
    void Spray(XTPoint<int> point, OrboSprite* sprayer);
    // Where the mist shows from the bottle's draw point (the module sets it).
    void SetSprayOffset(int x, int y) { itsOffsetX = x, itsOffsetY = y; }
    XTPoint<int> GetSprayOffset() const { return XTPoint<int>(itsOffsetX, itsOffsetY); }
    // Who sprayed last; null once that sprite is gone.
    OrboSprite* GetSprayer() const { return itsSprayer.Get(); }
    // Whether a pet is out of the mist's reach behind the shelf.
    static bool ShieldedByShelf(const OrboSprite& pet);

private:
    // The mist touches everything under area.
    void Act(const XTRect<int>& area);

    XTSmartPtr<OrboSprite*> itsSprayer;
    int itsOffsetX = 0;
    int itsOffsetY = 0;
};

class Sprite_Spra : public ToySprite {
public:
    Sprite_Spra();

    vlbool Update(vlbool force) override;
    void UpdateDroppedStuff() override;
    // In a container the mist waits hidden.
    void AddExtras() override;
    // The mist goes with the bottle.
    vlbool SetShouldIBeDeleted(vlbool b) override;
    void PrepareForDelete() override;

    // ---- plain members ------------------------------------------------------------------
    // The module's set-up hands over the mist it made.
    void SetMist(Sprite_Mist* mist) { itsMist = mist; }
    Sprite_Mist* GetMist() const { return itsMist.Get(); }

private:
    XTSmartPtr<Sprite_Mist*> itsMist;
};
