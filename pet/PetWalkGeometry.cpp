// Where a walking pet stands towards the screen: how far inside it a sprite is, the point
// that brings a pet back on it, the corner that keeps it away from a sprite, and the toys it
// kicks aside as it goes.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"

namespace {

// Compares draw rectangles and positions with the screen to answer where a walking pet should go,
// and pushes loose toys out of its path. The placement methods only compute: they hand back an
// area code or a point, and the caller does the walking. BumpAnyToys is the one that acts on other
// sprites, giving them a velocity. Distances from the edges come from the pet's nominal body size,
// while overlap and visibility use the rectangle as drawn.
constexpr int kOnscreenMargin = 25;
constexpr int kBumpInset = 10;
constexpr int kMaxToys = 40;

// Both sides move in, so a rectangle 100 wide inset by 10 ends up 80 wide.
XTRect<int> Inset(XTRect<int> r, int dx, int dy) {
    r.left += dx;
    r.right -= dx;
    r.top += dy;
    r.bottom -= dy;
    return r;
}

bool Within(const XTRect<int>& inner, const XTRect<int>& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

} // namespace

// Gives 1 well inside the screen, 2 on it but near an edge, 3 off it. Only the sprite's location
// is tested: with a body width of 100 and the screen's left at 0, x = 30 gives 2.
ScreenArea PetSprite::GetSpriteScreenArea(OrboSprite* sprite) {
    const XTPoint<int> p = GetSpriteLocation1(sprite);
    const XTRect<int> screen = GetTheScreenRect();
    // Any sprite is measured with the pet's own nominal size.
    if (pen::Contains(Inset(screen, bodyWidth / 2, bodyHeight / 2), p))
        return 1;
    return pen::Contains(screen, p) ? 2 : 3;
}

// False means the pet is at least 25 inside on every side, and point is then left untouched. point
// may be null when only the answer matters.
vlbool PetSprite::GetOnscreenIfNeeded(XTPoint<int>* point) {
    const XTRect<int> screen = GetTheScreenRect();
    const XTRect<int> r = GetDrawRect();
    if (Within(r, Inset(screen, kOnscreenMargin, kOnscreenMargin)))
        return false;
    XTPoint<int> p = GetSpriteLocation1(this);
    // Only an axis that is out of bounds is changed. With the screen's right at 800 and a body
    // width of 100, x becomes 675. If the rectangle sticks out on both sides, the later test wins,
    // so left beats right and top beats bottom.
    if (r.right > screen.right - kOnscreenMargin)
        p.x = screen.right - kOnscreenMargin - bodyWidth;
    if (r.left < screen.left + kOnscreenMargin)
        p.x = screen.left + kOnscreenMargin + bodyWidth;
    if (r.bottom > screen.bottom - kOnscreenMargin)
        p.y = screen.bottom - kOnscreenMargin - bodyHeight;
    if (r.top < screen.top + kOnscreenMargin)
        p.y = screen.top + kOnscreenMargin + bodyHeight;
    if (point)
        *point = p;
    PetTrace("### NOT ONSCREEN ENOUGH; LOCOMOTING ONSCREEN");
    return true;
}

// Picks the corner diagonally opposite the sprite's quarter of the screen: a sprite at the lower
// left sends the pet to the upper right. A sprite exactly on the centre line counts as right or
// lower, and without a sprite the corner is random.
void PetSprite::TargetACornerToAvoidSprite(OrboSprite* sprite, XTPoint<int>* point) {
    const XTRect<int> screen = GetTheScreenRect();
    const XTPoint<int> centre = screen.Center();
    bool right = false;
    bool lower = false;
    if (sprite) {
        const XTPoint<int> p = GetSpriteLocation1(sprite);
        right = p.x < centre.x;
        lower = p.y < centre.y;
    } else {
        right = PercentChance(50);
        lower = PercentChance(50);
    }
    const int dx = bodyWidth / 2;
    const int dy = 2 * (bodyHeight / 2);
    if (point)
        *point = XTPoint<int>(right ? screen.right - dx : screen.left + dx,
                              lower ? screen.bottom - dy : screen.top + dy);
}

void PetSprite::BumpAnyToys() {
    // Outside adoption mode, a pet at the behind-pen depth that overlaps the shelf kicks nothing
    // at all.
    if (!pen::InAdoptionMode() && GetZOrderOffset() == pen::kBehindPenBias) {
        if (OrboSprite* shelf = g_ShelfSprite;
            shelf && pen::Overlap(GetDrawRect(), shelf->GetDrawRect()))
            return;
    }
    OrboSprite* toys[kMaxToys];
    const int n = GetAllToys(g_DesktopSprite, toys, kMaxToys, false);
    const XTRect<int> feet = Inset(GetDrawRect(), kBumpInset, kBumpInset);
    const int rotation = MyRotation();
    for (int i = 0; i < n; ++i) {
        OrboSprite* toy = toys[i];
        // The toy the pet is walking to is left alone, or the pet would knock its own goal away.
        // Toys that are grabbed, held or not direct children of the desktop sprite are skipped
        // too.
        if (toy == locoTarget.Get() || toy->GetGrabbing() || IsSpriteBeingHeldByAPetOrMouse1(toy) ||
            toy->GetAdjValue(static_cast<EAdj>(6)) >= 100 || toy->GetParent() != g_DesktopSprite ||
            !pen::Overlap(toy->GetDrawRect(), feet))
            continue;
        XTPoint<int> v(0, 0);
        // The kick follows the pet's heading with up to 40 units of angle to either side, so toys
        // scatter instead of flying in one line.
        const int angle = rotation + rand2(-40, 40);
        ProjectPoint(v, angle, rand2(5, 15));
        toy->SetVelocity(v);
        if (PercentChance(80))
            toy->SetUsed(this);
    }
}
