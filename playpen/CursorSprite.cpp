#include "playpen/CursorSprite.h"

#include "engine/XCursor.h"
#include "orbo/PenLinks.h"
#include "orbo/StageQueries.h"

CursorSprite* g_CursorSprite = nullptr;

namespace {

// The hand's neutral shape.
constexpr CursorType kNeutralHand = 0;

} // namespace

CursorSprite::CursorSprite() {
    g_CursorSprite = this;
    SetPenSprite(PenRole::Cursor, this);
}

CursorSprite::~CursorSprite() {
    if (g_CursorSprite == this)
        g_CursorSprite = nullptr;
}

OrboSprite* CursorSprite::GetHeldSprite() const {
    return Get1OrboByGrabbing();
}

void CursorSprite::PlayCursorAnimation(int sequence) {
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
