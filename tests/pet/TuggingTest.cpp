// Tugging: a tug of war between two pets won by the tuggee, how a let-go ends by the length
// of the pull, the hand that drags the toy away, the give-up chances, a steal with and
// without a toy, and the tug against the user: its next action as a table and the pointer's
// speed given back on every ending.

#include "playpen/CursorSprite.h"
#include "tests/pet/BodyBreed.h"

#include <functional>

namespace {

class TugBreed : public BodyBreed {
public:
    // Notes the drive and both ends of the range and then returns the real result, so the pet
    // behaves as usual while the give-up test reads the chances it asked for.
    int MapBiorhythmToRange(PetBiorhythm drive, int from, int to) override {
        Record("Range " + std::to_string(drive) + " " + std::to_string(from) + " " +
               std::to_string(to));
        return PetSprite::MapBiorhythmToRange(drive, from, to);
    }
    // The event is noted before it is passed on, and still has its normal effect.
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                   int16_t value) override {
        Record("Event " + std::to_string(event));
        PetSprite::PushEvent(event, subject, object, value);
    }
};

class Tugging : public BodyStates {
protected:
    // Every drive starts at 50 so that pets are alike, and goal processing is off so that no goal
    // of the pet's own pulls it out of the state under test. The record is cleared last, so it
    // starts with what the test does.
    TugBreed* MakeTugPet(EType kind, const char* name, XTPoint<int> where) {
        auto* pet = world.AddPet<TugBreed>(kind, name, where);
        for (int d = 0; d < kDriveCount; ++d)
            pet->drives[d].SetVal(50);
        pet->goalProcessing = false;
        pet->calls.clear();
        return pet;
    }
    // Lays a 40 by 20 bone centred on ball 3, which these tests treat as the mouth, and attaches
    // it there. The check reports a failed attachment here and not later as a puzzling tug.
    WorldBone* BoneInMouth(PetSprite* pet) {
        const XTPoint<int> mouth = pet->GetBallPoint(pet->MapFromUBall(3));
        auto* bone = world.AddToy<WorldBone>(
            "Bone", XTRect<int>(mouth.x - 20, mouth.y - 10, mouth.x + 20, mouth.y + 10), {});
        bone->PlaceAt(mouth);
        pet->AttachSprite(bone, pet->MapFromUBall(3), 0, -1, nullptr, false);
        EXPECT_TRUE(pet->AmIAttachedToSprite1(bone));
        return bone;
    }
    // A tug of war: holder (53) holds the bone, puller (54) pulls at it.
    WorldBone* TugOfWar(PetSprite* holder, PetSprite* puller) {
        // The holder is prepared first, with the bone in its mouth, the puller as its target and
        // the tugger state entered. The puller then joins through the real call, which also sets
        // its flag.
        WorldBone* bone = BoneInMouth(holder);
        holder->targetSprite = puller;
        holder->NewState(kStateTugger);
        puller->TugOfWarWithSprite1(holder);
        return bone;
    }
    // The pet pulls against the hand at a toy it holds; the hand's button is down.
    WorldBone* TugWithHand(PetSprite* pet, const Adjectives& adjectives = {}) {
        // The tuggee state is entered directly here, without TugOfWarWithSprite1, so the target
        // and tugFlag have to be set by hand before NewState. The frame before that lets the
        // cursor take in the pressed button.
        WorldBone* bone = BoneInMouth(pet);
        for (const auto& [adj, value] : adjectives)
            bone->SetAdjValue(static_cast<EAdj>(adj), value);
        // The button is down away from any sprite: the hand holds the other end.
        world.SetMouse({XTPoint<int>(950, 80), true});
        world.Step();
        pet->targetSprite = world.cursor;
        pet->tugFlag = true;
        pet->ResetStack(1, 5);
        pet->NewState(kStateTuggee);
        return bone;
    }
    // The toy is pulled along; the pet's next frame sees it there.
    static void Move(OrboSprite* toy, int dx) {
        // Shifts only the drawn rectangle sideways and leaves the pointer where it is, so the
        // length of the pull is exactly dx.
        XTRect<int> r = toy->GetDrawRect();
        r.Offset(XTPoint<int>(dx, 0));
        toy->SetDrawRect(r, false);
    }
    // The pointer was slowed to 0.3 and then given back full speed, once.
    void ExpectPointerSlowedThenRestored(const std::string& why) {
        // The factors pile up from the moment the device's list is cleared, so a test with several
        // cases must clear it for each one. The size check comes first because the next line reads
        // the last but one. Counting the values above 0.99 catches a second restore, which the
        // last two values alone would miss.
        const std::vector<double> factors = world.mouseDevice.Factors();
        ASSERT_GE(factors.size(), 2u) << why;
        EXPECT_NEAR(factors[factors.size() - 2], 0.3, 1e-3) << why;
        EXPECT_NEAR(factors.back(), 1.0, 1e-3) << why;
        EXPECT_EQ(std::count_if(factors.begin(), factors.end(), [](double f) { return f > 0.99; }),
                  1)
            << why;
    }
};

