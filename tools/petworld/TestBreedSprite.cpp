/*
 * Puts a recording and scripting layer between the pet engine and PetSprite. An override notes its
 * call in the shared calls list, answers from a test's script or set value, or passes the work on
 * to PetSprite; several do more than one of these. For a scripted goal, the goal handler fills in
 * the goal's plan, the plan handler reports its steps, and the goal handler then meets the plan's
 * success or failure and closes or renews the goal. Step verbs form a second, separate layer: with
 * scriptVerbs set, PetSprite's own plan handlers can run while the verbs they call are only
 * simulated.
 */
#include "tools/petworld/TestBreedSprite.h"

#include "breeds/common/WishRule.h"
#include "pet/BreedBaseTables.h"

#include <algorithm>
#include <cstdio>
#include <string>

// The kind is read here to choose the content paths, so a later SetKind changes MapBreedUAction's
// table but not the content already asked for. A kind other than kTypeDog gets the cat's.
void TestBreedSprite::InitBreedSprite(int16_t uniqueID, const char* name, vlbool cameOutByItself) {
    Record("InitBreedSprite");
    const bool dog = itsKind == kTypeDog;
    InitPetSprite(
        uniqueID, name, itsKind, dog ? "\\KboFiles\\Dog\\Dog.crd" : "\\KboFiles\\Cat\\Cat.crd",
        dog ? "\\KboFiles\\Dog\\Dog.scp" : "\\KboFiles\\Cat\\Cat.scp", nullptr, cameOutByItself);
}

int TestBreedSprite::MapBreedUAction(UAction action) {
    // This action gets -1 for both kinds, before either species' table is asked.
    if (action == BreedBaseTables::kLast)
        return -1;
    return itsKind == kTypeDog ? BreedBaseTables::DogBase(action)
                               : BreedBaseTables::CatBase(action);
}

// The record is made before the push, so it stands ahead of anything PetSprite records while
// pushing. The script index isn't part of the text.
int TestBreedSprite::PushStoredAction(int32_t action, int scriptIndex, vlbool ignored) {
    if (recordPushes)
        Record("stored " + std::to_string(action));
    return PetSprite::PushStoredAction(action, scriptIndex, ignored);
}

// Action 12 with repeat 2 on layer 1 is recorded as "layered 12 repeat 2 layer 1"; the script
// index and the base frame are passed on but not recorded.
void TestBreedSprite::PushLayeredAction(int32_t action, int scriptIndex, int repeat, int layer,
                                        int32_t baseFrame) {
    if (recordPushes)
        Record("layered " + std::to_string(action) + " repeat " + std::to_string(repeat) +
               " layer " + std::to_string(layer));
    PetSprite::PushLayeredAction(action, scriptIndex, repeat, layer, baseFrame);
}

// Only the type is recorded. A test that cares about maxFrames has to override this itself.
void TestBreedSprite::ResetStack(int type, int maxFrames) {
    if (recordPushes)
        Record("reset " + std::to_string(type));
    PetSprite::ResetStack(type, maxFrames);
}

// Calls with neither flag set leave no record, so the list shows the changes of state and not each
// frame spent in one. If both flags are set, the text says " enter". PetSprite's handler runs in
// every case.
#define KIBO_RECORDED_STATE(Name)                                                                  \
    void TestBreedSprite::DoPet##Name(vlbool enter, vlbool exit) {                                 \
        if (recordStates && (enter || exit))                                                       \
            Record(std::string("DoPet" #Name) + (enter ? " enter" : " exit"));                     \
        PetSprite::DoPet##Name(enter, exit);                                                       \
    }
// The header declares its overrides from the same list, so a state added to the list gets its
// declaration and its definition together.
KIBO_PET_STATES(KIBO_RECORDED_STATE)
#undef KIBO_RECORDED_STATE

#define KIBO_SCRIPTED_PLAN(Name)                                                                   \
    void TestBreedSprite::Plan##Name(PetPlanType* plan) {                                          \
        if (!RunScriptedPlan(plan))                                                                \
            PetSprite::Plan##Name(plan);                                                           \
    }
