/*
 * Turns the pet's outgoing calls into lines of text through Record, so that a test can compare a
 * whole reaction with a list of strings. Recording leaves the pet's state alone, apart from the
 * to-do list, the purr level and, when keepGoals is set, the first goal slot. The questions are
 * answered from public members, which a test sets before it runs a pass, and from the goals and
 * positions that sprites have at the time of the call. Sprites get into the text through Name and
 * goal values through Values, so a change to either alters the strings the tests expect.
 */
#pragma once
// A test breed for the events and petting: it records what they ask of goals, learning,
// relationships and the body, and answers the questions they put (how the pet feels about
// a sprite, how familiar it is, where things are) as a case sets them.

#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/TestBreedSprite.h"

#include <cmath>
#include <map>
#include <string>

class EventBreed : public TestBreedSprite {
public:
    // Null is tested first. A goal of the pet towards itself then reads "greetUser 75 self self",
    // and a relationship goal without a second sprite reads "Relationship Tom - 1 2 forced".
    std::string Name(const OrboSprite* s) const {
        if (!s)
            return "-";
        return s == this ? "self" : s->GetSName();
    }
    static std::string Values(int p1, int p2, int p3) {
        return std::to_string(p1) + " " + std::to_string(p2) + " " + std::to_string(p3);
    }

    // ---- recorded: goals and the to-do list --------------------------------------------
    void AddGoal(PetGoalName name, int priority, OrboSprite* target, OrboSprite* second, int p1,
                 int p2, int p3) override {
        Record("AddGoal " + std::string(PetGoalNameText(name)) + " " + std::to_string(priority) +
               " " + Name(target) + " " + Name(second) + " " + Values(p1, p2, p3));
        // Only slot 0 is written, so a second goal replaces the first whatever its priority, and
        // the slot's plan keeps what it had.
        if (keepGoals) {
            goals[0].name = name;
            goals[0].priority = priority;
            goals[0].target = target;
            goals[0].second = second;
            goals[0].p1 = p1;
            goals[0].p2 = p2;
            goals[0].p3 = p3;
        }
    }
    void ToDoListAddGoal(int weight, PetGoalName name, int priority, OrboSprite* target,
                         OrboSprite* second, int p1, int p2, int p3) override {
        // The line is recorded before the room check below, so a candidate beyond kToDo still
        // shows in the calls although the list drops it. The weight comes first in the text, the
        // priority after the goal's name.
        Record("ToDo " + std::to_string(weight) + " " + PetGoalNameText(name) + " " +
               std::to_string(priority) + " " + Name(target) + " " + Name(second) + " " +
               Values(p1, p2, p3));
        if (toDoCount < kToDo)
            toDo[toDoCount++] = ToDoEntry{weight, name, priority, target, second, p1, p2, p3};
    }
    void ResetToDoList() override {
        Record("ResetToDoList");
        toDoCount = 0;
    }
    void AddGoalFromToDoList(vlbool force) override {
        Record(std::string("AddGoalFromToDoList ") + (force ? "true" : "false"));
    }
    void AddPetRelationshipGoal(OrboSprite* other, OrboSprite* second, RelationshipName relation,
                                EventName event, vlbool forced) override {
        // Relation and event are written as numbers, so renumbering either enum changes the
        // expected strings. An unforced goal simply ends after the event, without a "false".
        Record("Relationship " + Name(other) + " " + Name(second) + " " +
               std::to_string(static_cast<int>(relation)) + " " +
               std::to_string(static_cast<int>(event)) + (forced ? " forced" : ""));
    }
    void DeleteAllGoalsWithSprite(OrboSprite* sprite, vlbool force) override {
        // The goal slots are not touched, so a target found empty later was not emptied by this
        // call.
        Record("DeleteAllGoalsWithSprite " + Name(sprite) + (force ? " true" : " false"));
    }
    void DeleteAllEmotionsWithSprite(OrboSprite* sprite) override {
        Record("DeleteAllEmotionsWithSprite " + Name(sprite));
    }
    void DeleteAllGoalsBeyondIndex(int slot, vlbool force) override {
        Record("DeleteAllGoalsBeyondIndex " + std::to_string(slot) + (force ? " true" : " false"));
    }
    vlbool MaybeAddPauseGoal() override {
        Record("MaybeAddPauseGoal");
        return false;
    }
    void PrintOutGoals() override { Record("PrintOutGoals"); }
    void SetPlanStepStatus(PetPlanStatus status) override {
        Record("SetPlanStepStatus " + std::to_string(static_cast<int>(status)));
    }
    void DeleteGoal(int slot, vlbool print) override {
        Record("DeleteGoal " + std::to_string(slot) + (print ? " true" : " false"));
    }
    // Empty and unrecorded, so goals that a test puts into the slots are not worked on here when
    // the world steps.
    void UpdateGoals() override {}

