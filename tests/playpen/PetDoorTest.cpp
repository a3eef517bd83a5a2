// The pet door and its lock on their own owner, with the program's own door art: what a
// click does, how each animates frame by frame, when the lock sounds, and how the owner's
// flags and the setting "Want Door Locked" follow.

#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "engine/Xflmstrp.h"
#include "playpen/DoorSprite.h"
#include "playpen/LockSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/PetDoorHolder.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An owner on the desktop that drives its door and lock as the shelf does.
class Owner : public OrboSprite, public PetDoorHolder {
public:
    // FollowLockSetting runs after the base update and is skipped when that returns false. This is
    // how a change to wantDoorLocked reaches the lock, one frame later.
    vlbool Update(vlbool force) override {
        if (!OrboSprite::Update(force))
            return false;
        FollowLockSetting();
        return true;
    }
};

// Inherits the constructors of the door or the lock and replaces only the playing of sounds, so
// that a test can check which index was asked for and when.
template <class Kind>
class Recording : public Kind {
public:
    using Kind::Kind;
    void PlaySoundIndex(int index) override { sounds.push_back(index); }
    std::vector<int> sounds;
};

class PetDoor : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting is global and outlives a test, so it is reset before the lock is made.
        g_ShlGlobals->wantDoorLocked = false;
        // The world's own doors stay out of the way of the clicks.
        for (PetDoorHolder* other : {static_cast<PetDoorHolder*>(world.shelf),
                                     static_cast<PetDoorHolder*>(world.adoption)})
            if (DoorSprite* flap = other->GetDoorSprite())
                flap->SetVisible(false);
        // The owner comes first because the door and the lock are constructed with a pointer to
        // it. They are handed over only after both have been set up.
        owner = std::make_unique<Owner>();
        owner->InitOrboSprite(1100, "Owner", world.desktop, kTypePen);
        door = std::make_unique<Recording<DoorSprite>>(owner.get());
        door->InitOrboSprite(1101, "Door", owner.get(), kTypeOther);
        lock = std::make_unique<Recording<LockSprite>>(owner.get());
        lock->InitOrboSprite(1102, "Lock", owner.get(), kTypeOther);
        owner->AdoptDoorAndLock(owner.get(), door.get(), lock.get());
        // One frame more than the whole animation, so the bolt is at rest on its last frame. The
        // sounds are cleared afterwards, and each test counts from zero.
        Frames(lock->GetLastFrame() - lock->GetFirstFrame() + 2); // unlocked, at rest
        door->sounds.clear();
        lock->sounds.clear();
    }
    void TearDown() override {
        // The reverse of the order of creation: the lock and the door point to the owner and so go
        // before it.
        lock.reset();
        door.reset();
        owner.reset();
    }

    // The mouse is set anew at each call, so a plain Frames(1) also lets go of the button and
    // moves the pointer to the corner, off the door.
    void Frames(int n, XTPoint<int> where = {0, 0}, bool left = false) {
        world.SetMouse({where, left});
        world.Step(n);
    }
    // A point on the door's flap, below the lock's bolt.
    XTPoint<int> OnFlap() const {
        const XTRect<int> r = door->GetDrawRect();
        return {r.left + 20, r.bottom - 8};
    }
    XTPoint<int> OnLock() const {
        const XTRect<int> r = lock->GetDrawRect();
        return {r.right - 3, r.top + 5};
    }
    // Both ends count: with frames 3 to 8 the span is 6.
    int LockSpan() const { return lock->GetLastFrame() - lock->GetFirstFrame() + 1; }
    int DoorFrame() const { return door->GetFilmstrip()->GetCurIndex(); }
    int Group(const char* name) const { return door->GetFilmstrip()->GetCommentIndex(name); }
    int Count(const char* name) const { return door->GetFilmstrip()->GetGroupCount(name); }
    // Each frame's door picture while the frames run.
    std::vector<int> DoorFrames(int n, XTPoint<int> where, bool left) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            Frames(1, where, left);
            seen.push_back(DoorFrame());
        }
        return seen;
    }
    // The pictures of a group lie side by side: one that starts at 10 and has 3 pictures gives 10,
    // 11, 12.
    std::vector<int> Run(const char* group) const {
        std::vector<int> frames;
        for (int i = 0; i < Count(group); ++i)
            frames.push_back(Group(group) + i);
        return frames;
    }
    // Runs with the button up, which also means that the next click on the lock is a new press.
    std::vector<int> LockFrames(int n) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            seen.push_back(lock->GetCurrentFrame());
        }
        return seen;
    }

    // Declared first and so destroyed last, after the sprites that stand on its desktop.
    PetWorld world;
    std::unique_ptr<Owner> owner;
    std::unique_ptr<Recording<DoorSprite>> door;
    std::unique_ptr<Recording<LockSprite>> lock;
};