// ---- two pets ----------------------------------------------------------------------------------

TEST_F(Tugging, TheTuggeeWinsTheToyAndTheTuggerPullsNow) {
    TugBreed* a = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
    TugBreed* b = MakeTugPet(kTypeDog, "Max", XTPoint<int>(520, 400));
    WorldBone* bone = TugOfWar(a, b);
    EXPECT_TRUE(a->tugFlag);
    EXPECT_TRUE(b->tugFlag);
    EXPECT_FALSE(b->goalProcessing);
    world.Step(3);
    // The win is called directly instead of waiting for the chance that would bring it about.
    b->TuggeeBecomesTugger(bone);
    EXPECT_EQ(b->GetCurState(), kStateTugger);
    EXPECT_TRUE(b->AmIAttachedToSprite1(bone));
    EXPECT_TRUE(b->Has("UAction 182"));
    // The other pet's frame, later in the same frame, sees the toy gone to the winner.
    a->UpdateState();
    world.Step(2);
    EXPECT_EQ(b->GetCurState(), kStateTugger);
    // The roles are swapped: the former holder is no longer attached to the bone but keeps
    // tugging, now as the one that pulls.
    EXPECT_EQ(a->GetCurState(), kStateTuggee) << "the loser pulls at the toy now";
    EXPECT_TRUE(a->Has("UAction 181"));
    EXPECT_FALSE(a->AmIAttachedToSprite1(bone));
}

// With no pull the tug is cleaned up at once. After a pull of 25 it passes through the TugEnd
// state, which plays 186 against a pet and 187 against the hand.
TEST_F(Tugging, ALetGoEndsAtOnceAfterAShortPullElseThroughTheEndState) {
    const struct {
        bool hand;
        int pulled;
        bool endState;
        const char* endAction;
    } cases[] = {
        {false, 0, false, nullptr},
        {false, 25, true, "UAction 186"},
        {true, 0, false, nullptr},
        {true, 25, true, "UAction 187"},
    };
    for (const auto& c : cases) {
        TugBreed* puller = MakeTugPet(kTypeDog, "Max", XTPoint<int>(520, 400));
        TugBreed* holder = nullptr;
        WorldBone* bone = nullptr;
        if (c.hand) {
            bone = TugWithHand(puller);
        } else {
            holder = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
            bone = TugOfWar(holder, puller);
        }
        world.Step(2);
        // The pull has to come before the let-go, because its length at that moment decides the
        // ending.
        Move(bone, c.pulled);
        // The hand lets go by releasing the button where the cursor already is, so no extra
        // movement is added. A pet lets go by changing to another state.
        if (c.hand)
            world.SetMouse({world.cursor->GetDrawPoint(), false});
        else
            holder->NewState(kStateMetascript);
        world.Step(3);
        const auto states = StatesOf(puller);
        const bool ended = std::find(states.begin(), states.end(), "TugEnd") != states.end();
        EXPECT_EQ(ended, c.endState) << (c.hand ? "hand " : "pet ") << c.pulled;
        if (c.endAction) {
            EXPECT_TRUE(puller->Has(c.endAction)) << c.endAction;
        }
        if (!c.endState) {
            EXPECT_FALSE(puller->tugFlag) << "cleaned up at once";
        }
        // The puller leaves its state while the other end of the tug still exists, and only then
        // are the pets deleted.
        puller->NewState(kStateNone);
        world.Delete(puller);
        if (holder) {
            holder->NewState(kStateNone);
            world.Delete(holder);
        }
    }
}

