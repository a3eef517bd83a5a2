// The goal handlers: a new goal chooses its plan and the plan's arguments; an ended plan
// makes the goal done or new again (which runs the goals at once).

#include "pet/PetSprite.h"

#include "orbo/StageQueries.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "platform/Chance.h"
#include "playpen/BannerSprite.h"

#include <algorithm>

namespace {

// Gives 0 to 99 as long as XRand is not negative, so a test Roll() < 25 passes for 25 of the 100
// values. Each call draws anew: two tests in a row are independent chances, not two parts of one
// draw.
int Roll() {
    return XRand() % 100;
}

// True for both ways a plan can end. Handlers test it after, or instead of, kGoalNew, so a goal in
// some other status falls through them and is left untouched while its plan runs.
bool Ended(const PetGoalType* goal) {
    return goal->status == kGoalPlanSucceeded || goal->status == kGoalPlanFailed;
}

bool Succeeded(const PetGoalType* goal) {
    return goal->status == kGoalPlanSucceeded;
}

void Done(PetGoalType* goal) {
    goal->status = kGoalDone;
}

// Fills in the plan's type and its three numbers; a number left out becomes -1, which wipes
// whatever an earlier stage left there. The plan's target and second sprite are not touched, so a
// handler that needs others must set them itself. The goal's status stays kGoalNew, and several
// handlers count on that when they test it again after the plan has been chosen.
void StartPlan(PetGoalType* goal, PetPlanName type, int a1 = -1, int a2 = -1, int a3 = -1) {
    goal->plan.type = type;
    goal->plan.a1 = a1;
    goal->plan.a2 = a2;
    goal->plan.a3 = a3;
}

// Only pets have goals, ages and roles; a cursor or toy as the other party is none of them.
PetSprite* AsPet(OrboSprite* sprite) {
    return sprite && IsThisAPet(sprite) ? dynamic_cast<PetSprite*>(sprite) : nullptr;
}

// The other pet's active goal when it is name with the same p1: the two would take one role.
bool OtherHasSameRole(OrboSprite* target, PetGoalName name, int p1) {
    PetSprite* other = AsPet(target);
    if (!other)
        return false;
    const PetGoalType* theirs = other->GetCurrentActiveGoal();
    return theirs && theirs->name == name && theirs->p1 == p1;
}

// The trick plans a training goal can perform (the waiting plan is none of them).
bool IsTrickPlan(int plan) {
    return plan >= kPlanTrickBounceOnSprite && plan <= kPlanTrickToyBalance &&
           plan != kPlanTrickPreWait;
}

// Values that GetAdjValue(kAdjKind) returns for the kinds of sprite these handlers treat in a
// special way.
constexpr int kHoleKind = 11;
constexpr int kBowlKind = 3;
constexpr int kPomPomKind = 7;
constexpr int kFeederKind = 21;

} // namespace

// The end of a goal's plan in two stages: a first stage that succeeded makes the goal new
// again (moved on to stage 1 when advance is set; else its new-goal choice picks the stage);
// any other end makes it done.
static void EndFirstStage(PetSprite& pet, PetGoalType* goal, bool advance) {
    if (Succeeded(goal) && goal->stage == 0) {
        if (advance)
            goal->stage = 1;
        pet.GoalNewAgain(goal);
    } else {
        Done(goal);
    }
}

// ---- shared patterns ---------------------------------------------------------------------------

bool PetSprite::HoldsSprite(OrboSprite* sprite) {
    return sprite && GetShiftSprite() == sprite;
}

// UpdateGoals runs the goals from within this call, so the stage, tries and other fields the next
// round reads must be set beforehand. The handlers here do nothing more with the goal once this
// returns, and a new caller should keep to that.
void PetSprite::GoalNewAgain(PetGoalType* goal) {
    goal->status = kGoalNew;
    UpdateGoals();
}

// The common start of goals that need their target in hand. The stage comes from where the target
// is now: 0 in a container, 1 loose or held by another, 2 held by this pet. A toy in a box thus
// passes through swat, pick up and own plan, one round each, and a toy already held goes straight
// to own.
void PetSprite::FetchFirstNew(PetGoalType* goal, PetPlanName own) {
    OrboSprite* target = goal->target;
    if (IsSpriteInStrongContainer1(target)) {
        Done(goal);
        return;
    }
    goal->stage = IsSpriteInContainer1(target) ? 0 : HoldsSprite(target) ? 2 : 1;
    StartFetchStage(goal, own);
}

// Starts the plan for the stage the caller has set. In stage 1 a target held by the cursor is
// snagged from it, since it is not lying about to be picked up.
void PetSprite::StartFetchStage(PetGoalType* goal, PetPlanName own) {
    switch (goal->stage) {
    case 0:
        StartPlan(goal, kPlanSwatSprite);
        break;
    case 1:
        StartPlan(goal,
                  IsSpriteBeingHeldByCursor1(goal->target) ? kPlanSnagHangFromSprite
                                                           : kPlanPickUpSprite,
                  0, 0);
        break;
    default:
        // Sets the type alone and leaves the plan's numbers as they were, unlike StartPlan. A goal
        // whose own plan needs an argument must add it after this, as GoalTossSprite does with a1.
        goal->plan.type = own;
        break;
    }
}

// The partner of FetchFirstNew: a swat or pick-up that succeeded brings another round, in which
// the stage is chosen again rather than counted up. A failure at any stage, or the end of the
// goal's own plan, finishes the goal with no retry.
void PetSprite::FetchFirstEnd(PetGoalType* goal) {
    if (Succeeded(goal) && goal->stage < 2)
        GoalNewAgain(goal);
    else
        Done(goal);
}

