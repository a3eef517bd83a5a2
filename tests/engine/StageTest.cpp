// Sprites on the stage: identity, ordering, shuffles, the changed-rectangle redraw against a
// redraw from scratch, and the background.
#include "engine/XApex.h"
#include "engine/XMessages.h"
#include "engine/XSprite.h"
#include "engine/XStage.h"
#include "platform/Chance.h"
#include "tests/support/PaletteWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A sprite whose picture is a diagonal pattern of its colour with a lattice of transparent
// holes, laid out from the sprite rectangle's top-left, so that a misplaced or mis-clipped
// drawing shows.
class PatternSprite : public XSprite {
public:
    // Pixels take the values colour to colour + 2. The tests use colours from 30 upwards in steps
    // of 10, which keeps sprites apart from each other and from the wallpaper's 20 to 27.
    explicit PatternSprite(int colour) : itsColour(colour) {}
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw) override {
        // Counted even when nothing falls inside the clip, since tests compare how often the stage
        // asked for a drawing.
        ++draws;
        XTRect<int> area = stagerect::Sect(clip, spriteRect);
        if (stagerect::IsEmpty(area))
            return;
        XTPoint<int> origin = port->GetOrigin();
        XTRect<int> bounds = port->GetBounds();
        for (int y = area.top; y < area.bottom; ++y) {
            // Clip and sprite rectangles are in stage coordinates; adding the port's origin gives
            // its own. Pixels outside the port's bounds are skipped, so a port smaller than the
            // stage can be drawn into.
            int by = y + origin.y;
            if (by < bounds.top || by >= bounds.bottom)
                continue;
            unsigned char* row = port->PixelRow(by);
            for (int x = area.left; x < area.right; ++x) {
                int bx = x + origin.x;
                if (bx < bounds.left || bx >= bounds.right)
                    continue;
                int u = x - spriteRect.left;
                int v = y - spriteRect.top;
                if (u % 4 == 1 && v % 4 == 1)
                    continue; // a hole
                // The row pointer belongs to the left edge of the bounds, which need not be 0.
                row[bx - bounds.left] = static_cast<unsigned char>(itsColour + (u + v) % 3);
            }
        }
    }
    void SetColour(int colour) { itsColour = colour; }
    int draws = 0;

private:
    int itsColour;
};

// Within the 12 by 10 tile, x / 3 reaches 3 and y / 2 reaches 4, so the sum covers 0 to 7 and the
// values 20 to 27. A background copied from the wrong offset therefore usually shows.
int WallpaperPixel(int x, int y) {
    return 20 + ((x / 3) + (y / 2)) % 8;
}

// Sets up a 200 by 150 stage with a small patterned wallpaper, and offers Differences to compare
// the screen with an independent drawing of the same sprites. The sprites belong to the fixture;
// the stage only lists them.
class Stage : public PaletteWorld {
protected:
    Stage() {
        g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
        g_ShlGlobals->screenWidth = kWidth;
        g_ShlGlobals->screenHeight = kHeight;
        g_ShlGlobals->adoptedList.SetSize(0);
        WriteProgramPicture("Resource/Wallpaper/Stripes.bmp", 12, 10, WallpaperPixel);
        // The wallpaper's name and the stage size are in the globals before InitStage runs,
        // because the stage's background is made from them.
        BoundedCopy("Stripes.bmp");
        screen.XInitScreenPort();
        stage = std::make_unique<XStage>();
        XStage::theirStage = stage.get();
        XTRect<int> r = GetTheScreenRect();
        stage->InitStage(&r);
        XStage::InitMixBuffer(nullptr);
    }
    ~Stage() override {
        // A sprite takes itself off the stage when destroyed, so the sprites must go while the
        // stage still exists.
        sprites.clear();
        stage.reset();
        XStage::DeleteMixBuffer();
    }
    static void BoundedCopy(const char* name) {
        std::snprintf(g_ShlGlobals->playpenWallpaper, CShlGlobals::kPathSize, "%s", name);
    }