TEST(PetDoorArt, EveryDoorAndLockFilmstripHasTheGroupsTheCodeReads) {
    PetWorld world;
    const struct {
        const char* path;
        std::vector<std::string> groups;
    } cases[] = {
        {DoorSprite::kShelfFilmstrip,
         {"ShutA", "OpenForwA", "OpenBackA", "ShutForwA", "ShutBackA"}},
        {DoorSprite::kAdoptFilmstrip,
         {"ShutA", "OpenForwA", "OpenBackA", "ShutForwA", "ShutBackA"}},
        {LockSprite::kShelfFilmstrip, {"LockA", "OpenA"}},
        {LockSprite::kAdoptFilmstrip, {"LockA", "OpenA"}},
    };
    for (const auto& c : cases) {
        Filmstrip strip;
        strip.LoadFilmstrip(c.path, false);
        for (const std::string& group : c.groups)
            EXPECT_GT(strip.GetGroupCount(group.c_str()), 0) << c.path << " " << group;
    }
}

TEST_F(PetDoor, AClickOpensTheShutDoorBackAndItSwingsShutByItself) {
    ASSERT_TRUE(owner->GetDoorShut());
    Frames(1, OnFlap(), true);
    EXPECT_EQ(door->GetOpenState(), DoorSprite::kOpenBack);
    EXPECT_FALSE(owner->GetDoorShut());
    ASSERT_EQ(door->sounds.size(), 1u);
    EXPECT_GE(door->sounds[0], 0);
    EXPECT_LT(door->sounds[0], DoorSprite::kOpeningSounds);

    std::vector<int> expected = Run("OpenBackA");
    expected.erase(expected.begin()); // the click's own frame showed the first
    for (int f : Run("ShutBackA"))
        expected.push_back(f);
    // Each picture shows for exactly one frame, with no pause between the end of the opening and
    // the start of the closing. With groups of 4 and 4, seven frames would be compared after the
    // click.
    EXPECT_EQ(DoorFrames(static_cast<int>(expected.size()), {0, 0}, false), expected);
    EXPECT_FALSE(owner->GetDoorShut()); // told once the closing has played
    Frames(1);
    EXPECT_TRUE(owner->GetDoorShut());
    EXPECT_EQ(door->GetOpenState(), DoorSprite::kShutOrClosing);
}

TEST_F(PetDoor, TheButtonHeldDownOnTheOpenDoorKeepsItOpenUntilReleased) {
    Frames(1, OnFlap(), true);
    // The index of the last picture of the opening, where a door that is held stays.
    const int open = Group("OpenBackA") + Count("OpenBackA") - 1;
    const std::vector<int> held = DoorFrames(20, OnFlap(), true);
    EXPECT_EQ(held.back(), open);
    EXPECT_EQ(door->GetOpenState(), DoorSprite::kOpenBack);
    // Released: the closing starts at the next frame.
    Frames(1, OnFlap(), false);
    EXPECT_EQ(DoorFrame(), Group("ShutBackA"));
    // Held elsewhere does not count.
    Frames(Count("ShutBackA") + 1);
    Frames(1, OnFlap(), true);
    // The button stays down but the pointer has left the door. These frames cover the rest of the
    // opening and the first of the closing.
    Frames(Count("OpenBackA") + 2, {0, 0}, true);
    EXPECT_EQ(door->GetOpenState(), DoorSprite::kShutOrClosing);
}

