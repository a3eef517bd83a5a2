// Grabbing, dragging, dropping and throwing with scripted mouse histories; containers, kids,
// deletion, hold points, sounds, banners and downloaded behaviours.
#include "engine/XApex.h"
#include "platform/Chance.h"
#include "playpen/BannerSprite.h"
#include "tests/orbo/OrboWorld.h"

#include <cmath>

namespace orbotest {
namespace {

// Feeds mouse positions and button states to the sprites and checks the results through the
// holder, the parent, the events recorded by the pets and the sounds recorded by the desktop. A
// press needs an earlier sample with the button up, so the grab tests send one first. Where one
// sprite's part of a frame matters, Input is followed by a direct PreUpdate instead of a whole
// frame. The grabbing and the blocking sprite are static in OrboSprite, shared by all sprites. The
// later tests mostly call sprite methods directly, without the mouse.
class Grabbing : public OrboWorld {};

TEST_F(Grabbing, GrabDragAndThrowTakeTheSpeedFromTheLastMovement) {
    TestPet* dog = Pet(kTypeDog);
    TestToy* toy = Toy();
    Step(XTPoint<int>(120, 120), false);
    Step(XTPoint<int>(120, 120), true); // the press
    EXPECT_EQ(toy->GetGrabbing(), cursor);
    EXPECT_EQ(OrboSprite::GetGrabbingSprite(), toy);
    EXPECT_EQ(toy->GetZOrderOffset(), OrboSprite::kHeldZOrder);
    // The hand cursor counts the countdown down once a frame; it may already have done so
    // in the frame of the grab when it updates after the toy.
    EXPECT_GE(g_ShlGlobals->clickCountdown, OrboSprite::kClickCountdown - 1);
    ASSERT_EQ(dog->events.size(), 1u);
    EXPECT_EQ(dog->events[0].event, kEventGrabbed);
    EXPECT_EQ(dog->events[0].subject, toy);
    EXPECT_EQ(dog->events[0].object, cursor);
    // A grab by the mouse carries no value, which is sent as -1.
    EXPECT_EQ(dog->events[0].value, -1);
    ASSERT_EQ(desktop->sounds.size(), 1u); // the grab sound of material 0
    EXPECT_GE(desktop->sounds[0], 40);
    EXPECT_LE(desktop->sounds[0], 42);

    // While held, the hold point follows the mouse.
    Step(XTPoint<int>(150, 130), true);
    EXPECT_EQ(toy->GetHoldPoint(), XTPoint<int>(150, 130));
    EXPECT_FALSE(toy->JustGrabbed());
    EXPECT_EQ(dog->events.size(), 1u);

    // A flick of 300 pixels at the release is a throw at the top speed of 200.
    Input(XTPoint<int>(300, 130), true);
    Frame();
    // The last movement is (-300, 0), hence angle pi and the capped speed. The toy leaves from x =
    // 300, where it was last held, not from the mouse's new place: 300 - 170 = 130.
    Input(XTPoint<int>(0, 130), false);
    Frame();
    EXPECT_EQ(toy->GetGrabbing(), nullptr);
    EXPECT_EQ(OrboSprite::GetGrabbingSprite(), nullptr);
    EXPECT_EQ(toy->GetZOrderOffset(), 0);
    EXPECT_NEAR(toy->GetAngle(), M_PI, 1e-9);
    // The grab and the throw; holding and dragging in between told the pet nothing.
    ASSERT_EQ(dog->events.size(), 2u);
    EXPECT_EQ(dog->events[1].event, kEventThrown);
    EXPECT_EQ(dog->events[1].object, cursor);
    // Physics ran in the same frame: 200 x 0.85 pixels to the left.
    EXPECT_EQ(toy->GetDrawPoint(), XTPoint<int>(130, 130));
    EXPECT_FALSE(toy->JustBounced());
}

TEST_F(Grabbing, TakingAnObjectOutOfTheShelfTellsThePets) {
    TestPet* dog = Pet(kTypeDog);
    TestToy* toy = Toy();
    toy->SetParent(shelf);
    Input(XTPoint<int>(120, 120), false);
    Input(XTPoint<int>(120, 120), true);
    // Called directly instead of running a frame, so that the test can do the shelf's part between
    // the grab and the Update that tells the pets.
    toy->PreUpdate();
    ASSERT_EQ(toy->GetGrabbing(), cursor);
    toy->SetParent(desktop); // what the shelf does when it lets go of it
    EXPECT_TRUE(toy->JustTakeOut());
    toy->Update(false);
    // The take-out event comes in place of the grab event, not in addition to it.
    ASSERT_EQ(dog->events.size(), 1u);
    EXPECT_EQ(dog->events[0].event, kEventTakenOut);
    EXPECT_EQ(dog->events[0].object, cursor);
    EXPECT_EQ(desktop->sounds.size(), 1u);
    // The flag lasts until the next PreUpdate. Only then is the toy moved back, so the put-away is
    // seen as a fresh change of parent.
    toy->PreUpdate();
    EXPECT_FALSE(toy->JustTakeOut());
    toy->SetParent(shelf);
    EXPECT_TRUE(toy->JustPutAway());
}

TEST_F(Grabbing, ReleaseBelowThirtyIsADropWithTheGentleSound) {
    TestPet* cat = Pet(kTypeCat);
    TestToy* toy = Toy();
    Step(XTPoint<int>(120, 120), false);
    Step(XTPoint<int>(120, 120), true);
    Step(XTPoint<int>(130, 120), true);
    // Drops the grab sound, so that the first sound left is the one of the release.
    desktop->sounds.clear();
    Step(XTPoint<int>(140, 125), false); // a last movement of (10, 5)
    // The length of (10, 5) is about 11.2, below the throwing speed of 30; physics in the same
    // frame slows it to about 9.5.
    EXPECT_NEAR(toy->GetSpeed(), std::hypot(10.0, 5.0) * 0.85, 1e-6);
    ASSERT_EQ(cat->events.size(), 2u);
    EXPECT_EQ(cat->events[1].event, kEventDropped);
    ASSERT_FALSE(desktop->sounds.empty());
    EXPECT_GE(desktop->sounds[0], 27); // material 0, sound 1
    EXPECT_LE(desktop->sounds[0], 29);
}

TEST_F(Grabbing, AGentleReleaseOverABasketPutsTheObjectIn) {
    TestBasket* basket = Make<TestBasket>(kTypeToy, XTRect<int>(60, 60, 200, 200));
    TestToy* toy = Toy();
    Step(XTPoint<int>(120, 120), false);
    Step(XTPoint<int>(120, 120), true);
    // A last movement of (5, 0) is a drop, not a throw, so the basket under the mouse is offered
    // the toy.
    Step(XTPoint<int>(125, 120), false);
    ASSERT_EQ(basket->added.size(), 1u);
    EXPECT_EQ(basket->added[0], toy);
    EXPECT_EQ(basket->helpers[0], cursor);
    EXPECT_EQ(toy->GetParent(), basket);
    // The grab asked every holder to let go of it, with the cursor as helper.
    EXPECT_EQ(basket->removed.size(), 1u);
}

TEST_F(Grabbing, APlainObjectOnTopEndsTheDropSearch) {
    // Made earlier, a sprite lies later in the stage's list: drawn over those made after.
    TestToy* toy = Toy();
    TestToy* below = Toy(XTRect<int>(110, 110, 150, 150));
    TestBasket* basket = Make<TestBasket>(kTypeToy, XTRect<int>(60, 60, 200, 200));
    // Otherwise it could compete for the click. It still counts in the drop search: it lies
    // between the toy and the basket, takes nothing itself and keeps the basket from being asked.
    below->SetGrabable(false);
    Step(XTPoint<int>(120, 120), false);
    Step(XTPoint<int>(120, 120), true);
    Step(XTPoint<int>(120, 120), false);
    EXPECT_TRUE(basket->added.empty());
    EXPECT_EQ(toy->GetParent(), desktop);
}

TEST_F(Grabbing, AClickInsideAFullContainerGoesToTheContents) {
    TestBasket* basket = Make<TestBasket>(kTypeToy, XTRect<int>(60, 60, 200, 200));
    basket->SetGrabable(true);
    basket->SetInsideRect(XTRect<int>(80, 80, 180, 180));
    // Lies away from the mouse, so the basket declines the click because it holds something, not
    // because the kid is under the pointer.
    TestToy* kid = Toy(XTRect<int>(0, 0, 10, 10));
    basket->AddSprite(kid, nullptr);
    Step(XTPoint<int>(120, 120), false);
    Step(XTPoint<int>(120, 120), true);
    // The point (120, 120) is within the inside rectangle, 80 to 180, so the basket leaves the
    // click alone; (70, 70) is on the basket but outside that rectangle.
    EXPECT_EQ(basket->GetGrabbing(), nullptr);
    // Outside the inside rectangle the basket itself is grabbed.
    Step(XTPoint<int>(70, 70), false);
    Step(XTPoint<int>(70, 70), true);
    EXPECT_EQ(basket->GetGrabbing(), cursor);
}

TEST_F(Grabbing, OfTwoObjectsUnderTheMouseTheFirstToSeeTheClickTakesIt) {
    TestToy* front = Toy(); // made first, it lies later in the stage: its PreUpdate runs first
    TestToy* back = Toy();
    Step(XTPoint<int>(120, 120), false);
    Step(XTPoint<int>(120, 120), true);
    EXPECT_EQ(front->GetGrabbing(), cursor);
    // Both lie in the same place with the same rectangle, so the order of their PreUpdate calls
    // alone decides.
    EXPECT_EQ(back->GetGrabbing(), nullptr);
}

TEST_F(Grabbing, AnObjectUnderTheMouseBlocksTheOnesBelowUnlessPutAway) {
    TestToy* back = Toy();
    TestToy* front = Toy();
    front->SetParent(shelf); // lies in the shelf, which lies on the desktop
    Input(XTPoint<int>(120, 120), false);
    // With the button still up, merely lying under the mouse makes the front toy the blocking
    // sprite.
    front->PreUpdate();
    EXPECT_EQ(OrboSprite::GetBlockingSprite(), front);
    Input(XTPoint<int>(120, 120), true);
    back->PreUpdate();
    EXPECT_EQ(back->GetGrabbing(), nullptr); // blocked for this frame
    // No whole frame runs in this test, so the block is lifted by hand before the second half.
    OrboSprite::SetBlockingSprite(nullptr);

    front->SetParent(limbo);
    Input(XTPoint<int>(120, 120), false);
    front->PreUpdate();
    // In limbo the front toy no longer counts as lying under the mouse, so the back one becomes
    // the blocking sprite in its turn.
    EXPECT_EQ(OrboSprite::GetBlockingSprite(), nullptr);
    back->PreUpdate();
    EXPECT_EQ(OrboSprite::GetBlockingSprite(), back);
}

TEST_F(Grabbing, WithoutSnapTheObjectIsDraggedByTheMouseMovement) {
    TestToy* toy = Toy();
    // The toy then keeps its distance to the pointer: the mouse goes from (110, 110) to (117,
    // 105), so the toy moves by (7, -5) instead of jumping to the pointer.
    toy->SetSnapToCursor(false);
    Step(XTPoint<int>(110, 110), false);
    Step(XTPoint<int>(110, 110), true);
    const XTPoint<int> start = toy->GetDrawPoint();
    Step(XTPoint<int>(117, 105), true);
    EXPECT_EQ(toy->GetDrawPoint(), XTPoint<int>(start.x + 7, start.y - 5));
    // Dragging past the edge keeps the object on the screen.
    Step(XTPoint<int>(617, 105), true);
    // The mouse moved 500 pixels to the right, more than the screen is wide.
    EXPECT_EQ(toy->GetDrawRect().right, kWidth);
}

TEST_F(Grabbing, ATreatInItsBoxMayBeSnatchedByAMouse) {
    OrboSprite* box = Make<OrboSprite>(kTypeToy, XTRect<int>(60, 60, 200, 200));
    box->SetAdjValue(kAdjKind, 20);
    TestToy* treat = Toy();
    treat->SetAdjValue(kAdjKind, 21);
    // The chance is tried for a treat of kind 21 whose parent is a box of kind 20.
    treat->SetParent(box);
    TestMouse* mouse = Make<TestMouse>(kTypeMouse, XTRect<int>(0, 0, 5, 5));
    // The mouse must be active and in a mouse slot, and the shelf open to mice, before it can
    // snatch anything.
    mouse->SetActive(true);
    SetMouseSprite(0, mouse);
    shelf->SetSize(1);
    shelf->SetMiceShut(false);
    // A seed whose first draw is the 1-in-100 chance.
    unsigned seed = 0;
    // Seeds are tried from 0 upwards, so the test needs no particular seed, only a generator that
    // repeats its draws for the same seed.
    for (;; ++seed) {
        XSRand(seed);
        if (XRand() % 100 == 0)
            break;
    }
    // The search has used up the first draw; seeding again gives that same draw to PreUpdate.
    XSRand(seed);
    Input(XTPoint<int>(120, 120), false);
    Input(XTPoint<int>(120, 120), true);
    treat->PreUpdate();
    EXPECT_TRUE(mouse->GetTakeTreat());
    // The snatch takes the place of the grab: the mouse is sent for the treat and the user's click
    // gets nothing.
    EXPECT_EQ(treat->GetGrabbing(), nullptr);

    // Shut to the mice, the same chance lets the user have it.
    mouse->SetTakeTreat(false);
    shelf->SetMiceShut(true);
    XSRand(seed);
    // Clears what the first PreUpdate may have left, so that only the shut shelf differs from the
    // first half.
    OrboSprite::SetBlockingSprite(nullptr);
    treat->PreUpdate();
    EXPECT_FALSE(mouse->GetTakeTreat());
    EXPECT_EQ(treat->GetGrabbing(), cursor);
}

TEST_F(Grabbing, SetUsedPlaysTheUseAnimationOrDropsTheObject) {
    TestToy* toy = Toy();
    toy->SetUsed(cursor); // no filmstrip: the user is made to let go
    // SetUsed only prepares the letting go; the dropped state shows after the next PreUpdate.
    toy->PreUpdate();
    EXPECT_TRUE(toy->JustDropped());

    TestToy* other = Toy();
    other->SetFilmstrip(LoadStrip("Used", {"RestingA", "UsedA"}));
    other->SetUsed(cursor);
    // The strip has a group for use, so the animation is now running and the object is not
    // dropped.
    EXPECT_FALSE(other->GetFilmstrip()->GetDone());
    EXPECT_EQ(desktop->sounds.size(), 1u);
    other->PreUpdate();
    EXPECT_FALSE(other->JustDropped());

    // What a pet or mouse holds in its mouth stays held by it, whether it uses the object
    // itself or another knocks it.
    TestToy* held = Toy();
    TestToy* holder = Toy();
    TestToy* swatter = Toy();
    // Held by another sprite, not by the cursor: SetUsed must then leave the holder alone, even
    // when the user is a third sprite.
    held->SetGrabbing(holder, nullptr);
    held->SetUsed(holder);
    EXPECT_EQ(held->GetGrabbing(), holder);
    held->SetUsed(swatter);
    EXPECT_EQ(held->GetGrabbing(), holder);
}

class Objects : public OrboWorld {};

TEST_F(Objects, DroppedOnCountsTheEdgesAndNeedsAVisibleOtherObject) {
    TestToy* target = Toy(XTRect<int>(100, 100, 140, 140));
    TestToy* s = Toy(XTRect<int>(130, 130, 150, 150)); // draw point (140, 140)
    // Only the draw point of the dropped object is tested, with the edge included. One pixel
    // further the two rectangles still overlap, but the answer is no.
    EXPECT_EQ(target->DroppedOn(s), kDroppedOn);
    s->SetDrawPoint(XTPoint<int>(141, 140), false);
    EXPECT_EQ(target->DroppedOn(s), kNotDropped);
    // An object is never dropped on itself, although its own draw point lies inside it.
    EXPECT_EQ(target->DroppedOn(target), kNotDropped);
    s->SetDrawPoint(XTPoint<int>(120, 120), false);
    target->SetVisible(false);
    EXPECT_EQ(target->DroppedOn(s), kNotDropped);
}

TEST_F(Objects, GenericTypesNameTheCursorTheShelfTheSpareLinksAndIds) {
    TestToy* toy = Toy();
    TestToy* other = Toy();
    other->SetUniqueID(3000);
    // Index 1 of the spare links is the one that focusSprite2 names.
    toy->SetSpareSprite(1, other);
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(EScriptSpriteToken::NONE), nullptr);
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(EScriptSpriteToken::cursor), cursor);
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(EScriptSpriteToken::shelf), shelf);
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(EScriptSpriteToken::otherPet), nullptr);
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(EScriptSpriteToken::focusSprite2), other);
    // A number that is no named token is looked up as a unique ID. No sprite has 3001, and 70000
    // does not fit a 16-bit ID; both give null.
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(static_cast<EScriptSpriteToken>(3000)), other);
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(static_cast<EScriptSpriteToken>(3001)), nullptr);
    EXPECT_EQ(toy->GetSpritePtrFromGenericType(static_cast<EScriptSpriteToken>(70000)), nullptr);
}

