#pragma once
// A breed for the headless world and the tests: the dog's or cat's species content as it
// is, no breed actions, and hooks a test uses to record calls and to make plans report
// their steps as a case asks. Derive from it to override anything else.

#include "pet/PetHandlerLists.h"
#include "pet/PetSprite.h"

#include <map>
#include <string>
#include <vector>

class TestBreedSprite : public PetSprite {
public:
    // How one step of a scripted plan ends: its status (kPlanStepSucceeded or
    // kPlanStepFailed), reported after that many frames of the step (0: by its entry, at once).
    struct StepReport {
        PetPlanStatus status = kPlanStepSucceeded;
        int afterFrames = 0;
    };
    // A plan whose steps end as listed; the last entry repeats when repeatLast is set,
    // otherwise the plan succeeds after the last step.
    struct PlanScript {
        std::vector<StepReport> steps;
        bool repeatLast = false;
    };

    // Sets the pet up from the species content ("\KboFiles\Dog\Dog.crd" and its scripts).
    // The kind must be set first (SetKind).
    void InitBreedSprite(int16_t uniqueID, const char* name, vlbool cameOutByItself) override;
    void InitPersonalityBiorhythms() override { Record("InitPersonalityBiorhythms"); }
    // The species scripts hold no breed actions.
    int MapBreedUAction(UAction) override { return -1; }

    void SetKind(EType kind) { itsKind = kind; }

    // ---- recording ----------------------------------------------------------------------
    void Record(const std::string& call) { calls.push_back(call); }
    std::vector<std::string> calls;

    // What the pet hands the script engine, recorded (and still pushed) while this is set:
    // "stored <action>", "layered <action> repeat <n> layer <n>", "reset <type>".
    bool recordPushes = false;
    int PushStoredAction(int32_t action, int scriptIndex, vlbool ignored = false) override;
    void PushLayeredAction(int32_t action, int scriptIndex, int repeat, int layer,
                           int32_t baseFrame) override;
    void ResetStack(int type, int maxFrames) override;

    // Body-state handlers record "DoPet<Name> enter" and "... exit" while this is set.
    bool recordStates = false;
#define KIBO_RECORDED_STATE(Name) void DoPet##Name(vlbool enter, vlbool exit) override;
    KIBO_PET_STATES(KIBO_RECORDED_STATE)
#undef KIBO_RECORDED_STATE

    // ---- scripted plans -------------------------------------------------------------------
    void ScriptPlan(PetPlanName type, PlanScript script) {
        itsPlanScripts[type] = script;
    }
#define KIBO_SCRIPTED_PLAN(Name) void Plan##Name(PetPlanType* plan) override;
    KIBO_PET_PLANS(KIBO_SCRIPTED_PLAN)
#undef KIBO_SCRIPTED_PLAN

private:
    // Runs the plan by its script; false when the plan type has none.
    bool RunScriptedPlan(PetPlanType* plan);

    EType itsKind = kTypeDog;
    std::map<int, PlanScript> itsPlanScripts;
};