TEST_F(Tugging, TheHandDraggingTheToyAwayLeavesThePetHangingOnOnlyToAPlainToy) {
    // With the adjective at 0 the pet hangs on and goes from tugging to snagging; at 1 it loses
    // the toy and the tug ends. In both cases the hand has the bone afterwards and the pet is no
    // longer attached to it.
    for (const int holdable : {0, 1}) {
        TugBreed* dog = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(500, 400));
        WorldBone* bone = TugWithHand(dog, {{kAdjOwnFilmstrip, holdable}});
        world.Step(2);
        // A drag of 45 with the button still down, unlike the 25 used for a let-go. The chance is
        // queued before the next frame, since that frame is the one that sees the drag.
        Move(bone, 45);
        Chances(true); // the hang-on chance passes
        world.Step();
        platform::ClearQueuedRandResults();
        const auto states = StatesOf(dog);
        const bool hangs =
            std::find(states.begin(), states.end(), "TuggingToSnagging") != states.end();
        EXPECT_EQ(hangs, holdable == 0) << "adjective 2 " << holdable;
        EXPECT_EQ(bone->GetGrabbing(), world.cursor) << "the hand took the toy";
        EXPECT_FALSE(dog->AmIAttachedToSprite1(bone));
        if (holdable) {
            EXPECT_FALSE(dog->tugFlag);
        }
        dog->NewState(kStateNone);
        // Releases the button away from the pets and runs a frame, so the next case starts with a
        // free hand.
        world.SetMouse({XTPoint<int>(10, 10), false});
        world.Step();
        world.Delete(dog);
    }
}

TEST_F(Tugging, TheFirstGiveUpAgainstTheHandIsLikelierThanEveryLaterOne) {
    for (const bool hand : {true, false}) {
        TugBreed* puller = MakeTugPet(kTypeDog, "Max", XTPoint<int>(520, 400));
        TugBreed* holder = nullptr;
        if (hand) {
            TugWithHand(puller);
        } else {
            holder = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(400, 400));
            TugOfWar(holder, puller);
        }
        // Every chance fails: nobody gives up, wins or shakes.
        Chances(false, 20000);
        std::vector<std::string> ranges;
        // Runs until the give-up range has been asked for three times, with 2000 frames as the
        // limit so that a tug that ended early can't hang the test.
        for (int i = 0; i < 2000 && ranges.size() < 3; ++i) {
            world.Step();
            ranges = puller->Starting("Range 8");
        }
        platform::ClearQueuedRandResults();
        // Prints the recorded calls and the start of the trace before the assertion below stops
        // the test, to show where the tug went instead.
        if (ranges.size() < 3u) {
            for (auto& l : puller->calls)
                printf("CALL %s\n", l.c_str());
            printf("%s\n", world.TraceText().substr(0, 2000).c_str());
        }
        ASSERT_GE(ranges.size(), 3u);
        // The first range against the hand is 75 to 20 and later ones are 30 to 5. Between two
        // pets the first is already 30 to 5, so the special first chance belongs to the hand.
        EXPECT_EQ(ranges[0], hand ? "Range 8 75 20" : "Range 8 30 5");
        EXPECT_EQ(ranges[1], "Range 8 30 5");
        EXPECT_EQ(ranges[2], "Range 8 30 5");
        puller->NewState(kStateNone);
        world.SetMouse({XTPoint<int>(10, 10), false});
        world.Step();
        world.Delete(puller);
        if (holder) {
            holder->NewState(kStateNone);
            world.Delete(holder);
        }
    }
}