KIBO_PET_PLANS(KIBO_SCRIPTED_PLAN)
#undef KIBO_SCRIPTED_PLAN

bool TestBreedSprite::RunScriptedPlan(PetPlanType* plan) {
    // Quiet plans come before scripts: returning true keeps PetSprite's handler from running too,
    // and the plan gets no record, no step status and no change of control.
    if (quietPlans.count(plan->type))
        return true;
    const auto found = itsPlanScripts.find(plan->type);
    if (found == itsPlanScripts.end())
        return false;
    const PlanScript& script = found->second;
    // The type is copied before any status is reported, so FinishPlanStep below gets the type
    // whose script was run, even if plan->type has changed by then.
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    // Each step takes four values of stepIndex, one for each phase: stepIndex 9 is step 2, phase
    // 1.
    const int step = plan->stepIndex / 4;
    const int phase = plan->stepIndex % 4;
    const int count = static_cast<int>(script.steps.size());
    // With two steps and no repeatLast, stepIndex 8 gives step 2, which is past the list, so the
    // plan succeeds without reaching FinishPlanStep. An empty list without repeatLast succeeds on
    // the first call.
    if (!script.repeatLast && step >= count) {
        Record("PlanSuccess " + std::string(PetPlanNameText(type)));
        PlanSuccess();
        return true;
    }
    // The clamp matters only for repeatLast: with two entries, step 5 uses entry 1. Otherwise the
    // check above has already kept step below count.
    const StepReport& report = script.steps[std::min(step, count - 1)];
    char what[96];
    std::snprintf(what, sizeof what, "%s step %d phase %d", PetPlanNameText(type), step, phase);
    // Recorded on every call that gets this far, not once a phase, so a step that waits several
    // frames in one phase repeats the same text.
    Record(what);
    // The two cases exclude each other. With afterFrames 0 the status is reported in the entered
    // phase; with 3, running calls at framesInStep 1 and 2 report nothing and the one at 3 does.
    // The >= also catches a count that has passed the number.
    if ((phase == kPhaseEntered && report.afterFrames == 0) ||
        (phase == kPhaseRunning && report.afterFrames > 0 &&
         plan->framesInStep >= report.afterFrames))
        SetPlanStepStatus(report.status);
    // This runs whether or not a status was reported, and after the report, so that FinishPlanStep
    // sees a status set in this same call.
    FinishPlanStep(plan, type);
    return true;
}

// ---- scripted goals -------------------------------------------------------------------------

#define KIBO_SCRIPTED_GOAL(Name)                                                                   \
    void TestBreedSprite::Goal##Name(PetGoalType* goal) {                                          \
        if (!RunScriptedGoal(goal))                                                                \
            PetSprite::Goal##Name(goal);                                                           \
    }
// A goal handler falls back to PetSprite only when RunScriptedGoal finds no script, so after
// ScriptEveryGoal none of these handlers reaches PetSprite.
KIBO_PET_GOALS(KIBO_SCRIPTED_GOAL)
#undef KIBO_SCRIPTED_GOAL

void TestBreedSprite::EndEveryGoalAfter(int frames) {
    // One scripted plan stands for every goal's own.
    constexpr PetPlanName kStandIn = kPlanMaltoscript;
    // From the outside in, the braces are the PlanScript, its list of steps and one StepReport.
    // This replaces a script set earlier for the same plan type.
    ScriptPlan(kStandIn, {{{kPlanStepSucceeded, frames}}});
    // Only the plan is given, so both endings keep their default, Done. A goal with a script from
    // ScriptGoal still follows its own.
    ScriptEveryGoal({kStandIn});
}

