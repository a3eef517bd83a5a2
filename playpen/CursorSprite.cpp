/*
 * Keeps the hand sprite and the system cursor in step and measures how long the hand rests. Each
 * update compares the hand's place with the one seen a frame earlier and, after enough still
 * frames, sends the pets an idle event. The overridden setters move the system cursor first and
 * the sprite second. Every use of the system cursor is guarded, so the sprite also runs without
 * one.
 */
#include "playpen/CursorSprite.h"

#include "engine/CShlGlobals.h"
#include "engine/XCursor.h"
#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"

CursorSprite* g_CursorSprite = nullptr;

namespace {

// The hand's neutral shape.
constexpr CursorType kNeutralHand = 0;
// The pets hear of each minute without input, of each five in the adoption centre.
constexpr int kIdleSpanInAdoption = 5 * CursorSprite::kIdleMinute;

} // namespace

CursorSprite::CursorSprite() {
    g_CursorSprite = this;
    SetPenSprite(PenRole::Cursor, this);
}

CursorSprite::~CursorSprite() {
    if (g_CursorSprite == this)
        g_CursorSprite = nullptr;
}

void CursorSprite::InitCursorSprite(int16_t id, const char* name, XSprite* parent) {
    InitOrboSprite(id, name, parent, kTypeCursor);
    if (XCursor::theirCursor) {
        XCursor::theirCursor->ResetStack(1);
        XCursor::theirCursor->PushTransitionToNeutral(kNeutralHand);
    }
    itsIdleFrames = 0;
    // Starts from the present place, so a hand that has not moved since is counted as still by the
    // first update.
    itsLastPoint = GetDrawPoint();
    itsGesture = -1;
    itsPointed = nullptr;
}

vlbool CursorSprite::Update(vlbool force) {
    if (g_ShlGlobals && g_ShlGlobals->clickCountdown > 0)
        --g_ShlGlobals->clickCountdown;
    CountIdleFrames();
    return OrboSprite::Update(force);
}

void CursorSprite::CountIdleFrames() {
    const XTPoint<int> at = GetDrawPoint();
    if (at != itsLastPoint) {
        itsIdleFrames = 0;
    } else {
        ++itsIdleFrames;
        const bool adoption = g_ShlGlobals && g_ShlGlobals->shellMode == ShellMode::Adoption;
        // The count runs on after an event, so the event repeats at 840, 1680 and so on, or at
        // 4200 and 8400 in the adoption centre.
        if (itsIdleFrames % (adoption ? kIdleSpanInAdoption : kIdleMinute) == 0)
            PushEventToAllKibo(kEventUserIdle, this, this, nullptr);
    }
    itsLastPoint = at;
}

vlbool CursorSprite::SetVisible(vlbool visible) {
    if (!visible)
        OrboSprite::SetVisible(false);
    return false;
}

XTRect<int> CursorSprite::SetDrawRect(XTRect<int> r, vlbool) {
    XTPoint<int> centre = r.Center();
    if (XCursor::theirCursor)
        XCursor::theirCursor->SetCursorPosition(&centre);
    return OrboSprite::SetDrawRect(r, false);
}

XTPoint<int> CursorSprite::SetDrawPoint(XTPoint<int> p, vlbool) {
    if (XCursor::theirCursor)
        XCursor::theirCursor->SetCursorPosition(&p);
    return OrboSprite::SetDrawPoint(p, false);
}

XTPoint<int> CursorSprite::SetDrawPointForSpriteOnly(XTPoint<int> p) {
    // Calls the base class directly, because this class's own SetDrawPoint would move the system
    // cursor as well.
    return OrboSprite::SetDrawPoint(p, false);
}

OrboSprite* CursorSprite::GetHeldSprite() const {
    return Get1OrboByGrabbing();
}

void CursorSprite::PlayCursorAnimation(int sequence) {
    // Recorded even when there is no system cursor to play the sequence.
    itsLastAnimation = sequence;
    ++itsAnimationCount;
    if (XCursor::theirCursor)
        XCursor::theirCursor->PushStoredAction(sequence, 1);
}

void CursorSprite::PlayNeutralAnimation() {
    if (!XCursor::theirCursor)
        return;
    XCursor::theirCursor->ResetStack(1);
    XCursor::theirCursor->PushTransitionToNeutral(kNeutralHand);
}