    // Returns a plain pointer to a sprite owned by the vector. It stays valid as more are added,
    // because growing the vector moves only the owning pointers.
    PatternSprite* Add(int colour, XTRect<int> r, int16_t id = -1, bool visible = true) {
        sprites.push_back(std::make_unique<PatternSprite>(colour));
        PatternSprite* s = sprites.back().get();
        EXPECT_TRUE(s->InitSprite(id, "sprite", nullptr));
        s->SetDrawRect(r);
        s->SetVisible(visible);
        return s;
    }
    // A copy of the stage's list, back to front, so it doesn't change when the stage is reordered
    // later.
    std::vector<XSprite*> Order() const {
        return {stage->GetSpriteList(), stage->GetSpriteList() + stage->GetSpriteNum()};
    }

    // The stage drawn from nothing: background, dead sprites, then the rest in order.
    void Reference(XDrawPort& out) {
        out.XInitPort(GetTheScreenRect(), 8, false, true, false);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.PixelRow(y)[x] = static_cast<unsigned char>(WallpaperPixel(x % 12, y % 10));
        // Two passes over the same list: dead sprites are part of the background, so they lie
        // under every live one whatever their place in the order.
        for (bool dead : {true, false})
            for (XSprite* s : Order())
                if (s->GetVisible() && !s->GetStacked() && s->GetDead() == dead) {
                    // The cast holds because only sprites of this type are put on the stage here.
                    auto* pattern = static_cast<PatternSprite*>(s);
                    int draws = pattern->draws; // the stage's draws are the ones counted
                    s->Draw(s->GetDrawRect(), s->GetDrawRect(), &out, kStackDrawNormal);
                    pattern->draws = draws;
                }
    }
    // Counts the pixels that differ, so 0 means the partial redraws have left the same picture as
    // a full one.
    int Differences() {
        XDrawPort expected;
        Reference(expected);
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += At(screen, x, y) != At(expected, x, y);
        return count;
    }
    void Frame() {
        // Ordering comes first, so that sprites moved in the list are drawn in their new places in
        // the same frame.
        stage->ZOrderSprites(false);
        stage->UpdateSprites();
    }

    XDrawPort screen;
    std::unique_ptr<XStage> stage;
    std::vector<std::unique_ptr<PatternSprite>> sprites;
};

// ---- identity ---------------------------------------------------------------------------

TEST_F(Stage, UniqueIdsSkipTheReservedRangeAndEveryIdInUse) {
    PatternSprite* a = Add(30, {0, 0, 10, 10}, 5);
    EXPECT_EQ(a->GetUniqueID(), 100); // below 100 is reserved
    PatternSprite* b = Add(30, {0, 0, 10, 10}, 100);
    EXPECT_EQ(b->GetUniqueID(), 101);    // the second to claim 100 moves on
    EXPECT_EQ(a->SetUniqueID(100), 100); // its own id is no clash
    PatternSprite* c = Add(30, {0, 0, 10, 10}, -1);
    PatternSprite* d = Add(30, {0, 0, 10, 10}, -1);
    EXPECT_EQ(c->GetUniqueID(), -1); // -1 is "no identity" and may repeat
    EXPECT_EQ(d->SetUniqueID(-1), -1);
    EXPECT_EQ(d->SetUniqueID(940), 940);
    EXPECT_EQ(GetSpriteByUniqueID(940), d);
    EXPECT_EQ(GetSpriteByUniqueID(941), nullptr);
}

TEST_F(Stage, NewIdsSkipAdoptedPetsThatAreNotOnTheStage) {
    // 3000, 3001 and 3003 belong to adopted pets and 3002 to a sprite on the stage, so the first
    // free id from 3000 is 3004. A search from 7 is lifted to 100, the end of the reserved range.
    for (int16_t id : {3000, 3001, 3003}) {
        LoadInfo pet;
        pet.InitLoadInfo();
        pet.uniqueID = id;
        g_ShlGlobals->adoptedList.Append(pet);
    }
    Add(30, {0, 0, 10, 10}, 3002);
    EXPECT_EQ(GetNewUniqueID(3000), 3004);
    EXPECT_EQ(GetNewUniqueID(7), 100);
}

TEST_F(Stage, SpritesAreFoundByExactName) {
    PatternSprite* a = Add(30, {0, 0, 10, 10});
    a->SetSName("Shelf");
    EXPECT_EQ(GetSpriteByName("Shelf"), a);
    EXPECT_EQ(GetSpriteByName("shelf"), nullptr);
    EXPECT_TRUE(a->InitSprite(-1, "Shelf", nullptr)); // again: still listed once
    EXPECT_EQ(stage->GetSpriteNum(), 1);
}

