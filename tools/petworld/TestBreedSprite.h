#pragma once
// A breed for the headless world and the tests: the dog's or cat's species content as it
// is, the species' base breed table, and hooks a test uses to record calls and to make plans report
// their steps as a case asks. Derive from it to override anything else.

#include "pet/PetHandlerLists.h"
#include "pet/PetSprite.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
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
    // The species' base breed table, so the pet voices its sounds through the species'
    // overlays; the signature action (596) is each breed's own, which no species script holds.
    int MapBreedUAction(UAction action) override;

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

    // ---- scripted goals -------------------------------------------------------------------
    // What a scripted goal's handler makes of its goal when the plan has ended.
    enum class GoalEnd { Done, NewAgain };
    // A goal handler as a case asks: a new goal starts plan, with the goal's p1 to p3 as the
    // plan's first three arguments, and is marked not worth resuming when noResume is set;
    // when the plan has ended the goal is done or new again (and the goals run at once).
    struct GoalScript {
        PetPlanName plan = kPlanNone;
        bool noResume = false;
        GoalEnd onSuccess = GoalEnd::Done;
        GoalEnd onFailure = GoalEnd::Done;
    };
    void ScriptGoal(PetGoalName name, GoalScript script) {
        itsGoalScripts[name] = script;
    }
    // The script of every goal without one of its own.
    void ScriptEveryGoal(GoalScript script) {
        itsEveryGoal = script;
    }
    // Every goal runs one plan that succeeds after that many frames, and is then done.
    void EndEveryGoalAfter(int frames);
#define KIBO_SCRIPTED_GOAL(Name) void Goal##Name(PetGoalType* goal) override;
    KIBO_PET_GOALS(KIBO_SCRIPTED_GOAL)
