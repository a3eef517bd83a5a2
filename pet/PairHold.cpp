/*
 * Computes where a held pet's belly goes by scaling the holder's reach, measured from the midpoint
 * between its forepaws, by the two pets' size ratio.
 */
#include "pet/PairHold.h"

#include "creature/ScriptSprite.h"
#include "pet/SpeciesBalls.h"

#include <cmath>

namespace {

constexpr UBall kLeftForepaw = 6;
constexpr UBall kRightForepaw = 7;
constexpr UBall kHoldBall = 20;

} // namespace

XTPoint<int> ScaledHoldPoint(XTPoint<int> leftPaw, XTPoint<int> rightPaw, XTPoint<int> hold,
                             int holderScale, int heldScale) {
    // Also keeps a zero holder scale out of the division below.
    if (holderScale <= 0 || heldScale <= 0 || holderScale == heldScale)
        return hold;
    // With paws at (100,200) and (120,200), hold (110,240), holder 100 and held 50, k is 0.5 and
    // the result (110,220).
    const double k = static_cast<double>(heldScale) / holderScale;
    const double x = (leftPaw.x + rightPaw.x) / 2.0;
    const double y = (leftPaw.y + rightPaw.y) / 2.0;
    return XTPoint<int>(static_cast<int>(std::lround(x + (hold.x - x) * k)),
                        static_cast<int>(std::lround(y + (hold.y - y) * k)));
}

XTPoint<int> BellyHoldPoint(ScriptSprite& holder, bool holderCat, ScriptSprite& held) {
    return ScaledHoldPoint(holder.GetBallPoint(SpeciesBall(holderCat, kLeftForepaw)),
                           holder.GetBallPoint(SpeciesBall(holderCat, kRightForepaw)),
                           holder.GetBallPoint(SpeciesBall(holderCat, kHoldBall)),
                           holder.GetNextBallState().masterScale,
                           held.GetNextBallState().masterScale);
}
