// The paint brush and pot: the swatch menu and the colour it gives the pot and the brush in it,
// the colour kept between runs, painting a pet's body part (its record and head shot, the
// shelf in the way, the idle hand, the top-most sprite), a mouse's coat, the delays and the
// brush's blinking tip, and the pot's frames and sounds with and without its brush.
#include "creature/XGloobs.h"
#include "engine/CDataFile.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "platform/MenuSwatch.h"
#include "playpen/MouseSprite.h"
#include "playpen/PaintStroke.h"
#include "tests/playpen/ToyWorld.h"

#include <set>

namespace toytest {
namespace {

constexpr int kEarGroup = 2; // the species models' ears

// A still dog that writes down the events it is told.
class ListeningDog : public StillPet {
public:
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object, int16_t) override {
        heard.push_back({event, subject, object});
    }
    struct Heard {
        EventName event;
        OrboSprite* subject;
        OrboSprite* object;
    };
    std::vector<Heard> heard;
};

// A copy of a pot, as a photo or a pet's memory makes one.
class ClonePot : public RecordingToy<Sprite_PCan> {
public:
    explicit ClonePot(int16_t id) {
        SetIsClone(true);
        GetLoadInfo().uniqueID = id;
    }
};

// A mouse whose coat is the colour it was painted.
class PaintedMouse : public MouseSprite {
public:
    void TakePaint(int colour) override { painted.push_back(colour); }
    void HandleSpriteDestroyed(XSprite*) override {}
    std::vector<int> painted;
};

class Painting : public ToyWorld {
protected:
    ~Painting() override {
        g_ShlGlobals->adoptedList.SetSize(0);
        g_ShlGlobals->adoptedInfo.clear();
        g_ShlGlobals->messageLoopReached = false;
        g_ShlGlobals->shuttingDown = false;
    }
    RecordingToy<Sprite_PBru>* Brush(XTPoint<int> at) {
        auto* brush = Toy<Sprite_PBru>(toyart::Kind::PaintBrush, at);
        brush->SetAdjValue(kAdjKind, 13);
        return brush;
    }
    RecordingToy<Sprite_PCan>* Pot(XTPoint<int> at) {
        auto* pot = Toy<Sprite_PCan>(toyart::Kind::PaintPot, at);
        pot->SetAdjValue(kAdjKind, 14);
        pot->MakeRoom();
        return pot;
    }
    ListeningDog* Listener(XTPoint<int> at) {
        return world.AddPet<ListeningDog>(kTypeDog, "Rex", at);
    }
    // A point of the pet's drawing that shows a colour group.
    static XTPoint<int> PointOnGroup(PetSprite* pet, int group) {
        const XTRect<int> r = pet->GetDrawRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pet->GetGloobs()->HitColorGroupTest(r, pet->GetCurBallState(),
                                                        XTPoint<int>(x, y), 0, 0) == group)
                    return XTPoint<int>(x, y);
        ADD_FAILURE() << "no point shows group " << group;
        return r.Center();
    }
    // The hand holds the painter with its tip on point.
    void HoldTipAt(OrboSprite* painter, XTPoint<int> tip) {
        const XTPoint<int> at(tip.x + paint::kTipLeft, tip.y + paint::kTipUp);
        Mouse(at, true);
        painter->SetGrabbing(world.cursor, nullptr);
        Place(painter, at);
    }
    // The palette indices of a filmstrip frame as drawn.
    static std::set<int> Colours(OrboSprite* toy, const char* group) {
        Filmstrip* strip = toy->GetFilmstrip();
        const XTRect<int> bounds = strip->GetBounds(group);
        XDrawPort port;
        port.XInitPort(XTRect<int>(0, 0, bounds.Width(), bounds.Height()), 8, true, true, false);
        port.XFillRect(port.GetBounds(), XDrawPort::kTransparentIndex);
        strip->DrawFilmstripImage(group, &port, port.GetBounds(), nullptr,
                                  XDrawPort::kTransparentIndex, false);
        std::set<int> colours;
        for (int y = 0; y < bounds.Height(); ++y)
            for (int x = 0; x < bounds.Width(); ++x)
                colours.insert(port.PixelRow(y)[x]);
        return colours;
    }
    static bool AnyIn(const std::set<int>& colours, int colour) {
        for (int i = 0; i < 10; ++i)
            if (colours.count(paint::Shade(colour, i)))
                return true;
        return false;
    }
};