TEST_F(PetDoor, APetKeepsTheDoorOpenForwardUntilItLetsGo) {
    owner->OpenDoor(DoorSprite::kOpenForward, 2);
    // Opened by this call the door holds itself, so the 30 frames below pass with no mouse on it
    // and it stays at its last picture.
    EXPECT_TRUE(door->GetKeepOpen());
    Frames(30);
    EXPECT_EQ(DoorFrame(), Group("OpenForwA") + Count("OpenForwA") - 1);
    EXPECT_FALSE(owner->GetDoorShut());
    owner->ShutDoor();
    // ShutDoor ends the hold, and the closing for the forward direction begins with the very next
    // frame.
    EXPECT_EQ(DoorFrames(Count("ShutForwA"), {0, 0}, false), Run("ShutForwA"));
    Frames(1);
    EXPECT_TRUE(owner->GetDoorShut());
    // A click on an open door only takes the click.
    owner->OpenDoor(DoorSprite::kOpenForward, 2);
    Frames(1, OnFlap(), true);
    // A click opens a shut door backwards; this one is open forward and has to stay so.
    EXPECT_EQ(door->GetOpenState(), DoorSprite::kOpenForward);
}

TEST_F(PetDoor, ShutNowShutsFromAnyStateAndFreesTheDoor) {
    // The hardest state to shut from: opening, kept open and in use, all at once.
    owner->OpenDoor(DoorSprite::kOpenBack, 2);
    owner->SetDoorUsed(true);
    Frames(2);
    door->ShutNow();
    EXPECT_TRUE(owner->GetDoorShut());
    EXPECT_FALSE(owner->GetDoorUsed());
    EXPECT_FALSE(door->GetKeepOpen());
    EXPECT_EQ(DoorFrame(), Group("ShutA"));
    // More frames show that neither the broken-off opening nor a closing goes on after ShutNow.
    Frames(3);
    EXPECT_EQ(DoorFrame(), Group("ShutA"));
}

TEST_F(PetDoor, AUsedDoorLeavesItsPlaceAboveTheOwner) {
    EXPECT_EQ(door->GetShuffleSprite(), owner.get());
    owner->SetDoorUsed(true);
    // With no sprite to be ordered against, a door in use is no longer tied to the place just
    // above its owner; the tie returns when the use ends.
    EXPECT_EQ(door->GetShuffleSprite(), nullptr);
    EXPECT_TRUE(owner->GetDoorUsed());
    owner->SetDoorUsed(false);
    EXPECT_EQ(door->GetShuffleSprite(), owner.get());
    EXPECT_EQ(door->GetShuffleMethod(), kShuffleAbove);
}

TEST_F(PetDoor, AClickOnTheLockTogglesItAndIsRememberedButDoesNotOpenTheDoor) {
    ASSERT_EQ(lock->GetCurrentFrame(), lock->GetLastFrame());
    Frames(1, OnLock(), true);
    EXPECT_TRUE(lock->GetLocked());
    EXPECT_TRUE(owner->GetLockShut());
    EXPECT_TRUE(g_ShlGlobals->wantDoorLocked);
    EXPECT_EQ(g_ShlGlobals->clickCountdown, 9); // 10, less the hand cursor's count this frame
    EXPECT_TRUE(owner->GetDoorShut());
    EXPECT_EQ(door->GetOpenState(), DoorSprite::kShutOrClosing);
    // The same click held on does nothing more; a second click unlocks.
    Frames(LockSpan(), OnLock(), true);
    EXPECT_TRUE(lock->GetLocked());
    // This frame lets go of the button; without it the next line would only continue the same
    // press.
    Frames(1);
    Frames(1, OnLock(), true);
    EXPECT_FALSE(lock->GetLocked());
    EXPECT_FALSE(g_ShlGlobals->wantDoorLocked);
}

TEST_F(PetDoor, ALockToggledTwiceQuicklyTurnsRoundWhereItIs) {
    const int first = lock->GetFirstFrame();
    const int last = lock->GetLastFrame();
    // The steps below reach last - 3 and turn back, so the bolt needs at least one more frame
    // beyond that to be still on its way.
    ASSERT_GE(last - first, 4);
    Frames(1, OnLock(), true); // locking: one step from the last frame
    EXPECT_EQ(lock->GetCurrentFrame(), last - 1);
    EXPECT_EQ(LockFrames(2), (std::vector<int>{last - 2, last - 3}));
    Frames(1, OnLock(), true); // unlocking from where it stands
    EXPECT_EQ(lock->GetCurrentFrame(), last - 2);
    // With last at 9 the pictures run 8, 7, 6 while locking, then 7, 8, 9, 9 after the second
    // click: it turns without a jump and stops at the end.
    EXPECT_EQ(LockFrames(3), (std::vector<int>{last - 1, last, last}));
}