// Called again as the goal's status moves on: once to choose the plan, later to judge how it
// ended. A goal's own script wins over the one for every goal.
bool TestBreedSprite::RunScriptedGoal(PetGoalType* goal) {
    const auto found = itsGoalScripts.find(goal->name);
    const GoalScript* script = found != itsGoalScripts.end() ? &found->second
                               : itsEveryGoal                ? &*itsEveryGoal
                                                             : nullptr;
    if (!script)
        return false;
    const std::string name = PetGoalNameText(goal->name);
    switch (goal->status) {
    // Only the plan's type and arguments are filled in here; the goal's status is left as it is.
    case kGoalNew:
        Record("goal " + name + " new");
        goal->plan.type = script->plan;
        goal->plan.a1 = goal->p1;
        goal->plan.a2 = goal->p2;
        goal->plan.a3 = goal->p3;
        // The mark is set but never cleared here, so a script without noResume leaves the goal's
        // present value alone.
        if (script->noResume)
            goal->noResume = 1;
        return true;
    case kGoalPlanSucceeded:
    case kGoalPlanFailed: {
        const bool success = goal->status == kGoalPlanSucceeded;
        Record("goal " + name + (success ? " succeeded" : " failed"));
        // Success and failure each have their own ending, so a script can, for example, finish a
        // goal that succeeded and start one that failed afresh.
        if ((success ? script->onSuccess : script->onFailure) == GoalEnd::Done) {
            goal->status = kGoalDone;
        } else {
            // The status must be new before UpdateGoals runs, or the goals would be updated with
            // this one still marked as ended. The ending was recorded above, so it comes before
            // whatever the update records.
            goal->status = kGoalNew;
            UpdateGoals();
        }
        return true;
    }
    // In its other statuses a scripted goal needs nothing done, but the answer is still true:
    // false would hand the goal to PetSprite's handler midway.
    default:
        return true;
    }
}

// ---- answers of operations built later ----------------------------------------------------------

vlbool TestBreedSprite::WouldIRatherBeDoing(PetGoalName newGoal, OrboSprite* newTarget,
                                            OrboSprite* newSecond, int requests,
                                            PetGoalName oldGoal, OrboSprite* oldTarget,
                                            OrboSprite* oldSecond) {
    // The breeds' rule takes the pet itself as well as both wishes; the arguments keep the same
    // order on either path.
    if (weighsWishesAsBreeds)
        return breed::WouldRatherBeDoing(*this, newGoal, newTarget, newSecond, requests, oldGoal,
                                         oldTarget, oldSecond);
    return PetSprite::WouldIRatherBeDoing(newGoal, newTarget, newSecond, requests, oldGoal,
                                          oldTarget, oldSecond);
}

// The test is whether a value is set, not what it is: asleep set to false answers "awake" and
// doesn't fall through to PetSprite. The other optional answers work the same way.
vlbool TestBreedSprite::AreWeAsleep() {
    return asleep ? *asleep : PetSprite::AreWeAsleep();
}

// ---- goal handlers ----
vlbool TestBreedSprite::MeetFoodFinickinessRequirement(OrboSprite* food) {
    return meetsFinickiness ? *meetsFinickiness : PetSprite::MeetFoodFinickinessRequirement(food);
}

// Sprites are matched by pointer. A set that is present but empty means no sprite is a trainable
// treat, while an unset one leaves the question to PetSprite.
vlbool TestBreedSprite::IsThisATrainableTreat(OrboSprite* sprite) {
    return trainableTreats ? trainableTreats->count(sprite) > 0
                           : PetSprite::IsThisATrainableTreat(sprite);
}

// A set answer ignores other, so it holds for whichever sprite is asked about.
vlbool TestBreedSprite::AmIAChildToYou(OrboSprite* other) {
    return childOfEveryPet ? *childOfEveryPet : PetSprite::AmIAChildToYou(other);
}

// A set answer is returned as it stands and isn't fitted to the range: 80 stays 80 even when the
// caller asks for 0 to 10.
int TestBreedSprite::MapBiorhythmToRange(PetBiorhythm drive, int from, int to) {
    const auto found = biorhythmAnswers.find(drive);
    return found != biorhythmAnswers.end() ? found->second
                                           : PetSprite::MapBiorhythmToRange(drive, from, to);
}