TEST_F(Painting, TheSwatchMenuColoursThePotAndTheBrushInItOnly) {
    auto* pot = Pot(XTPoint<int>(400, 300));
    auto* inside = Brush(XTPoint<int>(400, 300));
    auto* outside = Brush(XTPoint<int>(600, 300));
    world.Step(1);
    pot->AddSprite(inside, nullptr);
    ASSERT_EQ(pot->GetContent(), inside);
    EXPECT_EQ(inside->GetColor(), 7);

    // The right click builds fourteen swatches, the current colour marked, and asks the shell
    // to show them beside the pot.
    pot->PreUpdateRightClick();
    const platform::MenuItem* menu = g_ShlGlobals->popupMenu;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(menu->items[i].id, 100u + i);
        EXPECT_EQ(menu->items[i].checked, i == 7) << i;
        EXPECT_EQ(menu->items[i].swatch.size(), 10u);
        EXPECT_EQ(menu->items[i].drawer, &platform::TheSwatchDrawer());
    }
    EXPECT_EQ(g_ShlGlobals->pendingShellAction, 21);
    EXPECT_EQ(g_ShlGlobals->popupTarget.Get(), pot);
    EXPECT_EQ(g_ShlGlobals->popupPoint,
              XTPoint<int>(pot->GetDrawRect().right - 3, pot->GetDrawRect().Center().y));
    g_ShlGlobals->pendingShellAction = ShellAction::None;

    // Swatch 3: the pot's and its brush's paint turn to group 3's shades.
    pot->SetColor(3);
    EXPECT_EQ(pot->GetColor(), 3);
    EXPECT_EQ(inside->GetColor(), 3);
    EXPECT_EQ(outside->GetColor(), 7);
    for (auto [toy, group] : {std::pair<OrboSprite*, const char*>{pot, "RestingA"},
                              {inside, "RestingA"},
                              {pot, "InShelfE"}}) {
        const std::set<int> colours = Colours(toy, group);
        EXPECT_TRUE(AnyIn(colours, 3)) << group;
        EXPECT_FALSE(AnyIn(colours, 7)) << group;
    }
    EXPECT_TRUE(AnyIn(Colours(outside, "RestingA"), 7));

    // Put back, the brush outside takes the pot's colour.
    pot->RemSprite(inside, nullptr);
    pot->AddSprite(outside, nullptr);
    EXPECT_EQ(outside->GetColor(), 3);
    EXPECT_TRUE(AnyIn(Colours(outside, "RestingA"), 3));
}

