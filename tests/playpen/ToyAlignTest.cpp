// The alignment of toys drawn as sphere models: laying two spheres along two points, a toy in
// a pet's mouth or paws, a held toy pointing at the nearest mouth, and a toy a pet and the
// user tug on together.
#include "engine/CShlGlobals.h"
#include "orbo/StageQueries.h"
#include "tests/playpen/ToyWorld.h"

#include <cmath>

namespace toytest {
namespace {

// Ball numbers index a pet's ballPoints. They belong to the species: the cat's mouth is ball 7, so
// the tests use this one for dogs only.
constexpr int kMouth = 51; // the dog's mouth sphere
constexpr int kPaw20 = 66;
constexpr int kPaw21 = 65;

// Integer division drops the half pixel of an odd sum, so callers compare the result with a slack
// of 1.
XTPoint<int> Mid(XTPoint<int> a, XTPoint<int> b) {
    return XTPoint<int>((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// The slack holds for each axis by itself, so a point may be off by it in x and y at once. A slack
// of 0 demands the exact pixel.
void ExpectNear(XTPoint<int> got, XTPoint<int> want, int slack, const std::string& what) {
    EXPECT_LE(std::abs(got.x - want.x), slack) << what << ": x " << got.x << " want " << want.x;
    EXPECT_LE(std::abs(got.y - want.y), slack) << what << ": y " << got.y << " want " << want.y;
}

// Reads where the fudger is heading, not where it stands, so a check on it does not depend on how
// far the toy has turned yet.
int Target(ToySprite* toy, FudgerId id) {
    return toy->GetFudger(id).GetTarget();
}

// Googletest builds a new fixture for each test, so pets, toys and the mouse state held by the
// world start afresh.
class ToyAlign : public ToyWorld {};

TEST_F(ToyAlign, AlignToPointsPlacesTurnsAndStretchesTheTwoSpheres) {
    struct Case {
        const char* name;
        XTPoint<int> first, second;
        AlignToyPoints params;
        int length;           // of the toy afterwards
        const char* placedOn; // "first", "second", "middle" or "unmoved"
    };
    // The first and second ball keep their defaults. A max of -1 sets no limit: the "grows" case
    // reaches its full 100 pixels with it.
    auto params = [](int grow, int shrink, int placeFirst, int placeSecond, int max = -1) {
        AlignToyPoints p;
        p.mayGrow = grow;
        p.mayShrink = shrink;
        p.placeFirst = placeFirst;
        p.placeSecond = placeSecond;
        p.maxDistance = max;
        return p;
    };
    // The model is 40 pixels long unstretched, which is the length wherever growing or shrinking
    // is not allowed. Points (100, 100) and (160, 180) are 100 apart with their middle at (130,
    // 140). In the last case the points are 150 apart, but the toy stops at its maximum of 60.
    const Case cases[] = {
        {"first", {200, 300}, {300, 300}, params(0, 0, 1, 0), 40, "first"},
        {"second", {200, 300}, {200, 400}, params(0, 0, 0, 1), 40, "second"},
        {"neither", {100, 100}, {160, 180}, params(0, 0, 0, 0), 40, "middle"},
        {"both", {100, 100}, {160, 180}, params(0, 0, 1, 1), 40, "unmoved"},
        {"grows", {200, 300}, {300, 300}, params(1, 0, 1, 0), 100, "first"},
        {"may not grow", {200, 300}, {300, 300}, params(0, 1, 1, 0), 40, "first"},
        {"shrinks", {200, 300}, {200, 320}, params(0, 1, 1, 0), 20, "first"},
        {"may not shrink", {200, 300}, {200, 320}, params(1, 0, 1, 0), 40, "first"},
        {"no further than the max", {200, 300}, {350, 300}, params(1, 1, 1, 0, 60), 60, "first"},
    };
    for (const Case& c : cases) {
        // Each case needs a new toy, since the stretch, turn and place left by one case would
        // carry into the next.
        ModelToy* toy = Model();
        const XTPoint<int> centre = toy->GetDrawRect().Center();
        toy->AlignToPoints(nullptr, c.first, c.second, &c.params);
        EXPECT_NEAR(toy->Length(), c.length, 2) << c.name;
        const XTPoint<int> mouth = toy->Sphere(1);
        const XTPoint<int> hand = toy->Sphere(0);
        // The toy lies along the line from the first point towards the second.
        const double along = std::atan2(c.second.y - c.first.y, c.second.x - c.first.x);
        // The tolerance is in radians, a little over two steps of a 256-step turn. The angles can
        // be compared directly because the cases point right, down or between the two, far from
        // where atan2 jumps from pi to -pi.
        EXPECT_NEAR(std::atan2(hand.y - mouth.y, hand.x - mouth.x), along, 0.06) << c.name;
        // Held as a std::string so that == compares the text; on two plain char pointers it would
        // compare addresses.
        const std::string placed = c.placedOn;
        if (placed == "first")
            ExpectNear(mouth, c.first, 1, c.name);
        else if (placed == "second")
            ExpectNear(hand, c.second, 1, c.name);
        else if (placed == "middle")
            ExpectNear(Mid(mouth, hand), Mid(c.first, c.second), 1, c.name);
        else
            ExpectNear(toy->GetDrawRect().Center(), centre, 1, c.name);
        // The pre-rotations aim at the tugged triple; the roll is set at once.
        EXPECT_EQ(Target(toy, FudgerId::preTilt), -64) << c.name;
        EXPECT_EQ(toy->GetFudger(FudgerId::roll).GetCurVal(), toy->GetNextBallState().roll)
            << c.name;
        world.Delete(toy);
    }
}

TEST_F(ToyAlign, AlignToPointsWithEqualPointsOrOneSphereLeavesTheToyAlone) {
    ModelToy* toy = Model();
    // The 30 and the 40 below are marks that show whether the call wrote to the stretch or the
    // pre-tilt.
    toy->GetNextBallState().scaleZ = 30;
    toy->GetFudger(FudgerId::preTilt).SetAimTarget(40);
    const XTRect<int> before = toy->GetDrawRect();
    AlignToyPoints grow;
    grow.mayGrow = grow.mayShrink = 1;
    // Equal points give no direction to lie along, so the call must leave place, stretch and
    // pre-rotation as they were, even though growing and shrinking are allowed.
    toy->AlignToPoints(nullptr, XTPoint<int>(50, 60), XTPoint<int>(50, 60), &grow);
    EXPECT_EQ(toy->GetDrawRect(), before);
    EXPECT_EQ(toy->GetNextBallState().scaleZ, 30);
    EXPECT_EQ(toy->GetFudger(FudgerId::preTilt).GetTarget(), 40);

    // Both ends on one sphere: no length to stretch by, so the stretch stays as step one set it.
    grow.firstBall = grow.secondBall = 1;
    toy->AlignToPoints(nullptr, XTPoint<int>(200, 300), XTPoint<int>(300, 300), &grow);
    // The stretch was still 30 from above, so 0 proves that it was reset before the missing length
    // was noticed.
    EXPECT_EQ(toy->GetNextBallState().scaleZ, 0);
    ExpectNear(toy->Sphere(1), XTPoint<int>(200, 300), 1, "one sphere");
}

TEST_F(ToyAlign, AlignToPetFollowsThePetsPoseInModesZeroAndOne) {
    struct Case {
        ThreeDAttachMode mode;
        bool now, withHead, keepRotation;
        int preRotation, tilt, rotation, roll;
    };
    // The dog: rotation 100, tilt 10, roll 20; its head turned 30, tilted 5, cocked 7.
    const Case cases[] = {
        {kAttachFollowMode0, false, false, false, 0, 10, 100, 20},
        {kAttachFollowMode1, false, true, false, -64, 15, -126, 27},
        {kAttachFollowMode1, true, true, true, -64, 15, 42, 27},
        {static_cast<ThreeDAttachMode>(7), true, false, false, -64, 10, 100, 20},
    };
    StillPet* dog = Dog(XTPoint<int>(500, 400));
    // With the head, its angles are added to the body's: tilt 10 + 5 = 15, roll 20 + 7 = 27, and
    // rotation 100 + 30 = 130, which wraps in a 256-step turn to -126. Without it the body's 10,
    // 100 and 20 stand. The unlisted mode 7 gets the same pre-rotation as mode 1.
    for (const Case& c : cases) {
        ModelToy* toy = Model();
        // A rotation the dog's pose cannot produce, so the row that keeps the rotation can be told
        // from those that overwrite it.
        toy->GetFudger(FudgerId::rotation).SetFudgerNow(42);
        BallState& pose = dog->GetNextBallState();
        pose.rotation = 100;
        pose.tilt = 10;
        pose.roll = 20;
        pose.headTrack = {30, 5, 7};
        toy->Set3DAttachMode(c.mode);
        toy->AlignToPet(dog, c.now, c.withHead, c.keepRotation);
        // With now set the pose must be in force at once, so the current value is read; otherwise
        // only the target has been aimed.
        const auto value = [&](FudgerId id) {
            return c.now ? toy->GetFudger(id).GetCurVal() : Target(toy, id);
        };
        EXPECT_EQ(Target(toy, FudgerId::preRotation), c.preRotation) << c.mode;
        EXPECT_EQ(value(FudgerId::tilt), c.tilt) << c.mode;
        EXPECT_EQ(value(FudgerId::rotation), c.rotation) << c.mode;
        EXPECT_EQ(value(FudgerId::roll), c.roll) << c.mode;
        world.Delete(toy);
    }
}

TEST_F(ToyAlign, AlignToPetLaysAPawHeldToyBetweenThePaws) {
    StillPet* dog = Dog(XTPoint<int>(500, 400));
    dog->ballPoints[kPaw21] = XTPoint<int>(200, 300);
    dog->ballPoints[kPaw20] = XTPoint<int>(260, 300);
    ModelToy* toy = Model();
    toy->Set3DAttachMode(kAttachPaws);
    toy->AlignToPet(dog, true, true, false);
    // The paws are 60 apart and the toy keeps its 40, so it is centred with about 10 pixels free
    // at each end, its mouth sphere towards kPaw21.
    ExpectNear(Mid(toy->Sphere(0), toy->Sphere(1)), XTPoint<int>(230, 300), 1, "middle");
    EXPECT_NEAR(toy->Length(), 40, 1); // neither stretched nor squeezed
    EXPECT_LT(toy->Sphere(1).x, toy->Sphere(0).x);
}

TEST_F(ToyAlign, AlignToPetHangsASuckledToyFromTheSnapBall) {
    StillPet* dog = Dog(XTPoint<int>(500, 400));
    ModelToy* toy = Model();
    toy->Set3DAttachMode(kAttachSuckling);
    // Sets angles that hanging the toy does not yield here, so a later check can tell a fresh aim
    // from one left alone.
    auto aimAway = [&] {
        toy->GetFudger(FudgerId::roll).SetAimTarget(99);
        toy->GetFudger(FudgerId::tilt).SetAimTarget(-99);
    };

    // Paw ball 51 pixels below the mouth, the toy facing ahead (its cosine 51 after / 5).
    dog->ballPoints[kPaw20] = XTPoint<int>(300, 400);
    dog->ballPoints[kMouth] = XTPoint<int>(300, 349);
    aimAway();
    toy->AlignToPet(dog, true, true, false);
    EXPECT_EQ(Target(toy, FudgerId::preRoll), 64);
    EXPECT_EQ(Target(toy, FudgerId::preTilt), 12);
    EXPECT_EQ(Target(toy, FudgerId::roll), 0);
    // The drop of 51 equals the cosine term of 51, and equal legs make an eighth of a turn: 32 of
    // 256.
    EXPECT_EQ(Target(toy, FudgerId::tilt), 32);
    EXPECT_EQ(toy->Sphere(1), XTPoint<int>(300, 349));

    // The paw ball on the mouth and the toy at a quarter turn: no line to hang along.
    dog->ballPoints[kPaw20] = XTPoint<int>(300, 349);
    // At a quarter turn the cosine is 0 and so is the drop, which leaves no angle to work out.
    // Roll and tilt must then keep their earlier targets.
    toy->GetNextBallState().rotation = 64;
    aimAway();
    toy->AlignToPet(dog, true, true, false);
    EXPECT_EQ(Target(toy, FudgerId::roll), 99);
    EXPECT_EQ(Target(toy, FudgerId::tilt), -99);
}

TEST_F(ToyAlign, AlignToPetWidensThePetsRedrawByWhatItCarries) {
    StillPet* dog = Dog(XTPoint<int>(500, 400));
    ModelToy* toy = Model();
    toy->SetExtraRect(XTRect<int>());
    toy->AlignToPet(dog, true, false, false);
    // An empty extra rectangle adds nothing, so the pet's redraw area is the toy's own rectangle.
    // Below, the toy's companion area has to be passed on as well.
    EXPECT_EQ(dog->GetExtraRect(), toy->GetDrawRect());
    const XTRect<int> companion(10, 10, 20, 20);
    toy->SetExtraRect(companion);
    toy->AlignToPet(dog, true, false, false);
    EXPECT_EQ(dog->GetExtraRect(), stagerect::Union(toy->GetDrawRect(), companion));
}

TEST_F(ToyAlign, FindClosestPetTakesTheNearestMouthAndTheFirstOfEquals) {
    ModelToy* toy = Model();
    EXPECT_EQ(toy->FindClosestPet(), nullptr);
    const XTPoint<int> mouth = toy->Sphere(1);
    StillPet* first = Dog(XTPoint<int>(600, 300));
    StillPet* second = Cat(XTPoint<int>(200, 300));
    first->ballPoints[kMouth] = XTPoint<int>(mouth.x + 30, mouth.y);
    // The mouth is a different ball in each species, so the search has to look it up for each pet.
    // Both mouths are now 30 pixels away, a tie.
    second->ballPoints[7] = XTPoint<int>(mouth.x, mouth.y - 30); // the cat's mouth
    OrboSprite* listed[2] = {};
    // The tie goes to the pet listed first, so the order is asked of the stage and not assumed
    // from the order of creation.
    ASSERT_EQ(GetAllPets(world.desktop, listed, 2), 2);
    EXPECT_EQ(toy->FindClosestPet(), listed[0]);
    // One pixel nearer, and distance alone decides, whatever the listing order.
    second->ballPoints[7] = XTPoint<int>(mouth.x, mouth.y - 29);
    EXPECT_EQ(toy->FindClosestPet(), second);
}

TEST_F(ToyAlign, DistancesAreEuclideanAndTruncated) {
    ModelToy* toy = Model();
    StillPet* dog = Dog(XTPoint<int>(500, 400));
    const XTPoint<int> mouth = toy->Sphere(1);
    const XTPoint<int> hand = toy->Sphere(0);
    dog->ballPoints[kMouth] = XTPoint<int>(mouth.x + 3, mouth.y + 4);
    // The mouse position is written directly and no frame runs, so the toy stays put and the
    // sphere points read above remain valid.
    g_ShlGlobals->mousePosition[0] = XTPoint<int>(hand.x + 1, hand.y + 1);
    EXPECT_EQ(toy->GetToyDistFromPetMouth(dog), 5);
    EXPECT_EQ(toy->GetHandDistFromHandBall(), 1); // the square root of 2
    // Offsets of 6 and 8 from the dog's mouth, not the toy's, give exactly 10.
    g_ShlGlobals->mousePosition[0] = XTPoint<int>(mouth.x + 3 + 6, mouth.y + 4 + 8);
    EXPECT_EQ(toy->GetHandDistFromPetMouth(dog), 10);
}

TEST_F(ToyAlign, SnapBallIsTheBottlesForKindTwelveAndTheMouthForAnyOther) {
    const struct {
        int kind;
        int uBall;
    } cases[] = {{12, 19}, {0, 3}, {2, 3}, {13, 3}, {23, 3}};
    ModelToy* toy = Model();
    for (const auto& c : cases) {
        // One toy serves all the cases, so the snap ball must follow the kind as it is now.
        toy->SetAdjValue(kAdjKind, c.kind);
        EXPECT_EQ(toy->GetSnapToUBall(), c.uBall) << c.kind;
    }
}

// ---- the held toy, frame by frame ---------------------------------------------------------------

class HeldToy : public ToyWorld {
protected:
    // Picks the toy up by its hand ball and keeps holding it at where.
    void Hold(ModelToy* toy, XTPoint<int> where) {
        Mouse(toy->Sphere(0), true);
        world.Step(1);
        // The press takes hold only when a frame runs. A failed ASSERT here leaves Hold but not
        // the calling test, which would go on with a toy that is not held.
        ASSERT_TRUE(IsPenSprite(toy->GetGrabbing(), PenRole::Cursor));
        Mouse(where, true);
        world.Step(1);
    }
};

TEST_F(HeldToy, WithoutPetsItDanglesFromTheHand) {
    ModelToy* toy = Model();
    Hold(toy, XTPoint<int>(400, 300));
    EXPECT_EQ(toy->GetSwingSprite(), world.cursor);
    // A toy that dangles has no pre-tilt, unlike a tugged one, whose pre-tilt aims at -64.
    EXPECT_EQ(Target(toy, FudgerId::preTilt), 0);
}

TEST_F(HeldToy, ItPointsFromTheHandAtTheNearestMouth) {
    StillPet* dog = Dog(XTPoint<int>(700, 500));
    // The mouth is set apart from the dog's own position, so the toy must aim by the ball. It is
    // level with the hand, which is why the toy should lie flat at y 300.
    dog->ballPoints[kMouth] = XTPoint<int>(600, 300);
    ModelToy* toy = Model();
    Hold(toy, XTPoint<int>(400, 300));
    ExpectNear(toy->Sphere(0), XTPoint<int>(400, 300), 1, "hand ball");
    // The mouth ball leads towards the dog's mouth.
    EXPECT_GT(toy->Sphere(1).x, toy->Sphere(0).x + 30);
    EXPECT_NEAR(toy->Sphere(1).y, 300, 2);
}

TEST_F(HeldToy, ATugToyStretchesFromTheTuggingMouthToTheHandButNoFurtherThanItsMax) {
    StillPet* dog = Dog(XTPoint<int>(700, 500));
    dog->ballPoints[kMouth] = XTPoint<int>(300, 300);
    ModelToy* toy = Model();
    toy->SetTugStretch(true);
    toy->SetMaxStretch(100);
    toy->SetTugging(dog);
    // Mouth at 300 and hand at 370 ask for 70 pixels, within the maximum of 100.
    Hold(toy, XTPoint<int>(370, 300));
    ExpectNear(toy->Sphere(1), XTPoint<int>(300, 300), 1, "mouth ball");
    EXPECT_NEAR(toy->Length(), 70, 2);
    // The hand is now 300 pixels from the mouth. The toy stops at 100 and stays on the mouth, so
    // its hand end no longer reaches the cursor.
    Mouse(XTPoint<int>(600, 300), true);
    world.Step(1);
    ExpectNear(toy->Sphere(1), XTPoint<int>(300, 300), 1, "mouth ball");
    EXPECT_NEAR(toy->Length(), 100, 2);
    EXPECT_EQ(Target(toy, FudgerId::preTilt), -64);
}

TEST_F(HeldToy, WithoutStretchATuggedToyStaysInThePetsMouth) {
    StillPet* dog = Dog(XTPoint<int>(700, 500));
    dog->ballPoints[kMouth] = XTPoint<int>(300, 300);
    ModelToy* toy = Model();
    toy->SetTugging(dog);
    Hold(toy, XTPoint<int>(450, 350));
    // The hand is some 158 pixels away, yet the mouth wins outright: the match is exact and the
    // toy keeps its 40 pixels.
    ExpectNear(toy->Sphere(1), XTPoint<int>(300, 300), 0, "mouth ball");
    EXPECT_NEAR(toy->Length(), 40, 1);
}

TEST_F(HeldToy, AToyWhoseTuggingPetIsGoneIsUntugged) {
    StillPet* dog = Dog(XTPoint<int>(700, 500));
    ModelToy* toy = Model();
    toy->SetTugging(dog);
    world.Delete(dog);
    // The tug must be void as soon as the pet is deleted, before any frame runs, since the held
    // toy's update would otherwise align to it.
    EXPECT_EQ(toy->GetTugging(), nullptr);
    Hold(toy, XTPoint<int>(400, 300)); // aligns to nothing that is gone
    EXPECT_EQ(toy->GetSwingSprite(), world.cursor);
}

TEST_F(HeldToy, DroppedOrCarriedByAPetItReturnsToItsRestRotation) {
    ModelToy* toy = Model();
    toy->SetRestRotation(5, 10, 15);
    Hold(toy, XTPoint<int>(400, 300));
    Mouse(XTPoint<int>(400, 300), false);
    // The rest rotation is aimed in the toy's update, so a frame has to pass after the button is
    // released.
    world.Step(1);
    EXPECT_EQ(Target(toy, FudgerId::tilt), 5);
    EXPECT_EQ(Target(toy, FudgerId::rotation), 10);
    EXPECT_EQ(Target(toy, FudgerId::roll), 15);

    StillPet* dog = Dog(XTPoint<int>(700, 500));
    // The signs are flipped so that targets left from the drop cannot satisfy the checks below.
    toy->SetRestRotation(-5, -10, -15);
    // Starts the pre-tilt away from 0, so that the 0 expected later shows it was reset.
    toy->GetFudger(FudgerId::preTilt).SetAimTarget(40);
    toy->SetGrabbing(dog, nullptr);
    world.Step(1);
    EXPECT_EQ(Target(toy, FudgerId::tilt), -5);
    EXPECT_EQ(Target(toy, FudgerId::rotation), -10);
    EXPECT_EQ(Target(toy, FudgerId::roll), -15);
    EXPECT_EQ(Target(toy, FudgerId::preTilt), 0);
    toy->SetGrabbing(nullptr, nullptr);
}

} // namespace
} // namespace toytest