TEST_F(PetDoor, LockingAndUnlockingSoundOnTheirSecondStep) {
    const int first = lock->GetFirstFrame();
    const int last = lock->GetLastFrame();
    lock->LockDoor();
    std::vector<int> steps;
    std::vector<size_t> sounds;
    // One frame more than the span, to see that the bolt stays where it stops. With frames 0 to 5
    // the steps are 5, 4, 3, 2, 1, 0, 0.
    for (int i = 0; i < last - first + 2; ++i) {
        Frames(1);
        steps.push_back(lock->GetCurrentFrame());
        sounds.push_back(lock->sounds.size());
    }
    // The request jumps to the unlocked picture; the bolt then walks in, sounding as it
    // leaves the frame next to the last.
    EXPECT_EQ(steps[0], last);
    EXPECT_EQ(steps[1], last - 1);
    EXPECT_EQ(steps[2], last - 2);
    EXPECT_EQ(steps.back(), first);
    EXPECT_EQ(sounds[1], 0u);
    // The sound belongs to the move from last - 1 to last - 2, and the total below shows that it
    // is not repeated.
    EXPECT_EQ(sounds[2], 1u);
    EXPECT_EQ(lock->sounds.size(), 1u);
    ASSERT_FALSE(lock->sounds.empty());
    EXPECT_LE(lock->sounds[0], 2);

    lock->sounds.clear();
    lock->UnlockDoor();
    Frames(last - first + 2);
    ASSERT_EQ(lock->sounds.size(), 1u);
    // Unlocking draws its sound from 3 to 5, apart from the locking sounds, which go up to 2.
    EXPECT_GE(lock->sounds[0], 3);
    EXPECT_LE(lock->sounds[0], 5);
    EXPECT_EQ(lock->GetCurrentFrame(), last);
}

TEST_F(PetDoor, TheLockFollowsWantDoorLockedAtTheNextFrame) {
    g_ShlGlobals->wantDoorLocked = true;
    // Setting the value does nothing by itself; the owner reads it in its next update.
    EXPECT_FALSE(owner->GetLockShut());
    Frames(1);
    EXPECT_TRUE(owner->GetLockShut());
    EXPECT_TRUE(lock->GetLocked());
    EXPECT_EQ(lock->GetCurrentFrame(), lock->GetLastFrame()); // its animation begins
    // The frame above showed the first picture, so the walk needs one frame less than the span and
    // the last one finds the bolt at rest.
    Frames(LockSpan());
    EXPECT_EQ(lock->GetCurrentFrame(), lock->GetFirstFrame());
    g_ShlGlobals->wantDoorLocked = false;
    Frames(1);
    EXPECT_FALSE(owner->GetLockShut());
    EXPECT_FALSE(lock->GetLocked());
}

TEST_F(PetDoor, ShuttingTheDoorWithTheLockShutRunsTheLockingAgain) {
    g_ShlGlobals->wantDoorLocked = true;
    Frames(LockSpan() + 2);
    ASSERT_EQ(lock->GetCurrentFrame(), lock->GetFirstFrame());
    // The owner is asked directly, since this test is about the shutting and not about whether a
    // locked door can be clicked open.
    owner->OpenDoor(DoorSprite::kOpenForward, 2);
    owner->ShutDoor();
    // Single frames, so that the loop stops on the very frame in which the owner is told. A frame
    // later the bolt would have left the picture checked below.
    for (int i = 0; i < 40 && !owner->GetDoorShut(); ++i)
        Frames(1);
    ASSERT_TRUE(owner->GetDoorShut());
    // The bolt starts again from the unlocked picture as the door shuts, and slides in.
    EXPECT_EQ(lock->GetCurrentFrame(), lock->GetLastFrame());
    // Drops the sound of the first locking, so the single one counted at the end belongs to the
    // second run.
    lock->sounds.clear();
    Frames(LockSpan());
    EXPECT_EQ(lock->GetCurrentFrame(), lock->GetFirstFrame());
    EXPECT_EQ(lock->sounds.size(), 1u);
}

} // namespace