TEST_F(Objects, TheHoldPointOfAFilmstripIsItsPoint100By90) {
    TestToy* toy = Toy(XTRect<int>(0, 0, 40, 40));
    Filmstrip* strip = LoadStrip("Held", {"RestingA", "GrabbedA"});
    toy->SetFilmstrip(strip);
    strip->JumpCut("GrabbedA"); // bounds centred on (110, 100)
    toy->SetDrawPoint(XTPoint<int>(60, 60), false);
    // The point (100, 90) lies 10 left of and 10 above the centre of the bounds, (110, 100), so a
    // draw point of (60, 60) gives (50, 50).
    EXPECT_EQ(toy->GetHoldPoint(), XTPoint<int>(50, 50));
    // The same offset the other way round: 200 + 10 and 150 + 10. The new draw point must also
    // reach the stored OrboInfo.
    toy->SetHoldPoint(XTPoint<int>(200, 150), false);
    EXPECT_EQ(toy->GetDrawPoint(), XTPoint<int>(210, 160));
    EXPECT_EQ(toy->GetOrboInfo().drawPoint, XTPoint<int>(210, 160));
    // A class that drives its own filmstrip holds it by its draw point.
    toy->SetAdjValue(kAdjOwnFilmstrip, 1);
    EXPECT_EQ(toy->GetHoldPoint(), XTPoint<int>(210, 160));
    // Set back to 0, so that the check in the pet's mouth does not depend on the special case for
    // such classes.
    toy->SetAdjValue(kAdjOwnFilmstrip, 0);
    // In a pet's mouth: the middle of the top, 10 pixels down.
    TestPet* dog = Pet(kTypeDog);
    dog->SetShiftBall(dog->MapFromUBall(3));
    toy->SetShifting(dog);
    const XTRect<int> r = toy->GetDrawRect();
    EXPECT_EQ(toy->GetHoldPoint(), XTPoint<int>((r.left + r.right) / 2, r.top + 10));
}