TEST_F(Stage, DestroyedSpriteLeavesTheStageAndNullsPointersAtIt) {
    PatternSprite* a = Add(30, {0, 0, 10, 10});
    PatternSprite* b = Add(40, {0, 0, 10, 10});
    b->SetParent(a);
    b->SetShuffleSprite(a, kShuffleAbove);
    // Destroys a while b still points at it in two ways.
    sprites.erase(sprites.begin());
    EXPECT_EQ(Order(), std::vector<XSprite*>{b});
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetShuffleSprite(), nullptr);
}

TEST_F(Stage, TheTwoHundredAndFirstSpriteIsRefusedWithoutHarm) {
    for (int i = 0; i < XStage::kMaxSprites; ++i)
        Add(30, {0, 0, 4, 4});
    // Declared outside the fixture's vector, because Add expects InitSprite to succeed.
    PatternSprite extra(30);
    EXPECT_FALSE(extra.InitSprite(-1, "extra", nullptr));
    EXPECT_EQ(stage->GetSpriteNum(), XStage::kMaxSprites);
    EXPECT_FALSE(stage->IsOnStage(&extra));
    // It still goes away quietly, and the stage goes on drawing.
    Frame();
    EXPECT_EQ(Differences(), 0);
}

// ---- geometry and invalidation ---------------------------------------------------------

class HeldByCorner : public PatternSprite {
public:
    HeldByCorner() : PatternSprite(30) {}
    // An off-centre hold point, so that moving by the hold point can't be mistaken for moving by
    // the centre.
    XTPoint<int> GetHoldPoint() const override {
        XTRect<int> r = GetDrawRect();
        return XTPoint<int>(r.left + 2, r.top + 1);
    }
};

TEST_F(Stage, HoldPointLandsExactlyOnTheRequestedPoint) {
    HeldByCorner s;
    s.SetDrawRect({10, 10, 21, 17});
    // The hold point is at (12, 11), so the sprite moves by (38, 49) and keeps its size of 11 by
    // 7.
    s.SetHoldPoint({50, 60});
    EXPECT_EQ(s.GetHoldPoint(), XTPoint<int>(50, 60));
    EXPECT_EQ(s.GetDrawRect(), XTRect<int>(48, 59, 59, 66));
    // The rectangle that fits is (-11, -9, 0, -2): its edges add up to -11 in both directions, and
    // -11 / 2 gives -5. It ends at or before the stage's top-left corner, hence off screen.
    s.SetDrawPoint({-5, -5}); // the centre truncates towards zero
    EXPECT_EQ(s.GetDrawPoint(), XTPoint<int>(-5, -5));
    EXPECT_TRUE(s.GetOffScreen());
}

TEST_F(Stage, EraseFollowsWhetherTheSpriteIsWhollyInvalid) {
    PatternSprite* s = Add(30, {0, 0, 10, 10});
    s->SetPartialSpriteUpdate(true);
    // Uses up the invalid state of a new sprite, so the partial pieces below start from nothing.
    Frame();
    XTRect<int> piece(1, 1, 3, 3);
    s->Invalidate(&piece, true);
    EXPECT_FALSE(s->GetErase()); // a partial update keeps what is there
    EXPECT_EQ(s->GetPartialRect(), piece);
    XTRect<int> more(5, 5, 6, 8);
    s->Invalidate(&more, false);
    // Pieces are gathered into the one rectangle that holds them both, including the untouched
    // area between.
    EXPECT_EQ(s->GetPartialRect(), XTRect<int>(1, 1, 6, 8));
    s->Invalidate(nullptr, false);
    EXPECT_TRUE(s->GetErase());
    s->Invalidate(&piece, false); // already wholly invalid this frame
    EXPECT_FALSE(s->GetErase());
}

// ---- ordering ---------------------------------------------------------------------------