TEST_F(Tugging, AStealTakesTheToyFromTheOthersMouthAndFailsWithoutOne) {
    TugBreed* owner = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(500, 400));
    TugBreed* thief = MakeTugPet(kTypeDog, "Max", XTPoint<int>(500, 400));
    WorldBone* bone = BoneInMouth(owner);
    thief->StealToyFromSprite1(owner);
    EXPECT_TRUE(thief->Has("UAction 188"));
    // The attempt state lasts until the thief has reached and taken the toy. The limit of 600
    // frames makes a steal that never ends fail on the next check.
    for (int i = 0; i < 600 && thief->GetCurState() == kStateStealToyAttempt; ++i)
        world.Step();
    EXPECT_EQ(thief->GetCurState(), kStateTugger);
    EXPECT_TRUE(thief->AmIAttachedToSprite1(bone));
    EXPECT_FALSE(owner->AmIAttachedToSprite1(bone));
    EXPECT_TRUE(owner->Has("Event " + std::to_string(kEventToyStolen)));
    EXPECT_FALSE(thief->Has("Status 4"));
    // The toy is the thief's held toy, which the owner's defence pulls at.
    EXPECT_EQ(thief->GetShiftSprite(), bone);
    // Goal processing was switched off when the pet was made. It is on only for the frame in which
    // the owner takes up the defence goal, and off again so that nothing else is chosen.
    owner->goalProcessing = true;
    owner->AddGoal(kGoalDefendToy, 99, bone, thief, -1, -1, -1);
    world.Step();
    EXPECT_EQ(owner->GetCurState(), kStateTuggee) << "the owner does not defend its toy";
    owner->goalProcessing = false;
    thief->NewState(kStateNone);
    owner->NewState(kStateNone);

    TugBreed* empty = MakeTugPet(kTypeDog, "Bo", XTPoint<int>(300, 400));
    // The successful steal left "UAction 188" in the record, which would break the last check.
    // This time the attempt must report status 4 once and never play that action.
    thief->calls.clear();
    thief->StealToyFromSprite1(empty);
    world.Step(20);
    EXPECT_EQ(thief->Count("Status 4"), 1);
    EXPECT_FALSE(thief->Has("UAction 188"));
}

// ---- the tug against the user -------------------------------------------------------------------

TEST_F(Tugging, TheUserTugsNextActionFollowsThePullAndTheStretch) {
    // A pull of 21 counts as pulled and 20 does not. Any stretch above 0 also counts, even when
    // the pull is negative: 179 with pull -1 and stretch 2 gives 177, not the other hold. In
    // between, 180 settles to 179 and 185 to 177, while 179 and 177 stay as they are.
    const struct {
        UAction current;
        int pull, stretch;
        UAction expected;
    } cases[] = {
        {179, -5, 0, 180}, {180, -5, 0, 179}, {177, -5, 0, 179}, // slack: the holds alternate
        {177, 21, 0, 185}, {177, 0, 3, 185},  {185, 30, 0, 177}, // pulled: 177 and 185 alternate
        {179, 21, 0, 177}, {180, 0, 1, 177},                     // ... from a hold it pulls
        {180, 10, 0, 179}, {185, 20, 0, 177},                    // in between: settles
        {179, 0, 0, 179},  {177, 5, 0, 177},  {179, -1, 2, 177},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PetSprite::NextUserTugAction(c.current, c.pull, c.stretch), c.expected)
            << c.current << " pull " << c.pull << " stretch " << c.stretch;
}

