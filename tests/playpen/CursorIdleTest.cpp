// The hand's idle count: every minute of frames it stands still the pets hear that the user
// is idle (every five in the adoption centre), and any movement starts the count again.
#include "engine/CShlGlobals.h"
#include "tests/playpen/ToyWorld.h"

namespace toytest {
namespace {

// A still dog that counts the idle-user events it is told.
class WaitingDog : public StillPet {
public:
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object, int16_t) override {
        if (event == kEventUserIdle && subject == g_CursorSprite && object == g_CursorSprite)
            ++idleHeard;
    }
    int idleHeard = 0;
};

class CursorIdle : public ToyWorld {
protected:
    ~CursorIdle() override { g_ShlGlobals->shellMode = ShellMode::Playpen; }
    WaitingDog* dog = world.AddPet<WaitingDog>(kTypeDog, "Rex", XTPoint<int>(500, 400));
};

TEST_F(CursorIdle, EachStillMinuteTellsThePetsAndAMoveStartsTheCountAgain) {
    const struct {
        const char* what;
        int mode;
        int minute;
    } cases[] = {{"in the playpen", ShellMode::Playpen, 840},
                 {"in the adoption centre", ShellMode::Adoption, 4200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_ShlGlobals->shellMode = c.mode;
        world.cursor->SetDrawPointForSpriteOnly(XTPoint<int>(200, 200));
        world.Step(1); // moved: the count starts again
        EXPECT_EQ(world.cursor->GetIdleFrames(), 0);
        dog->idleHeard = 0;
        world.Step(c.minute - 1);
        EXPECT_EQ(dog->idleHeard, 0);
        world.Step(1);
        EXPECT_EQ(dog->idleHeard, 1);
        world.Step(c.minute);
        EXPECT_EQ(dog->idleHeard, 2);
        // A one-pixel move starts a new minute.
        world.cursor->SetDrawPointForSpriteOnly(XTPoint<int>(201, 200));
        world.Step(c.minute - 1);
        EXPECT_EQ(dog->idleHeard, 2);
        EXPECT_EQ(world.cursor->GetIdleFrames(), c.minute - 2);
    }
}

} // namespace
} // namespace toytest
