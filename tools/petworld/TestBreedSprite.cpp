#include "tools/petworld/TestBreedSprite.h"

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