// Success finishes the goal, and so does a target now in a container when containerTest is set.
// Otherwise the failure is counted: starting from tries 0, failures one to three give a new round
// and the fourth ends it, so the plan runs four times at most. The stage is left for the handler's
// next round to choose.
void PetSprite::RetryEnd(PetGoalType* goal, bool containerTest) {
    if (Succeeded(goal) || (containerTest && IsSpriteInContainer1(goal->target))) {
        Done(goal);
        return;
    }
    if (++goal->tries <= 3)
        GoalNewAgain(goal);
    else
        Done(goal);
}

// A goal whose target in a strong container is done at once, which swats it out of an
// ordinary container (stage 0) and else runs plan (stage 1); success in stage 0 starts anew.
void PetSprite::SwatOutThen(PetGoalType* goal, PetPlanName plan, int a1) {
    if (goal->status == kGoalNew) {
        if (IsSpriteInStrongContainer1(goal->target)) {
            Done(goal);
        } else if (IsSpriteInContainer1(goal->target)) {
            goal->stage = 0;
            StartPlan(goal, kPlanSwatSprite);
        } else {
            // Stage 1 is what makes the end of this plan final: EndFirstStage starts the goal anew
            // from stage 0 alone. A stage left over from the swat would run the plan again after
            // each success.
            goal->stage = 1;
            StartPlan(goal, plan, a1);
        }
    } else if (Ended(goal)) {
        EndFirstStage(*this, goal, false);
    }
}

// A goal that runs one plan and is done when it ends.
static void Simple(PetGoalType* goal, PetPlanName plan, bool noResume, int a1 = -1, int a2 = -1,
                   int a3 = -1) {
    if (goal->status == kGoalNew) {
        if (noResume)
            goal->noResume = 1;
        StartPlan(goal, plan, a1, a2, a3);
    } else if (Ended(goal)) {
        Done(goal);
    }
}

// ---- the handlers, by goal ---------------------------------------------------------------------

void PetSprite::GoalActNeglected(PetGoalType* goal) {
    Simple(goal, kPlanActNeglected, true);
    // Still new means that Simple has just started the plan; an ended goal is done by now and
    // skips this. The plan is pointed at the cursor here because StartPlan leaves its sprites
    // alone.
    if (goal->status == kGoalNew) {
        OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
        goal->plan.target = cursor;
        goal->plan.second = cursor;
    }
}

void PetSprite::GoalAdoptionKitFaceoff(PetGoalType* goal) {
    Simple(goal, kPlanAdoptionKitFaceoff, false);
}

void PetSprite::GoalAffection(PetGoalType* goal) {
    Simple(goal, kPlanAffectionToCursor, true);
}

void PetSprite::GoalBringSpriteToSprite(PetGoalType* goal) {
    if (goal->status == kGoalNew)
        FetchFirstNew(goal, kPlanBringSpriteToSprite);
    else if (Ended(goal))
        FetchFirstEnd(goal);
}

// Two rounds: pick the toy up, then bring it. A toy in a container or in the cursor's hold ends
// the goal instead of being swatted out or snagged, which is why this does not go through
// FetchFirstNew.
void PetSprite::GoalBringToyInShame(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        OrboSprite* target = goal->target;
        if (IsSpriteInContainer1(target) || IsSpriteBeingHeldByCursor1(target)) {
            Done(goal);
            return;
        }
        goal->stage = HoldsSprite(target) ? 1 : 0;
        if (goal->stage == 0)
            StartPlan(goal, kPlanPickUpSprite, 0, 0);
        else
            StartPlan(goal, kPlanBringToyInShame);
    } else if (Ended(goal)) {
        EndFirstStage(*this, goal, false);
    }
}

// A fetch goal with one exception: a target whose parent is a hole counts as ready for digging
// although it may be in a container, so it is not swatted out again. A target not yet held is
// fetched first, and FetchFirstEnd then starts a new round that finds it held.
void PetSprite::GoalBurySprite(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        OrboSprite* target = goal->target;
        const OrboSprite* parent =
            target ? dynamic_cast<const OrboSprite*>(target->GetParent()) : nullptr;
        const bool inHole = parent && parent->GetAdjValue(kAdjKind) == kHoleKind;
        if (IsSpriteInContainer1(target) && !inHole) {
            goal->stage = 0;
            StartPlan(goal, kPlanSwatSprite);
        } else if (HoldsSprite(target) || inHole) {
            goal->stage = 2;
            // The 1 sets burying apart from GoalDigUpSprite, which runs the same plan with 0.
            StartPlan(goal, kPlanDig, 1);
            goal->plan.second = nullptr;
        } else {
            goal->stage = 1;
            StartFetchStage(goal, kPlanDig);
        }
    } else if (Ended(goal)) {
        FetchFirstEnd(goal);
    }
}

void PetSprite::GoalCarryPet(PetGoalType* goal) {
    Simple(goal, kPlanCarryPet, false);
}

// Runs in three stages: ambush, fight, and a closing script. The first two move on when they
// succeed, the ambush on the further condition that it made contact; any other end, and the end of
// the script, finishes the goal.
void PetSprite::GoalCatFight(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        // With p2 at 1 the ambush is skipped and the fight starts at once. The stage test keeps a
        // later round from being sent back to the fight.
        if (goal->p2 == 1 && goal->stage == 0)
            goal->stage = 1;
        switch (goal->stage) {
        case 0:
            if (OtherHasSameRole(goal->target, kGoalCatFight, goal->p1)) {
                Done(goal); // both would lie in ambush
                return;
            }
            StartPlan(goal, kPlanAmbushPet, goal->p1, goal->p2);
            break;
        case 1:
            goal->priority = 100; // the fight goes on even if the pet falls asleep
            StartPlan(goal, kPlanCatFight, goal->p1);
            break;
        default:
            DeleteAllGoalsBeyondIndex(0, false);
            goal->priority = 98;
            StartPlan(goal, kPlanMetascript, 337, 0, 0);
            break;
        }
    } else if (Ended(goal)) {
        // The ambush plan is started with p2 in a2, and p2 is not 1 in stage 0, so a 1 found here
        // was written while the plan ran. An ambush that succeeded without it ends the goal with
        // no fight.
        const bool contact = goal->stage == 0 && goal->plan.a2 == 1;
        if (Succeeded(goal) && (contact || goal->stage == 1)) {
            ++goal->stage;
            GoalNewAgain(goal);
        } else {
            Done(goal);
        }
    }
}