// A pet that comes to the hand's tug toy with something else in its mouth lets it go: the
// toy it held named the pet its holder while the pet held the tug toy (found by the soak).
TEST_F(Tugging, TheUserTugTakesTheToyInAMouthThatHeldSomethingElse) {
    TugBreed* dog = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(500, 400));
    WorldBone* bone = BoneInMouth(dog);
    auto* toy = world.AddToy<WorldTugToy>("Tugs", XTRect<int>(0, 0, 60, 30), {});
    // The toy is laid at the point where this dog would take it, and the pointer is put on the
    // toy's own hand ball, so neither end is stretched when the tug begins.
    toy->PlaceAt(toy->GetPetSnapPoint(dog));
    toy->SetGrabbing(world.cursor, nullptr);
    world.SetMouse({toy->GetBallPoint(toy->GetHandBall()), true});
    world.Step();
    dog->UserTugSprite1(toy);
    world.Step();
    EXPECT_EQ(dog->GetControlSprite(), toy);
    // Taking the tug toy must also clear the bone's side of the old hold, not only the dog's.
    EXPECT_NE(bone->GetGrabbing(), dog) << "the bone still names the dog its holder";
}

TEST_F(Tugging, EveryEndingOfTheUserTugGivesThePointerAndTheToyBack) {
    enum Ending { LetGoKeeps, LetGoEnds, PulledAwayReports, PulledAwayEnds, Interrupted, ToyGone };
    const struct {
        Ending ending;
        const char* name;
    } cases[] = {
        {LetGoKeeps, "let go, the pet keeps it"}, {LetGoEnds, "let go, the tug ends with 187"},
        {PulledAwayReports, "pulled away"},       {PulledAwayEnds, "pulled away, ends with 183"},
        {Interrupted, "picked up meanwhile"},     {ToyGone, "the toy destroyed"},
    };
    for (const auto& c : cases) {
        // Factors sent during the case before would otherwise be counted as further restores.
        world.mouseDevice.sent.clear();
        TugBreed* dog = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(500, 400));
        auto* toy = world.AddToy<WorldTugToy>("Tugs", XTRect<int>(0, 0, 60, 30), {});
        const XTPoint<int> mouth = toy->GetPetSnapPoint(dog);
        toy->PlaceAt(mouth);
        toy->SetGrabbing(world.cursor, nullptr);
        // The hand holds the toy by its own end: nothing is stretched yet.
        const XTPoint<int> end = toy->GetBallPoint(toy->GetHandBall());
        world.SetMouse({end, true});
        world.Step();
        dog->UserTugSprite1(toy);
        // All three links are made within UserTugSprite1 itself, before another frame runs. The
        // endings below have to undo the first two.
        EXPECT_EQ(toy->GetTugging(), dog) << c.name;
        EXPECT_EQ(toy->Get3DAttachMode(), kAttachSuckling) << c.name;
        EXPECT_EQ(dog->GetControlSprite(), toy) << c.name;
        world.Step(2);
        EXPECT_FALSE(dog->Has("Status 3")) << c.name;
        // Which way the state's chance goes: 179 (the first action) keeps the tug with 50 %.
        switch (c.ending) {
        case LetGoKeeps:
        case LetGoEnds:
            // A passing chance means the tug ends with 187, and a failing one means the pet keeps
            // the toy. Either way it is still attached right after the hand lets go.
            Chances(c.ending == LetGoEnds, 50);
            toy->SetGrabbing(nullptr, nullptr);
            world.SetMouse({end, false});
            world.Step();
            platform::ClearQueuedRandResults();
            EXPECT_TRUE(dog->AmIAttachedToSprite1(toy)) << c.name;
            // Held as its own toy, in the mouth: what a goal's end keeps.
            EXPECT_EQ(dog->GetShiftSprite(), toy) << c.name;
            EXPECT_EQ(dog->GetShiftBall(), dog->MapFromUBall(3)) << c.name;
            EXPECT_EQ(dog->Has("UAction 187"), c.ending == LetGoEnds) << c.name;
            break;
        case PulledAwayReports:
        case PulledAwayEnds:
            // The state's action decides how a toy pulled away ends: from 185 the pet plays 183
            // first, and from 179 it does not. Setting it by hand avoids waiting for the tug to
            // get there.
            dog->stateAction = c.ending == PulledAwayEnds ? 185 : 179;
            // The button stays down and the pointer jumps 300 to the right of the mouth, far
            // enough to tear the toy from the pet.
            world.SetMouse({XTPoint<int>(mouth.x + 300, mouth.y), true});
            world.Step(2);
            EXPECT_EQ(dog->Has("UAction 183"), c.ending == PulledAwayEnds) << c.name;
            EXPECT_FALSE(dog->AmIAttachedToSprite1(toy)) << c.name;
            break;
        case Interrupted:
            dog->NewState(kStateMetascript);
            break;
        case ToyGone:
            world.Delete(toy);
            // Set to null so that the checks on the toy and the deletion at the end of the case
            // skip it.
            toy = nullptr;
            world.Step();
            break;
        }
        // These two endings play a closing action, and the success report must wait for it. The
        // loop gives it up to 300 frames.
        if (c.ending == LetGoEnds || c.ending == PulledAwayEnds) {
            EXPECT_FALSE(dog->Has("Status 3")) << c.name << ": reported only once its action ends";
            for (int i = 0; i < 300 && !dog->Has("Status 3"); ++i)
                world.Step();
        }
        // An interrupted tug is not checked for a report, and a destroyed toy has to give status 4
        // instead of 3.
        if (c.ending != Interrupted && c.ending != ToyGone) {
            EXPECT_EQ(dog->Count("Status 3"), 1) << c.name;
        }
        if (c.ending == ToyGone) {
            EXPECT_EQ(dog->Count("Status 4"), 1) << c.name;
        }
        ExpectPointerSlowedThenRestored(c.name);
        if (toy) {
            EXPECT_EQ(toy->GetTugging(), nullptr) << c.name;
            EXPECT_NE(toy->Get3DAttachMode(), kAttachSuckling) << c.name;
        }
        // Leaving the state afterwards changes nothing more.
        dog->NewState(kStateNone);
        // The same check as before: if leaving the state restored the speed a second time, the
        // count of full-speed factors would be 2.
        ExpectPointerSlowedThenRestored(c.name);
        world.SetMouse({XTPoint<int>(10, 10), false});
        world.Step();
        world.Delete(dog);
        if (toy)
            world.Delete(toy);
    }
}

