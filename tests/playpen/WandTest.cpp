// The wand and its pom-pom: the pom-pom settling under the swaying tip, the string that drags
// the wand only beyond its reach (out of a carrying pet's mouth), the pom-pom following the
// wand's parent, deletion, and the redraw the wand forces.
#include "engine/CShlGlobals.h"
#include "tests/playpen/ToyWorld.h"

#include <cmath>

namespace toytest {
namespace {

// The world's wand, whose pom-pom a case may put anywhere.
class ProbeWand : public WorldWand {
public:
    void PutPomPom(double x, double y, double speed) {
        itsPomX = x;
        itsPomY = y;
        itsPomSpeed = speed;
    }
    // The tip of the next frame while the wand sways.
    XTPoint<double> NextTip() const {
        double phase = itsPhase + kPhaseStep;
        while (phase > M_PI)
            phase -= 2 * M_PI;
        const XTPoint<int> p = GetDrawPoint();
        return XTPoint<double>(p.x + kTipSway * std::cos(phase),
                               p.y - kTipHeight + 10 * std::sin(phase));
    }
};

// A still dog that writes down the events it is told.
class ListeningDog : public StillPet {
public:
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite*, int16_t) override {
        heard.emplace_back(event, subject);
    }
    std::vector<std::pair<EventName, OrboSprite*>> heard;
};

class Wand : public ToyWorld {
protected:
    ProbeWand* MakeWand(XTPoint<int> at = XTPoint<int>(500, 500)) {
        auto* wand = world.AddToy<ProbeWand>(
            "Wand", XTRect<int>(at.x - 20, at.y - 18, at.x + 20, at.y + 18), {});
        world.desktop->AddSprite(wand, nullptr);
        return wand;
    }
    // The pom-pom held still by a grabber other than the hand, at a point.
    static void HoldPomPom(OrboSprite* pom, OrboSprite* by, XTPoint<double> at) {
        pom->SetGrabbing(by, nullptr);
        pom->SetDrawPoint(
            XTPoint<int>(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
            false);
    }
};

TEST_F(Wand, ThePomPomSettlesUnderTheTipAndTheSwayStops) {
    ProbeWand* wand = MakeWand();
    OrboSprite* pom = wand->GetPomPom();
    ASSERT_NE(pom, nullptr);
    EXPECT_TRUE(pom->GetVisible());
    EXPECT_EQ(pom->GetParent(), world.desktop);
    // Taken out, it hangs 90 pixels above the wand's point and swings to the tip.
    EXPECT_EQ(pom->GetDrawPoint(), XTPoint<int>(500, 410));
    world.Step(1);
    EXPECT_GT(wand->GetPomSpeed(), Sprite_Danc::kRestSpeed);
    world.Step(150);
    EXPECT_EQ(wand->GetPomSpeed(), 0.0);
    const XTPoint<double> tip = wand->GetTip();
    EXPECT_LT(std::hypot(wand->GetPomPoint().x - tip.x, wand->GetPomPoint().y - tip.y), 1.0);
    const double phase = wand->GetSwayPhase();
    const XTPoint<int> resting = pom->GetDrawPoint();
    world.Step(10);
    EXPECT_EQ(wand->GetSwayPhase(), phase);
    EXPECT_EQ(pom->GetDrawPoint(), resting);

    // Exactly at the tip nothing pulls: the heading is 0.
    wand->PutPomPom(tip.x, tip.y, 0);
    world.Step(1);
    EXPECT_EQ(wand->GetPomHeading(), 0.0);
    EXPECT_EQ(wand->GetPomSpeed(), 0.0);

    // A wand that moves sways its tip.
    wand->SetVelocity(5, 0);
    world.Step(1);
    EXPECT_NEAR(wand->GetSwayPhase(), phase + Sprite_Danc::kPhaseStep, 1e-9);
}

TEST_F(Wand, APomPomDragsTheWandOnlyBeyondTheString) {
    // Down the string reaches 40 pixels, sideways 120.
    EXPECT_DOUBLE_EQ(Sprite_Danc::StringLength(M_PI / 2), 40);
    EXPECT_DOUBLE_EQ(Sprite_Danc::StringLength(0), 120);
    struct Case {
        const char* name;
        double dx, dy;
        bool drags;
    };
    const Case cases[] = {
        {"down within", 0, 37, false},      {"down beyond", 0, 46, true},
        {"sideways within", 116, 0, false}, {"sideways beyond", 126, 0, true},
        {"up beyond", 0, -46, true},
    };
    auto* cat = Cat(XTPoint<int>(150, 150));
    for (const Case& c : cases) {
        ProbeWand* wand = MakeWand();
        world.Step(1);
        const XTPoint<int> before = wand->GetDrawPoint();
        const XTPoint<double> tip = wand->NextTip();
        HoldPomPom(wand->GetPomPom(), cat, XTPoint<double>(tip.x + c.dx, tip.y + c.dy));
        world.Step(1);
        const XTPoint<int> after = wand->GetDrawPoint();
        if (c.drags) {
            // The tip is pulled towards the pom-pom, which stays on the string's end, and the
            // wand goes 90 pixels under the tip.
            EXPECT_FALSE(after == before) << c.name;
            const XTPoint<double> pulled = wand->GetTip();
            EXPECT_GT((pulled.x - tip.x) * c.dx + (pulled.y - tip.y) * c.dy, 0) << c.name;
            EXPECT_NEAR(after.y, pulled.y + Sprite_Danc::kTipHeight, 1) << c.name;
            const XTPoint<double> pom = wand->GetPomPoint();
            EXPECT_NEAR(std::hypot(pom.x - pulled.x, pom.y - pulled.y),
                        Sprite_Danc::StringLength(std::atan2(c.dy, c.dx)), 1.5)
                << c.name;
        } else {
            EXPECT_EQ(after, before) << c.name;
        }
        world.Delete(wand);
    }
}

TEST_F(Wand, ACatCarryingTheWandLetsGoWhenThePomPomIsPulledAway) {
    StillPet* cat = Cat(XTPoint<int>(400, 400));
    ProbeWand* wand = MakeWand(XTPoint<int>(420, 420));
    cat->AttachSprite(wand, cat->MapFromUBall(3), 0, -1, nullptr, true);
    ASSERT_EQ(cat->GetControlSprite(), wand);
    // A carrying pet runs the frame of what it carries.
    auto carry = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1);
            cat->UpdateShiftSprite();
        }
    };
    carry(2);
    EXPECT_EQ(cat->GetControlSprite(), wand);
    // The user pulls the pom-pom far off to the right.
    const XTPoint<int> far(wand->GetDrawPoint().x + 300, wand->GetDrawPoint().y - 90);
    Mouse(far, true);
    wand->GetPomPom()->SetGrabbing(world.cursor, nullptr);
    carry(1);
    EXPECT_EQ(cat->GetControlSprite(), nullptr);
    EXPECT_NE(wand->GetGrabbing(), cat);
}

