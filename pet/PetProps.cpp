// The props a trick needs: something to bounce on or balance, something to fetch, food.
// Each search prefers what lies about on the desktop and falls back to the shelf, leaving
// out what sits in a strong container there.

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/ReactionAdjectives.h"

namespace {

// Each search term below is an adjective, one of these comparisons and a value; -1 closes the
// variable argument list.
constexpr int kEqual = 0;
constexpr int kAtLeast = 4;
constexpr int kNearMargin = 20;

OrboSprite* Desktop() {
    return GetPenSprite(PenRole::Desktop);
}

OrboSprite* Shelf() {
    return GetPenSprite(PenRole::Shelf);
}

} // namespace

// Goes from the closest match to the loosest and stops at the first hit. MyGet1OrboByAdj picks at
// random among the matches, so repeated calls can return different props.
OrboSprite* PetSprite::FindABouncyBallishProp() {
    using namespace reaction;
    if (OrboSprite* desktop = Desktop()) {
        if (OrboSprite* found =
                MyGet1OrboByAdj(desktop, kBall, kEqual, 100, kBounce, kEqual, 100, -1))
            return found;
        if (OrboSprite* found = MyGet1OrboByAdj(desktop, kBounce, kEqual, 100, -1))
            return found;
        if (OrboSprite* found = MyGet1OrboByAdj(desktop, kAdjType, kEqual, kTypeToy, -1))
            return found;
    }
    OrboSprite* shelf = Shelf();
    if (!shelf)
        return nullptr;
    // Tests the single random pick; one in a strong container counts as no find, and the search
    // goes on to the next term or ends with null.
    auto usable = [this](OrboSprite* s) {
        return s && !IsSpriteInStrongContainer1(s) ? s : nullptr;
    };
    if (OrboSprite* found =
            usable(MyGet1OrboByAdj(shelf, kBall, kEqual, 100, kBounce, kEqual, 100, -1)))
        return found;
    return usable(MyGet1OrboByAdj(shelf, kAdjType, kEqual, kTypeToy, -1));
}

OrboSprite* PetSprite::FindAFetchProp() {
    using namespace reaction;
    OrboSprite* desktop = Desktop();
    OrboSprite* favourite = GetFavoriteToy();
    // The favourite wins outright only when the desktop is its direct parent; otherwise it has to
    // wait until the desktop searches have failed.
    if (favourite && desktop && favourite->GetParent() == desktop)
        return favourite;
    if (desktop) {
        if (OrboSprite* found =
                MyGet1OrboByAdj(desktop, kBall, kEqual, 100, kBounce, kEqual, 100, -1))
            return found;
        if (OrboSprite* found = MyGet1OrboByAdj(desktop, kChewable, kAtLeast, 1, -1))
            return found;
        if (OrboSprite* found = MyGet1OrboByAdj(desktop, kAdjType, kEqual, kTypeToy, -1))
            return found;
    }
    if (favourite)
        return favourite;
    OrboSprite* shelf = Shelf();
    OrboSprite* found = shelf ? MyGet1OrboByAdj(shelf, kAdjType, kEqual, kTypeToy, -1) : nullptr;
    return found && !IsSpriteInStrongContainer1(found) ? found : nullptr;
}

// Puts quality before place: with food of edible 60 on the desktop and 100 on the shelf, the first
// search misses and the shelf's is taken, if its container allows. The 60 is considered only when
// neither place yields a 100.
OrboSprite* PetSprite::FindAFoodProp() {
    using namespace reaction;
    OrboSprite* desktop = Desktop();
    OrboSprite* shelf = Shelf();
    auto inShelf = [this, shelf](int comparison, int value) -> OrboSprite* {
        OrboSprite* s = shelf ? MyGet1OrboByAdj(shelf, kEdible, comparison, value, -1) : nullptr;
        return s && !IsSpriteInStrongContainer1(s) ? s : nullptr;
    };
    if (OrboSprite* found = desktop ? MyGet1OrboByAdj(desktop, kEdible, kEqual, 100, -1) : nullptr)
        return found;
    if (OrboSprite* found = inShelf(kEqual, 100))
        return found;
    if (OrboSprite* found = desktop ? MyGet1OrboByAdj(desktop, kEdible, kAtLeast, 50, -1) : nullptr)
        return found;
    return inShelf(kAtLeast, 50);
}

// Returns the first toy in list order that touches the widened rectangle, not the nearest one, and
// tests no ball or bounce adjective.
OrboSprite* PetSprite::FindBouncyBallishPropNearSprite(OrboSprite* sprite) {
    if (!sprite || !Desktop())
        return nullptr;
    XTRect<int> near = GetSpriteDrawRect1(sprite);
    // Widens a copy of the rectangle on all four sides: one spanning 100 to 150 across becomes 80
    // to 170, so a toy starting at 165 still counts as near.
    near.left -= kNearMargin;
    near.top -= kNearMargin;
    near.right += kNearMargin;
    near.bottom += kNearMargin;
    OrboSprite* toys[stagequery::kMaxToys];
    const int count = GetAllToys(Desktop(), toys, stagequery::kMaxToys, false);
    // The sprite itself must be left out, since its own rectangle lies inside the widened one; a
    // toy held by the cursor is passed over too.
    for (int i = 0; i < count; ++i)
        if (toys[i] != sprite && !IsSpriteBeingHeldByCursor1(toys[i]) &&
            pen::Overlap(GetSpriteDrawRect1(toys[i]), near))
            return toys[i];
    return nullptr;
}