void PetSprite::GoalChaseSprite(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        StartPlan(goal, kPlanChaseSprite, goal->p1);
    } else if (Ended(goal)) {
        goal->stage = 0;
        RetryEnd(goal, true);
    }
}

// Failures in fetching and in chewing share one count of tries, which a success does not reset:
// two failed pick-ups leave two more failures before the goal gives up, whatever stage they come
// in.
void PetSprite::GoalChewOnSprite(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        FetchFirstNew(goal, kPlanChewOnSprite);
    } else if (Ended(goal)) {
        if (!Succeeded(goal)) {
            RetryEnd(goal, true);
        } else if (goal->stage < 2) {
            GoalNewAgain(goal);
        } else {
            // Lets go of the toy after chewing, so the pet does not go on to its next goal with
            // the toy still held.
            DetachWithVelocity(10, 666);
            Done(goal);
        }
    }
}

// With p1 at 1 a single failed climb ends the goal; otherwise a failure may be retried under
// RetryEnd's limit. Success ends it in both cases.
void PetSprite::GoalClimbWall(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        StartPlan(goal, kPlanClimbWall, goal->p1);
    } else if (Ended(goal)) {
        if (!Succeeded(goal) && goal->p1 == 1)
            Done(goal);
        else
            RetryEnd(goal, false);
    }
}

void PetSprite::GoalComfortPet(PetGoalType* goal) {
    Simple(goal, kPlanComfortPet, true, goal->p1);
}

void PetSprite::GoalDefendToy(PetGoalType* goal) {
    Simple(goal, kPlanDefendToy, true);
}

void PetSprite::GoalDigUpSprite(PetGoalType* goal) {
    Simple(goal, kPlanDig, false, 0);
}

// Each new round adds to tries and each successful step resets it, so the count measures rounds
// without progress. Swatting food out and catching it lead to another round; eating, drinking from
// a bowl and snubbing are stages 2 to 4 and end the goal on success.
void PetSprite::GoalEat(PetGoalType* goal) {
    if (Ended(goal)) {
        OrboSprite* food = goal->target;
        if (Succeeded(goal)) {
            // The second test is for the give-up script, the plan that runs once tries has passed
            // 3: after it the pet drops the wish half the time, and otherwise starts over with
            // tries at 0.
            if (goal->stage >= 2 || (goal->tries > 3 && Roll() < 50)) {
                Done(goal);
                return;
            }
            goal->tries = 0;
        } else if (IsSpriteBeingHeldByCursor1(food) &&
                   GetCurrentGoalOf(kGoalTrainTricks, food, nullptr, 0)) {
            Done(goal); // the food is a treat the pet is being trained with
            return;
        }
        GoalNewAgain(goal);
        return;
    }
    if (goal->status != kGoalNew)
        return;
    // 1. Three fruitless rounds: the pet gives up.
    if (++goal->tries > 3) {
        goal->noResume = 1;
        StartPlan(goal, kPlanMetascript, 380, 1, 0);
        return;
    }
    // 2.
    if (!goal->target || goal->target == this) {
        OrboSprite* food = FindFoodToEat();
        if (!food) {
            Done(goal);
            return;
        }
        goal->target = food;
        // Set on the plan as well as the goal, because StartPlan below leaves the plan's target as
        // it was.
        goal->plan.target = food;
        // Another wish to eat may aim at this food already (a treat: wishes for treats are not
        // merged by kind as they are added): the two become one, the stronger kept.
        const auto self = goal - goals;
        // Goes from the highest slot down, so weaker twins are deleted before a stronger one can
        // end this goal. It also means that the slots deleted lie above this goal's own, which
        // keeps self right while the loop goes on.
        for (int slot = kGoals - 1; slot >= 0 && self >= 0 && self < kGoals; --slot) {
            if (slot == self || goals[slot].name != kGoalEat || goals[slot].target != food)
                continue;
            if (slot < self) {
                Done(goal);
                return;
            }
            DeleteGoal(slot, false);
        }
    }
    // 3.
    OrboSprite* food = goal->target;
    if (IsSpriteInStrongContainer1(food)) {
        Done(goal);
        return;
    }
    // The order of the tests decides. A container comes first since nothing else can be done until
    // the food is out; then taste, so that refused food is snubbed even when the pet holds it;
    // then the bowl, which is eaten from where it stands instead of being picked up.
    if (IsSpriteInContainer1(food))
        goal->stage = 0;
    else if (!MeetFoodFinickinessRequirement(food))
        goal->stage = 4;
    else if (food->GetAdjValue(kAdjKind) == kBowlKind)
        goal->stage = 3;
    else if (HoldsSprite(food))
        goal->stage = 2;
    else
        goal->stage = 1;
    // 4.
    switch (goal->stage) {
    case 0:
        StartPlan(goal, kPlanSwatSprite);
        break;
    case 1: {
        ResetStack(1, 5);
        const PetPlanName plan = IsSpriteBeingHeldByCursor1(food) ? kPlanSnagHangFromSprite
                                 : AmIACat()                      ? kPlanStalkAttackSprite
                                                                  : kPlanPickUpSprite;
        StartPlan(goal, plan, 0, 1);
        break;
    }
    case 2:
        StartPlan(goal, kPlanEatCapturedSprite);
        break;
    case 3:
        StartPlan(goal, kPlanEatDrinkFromBowl);
        break;
    default:
        goal->noResume = 1;
        StartPlan(goal, kPlanSnubSprite);
        break;
    }
}