// Kept whatever recordPushes says. Adding the event before PetSprite handles it keeps the list in
// order when that handling pushes further events.
void TestBreedSprite::PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                                int16_t value) {
    pushedEvents.push_back({event, subject, object, value});
    PetSprite::PushEvent(event, subject, object, value);
}

// ---- learning ----------------------------------------------------------------------------------

namespace {

// A verb may be called without a sprite, so null gets a name of its own and the record keeps its
// number of words.
std::string NameOf(const OrboSprite* sprite) {
    return sprite ? sprite->GetSName() : "none";
}

} // namespace

// The verb is the text up to the first space and is the key into verbReports: "LocomoteToPoint2 10
// 20" looks up "LocomoteToPoint2". A call without arguments has no space, and substr then takes
// the whole text.
void TestBreedSprite::ScriptedVerb(const std::string& call) {
    Record(call);
    const std::string verb = call.substr(0, call.find(' '));
    PetPlanStatus status = defaultVerbReport;
    // Each call uses up one report. With a single kPlanStepFailed queued, the first call fails and
    // the second gets defaultVerbReport, since an emptied queue counts as none.
    if (auto found = verbReports.find(verb); found != verbReports.end() && !found->second.empty()) {
        status = found->second.front();
        found->second.pop_front();
    }
    // A queued kPlanRunning is used up without a report, so a step can be held open: running,
    // running, succeeded reports on the third call.
    if (status != kPlanRunning)
        SetPlanStepStatus(status);
}

// Expands to several statements with a return among them, so it has to be the last thing in a void
// method. Only one argument is evaluated: base when verbs aren't scripted, call when they are. The
// call text must begin with the verb's name and a space, or be the name alone, for verbReports to
// match.
#define KIBO_SCRIPTED_VERB(call, base)                                                             \
    if (!scriptVerbs) {                                                                            \
        base;                                                                                      \
        return;                                                                                    \
    }                                                                                              \
    ScriptedVerb(call)

void TestBreedSprite::LocomoteToSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("LocomoteToSprite1 " + NameOf(sprite), PetSprite::LocomoteToSprite1(sprite));
}

void TestBreedSprite::LocomoteToPoint2(int x, int y) {
    KIBO_SCRIPTED_VERB("LocomoteToPoint2 " + std::to_string(x) + " " + std::to_string(y),
                       PetSprite::LocomoteToPoint2(x, y));
}

void TestBreedSprite::SkidorJumpDockToSprite2(OrboSprite* sprite, UAction action) {
    KIBO_SCRIPTED_VERB("SkidorJumpDockToSprite2 " + NameOf(sprite) + " " + std::to_string(action),
                       PetSprite::SkidorJumpDockToSprite2(sprite, action));
}

void TestBreedSprite::BounceDockToSprite2(OrboSprite* sprite, int dockBall) {
    KIBO_SCRIPTED_VERB("BounceDockToSprite2 " + NameOf(sprite) + " " + std::to_string(dockBall),
                       PetSprite::BounceDockToSprite2(sprite, dockBall));
}

void TestBreedSprite::BounceToRotation1(int angle) {
    KIBO_SCRIPTED_VERB("BounceToRotation1 " + std::to_string(angle),
                       PetSprite::BounceToRotation1(angle));
}

// The record holds the action and the first sprite; flag, sprite2 and reset reach only PetSprite.
void TestBreedSprite::PlayUAction4(UAction action, vlbool flag, OrboSprite* sprite,
                                   OrboSprite* sprite2, vlbool reset) {
    KIBO_SCRIPTED_VERB("PlayUAction4 " + std::to_string(action) + " " + NameOf(sprite),
                       PetSprite::PlayUAction4(action, flag, sprite, sprite2, reset));
}

void TestBreedSprite::DropSprite2(UAction action, OrboSprite* where) {
    KIBO_SCRIPTED_VERB("DropSprite2 " + std::to_string(action) + " " + NameOf(where),
                       PetSprite::DropSprite2(action, where));
}

