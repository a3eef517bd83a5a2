#pragma once
// The basket (kind 1): holds up to 20 toys and pets, draws them stacked inside itself and
// then its own front over them, so that they sit in it. Every group of its filmstrip is
// followed by a group of the same length holding the front for each frame. Put on the shelf
// it gives its contents back; pets jump in by its two reference points.

#include "playpen/ToySprite.h"

#include <string>

class Sprite_Bask : public ToySprite {
public:
    static constexpr int kMaxContents = 20;
    // The area the contents sit in, below the draw rectangle's top.
    static constexpr int kInsideTop = 55;
    static constexpr int kInsideBottom = 95;
    // How far a toy is kept from the sides and how deep it may sit below the inside's top.
    static constexpr int kToyMargin = 20;
    // Only the rim, this high, takes the hand.
    static constexpr int kGrabHeight = 55;

    Sprite_Bask();

    // ---- replaced operations --------------------------------------------------------------
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    void UpdateTakeOutStuff() override;
    void UpdateRects(vlbool placeContents) override;
    EDropped DroppedOn(OrboSprite* s) override;
    void AddSprite(OrboSprite* sprite, OrboSprite* from) override;
    void RemSprite(OrboSprite* sprite, OrboSprite* to) override;
    void AddExtras() override;
    void ShelveContents() override;
    vlbool SetGrabable(vlbool b) override;

    // ---- operations of this class, in slot order ------------------------------------------
    // Where a pet sits in the basket: the draw point 50 pixels down.
    virtual XTPoint<int> GetInBasketPoint();
    // The middle of the rim: the draw point 10 pixels down.
    virtual XTPoint<int> GetCenterLipPoint();

    // ---- plain members --------------------------------------------------------------------
    // A pet gets in by itself (jumping in, or dropped by the hand above the basket): the
    // basket never takes one dropped on it, since the pet decides whether it fits. False
    // when the basket is full or already holds it.
    vlbool TakePet(OrboSprite* pet);
    // How many contents are drawn live rather than from a cached picture.
    int GetLiveContents() const { return itsLiveContents; }

protected:
    // A module's set-up gives the basket room for its contents.
    void MakeRoom() { itsAddList.assign(kMaxContents, nullptr); }

private:
    int Room() const;
    void Take(OrboSprite* sprite);
    OrboSprite* Content(int i) const { return itsAddList[static_cast<size_t>(i)]; }
    // Moves a toy into the inside, clear of the sides and not too deep.
    void KeepInside(OrboSprite* toy);
    // Each content drawn just above the one before it, the first above the basket.
    void StackContents();
    // The basket draws from its cached picture only while nothing inside is drawn live.
    void AllowCache();
    // The front frame for the frame shown, or -1 (a filmstrip without fronts is warned of once).
    int FrontFrame();

    int itsLiveContents = 0;
    // Where the draw rectangle was when the contents last followed it.
    XTPoint<int> itsContentsOrigin;
    vlbool itsOriginKnown = false;
    vlbool itsFrontsWarned = false;
};
