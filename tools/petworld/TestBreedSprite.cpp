#include "tools/petworld/TestBreedSprite.h"

#include "pet/BreedBaseTables.h"

#include <algorithm>
#include <cstdio>
#include <string>

void TestBreedSprite::InitBreedSprite(int16_t uniqueID, const char* name, vlbool cameOutByItself) {
    Record("InitBreedSprite");
    const bool dog = itsKind == kTypeDog;
    InitPetSprite(
        uniqueID, name, itsKind, dog ? "\\KboFiles\\Dog\\Dog.crd" : "\\KboFiles\\Cat\\Cat.crd",
        dog ? "\\KboFiles\\Dog\\Dog.scp" : "\\KboFiles\\Cat\\Cat.scp", nullptr, cameOutByItself);
}

int TestBreedSprite::MapBreedUAction(UAction action) {
    if (action == BreedBaseTables::kLast)
        return -1;
    return itsKind == kTypeDog ? BreedBaseTables::DogBase(action)
                               : BreedBaseTables::CatBase(action);
}

int TestBreedSprite::PushStoredAction(int32_t action, int scriptIndex, vlbool ignored) {
    if (recordPushes)
        Record("stored " + std::to_string(action));
    return PetSprite::PushStoredAction(action, scriptIndex, ignored);
}

void TestBreedSprite::PushLayeredAction(int32_t action, int scriptIndex, int repeat, int layer,
                                        int32_t baseFrame) {
    if (recordPushes)
        Record("layered " + std::to_string(action) + " repeat " + std::to_string(repeat) +
               " layer " + std::to_string(layer));
    PetSprite::PushLayeredAction(action, scriptIndex, repeat, layer, baseFrame);
}

void TestBreedSprite::ResetStack(int type, int maxFrames) {
    if (recordPushes)
        Record("reset " + std::to_string(type));
    PetSprite::ResetStack(type, maxFrames);
}

#define KIBO_RECORDED_STATE(Name)                                                                  \
    void TestBreedSprite::DoPet##Name(vlbool enter, vlbool exit) {                                 \
        if (recordStates && (enter || exit))                                                       \
            Record(std::string("DoPet" #Name) + (enter ? " enter" : " exit"));                     \
        PetSprite::DoPet##Name(enter, exit);                                                       \
    }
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
    const auto found = itsPlanScripts.find(plan->type);
    if (found == itsPlanScripts.end())
        return false;
    const PlanScript& script = found->second;
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    const int step = plan->stepIndex / 4;
    const int phase = plan->stepIndex % 4;
    const int count = static_cast<int>(script.steps.size());
    if (!script.repeatLast && step >= count) {
        Record("PlanSuccess " + std::string(PetPlanNameText(type)));
        PlanSuccess();
        return true;
    }
    const StepReport& report = script.steps[std::min(step, count - 1)];
    char what[96];
    std::snprintf(what, sizeof what, "%s step %d phase %d", PetPlanNameText(type), step, phase);
    Record(what);
    if ((phase == kPhaseEntered && report.afterFrames == 0) ||
        (phase == kPhaseRunning && report.afterFrames > 0 &&
         plan->framesInStep >= report.afterFrames))
        SetPlanStepStatus(report.status);
    FinishPlanStep(plan, type);
    return true;
}

// ---- scripted goals -------------------------------------------------------------------------

#define KIBO_SCRIPTED_GOAL(Name)                                                                   \
    void TestBreedSprite::Goal##Name(PetGoalType* goal) {                                          \
        if (!RunScriptedGoal(goal))                                                                \
            PetSprite::Goal##Name(goal);                                                           \
    }
KIBO_PET_GOALS(KIBO_SCRIPTED_GOAL)
#undef KIBO_SCRIPTED_GOAL

void TestBreedSprite::EndEveryGoalAfter(int frames) {
    // One scripted plan stands for every goal's own.
    constexpr PetPlanName kStandIn = kPlanMaltoscript;
    ScriptPlan(kStandIn, {{{kPlanStepSucceeded, frames}}});
    ScriptEveryGoal({kStandIn});
}

bool TestBreedSprite::RunScriptedGoal(PetGoalType* goal) {
    const auto found = itsGoalScripts.find(goal->name);
    const GoalScript* script = found != itsGoalScripts.end() ? &found->second
                               : itsEveryGoal                ? &*itsEveryGoal
                                                             : nullptr;
    if (!script)
        return false;
    const std::string name = PetGoalNameText(goal->name);
    switch (goal->status) {
    case kGoalNew:
        Record("goal " + name + " new");
        goal->plan.type = script->plan;
        goal->plan.a1 = goal->p1;
        goal->plan.a2 = goal->p2;
        goal->plan.a3 = goal->p3;
        if (script->noResume)
            goal->noResume = 1;
        return true;
    case kGoalPlanSucceeded:
    case kGoalPlanFailed: {
        const bool success = goal->status == kGoalPlanSucceeded;
        Record("goal " + name + (success ? " succeeded" : " failed"));
        if ((success ? script->onSuccess : script->onFailure) == GoalEnd::Done) {
            goal->status = kGoalDone;
        } else {
            goal->status = kGoalNew;
            UpdateGoals();
        }
        return true;
    }
    default:
        return true;
    }
}

// ---- answers of operations built later ----------------------------------------------------------

vlbool TestBreedSprite::AreWeAsleep() {
    return asleep ? *asleep : PetSprite::AreWeAsleep();
}

// ---- goal handlers ----
vlbool TestBreedSprite::MeetFoodFinickinessRequirement(OrboSprite* food) {
    return meetsFinickiness ? *meetsFinickiness : PetSprite::MeetFoodFinickinessRequirement(food);
}

vlbool TestBreedSprite::IsThisATrainableTreat(OrboSprite* sprite) {
    return trainableTreats ? trainableTreats->count(sprite) > 0
                           : PetSprite::IsThisATrainableTreat(sprite);
}

vlbool TestBreedSprite::AmIAChildToYou(OrboSprite* other) {
    return childOfEveryPet ? *childOfEveryPet : PetSprite::AmIAChildToYou(other);
}

int TestBreedSprite::MapBiorhythmToRange(PetBiorhythm drive, int from, int to) {
    const auto found = biorhythmAnswers.find(drive);
    return found != biorhythmAnswers.end() ? found->second
                                           : PetSprite::MapBiorhythmToRange(drive, from, to);
}

void TestBreedSprite::PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                                int16_t value) {
    pushedEvents.push_back({event, subject, object, value});
    PetSprite::PushEvent(event, subject, object, value);
}
