// Close contact: suckling the bottle the user holds, the partner of a contact, and two dogs
// tossing a toy; and a bottle or partner that vanishes mid-state.

#include "playpen/CursorSprite.h"
#include "tests/pet/BodyBreed.h"

#include <functional>
#include <optional>

namespace {

// A tossee that notes how many words the tosser had left when the catch began.
class CatchBreed : public BodyBreed {
public:
    std::vector<int> catchStartedAt;
    // Notes the count on entry only, and before the base class acts on the catch, so it is the
    // tosser's count as the catch begins. A target that is not a pet adds nothing.
    void DoPetTosseeCatch(vlbool enter, vlbool exit) override {
        if (enter)
            if (auto* tosser = dynamic_cast<PetSprite*>(targetSprite2.Get()))
                catchStartedAt.push_back(tosser->GetStackRemaining());
        BodyBreed::DoPetTosseeCatch(enter, exit);
    }
};

// A tosser whose toss is a fixture script: each pop after the first reads a two-word verb
// and a frame, so the words left run 8, 5, 2, 0 and never stand at 4.
class SkippingTosser : public BodyBreed {
public:
    // Replaces action 400 alone; the others go on to the base class unchanged.
    void PushUAction(UAction action) override {
        if (action != 400) {
            BodyBreed::PushUAction(action);
            return;
        }
        // The base class is bypassed here, so the call is recorded by hand; otherwise the test
        // could not see that the toss had started.
        Record("UAction 400");
        int32_t first = 0;
        int32_t last = 0;
        GetFirstAndLastFrames(first, last);
        const int32_t null1 = ScriptWords::Word(EScriptVerb::null1);
        // Nine words. The first pop takes one frame and leaves 8; each later pop takes null1, its
        // 0 and the next frame, leaving 5 and then 2; the last takes the remaining two words and
        // leaves 0.
        const int32_t words[] = {first, null1, 0, first, null1, 0, first, null1, 0};
        PushScriptElements(words);
    }
};

class Contact : public BodyStates {
protected:
    // Makes a bottle at the pet's mouth that the user is holding. The bottle is created first
    // because it is the bottle that works out the snap point for this pet. Both the grab and the
    // pressed button are set, at the same point, so the first frame does not drag the bottle away.
    WorldBottle* HeldBottle(PetSprite* pet) {
        WorldBottle* bottle = world.AddToy<WorldBottle>("Milk", XTRect<int>(0, 0, 40, 40), {});
        const XTPoint<int> mouth = bottle->GetPetSnapPoint(pet);
        bottle->PlaceAt(mouth);
        bottle->SetGrabbing(world.cursor, nullptr);
        world.SetMouse({mouth, true}); // the hand holds it
        return bottle;
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            world.Step();
        // Asks once more after the loop, so a condition met in the very last frame still counts.
        return done();
    }
};

// ---- suckling ------------------------------------------------------------------------------

TEST_F(Contact, SucklingFailsOnceTheBottleIsPulledBeyondAHundred) {
    BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(500, 400));
    WorldBottle* bottle = HeldBottle(cat);
    // The later hand positions are offsets from this point: 85 to the side is within a hundred,
    // 160 is beyond it.
    const XTPoint<int> mouth = bottle->GetPetSnapPoint(cat);
    cat->SuckleSprite1(bottle);
    EXPECT_TRUE(cat->Has("UAction 254"));
    EXPECT_EQ(bottle->GetTugging(), cat);
    EXPECT_EQ(bottle->Get3DAttachMode(), kAttachSuckling);
    // With the hand at the mouth the suckling has to last; the failure further down is then due to
    // the distance.
    world.Step(5);
    EXPECT_FALSE(cat->Has("Status 4"));
    // Out of reach but not lost: the cat pulls after it.
    world.SetMouse({XTPoint<int>(mouth.x + 85, mouth.y), true});
    world.Step(2);
    EXPECT_TRUE(cat->Has("UAction 255"));
    EXPECT_FALSE(cat->Has("Status 4"));
    world.SetMouse({XTPoint<int>(mouth.x + 160, mouth.y), true});
    EXPECT_EQ(StepUntilStatus(cat, 5), kPlanStepFailed);
    // Leaving the state must let go of the bottle: no one tugs at it any more and its attach mode
    // goes back.
    cat->NewState(kStateNone);
    EXPECT_EQ(bottle->GetTugging(), nullptr);
    EXPECT_EQ(bottle->Get3DAttachMode(), kAttachFollowMode0);
}