TEST_F(Objects, TheFilmstripFollowsGrabAndDrop) {
    TestToy* toy = Toy(XTRect<int>(80, 70, 120, 110));
    toy->SetFilmstrip(LoadStrip("Life", {"RestingA", "GrabbedA", "DroppedA"}));
    toy->GetFilmstrip()->JumpCut("RestingA");
    char group[Filmstrip::kGroupNameSize];
    Step(XTPoint<int>(100, 90), false);
    Step(XTPoint<int>(100, 90), true);
    toy->GetFilmstrip()->GetCurrentGroup(group);
    EXPECT_STREQ(group, "GrabbedA");
    // Released without any movement, so this is a drop and not a throw.
    Step(XTPoint<int>(100, 90), false);
    toy->GetFilmstrip()->GetCurrentGroup(group);
    EXPECT_STREQ(group, "DroppedA");
}

TEST_F(Objects, FoleySoundsFollowTheMaterialTable) {
    struct Case {
        int material;
        EFoleySound sound;
        int low, high; // -1: nothing is played
    };
    // Each row gives the lowest and highest sound that may be played, both included. A material
    // can have some sounds and lack others: material 5 has a hit but no roll.
    const Case cases[] = {
        {0, kFoleyHit, 10, 15},   {0, kFoleyRoll, 48, 55}, {0, kFoleyBounce, 27, 29},
        {9, kFoleyGrab, 33, 36},  {13, kFoleyHit, 0, 4},   {4, kFoleyRoll, 56, 59},
        {18, kFoleyDrop, 30, 32}, {5, kFoleyHit, 5, 9},    {5, kFoleyRoll, -1, -1},
        {7, kFoleyGrab, 26, 26},  {7, kFoleyHit, -1, -1},  {7, kFoleyRoll, 46, 47},
        {0, kFoleyNone, -1, -1},
    };
    TestToy* toy = Toy();
    // The sound is drawn at random from its range, so each row is played 20 times; that tests the
    // limits, not that every sound turns up.
    for (const Case& c : cases)
        for (int draw = 0; draw < 20; ++draw) {
            // Emptied before each draw, so that the size tells whether this one call played
            // exactly one sound.
            desktop->sounds.clear();
            toy->SetAdjValue(kAdjMaterial, c.material);
            toy->PlayFoleySound(c.sound);
            if (c.low < 0) {
                EXPECT_TRUE(desktop->sounds.empty()) << c.material << " " << c.sound;
                continue;
            }
            ASSERT_EQ(desktop->sounds.size(), 1u) << c.material << " " << c.sound;
            EXPECT_GE(desktop->sounds[0], c.low);
            EXPECT_LE(desktop->sounds[0], c.high);
        }
}

