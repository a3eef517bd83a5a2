// The toys drawn as sphere models (bone, stick, bottle, tug toy) on the program's models:
// the spheres and angles each kind's constructor sets, the spheres a pet takes, tumbling and
// settling after a throw, the stick's take-out pose, the tug toy stretched between a mouth and the
// hand, a container re-placing a new toy, the end of suckling, hanging from the hand, and a missing
// model.
#include "engine/XMath.h"
#include "orbo/ToyMaker.h"
#include "tests/playpen/ToyWorld.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace toytest {
namespace {

// The empty InitToy lets a test build a toy kind with plain new and no parent or uniqueID, so what
// it reads back is what the constructors alone have set.
template <class T>
class Plain : public T {
public:
    void InitToy(int16_t, const char*, XSprite*) override {}
};

// Rounded to the nearest whole pixel, so a limit of 2 in a test still admits a true distance of
// 2.4.
int Distance(XTPoint<int> a, XTPoint<int> b) {
    return static_cast<int>(std::lround(std::hypot(a.x - b.x, a.y - b.y)));
}

// A lying angle: near 0, or near half a turn.
bool Flat(int angle) {
    // Normalizing first lets one tolerance serve both turning directions: with half a turn at 128,
    // both 122 and -122 count as flat, as do 5 and -5.
    const int a = NormalizeAngleFunc(angle);
    return std::abs(a) <= 8 || std::abs(a) >= 120;
}

// A basket that counts the times it is asked to re-place its contents.
class CountingBasket : public WorldBasket {
public:
    // Only calls with replace set are counted, and the base is not called, so the basket moves
    // nothing while the test counts.
    void UpdateRects(vlbool replace) override { replaced += replace ? 1 : 0; }
    int replaced = 0;
};

// Builds toys in a toy world and takes hold of them through the mouse, as a player would, so that
// grabbing runs through the ordinary frames.
class ModelToys : public ToyWorld {
public:
    // The toy is made with no name and an empty rectangle, and gets its position from PlaceAt
    // before a frame has run. The world keeps it; a test that needs it gone calls world.Delete.
    template <class T>
    T* Toy(XTPoint<int> at) {
        T* toy = world.AddToy<T>(nullptr, XTRect<int>(), {{kAdjBounce, 100}});
        toy->PlaceAt(at);
        return toy;
    }
    // The hand takes the toy where it lies and holds it at where.
    void Grab(ToySprite* toy, XTPoint<int> where) {
        const XTPoint<int> at = toy->GetGrabRect().Center();
        // The frame with the button up makes the next one a new press, even if an earlier grab
        // left the button down.
        Mouse(at, false);
        world.Step(1);
        Mouse(at, true);
        world.Step(1);
        // A failed ASSERT returns from this helper only; the calling test carries on with a toy
        // that is not held.
        ASSERT_EQ(toy->GetGrabbing(), world.cursor);
        // No frame is run here, so the toy starts to follow the hand to its new place only when
        // the caller steps the world.
        Mouse(where, true);
    }
};

TEST_F(ModelToys, EachKindIsBuiltWithItsSpheresAnglesAndFlags) {
    struct Row {
        const char* name;
        std::function<ToySprite*()> make;
        int mouth, hand;
        bool tugStretch;
        int maxStretch;
        int tugged[3], mode0[3], mode1[3], rest[3];
    };
    const Row rows[] = {
        {"Bone",
         [] { return new Plain<Sprite_Bone>; },
         2,
         4,
         false,
         1000,
         {0, 64, 12},
         {0, 0, 0},
         {-64, 0, 0},
         {0, 0, 0}},
        {"Stic",
         [] { return new Plain<Sprite_Stic>; },
         0,
         6,
         false,
         1000,
         {0, 64, 12},
         {0, 0, 0},
         {-64, 0, 0},
         {0, 0, 64}},
        {"Milk",
         [] { return new Plain<Sprite_Milk>; },
         3,
         1,
         false,
         1000,
         {0, 64, 12},
         {0, 0, 0},
         {-64, 0, 0},
         {0, 0, 64}},
        {"Tugs",
         [] { return new Plain<Sprite_Tugs>; },
         13,
         16,
         true,
         100,
         {0, 0, -64},
         {0, 0, 0},
         {64, 0, 0},
         {0, 0, 0}},
    };
    // The toys never enter the world: each is made, read and destroyed within its own turn of the
    // loop.
    for (const Row& row : rows) {
        std::unique_ptr<ToySprite> toy(row.make());
        EXPECT_EQ(toy->GetMouthBall(), row.mouth) << row.name;
        EXPECT_EQ(toy->GetHandBall(), row.hand) << row.name;
        EXPECT_EQ(toy->GetTugStretch(), row.tugStretch) << row.name;
        EXPECT_EQ(toy->GetMaxStretchDistance(), row.maxStretch) << row.name;
        // Pairs each selector with its expected numbers in the row, so one loop checks the three
        // triples and a failure names the one that differs.
        const struct {
            ToySprite::RotationTriple which;
            const int* want;
        } triples[] = {{ToySprite::kTugged, row.tugged},
                       {ToySprite::kMode0, row.mode0},
                       {ToySprite::kMode1, row.mode1}};
        for (const auto& t : triples) {
            int a, b, c;
            toy->GetRotationTriple(t.which, a, b, c);
            // Comparing whole arrays makes a failure print all three angles together.
            EXPECT_EQ((std::array<int, 3>{a, b, c}),
                      (std::array<int, 3>{t.want[0], t.want[1], t.want[2]}))
                << row.name << " triple " << t.which;
        }
        int tilt, rotation, roll;
        toy->GetRestRotation(tilt, rotation, roll);
        EXPECT_EQ((std::array<int, 3>{tilt, rotation, roll}),
                  (std::array<int, 3>{row.rest[0], row.rest[1], row.rest[2]}))
            << row.name;
        EXPECT_EQ(toy->Get3DAttachMode(), kAttachFollowMode1) << row.name;
    }
    EXPECT_FALSE(Plain<Sprite_Tugs>().GetSnapToMouth());
}

TEST_F(ModelToys, APetTakesTheSpheresOfItsKindsTable) {
    struct Row {
        const char* name;
        std::function<ToySprite*()> make;
        // The answer depends on the used sphere as well as the kind: for kind 1 the bone gives
        // sphere 2 at angle 64 when 4 is used, but sphere 4 at -64 when 3 is used.
        int kind, usedBall, ball, angle;
    };
    const Row rows[] = {
        {"Bone", [] { return new Plain<Sprite_Bone>; }, 0, -1, 3, 0},
        {"Bone", [] { return new Plain<Sprite_Bone>; }, 1, 4, 2, 64},
        {"Bone", [] { return new Plain<Sprite_Bone>; }, 1, 3, 4, -64},
        {"Stic", [] { return new Plain<Sprite_Stic>; }, 2, 6, 3, 0},
        {"Stic", [] { return new Plain<Sprite_Stic>; }, 1, 6, 0, 64},
        {"Stic", [] { return new Plain<Sprite_Stic>; }, 1, -1, 6, -64},
        {"Milk", [] { return new Plain<Sprite_Milk>; }, 0, 2, 0, 0},
        {"Milk", [] { return new Plain<Sprite_Milk>; }, 1, 2, 1, 64},
        {"Milk", [] { return new Plain<Sprite_Milk>; }, 1, 0, 2, -64},
        {"Tugs", [] { return new Plain<Sprite_Tugs>; }, 0, 5, 3, 64},
        {"Tugs", [] { return new Plain<Sprite_Tugs>; }, 1, 7, 0, 0},
        {"Tugs", [] { return new Plain<Sprite_Tugs>; }, 1, -1, 0, 0},
        {"Tugs", [] { return new Plain<Sprite_Tugs>; }, 1, 0, 4, 128},
    };
    for (const Row& row : rows) {
        std::unique_ptr<ToySprite> toy(row.make());
        // No row expects -9, so an output that the call leaves unwritten fails the comparison.
        int ball = -9, angle = -9;
        toy->GetFreeBallToAttachTo(row.kind, row.usedBall, &ball, &angle);
        EXPECT_EQ(ball, row.ball) << row.name << " kind " << row.kind << " used " << row.usedBall;
        EXPECT_EQ(angle, row.angle) << row.name << " kind " << row.kind << " used " << row.usedBall;
    }
}

TEST_F(ModelToys, AThrownBoneTumblesAtFastBouncesAndLiesFlatOnceSlow) {
    auto* bone = Toy<WorldBone>(XTPoint<int>(120, 400));
    world.Step(1);
    // Thrown hard to the left, into the edge of the playpen.
    bone->SetGrabbing(nullptr, world.cursor);
    // The velocity is set after the drop and before the next frame, so that frame already moves
    // the bone at 80, a speed well above the 30 at which it may settle.
    bone->SetVelocity(80, M_PI);
    world.Step(1);
    EXPECT_EQ(bone->GetFriction(), BallModelToy::kThrownFriction);
    int kicks = 0;
    // The starting point for the first difference; from then on the loop compares each frame's
    // roll with that of the frame before.
    int roll = bone->GetNextBallState().roll;
    // The loop ends when the friction changes. The limit of 200 frames stops a bone that never
    // settles, which the friction check after the loop then reports.
    for (int frame = 0; frame < 200 && bone->GetFriction() == BallModelToy::kThrownFriction;
         ++frame) {
        // Read before the step, because the check for an unchanged roll concerns the speed at
        // which the frame began.
        const double speed = bone->GetSpeed();
        world.Step(1);
        const int now = bone->GetNextBallState().roll;
        // The size of the change is taken without its sign, so a kick may turn the bone either
        // way.
        const int change = std::abs(DiffAngle(now, roll));
        if (frame == 0) {
            // The kick of the throw itself shows in the frame after the drop.
        } else if (bone->JustBounced() && bone->GetSpeed() > 30) {
            EXPECT_GE(change, 16) << "frame " << frame;
            EXPECT_LE(change, 31) << "frame " << frame;
            ++kicks;
        } else if (speed > 31 && !bone->JustBounced()) {
            EXPECT_EQ(change, 0) << "frame " << frame;
        }
        // It slides on while faster than a throw.
        if (bone->GetSpeed() > 30) {
            EXPECT_EQ(bone->GetFriction(), BallModelToy::kThrownFriction);
        }
        roll = now;
    }
    // Without this the test would pass even if no fast bounce had happened and the range of 16 to
    // 31 had never been checked.
    EXPECT_GE(kicks, 1);
    EXPECT_LE(bone->GetSpeed(), 30);
    EXPECT_EQ(bone->GetFriction(), BallModelToy::kSettledFriction);
    // Settling takes time after the friction changes, so the pose is read only after 80 more
    // frames.
    world.Step(80);
    const BallState& pose = bone->GetNextBallState();
    EXPECT_TRUE(Flat(pose.tilt)) << pose.tilt;
    EXPECT_TRUE(Flat(pose.rotation)) << pose.rotation;
    // Stricter than Flat: the roll has to end near 0, and half a turn is not accepted.
    EXPECT_LE(std::abs(NormalizeAngleFunc(pose.roll)), 8) << pose.roll;
}

TEST_F(ModelToys, AStickTakenOutIsRolledByMinus96) {
    auto* stick = Toy<WorldStick>(XTPoint<int>(400, 300));
    stick->SetParent(world.shelf);
    // PreUpdate runs while the shelf is still the parent, so the Update below is the first to find
    // the stick on the desktop. That change of parent stands for taking it out, with no hand
    // involved.
    stick->PreUpdate();
    stick->SetParent(world.desktop);
    ASSERT_TRUE(stick->Update(false));
    EXPECT_EQ(stick->GetNextBallState().roll, Sprite_Stic::kTakeOutRoll);
    EXPECT_EQ(stick->GetSwingSprite(), nullptr);
}

TEST_F(ModelToys, ATugToyStretchesFromADogsMouthToTheHandUpToItsMax) {
    StillPet* dog = Dog(XTPoint<int>(400, 400));
    auto* tug = Toy<WorldTugToy>(XTPoint<int>(300, 300));
    tug->SetTugging(dog);
    // The mouth point is read once and used throughout, which works because the dog keeps still.
    const XTPoint<int> mouth = tug->GetPetSnapPoint(dog);
    struct Case {
        int dx;
        int length;
    };
    Grab(tug, mouth);
    // Up to the longest stretch of 100 the toy is as long as the gap, 60 or 95; with the hand 250
    // away it stays at 100.
    for (const Case c : {Case{60, 60}, Case{95, 95}, Case{250, 100}}) {
        const XTPoint<int> hand(mouth.x + c.dx, mouth.y);
        Mouse(hand, true);
        world.Step(40);
        // Spheres 13 and 16 are the tug toy's mouth and hand spheres, as the table in the first
        // test has them.
        EXPECT_NEAR(Distance(tug->GetBallPoint(13), tug->GetBallPoint(16)), c.length, 3) << c.dx;
        // The mouth end stays put in each case, so at 250 it is the hand end that falls short, by
        // about 150 pixels.
        EXPECT_LE(Distance(tug->GetBallPoint(13), mouth), 2) << c.dx;
    }
    // Without a tugging pet it points at the mouth from the hand; it may only shrink, to no
    // more than its longest stretch.
    tug->SetTugging(nullptr);
    Mouse(XTPoint<int>(mouth.x + 250, mouth.y), true);
    world.Step(40);
    EXPECT_NEAR(Distance(tug->GetBallPoint(13), tug->GetBallPoint(16)), 100, 3);
    Mouse(XTPoint<int>(mouth.x + 60, mouth.y), true);
    world.Step(40);
    EXPECT_NEAR(Distance(tug->GetBallPoint(13), tug->GetBallPoint(16)), 60, 3);
}

TEST_F(ModelToys, ABonePutIntoABasketIsRePlacedForThirtyFrames) {
    auto* basket =
        world.AddToy<CountingBasket>("Basket", XTRect<int>(600, 600, 700, 660), {{kAdjKind, 1}});
    auto* bone = Toy<WorldBone>(XTPoint<int>(620, 620));
    // The parent is set directly instead of by a drop, and AddExtras then starts the countdown.
    bone->SetParent(basket);
    bone->AddExtras();
    EXPECT_EQ(bone->GetReplaceCountdown(), BallModelToy::kReplaceFrames);
    // The basket runs the frames of what lies in it.
    for (int i = 0; i < 40; ++i)
        bone->Update(true);
    // Forty updates were run, so a count of 30 shows that the re-placing stopped by itself and not
    // because the loop ended.
    EXPECT_EQ(basket->replaced, 30);
    EXPECT_EQ(bone->GetReplaceCountdown(), 0);
}

TEST_F(ModelToys, DroppingTheBottleOrTheRopeEndsATugButNotTheBone) {
    StillPet* cat = Cat(XTPoint<int>(200, 200));
    struct Case {
        const char* name;
        ToySprite* toy;
        bool ends;
    };
    const Case cases[] = {
        {"bottle", Toy<WorldBottle>(XTPoint<int>(500, 300)), true},
        {"tug toy", Toy<WorldTugToy>(XTPoint<int>(500, 400)), true},
        {"bone", Toy<WorldBone>(XTPoint<int>(500, 500)), false},
    };
    for (const Case& c : cases) {
        // The tug and the attach mode are set by hand, and the drop names the cat as the one
        // letting go, so each toy starts from the same state.
        c.toy->SetTugging(cat);
        c.toy->Set3DAttachMode(kAttachSuckling);
        c.toy->SetGrabbing(nullptr, cat);
        world.Step(1);
        // One comparison serves both outcomes: the bottle and the tug toy must have no tugging pet
        // left, while the bone must still have one.
        EXPECT_EQ(c.toy->GetTugging() == nullptr, c.ends) << c.name;
    }
}

TEST_F(ModelToys, AHeldToyHangsFromTheHandOrPointsAtTheNearestMouth) {
    struct Case {
        const char* name;
        // The maker is handed the fixture, so a fresh toy can be made for each of the two loops.
        std::function<ToySprite*(ModelToys&)> make;
        bool points;
    };
    const Case cases[] = {
        {"bone", [](ModelToys& t) { return t.Toy<WorldBone>(XTPoint<int>(300, 300)); }, false},
        {"stick", [](ModelToys& t) { return t.Toy<WorldStick>(XTPoint<int>(300, 300)); }, false},
        {"bottle", [](ModelToys& t) { return t.Toy<WorldBottle>(XTPoint<int>(300, 300)); }, true},
        {"tug toy", [](ModelToys& t) { return t.Toy<WorldTugToy>(XTPoint<int>(300, 300)); }, true},
    };
    // No pet: each hangs from the hand.
    for (const Case& c : cases) {
        ToySprite* toy = c.make(*this);
        Grab(toy, XTPoint<int>(300, 300));
        world.Step(3);
        EXPECT_EQ(toy->GetSwingSprite(), world.cursor) << c.name;
        Mouse(XTPoint<int>(300, 300), false);
        world.Step(2);
        EXPECT_EQ(toy->GetSwingSprite(), nullptr) << c.name;
        // Deleted so that the next toy, made at the same point, is the only one there for the hand
        // to take.
        world.Delete(toy);
    }
    // A dog beside: the bottle and the tug toy point at its mouth from the hand.
    StillPet* dog = Dog(XTPoint<int>(650, 400));
    for (const Case& c : cases) {
        ToySprite* toy = c.make(*this);
        const XTPoint<int> hand(300, 300);
        Grab(toy, hand);
        world.Step(40);
        if (!c.points) {
            EXPECT_EQ(toy->GetSwingSprite(), world.cursor) << c.name;
        } else {
            EXPECT_EQ(toy->GetSwingSprite(), nullptr) << c.name;
            const XTPoint<int> mouth = toy->GetPetSnapPoint(dog);
            const XTPoint<int> a = toy->GetBallPoint(toy->GetMouthBall());
            const XTPoint<int> b = toy->GetBallPoint(toy->GetHandBall());
            // The hand ball on the hand, the mouth ball towards the mouth.
            EXPECT_LE(Distance(b, hand), 3) << c.name;
            // Both angles are measured with y growing downwards, so they compare directly. The dog
            // stands to the right of the hand, which keeps them far from the jump at half a turn;
            // 0.2 radians is about 11 degrees.
            const double want = std::atan2(mouth.y - hand.y, mouth.x - hand.x);
            // Within a few degrees: the bottle's tugged pre-tilt leans it towards the viewer.
            EXPECT_NEAR(std::atan2(a.y - b.y, a.x - b.x), want, 0.2) << c.name;
        }
        Mouse(hand, false);
        world.Step(2);
        world.Delete(toy);
    }
}

// A bone whose model the installation lacks.
class MissingModelBone : public Sprite_Bone {
public:
    // Sets up the sprite as a toy first, then asks for a model from a folder that does not exist,
    // so the failure comes while the model loads.
    void InitToy(int16_t uniqueID, const char*, XSprite* parent) override {
        InitOrboSprite(uniqueID, "Lost", parent, kTypeToy);
        LoadModel("\\KboFiles\\Lost\\", "Lost");
    }
};

TEST_F(ModelToys, AMissingModelLeavesTheToyOutWithOneWarning) {
    const int before = ToySprite::GetToyNum();
    EXPECT_EQ(SetUpToy(new MissingModelBone, 2100, nullptr, world.desktop), nullptr);
    EXPECT_EQ(SetUpToy(new MissingModelBone, 2101, nullptr, world.desktop), nullptr);
    // Two toys were constructed and refused, and neither may remain in the count.
    EXPECT_EQ(ToySprite::GetToyNum(), before);
    // Two failures still leave a single warning waiting, and the next frame clears it.
    EXPECT_EQ(GetPendingToyWarnings(), 1);
    world.Step(1);
    EXPECT_EQ(GetPendingToyWarnings(), 0);
}

} // namespace
} // namespace toytest