// Neither the holder nor eat is recorded, so a test can't tell from calls whether the sprite was
// picked up to be eaten.
void TestBreedSprite::PickUpSprite4(OrboSprite* sprite, UAction action, OrboSprite* holder,
                                    vlbool eat) {
    KIBO_SCRIPTED_VERB("PickUpSprite4 " + NameOf(sprite) + " " + std::to_string(action),
                       PetSprite::PickUpSprite4(sprite, action, holder, eat));
}

void TestBreedSprite::PounceOnSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("PounceOnSprite1 " + NameOf(sprite), PetSprite::PounceOnSprite1(sprite));
}

void TestBreedSprite::SwatSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("SwatSprite1 " + NameOf(sprite), PetSprite::SwatSprite1(sprite));
}

void TestBreedSprite::JumpToEdgeAndClimb2(EdgeName edge, vlbool skipFacingCheck) {
    KIBO_SCRIPTED_VERB("JumpToEdgeAndClimb2 " + std::to_string(edge),
                       PetSprite::JumpToEdgeAndClimb2(edge, skipFacingCheck));
}

void TestBreedSprite::WaitAndWatchSprite3(OrboSprite* sprite, UAction action, vlbool flag) {
    KIBO_SCRIPTED_VERB("WaitAndWatchSprite3 " + NameOf(sprite) + " " + std::to_string(action),
                       PetSprite::WaitAndWatchSprite3(sprite, action, flag));
}

void TestBreedSprite::EatFromHand0() {
    KIBO_SCRIPTED_VERB("EatFromHand0", PetSprite::EatFromHand0());
}

// ---- plans A to C ----

void TestBreedSprite::BounceContactDockToSprite2(OrboSprite* sprite, UAction action) {
    KIBO_SCRIPTED_VERB("BounceContactDockToSprite2 " + NameOf(sprite) + " " +
                           std::to_string(action),
                       PetSprite::BounceContactDockToSprite2(sprite, action));
}

void TestBreedSprite::CarryPetDockToPet1(OrboSprite* pet) {
    KIBO_SCRIPTED_VERB("CarryPetDockToPet1 " + NameOf(pet), PetSprite::CarryPetDockToPet1(pet));
}

// The role is written as a word, so the two sides of a fight can be told apart: "CatFight2 Rex
// leads" on one pet, "CatFight2 Tom follows" on the other.
void TestBreedSprite::CatFight2(OrboSprite* pet, vlbool leader) {
    KIBO_SCRIPTED_VERB("CatFight2 " + NameOf(pet) + (leader ? " leads" : " follows"),
                       PetSprite::CatFight2(pet, leader));
}

void TestBreedSprite::CatMoment0() {
    KIBO_SCRIPTED_VERB("CatMoment0", PetSprite::CatMoment0());
}

void TestBreedSprite::JumpToClosestEdgeAndClimb0() {
    KIBO_SCRIPTED_VERB("JumpToClosestEdgeAndClimb0", PetSprite::JumpToClosestEdgeAndClimb0());
}

// ---- plans defendToy to investigateSprite ----

void TestBreedSprite::EatCapturedSprite0() {
    KIBO_SCRIPTED_VERB("EatCapturedSprite0", PetSprite::EatCapturedSprite0());
}

void TestBreedSprite::EatDrinkFromBowl1(OrboSprite* bowl) {
    KIBO_SCRIPTED_VERB("EatDrinkFromBowl1 " + NameOf(bowl), PetSprite::EatDrinkFromBowl1(bowl));
}

void TestBreedSprite::EnterPetDoor0() {
    KIBO_SCRIPTED_VERB("EnterPetDoor0", PetSprite::EnterPetDoor0());
}

