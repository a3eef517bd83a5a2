// The flying disc: the passes and speed a throw gives, the way back in from the side it left,
// the glide before landing, the pets told of each pass, a catch in flight and the landing.
#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "platform/Chance.h"
#include "tests/playpen/ToyWorld.h"

#include <cmath>

namespace toytest {
namespace {

class ListeningDog : public StillPet {
public:
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object, int16_t) override {
        if (event == kEventThrown)
            thrown.push_back(object);
    }
    std::vector<OrboSprite*> thrown;
};

class Disc : public ToyWorld {
protected:
    RecordingToy<Sprite_Toss>* MakeDisc(XTPoint<int> at) {
        auto* disc = Toy<Sprite_Toss>(toyart::Kind::FlyingDisc, at);
        disc->SetAdjValue(kAdjKind, 22);
        return disc;
    }
    // Lets go of the disc with the mouse's last step step pixels long, heading angle.
    void Throw(RecordingToy<Sprite_Toss>* disc, int step, double angle) {
        const XTPoint<int> at = disc->GetDrawPoint();
        g_ShlGlobals->mousePosition[1] = at;
        g_ShlGlobals->mousePosition[0] = XTPoint<int>(at.x + step, at.y);
        disc->SetVelocity(40, angle);
        // Let go as the frame's input step sees it, then the drop's own step.
        disc->SetGrabbing(nullptr, world.cursor);
        disc->PreUpdate();
        disc->UpdateDroppedStuff();
    }
};

TEST_F(Disc, TheLastMouseStepSetsThePassesAndTheSpeed) {
    struct Case {
        int step;
        int passes;
        int speed;
    };
    const Case cases[] = {{0, 1, 22},  {29, 1, 22}, {30, 1, 22},  {54, 1, 22},  {55, 2, 24},
                          {79, 2, 24}, {80, 3, 26}, {204, 7, 34}, {205, 8, 36}, {1000, 8, 36}};
    for (const Case& c : cases) {
        auto* disc = MakeDisc(XTPoint<int>(400, 300));
        world.Step(1);
        Throw(disc, c.step, 0);
        EXPECT_TRUE(disc->GetFlying()) << c.step;
        EXPECT_FALSE(disc->GetClipable()) << c.step;
        EXPECT_EQ(disc->GetLoopsLeft(), c.passes) << c.step;
        EXPECT_EQ(disc->GetSpeed(), c.speed) << c.step;
        EXPECT_STREQ(disc->GetFlightGroup(), "UsedB") << c.step;
        world.Delete(disc);
    }
    // A gentle drop is any toy's.
    auto* disc = MakeDisc(XTPoint<int>(400, 300));
    world.Step(1);
    disc->SetVelocity(10, 0);
    disc->SetGrabbing(nullptr, world.cursor);
    disc->PreUpdate();
    disc->UpdateDroppedStuff();
    EXPECT_FALSE(disc->GetFlying());
    EXPECT_EQ(disc->FoleyCount(kFoleyDrop), 1);
}

TEST_F(Disc, ItComesBackFromTheSideItLeftAfterFourteenFrames) {
    auto* dog = world.AddPet<ListeningDog>(kTypeDog, "Rex", XTPoint<int>(300, 500));
    const XTRect<int> screen = GetTheScreenRect();
    for (const bool right : {true, false}) {
        auto* disc = MakeDisc(XTPoint<int>(right ? screen.right - 60 : screen.left + 60, 300));
        world.Step(1);
        dog->thrown.clear();
        Throw(disc, 60, right ? 0 : M_PI); // two passes
        ASSERT_EQ(disc->GetLoopsLeft(), 2);
        int frames = 0;
        while (disc->GetPause() == 0 && frames < 50) {
            world.Step(1);
            ++frames;
        }
        ASSERT_EQ(disc->GetPause(), Sprite_Toss::kOffScreenPause) << right;
        EXPECT_EQ(disc->GetLoopsLeft(), 1);
        const int half = disc->GetDrawRect().Width() / 2;
        // Waiting just beyond the edge it left, turned back.
        const XTPoint<int> waiting = disc->GetDrawPoint();
        EXPECT_EQ(waiting.x, right ? screen.right + half + 2 : screen.left - half - 2) << right;
        EXPECT_DOUBLE_EQ(disc->GetAngle(), right ? M_PI : 0.0) << right;
        const int q = screen.Height() / 4;
        EXPECT_GE(waiting.y, q);
        EXPECT_LE(waiting.y, 3 * q);
        world.Step(Sprite_Toss::kOffScreenPause);
        EXPECT_EQ(disc->GetDrawPoint().x, waiting.x) << right;
        world.Step(1);
        EXPECT_EQ(disc->GetFramesFlown(), 1);
        EXPECT_TRUE(right ? disc->GetDrawPoint().x < waiting.x
                          : disc->GetDrawPoint().x > waiting.x);
        // One event for the throw (from the hand that let go) and one for each pass begun.
        EXPECT_EQ(dog->thrown.size(), 3u) << right;
        world.Delete(disc);
    }
}

TEST_F(Disc, AShortLastPassGlidesTenFramesThenLandsAtSpeedThirty) {
    const XTRect<int> screen = GetTheScreenRect();
    auto* disc = MakeDisc(XTPoint<int>(screen.right - 40, 300));
    world.Step(1);
    Throw(disc, 30, 0); // one pass: out in a few frames
    int frames = 0;
    while (!disc->GetLanding() && frames < 50) {
        world.Step(1);
        ++frames;
    }
    ASSERT_TRUE(disc->GetLanding());
    EXPECT_LT(frames, Sprite_Toss::kShortPass);
    EXPECT_EQ(disc->GetGlide(), Sprite_Toss::kLeastGlide);
    EXPECT_EQ(disc->GetLoopsLeft(), 0);
    EXPECT_EQ(disc->FoleyCount(kFoleyDrop), 0);
    frames = 0;
    while (disc->GetFlying() && frames < 200) {
        world.Step(1);
        ++frames;
    }
    EXPECT_FALSE(disc->GetFlying());
    EXPECT_TRUE(disc->GetClipable());
    EXPECT_EQ(disc->FoleyCount(kFoleyDrop), 1);
    EXPECT_GE(frames, Sprite_Toss::kOffScreenPause + Sprite_Toss::kLeastGlide);
    // It slides on from speed 30 and comes to rest inside the screen.
    world.Step(60);
    EXPECT_TRUE(stagerect::Overlap(disc->GetDrawRect(), screen));
    EXPECT_EQ(disc->CurrentGroup(), "RestingA");
}

TEST_F(Disc, CaughtInFlightItStopsAtOnce) {
    auto* disc = MakeDisc(XTPoint<int>(300, 300));
    world.Step(1);
    Throw(disc, 120, 0);
    world.Step(3);
    ASSERT_TRUE(disc->GetFlying());
    // The hand closes on it as it flies by.
    Mouse(disc->GetFuturePoint(1), false);
    world.Step(1);
    Mouse(disc->GetFuturePoint(1), true);
    world.Step(1);
    ASSERT_EQ(disc->GetGrabbing(), world.cursor);
    EXPECT_FALSE(disc->GetFlying());
    EXPECT_TRUE(disc->GetClipable());
}

} // namespace
} // namespace toytest