#undef KIBO_SCRIPTED_GOAL

    // ---- answers of operations built later ------------------------------------------------
    // ---- goal handlers ----
    std::optional<bool> meetsFinickiness; // MeetFoodFinickinessRequirement
    vlbool MeetFoodFinickinessRequirement(OrboSprite* food) override;

    // Each answers as set; unset, the pet's own operation answers.
    std::optional<bool> asleep;                                 // AreWeAsleep
    std::optional<std::set<const OrboSprite*>> trainableTreats; // IsThisATrainableTreat
    std::optional<bool> childOfEveryPet;                        // AmIAChildToYou
    std::map<int, int> biorhythmAnswers; // MapBiorhythmToRange by drive, whatever the range
    // Whether a new wish wins against one already waiting as it does for the program's breeds
    // (unset, the pet class's answer: never).
    bool weighsWishesAsBreeds = false;
    vlbool WouldIRatherBeDoing(PetGoalName newGoal, OrboSprite* newTarget, OrboSprite* newSecond,
                               int requests, PetGoalName oldGoal, OrboSprite* oldTarget,
                               OrboSprite* oldSecond) override;
    vlbool AreWeAsleep() override;
    vlbool IsThisATrainableTreat(OrboSprite* sprite) override;
    vlbool AmIAChildToYou(OrboSprite* other) override;
    int MapBiorhythmToRange(PetBiorhythm drive, int from, int to) override;

    // Every event pushed to the pet, before its own handling.
    struct PushedEvent {
        EventName name = kEventNone;
        OrboSprite* subject = nullptr;
        OrboSprite* object = nullptr;
        int16_t value = -1;
    };
    std::vector<PushedEvent> pushedEvents;
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object,
                   int16_t value) override;

    // ---- learning ----
    // While scriptVerbs is set, the step verbs enter no body state: each records its call
    // ("<Verb> <arguments>", sprites by name) and reports the step's status at once, the
    // next of its verbReports or else defaultVerbReport (kPlanRunning: no report, the step
    // goes on). The looks and attachments the plans use are recorded as well; an attachment
    // is only recorded.
    bool scriptVerbs = false;
    std::map<std::string, std::deque<PetPlanStatus>> verbReports;
    PetPlanStatus defaultVerbReport = kPlanStepSucceeded;
    void LocomoteToSprite1(OrboSprite* sprite) override;
    void LocomoteToPoint2(int x, int y) override;
    void SkidorJumpDockToSprite2(OrboSprite* sprite, UAction action) override;
    void BounceDockToSprite2(OrboSprite* sprite, int dockBall) override;
    void BounceToRotation1(int angle) override;
    void PlayUAction4(UAction action, vlbool flag, OrboSprite* sprite, OrboSprite* sprite2,
                      vlbool reset) override;
    void DropSprite2(UAction action, OrboSprite* where) override;
    void PickUpSprite4(OrboSprite* sprite, UAction action, OrboSprite* holder, vlbool eat) override;
    void PounceOnSprite1(OrboSprite* sprite) override;
    void SwatSprite1(OrboSprite* sprite) override;
    void JumpToEdgeAndClimb2(EdgeName edge, vlbool skipFacingCheck) override;
    void WaitAndWatchSprite3(OrboSprite* sprite, UAction action, vlbool flag) override;
    void EatFromHand0() override;
    void LookAtSprite1(OrboSprite* sprite) override;
    void AttachSprite(OrboSprite* sprite, int petSphere, E3DToyAttach mode, int spriteSphere,
                      OrboSprite* partner, vlbool flag) override;
    void DetachSprites() override;
    // ---- plans A to C ----
    void BounceContactDockToSprite2(OrboSprite* sprite, UAction action) override;
    void CarryPetDockToPet1(OrboSprite* pet) override;
    void CatFight2(OrboSprite* pet, vlbool leader) override;
    void CatMoment0() override;
    void JumpToClosestEdgeAndClimb0() override;
    // Sets the neutral posture the script engine reports as current.
    void SetCurrentNeutral(int32_t neutral) {
        GetQueues().GetRunState().currentNeutral = neutral;
    }
    // ---- plans defendToy to investigateSprite ----
    // Plans whose handlers do nothing, as stand-ins did: a test sees the engine and the goals
    // alone.
    std::set<int> quietPlans;
    void EatCapturedSprite0() override;
    void EatDrinkFromBowl1(OrboSprite* bowl) override;
    void EnterPetDoor0() override;
    void BeContactedBySprite4(OrboSprite* partner, int contactValue, UAction action,
                              vlbool planMode) override;
    void InBasket3(OrboSprite* basket, vlbool jumpIn, vlbool endPeek) override;
    void TugOfWarWithSprite1(OrboSprite* sprite) override;
    // ---- plans sleepOnSprite to wrestlePet ----
    void BlendDockToSprite1(OrboSprite* sprite) override;
    void BounceDockToSpriteHeldBySprite2(OrboSprite* sprite, OrboSprite* holder) override;
    void BeSprayedBySprite3(OrboSprite* sprite, UAction action, vlbool wetFur) override;
    void CatStalkSprite1(OrboSprite* sprite) override;
    void PreStalkSprite1(OrboSprite* sprite) override;
    void SnagPounceOnSprite1(OrboSprite* sprite) override;
    void SniffButt1(OrboSprite* pet) override;
    void StealToyFromSprite1(OrboSprite* sprite) override;
    void SuckleSprite1(OrboSprite* sprite) override;
    void ThrowSprite1(UAction action) override;
    void TossSpriteWithPet2(OrboSprite* sprite, OrboSprite* pet) override;
    void UserTugSprite1(OrboSprite* sprite) override;
    void WrestlePet2(OrboSprite* pet, vlbool leader) override;
    // ---- plans jumpToCeiling to sitOnSprite ----
    void BePaintedBySprite1(OrboSprite* sprite) override;
    void GimmeSpace0() override;
    void JumpToCeiling1(OrboSprite* sprite) override;
    void JumpToSprite2(OrboSprite* sprite, EdgeName edge) override;
    void LookAroundAtToys1(UAction action) override;
    void MountSprite1(OrboSprite* pet) override;
    void NipAtPet2(OrboSprite* pet, vlbool leader) override;
    void PlayDogAction4(int action, vlbool lookAt, OrboSprite* sprite,
                        OrboSprite* sprite2) override;
    void PlayMaltoUAction4(UAction talk, UAction listen, vlbool flag, OrboSprite* partner) override;
    void RideOnSprite1(OrboSprite* sprite) override;
    void SitOnSprite1(OrboSprite* sprite) override;

private:
    // Records a scripted verb and reports its step.
    void ScriptedVerb(const std::string& call);

    // Runs the plan by its script; false when the plan type has none.
    bool RunScriptedPlan(PetPlanType* plan);
    // Handles the goal by its script; false when neither it nor every goal has one.
    bool RunScriptedGoal(PetGoalType* goal);

    EType itsKind = kTypeDog;
    std::map<int, PlanScript> itsPlanScripts;
    std::map<int, GoalScript> itsGoalScripts;
    std::optional<GoalScript> itsEveryGoal;
};
