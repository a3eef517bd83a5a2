// The simple toy kinds: the flags each kind's constructor sets, the ball's roll, the brush over
// pets, the chew toy, the pillow, food and its crumbs, and kinds without a filmstrip.
#include "engine/CShlGlobals.h"
#include "playpen/BallModelKinds.h"
#include "playpen/Sprite_Dirt.h"
#include "playpen/Sprite_Hole.h"
#include "playpen/Sprite_PPom.h"
#include "playpen/Sprite_Util.h"
#include "tests/playpen/ToyWorld.h"

#include <cmath>
#include <functional>

namespace toytest {
namespace {

// Checks single toy kinds, from the flags a bare constructor leaves to how a kind answers speed,
// use, landing and grabbing. Most tests put a recording toy into the headless world, act on it by
// a direct call or the scripted mouse, step frames, and then read the filmstrip group and the list
// of sounds raised. Sounds pile up in that list until a test clears it, so a count covers
// everything since the toy was made or last cleared. Sounds from a direct call such as SetUsed are
// there at once, while the matching group is read after a step.
class ToyKinds : public ToyWorld {};

// A food kind to construct; its module makes the crumbs.
class PlainFood : public Sprite_Food {
public:
    // Setting up does nothing and no crumb is made, so the object serves only for reading what its
    // constructor set.
    void InitToy(int16_t, const char*, XSprite*) override {}
    OrboSprite* MakeCrumb() override { return nullptr; }
};

// A still dog that writes down the events it is told.
class ListeningDog : public StillPet {
public:
    // Keeps the event and its subject and drops the other two arguments; the event is not passed
    // on to StillPet.
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite*, int16_t) override {
        heard.emplace_back(event, subject);
    }
    // In order of arrival, so a comparison with a whole list also catches extra or swapped events.
    std::vector<std::pair<EventName, OrboSprite*>> heard;
};

// Makes a kind constructible without art or a parent. The empty InitToy adds nothing to what the
// constructor of T has set.
template <class T>
class Plain : public T {
public:
    void InitToy(int16_t, const char*, XSprite*) override {}
};

TEST_F(ToyKinds, EachKindsConstructorSetsItsFlags) {
    struct Flags {
        const char* name;
        std::function<OrboSprite*()> make;
        // The rows below give these nine as 1 or 0 in this order, then the three numbers. The PBru
        // row, for example, has 1 for paint, cursor 4, container kind 14 and companion kind -1.
        bool shelf, basket, bury, paint, treat, saved, useDrops, cleanUp, clip;
        int cursor, containerKind, companionKind;
    };
    const Flags table[] = {
        {"Ball", [] { return new Plain<Sprite_Ball>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 5, -1, -1},
        {"Bask", [] { return new Plain<Sprite_Bask>; }, 1, 0, 0, 0, 0, 1, 0, 1, 1, 4, -1, -1},
        {"Bowl", [] { return new Plain<Sprite_Bowl>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 5, -1, -1},
        {"Brus", [] { return new Plain<Sprite_Brus>; }, 1, 1, 1, 0, 0, 1, 1, 1, 1, 4, -1, -1},
        {"Chew", [] { return new Plain<Sprite_Chew>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 5, -1, -1},
        {"Danc", [] { return new Plain<Sprite_Danc>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 5, -1, -1},
        {"Crum", [] { return new Plain<Sprite_Crum>; }, 0, 0, 1, 0, 0, 0, 0, 1, 1, 4, -1, -1},
        {"Food", [] { return new PlainFood; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 4, -1, -1},
        {"Hole", [] { return new Sprite_Hole; }, 0, 0, 0, 0, 0, 1, 0, 1, 0, 4, -1, -1},
        {"PBru", [] { return new Plain<Sprite_PBru>; }, 1, 1, 1, 1, 0, 1, 0, 1, 1, 4, 14, -1},
        {"PCan", [] { return new Plain<Sprite_PCan>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 5, -1, 13},
        {"Pill", [] { return new Plain<Sprite_Pill>; }, 1, 0, 0, 0, 0, 1, 0, 1, 1, 4, -1, -1},
        {"Post", [] { return new Plain<Sprite_Post>; }, 1, 0, 0, 0, 0, 1, 0, 1, 1, 5, -1, -1},
        {"Util", [] { return new Sprite_Util; }, 0, 0, 0, 0, 0, 0, 0, 1, 1, 4, -1, -1},
        {"PPom", [] { return new Plain<Sprite_PPom>; }, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, -1, -1},
        {"Dirt", [] { return new Sprite_Dirt; }, 0, 0, 0, 0, 0, 0, 0, 1, 1, 4, -1, -1},
        {"Bone", [] { return new Plain<Sprite_Bone>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 4, -1, -1},
        {"Stic", [] { return new Plain<Sprite_Stic>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 4, -1, -1},
        {"Milk", [] { return new Plain<Sprite_Milk>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 5, -1, -1},
        {"Tugs", [] { return new Plain<Sprite_Tugs>; }, 1, 1, 1, 0, 0, 1, 0, 1, 1, 4, -1, -1},
    };
    for (const Flags& f : table) {
        // These sprites are not put into the world, so the pointer must delete each one at the end
        // of its row.
        std::unique_ptr<OrboSprite> s(f.make());
        EXPECT_EQ(s->itsShelvable, f.shelf) << f.name;
        EXPECT_EQ(s->itsBasketable, f.basket) << f.name;
        EXPECT_EQ(s->itsBuryable, f.bury) << f.name;
        EXPECT_EQ(s->itsPaintable, f.paint) << f.name;
        // False for every kind in the table, which is why it has no column.
        EXPECT_FALSE(s->itsSixthKindFlag) << f.name;
        EXPECT_EQ(s->itsTreat, f.treat) << f.name;
        EXPECT_EQ(s->itsSavedWithHolder, f.saved) << f.name;
        EXPECT_EQ(s->itsUseDrops, f.useDrops) << f.name;
        EXPECT_EQ(s->GetCleanUp(), f.cleanUp) << f.name;
        EXPECT_EQ(s->GetClipable(), f.clip) << f.name;
        EXPECT_EQ(s->GetGrabCursorType(), f.cursor) << f.name;
        EXPECT_EQ(s->GetShelfContainerKind(), f.containerKind) << f.name;
        EXPECT_EQ(s->GetShelfCompanionKind(), f.companionKind) << f.name;
    }
}

TEST_F(ToyKinds, ABallRollsWithTheGroupOfItsDirectionAndSpeed) {
    struct Case {
        double angle;
        double speed;
        const char* group;
    };
    const double pi = std::acos(-1.0);
    // The cases sit on the edges of four quarter turns, each holding its upper edge but not its
    // lower: pi / 2 gives UsedC while pi / 2 + 0.01 gives UsedA, and 0 gives UsedE while 0.01
    // gives UsedC. Within a quarter, speeds up to and including 5 take the first group and
    // anything above takes the second, so 5.0000001 at angle 0 is already UsedF.
    const Case cases[] = {
        {pi, 2, "UsedA"},      {pi, 5.01, "UsedB"},     {pi / 2 + 0.01, 5, "UsedA"},
        {pi / 2, 5, "UsedC"},  {pi / 2, 6, "UsedD"},    {0.01, 1, "UsedC"},
        {0, 5, "UsedE"},       {0, 5.0000001, "UsedF"}, {-pi / 2 + 0.01, 4, "UsedE"},
        {-pi / 2, 3, "UsedG"}, {-pi / 2, 9, "UsedH"},   {-pi + 0.01, 9, "UsedH"},
    };
    for (const Case& c : cases) {
        // A fresh ball for each case, so no earlier roll or sound carries over into the counts.
        auto* ball = Toy<Sprite_Ball>(toyart::Kind::Ball, XTPoint<int>(500, 380));
        ball->SetFriction(1.0); // keeps its speed exactly through the frame
        ball->SetVelocity(c.speed, c.angle);
        world.Step(1);
        EXPECT_EQ(ball->CurrentGroup(), c.group) << c.angle << " at " << c.speed;
        EXPECT_EQ(ball->FoleyCount(kFoleyAction), 1) << c.angle << " at " << c.speed;
        world.Delete(ball);
    }
}

TEST_F(ToyKinds, ABallAtRestInAMouthOrOnTheShelfStartsNoRoll) {
    auto* ball = Toy<Sprite_Ball>(toyart::Kind::Ball, XTPoint<int>(500, 380));
    world.Step(1);
    EXPECT_EQ(ball->CurrentGroup(), "RestingA");

    StillPet* dog = Dog(XTPoint<int>(200, 300));
    // Held by a pet, the ball must stay at rest even with a speed of 8 set on it.
    ball->SetGrabbing(dog, nullptr);
    ball->SetFriction(1.0);
    ball->SetVelocity(8.0, 0.0);
    world.Step(1);
    EXPECT_EQ(ball->CurrentGroup(), "RestingA");
    ball->SetGrabbing(nullptr, nullptr);

    // The dog has let go by now, so the shelf as parent is what this step tries.
    ball->SetParent(world.shelf);
    world.Step(1);
    EXPECT_EQ(ball->CurrentGroup(), "RestingA");
    EXPECT_EQ(ball->FoleyCount(kFoleyAction), 0);
}

TEST_F(ToyKinds, ABallThatComesToRestStopsRollingAtOnce) {
    auto* ball = Toy<Sprite_Ball>(toyart::Kind::Ball, XTPoint<int>(500, 380));
    ball->SetFriction(1.0);
    ball->SetVelocity(4.0, 0.0);
    world.Step(1);
    ASSERT_EQ(ball->CurrentGroup(), "UsedE");
    // The roll must still have frames left here, or the strip being done after the stop would
    // prove nothing.
    ASSERT_FALSE(ball->GetFilmstrip()->GetDone());
    ball->SetSpeed(0);
    world.Step(1);
    EXPECT_TRUE(ball->GetFilmstrip()->GetDone());
    const int frame = ball->GetFilmstrip()->GetCurIndex();
    world.Step(3);
    EXPECT_EQ(ball->GetFilmstrip()->GetCurIndex(), frame);
}

TEST_F(ToyKinds, ABrushOverTwoPetsBrushesEachInOneFrame) {
    StillPet* rex = Dog(XTPoint<int>(400, 400));
    StillPet* tom = Cat(XTPoint<int>(420, 400));
    // The pets' rectangles overlap, and the middle of the overlap is one mouse position that lies
    // on both.
    const XTRect<int> both = stagerect::Sect(rex->GetDrawRect(), tom->GetDrawRect());
    ASSERT_FALSE(stagerect::IsEmpty(both));
    auto* brush = Toy<Sprite_Brus>(toyart::Kind::Brush, XTPoint<int>(150, 150));
    // The brush is picked up away from the pets first, so grabbing it alone is seen to raise no
    // action sound.
    Mouse(XTPoint<int>(150, 150), true);
    world.Step(1);
    ASSERT_TRUE(IsPenSprite(brush->GetGrabbing(), PenRole::Cursor));
    EXPECT_EQ(brush->FoleyCount(kFoleyAction), 0);

    Mouse(both.Center(), true);
    world.Step(1);
    EXPECT_EQ(brush->FoleyCount(kFoleyAction), 2);
    EXPECT_EQ(brush->CurrentGroup(), "UsedA");
    // Twice the group's four frames were queued and one is shown: seven to go.
    world.Step(6);
    // Of the eight frames seven have now been shown, and the next step ends the strip. The brush
    // has stayed over both pets meanwhile without raising another sound.
    EXPECT_FALSE(brush->GetFilmstrip()->GetDone());
    EXPECT_EQ(brush->FoleyCount(kFoleyAction), 2);
    world.Step(1);
    EXPECT_TRUE(brush->GetFilmstrip()->GetDone());

    // Brushing makes its user drop it.
    brush->SetUsed(rex);
    EXPECT_EQ(brush->GetGrabbing(), nullptr);
}

TEST_F(ToyKinds, AChewToyChewedOnKeepsItsHolder) {
    StillPet* dog = Dog(XTPoint<int>(200, 300));
    auto* chew = Toy<Sprite_Chew>(toyart::Kind::Chew, XTPoint<int>(500, 380));
    chew->SetGrabbing(dog, nullptr);
    // Unlike the brush, the chew toy is still held after being used.
    chew->SetUsed(dog);
    EXPECT_EQ(chew->GetGrabbing(), dog);
    EXPECT_EQ(chew->FoleyCount(kFoleyAction), 1);
    world.Step(1);
    EXPECT_EQ(chew->CurrentGroup(), "UsedA");
    // Only once the chewing frames are done does it chew again.
    chew->SetUsed(dog);
    EXPECT_EQ(chew->FoleyCount(kFoleyAction), 1);
    chew->SetGrabbing(nullptr, nullptr);
}

TEST_F(ToyKinds, APillowBouncesUnderWhatLandsOnItsLowerThreeQuarters) {
    // The pillow's frame is 96 x 40: its top quarter ends 10 pixels down.
    auto* pillow = Toy<Sprite_Pill>(toyart::Kind::Pillow, XTPoint<int>(400, 400));
    // Centred on (400, 400), the pillow spans 352 to 448 across and 380 to 420 down, so its top
    // quarter ends at 390. The second case reaches down to 396 and counts although its middle is
    // at 378; the third ends exactly at 390 and does not. The last two only share an edge with the
    // pillow.
    const XTRect<int> p = pillow->GetDrawRect();
    auto* ball = BareToy<Sprite_Ball>(XTPoint<int>(100, 100));
    struct Case {
        const char* name;
        XTRect<int> dropped;
        EDropped answer;
    };
    const Case cases[] = {
        {"centre on it", {p.left + 30, p.top + 10, p.left + 50, p.top + 30}, kDroppedOn},
        {"centre above the top quarter, reaching lower",
         {p.left + 30, p.top - 20, p.left + 50, p.top + 16},
         kDroppedOn},
        {"only over the top quarter",
         {p.left + 30, p.top - 20, p.left + 50, p.top + 10},
         kNotDropped},
        {"beside it", {p.right, p.top + 10, p.right + 20, p.top + 30}, kNotDropped},
        {"below it", {p.left + 30, p.bottom, p.left + 50, p.bottom + 20}, kNotDropped},
    };
    for (const Case& c : cases) {
        ball->SetDrawRect(c.dropped, false);
        // Sounds and queued frames from the case before are dropped, so each landing is judged
        // alone.
        pillow->foley.clear();
        pillow->GetFilmstrip()->Reset(false);
        EXPECT_EQ(pillow->DroppedOn(ball), c.answer) << c.name;
        EXPECT_EQ(pillow->FoleyCount(kFoleyDrop), c.answer == kDroppedOn ? 1 : 0) << c.name;
        // A strip that is not done means the landing queued the bounce; a refused landing must
        // leave it done.
        EXPECT_EQ(!pillow->GetFilmstrip()->GetDone(), c.answer == kDroppedOn) << c.name;
    }
    EXPECT_EQ(pillow->DroppedOn(pillow), kNotDropped);
    ball->SetDrawRect(cases[0].dropped, false);
    // The rectangle is the one the first case accepted, so only being hidden can turn the answer
    // round.
    pillow->SetVisible(false);
    EXPECT_EQ(pillow->DroppedOn(ball), kNotDropped);
}

TEST_F(ToyKinds, APillowAndAPostPlayTheirOwnTakeOutAndPickUpFrames) {
    auto* pillow = Toy<Sprite_Pill>(toyart::Kind::Pillow, XTPoint<int>(400, 400));
    Mouse(XTPoint<int>(400, 400), true);
    world.Step(1);
    EXPECT_EQ(pillow->CurrentGroup(), "PickUpA");
    EXPECT_EQ(pillow->FoleyCount(kFoleyGrab), 1);
    world.Step(1);
    EXPECT_EQ(pillow->CurrentGroup(), "GrabbedA");
    world.Step(3); // held, it keeps showing its grabbed frames
    EXPECT_EQ(pillow->CurrentGroup(), "GrabbedA");
    Mouse(XTPoint<int>(400, 400), false);
    // The pillow must be let go before it is put on the shelf for the next part.
    world.Step(2);

    // Taken out of the shelf: the parent changes during the frame, as the shelf does it.
    auto takeOut = [&](ToySprite* toy) {
        toy->SetParent(world.shelf);
        // The order matters: PreUpdate runs with the shelf as parent and Update with the desktop,
        // so the change falls between the two.
        toy->PreUpdate();
        toy->SetParent(world.desktop);
        toy->SetGrabbing(world.cursor, nullptr);
        // No world step runs here, so the mouse is written straight into the globals: on the toy's
        // middle with the button down, as if the cursor still held it.
        g_ShlGlobals->mousePosition[0] = toy->GetDrawRect().Center();
        g_ShlGlobals->leftButton[0] = true;
        toy->Update(false);
        char group[Filmstrip::kGroupNameSize] = {};
        toy->GetFilmstrip()->GetCurrentGroup(group);
        toy->SetGrabbing(nullptr, nullptr);
        return std::string(group);
    };
    // The pick-up above already raised a grab sound, which would make the count two. The post is a
    // new toy and needs no clearing.
    pillow->foley.clear();
    EXPECT_EQ(takeOut(pillow), "TakeOutA");
    EXPECT_EQ(pillow->FoleyCount(kFoleyGrab), 1);
    auto* post = Toy<Sprite_Post>(toyart::Kind::Post, XTPoint<int>(700, 300));
    EXPECT_EQ(takeOut(post), "TakeOutA");
    EXPECT_EQ(post->FoleyCount(kFoleyGrab), 1);
}

TEST_F(ToyKinds, KindsWithoutAFilmstripStillSoundAndSendTheirEvents) {
    auto* dog = world.AddPet<ListeningDog>(kTypeDog, "Rex", XTPoint<int>(700, 300));
    auto* ball = BareToy<Sprite_Ball>(XTPoint<int>(100, 100));
    ball->SetFriction(1.0);
    ball->SetVelocity(3.0, 0.0);
    world.Step(1);
    EXPECT_EQ(ball->FoleyCount(kFoleyAction), 1);

    auto* chew = BareToy<Sprite_Chew>(XTPoint<int>(300, 100));
    chew->SetUsed(dog);
    EXPECT_EQ(chew->FoleyCount(kFoleyAction), 1);

    auto* pillow = BareToy<Sprite_Pill>(XTPoint<int>(500, 100));
    Mouse(XTPoint<int>(500, 100), true);
    world.Step(1);
    EXPECT_EQ(pillow->FoleyCount(kFoleyGrab), 1);
    Mouse(XTPoint<int>(500, 100), false);
    world.Step(1);
    EXPECT_EQ(pillow->FoleyCount(kFoleyDrop), 1);
    // The whole list is compared, so the ball's roll and the chewing must have told the dog
    // nothing, and the pillow's grab must come before its drop.
    const std::vector<std::pair<EventName, OrboSprite*>> expected = {{kEventGrabbed, pillow},
                                                                     {kEventDropped, pillow}};
    EXPECT_EQ(dog->heard, expected);
}

TEST_F(ToyKinds, FoodBreaksOffNoMoreThanFiveCrumbs) {
    world.AddToyModules(KIBO_TEST_TOYS_DIR);
    // The cast gives null if the module's object is not food, and the check below then ends the
    // test.
    auto* food = dynamic_cast<Sprite_Food*>(
        world.AddModuleToy("\\Resource\\Plunx\\Cheesy.toy", XTPoint<int>(400, 300)));
    ASSERT_NE(food, nullptr);
    const int before = Sprite_Crum::GetNumCrum();
    // The crumb count belongs to the class, not to this food, so one left over would use up part
    // of the limit and break the loop.
    ASSERT_EQ(before, 0);
    for (int i = 0; i < Sprite_Crum::kMaxCrumbs; ++i) {
        EXPECT_TRUE(Sprite_Crum::AnyLeft());
        OrboSprite* crumb = food->MakeCrumb();
        ASSERT_NE(crumb, nullptr) << i;
        // Each crumb goes to the world and stays there, so the count climbs to the limit.
        world.Adopt(crumb);
        EXPECT_EQ(crumb->GetDrawPoint(), food->GetDrawPoint());
    }
    EXPECT_FALSE(Sprite_Crum::AnyLeft());
    // With the limit reached, asking again gives null and leaves the count unchanged.
    EXPECT_EQ(food->MakeCrumb(), nullptr);
    EXPECT_EQ(Sprite_Crum::GetNumCrum(), Sprite_Crum::kMaxCrumbs);
    world.Step(2); // crumbs are toys like any other
}

} // namespace
} // namespace toytest
