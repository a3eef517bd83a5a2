/*
 * Keeps a sprite's identity, position and redraw state in step with the one global stage. A change
 * of place or visibility updates the rectangles, then marks the sprite invalid for the stage to
 * redraw; Validate later records the drawn place as the last one. Dead sprites need one more step,
 * a repaint of the background over both their last and their present place. Ids are checked
 * against the stage's list whenever they are set, and a taken one is replaced through
 * GetNewUniqueID. Most of this also works with no stage, in which case the stage steps are
 * skipped.
 */
#include "engine/XSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XPath.h"
#include "engine/XStage.h"
#include "engine/XTrace.h"

#include <cstring>

XSprite::XSprite() {
    itsLoadInfo.InitLoadInfo();
}

XSprite::~XSprite() {
    // A clone leaves the stage's list alone, even though CloneCopy gave it the stage index of its
    // source.
    if (!itsClone && XStage::theirStage)
        XStage::theirStage->RemSprite(this);
}

vlbool XSprite::InitSprite(int16_t uniqueID, const char* name, XSprite* parent) {
    itsLoadInfo.uniqueID = uniqueID;
    FixUniqueID();
    SetSName(name);
    SetParent(parent);
    // Without a stage the answer is false, but the id, name and parent set above remain.
    if (!XStage::theirStage)
        return false;
    return XStage::theirStage->AddSprite(this);
}

LoadInfo& XSprite::SetLoadInfo(const LoadInfo& info) {
    itsLoadInfo = info;
    // Texts from a file or a module are terminated here whatever they held.
    itsLoadInfo.displayName[LoadInfo::kTextSize - 1] = '\0';
    itsLoadInfo.kindName[LoadInfo::kTextSize - 1] = '\0';
    itsLoadInfo.modulePath[LoadInfo::kTextSize - 1] = '\0';
    // The stored id may now differ from the one in info, so callers should read it from the
    // result.
    FixUniqueID();
    return itsLoadInfo;
}

int16_t XSprite::SetUniqueID(int16_t id) {
    itsLoadInfo.uniqueID = id;
    return FixUniqueID();
}

int16_t XSprite::FixUniqueID() {
    int16_t id = itsLoadInfo.uniqueID;
    if (id == -1)
        return id;
    // Every id below 100 except -1 is replaced without a search: 5 leads to the first free id from
    // 100 up, while a taken 150 leads to the first from 150 up. Only stage sprites are compared
    // here, so an id held just by an adopted pet is kept.
    bool clash = id < kFirstFreeID;
    if (!clash && XStage::theirStage) {
        XSprite* const* list = XStage::theirStage->GetSpriteList();
        for (int i = 0; i < XStage::theirStage->GetSpriteNum() && !clash; ++i)
            clash = list[i] != this && list[i]->GetUniqueID() == id;
    }
    if (clash) {
        // A clash with itself would find the old id taken, so the sprite steps aside first.
        itsLoadInfo.uniqueID = -1;
        itsLoadInfo.uniqueID = GetNewUniqueID(std::max<int16_t>(id, kFirstFreeID));
    }
    return itsLoadInfo.uniqueID;
}

const char* XSprite::SetSName(const char* name) {
    BoundedStrCopy(itsLoadInfo.displayName, name ? name : "", LoadInfo::kTextSize);
    return itsLoadInfo.displayName;
}

const char* XSprite::SetBName(const char* name) {
    BoundedStrCopy(itsLoadInfo.kindName, name ? name : "", LoadInfo::kTextSize);
    return itsLoadInfo.kindName;
}

const char* XSprite::SetDName(const char* name) {
    BoundedStrCopy(itsLoadInfo.modulePath, name ? name : "", LoadInfo::kTextSize);
    return itsLoadInfo.modulePath;
}

XSprite* XSprite::SetShuffleSprite(XSprite* target, EShuffle method) {
    // A null target always clears the method too, so no shuffle order is left without a sprite to
    // refer to.
    itsShuffleMethod = target ? method : kShuffleNone;
    itsShuffleSprite = target;
    return target;
}

vlbool XSprite::SetVisible(vlbool visible) {
    Invalidate(nullptr, false);
    vlbool was = itsVisible;
    itsVisible = visible;
    // A dead sprite lives in the background, so hiding it has to clear it from there.
    if (itsDead && was && !visible && XStage::theirStage)
        XStage::theirStage->RepaintBackground(stagerect::Union(itsLastDrawRect, itsDrawRect));
    return visible;
}