TEST_F(Contact, ACatTakesTheBottleItIsLetGoOfAndSucklesOnItsBackADogGivesUp) {
    // Both kinds go through the same steps, so the only difference between the two outcomes is the
    // kind of pet.
    for (const EType kind : {kTypeCat, kTypeDog}) {
        BodyBreed* pet = MakePet(kind, "Sucky", XTPoint<int>(500, 400));
        WorldBottle* bottle = HeldBottle(pet);
        pet->SuckleSprite1(bottle);
        world.Step(3);
        const XTPoint<int> hand = bottle->GetDrawRect().Center();
        // The hand stays where it is and only the button and the grab are released, so distance
        // plays no part in what follows.
        world.SetMouse({hand, false});
        bottle->SetGrabbing(nullptr, nullptr);
        world.Step(2);
        if (kind == kTypeCat) {
            // The cat now holds the bottle itself: it changes state and has the bottle attached,
            // with no failure reported.
            EXPECT_EQ(pet->GetCurState(), kStateSucklingOnBack);
            EXPECT_TRUE(pet->Has("UAction 256"));
            EXPECT_TRUE(pet->AmIAttachedToSprite1(bottle));
            EXPECT_FALSE(pet->Has("Status 4"));
            // The user takes it back: the suckling ends.
            pet->DetachSprites();
            bottle->SetGrabbing(world.cursor, nullptr);
            world.SetMouse({hand, true});
            EXPECT_EQ(StepUntilStatus(pet, 3), kPlanStepFailed);
        } else {
            // The dog has no such second state; it fails while still in the standing one.
            EXPECT_EQ(pet->GetCurState(), kStateSucklingStand);
            EXPECT_TRUE(pet->Has("Status 4"));
        }
        // Clears the scene for the next kind: the pet leaves its state while the bottle still
        // exists, then both are deleted.
        pet->NewState(kStateNone);
        world.Delete(bottle);
        world.Delete(pet);
    }
}

TEST_F(Contact, ABottleOrPartnerDestroyedMidStateFailsTheStepOnce) {
    BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(500, 400));
    WorldBottle* bottle = HeldBottle(cat);
    cat->SuckleSprite1(bottle);
    world.Step(2);
    world.Delete(bottle);
    // Ten more frames would show a failure that is reported again each frame.
    world.Step(10);
    EXPECT_EQ(cat->Count("Status 4"), 1);

    BodyBreed* a = MakePet(kTypeDog, "Rex", XTPoint<int>(300, 400));
    BodyBreed* b = MakePet(kTypeDog, "Max", XTPoint<int>(420, 400));
    // The same check for a pet as partner, in state mode.
    a->BeContactedBySprite4(b, 64, 1, false);
    world.Step(2);
    world.Delete(b);
    world.Step(10);
    EXPECT_EQ(a->Count("Status 4"), 1);
}

// ---- the partner of a contact --------------------------------------------------------------