    // ---- recorded: learning, the body and sounds ---------------------------------------
    void LearnTrick(vlbool reward) override {
        Record(std::string("LearnTrick ") + (reward ? "true" : "false"));
    }
    void HandleDisciplined(OrboSprite* thing, OrboSprite* by) override {
        Record("HandleDisciplined " + Name(thing) + " " + Name(by));
    }
    void LearnGeneralBehavior(GeneralBehaviorName behavior, vlbool reward, vlbool small) override {
        Record("LearnGeneralBehavior " + std::to_string(behavior) + (reward ? " true" : " false") +
               (small ? " true" : " false"));
    }
    void GotPlayedWith() override { Record("GotPlayedWith"); }
    void DetachSprites() override { Record("DetachSprites"); }
    void DetachWithVelocity(int speed, int angle) override {
        Record("DetachWithVelocity " + std::to_string(speed) + " " + std::to_string(angle));
    }
    void HandlePetNearby(OrboSprite* pet) override { Record("HandlePetNearby " + Name(pet)); }
    void PushUAction(UAction action) override { Record("UAction " + std::to_string(action)); }
    void PushCatAction(int action) override { Record("CatAction " + std::to_string(action)); }
    void PushDogAction(int action) override { Record("DogAction " + std::to_string(action)); }
    void MapAndPlayPetSound(PetSoundType sound) override {
        Record("PetSound " + std::to_string(sound));
    }
    void SetPurring(PurrLevel level) override {
        Record("Purr " + std::to_string(level));
        // The level is kept as well as recorded, so later reads of purrLevel see the change.
        purrLevel = level;
    }
    void LookAtUser() override { Record("LookAtUser"); }
    void LookForward() override { Record("LookForward"); }
    void LookAtRandomPoint() override { Record("LookAtRandomPoint"); }
    void EyesNormal() override { Record("EyesNormal"); }
    void EyesClosed() override { Record("EyesClosed"); }
    void EyesPleased() override { Record("EyesPleased"); }
    void EyesWideOpen() override { Record("EyesWideOpen"); }
    void EyesSad() override { Record("EyesSad"); }
    void ResetEyelids() override { Record("ResetEyelids"); }

    // ---- answered ------------------------------------------------------------------------
    bool keepGoals = false; // AddGoal also makes the goal the active one

    vlbool IFeelOKAbout(OrboSprite* sprite) override {
        // Presence in the map decides, not the stored bool: an id set to false is uneasy too. A
        // null sprite is looked up as -1.
        return !uneasy.count(sprite ? sprite->GetUniqueID() : -1);
    }
    std::map<int16_t, bool> uneasy;

    // Familiarity by id (a record is made at 100 when none is set); fear by id.
    AttitudeType* GetAttitudeTowardsSprite(OrboSprite* sprite, vlbool) override {
        // One attitude object serves all sprites. Each call overwrites its familiarity and returns
        // the same address, so a result has to be used before the next call. The flag is ignored,
        // and the map gains no entry for an unknown id.
        const int16_t id = sprite ? sprite->GetUniqueID() : -1;
        const auto found = familiarity.find(id);
        attitude.familiarity = found == familiarity.end() ? 100 : found->second;
        return &attitude;
    }
    std::map<int16_t, int> familiarity;
    AttitudeType attitude;
    int GetEmotionValueTowardsSprite(EmotionName name, OrboSprite* sprite) override {
        // Fear is the only emotion a case can set. The others read 0, as does fear of a sprite
        // without an entry.
        if (name != kEmotionFear)
            return 0;
        const auto found = fear.find(sprite ? sprite->GetUniqueID() : -1);
        return found == fear.end() ? 0 : found->second;
    }
    std::map<int16_t, int> fear;
    RelationshipName GetRelationshipTowardsPet(OrboSprite*) override { return relationship; }
    RelationshipName relationship = kRelationshipBuddy;