TEST_F(Stage, OverlappingSpritesKeepTheirOrderUntilOrderingIsForced) {
    // The key is the vertical centre of the rectangle: (50 + 70) / 2 = 60. A smaller key lies
    // further back.
    PatternSprite* low = Add(30, {0, 50, 20, 70});     // key 60
    PatternSprite* high = Add(40, {10, 0, 30, 60});    // key 30, overlaps low
    PatternSprite* apart = Add(50, {100, 0, 120, 10}); // key 5, overlaps nobody
    // Added sprites go to the back: apart, high, low.
    ASSERT_EQ(Order(), (std::vector<XSprite*>{apart, high, low}));
    // Puts the overlapping pair in the wrong order by key, to see which kind of ordering leaves it
    // so.
    stage->SwapSprites(high, low);
    stage->ZOrderSprites(false);
    EXPECT_EQ(Order(), (std::vector<XSprite*>{apart, low, high})); // overlap holds them
    // The request works for one ordering only and is cleared by it.
    high->SetShouldIZOrderNow(true);
    stage->ZOrderSprites(false);
    EXPECT_EQ(Order(), (std::vector<XSprite*>{apart, high, low}));
    EXPECT_FALSE(high->GetShouldIZOrderNow());
    // The key becomes 60 - 100 = -40, the smallest of the three. Forced ordering then moves low
    // past high even though they overlap.
    low->SetZOrderOffset(-100); // a pen area far at the back
    stage->ZOrderSprites(true);
    EXPECT_EQ(Order(), (std::vector<XSprite*>{low, apart, high}));
    // Each sprite's own idea of its place must follow the list after every move.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Order()[i]->GetStageIndex(), i);
}

TEST_F(Stage, ShufflesMoveTheSpriteNextToItsTarget) {
    struct Case {
        EShuffle method;
        int from;
        int target;
        std::vector<int> expected; // the order of sprites 0..5 afterwards
    };
    // The plain methods move the sprite next to its target from either side; the conditional ones
    // act only if it is on the wrong side. For 1 above 4, sprite 1 is taken out and put back right
    // after 4, which gives 0 2 3 4 1 5.
    const Case cases[] = {
        {kShuffleAbove, 1, 4, {0, 2, 3, 4, 1, 5}},
        {kShuffleAbove, 5, 1, {0, 1, 5, 2, 3, 4}},
        {kShuffleAbove, 2, 1, {0, 1, 2, 3, 4, 5}}, // already directly above
        {kShuffleAboveIfBelow, 5, 1, {0, 1, 2, 3, 4, 5}},
        {kShuffleAboveIfBelow, 0, 3, {1, 2, 3, 0, 4, 5}},
        {kShuffleBelow, 1, 4, {0, 2, 3, 1, 4, 5}}, // three places below
        {kShuffleBelow, 5, 1, {0, 5, 1, 2, 3, 4}},
        {kShuffleBelow, 3, 4, {0, 1, 2, 3, 4, 5}},
        {kShuffleBelowIfAbove, 1, 4, {0, 1, 2, 3, 4, 5}},
        {kShuffleBelowIfAbove, 5, 2, {0, 1, 5, 2, 3, 4}},
    };
    std::vector<PatternSprite*> s;
    for (int i = 0; i < 6; ++i)
        s.push_back(Add(30, {i * 30, 0, i * 30 + 10, 10}));
    for (const Case& c : cases) {
        // Lay the list out as 0..5, apart and at one height, so ordering leaves it alone.
        for (int i = 0; i < 6; ++i)
            stage->SwapSprites(s[i], Order()[static_cast<size_t>(i)]);
        // The shuffle is only noted here and carried out by the next ordering.
        s[c.from]->SetShuffleSprite(s[c.target], c.method);
        stage->ZOrderSprites(false);
        std::vector<XSprite*> expected;
        for (int i : c.expected)
            expected.push_back(s[i]);
        EXPECT_EQ(Order(), expected) << "method " << c.method << " from " << c.from;
        // Taken back so that the request can't act again in the next case.
        s[c.from]->SetShuffleSpriteNull();
        EXPECT_EQ(s[c.from]->GetShuffleMethod(), kShuffleNone);
    }
}

// ---- the redraw ---------------------------------------------------------------------------

TEST_F(Stage, FirstFrameShowsWallpaperAndSprites) {
    Add(30, {10, 10, 40, 30});
    Add(60, {30, 20, 70, 50});
    Frame();
    EXPECT_EQ(Differences(), 0);
}