TEST_F(Contact, TheContacteeFollowsItsPartnersValue) {
    struct Case {
        const char* name;
        // Chooses what is compared with value: the partner's plan if true, its state if false.
        bool planMode;
        int value;
        // What the partner shows from the start and, after the given frames, from then on.
        int partnerAtStart;
        // The change is made just before the step of this frame number, counted from 0. With
        // kNever, which is -1, it never comes up.
        int changeAfter;
        int partnerLater;
        bool turn; // the contactee is turned after the change
        int expected;
        // The run stops here at the latest; a contact that has not ended by then leaves the status
        // at 0 and fails the case.
        int withinFrames;
    };
    constexpr int kNever = -1;
    // Each row gives one reason for a contact to end. In the "turned away" row the partner shows
    // the same state before and after, so that the turn alone can cause the failure.
    const Case cases[] = {
        {"plan mode, not the mount: success at once", true, kPlanSniffButt, kPlanSniffButt, kNever,
         0, false, kPlanStepSucceeded, 2},
        {"plan mode, the mount: goes on until the partner leaves it", true, kPlanMountSprite,
         kPlanMountSprite, 20, kPlanNone, false, kPlanStepFailed, 25},
        {"state mode, taken up then left: fails at once", false, kStateSniffer, kStateSniffer, 10,
         kStateMetascript, false, kPlanStepFailed, 12},
        {"the partner is a contactee too", false, kStateSniffer, kStateContactee, kNever, 0, false,
         kPlanStepFailed, 2},
        {"turned away", false, kStateMetascript, kStateMetascript, 5, kStateMetascript, true,
         kPlanStepFailed, 8},
        {"sniffed, but the partner runs no sniffing plan", false, kStateSniffer, kStateMetascript,
         kNever, 0, false, kPlanStepFailed, 300},
        {"never taken up: gives up after ten actions", false, kStateNipper, kStateMetascript,
         kNever, 0, false, kPlanStepFailed, 3000},
    };
    for (const Case& c : cases) {
        BodyBreed* a = MakePet(kTypeDog, "Rex", XTPoint<int>(300, 400));
        BodyBreed* b = MakePet(kTypeDog, "Max", XTPoint<int>(420, 400));
        // Makes the partner show a value. In plan mode it is written straight into goal slot 0
        // without running the plan; in state mode the partner is aimed at the contactee and then
        // enters the state.
        const auto show = [&](int value) {
            if (c.planMode) {
                b->goals[0].name = kGoalIdle;
                b->goals[0].plan.type = static_cast<PetPlanName>(value);
            } else {
                b->targetSprite = a;
                b->stateAction = 1;
                b->NewState(static_cast<PetState>(value));
            }
        };
        // The partner shows its value before the contact begins, so the contactee finds it on its
        // first look.
        show(c.partnerAtStart);
        a->BeContactedBySprite4(b, c.value, 1, c.planMode);
        int status = 0;
        int frame = 0;
        int shown = c.partnerAtStart;
        for (; frame < c.withinFrames && status == 0; ++frame) {
            // The partner's own goals may push new ones in front: its plan is kept in slot 0.
            if (c.planMode)
                show(shown);
            if (frame == c.changeAfter) {
                // Remembered as well as shown, since in plan mode the value is written again
                // before every later frame and would otherwise go back to the old one.
                shown = c.partnerLater;
                show(c.partnerLater);
                if (c.turn)
                    a->GetFudger(FudgerId::rotation)
                        .SetCurVal(a->GetFudger(FudgerId::rotation).GetCurVal() + 20);
            }
            world.Step();
            // Looks through the recorded calls after each step. "Status " is seven characters
            // long, so substr(7) of "Status 4" gives 4.
            for (const std::string& call : a->calls)
                if (call == "Status 3" || call == "Status 4")
                    status = std::stoi(call.substr(7));
        }
        EXPECT_EQ(status, c.expected) << c.name;
        // A contact ended by the change has stepped frame changeAfter, so the count is at least
        // one higher: with a change at 10, the earliest good end gives 11.
        if (c.changeAfter != kNever) {
            EXPECT_GT(frame, c.changeAfter) << c.name << ": ended before the partner changed";
        }
        // The row is recognised by its name, so renaming it would silently drop this check. The
        // count is 11: the first action and the ten after it.
        if (std::string(c.name).find("ten actions") != std::string::npos) {
            EXPECT_EQ(a->Count("UAction 1"), 11) << c.name;
        }
        // Both pets leave their states while the other still exists; only then are they deleted.
        a->NewState(kStateNone);
        b->NewState(kStateNone);
        world.Delete(a);
        world.Delete(b);
    }
}

// ---- tossing -----------------------------------------------------------------------------------