OrboSprite* PetSprite::FindFoodToEat() {
    constexpr int kAdjFoodValue = 9;
    constexpr int kInedible = 6;
    constexpr int kTreatOnly = 17;
    // A hungry pet eats anything edible; a pet not hungry leaves out kind 17 as well.
    const int other = drives[kDriveFood].GetVal() < 50 ? kTreatOnly : kInedible;
    OrboSprite* desktop = GetPenSprite(PenRole::Desktop);
    if (OrboSprite* food = MyGet1OrboByAdj(desktop, kAdjFoodValue, 4, 50, kAdjMaterial, 1,
                                           kInedible, kAdjMaterial, 1, other, -1))
        return food;
    // The second search runs when the desktop has nothing that fits. It takes no particular place
    // to look in, and leaves out feeders by kind, a condition the desktop search does not have.
    return MyGet1OrboByAdj(nullptr, kAdjFoodValue, 4, 50, kAdjMaterial, 1, kInedible, kAdjMaterial,
                           1, other, kAdjKind, 1, kFeederKind, -1);
}

void PetSprite::GoalEmotional(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        StartPlan(goal, kPlanEmotional, goal->p1, goal->p2);
        // Cleared once the plan has its copies, because the same fields now serve as the answer:
        // p1 names a follow-up goal and p2 and p3 are its arguments. If p1 is still -1 when the
        // plan ends, nothing is added.
        goal->p1 = goal->p2 = goal->p3 = -1;
        return;
    }
    if (!Ended(goal))
        return;
    const bool success = Succeeded(goal);
    // The goal is over before the follow-up is added: the follow-up may take slot 0.
    Done(goal);
    const int next = goal->p1;
    if (!success || next == -1)
        return;
    OrboSprite* target = goal->target;
    PetSprite* pet = AsPet(target);
    // A pet that is busy in an alignment goal is left alone. A target that is no pet, or none at
    // all, does not stop the follow-up.
    if (pet && IsPetInAnAlignmentGoal(pet))
        return;
    AddGoal(static_cast<PetGoalName>(next), goal->priority, target, this, goal->p2, goal->p3, -1);
}

void PetSprite::GoalEnterPetDoor(PetGoalType* goal) {
    Simple(goal, kPlanEnterPetDoor, true);
}

// Stage 0 brings the two together, stage 1 does what p2 names: a gift, a talk or a nip. A goal
// with p1 at 1 is the one that approaches and invites; the invited pet takes part with p1 at
// another value.
void PetSprite::GoalFaceToFace(PetGoalType* goal) {
    if (Ended(goal)) {
        EndFirstStage(*this, goal, true);
        return;
    }
    if (goal->status != kGoalNew)
        return;
    PetSprite* other = AsPet(goal->target);
    if (goal->stage == 0) {
        goal->plan.type = kPlanGetFaceToFace;
        if (other && other->GetCurrentActiveGoal()->name == kGoalFaceToFace &&
            other->GetCurrentActiveGoal()->p1 == 1) {
            // Has to come before p1 is copied to the plan and tested for the invitation. As the
            // yielding side this pet sends no invitation of its own, and with p3 at -1 it takes
            // its script in stage 1 from the other pet.
            goal->p3 = -1; // both approach: this one gives way
            goal->p1 = 0;
        }
        goal->plan.a1 = goal->p1;
        goal->plan.a2 = goal->p2;
        EventName invitation = kEventNone;
        switch (goal->p2) {
        case kPlanGivingGifts:
            goal->plan.a3 = 20;
            invitation = kEventInviteGifts;
            break;
        case kPlanMaltoscript:
            if (goal->p1 == 1)
                goal->plan.a3 = GetMaltoDistanceReq(goal->p3);
            invitation = kEventInviteTalk;
            break;
        case kPlanNipAtPet:
            goal->plan.a3 = 20;
            invitation = kEventInviteNip;
            break;
        default:
            break;
        }
        // Sent when the approach starts, not on arrival, so that the other pet can take up its
        // side meanwhile. A target that is no pet gets none, and neither does a meeting whose p2
        // is none of the three plans above.
        if (goal->p1 == 1 && other && invitation != kEventNone)
            other->PushEvent(invitation, this, this, -1);
        return;
    }
    // Stage 1: face to face.
    if (AttitudeType* attitude = GetAttitudeTowardsSprite(goal->target, true)) {
        const int64_t now = petshell::CalendarNow();
        // At most one gain in twelve hours, 43200 in the clock's units, however often the two
        // meet. The gain is capped: familiarity 90 becomes 100, not 110. Moving time forward is
        // what holds off the next gain.
        if (now - attitude->time > 12 * 3600) {
            attitude->familiarity = std::min(100, attitude->familiarity + 20);
            attitude->time = now;
        }
    }
    switch (goal->p2) {
    case kPlanGivingGifts:
        goal->noResume = 1;
        StartPlan(goal, kPlanGivingGifts, goal->p1);
        break;
    case kPlanMaltoscript: {
        // An explicit script in p3 comes first, then the other pet's first action, so that both
        // can be in the same talk; with neither, -1 is passed on. The listening part is derived
        // from whichever was chosen.
        const int talk = goal->p3 != -1 ? goal->p3 : other ? other->maltoActions[0] : -1;
        StartPlan(goal, kPlanMaltoscript, talk, GetDefaultListenScriptFromTalk(talk), 0);
        goal->noResume = 1;
        break;
    }
    case kPlanNipAtPet:
        StartPlan(goal, kPlanNipAtPet, goal->p1);
        break;
    default:
        // No plan to do face to face: the meeting itself was all.
        Done(goal);
        break;
    }
}