TEST_F(Stage, InvisibleSpriteIsRepaintedAwayThenNotDrawn) {
    PatternSprite* s = Add(30, {10, 10, 40, 30});
    Frame();
    s->SetVisible(false);
    Frame();
    EXPECT_EQ(Differences(), 0);
    // Pixel (12, 12) is 2 in from the sprite's corner both ways and so not a hole: it held 31 and
    // must now be 20 + 2 / 2 = 21.
    EXPECT_EQ(At(screen, 12, 12), WallpaperPixel(12 % 12, 12 % 10));
    int draws = s->draws;
    // The frame before had to repaint the old place; this one has nothing left to do for the
    // sprite.
    Frame();
    EXPECT_EQ(s->draws, draws);
}

TEST_F(Stage, HiddenStageIsCleanedOnceThenLeftAlone) {
    PatternSprite* s = Add(30, {10, 10, 40, 30});
    Frame();
    stage->HideAllSprites();
    Frame();
    EXPECT_EQ(At(screen, 12, 12), WallpaperPixel(0, 2));
    // A mark that no sprite or wallpaper pixel could leave here. The sprite is then moved over it,
    // so any drawing would wipe it out.
    screen.PixelRow(0)[0] = 99;
    s->SetDrawPoint({5, 5});
    Frame();
    EXPECT_EQ(At(screen, 0, 0), 99); // nothing touched the screen
    stage->ShowAllSprites();
    Frame();
    // The 30 by 20 sprite centred on (5, 5) starts at (-10, -5). Pixel (4, 4) is thus 14 and 9
    // into the pattern, giving 30 + 23 % 3 = 32.
    EXPECT_EQ(At(screen, 4, 4), 30 + (4 - s->GetDrawRect().left + 4 - s->GetDrawRect().top) % 3);
}

// A lazy shelf at the back: a pet passing over it redraws only the covered piece of the
// shelf, copied from the shelf's own port.
TEST_F(Stage, LazySpriteAtTheBackIsComposedFromItsOwnPort) {
    PatternSprite* shelf = Add(30, {20, 20, 120, 60});
    shelf->InitLazySprite(shelf->GetDrawRect());
    PatternSprite* pet = Add(60, {0, 30, 10, 40});
    // Pushes the shelf's key far below the pet's, so the shelf stays at the back wherever the pet
    // goes.
    shelf->SetZOrderOffset(-1000);
    stage->ZOrderSprites(true);
    ASSERT_EQ(Order().front(), shelf);
    Frame();
    EXPECT_EQ(Differences(), 0);
    int shelfDraws = shelf->draws;
    // Takes the pet from left of the shelf, across it and out on the right, in steps shorter than
    // its width, so that old and new places overlap.
    for (int x = 5; x < 140; x += 7) {
        pet->SetDrawPoint({x, 40});
        Frame();
        ASSERT_EQ(Differences(), 0) << x;
    }
    EXPECT_EQ(shelf->draws, shelfDraws); // never drawn again: its port served
}

TEST_F(Stage, DeadSpritesLiveInTheBackground) {
    PatternSprite* rug = Add(70, {30, 30, 90, 70});
    rug->InitDeadSprite();
    PatternSprite* pet = Add(60, {0, 30, 10, 40});
    // The rug became dead after it was added, so everything is redrawn once with the rug in the
    // background.
    stage->InvalidateAllSprites();
    Frame();
    EXPECT_EQ(Differences(), 0);
    // Puts the pet wholly over the rug; the next step moves the rug away from under it. Both the
    // place left and the place reached have to be right.
    pet->SetDrawPoint({50, 50});
    Frame();
    EXPECT_EQ(Differences(), 0);
    rug->SetDrawPoint({100, 100});
    Frame();
    EXPECT_EQ(Differences(), 0);
    rug->SetVisible(false);
    Frame();
    EXPECT_EQ(Differences(), 0);
}

