#pragma once
// Treat boxes (kind 20) and their treats (kind 21). A box always offers one treat on top: the
// user lifts it out and the box makes the next at once. A treat dropped back on a box is
// swallowed; when that leaves the box empty, the box waits a frame before making another,
// and other empty boxes wait until it has. No more than 40 treats are alive in the playpen.
// Each treat-box module supplies its treat class and MakeTreat.

#include "playpen/ToySprite.h"

class Sprite_Trea : public ToySprite {
public:
    static constexpr int kMaxTreats = 40;

    Sprite_Trea();
    ~Sprite_Trea() override;
    vlbool Update(vlbool force) override;

    // True while fewer than kMaxTreats treats are alive.
    static vlbool AnyLeft() { return s_TreaNum < kMaxTreats; }
    static int GetTreaNum() { return s_TreaNum; }

private:
    static int s_TreaNum;
};

class Sprite_TBox : public ToySprite {
public:
    static constexpr int kMaxContents = 40;
    // The height of the area on top in which the contents sit, on the shelf and elsewhere.
    static constexpr int kInsideHeightOnShelf = 20;
    static constexpr int kInsideHeight = 25;

    Sprite_TBox();
    ~Sprite_TBox() override;

    // ---- replaced operations --------------------------------------------------------------
    void PreUpdate() override;
    vlbool Update(vlbool force) override;
    void UpdateRects(vlbool placeContents) override;
    EDropped DroppedOn(OrboSprite* s) override;
    void AddSprite(OrboSprite* sprite, OrboSprite* from) override;
    void RemSprite(OrboSprite* sprite, OrboSprite* to) override;
    vlbool SetGrabable(vlbool b) override;

    // ---- operations of this class, in slot order ------------------------------------------
    // Makes the module's treat and puts it on top (TakeIn) while Sprite_Trea::AnyLeft().
    virtual void MakeTreat() = 0;

    // ---- plain members --------------------------------------------------------------------
    // The box that makes the next treat after one was dropped back into it, if any.
    static Sprite_TBox* GetTreaMine() { return s_TreaMine; }
    static vlbool GetTreaMake() { return s_TreaMake; }
    OrboSprite* GetTop();

protected:
    // What every module's MakeTreat does with its new treat: sets it up on the box's modules
    // and offers it on top. A treat whose art fails is left out (the maker warns of it).
    void OfferTreat(ToySprite* treat);
    // Puts a new treat (or any fitting sprite) on top of the contents, hidden and held by its
    // grab rectangle over the box's opening; false, with nothing changed, when the box is full.
    vlbool TakeIn(OrboSprite* sprite);
    // Redraws the box, and the shelf's spots when it lies on the shelf.
    void Redraw();

private:
    int Room() const;
    vlbool OnShelf() const;
    // The area on top in which the contents sit.
    XTRect<int> InsideOf() const;
    void CentreContents();

    static Sprite_TBox* s_TreaMine;
    static vlbool s_TreaMake;
};
