// The life of the active goal: handed to its handler when new or when its plan has ended,
// its plan advanced while it runs, deleted when done with a pause before the next one, and
// resumed when goal processing comes back on. Handlers, plans and this code call one another
// re-entrantly; a fixed depth keeps a goal that restarts at once from running away.

#include "pet/PetSprite.h"

#include "pet/CallDepth.h"
#include "pet/PetHandlerLists.h"
#include "pet/PetTrace.h"
#include "platform/Chance.h"

#include <cstdio>
#include <iterator>

namespace {

// Deeper than goals go by design: a goal's start, its plan's report, its end, the pause and
// the next goal's start within one frame are a handful of calls each.
constexpr int kMaxGoalDepth = 16;
constexpr int kNeedPriority = 99;
constexpr int kCursorNoPauseChance = 90;
// The tugging plan's step that waits while goal processing is off.
constexpr PlanStepIndex kTugWaitingStep = 65;

using GoalHandler = void (PetSprite::*)(PetGoalType*);

// The handler of each goal, from goal 1.
#define KIBO_GOAL_HANDLER(Name) &PetSprite::Goal##Name,
constexpr GoalHandler kGoalHandlers[] = {KIBO_PET_GOALS(KIBO_GOAL_HANDLER)};
#undef KIBO_GOAL_HANDLER
constexpr int kLastGoal = static_cast<int>(std::size(kGoalHandlers));
static_assert(kLastGoal == kFirstBreedGoal - 1);

const char* StatusWord(int status) {
    switch (status) {
    case kGoalNew:
        return "starts";
    case kGoalPlanSucceeded:
        return "succeeded";
    case kGoalPlanFailed:
        return "failed";
    case kGoalDone:
        return "ends";
    default:
        return "is handled";
    }
}

// A plan record as a new goal starts it.
void ResetPlan(PetPlanType& plan, const PetGoalType& goal) {
    plan = PetPlanType();
    plan.target = goal.target;
    plan.second = goal.second;
}

} // namespace

void PetSprite::UpdateGoals() {
    // 1.
    if (!goalProcessing)
        return;
    // Too deep: whatever is left waits for the next frame, and every further call of this
    // frame returns at once so that the calls unwinding do not start the chain again.
    if (itsGoalsDeferredFrame == frameCounter)
        return;
    if (itsGoalDepth >= kMaxGoalDepth) {
        itsGoalsDeferredFrame = frameCounter;
        PetTraceAbout(this, "goal %s left to the next frame with status %d",
                      PetGoalLabel(goals[0].name).c_str(), goals[0].status);
        return;
    }
    CallDepth depth(itsGoalDepth);

    // 2. A lowered wish regains its rank once it is active; an empty list gets new goals,
    // whose addition into slot 0 runs the goals itself.
    if (goals[0].name != kGoalNone && (goals[0].priority == 60 || goals[0].priority == 50)) {
        goals[0].priority = 75;
        PetTraceAbout(this, "goal %s regains 75", PetGoalLabel(goals[0].name).c_str());
    }
    if (goals[0].name == kGoalNone) {
        GenerateNewGoal();
        if (goals[0].name == kGoalNone)
            return;
    }

    // 3.
    if (goals[0].status == kGoalNew) {
        ResetPlan(goals[0].plan, goals[0]);
    } else if (goals[0].status == kGoalSuspended) {
        PetGoalType& goal = goals[0];
        goal.status = kGoalRunning;
        if (goal.plan.pendingStep != -1)
            goal.plan.stepIndex = goal.plan.pendingStep;
        goal.plan.control = kPlanGoToPending;
        PetTraceAbout(this, "goal %s resumes at step index %d", PetGoalLabel(goal.name).c_str(),
                      goal.plan.stepIndex);
    }
    // 4. A new goal or an ended plan goes to the goal's handler.
    if (goals[0].status != kGoalRunning) {
        const int name = goals[0].name;
        PetTraceAbout(this, "goal %s %s", PetGoalLabel(name).c_str(), StatusWord(goals[0].status));
        if (name >= 1 && name <= kLastGoal)
            (this->*kGoalHandlers[name - 1])(&goals[0]);
        PrintOutGoals();
    }
    // 5. The handler may have changed slot 0 altogether: it is looked at afresh.
    if (goals[0].status == kGoalNew) {
        goals[0].status = kGoalRunning;
        const PetGoalType& goal = goals[0];
        PetTraceAbout(this, "goal %s stage %d runs plan %s (%d, %d, %d, %d)",
                      PetGoalLabel(goal.name).c_str(), goal.stage,
                      PetPlanLabel(goal.plan.type).c_str(), goal.plan.a1, goal.plan.a2,
                      goal.plan.a3, goal.plan.a4);
    }
    // 6.
    if (goals[0].status == kGoalDone) {
        const PetGoalName finished = goals[0].name;
        PetTraceAbout(this, "goal %s is done", PetGoalLabel(finished).c_str());
        DeleteGoal(0, true);
        if (GetShiftBall() != MapFromUBall(3))
            DetachSprites();
        if (finished != kGoalPause && MaybeAddPauseGoal())
            return; // the pause's own addition has run the goals
        UpdateGoals();
    } else if (goals[0].status == kGoalRunning) {
        UpdatePlan(&goals[0].plan);
    }
}