TEST_F(Objects, KidsArePetsOrMarkedOrDeleted) {
    TestBasket* basket = Make<TestBasket>(kTypeToy, XTRect<int>(0, 0, 50, 50));
    TestToy* toy = Toy();
    basket->AddSprite(toy, nullptr);
    EXPECT_FALSE(basket->GetContainsPet());
    TestPet* cat = Pet(kTypeCat);
    basket->AddSprite(cat, nullptr);
    EXPECT_TRUE(basket->GetContainsPet());
    // With false the kids are only marked for deletion and the basket is emptied; the objects
    // still exist, so their flags can be read.
    basket->KillKids(false);
    EXPECT_TRUE(toy->GetShouldIBeDeleted());
    EXPECT_TRUE(cat->GetShouldIBeDeleted());
    EXPECT_EQ(basket->GetAddSize(), 0);

    // At once: every kid goes, found afresh after each deletion.
    OrboSprite* box = Make<OrboSprite>(kTypeToy, XTRect<int>(0, 0, 50, 50));
    for (int i = 0; i < 3; ++i) {
        auto* kid = new TestToy;
        // The kid is tied to the box by its parent alone, without AddSprite.
        kid->InitOrboSprite(-1, "Kid", box, kTypeToy);
    }
    // Counted with the kids already made, so a fall of exactly 3 shows that the box itself stays.
    const int before = stage->GetSpriteNum();
    box->KillKids(true);
    EXPECT_EQ(stage->GetSpriteNum(), before - 3);
}