TEST_F(Painting, TheColourIsReadOnTheFirstFrameAndKeptOnlyAcrossAShutDown) {
    g_ShlGlobals->messageLoopReached = true;
    struct Case {
        const char* name;
        bool stored;
        int32_t value;
        int expected;
    };
    // A stored value that names no colour group leaves the toy at colour 7.
    const Case cases[] = {{"none stored", false, 0, 7},
                          {"stored", true, 4, 4},
                          {"negative", true, -1, 7},
                          {"beyond the groups", true, 14, 7},
                          {"far beyond", true, 100000, 7}};
    for (const Case& c : cases) {
        auto* brush = Brush(XTPoint<int>(300, 300));
        char name[64];
        std::snprintf(name, sizeof name, "%d's Paint Color", brush->GetUniqueID());
        if (c.stored)
            g_DataFile.SetInstData(name, &c.value, sizeof c.value, CDataFile::kTypeBinary);
        EXPECT_EQ(brush->GetColor(), 7) << c.name;
        world.Step(1);
        EXPECT_EQ(brush->GetColor(), c.expected) << c.name;
        world.Delete(brush);
        EXPECT_EQ(g_DataFile.GetInstDataSize(name), -1) << c.name << ": removed during play";
    }

    // Alive at shut-down, the colour is written; a clone never touches the store.
    auto* pot = Pot(XTPoint<int>(300, 300));
    world.Step(1);
    pot->SetColor(5);
    char name[64];
    std::snprintf(name, sizeof name, "%d's Paint Color", pot->GetUniqueID());
    { ClonePot clone(pot->GetUniqueID()); }
    EXPECT_EQ(g_DataFile.GetInstDataSize(name), -1);
    g_ShlGlobals->shuttingDown = true;
    world.Delete(pot);
    int32_t stored = -1;
    g_DataFile.GetInstData(name, &stored, sizeof stored, CDataFile::kTypeBinary, true);
    EXPECT_EQ(stored, 5);
    g_DataFile.DelInstData(name);
}

TEST_F(Painting, ABrushOnADogsEarPaintsThatGroupAndUpdatesItsRecord) {
    auto* dog = Listener(XTPoint<int>(500, 400));
    world.Step(1);
    LoadInfo entry;
    entry.InitLoadInfo();
    entry.uniqueID = dog->GetUniqueID();
    g_ShlGlobals->adoptedList.Append(entry);
    g_ShlGlobals->adoptedInfo.resize(1);
    auto* brush = Brush(XTPoint<int>(800, 300));
    world.Step(1);
    brush->SetColor(4);
    const XTPoint<int> ear = PointOnGroup(dog, kEarGroup);
    HoldTipAt(brush, ear);
    dog->heard.clear();
    world.Step(1);
    ASSERT_EQ(brush->GetDrawPoint(), XTPoint<int>(ear.x + 18, ear.y + 10));

    // Event 14 with the brush and the hand that holds it; the ears take colour 4.
    ASSERT_EQ(dog->heard.size(), 1u);
    EXPECT_EQ(dog->heard[0].event, kEventApplied);
    EXPECT_EQ(dog->heard[0].subject, brush);
    EXPECT_EQ(dog->heard[0].object, world.cursor);
    PetSavedColorInfo now;
    dog->GetGloobs()->SaveChangedColors(now);
    EXPECT_EQ((now.groupIndex[kEarGroup] - XDrawPort::theirBaseColorOffset) / 10, 4);
    EXPECT_EQ(now.groupIndex[0], -1) << "the fur is as it was";
    EXPECT_EQ(brush->FoleyCount(paint::kFoleyPaint), 1);
    // The shell's record carries the paint and a new head shot.
    const KiboInfo& record = g_ShlGlobals->adoptedInfo[0];
    EXPECT_EQ(std::memcmp(&record.colors, &now, sizeof now), 0);
    EXPECT_NE(record.thumbnail.Get(), nullptr);

    // No second stroke before "UsedA" has played through.
    const int delay = brush->GetFilmstrip()->GetGroupCount("UsedA");
    EXPECT_EQ(brush->GetPaintDelay(), delay);
    world.Step(delay - 1);
    EXPECT_EQ(dog->heard.size(), 1u);
    world.Step(1);
    EXPECT_EQ(dog->heard.size(), 2u);
}