    // The answers of the body utilities, from where things are on the stage.
    int GetDistanceToSprite1(OrboSprite* sprite) override {
        // The distance runs between the centres of the draw rectangles and is rounded: 30 across
        // and 40 down give 50. A null sprite gives 0, the same as one centred exactly on the pet.
        if (!sprite)
            return 0;
        const XTPoint<int> a = GetDrawRect().Center();
        const XTPoint<int> b = sprite->GetDrawRect().Center();
        return static_cast<int>(std::lround(std::hypot(a.x - b.x, a.y - b.y)));
    }
    vlbool IsSpriteBeingHeldByCursor1(OrboSprite* sprite) override {
        return sprite && GetHeldByCursor(sprite);
    }
    OrboSprite* GetWhatThisSpriteIsHolding1(OrboSprite* sprite) override {
        // Only the cursor can be found holding something. For a pet or a toy the answer is null,
        // even if it carries a sprite.
        return IsPenSprite(sprite, PenRole::Cursor) ? Get1OrboByGrabbing() : nullptr;
    }
    OrboSprite* GetSpriteHoldingSprite1(OrboSprite* sprite) override {
        return GetSpriteHoldingThis(sprite);
    }
    vlbool IsUserHoldingBrush() override {
        OrboSprite* held = Get1OrboByGrabbing();
        return held && held->GetAdjValue(kAdjKind) == 4;
    }
    vlbool IsSpriteInStrongContainer1(OrboSprite*) override { return false; }
    vlbool MeetFoodFinickinessRequirement(OrboSprite* food) override {
        Record("MeetFoodFinickinessRequirement " + Name(food));
        return finickySatisfied;
    }
    bool finickySatisfied = true;
    vlbool WouldIRatherBeDoing(PetGoalName, OrboSprite*, OrboSprite*, int, PetGoalName, OrboSprite*,
                               OrboSprite*) override {
        return ratherBasket;
    }
    bool ratherBasket = true;
    vlbool IsPetInAnAlignmentGoal(PetSprite*) override { return aligning; }
    bool aligning = false;
    void GetPetGoalInfo5(OrboSprite* pet, PetGoalName* goal, PetPlanName* plan,
                         OrboSprite** planTarget, OrboSprite** planSecond) override {
        // A null sprite and a sprite that is no pet both fail the cast, and the four outputs are
        // then still written, as none or null. For a pet only slot 0 is read, and both sprites
        // come from its plan, not from the goal itself.
        auto* other = dynamic_cast<PetSprite*>(pet);
        *goal = other ? other->goals[0].name : kGoalNone;
        *plan = other ? other->goals[0].plan.type : kPlanNone;
        *planTarget = other ? other->goals[0].plan.target.Get() : nullptr;
        *planSecond = other ? other->goals[0].plan.second.Get() : nullptr;
    }
    // The first goal slot that matches, as the goal list answers it.
    PetGoalType* GetCurrentGoalOf(PetGoalName name, OrboSprite* target, OrboSprite* second,
                                  int least) override {
        // kGoalNone as the name and null as a sprite match anything, but an empty slot never
        // matches. Slot order decides, not priority: with priorities 50 and 80 in slots 0 and 1
        // and a least of 40, slot 0 is returned. The pointer leads into goals, so writing through
        // it changes the goal.
        for (PetGoalType& goal : goals)
            if (goal.name != kGoalNone && (name == kGoalNone || goal.name == name) &&
                (!target || goal.target.Get() == target) &&
                (!second || goal.second.Get() == second) && goal.priority >= least)
                return &goal;
        return nullptr;
    }

    // The species' spheres as the petting reads them: none is -1, the body has 67 spheres,
    // the face spheres are 30 to 34, the mouth 31, and 20 and 21 are the two it ignores.
    int MapFromUBall(UBall ball) override {
        // Balls 10 to 14 move up by 20, so 11 gives 31, the same sphere as 3. Numbers without a
        // case map to themselves, 5 to 5. Ball 29 gives 67, one past the last of 67 spheres
        // counted from 0.
        switch (ball) {
        case 0:
            return -1;
        case 3:
            return 31;
        case 20:
            return 65;
        case 21:
            return 66;
        case 29:
            return 67;
        default:
            return ball >= 10 && ball <= 14 ? 20 + ball : ball;
        }
    }
    // The offset keeps neutrals apart from the spheres: neutral 2 is 102, while the special cases
    // above stop at 67.
    int MapFromUNeutral(UNeutral neutral) override { return 100 + neutral; }
};