TEST_F(Contact, TheCatchStartsInTheFrameTheTosserHasFourWordsLeft) {
    BodyBreed* tosser = MakePet(kTypeDog, "Rex", XTPoint<int>(300, 400));
    auto* catcher = world.AddPet<CatchBreed>(kTypeDog, "Max", XTPoint<int>(450, 400));
    // Keeps the catcher's own goals from starting something else while the test drives its states.
    catcher->goalProcessing = false;
    WorldBone* bone = world.AddToy<WorldBone>("Bone", XTRect<int>(0, 0, 40, 20), {});
    // The tosser must hold the bone before either side starts, since the catcher learns of the toy
    // through it.
    tosser->AttachSprite(bone, tosser->MapFromUBall(20), 0, -1, nullptr, false);
    ASSERT_TRUE(tosser->AmIAttachedToSprite1(bone));
    // The catcher watches first; the toss starts once it has settled into watching.
    catcher->TossSpriteWithPet2(nullptr, tosser);
    ASSERT_EQ(catcher->GetCurState(), kStateTossee);
    // The catcher was given no toy, so it has taken the bone from the tosser.
    EXPECT_EQ(catcher->targetSprite.Get(), bone);
    // The latch turns non-zero once the catcher has settled; a toss begun earlier could pass the
    // four-word mark unwatched.
    ASSERT_TRUE(StepUntil([&] { return catcher->stateLatch != 0; }, 200));
    tosser->TossSpriteWithPet2(bone, catcher);
    ASSERT_EQ(tosser->GetCurState(), kStateTosser);
    ASSERT_TRUE(StepUntil([&] { return !catcher->catchStartedAt.empty(); }, 600));
    // Comparing the whole list checks two things: the catch began just once, and it did so with
    // four words left.
    EXPECT_EQ(catcher->catchStartedAt, std::vector<int>{4});
    // The bone has changed hands: it is attached to the catcher and no longer to the tosser.
    EXPECT_TRUE(catcher->AmIAttachedToSprite1(bone));
    EXPECT_FALSE(tosser->AmIAttachedToSprite1(bone));
    EXPECT_TRUE(catcher->Has("Status 3"));
    EXPECT_TRUE(catcher->Has("UAction 399"));
    EXPECT_EQ(StepUntilStatus(tosser, 200), kPlanStepSucceeded);
    // Caught: the roles swap.
    EXPECT_TRUE(StepUntil([&] { return catcher->GetCurState() == kStateTosser; }, 300));
}

TEST_F(Contact, ATossThatNeverLeavesFourWordsIsNeverCaught) {
    auto* tosser = world.AddPet<SkippingTosser>(kTypeDog, "Rex", XTPoint<int>(300, 400));
    tosser->goalProcessing = false;
    auto* catcher = world.AddPet<CatchBreed>(kTypeDog, "Max", XTPoint<int>(450, 400));
    catcher->goalProcessing = false;
    WorldBone* bone = world.AddToy<WorldBone>("Bone", XTRect<int>(0, 0, 40, 20), {});
    tosser->AttachSprite(bone, tosser->MapFromUBall(20), 0, -1, nullptr, false);
    catcher->TossSpriteWithPet2(nullptr, tosser);
    ASSERT_TRUE(StepUntil([&] { return catcher->stateLatch != 0; }, 200));
    tosser->TossSpriteWithPet2(bone, catcher);
    std::vector<int> left;
    for (int i = 0; i < 400 && !tosser->Has("Status 4"); ++i) {
        world.Step();
        // Samples the words left only from the start of the scripted toss and while still tossing,
        // so counts from other scripts do not get in.
        if (tosser->Has("UAction 400") && tosser->GetCurState() == kStateTosser)
            left.push_back(tosser->GetStackRemaining());
    }
    EXPECT_TRUE(tosser->Has("UAction 400"));
    // Confirms that the script really skips 4; without this, the missing catch below would prove
    // nothing.
    EXPECT_EQ(std::count(left.begin(), left.end(), 4), 0);
    EXPECT_TRUE(catcher->catchStartedAt.empty());
    EXPECT_TRUE(tosser->Has("Status 4")); // nobody caught it: it fell
    EXPECT_FALSE(tosser->AmIAttachedToSprite1(bone));
}

} // namespace