TEST_F(Painting, WhatTheTipTouches) {
    struct Case {
        const char* name;
        bool shelfInFront;
        int mode;
        int idleFrames;
        bool screenSaver;
        bool painted;
    };
    const Case cases[] = {
        {"in the open", false, ShellMode::Playpen, 0, false, true},
        {"through the shelf", true, ShellMode::Playpen, 0, false, false},
        {"through the shelf in the adoption centre", true, ShellMode::Adoption, 0, false, true},
        {"the hand idle 5880 frames", false, ShellMode::Playpen, 5880, false, true},
        {"the hand idle 5881 frames", false, ShellMode::Playpen, 5881, false, false},
        {"idle in the screen saver", false, ShellMode::Playpen, 9000, true, true},
    };
    for (const Case& c : cases) {
        auto* dog = Listener(XTPoint<int>(500, 400));
        auto* pot = Pot(XTPoint<int>(900, 200));
        world.Step(1);
        const XTPoint<int> ear = PointOnGroup(dog, kEarGroup);
        const XTRect<int> shelfWas = world.shelf->GetDrawRect();
        if (c.shelfInFront) {
            // The shelf moved over the dog and drawn in front of it.
            world.shelf->SetDrawRect(
                XTRect<int>(ear.x - 100, ear.y - 100, ear.x + 100, ear.y + 100), false);
            world.shelf->SetVisible(true);
            world.Step(1);
            // After the frame: the shelf puts itself back behind everything as it updates.
            world.shelf->SetZOrderOffset(30000);
            world.Stage().ZOrderSprites(true);
        }
        g_ShlGlobals->shellMode = c.mode;
        g_ShlGlobals->screenSaverRunning = c.screenSaver;
        world.cursor->SetIdleFrames(c.idleFrames);
        dog->heard.clear();
        Place(pot, XTPoint<int>(ear.x + 18, ear.y + 10));
        pot->Paint();
        EXPECT_EQ(!dog->heard.empty(), c.painted) << c.name;
        EXPECT_EQ(pot->GetPaintDelay(), c.painted ? Sprite_PCan::kPaintDelay : 0) << c.name;
        g_ShlGlobals->shellMode = ShellMode::Playpen;
        g_ShlGlobals->screenSaverRunning = false;
        world.cursor->SetIdleFrames(0);
        world.shelf->SetZOrderOffset(-30000);
        world.shelf->SetDrawRect(shelfWas, false);
        world.shelf->SetVisible(false);
        world.Delete(dog);
        world.Delete(pot);
        world.Step(1);
    }
}

TEST_F(Painting, OnlyTheTopMostSpriteUnderTheTipIsPaintedAndAMouseTakesItsCoat) {
    auto* below = Listener(XTPoint<int>(500, 400));
    auto* above = Listener(XTPoint<int>(500, 400));
    auto* pot = Pot(XTPoint<int>(900, 200));
    world.Step(1);
    const XTPoint<int> ear = PointOnGroup(above, kEarGroup);
    Place(pot, XTPoint<int>(ear.x + 18, ear.y + 10));
    // Whichever the stage draws last is on top.
    const XSprite* const* list = world.Stage().GetSpriteList();
    int belowIndex = -1, aboveIndex = -1;
    for (int i = 0; i < world.Stage().GetSpriteNum(); ++i) {
        belowIndex = list[i] == below ? i : belowIndex;
        aboveIndex = list[i] == above ? i : aboveIndex;
    }
    ListeningDog* top = aboveIndex > belowIndex ? above : below;
    ListeningDog* under = top == above ? below : above;
    pot->Paint();
    EXPECT_EQ(top->heard.size(), 1u);
    EXPECT_TRUE(under->heard.empty());

    // A mouse on top of the dogs takes the paint on its coat.
    auto* mouse = new PaintedMouse;
    world.Adopt(mouse);
    mouse->InitOrboSprite(GetNewUniqueID(2000), "Mouse", world.desktop, kTypeMouse);
    mouse->BaseNewState(3);
    mouse->SetDrawRect(XTRect<int>(ear.x - 10, ear.y - 10, ear.x + 10, ear.y + 10), false);
    mouse->SetVisible(true);
    mouse->SetZOrderOffset(5000);
    world.Step(Sprite_PCan::kPaintDelay + 1);
    world.Stage().ZOrderSprites(true);
    top->heard.clear();
    Place(pot, XTPoint<int>(ear.x + 18, ear.y + 10));
    pot->Paint();
    EXPECT_EQ(mouse->painted, std::vector<int>{7});
    EXPECT_TRUE(top->heard.empty());
}