TEST_F(Objects, DeletionRemovesFromHoldersAndPutsAway) {
    TestBasket* basket = Make<TestBasket>(kTypeToy, XTRect<int>(0, 0, 50, 50));
    TestToy* toy = Toy();
    basket->AddSprite(toy, nullptr);
    // Marking has its effects at once: the holder is told, the toy goes to limbo, and it can be
    // neither seen nor grabbed. The object itself lives on, which the checks below rely on.
    toy->SetShouldIBeDeleted(true);
    ASSERT_EQ(basket->removed.size(), 1u);
    EXPECT_EQ(basket->removed[0], toy);
    EXPECT_EQ(toy->GetParent(), limbo);
    EXPECT_FALSE(toy->GetVisible());
    EXPECT_FALSE(toy->GetGrabable());
    EXPECT_TRUE(toy->GetShouldIBeDeleted());
}

TEST_F(Objects, DestructionTellsEveryPetAndMouseAndForgetsTheHeldObject) {
    TestPet* dog = Pet(kTypeDog);
    TestMouse* mouse = Make<TestMouse>(kTypeMouse, XTRect<int>(0, 0, 5, 5));
    // Made with a plain new, since the test deletes it itself.
    auto* toy = new TestToy;
    toy->InitOrboSprite(4321, "Doomed", desktop, kTypeToy);
    toy->SetGrabable(true);
    // Set directly rather than through a click, so the dog hears of no grab and the destruction is
    // its only event.
    toy->SetGrabbing(cursor, nullptr);
    EXPECT_EQ(OrboSprite::GetGrabbingSprite(), toy);
    delete toy;
    EXPECT_EQ(OrboSprite::GetGrabbingSprite(), nullptr);
    ASSERT_EQ(dog->events.size(), 1u);
    EXPECT_EQ(dog->events[0].event, kEventDestroyed);
    // The event carries the unique ID as its value, which stays usable once the object is gone.
    EXPECT_EQ(dog->events[0].value, 4321);
    ASSERT_EQ(mouse->forgotten.size(), 1u);
    // Compares the address only; the toy is already deleted and must not be read through it.
    EXPECT_EQ(mouse->forgotten[0], toy);
}

