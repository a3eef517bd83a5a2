#pragma once
// The put-away space: objects that leave the playpen for a while without being destroyed
// are given it as parent, hidden and made ungrabbable, and what they were is remembered so
// that they come back exactly. It also holds the switches between the shell's modes, which
// hide or restore the playpen and have the window moved or re-styled.

#include "engine/XDLink.h"
#include "engine/XStage.h"
#include "orbo/OrboSprite.h"

#include <array>

class LimboSprite : public OrboSprite {
public:
    // One entry per stage place: every object on the stage can be put away.
    static constexpr int kHiddenEntries = XStage::kMaxSprites;

    LimboSprite();
    ~LimboSprite() override;

    // Sets itself up and makes the title, the adoption centre and the toy box, which live
    // here while their modes are not active.
    void InitLimboSprite(int16_t id, const char* name, XSprite* parent);
    using OrboSprite::Draw;
    // Draws nothing: it only frames the others.
    void Draw(const XTRect<int>&, const XTRect<int>&, XDrawPort*, EStackDraw) override {}
    // Puts an object here with no memory of what it was: hidden and ungrabbable.
    void AddSprite(OrboSprite* sprite, OrboSprite* other) override;
    // Gives an object back to the desktop, visible and grabbable.
    virtual void RemSprite(OrboSprite* sprite);

    // Puts one object away with memory; does nothing when the table is full.
    void AddSpriteToLimbo(OrboSprite* sprite);
    void HidePlaypenForAdopt();
    void HidePlaypenForToyBox();
    void HidePlaypenForScreenSaver();
    // Every object put away by a hide comes back as it was; a pet that was leaving through
    // the pet door leaves for good.
    void RestorePlaypen();

    // The mode switches the shell carries out; each does nothing from a mode it doesn't
    // handle.
    void ToShlModePen();
    void ToShlModeFul();
    void ToShlModeAdp();
    void ToShlModeToy();
    void ToShlModeSSv();
    void CleanUpForShutDown();
    void ResetAllPets();
    void ResetAllMice();

    vlbool IsPlaypenHidden() const { return itsPlaypenHidden; }
    // What entry i holds (null when empty), for the tests and the debug windows.
    OrboSprite* GetHiddenSprite(int i) const {
        return i >= 0 && i < kHiddenEntries ? itsHidden[i] : nullptr;
    }

private:
    // Walks the stage and puts away the desktop's objects that chosen picks.
    template <class Choose>
    vlbool HidePlaypen(Choose chosen, vlbool skipMarked);
    void HideEntry(int i, OrboSprite* sprite);
    // The adoption centre and the toy box share one way in.
    void ToShlModeAdpOrToy(int mode);

    // Lasting references: an object destroyed while put away leaves its entry empty, and a
    // parent destroyed meanwhile gives the object back to the desktop.
    std::array<XTSmartPtr<OrboSprite*>, kHiddenEntries> itsHidden;
    std::array<XTSmartPtr<XSprite*>, kHiddenEntries> itsSavedParent;
    std::array<vlbool, kHiddenEntries> itsSavedVisible{};
    std::array<vlbool, kHiddenEntries> itsSavedGrabable{};
    // The title, the adoption centre and the toy box, which it made and deletes.
    std::array<XTSmartPtr<OrboSprite*>, 3> itsResidents;
    XTPoint<int> itsSavedShelfPoint;
    int itsSavedShelfSize = 0;
    vlbool itsPlaypenHidden = false;
};

extern LimboSprite* g_LimboSprite;