// Recorded in the order partner, contact value, action; planMode is left out.
void TestBreedSprite::BeContactedBySprite4(OrboSprite* partner, int contactValue, UAction action,
                                           vlbool planMode) {
    KIBO_SCRIPTED_VERB("BeContactedBySprite4 " + NameOf(partner) + " " +
                           std::to_string(contactValue) + " " + std::to_string(action),
                       PetSprite::BeContactedBySprite4(partner, contactValue, action, planMode));
}

// jumpIn is written as 1 or 0, whatever nonzero value the caller passed; endPeek isn't recorded.
void TestBreedSprite::InBasket3(OrboSprite* basket, vlbool jumpIn, vlbool endPeek) {
    KIBO_SCRIPTED_VERB("InBasket3 " + NameOf(basket) + " " + std::to_string(jumpIn ? 1 : 0),
                       PetSprite::InBasket3(basket, jumpIn, endPeek));
}

void TestBreedSprite::TugOfWarWithSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("TugOfWarWithSprite1 " + NameOf(sprite),
                       PetSprite::TugOfWarWithSprite1(sprite));
}

// ---- plans jumpToCeiling to wrestlePet ----

void TestBreedSprite::BePaintedBySprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("BePaintedBySprite1 " + NameOf(sprite),
                       PetSprite::BePaintedBySprite1(sprite));
}

void TestBreedSprite::BlendDockToSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("BlendDockToSprite1 " + NameOf(sprite),
                       PetSprite::BlendDockToSprite1(sprite));
}

// Both names are recorded, the sprite first and its holder second, with "none" for either that is
// null.
void TestBreedSprite::BounceDockToSpriteHeldBySprite2(OrboSprite* sprite, OrboSprite* holder) {
    KIBO_SCRIPTED_VERB("BounceDockToSpriteHeldBySprite2 " + NameOf(sprite) + " " + NameOf(holder),
                       PetSprite::BounceDockToSpriteHeldBySprite2(sprite, holder));
}

void TestBreedSprite::BeSprayedBySprite3(OrboSprite* sprite, UAction action, vlbool wetFur) {
    KIBO_SCRIPTED_VERB("BeSprayedBySprite3 " + NameOf(sprite) + " " + std::to_string(action),
                       PetSprite::BeSprayedBySprite3(sprite, action, wetFur));
}

void TestBreedSprite::CatStalkSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("CatStalkSprite1 " + NameOf(sprite), PetSprite::CatStalkSprite1(sprite));
}

void TestBreedSprite::PreStalkSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("PreStalkSprite1 " + NameOf(sprite), PetSprite::PreStalkSprite1(sprite));
}

void TestBreedSprite::SnagPounceOnSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("SnagPounceOnSprite1 " + NameOf(sprite),
                       PetSprite::SnagPounceOnSprite1(sprite));
}

void TestBreedSprite::SniffButt1(OrboSprite* pet) {
    KIBO_SCRIPTED_VERB("SniffButt1 " + NameOf(pet), PetSprite::SniffButt1(pet));
}

void TestBreedSprite::StealToyFromSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("StealToyFromSprite1 " + NameOf(sprite),
                       PetSprite::StealToyFromSprite1(sprite));
}

void TestBreedSprite::SuckleSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("SuckleSprite1 " + NameOf(sprite), PetSprite::SuckleSprite1(sprite));
}

void TestBreedSprite::GimmeSpace0() {
    KIBO_SCRIPTED_VERB("GimmeSpace0", PetSprite::GimmeSpace0());
}

void TestBreedSprite::JumpToCeiling1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("JumpToCeiling1 " + NameOf(sprite), PetSprite::JumpToCeiling1(sprite));
}

void TestBreedSprite::JumpToSprite2(OrboSprite* sprite, EdgeName edge) {
    KIBO_SCRIPTED_VERB("JumpToSprite2 " + NameOf(sprite) + " " + std::to_string(edge),
                       PetSprite::JumpToSprite2(sprite, edge));
}

void TestBreedSprite::LookAroundAtToys1(UAction action) {
    KIBO_SCRIPTED_VERB("LookAroundAtToys1 " + std::to_string(action),
                       PetSprite::LookAroundAtToys1(action));
}

