#pragma once
// The base of every stage object: its identity (a LoadInfo with a unique id and three
// names), its place in the sprite tree, its rectangles and visibility, and the redraw
// bookkeeping that the stage reads and writes every frame (engine/XStage.h). A lazy sprite
// keeps its own picture in a private port; a dead one is painted into the stage
// background and not redrawn every frame.

#include "engine/XDLink.h"
#include "engine/XDownload.h"
#include "engine/XSound.h"
#include "engine/XStruct.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class XDrawPort;

// How a holder draws the sprites stacked on it; the stage always passes 0.
enum EStackDraw : int32_t { kStackDrawNormal = 0 };

// Where a sprite asks to be put in the drawing order relative to its shuffle sprite.
enum EShuffle : int32_t {
    kShuffleNone = -1,
    kShuffleAbove = 0,        // directly above the target, unless already there
    kShuffleAboveIfBelow = 1, // directly above, only when now below
    kShuffleBelow = 2,        // directly below the target, unless already there
    kShuffleBelowIfAbove = 3, // directly below, only when now above
};

// Rectangles whose four values are all 0 count as empty; overlaps are strict.
namespace stagerect {
inline bool IsEmpty(const XTRect<int>& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}
inline bool Overlap(const XTRect<int>& a, const XTRect<int>& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
// The point lies in the rectangle (right and bottom edges excluded).
inline bool Contains(const XTRect<int>& r, const XTPoint<int>& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// a united with b; an empty one gives the other.
inline XTRect<int> Union(const XTRect<int>& a, const XTRect<int>& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    XTRect<int> u = a;
    return u.Union(b);
}
// The common part, or empty when they do not overlap.
inline XTRect<int> Sect(const XTRect<int>& a, const XTRect<int>& b) {
    if (!Overlap(a, b))
        return {};
    return XTRect<int>(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
}
// Left rounded down and right rounded up to multiples of 4.
inline XTRect<int> Widen4(const XTRect<int>& r) {
    auto down = [](int v) { return v >= 0 ? v & ~3 : -((-v + 3) & ~3); };
    auto up = [](int v) { return v >= 0 ? (v + 3) & ~3 : -((-v) & ~3); };
    return XTRect<int>(down(r.left), r.top, up(r.right), r.bottom);
}
} // namespace stagerect

class XSprite : public XSound, public XSmartObject {
public:
    static constexpr int kHistorySize = 7;
    static constexpr int16_t kFirstFreeID = 100;

    XSprite();
    XSprite(const XSprite&) = delete;
    XSprite& operator=(const XSprite&) = delete;
    ~XSprite() override;

    // ---- identity ---------------------------------------------------------------------
    // Stores the id (made unique), names the sprite, sets its parent and puts it at the
    // back of the stage. False when the stage is full and the sprite stays off it.
    vlbool InitSprite(int16_t uniqueID, const char* name, XSprite* parent);
    LoadInfo& SetLoadInfo(const LoadInfo& info);
    LoadInfo& GetLoadInfo() { return itsLoadInfo; }
    int16_t SetUniqueID(int16_t id);
    int16_t GetUniqueID() const { return itsLoadInfo.uniqueID; }
    // -1 stays -1; an id below 100 or one another stage sprite holds is replaced by the
    // next free one.
    int16_t FixUniqueID();
    const char* SetSName(const char* name);
    const char* SetBName(const char* name);
    const char* SetDName(const char* name);
    const char* GetSName() const { return itsLoadInfo.displayName; }
    const char* GetBName() const { return itsLoadInfo.kindName; }
    const char* GetDName() const { return itsLoadInfo.modulePath; }
    int32_t SetDIndex(int32_t i) { return itsLoadInfo.index = i; }
    int32_t GetDIndex() const { return itsLoadInfo.index; }
    int32_t SetCIndex(int32_t i) { return itsLoadInfo.reserved = i; }
    int32_t GetCIndex() const { return itsLoadInfo.reserved; }

    // ---- links and flags ----------------------------------------------------------------
    XSprite* SetParent(XSprite* p) { return itsParent = p, p; }
    XSprite* GetParent() const { return itsParent; }
    XSprite* SetChild(XSprite* c) { return itsChild = c, c; }
    XSprite* GetChild() const { return itsChild; }
    XSprite* SetShuffleSprite(XSprite* target, EShuffle method);
    void SetShuffleSpriteNull() { SetShuffleSprite(nullptr, kShuffleNone); }
    XSprite* GetShuffleSprite() const { return itsShuffleSprite; }
    EShuffle GetShuffleMethod() const { return itsShuffleMethod; }
    vlbool SetShuffleNeeded(vlbool b) { return itsShuffleNeeded = b; }
    vlbool GetShuffleNeeded() const { return itsShuffleNeeded; }
    vlbool SetShifted(vlbool b) { return itsShifted = b; }
    vlbool GetShifted() const { return itsShifted; }
    vlbool SetStacked(vlbool b) { return itsStacked = b; }
    vlbool GetStacked() const { return itsStacked; }
    vlbool SetIsOrboSprite(vlbool b) { return itsIsOrbo = b; }
    vlbool GetIsOrboSprite() const { return itsIsOrbo; }
    vlbool SetShouldIBeDeleted(vlbool b) { return itsShouldIBeDeleted = b; }
    vlbool GetShouldIBeDeleted() const { return itsShouldIBeDeleted; }
    vlbool SetShouldIZOrderNow(vlbool b) { return itsZOrderNow = b; }
    vlbool GetShouldIZOrderNow() const { return itsZOrderNow; }
    vlbool SetPartialSpriteUpdate(vlbool b) { return itsPartialUpdate = b; }
    vlbool GetParitalSpriteUpdate() const { return itsPartialUpdate; }
    vlbool SetLazy(vlbool b) { return itsLazy = b; }
    vlbool GetLazy() const { return itsLazy; }
    vlbool GetLazyOK() const { return itsLazyOK; }
    vlbool GetJustDrawn() const { return itsJustDrawn; }
    vlbool GetDead() const { return itsDead; }
    vlbool GetIsClone() const { return itsClone; }
    int32_t SetZOrderOffset(int32_t z) { return itsZOrderOffset = z; }
    int32_t GetZOrderOffset() const { return itsZOrderOffset; }
    int32_t GetStageIndex() const { return itsStageIndex; }
    XTPoint<int> GetAimOffset() const { return XTPoint<int>(itsAimOffsetX, itsAimOffsetY); }
    void SetAimOffset(XTPoint<int> p) { itsAimOffsetX = p.x, itsAimOffsetY = p.y; }
    XDrawPort* GetLazyPort() const { return itsLazyPort.get(); }

    // ---- geometry ---------------------------------------------------------------------
    virtual void PreUpdate() {}
    virtual vlbool Update(vlbool) { return true; }
    virtual vlbool SetVisible(vlbool visible);
    virtual vlbool GetVisible() const { return itsVisible; }
    virtual XTRect<int> SetDrawRect(XTRect<int> r);
    virtual XTRect<int> GetDrawRect() const { return itsDrawRect; }
    virtual XTPoint<int> SetDrawPoint(XTPoint<int> p);
    virtual XTPoint<int> GetDrawPoint() const { return itsDrawRect.Center(); }
    virtual XTPoint<int> SetHoldPoint(XTPoint<int> p);
    virtual XTPoint<int> GetHoldPoint() const { return GetDrawPoint(); }
    XTRect<int> SetExtraRect(XTRect<int> r) { return itsExtraRect = r; }
    XTRect<int> GetExtraRect() const { return itsExtraRect; }
    XTRect<int> GetLastDrawRect() const { return itsLastDrawRect; }
    vlbool GetOffScreen() const { return itsOffScreen; }

    // ---- drawing ------------------------------------------------------------------------
    virtual void InitLazySprite(XTRect<int> r);
    virtual void InitDeadSprite() { itsDead = true; }
    virtual void Validate();
    virtual void DrawStacked(XDrawPort* port, EStackDraw mode);
    // Draws the picture laid out for spriteRect into port, touching nothing outside clip.
    virtual void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
                      EStackDraw mode);
    virtual void ProfileDraw() {}
    virtual void DebugDump() {}
    virtual XSprite* Clone(vlbool) { return nullptr; }
    virtual void RestoreFromClone(const XSprite*) {}
    // Called just before the sprite is deleted (DeleteSprite), while every override of the
    // derived classes still stands; a destructor can no longer reach them.
    virtual void PrepareForDelete() {}

    // ---- invalidation -------------------------------------------------------------------
    void Invalidate(const XTRect<int>* r, vlbool erase);
    vlbool IsWhollyInvalid() const { return itsWhollyInvalid; }
    vlbool GetErase() const { return itsErase; }
    XTRect<int> GetPartialRect() const { return itsPartialRect; }

protected:
    // For derived clones: every field from the z-order offset through the history.
    void CloneCopy(const XSprite& source);
    vlbool SetIsClone(vlbool b) { return itsClone = b; }

private:
    friend class XStage;
    void ComputeOffScreen();

    vlbool itsClone = false;
    int32_t itsZOrderOffset = 0;
    int32_t itsStageIndex = 0;
    int32_t itsAimOffsetX = 0;
    int32_t itsAimOffsetY = 0;
    LoadInfo itsLoadInfo;
    vlbool itsOffScreen = false;
    XTRect<int> itsLastDrawRect;
    XTRect<int> itsDrawRect;
    XTRect<int> itsWideLastRect;
    XTRect<int> itsWideDrawRect;
    XTRect<int> itsLastExtraRect;
    XTRect<int> itsExtraRect;
    vlbool itsShouldIBeDeleted = false;
    vlbool itsZOrderNow = false;
    EShuffle itsShuffleMethod = kShuffleNone;
    vlbool itsShuffleNeeded = false;
    vlbool itsIsOrbo = false;
    vlbool itsShifted = false;
    vlbool itsStacked = false;
    vlbool itsWasVisible = false;
    vlbool itsVisible = false;
    vlbool itsLazyOK = false;
    vlbool itsLazy = false;
    vlbool itsDead = false;
    vlbool itsPartialUpdate = false;
    vlbool itsErase = false;
    vlbool itsWhollyInvalid = false;
    XTRect<int> itsPartialRect;
    vlbool itsWasDrawn = false;
    vlbool itsDrawNow = false;
    vlbool itsMarked = false;
    XTRect<int> itsUpdateRect;
    vlbool itsJustDrawn = false;
    int32_t itsHistoryIndex = 0;
    XTRect<int> itsHistory[kHistorySize];
    XTSmartPtr<XSprite*> itsShuffleSprite;
    XTSmartPtr<XSprite*> itsParent;
    XTSmartPtr<XSprite*> itsChild;
    std::unique_ptr<XDrawPort> itsLazyPort;
};

// The smallest id at or above max(start, 100) that no stage sprite and no adopted pet uses.
int16_t GetNewUniqueID(int16_t start);
XSprite* GetSpriteByUniqueID(int16_t id);
// Exact, case-sensitive match of the sprite's own name.
XSprite* GetSpriteByName(const char* name);

// Deletes a sprite the proper way: PrepareForDelete first, then delete.
void DeleteSprite(XSprite* sprite);