TEST_F(Wand, ThePomPomFollowsTheWandsParent) {
    auto* dog = world.AddPet<ListeningDog>(kTypeDog, "Rex", XTPoint<int>(200, 200));
    ProbeWand* wand = MakeWand();
    OrboSprite* pom = wand->GetPomPom();

    // Put away on the shelf: parked out of sight, and the pets are told about it.
    wand->SetParent(world.shelf);
    wand->AddExtras();
    EXPECT_FALSE(pom->GetVisible());
    EXPECT_EQ(pom->GetParent(), wand);
    EXPECT_EQ(pom->GetDrawPoint(), XTPoint<int>(-1000, -1000));
    EXPECT_EQ(std::count(dog->heard.begin(), dog->heard.end(), std::make_pair(kEventPutAway, pom)),
              1);

    // In the toy box the shelf tells nobody.
    dog->heard.clear();
    g_ShlGlobals->shellMode = ShellMode::ToyBox;
    wand->AddExtras();
    g_ShlGlobals->shellMode = ShellMode::Playpen;
    EXPECT_TRUE(dog->heard.empty());

    // A basket shows what lies in it.
    auto* basket =
        world.AddToy<WorldBasket>("Basket", XTRect<int>(600, 600, 680, 650), {{kAdjKind, 1}});
    wand->SetParent(basket);
    wand->AddExtras();
    EXPECT_TRUE(pom->GetVisible());
    EXPECT_EQ(pom->GetParent(), wand);

    // Back in the playpen it hangs above the wand again.
    world.desktop->AddSprite(wand, nullptr);
    EXPECT_TRUE(pom->GetVisible());
    EXPECT_EQ(pom->GetParent(), world.desktop);
}

TEST_F(Wand, DeletingTheWandDeletesThePomPomAndAWandGoesOnWithoutOne) {
    ProbeWand* marked = MakeWand();
    XTSmartPtr<OrboSprite*> pom(marked->GetPomPom());
    marked->SetShouldIBeDeleted(true);
    EXPECT_TRUE(pom->GetShouldIBeDeleted());
    world.Step(1);
    EXPECT_EQ(pom.Get(), nullptr);

    ProbeWand* deleted = MakeWand();
    pom = deleted->GetPomPom();
    world.Delete(deleted);
    EXPECT_EQ(pom.Get(), nullptr);

    // The pom-pom taken away alone (the toy box takes one dropped on it).
    ProbeWand* alone = MakeWand();
    world.Step(1);
    DeleteSprite(alone->GetPomPom());
    EXPECT_EQ(alone->GetPomPom(), nullptr);
    alone->SetDrawPoint(XTPoint<int>(300, 300), false);
    world.Step(5);
    alone->SetParent(world.shelf);
    alone->AddExtras();
    world.desktop->AddSprite(alone, nullptr);
    world.Step(1);
    EXPECT_EQ(alone->GetRedrawCountdown(), 0);
}

TEST_F(Wand, TheRedrawIsForcedOnlyWhileThePomPomMovesOrSomethingOverItWasDrawn) {
    ProbeWand* wand = MakeWand();
    OrboSprite* pom = wand->GetPomPom();
    world.Step(200);
    // At rest nothing is forced.
    wand->Update(false);
    EXPECT_FALSE(wand->IsWhollyInvalid());
    EXPECT_FALSE(pom->IsWhollyInvalid());

    // A toy drawn over the pom-pom forces the redraw; once it is gone, two frames later
    // nothing is forced any more.
    auto* passer = world.AddToy("Passer", pom->GetDrawRect(), {});
    world.Step(2);
    EXPECT_GT(wand->GetRedrawCountdown(), 0);
    world.Delete(passer);
    world.Step(3);
    EXPECT_EQ(wand->GetRedrawCountdown(), 0);
    wand->Update(false);
    EXPECT_FALSE(wand->IsWhollyInvalid());

    // A swinging pom-pom keeps them redrawn.
    world.Step(2);
    const XTPoint<double> tip = wand->GetTip();
    wand->PutPomPom(tip.x + 30, tip.y, 0);
    wand->Update(false);
    EXPECT_GE(wand->GetPomSpeed(), Sprite_Danc::kRestSpeed);
    EXPECT_TRUE(wand->IsWhollyInvalid());
    EXPECT_TRUE(pom->IsWhollyInvalid());
}

} // namespace
} // namespace toytest