TEST_F(Objects, OrboInfoStoresLittleEndianAndSetOrboInfoMovesTheObject) {
    OrboInfo info;
    info.drawPoint = XTPoint<int>(-2, 300);
    info.adjectives[0] = 3;
    info.adjectives[29] = -7;
    unsigned char bytes[OrboInfo::kStoredSize];
    info.Write(bytes);
    // Four bytes each for x and y, lowest byte first: -2 is FE FF FF FF, and 300 = 1 x 256 + 44
    // gives 44, 1.
    EXPECT_EQ(bytes[0], 0xFE);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[4], 44);
    EXPECT_EQ(bytes[5], 1);
    EXPECT_EQ(bytes[8], 3);
    // The adjectives start at byte 8 with four bytes each, so number 29 is at 8 + 29 x 4 = 124;
    // the low byte of -7 is F9.
    EXPECT_EQ(bytes[124], 0xF9);
    OrboInfo back = OrboInfo::Read(bytes);
    EXPECT_EQ(back.drawPoint, info.drawPoint);
    EXPECT_EQ(back.adjectives[29], -7);
    TestToy* toy = Toy();
    back.drawPoint = XTPoint<int>(50, 60);
    toy->SetOrboInfo(back);
    EXPECT_EQ(toy->GetDrawPoint(), XTPoint<int>(50, 60));
    EXPECT_EQ(toy->GetAdjValue(static_cast<EAdj>(29)), -7);
    EXPECT_EQ(toy->GetAdjValue(static_cast<EAdj>(30)), 0); // out of range reads 0
}