void TestBreedSprite::MountSprite1(OrboSprite* pet) {
    KIBO_SCRIPTED_VERB("MountSprite1 " + NameOf(pet), PetSprite::MountSprite1(pet));
}

void TestBreedSprite::NipAtPet2(OrboSprite* pet, vlbool leader) {
    KIBO_SCRIPTED_VERB("NipAtPet2 " + NameOf(pet) + (leader ? " leads" : " follows"),
                       PetSprite::NipAtPet2(pet, leader));
}

void TestBreedSprite::PlayDogAction4(int action, vlbool lookAt, OrboSprite* sprite,
                                     OrboSprite* sprite2) {
    KIBO_SCRIPTED_VERB("PlayDogAction4 " + std::to_string(action) + " " + NameOf(sprite),
                       PetSprite::PlayDogAction4(action, lookAt, sprite, sprite2));
}

// Only the talk action and the partner are recorded; listen and flag are not.
void TestBreedSprite::PlayMaltoUAction4(UAction talk, UAction listen, vlbool flag,
                                        OrboSprite* partner) {
    KIBO_SCRIPTED_VERB("PlayMaltoUAction4 " + std::to_string(talk) + " " + NameOf(partner),
                       PetSprite::PlayMaltoUAction4(talk, listen, flag, partner));
}

void TestBreedSprite::RideOnSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("RideOnSprite1 " + NameOf(sprite), PetSprite::RideOnSprite1(sprite));
}

void TestBreedSprite::SitOnSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("SitOnSprite1 " + NameOf(sprite), PetSprite::SitOnSprite1(sprite));
}

void TestBreedSprite::ThrowSprite1(UAction action) {
    KIBO_SCRIPTED_VERB("ThrowSprite1 " + std::to_string(action), PetSprite::ThrowSprite1(action));
}

void TestBreedSprite::TossSpriteWithPet2(OrboSprite* sprite, OrboSprite* pet) {
    KIBO_SCRIPTED_VERB("TossSpriteWithPet2 " + NameOf(sprite) + " " + NameOf(pet),
                       PetSprite::TossSpriteWithPet2(sprite, pet));
}

void TestBreedSprite::UserTugSprite1(OrboSprite* sprite) {
    KIBO_SCRIPTED_VERB("UserTugSprite1 " + NameOf(sprite), PetSprite::UserTugSprite1(sprite));
}

void TestBreedSprite::WrestlePet2(OrboSprite* pet, vlbool leader) {
    KIBO_SCRIPTED_VERB("WrestlePet2 " + NameOf(pet) + (leader ? " leads" : " follows"),
                       PetSprite::WrestlePet2(pet, leader));
}

#undef KIBO_SCRIPTED_VERB

// A look isn't a step verb: it reports no status and uses up no verbReports entry, and PetSprite
// carries it out even while verbs are scripted.
void TestBreedSprite::LookAtSprite1(OrboSprite* sprite) {
    if (scriptVerbs)
        Record("LookAtSprite1 " + NameOf(sprite));
    PetSprite::LookAtSprite1(sprite);
}

// While verbs are scripted nothing is really attached, so a test can't expect the pet to hold the
// sprite afterwards. The record has the sprite and the pet's sphere, and no step status is
// reported.
void TestBreedSprite::AttachSprite(OrboSprite* sprite, int petSphere, E3DToyAttach mode,
                                   int spriteSphere, OrboSprite* partner, vlbool flag) {
    if (!scriptVerbs) {
        PetSprite::AttachSprite(sprite, petSphere, mode, spriteSphere, partner, flag);
        return;
    }
    Record("AttachSprite " + NameOf(sprite) + " " + std::to_string(petSphere));
}

// Unlike AttachSprite, this is carried out as well as recorded, so sprites attached before
// scriptVerbs was set still go through PetSprite's detaching.
void TestBreedSprite::DetachSprites() {
    if (scriptVerbs)
        Record("DetachSprites");
    PetSprite::DetachSprites();
}