// The changed-rectangle redraw must always leave the screen as a redraw from nothing would.
TEST_F(Stage, ChangedRectangleRedrawEqualsARedrawFromScratch) {
    // The seed fixes the whole run, so the seed and frame in a failure message are enough to
    // repeat it with the same standard library.
    for (unsigned seed = 1; seed <= 80; ++seed) {
        // The screen still shows the last seed's sprites, so the stage is invalidated as well as
        // emptied.
        sprites.clear();
        stage->InvalidateAllSprites();
        std::mt19937 random(seed);
        auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        int count = pick(3, 14);
        for (int i = 0; i < count; ++i) {
            int w = pick(4, 50);
            int h = pick(4, 40);
            // Starts up to 30 outside the top and left edges, so some sprites are cut off by an
            // edge or lie wholly outside.
            int x = pick(-30, kWidth);
            int y = pick(-30, kHeight);
            PatternSprite* s = Add(30 + 10 * (i % 10), {x, y, x + w, y + h}, -1, pick(0, 4) > 0);
            // About half the sprites stay ordinary; the others are lazy, dead or partially
            // updated, one in six each.
            switch (pick(0, 5)) {
            case 0:
                s->InitLazySprite(s->GetDrawRect());
                break;
            case 1:
                s->InitDeadSprite();
                s->SetDrawRect(s->GetDrawRect());
                break;
            case 2:
                s->SetPartialSpriteUpdate(true);
                break;
            default:
                break;
            }
        }
        stage->ZOrderSprites(true);
        for (int frame = 0; frame < 30; ++frame) {
            // Up to four changes pile up before a frame, and a frame with none must keep the
            // picture as it is.
            for (int op = pick(0, 4); op > 0; --op) {
                PatternSprite* s = sprites[static_cast<size_t>(pick(0, count - 1))].get();
                switch (pick(0, 6)) {
                case 0:
                case 1:
                    s->SetDrawPoint(
                        {s->GetDrawPoint().x + pick(-25, 25), s->GetDrawPoint().y + pick(-25, 25)});
                    break;
                case 2:
                    s->SetVisible(!s->GetVisible());
                    break;
                case 3: {
                    // A new picture: every change of it is announced.
                    s->SetColour(30 + 10 * pick(0, 9));
                    XTRect<int> all = s->GetDrawRect();
                    // The stage can't see a colour change by itself. A partially updated sprite
                    // names its whole rectangle, while the others pass null for the same effect.
                    s->Invalidate(s->GetParitalSpriteUpdate() ? &all : nullptr, pick(0, 1));
                    break;
                }
                case 4: {
                    int x = pick(-20, kWidth);
                    int y = pick(-20, kHeight);
                    XTRect<int> r(x, y, x + pick(1, 60), y + pick(1, 60));
                    // Needless invalidation, possibly beyond the sprite or the stage, may cost
                    // drawing but must not change the picture.
                    if (pick(0, 1))
                        stage->InvalidateRect(&r);
                    else
                        s->Invalidate(&r, pick(0, 1));
                    break;
                }
                case 5: {
                    PatternSprite* t = sprites[static_cast<size_t>(pick(0, count - 1))].get();
                    // A sprite can't be shuffled next to itself.
                    if (t != s)
                        s->SetShuffleSprite(t, static_cast<EShuffle>(pick(0, 3)));
                    break;
                }
                default:
                    s->SetShouldIZOrderNow(true);
                    break;
                }
            }
            Frame();
            ASSERT_EQ(Differences(), 0) << "seed " << seed << " frame " << frame;
        }
    }
}

// ---- the background ---------------------------------------------------------------------

TEST_F(Stage, WallpaperNamesReachOnlyIntoTheWallpaperFolder) {
    // Separators and a colon are refused anywhere in the name, while dots are refused only as the
    // whole name, so "..bmp" passes.
    for (const char* bad : {"", "..", ".", "../Kibo II.pack", "a/b.bmp", "a\\b.bmp", "C:x.bmp"})
        EXPECT_FALSE(XSaveBuffer::IsPlainWallpaperName(bad)) << bad;
    for (const char* good : {"Logo", "Stripes.bmp", "my wall.bmp", "..bmp"})
        EXPECT_TRUE(XSaveBuffer::IsPlainWallpaperName(good)) << good;
}

TEST_F(Stage, MissingOrUnsafeWallpaperFallsBackToTheBuiltInPicture) {
    // This picture exists, and the third name below also leads to a real one. Both are therefore
    // turned down for their names and not for being missing.
    WriteProgramPicture("Resource/Wallpaper/Inside/Deep.bmp", 4, 4, [](int, int) { return 9; });
    for (const char* name : {"Missing.bmp", "Inside\\Deep.bmp", "..\\Wallpaper\\Stripes.bmp"}) {
        BoundedCopy(name);
        XSaveBuffer buffer;
        buffer.LoadBackgroundArt();
        // The setting itself is replaced, not just the picture, and no error is left behind.
        EXPECT_STREQ(g_ShlGlobals->playpenWallpaper, "Logo") << name;
        ASSERT_NE(buffer.GetBackgroundArt(), nullptr) << name;
        EXPECT_EQ(XApex::theirError, ErrNone);
    }
}

