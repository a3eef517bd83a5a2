// The spray bottle and its mist: who is told of a spray, the shelf that shields a pet behind
// it, mice in and out of their hole, wet toys and watered plants, the thrown and the doomed
// bottle, the mist parked after its puff, and a sprayer that is gone by the time it acts.
#include "engine/CShlGlobals.h"
#include "playpen/MouseSprite.h"
#include "tests/playpen/ToyWorld.h"

namespace toytest {
namespace {

class ListeningDog : public StillPet {
public:
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object, int16_t) override {
        if (event == kEventApplied || event == kEventSprayMissed)
            heard.push_back({event, subject, object});
    }
    struct Heard {
        EventName event;
        OrboSprite* subject;
        OrboSprite* object;
    };
    std::vector<Heard> heard;
};

// A bottle on the spray art with its mist, as a spray module's set-up makes them.
class ArtBottle : public RecordingToy<Sprite_Spra> {
public:
    void InitToy(int16_t uniqueID, const char* name, XSprite* parent) override {
        RecordingToy<Sprite_Spra>::InitToy(uniqueID, name, parent);
        SetAdjValue(kAdjKind, 17);
        auto* mist = new RecordingToy<Sprite_Mist>;
        mist->InitToy(GetNewUniqueID(GetUniqueID()), "Mist", this);
        mist->SetAdjValue(kAdjKind, 18);
        mist->SetVisible(false);
        mist->SetGrabable(false);
        mist->SetDrawPoint(XTPoint<int>(Sprite_Mist::kParked, Sprite_Mist::kParked), false);
        mist->SetShuffleSprite(this, kShuffleAbove);
        SetMist(mist);
    }
};

class Spraying : public ToyWorld {
protected:
    ArtBottle* Bottle(XTPoint<int> at) {
        RecordingToy<Sprite_Mist>::filmstrip = WriteArt(world, toyart::Kind::Mist, "Mist");
        RecordingToy<Sprite_Spra>::filmstrip = WriteArt(world, toyart::Kind::SprayBottle, "Bottle");
        return Place(world.AddToy<ArtBottle>("Bottle", XTRect<int>(), {}), at);
    }
    ListeningDog* Listener(XTPoint<int> at) {
        return world.AddPet<ListeningDog>(kTypeDog, "Rex", at);
    }
    // The user lets go of the bottle (by whom, the hand unless given), and the mist plays out.
    void Release(ArtBottle* bottle, OrboSprite* by = nullptr, int frames = 12) {
        bottle->SetGrabbing(nullptr, by ? by : world.cursor);
        world.Step(frames);
    }
};

TEST_F(Spraying, EveryPetHearsOnceWhetherItWasSprayedOrMissed) {
    auto* near = Listener(XTPoint<int>(400, 300));
    auto* far = Listener(XTPoint<int>(850, 300));
    auto* bottle = Bottle(XTPoint<int>(400, 300));
    world.Step(1);
    Release(bottle);
    ASSERT_EQ(near->heard.size(), 1u);
    ASSERT_EQ(far->heard.size(), 1u);
    EXPECT_EQ(near->heard[0].event, kEventApplied);
    EXPECT_EQ(far->heard[0].event, kEventSprayMissed);
    for (ListeningDog* dog : {near, far}) {
        EXPECT_EQ(dog->heard[0].subject, bottle);
        EXPECT_EQ(dog->heard[0].object, world.cursor);
    }
    EXPECT_EQ(bottle->FoleyCount(kFoleyDrop), 1);
    // Its puff played, the mist hides off the screen.
    Sprite_Mist* mist = bottle->GetMist();
    EXPECT_FALSE(mist->GetVisible());
    EXPECT_EQ(mist->GetDrawPoint(), XTPoint<int>(-1000, -1000));
}

TEST_F(Spraying, TheShelfShieldsAPetBehindItThatItAlmostCovers) {
    auto* dog = Listener(XTPoint<int>(400, 300));
    world.Step(1);
    const XTRect<int> shelfWas = world.shelf->GetDrawRect();
    struct Case {
        const char* name;
        int uncovered; // rows of the pet the shelf leaves (the dog is taller than 50)
        bool shelfInFront;
        int mode;
        bool shielded;
    };
    const Case cases[] = {
        {"covered but for 49", 49, true, ShellMode::Playpen, true},
        {"covered but for 50", 50, true, ShellMode::Playpen, false},
        {"wholly covered", 0, true, ShellMode::Playpen, true},
        {"the shelf behind the pet", 0, false, ShellMode::Playpen, false},
        {"in the adoption centre", 0, true, ShellMode::Adoption, false},
    };
    for (const Case& c : cases) {
        world.Step(1);
        // After the frame: the shelf puts itself back behind everything as it updates.
        world.shelf->SetZOrderOffset(c.shelfInFront ? 30000 : -30000);
        world.Stage().ZOrderSprites(true);
        const XTRect<int> pet = dog->GetDrawRect();
        world.shelf->SetDrawRect(
            XTRect<int>(pet.left - 10, pet.top + c.uncovered, pet.right + 10, pet.bottom + 40),
            false);
        ASSERT_GT(pet.Height(), 50);
        g_ShlGlobals->shellMode = c.mode;
        EXPECT_EQ(Sprite_Mist::ShieldedByShelf(*dog), c.shielded) << c.name;
        g_ShlGlobals->shellMode = ShellMode::Playpen;
    }
    // Sprayed through the shelf, the shielded pet only hears of it.
    auto* bottle = Bottle(dog->GetDrawRect().Center());
    world.Step(1);
    world.shelf->SetZOrderOffset(30000);
    world.Stage().ZOrderSprites(true);
    const XTRect<int> pet = dog->GetDrawRect();
    world.shelf->SetDrawRect(XTRect<int>(pet.left - 5, pet.top - 5, pet.right + 5, pet.bottom + 5),
                             false);
    Release(bottle);
    ASSERT_EQ(dog->heard.size(), 1u);
    EXPECT_EQ(dog->heard[0].event, kEventSprayMissed);
    world.shelf->SetZOrderOffset(-30000);
    world.shelf->SetDrawRect(shelfWas, false);
}

TEST_F(Spraying, MiceOutOfTheirHoleTakeFright) {
    auto* bottle = Bottle(XTPoint<int>(400, 300));
    MouseSprite* out = world.AddMouse(0, XTRect<int>(380, 290, 400, 310), 3);
    MouseSprite* home =
        world.AddMouse(1, XTRect<int>(400, 290, 420, 310), MouseSprite::kStateWaitInHole);
    out->SetDrive(MouseSprite::kDriveFear, 20);
    home->SetDrive(MouseSprite::kDriveFear, 20);
    world.Step(1);
    Release(bottle);
    EXPECT_EQ(out->GetDrive(MouseSprite::kDriveFear), 100);
    EXPECT_EQ(home->GetDrive(MouseSprite::kDriveFear), 20);
}

TEST_F(Spraying, ToysGetWetOnceAndAPlantIsWateredUpToItsFill) {
    auto* bottle = Bottle(XTPoint<int>(400, 300));
    bottle->GetMist()->SetAdjValue(kAdjMaterial, Sprite_Mist::kWaterMaterial);
    auto* ball = world.AddToy<WorldToy>("Ball", XTRect<int>(380, 290, 400, 310), {{kAdjKind, 0}});
    ball->SetGrabable(true);
    auto* wet = world.AddToy<WorldToy>("Wet", XTRect<int>(380, 300, 400, 320), {{11, 2}});
    wet->SetGrabable(true);
    auto* plant = world.AddToy<WorldBowl>(
        "Plant", XTRect<int>(360, 280, 410, 320),
        {{kAdjKind, 3}, {kAdjMaterial, Sprite_Bowl::kPlantMaterial}, {14, 10}});
    plant->SetGrabable(true);
    world.Step(1);
    const int levels[] = {30, 50, 70, 90, 100, 100};
    for (int level : levels) {
        Release(bottle);
        EXPECT_EQ(ball->GetAdjValue(Sprite_Mist::kAdjWet), 1);
        EXPECT_EQ(wet->GetAdjValue(Sprite_Mist::kAdjWet), 2);
        EXPECT_EQ(plant->GetAdjValue(Sprite_Bowl::kAdjWatered), level);
        Place(bottle, XTPoint<int>(400, 300));
    }
}

TEST_F(Spraying, AThrownBottleSpraysWhereItLandsAndADoomedOneDoesNot) {
    auto* dog = Listener(XTPoint<int>(700, 300));
    auto* bottle = Bottle(XTPoint<int>(400, 300));
    world.Step(1);
    bottle->SetVelocity(50, 0);
    bottle->SetGrabbing(nullptr, world.cursor);
    const XTPoint<int> dropped = bottle->GetDrawPoint();
    world.Step(1);
    Sprite_Mist* mist = bottle->GetMist();
    EXPECT_TRUE(mist->GetVisible());
    EXPECT_EQ(mist->GetDrawPoint(), dropped);
    EXPECT_EQ(bottle->FoleyCount(kFoleyDrop), 1);
    world.Step(12);

    // Marked for deletion as it is let go: no puff, and the mist goes with it.
    dog->heard.clear();
    bottle->SetShouldIBeDeleted(true);
    bottle->UpdateDroppedStuff();
    EXPECT_FALSE(mist->GetVisible());
    EXPECT_TRUE(mist->GetShouldIBeDeleted());
    world.Step(1);
    EXPECT_FALSE(world.Stage().IsOnStage(mist));
    EXPECT_TRUE(dog->heard.empty());
}

TEST_F(Spraying, ASprayerThatIsGoneCountsAsTheHand) {
    auto* dog = Listener(XTPoint<int>(400, 300));
    auto* holder = Listener(XTPoint<int>(850, 500));
    auto* bottle = Bottle(XTPoint<int>(400, 300));
    world.Step(1);
    // The pet lets go and is gone before the mist acts.
    bottle->SetGrabbing(nullptr, holder);
    world.Step(1);
    EXPECT_EQ(bottle->GetMist()->GetSprayer(), holder);
    world.Delete(holder);
    world.Step(11);
    ASSERT_EQ(dog->heard.size(), 1u);
    EXPECT_EQ(dog->heard[0].object, world.cursor);
}

} // namespace
} // namespace toytest