void PetSprite::PlanSuccess() {
    CleanUpAfterPreviousGoal();
    goals[0].status = kGoalPlanSucceeded;
    UpdateGoals();
}

void PetSprite::PlanFailure() {
    CleanUpAfterPreviousGoal();
    goals[0].status = kGoalPlanFailed;
    UpdateGoals();
}

void PetSprite::SetPlanStepStatus(PetPlanStatus status) {
    PetTraceAbout(this, "step status %d", static_cast<int>(status));
    NoteMisdirectedReport(status);
    goals[0].plan.control = status;
    UpdateGoals();
}

// A report from the body (no plan handler on the stack) for another step than the one whose
// verb began the body's chain of states. While goal processing is off (a tug, a toy fight) a
// report reaches no plan: turning processing on again sets the active step's status itself.
void PetSprite::NoteMisdirectedReport(PetPlanStatus status) {
    if ((status != kPlanStepSucceeded && status != kPlanStepFailed) || itsPlanDepth > 0 ||
        chainOrigin.plan == kPlanNone || !goalProcessing)
        return;
    const PetPlanType& plan = goals[0].plan;
    if (plan.type == chainOrigin.plan && plan.stepIndex / 4 == chainOrigin.step)
        return;
    ++misdirectedReports;
    char text[160];
    std::snprintf(text, sizeof text, "status %d of %s step %d reached %s step %d",
                  static_cast<int>(status), PetPlanNameText(chainOrigin.plan), chainOrigin.step,
                  PetPlanNameText(plan.type), plan.stepIndex / 4);
    lastMisdirectedReport = text;
}

void PetSprite::SetGoalProcessing(vlbool on) {
    if (on == goalProcessing)
        return;
    goalProcessing = on;
    PetTraceAbout(this, "goal processing %s", on ? "on" : "off");
    if (!on)
        return;
    const PetGoalType& active = goals[0];
    const PetPlanName type = active.plan.type;
    // A tug or a toy fight interrupted: it went well when the pet still holds something.
    if (type == kPlanDefendToy || type == kPlanStealToy ||
        (type == kPlanTugOnSprite && active.plan.stepIndex == kTugWaitingStep)) {
        SetPlanStepStatus(GetShiftSprite() ? kPlanStepSucceeded : kPlanStepFailed);
    } else if (active.noResume) {
        DeleteGoal(0, true);
        UpdateGoals();
    } else {
        SetPlanStepStatus(kPlanGoToPending);
    }
}

vlbool PetSprite::MaybeAddPauseGoal() {
    const PetGoalType& next = goals[0];
    if (next.priority >= kNeedPriority)
        return false;
    switch (next.name) {
    case kGoalGreetUser:
    case kGoalFaceToFace:
    case kGoalRunAwayFromSprite:
    case kGoalSuckleSprite:
    case kGoalTugOnSprite:
    case kGoalStalkAttackSprite:
        return false;
    default:
        break;
    }
    OrboSprite* cursor = GetPenSprite(PenRole::Cursor);
    if (cursor && (next.target == cursor || next.second == cursor) &&
        XRand() % 100 < kCursorNoPauseChance)
        return false;
    AddGoal(kGoalPause, kNeedPriority, this, this, -1, -1, -1);
    return true;
}

void PetSprite::CleanUpAfterPreviousGoal() {
    SetShuffleSprite(nullptr, kShuffleNone);
    hidingBehind = nullptr;
    if (carriedPet)
        DetachSprites();
}
