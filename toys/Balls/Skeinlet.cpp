// A ball of yarn that trails its strand along the path of its last ten frames.
#include "engine/XDrawPort.h"
#include "orbo/PenLinks.h"
#include "playpen/Sprite_Ball.h"
#include "toys/Balls/YarnStrand.h"
#include "toys/common/ToyModule.h"
#include "toys/common/ToyRecipe.h"

namespace {

const ToyRecipe kRecipe = {
    .kindVariant = "Ball_Y1",
    .folder = "Ball_Y1",
    .kind = 0,
    .friction = 0.93,
    .frictionRule = ToyFriction::Drawn,
    .adjectives = {Drawn(6, 35, 45), Drawn(7, 35, 45), Fixed(4, 2), Fixed(5, 2), Drawn(8, 25, 35),
                   Drawn(16, 75, 85), Drawn(18, 75, 85), Drawn(19, 35, 45), Drawn(20, 90, 100),
                   Drawn(21, 90, 100), Drawn(22, 75, 85), Drawn(23, 35, 45), Drawn(29, 50, 60)},
    // Its one sound is the material's: the list maps nothing.
    .foley = {},
};

bool Inside(const XTRect<int>& r, const XTRect<int>& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
           r.bottom <= area.bottom;
}

} // namespace

class Sprite_Ball_Y1 : public ModuleToy<Sprite_Ball> {
public:
    Sprite_Ball_Y1() : ModuleToy(kRecipe) {}

    vlbool Update(vlbool forced) override {
        if (!Sprite_Ball::Update(forced))
            return false;
        if (JustTakeOut())
            itsStrand.Clear();
        // The history's newest point is this frame's; the one before, last frame's.
        itsStrand.Push(GetHistoryIntPoint(1) - GetDrawPoint());
        itsStrand.FlipWiggle();
        XTPoint<int> farEnd;
        itsTrailBox = itsStrand.Box(GetDrawRect(), &farEnd);
        SetExtraRect(itsTrailBox);
        // A strand whose steps come to no displacement needs no redraw of its own.
        if (farEnd != GetDrawRect().Center())
            Invalidate(nullptr, true);
        return true;
    }

    // A move between frames carries the box along but not the extra rectangle, so the
    // strand is left out until the next frame sets both.
    XTPoint<int> SetDrawPoint(XTPoint<int> point) override {
        itsTrailBox.Offset(point - GetLastDrawRect().Center());
        return XSprite::SetDrawPoint(point);
    }

    void Draw(const XTRect<int>& drawBounds, const XTRect<int>& spriteBounds, XDrawPort* port,
              EStackDraw stacking) override {
        if (port && StrandFits(*port, drawBounds))
            itsStrand.Draw(*port, drawBounds);
        // The ball goes over the start of its yarn.
        OrboSprite::Draw(drawBounds, spriteBounds, port, stacking);
    }

    void SetYarnLength(int length) { itsStrand.SetLength(length); }
    unsigned NextRandom() { return itsStrand.NextRandom(); }
    void PlotYarnPoint(XDrawPort* port, int offset) {
        if (port)
            itsStrand.PlotYarnPoint(*port, offset);
    }

protected:
    void CloseSetUp() override {
        // Every invalidation redraws the ball whole, strand and all.
        SetPartialSpriteUpdate(false);
    }

private:
    // The strand is dotted straight into the pixels: only in the playpen itself, only while
    // the ball and its strand lie wholly in the port, and only with a box this frame set.
    bool StrandFits(XDrawPort& port, const XTRect<int>& drawBounds) const {
        if (!IsPenSprite(GetParent(), PenRole::Desktop))
            return false;
        XTRect<int> area = port.GetBounds();
        const XTPoint<int> origin = port.GetOrigin();
        area.Offset(XTPoint<int>(-origin.x, -origin.y));
        return Inside(drawBounds, area) && Inside(GetExtraRect(), area) &&
               itsTrailBox == GetExtraRect();
    }

    YarnStrand itsStrand;
    XTRect<int> itsTrailBox;
};

const ModuleDescriptor kModule = {
    kShippedToyFlags,
    {"Sprite_Ball_Y1", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT", "NULL_OBJECT"},
    MakeToyObject<Sprite_Ball_Y1>,
    nullptr,
};