TEST_F(Stage, WallpaperIsPreTiledPastTwoHundredFiftySixPixels) {
    XSaveBuffer* buffer = stage->GetSaveBuffer();
    ASSERT_NE(buffer->GetBackgroundArt(), nullptr);
    // Whole tiles are repeated until each side reaches at least 256: 22 * 12 = 264 and 26 * 10 =
    // 260.
    EXPECT_EQ(buffer->GetBackgroundArt()->GetBounds(), XTRect<int>(0, 0, 264, 260));
    EXPECT_STREQ(g_ShlGlobals->playpenWallpaper, "Stripes.bmp");
}

TEST_F(Stage, PorosityLooksAtRecentSpritePlacesAroundTheMouse) {
    Add(30, {100, 100, 110, 110});
    for (int i = 0; i < 3; ++i)
        Frame(); // history fills with where it was drawn
    // Every remembered mouse position is put far from the sprite, so that only the single entries
    // changed below can bring the mouse near it.
    for (XTPoint<int>& p : g_ShlGlobals->mousePosition)
        p = XTPoint<int>(0, 0);
    EXPECT_FALSE(stage->CheckPorosity()); // box (-16, -16, 16, 16)
    g_ShlGlobals->mousePosition[3] = XTPoint<int>(75, 75);
    EXPECT_FALSE(stage->CheckPorosity()); // 91 + 5 < 95... just short
    g_ShlGlobals->mousePosition[4] = XTPoint<int>(80, 80);
    EXPECT_TRUE(stage->CheckPorosity());
}

} // namespace

namespace {

TEST_F(Stage, EachShellModeTilesItsOwnBackground) {
    // One flat value that the striped wallpaper never uses, so the pixel shows which picture was
    // tiled.
    WriteProgramPicture("art/autobuild/AdoptionBackground.bmp", 8, 8, [](int, int) { return 41; });
    XTRect<int> r(0, 0, 20, 20);
    struct Case {
        int mode;
        bool screenSaver;
        int expected; // the save port's pixel, or -1 for no save port
    };
    const Case cases[] = {
        {ShellMode::Playpen, false, WallpaperPixel(5, 5)},
        {ShellMode::Adoption, false, 41},
        {ShellMode::ToyBox, false, 0}, // its picture is missing: no background art
    };
    for (const Case& c : cases) {
        g_ShlGlobals->shellMode = c.mode;
        XSaveBuffer buffer;
        // The art is loaded before Init, which tiles it into the save port.
        buffer.LoadBackgroundArt();
        buffer.Init(&r);
        ASSERT_NE(buffer.GetDrawPort(), nullptr);
        EXPECT_EQ(At(*buffer.GetDrawPort(), 5, 5), c.expected) << c.mode;
    }
    // The screen saver without wallpaper paints black straight into the destination.
    g_ShlGlobals->shellMode = ShellMode::ScreenSaver;
    g_ShlGlobals->screenSaverRunning = true;
    XSaveBuffer buffer;
    buffer.LoadBackgroundArt();
    XDrawPort out;
    out.XInitPort(r, 8, false, true, false);
    // Filled with another value first, so black can only have come from Update.
    out.XFillRect(r, 7);
    buffer.Update(&out, &r);
    EXPECT_EQ(At(out, 5, 5), XDrawPort::XRGBToIndex(XRGBColor{0, 0, 0}));
    g_ShlGlobals->screenSaverRunning = false;
    g_ShlGlobals->shellMode = ShellMode::Playpen;
}

} // namespace

namespace {

TEST_F(Stage, EverySpriteIsRedrawnAfterAMessageBoxCloses) {
    PatternSprite* s = Add(30, {10, 10, 40, 30});
    Frame();
    // The frame must have used up the invalid state, or the check after the message box would
    // prove nothing.
    ASSERT_FALSE(s->IsWhollyInvalid());
    // The box covers part of the stage, and what lay under it has to be drawn again once it
    // closes.
    ReportError(false, ErrDataCorruption, MessageText::ErrorCaption, MessageText::ErrorLeadIn);
    EXPECT_TRUE(s->IsWhollyInvalid());
}

} // namespace