TEST_F(Tugging, EveryEndingOfATugAgainstTheHandGivesThePointerBack) {
    enum Ending { ShortLetGo, LongLetGo, Yanked, Interrupted };
    const struct {
        Ending ending;
        const char* name;
    } cases[] = {{ShortLetGo, "let go at once"},
                 {LongLetGo, "let go after a pull"},
                 {Yanked, "the hand takes the toy"},
                 {Interrupted, "picked up meanwhile"}};
    for (const auto& c : cases) {
        world.mouseDevice.sent.clear();
        TugBreed* dog = MakeTugPet(kTypeDog, "Rex", XTPoint<int>(500, 400));
        // With this adjective at 1 the pet does not hang on when the hand takes the toy, so the
        // yank really ends the tug.
        WorldBone* bone = TugWithHand(dog, {{kAdjOwnFilmstrip, 1}});
        world.Step(2);
        EXPECT_NEAR(world.mouseDevice.Factors().back(), 0.3, 1e-3) << c.name;
        switch (c.ending) {
        case ShortLetGo:
            world.SetMouse({world.cursor->GetDrawPoint(), false});
            world.Step(2);
            break;
        case LongLetGo:
            // A pull of 25 leads through the end state, so many more frames are run here than for
            // the short let-go, to let its action finish.
            Move(bone, 25);
            world.SetMouse({world.cursor->GetDrawPoint(), false});
            world.Step(400);
            break;
        case Yanked:
            Move(bone, 45);
            world.Step(2);
            break;
        case Interrupted:
            dog->NewState(kStateMetascript);
            break;
        }
        // Checked before the state is left by hand, so the ending itself must have cleared the
        // flag and restored the pointer.
        EXPECT_FALSE(dog->tugFlag) << c.name;
        ExpectPointerSlowedThenRestored(c.name);
        dog->NewState(kStateNone);
        ExpectPointerSlowedThenRestored(c.name);
        world.SetMouse({XTPoint<int>(10, 10), false});
        world.Step();
        world.Delete(dog);
        world.Delete(bone);
    }
}

} // namespace