void XSprite::ComputeOffScreen() {
    // Overlap is strict, so a sprite that merely touches the edge is off screen: on a screen 800
    // wide, a left edge of 800 fails the test 800 < 800.
    itsOffScreen = !stagerect::Overlap(itsDrawRect, GetTheScreenRect());
}

XTRect<int> XSprite::SetDrawRect(XTRect<int> r) {
    itsDrawRect = r;
    ComputeOffScreen();
    Invalidate(nullptr, false);
    // The last drawn place is included because the old picture is still in the background there.
    if (itsDead && XStage::theirStage)
        XStage::theirStage->RepaintBackground(stagerect::Union(itsLastDrawRect, r));
    return r;
}

XTPoint<int> XSprite::SetDrawPoint(XTPoint<int> p) {
    // The centre truncates towards zero, so a plain offset can miss by one on the
    // negative side; the rectangle is nudged until its centre is p.
    XTPoint<int> centre = itsDrawRect.Center();
    // With a rectangle from 0 to 5 the centre is 2. Moving it to -3 offsets by -5, giving -5 to 0
    // with a centre of -2. The loop below shifts once more to -6 to -1, whose centre is -3.
    itsDrawRect.Offset(p - centre);
    for (int step = 0; step < 2 && itsDrawRect.Center().x != p.x; ++step)
        itsDrawRect.Offset(XTPoint<int>(itsDrawRect.Center().x > p.x ? -1 : 1, 0));
    for (int step = 0; step < 2 && itsDrawRect.Center().y != p.y; ++step)
        itsDrawRect.Offset(XTPoint<int>(0, itsDrawRect.Center().y > p.y ? -1 : 1));
    ComputeOffScreen();
    Invalidate(nullptr, false);
    // A dead sprite moved by its centre leaves its old picture in the background too.
    if (itsDead && XStage::theirStage)
        XStage::theirStage->RepaintBackground(stagerect::Union(itsLastDrawRect, itsDrawRect));
    return p;
}

XTPoint<int> XSprite::SetHoldPoint(XTPoint<int> p) {
    // Keeps the distance between the two points. With the draw point at (50,50) and the hold point
    // at (60,55) the offset is (-10,-5), so holding at (100,100) draws at (90,95). In this class
    // the points coincide and the offset is zero.
    XTPoint<int> offset = GetDrawPoint() - GetHoldPoint();
    SetDrawPoint(XTPoint<int>(p.x + offset.x, p.y + offset.y));
    return p;
}

void XSprite::InitLazySprite(XTRect<int> r) {
    itsLazyPort = std::make_unique<XDrawPort>();
    // Only the size of r is used; the private port has its own origin at (0,0). A second call
    // replaces the earlier port and its picture.
    itsLazyPort->XInitPort(XTRect<int>(0, 0, r.Width(), r.Height()), 8, false, true, false);
    itsLazy = true;
    itsLazyOK = true;
}

void XSprite::Validate() {
    itsPartialRect = {};
    itsUpdateRect = {};
    // The extra rectangle lasts for one round only and has to be set again by whoever needs it.
    itsExtraRect = {};
    itsWasVisible = itsVisible;
    itsLastDrawRect = itsDrawRect;
    itsErase = true;
}

void XSprite::DrawStacked(XDrawPort* port, EStackDraw mode) {
    // The sprite's own rectangle serves as both clip and layout, so the whole picture is drawn.
    Draw(itsDrawRect, itsDrawRect, port, mode);
}

void XSprite::Draw(const XTRect<int>&, const XTRect<int>&, XDrawPort*, EStackDraw) {}

void XSprite::Invalidate(const XTRect<int>* r, vlbool erase) {
    itsErase = erase;
    if (r && itsPartialUpdate) {
        if (!stagerect::IsEmpty(*r))
            itsPartialRect = stagerect::Union(itsPartialRect, *r);
    } else {
        // A null rectangle, or a sprite without partial updates, invalidates the whole sprite and
        // forces erase on, whatever the caller passed.
        itsWhollyInvalid = true;
        itsErase = true;
    }
    // A partial change alone never erases: erase passed as true ends as false unless the whole
    // sprite is already invalid.
    if (!itsWhollyInvalid)
        itsErase = false;
}