void PetSprite::GoalFollowSprite(PetGoalType* goal) {
    Simple(goal, kPlanFollowSprite, false, goal->p1, goal->p2, goal->p3);
}

void PetSprite::GoalGoToOpenFullscreenArea(PetGoalType* goal) {
    Simple(goal, kPlanGoToOpenFullscreenArea, false, goal->p1, goal->p2);
}

void PetSprite::GoalGreetUser(PetGoalType* goal) {
    Simple(goal, kPlanMetascript, true, 336, 1, 1);
}

void PetSprite::GoalGroom(PetGoalType* goal) {
    // Lets go of what is held once, as the goal starts; Simple then starts the script, since the
    // status has not changed.
    if (goal->status == kGoalNew)
        DetachSprites();
    Simple(goal, kPlanMetascript, true, 337, 0, 0);
}

void PetSprite::GoalFurclump(PetGoalType* goal) {
    if (goal->status == kGoalNew)
        DetachSprites();
    Simple(goal, kPlanFurclump, false);
}

// A cat takes the cat plan half the time. Everyone else, and the other half of the cats, plays a
// script: the general one, or half the time the pet's own if its quirk is one of the idle ones. A
// cat with such a quirk therefore plays its own script in about a quarter of its idle goals.
void PetSprite::GoalIdle(PetGoalType* goal) {
    if (goal->status != kGoalNew) {
        if (Ended(goal))
            Done(goal);
        return;
    }
    goal->noResume = 1;
    if (AmIACat() && Roll() < 50) {
        StartPlan(goal, kPlanCatMoment);
        return;
    }
    const int quirk = kiboInfo.quirk;
    const bool idleQuirk = quirk >= 9 && quirk <= 25 && !petshell::InAdoptionMode();
    // Maps quirks 9 to 25 onto scripts 457 to 473; quirk 12, for example, gives 460. The range
    // test above keeps other quirks, and all quirks in adoption mode, on script 328.
    StartPlan(goal, kPlanMetascript, idleQuirk && Roll() < 50 ? quirk + 448 : 328, 1, 0);
}

void PetSprite::GoalInBasket(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        goal->priority = 98;
        PrintOutGoals();
    }
    SwatOutThen(goal, kPlanInBasket, goal->p1);
}

void PetSprite::GoalInvestigateSprite(PetGoalType* goal) {
    SwatOutThen(goal, kPlanInvestigateSprite, -1);
}

// First the lonely plan, then following the target at a distance that goes with the pet's own
// width. The choice rests on the stage number alone, hence the advance at the end.
void PetSprite::GoalLonely(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        if (goal->stage == 0)
            StartPlan(goal, kPlanLonely);
        else
            StartPlan(goal, kPlanFollowSprite, bodyWidth, 386, 0);
    } else if (Ended(goal)) {
        EndFirstStage(*this, goal, true);
    }
}

void PetSprite::GoalLookAroundAtToys(PetGoalType* goal) {
    Simple(goal, kPlanLookAroundAtToys, true);
}

void PetSprite::GoalMarkTerritory(PetGoalType* goal) {
    Simple(goal, kPlanMarkTerritory, false);
}

void PetSprite::GoalMountSprite(PetGoalType* goal) {
    // When both pets want the same part this one swaps 1 for 0 or 0 for 1, so the goal can go on
    // with the parts divided. The ambush goals give up in the same case.
    if (goal->status == kGoalNew && OtherHasSameRole(goal->target, kGoalMountSprite, goal->p1))
        goal->p1 = goal->p1 == 1 ? 0 : 1;
    Simple(goal, kPlanMountSprite, true, goal->p1);
}

void PetSprite::GoalNaughty(PetGoalType* goal) {
    if (goal->status != kGoalNew) {
        if (Ended(goal))
            Done(goal);
        return;
    }
    goal->noResume = 1;
    // Set up as no plan beforehand, so that a GetNaughtyBehaviorToDo which writes nothing reads as
    // no mischief.
    PetPlanName plan = kPlanNone;
    int first = -1;
    int second = -1;
    GetNaughtyBehaviorToDo(&plan, &first, &second);
    if (plan <= kPlanNone) {
        Done(goal); // no mischief to get up to
        return;
    }
    StartPlan(goal, plan, first, second);
}

void PetSprite::GoalNudged(PetGoalType* goal) {
    Simple(goal, kPlanNudged, true);
}

void PetSprite::GoalPainted(PetGoalType* goal) {
    Simple(goal, kPlanPainted, true);
}

void PetSprite::GoalPause(PetGoalType* goal) {
    if (goal->status != kGoalNew) {
        if (Ended(goal))
            Done(goal);
        return;
    }
    goal->noResume = 1;
    ResetStack(1, 5);
    const auto above50 = [this](EmotionName e) { return GetOverallEmotionValue(e) > 50; };
    // The groups are tried in order and the first with a value above 50 wins: fear at 60 with
    // anger at 90 still gives 371. A value of exactly 50 does not count.
    const int action = above50(kEmotionFear) || above50(kEmotionSad) || above50(kEmotionShame) ? 371
                       : above50(kEmotionAnger) || above50(kEmotionJealous)                    ? 372
                                                                            : 370;
    StartPlan(goal, kPlanMetascript, action, 1, 0);
}

void PetSprite::GoalPlayFetch(PetGoalType* goal) {
    SwatOutThen(goal, kPlanPlayFetch, -1);
}

