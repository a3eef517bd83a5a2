// A body that answers every verb at once, first always well and then always badly: each
// plan from defendToy to investigateSprite ends or waits for the next frame, and none goes
// round its steps within one frame. The same runs show the invitations each plan sends.

#include "tests/pet/DiggingToInvestigatingFixture.h"

#include "playpen/PenSprites.h"
#include "playpen/Sprite_Hole.h"

#include <functional>

namespace {

// One plan with its arguments and scene. The scene is a function because its sprites have to be
// made in the world of the running test, once for each answer.
struct AtOnceCase {
    PetPlanName plan;
    // Goes into a1, a2 and so on in order; there is room for four, and those not given keep what
    // Start left in them.
    std::vector<int> args;
    // Sets the scene; answers the plan's target and second sprite.
    std::function<std::pair<OrboSprite*, OrboSprite*>(ErrandPlans&)> scene;
    // The events the other pet hears from the plan: the invitations.
    std::vector<EventName> invitations = {};
};

// Runs one case through the errand fixture: every verb the plan issues gets the same report, and
// the run is held to a limit on calls per frame.
class AtOnce : public ErrandPlans {
public:
    void RunCase(const AtOnceCase& c, PetPlanStatus answer) {
        pet->defaultVerbReport = answer;
        // Cleared before the scene is set, so only events of this case are compared with the
        // expected invitations.
        other->pushedEvents.clear();
        auto [target, second] = c.scene(*this);
        // The arguments are in a vector, which cannot become an initializer list at run time, so
        // the plan starts with none and they are filled in below, before its first run.
        std::initializer_list<int> none = {};
        PetPlanType& plan = Start(c.plan, target, second, none);
        int32_t* a[] = {&plan.a1, &plan.a2, &plan.a3, &plan.a4};
        for (size_t i = 0; i < c.args.size(); ++i)
            *a[i] = c.args[i];
        // Drops what setting the scene traced, so the check below sees the plan's own lines.
        world.ClearTrace();
        // At most three frames, and fewer if the plan ends; one still waiting after the third is
        // accepted too.
        for (int frame = 0; frame < 3 && Running(); ++frame) {
            // Emptied for each frame, so the limit of 40 applies to a single frame and not to the
            // sum. A plan going round its steps would pile up calls here.
            pet->calls.clear();
            Run();
            EXPECT_LT(pet->calls.size(), 40u) << "frame " << frame;
        }
        // A plan that had to be broken off and put over to the next frame would leave this line.
        EXPECT_TRUE(world.TraceLinesWith("left to the next frame").empty()) << world.TraceText();
        std::vector<EventName> heard;
        // Keeps only the events about this pet.
        for (const auto& e : other->pushedEvents)
            if (e.subject == pet)
                heard.push_back(e.name);
        // Compares order and number as well, so an invitation sent twice fails; a case that lists
        // none requires silence.
        EXPECT_EQ(heard, c.invitations);
        // Takes the plan out of slot 0, as it may still be waiting when the next case starts.
        pet->goals[0].plan.type = kPlanNone;
    }
};

TEST_F(AtOnce, EveryPlanEndsOrWaitsForTheNextFrame) {
    const auto toyAndNone = [](ErrandPlans& t) {
        return std::pair<OrboSprite*, OrboSprite*>(t.toy, nullptr);
    };
    // The other pet serves as both target and second sprite.
    const auto otherPet = [](ErrandPlans& t) {
        return std::pair<OrboSprite*, OrboSprite*>(t.other, t.other);
    };
    // The two follow cases differ only in their third argument: 1 sends the invitation and 0 sends
    // none.
    const AtOnceCase cases[] = {
        {kPlanDefendToy,
         {},
         [](ErrandPlans& t) {
             // The other pet has to be carrying the toy, or there would be nothing to defend it
             // from.
             t.other->SetControlSprite(t.toy, kShiftOtherCarried, kStackOnBall,
                                       t.other->MapFromUBall(3), 0);
             return std::pair<OrboSprite*, OrboSprite*>(t.toy, t.other);
         }},
        {kPlanDig,
         {0},
         [](ErrandPlans& t) {
             Sprite_Hole* hole = t.world.AddHole(XTRect<int>(500, 600, 540, 620), 99);
             return std::pair<OrboSprite*, OrboSprite*>(t.toy, hole);
         }},
        {kPlanEatCapturedSprite, {}, toyAndNone},
        {kPlanEatDrinkFromBowl,
         {},
         [](ErrandPlans& t) {
             OrboSprite* bowl =
                 t.world.AddToy<WorldFoodBowl>("Bowl", XTRect<int>(450, 420, 490, 440), {{0, 3}});
             return std::pair<OrboSprite*, OrboSprite*>(bowl, nullptr);
         }},
        {kPlanEmotional, {378, 1}, otherPet},
        {kPlanEnterPetDoor, {}, toyAndNone},
        {kPlanFollowSprite, {-1, 1, 1}, otherPet, {kEventInviteFollow}},
        {kPlanFollowSprite, {-1, 1, 0}, otherPet},
        {kPlanGetFaceToFace, {1, 32, 20}, otherPet},
        {kPlanGetFaceToFace, {0, 32, 20}, otherPet},
        {kPlanGivingGifts,
         {1},
         [](ErrandPlans& t) {
             // The other pet is given a fresh goal with the same plan, so it already takes part in
             // the gift giving.
             t.other->goals[0] = PetGoalType();
             t.other->goals[0].plan.type = kPlanGivingGifts;
             return std::pair<OrboSprite*, OrboSprite*>(t.other, t.other);
         }},
        {kPlanGoToOpenFullscreenArea, {300, 300}, toyAndNone},
        {kPlanFurclump, {}, toyAndNone},
        {kPlanHideBehindSprite, {1, g_ShelfSprite->GetUniqueID()}, otherPet},
        {kPlanInBasket,
         {0},
         [](ErrandPlans& t) {
             OrboSprite* basket =
                 t.world.AddToy<WorldBasket>("Basket", XTRect<int>(300, 500, 400, 560), {{0, 3}});
             return std::pair<OrboSprite*, OrboSprite*>(basket, nullptr);
         }},
        {kPlanInvestigateSprite, {}, toyAndNone},
        {kPlanInvestigateSprite,
         {},
         [](ErrandPlans& t) {
             // The same plan again with the cursor as target in place of a toy.
             return std::pair<OrboSprite*, OrboSprite*>(t.world.cursor, nullptr);
         }},
    };
    // All cases succeed throughout first, then fail throughout. They share one world, so sprites
    // added by earlier scenes are still there.
    for (const PetPlanStatus answer : {kPlanStepSucceeded, kPlanStepFailed}) {
        for (const auto& c : cases) {
            // Names the plan and the answer in any failure, since all the cases report from the
            // same lines of RunCase.
            SCOPED_TRACE(std::string(PetPlanNameText(c.plan)) +
                         (answer == kPlanStepSucceeded ? " answered well" : " answered badly"));
            RunCase(c, answer);
        }
    }
}

} // namespace