TEST_F(Painting, TheBrushTipBlinksForTwentyFramesAfterItIsTaken) {
    auto* brush = Brush(XTPoint<int>(700, 200));
    Mouse(XTPoint<int>(700, 200), false);
    world.Step(1);
    Mouse(XTPoint<int>(700, 200), true);
    world.Step(1);
    ASSERT_EQ(brush->GetGrabbing(), world.cursor);
    EXPECT_EQ(brush->GetFramesSinceGrab(), 0);
    std::vector<int> dots;
    for (int i = 0; i < 21; ++i) {
        world.Step(1);
        dots.push_back(brush->GetTipDotColor());
    }
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(dots[i], (i + 1) % 2 == 0 ? 244 : 245) << i;
    EXPECT_EQ(dots[19], -1);
    EXPECT_EQ(dots[20], -1);
}

TEST_F(Painting, ThePotShowsItsBrushAndSoundsItsComingAndGoing) {
    auto* pot = Pot(XTPoint<int>(400, 300));
    auto* brush = Brush(XTPoint<int>(600, 300));
    world.Step(1);
    // While the playpen is being put back at start-up, the brush goes in silently.
    g_ShlGlobals->frameCount = 0;
    pot->AddSprite(brush, nullptr);
    EXPECT_EQ(pot->FoleyCount(kFoleyAction), 0);
    EXPECT_FALSE(brush->GetVisible());
    EXPECT_EQ(brush->GetParent(), pot);
    world.Step(1);
    EXPECT_EQ(brush->GetGrabRect(), pot->GetInsideRect());
    EXPECT_EQ(pot->GetInsideRect().bottom, pot->GetDrawRect().top + 30);
    EXPECT_EQ(brush->GetDrawPoint(), pot->GetInsideRect().Center());
    const Filmstrip* strip = pot->GetFilmstrip();
    for (int set = 0; set < 4; ++set)
        EXPECT_EQ(pot->FindInShelfIndex(set),
                  strip->GetCommentIndex(std::string("InShelf").append(1, 'E' + set).c_str()));
    EXPECT_EQ(pot->FindInShelfIndex(4), -1);
    // A second brush does not fit.
    auto* second = Brush(XTPoint<int>(400, 300));
    EXPECT_EQ(pot->DroppedOn(second), kDroppedOn);
    pot->RemSprite(brush, nullptr);
    EXPECT_EQ(pot->FoleyCount(kFoleyRoll), 1);
    EXPECT_EQ(brush->GetParent(), world.desktop);
    brush->SetVisible(true);
    Place(brush, XTPoint<int>(700, 500));
    EXPECT_EQ(pot->DroppedOn(second), kDroppedInto);
    for (int set = 0; set < 4; ++set)
        EXPECT_EQ(pot->FindInShelfIndex(set),
                  strip->GetCommentIndex(std::string("InShelf").append(1, 'A' + set).c_str()));
    g_ShlGlobals->frameCount = 5;
    pot->AddSprite(second, nullptr);
    EXPECT_EQ(pot->FoleyCount(kFoleyAction), 1);
    // Grabbed with its brush, the pot plays its own frames; empty, the usual ones.
    pot->UpdateGrabbedStuff();
    EXPECT_EQ(pot->CurrentGroup(), "GrabbedB");
    pot->UpdateDroppedStuff();
    EXPECT_EQ(pot->CurrentGroup(), "DroppedB");
    pot->RemSprite(second, nullptr);
    pot->UpdateGrabbedStuff();
    EXPECT_EQ(pot->CurrentGroup(), "GrabbedA");
}

} // namespace
} // namespace toytest