// Each round picks a stage from where the toy is, then a plan by chance and species. A swat that
// succeeds leads to another round, so the play goes on until the toy is held and used in stage 2
// or 3, or until failures use up the tries.
void PetSprite::GoalPlayWithSprite(PetGoalType* goal) {
    OrboSprite* target = goal->target;
    if (Ended(goal)) {
        if (!Succeeded(goal)) {
            RetryEnd(goal, true);
        } else if (goal->stage <= 1 || goal->plan.type == kPlanSwatSprite) {
            GoalNewAgain(goal);
        } else {
            DetachWithVelocity(10, 666);
            Done(goal);
        }
        return;
    }
    if (goal->status != kGoalNew)
        return;
    if (IsSpriteInStrongContainer1(target)) {
        Done(goal);
        return;
    }
    const bool dog = AmIADog();
    if (IsSpriteInContainer1(target))
        goal->stage = 0;
    else if (HoldsSprite(target))
        goal->stage = Roll() < 50 ? 2 : 3;
    else
        goal->stage = 1;
    switch (goal->stage) {
    case 0:
        StartPlan(goal, kPlanSwatSprite);
        break;
    case 1: {
        PetPlanName plan;
        // A target of size 100 is swatted every time, and a pom-pom in 90 of 100 rounds; the
        // remaining pom-poms fall through to the rules for ordinary toys. This comes before the
        // test for the cursor, so a large target held by it is swatted as well.
        if (target && (target->GetAdjValue(kAdjSize) == 100 ||
                       (target->GetAdjValue(kAdjKind) == kPomPomKind && Roll() < 90)))
            plan = kPlanSwatSprite;
        else if (IsSpriteBeingHeldByCursor1(target))
            plan = dog || Roll() >= 75 ? kPlanSnagHangFromSprite : kPlanSwatSprite;
        else if (dog)
            plan = Roll() < 25 ? kPlanSwatSprite : kPlanCaptureSprite;
        else
            plan = Roll() < 75 ? kPlanSwatSprite : kPlanStalkAttackSprite;
        StartPlan(goal, plan);
        break;
    }
    case 2: {
        int play;
        if (dog)
            play = Roll() < 50 ? 129 : 130;
        else if (IsThisAMse(target))
            play = Roll() < 75 ? 128 : 133;
        else
            play = (const int[]){129, 131, 132, 133}[XRand() % 4];
        StartPlan(goal, kPlanPlayWithCapturedSprite, play);
        break;
    }
    default: {
        OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
        // Kept on the goal and, after StartPlan, on the plan too, since StartPlan does not carry
        // the second sprite over.
        goal->second = cursor;
        StartPlan(goal, kPlanBringSpriteToSprite);
        goal->plan.second = cursor;
        break;
    }
    }
}

// Here tries is a switch, not a count: 0 rides, 1 swats. A failed ride turns into one swat half
// the time, provided no sprite holds the target; the swat ends the goal whether it succeeds or
// not.
void PetSprite::GoalRideOnSprite(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        StartPlan(goal, goal->tries != 0 ? kPlanSwatSprite : kPlanRideOnSprite);
    } else if (Ended(goal)) {
        if (!Succeeded(goal) && goal->tries == 0 && !GetSpriteHoldingSprite1(goal->target) &&
            Roll() < 50) {
            goal->tries = 1;
            GoalNewAgain(goal);
        } else {
            Done(goal);
        }
    }
}

// The ways out are tried in order. A cat not already jumping to the ceiling does so in 25 of 100
// cases. Outside adoption mode a quarter of the rest hide behind a shelf, if there is one the pet
// is not already overlapping; for such a cat that is about 19 in 100. Otherwise the pet just runs.
void PetSprite::GoalRunAwayFromSprite(PetGoalType* goal) {
    if (Ended(goal)) {
        RetryEnd(goal, true);
        return;
    }
    if (goal->status != kGoalNew)
        return;
    if (goal->target == this) {
        Done(goal);
        return;
    }
    if (AmIACat() && GetCurState() != kStateCatJumpToCeiling && Roll() < 25) {
        StartPlan(goal, kPlanJumpToCeiling);
        return;
    }
    if (petshell::InAdoptionMode()) {
        StartPlan(goal, kPlanRunAwayFromSprite, goal->p1);
        return;
    }
    OrboSprite* shelf = GetPenSprite(PenRole::Shelf);
    const int shelfID = shelf ? shelf->GetUniqueID() : -1;
    // Recorded even when the pet will run rather than hide; -1 stands for no shelf.
    goal->p2 = shelfID;
    const bool hide = shelf && !AmIOverlappingWithSprite1(shelf) && Roll() < 25;
    StartPlan(goal, hide ? kPlanHideBehindSprite : kPlanRunAwayFromSprite, goal->p1, shelfID);
}

void PetSprite::GoalScarePet(PetGoalType* goal) {
    Simple(goal, kPlanScarePet, true, goal->p1);
}

void PetSprite::GoalSharpenClawsOnSprite(PetGoalType* goal) {
    Simple(goal, kPlanSharpenClaws, true);
}

void PetSprite::GoalSitOnSprite(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        StartPlan(goal, kPlanSitOnSprite);
    } else if (Ended(goal)) {
        if (!Succeeded(goal) && goal->plan.stepIndex == 3)
            Done(goal); // it failed in its first step
        else
            RetryEnd(goal, false);
    }
}

