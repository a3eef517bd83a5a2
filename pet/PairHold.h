#pragma once
// Where a pet holding another by its belly keeps it. The holder's frames put its hold point
// (UB 20) a reach out from between its forepaws that fits a partner of the holder's own size:
// a partner of another size is held at that reach scaled by its size against the holder's,
// so that a young partner lies against an adult's forepaws rather than a body's width beyond
// them, and an adult held by a young pet lies clear of it.

#include "engine/XStruct.h"

class ScriptSprite;

// The point the held pet's belly is kept on, from the holder's forepaws (UB 6 and 7) and hold
// point (UB 20) on the screen and the two pets' sizes (their poses' scales): the hold point
// itself between pets of one size.
XTPoint<int> ScaledHoldPoint(XTPoint<int> leftPaw, XTPoint<int> rightPaw, XTPoint<int> hold,
                             int holderScale, int heldScale);

// The same read off the two pets as they are posed now.
XTPoint<int> BellyHoldPoint(ScriptSprite& holder, bool holderCat, ScriptSprite& held);