TEST_F(Objects, BannerFilesAreReadLineByLine) {
    // A line is a text, a second text and up to 14 numbers, split by tabs. The first line has them
    // all: its fourth number, 1, is the mode, the twelfth, 3, the rarity and the thirteenth, 200,
    // the frames. Both kinds of line break are accepted and the blank line adds nothing.
    world.WriteProgramFile("Art/Banners.txt",
                           "Hello\tx\t0\t0\t0\t1\t-1\t-1\t-1\t-1\t-1\t-1\t0\t3\t200\t0\r\n"
                           "\r\n"
                           "Short\tx\t1\t2\n"
                           "Lost\tx\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t1\t1");
    TestToy* toy = Toy();
    toy->GetBannerDataFromFile("\\Art\\Banners.txt", toy->GetEventBanners());
    vlvector<Banner>& list = toy->GetEventBanners();
    ASSERT_EQ(list.GetSize(), 2); // the last line lacks its line break
    EXPECT_STREQ(list[0].text, "Hello");
    EXPECT_EQ(list[0].mode, 1);
    EXPECT_EQ(list[0].rarity, 3);
    EXPECT_EQ(list[0].frames, 200);
    EXPECT_EQ(list[1].edition, 2);
    EXPECT_EQ(list[1].mode, -1); // missing numbers
    toy->SetBannerToDisplayNow(1);
    EXPECT_STREQ(toy->GetBannerToDisplayNow().text, "Short");
    toy->SetBannerToDisplayNow(7); // no such banner: the pending one stays
    EXPECT_STREQ(toy->GetBannerToDisplayNow().text, "Short");

    toy->GetBannerDataFromFile("\\Art\\Missing.txt", list);
    // A missing file leaves the list as it was and sets no error.
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_EQ(XApex::theirError, ErrNone);
}