// Stage 0 leads into sleep, stage 1 is the sleep itself and may repeat, stage 2 closes it. A
// success moves the goal on or repeats the stage; a failure at any stage ends it at once.
void PetSprite::GoalSleep(PetGoalType* goal) {
    if (Ended(goal)) {
        if (!Succeeded(goal) || goal->stage >= 2) {
            Done(goal);
            return;
        }
        if (goal->stage == 0) {
            // Settling may repeat: a dog moves on to sleep in 60 of 100 cases, any other pet in
            // 90, and otherwise stage 0 plays again.
            if (Roll() < (AmIADog() ? 60 : 90))
                goal->stage = 1;
        } else {
            const int energy = drives[kDriveEnergy].GetVal();
            const bool deep = goal->p1 == 1;
            const int rested = deep ? MapBiorhythmToRange(kDriveLiveliness, 90, 50)
                                    : MapBiorhythmToRange(kDriveLiveliness, 75, 40);
            if (energy > 90 || (energy < rested && Roll() < 50))
                goal->stage = 2;
        }
        GoalNewAgain(goal);
        return;
    }
    if (goal->status != kGoalNew)
        return;
    goal->noResume = 1;
    // Something held that passes this test is let go before sleep; other things stay held.
    if (IsThisAMse(dynamic_cast<OrboSprite*>(GetShiftSprite())))
        DetachSprites();
    OrboSprite* target = goal->target;
    // Sleeping on another sprite requires it to lie directly on the desktop. The stage test lets
    // the closing script run in stage 2, where this branch would otherwise put the goal back to
    // sleep.
    const bool onSprite = target && target != this &&
                          target->GetParent() == GetPenSprite(PenRole::Desktop) && goal->stage < 2;
    const bool deep = goal->p1 == 1;
    if (onSprite) {
        goal->stage = 1;
        StartPlan(goal, kPlanSleepOnSprite, deep ? 355 : 353, -1, goal->p3);
        return;
    }
    // With p2 at 1 the pet skips the settling script and sleeps at once, as it also does on top of
    // a sprite.
    if (goal->p2 == 1 && goal->stage == 0)
        goal->stage = 1;
    switch (goal->stage) {
    case 0:
        StartPlan(goal, kPlanMetascript, 350, 0, 0);
        break;
    case 1:
        StartPlan(goal, kPlanMetascript, deep ? 354 : 352, 0, goal->p3);
        break;
    default:
        StartPlan(goal, kPlanMetascript, 356, 0, 0);
        break;
    }
}

void PetSprite::GoalSleepTogether(PetGoalType* goal) {
    Simple(goal, kPlanSleepTogether, true, goal->p1, goal->p2);
}

void PetSprite::GoalSniffButt(PetGoalType* goal) {
    if (goal->status == kGoalNew && OtherHasSameRole(goal->target, kGoalSniffButt, goal->p1))
        goal->p1 = goal->p1 == 1 ? 0 : 1;
    Simple(goal, kPlanSniffButt, false, goal->p1);
}

void PetSprite::GoalSnubSprite(PetGoalType* goal) {
    Simple(goal, kPlanSnubSprite, true);
}

void PetSprite::GoalSprayed(PetGoalType* goal) {
    Simple(goal, kPlanSprayed, true, goal->p1, goal->p2);
}

void PetSprite::GoalSpraySprite(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        FetchFirstNew(goal, kPlanSpraySprite);
    } else if (Ended(goal)) {
        FetchFirstEnd(goal);
    }
}

void PetSprite::GoalSSBringProp(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        // A prop already in the mouth stays the prop: choosing afresh would pick up another.
        if (goal->p1 != 1 && !HoldsSprite(goal->target)) {
            OrboSprite* toys[stagequery::kMaxToys] = {};
            int count = GetNOrboByAdj(GetPenSprite(PenRole::Desktop), toys, stagequery::kMaxToys,
                                      kAdjType, 0, kTypeToy, -1);
            // A prop another of these goals is already after is not chosen twice: the two
            // goals would be one.
            count = static_cast<int>(std::remove_if(toys, toys + count,
                                                    [&](OrboSprite* toy) {
                                                        for (const PetGoalType& other : goals)
                                                            if (&other != goal &&
                                                                other.name == kGoalSSBringProp &&
                                                                other.target == toy)
                                                                return true;
                                                        return false;
                                                    }) -
                                     toys);
            OrboSprite* toy = count > 0 ? toys[XRand() % count] : nullptr;
            goal->target = toy;
            // The pick-up plan works on the plan's own target, which StartPlan does not update
            // from the goal.
            goal->plan.target = toy;
        }
        goal->stage = goal->p1 == 1 || HoldsSprite(goal->target) ? 1 : 0;
        if (goal->stage == 0)
            StartPlan(goal, kPlanPickUpSprite, 0, 0);
        else
            StartPlan(goal, kPlanSSBringProp, goal->p1);
    } else if (Ended(goal)) {
        EndFirstStage(*this, goal, false);
    }
}

void PetSprite::GoalSSIdle(PetGoalType* goal) {
    Simple(goal, kPlanSSIdle, false);
}

void PetSprite::GoalStalkAttackSprite(PetGoalType* goal) {
    Simple(goal, kPlanStalkAttackSprite, false);
}

void PetSprite::GoalStealToy(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        StartPlan(goal, kPlanStealToy);
        return;
    }
    if (!Ended(goal))
        return;
    const bool success = Succeeded(goal);
    // Over before the chewing is added, which may take slot 0.
    Done(goal);
    OrboSprite* toy = goal->target;
    if (!success && !IsSpriteBeingHeldByCursor1(toy))
        AddGoal(kGoalChewOnSprite, goal->priority, toy, this, -1, -1, -1);
}

void PetSprite::GoalSuckleSprite(PetGoalType* goal) {
    Simple(goal, kPlanSuckleSprite, false);
}

void PetSprite::GoalTossSprite(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        if (goal->p1 == 0) {
            goal->stage = 2; // a toss with no fetching
            StartPlan(goal, kPlanTossSprite, goal->p1);
            return;
        }
        FetchFirstNew(goal, kPlanTossSprite);
        // The fetch may have ended the goal or chosen an earlier stage, whose a1 belongs to
        // another plan; p1 goes in only when the toss itself was chosen.
        if (goal->status == kGoalNew && goal->stage == 2)
            goal->plan.a1 = goal->p1;
    } else if (Ended(goal)) {
        FetchFirstEnd(goal);
    }
}