// The clone flag and the lazy port are left out, so a derived clone has to call SetIsClone itself
// and gets no port even when itsLazy is copied as true. The unique id is copied unchanged and is
// then shared with the source.
void XSprite::CloneCopy(const XSprite& s) {
    itsZOrderOffset = s.itsZOrderOffset;
    itsStageIndex = s.itsStageIndex;
    itsAimOffsetX = s.itsAimOffsetX;
    itsAimOffsetY = s.itsAimOffsetY;
    itsLoadInfo = s.itsLoadInfo;
    itsOffScreen = s.itsOffScreen;
    itsLastDrawRect = s.itsLastDrawRect;
    itsDrawRect = s.itsDrawRect;
    itsWideLastRect = s.itsWideLastRect;
    itsWideDrawRect = s.itsWideDrawRect;
    itsLastExtraRect = s.itsLastExtraRect;
    itsExtraRect = s.itsExtraRect;
    itsShouldIBeDeleted = s.itsShouldIBeDeleted;
    itsZOrderNow = s.itsZOrderNow;
    itsShuffleMethod = s.itsShuffleMethod;
    itsShuffleNeeded = s.itsShuffleNeeded;
    itsIsOrbo = s.itsIsOrbo;
    itsShifted = s.itsShifted;
    itsStacked = s.itsStacked;
    itsWasVisible = s.itsWasVisible;
    itsVisible = s.itsVisible;
    itsLazyOK = s.itsLazyOK;
    itsLazy = s.itsLazy;
    itsDead = s.itsDead;
    itsPartialUpdate = s.itsPartialUpdate;
    itsErase = s.itsErase;
    itsWhollyInvalid = s.itsWhollyInvalid;
    itsPartialRect = s.itsPartialRect;
    itsWasDrawn = s.itsWasDrawn;
    itsDrawNow = s.itsDrawNow;
    itsMarked = s.itsMarked;
    itsUpdateRect = s.itsUpdateRect;
    itsJustDrawn = s.itsJustDrawn;
    itsHistoryIndex = s.itsHistoryIndex;
    for (int i = 0; i < kHistorySize; ++i)
        itsHistory[i] = s.itsHistory[i];
    itsShuffleSprite = s.itsShuffleSprite.Get();
    itsParent = s.itsParent.Get();
    itsChild = s.itsChild.Get();
}

// ---- finding sprites ------------------------------------------------------------------

int16_t GetNewUniqueID(int16_t start) {
    // Held in 32 bits so that stepping past 32767 gives 32768, which ends the loop, instead of
    // wrapping to a negative id.
    int32_t id = std::max<int32_t>(start, XSprite::kFirstFreeID);
    bool clash = true;
    // One pass isn't enough, since a raised id may match an entry already passed. With ids 101 and
    // 100 in that order, the first pass moves 100 to 101, the second moves it to 102, and the
    // third finds no clash.
    while (clash && id <= INT16_MAX) {
        clash = false;
        if (XStage::theirStage) {
            XSprite* const* list = XStage::theirStage->GetSpriteList();
            for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i)
                if (list[i]->GetUniqueID() == id) {
                    ++id;
                    clash = true;
                }
        }
        // Adopted pets keep their ids reserved even while they are not on the stage.
        if (g_ShlGlobals)
            for (const LoadInfo& pet : g_ShlGlobals->adoptedList)
                if (pet.uniqueID == id) {
                    ++id;
                    clash = true;
                }
    }
    if (id > INT16_MAX) {
        // Every id above start is taken; -1 leaves the sprite without an identity rather
        // than sharing one.
        XTrace("###WARNING:  No free unique id at or above %d", start);
        return -1;
    }
    return static_cast<int16_t>(id);
}

XSprite* GetSpriteByUniqueID(int16_t id) {
    if (!XStage::theirStage)
        return nullptr;
    XSprite* const* list = XStage::theirStage->GetSpriteList();
    // Several sprites may hold -1, so asking for it gives just the first of them in stage order.
    for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i)
        if (list[i]->GetUniqueID() == id)
            return list[i];
    return nullptr;
}

XSprite* GetSpriteByName(const char* name) {
    if (!XStage::theirStage || !name)
        return nullptr;
    XSprite* const* list = XStage::theirStage->GetSpriteList();
    // Names are not kept unique; the first match in stage order wins.
    for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i)
        if (std::strcmp(list[i]->GetSName(), name) == 0)
            return list[i];
    return nullptr;
}

// The sprite must have been made with new, and the pointer is dead afterwards. Null is ignored.
void DeleteSprite(XSprite* sprite) {
    if (!sprite)
        return;
    sprite->PrepareForDelete();
    delete sprite;
}