class Behavior : public DownloadedBehavior {
public:
    explicit Behavior(bool take, int* calls) : itsTake(take), itsCalls(calls) {}
    vlbool UpdateSprite(OrboSprite*) override { return ++*itsCalls, itsTake; }
    vlbool DispatchState(PetSprite*, vlbool, vlbool) override { return false; }

private:
    bool itsTake;
    // Points to a counter in the test, so the count can still be read after the behaviour is
    // removed.
    int* itsCalls;
};

TEST_F(Objects, ADownloadedBehaviourIsAskedFirstAndRemovedAtTheNextUpdate) {
    TestToy* toy = Toy();
    toy->SetSpeed(20);
    int calls = 0;
    toy->SetDownloadedBehavior(new Behavior(true, &calls));
    EXPECT_TRUE(toy->Update(false));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toy->GetSpeed(), 20); // no physics: the behaviour took the frame
    // Passing null only asks for the removal: the behaviour is still in place until the next
    // Update.
    toy->SetDownloadedBehavior(nullptr);
    EXPECT_NE(toy->GetDownloadedBehavior(), nullptr);
    toy->Update(false);
    EXPECT_EQ(toy->GetDownloadedBehavior(), nullptr);
    // That Update removed the behaviour without asking it again, then ran physics as usual: 20 x
    // 0.85 = 17.
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(toy->GetSpeed(), 20 * 0.85);
}

TEST_F(Objects, UpdateStopsOffTheDesktopUnlessForced) {
    TestToy* toy = Toy();
    toy->SetParent(shelf);
    toy->SetSpeed(20);
    EXPECT_FALSE(toy->Update(false));
    EXPECT_TRUE(toy->Update(true));
    EXPECT_EQ(toy->GetSpeed(), 20); // physics only on the desktop
    // A forced Update away from the desktop still records the position in the history, though the
    // toy does not move.
    EXPECT_EQ(toy->GetHistoryIntPoint(0), toy->GetDrawPoint());
}

} // namespace
} // namespace orbotest