// A training round waits in stage 0 and tries the trick in stage 1. The trick may ask for help:
// stage 2 swats something and stage 3 picks it up, both leading back to stage 1, while stage 4
// performs the trick. Stage 5 is the confused reaction. Stages 4 and 5 lead back to waiting, so
// training goes on for as long as the treat is held out.
void PetSprite::GoalTrainTricks(PetGoalType* goal) {
    if (Ended(goal)) {
        if (!Succeeded(goal) || !IsSpriteBeingHeldBySprite2(goal->target, goal->second)) {
            Done(goal); // failed, or the treat was let go
            return;
        }
        switch (goal->stage) {
        case 1:
            // Confusion costs one level each time it shows. With a level of 2 the pet mostly plays
            // confused twice before tricks go through, apart from the one roll in ten that gets
            // past the test.
            if (kiboInfo.trainConfusionLevel > 0 && Roll() < 90) {
                --kiboInfo.trainConfusionLevel;
                goal->stage = 5;
            } else if (goal->plan.a3 >= 1 && goal->plan.a3 <= 3) {
                goal->stage = goal->plan.a3 + 1;
            } else {
                Done(goal); // the trick found no way to start
                return;
            }
            break;
        case 4:
        case 5:
            goal->stage = 0;
            break;
        default:
            goal->stage = 1;
            break;
        }
        GoalNewAgain(goal);
        return;
    }
    if (goal->status != kGoalNew)
        return;
    goal->noResume = 1;
    switch (goal->stage) {
    case 0:
        // Clears what is pending about the trick for the first wait alone. Later waits keep it and
        // pass a rising tries to the waiting plan; a confused round sets tries back to 0, so the
        // wait after it starts clean.
        if (goal->tries == 0) {
            pendingTrickFlavour = 0;
            pendingTrickGesture = 0;
            pendingTrickAlternative = -1;
        }
        StartPlan(goal, kPlanTrickPreWait, goal->tries);
        ++goal->tries;
        break;
    case 1:
        // Guards the cast below: p3 is a plain number and may not name a trick at all.
        if (!IsTrickPlan(goal->p3)) {
            Done(goal); // no trick to perform
            return;
        }
        StartPlan(goal, static_cast<PetPlanName>(goal->p3), goal->p1, goal->p2, 0);
        // Cleared so that stages 2 to 4 aim at what this attempt finds, not at a sprite left from
        // an earlier one.
        targetSprite = nullptr;
        break;
    case 2:
        StartPlan(goal, kPlanSwatSprite);
        goal->plan.target = targetSprite.Get();
        break;
    case 3:
        StartPlan(goal, kPlanPickUpSprite, 0, 0);
        goal->plan.target = targetSprite.Get();
        break;
    case 4:
        // The same plan as in stage 1, told apart by the 3 in its third argument: this time it
        // performs instead of looking for a way to start.
        StartPlan(goal, static_cast<PetPlanName>(goal->p3), goal->p1, goal->p2, 3);
        goal->plan.target = targetSprite.Get();
        if (g_BannerSprite)
            g_BannerSprite->SetBannerToDisplayNow(13);
        break;
    default:
        StartPlan(goal, kPlanMetascript, 391, 0, 0);
        pendingTrickAlternative = -1;
        goal->tries = 0;
        if (g_BannerSprite)
            g_BannerSprite->SetBannerToDisplayNow(11);
        break;
    }
}

// Chooses its part by who has the toy: p1 is 1 when this pet holds it or is about to pick it up, 0
// when another sprite does. After a pick-up the next round finds this pet as the holder and starts
// tugging.
void PetSprite::GoalTugOnSprite(PetGoalType* goal) {
    OrboSprite* target = goal->target;
    if (Ended(goal)) {
        // A failure leads to another round just while the cursor holds the target, and these
        // rounds are not counted against a limit. Success in tugging itself, stage 2, ends the
        // goal.
        if (Succeeded(goal) ? goal->stage < 2 : IsSpriteBeingHeldByCursor1(target))
            GoalNewAgain(goal);
        else
            Done(goal);
        return;
    }
    if (goal->status != kGoalNew)
        return;
    if (IsSpriteInStrongContainer1(target)) {
        Done(goal);
    } else if (IsSpriteInContainer1(target)) {
        goal->stage = 0;
        StartPlan(goal, kPlanSwatSprite);
    } else if (OrboSprite* holder = GetSpriteHoldingSprite1(target)) {
        goal->p1 = holder == this ? 1 : 0;
        goal->stage = 2;
        StartPlan(goal, kPlanTugOnSprite, goal->p1);
    } else {
        goal->p1 = 1;
        goal->stage = 1;
        StartPlan(goal, kPlanPickUpSprite, 1, 0);
    }
}

// Built like the cat fight but with two stages: an ambush, skipped when p2 is 1, and then the
// wrestling, which ends the goal either way.
void PetSprite::GoalWrestlePet(PetGoalType* goal) {
    if (goal->status == kGoalNew) {
        goal->noResume = 1;
        if (goal->p2 == 1 && goal->stage == 0)
            goal->stage = 1;
        if (goal->stage == 0) {
            if (OtherHasSameRole(goal->target, kGoalWrestlePet, goal->p1)) {
                Done(goal); // both would lie in ambush
                return;
            }
            StartPlan(goal, kPlanAmbushPet, goal->p1, goal->p2);
        } else {
            StartPlan(goal, kPlanWrestlePet, goal->p1);
        }
    } else if (Ended(goal)) {
        // As in GoalCatFight, a2 at 1 reports contact and must have been written by the ambush as
        // it ran; an ambush that missed ends the goal.
        if (Succeeded(goal) && goal->stage == 0 && goal->plan.a2 == 1) {
            goal->stage = 1;
            GoalNewAgain(goal);
        } else {
            Done(goal);
        }
    }
}
