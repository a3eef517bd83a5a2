/*
 * Replaces a pet's virtual operations so that a test can read what the code under test asked for
 * and decide what it is told. The recording overrides turn their arguments into one
 * space-separated line for Record and stop there, except UpdateCordixFileStuff, which goes on to
 * the base class. The answering overrides return what public fields hold, so a case sets those
 * before it runs the pet. Cases compare recorded lines as whole strings, so the wording and order
 * of the parts must stay stable.
 */
#pragma once
// A test breed for the drives, the per-frame handlers and the mind record: it records what
// they ask of operations that other parts of the pet carry out (goals, events, emotions,
// verbs, sounds, layers) and answers the few questions they put, as a case sets them.

#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/TestBreedSprite.h"

#include <map>
#include <string>

class MindBreed : public TestBreedSprite {
public:
    static constexpr int kMouthSphere = 31;

    // Tests null first and then identity, so the pet itself reads "self" whatever it is called,
    // while other sprites appear under their own names.
    std::string Name(const OrboSprite* s) const {
        if (!s)
            return "-";
        return s == this ? "self" : s->GetSName();
    }

    // ---- recorded ------------------------------------------------------------------------
    void AddGoal(PetGoalName name, int priority, OrboSprite* target, OrboSprite* second, int p1,
                 int p2, int p3) override {
        // Eating from the bowl at 99 with unused parameters gives "AddGoal eat 99 Bowl Bowl -1 -1
        // -1".
        Record("AddGoal " + std::string(PetGoalNameText(name)) + " " + std::to_string(priority) +
               " " + Name(target) + " " + Name(second) + " " + std::to_string(p1) + " " +
               std::to_string(p2) + " " + std::to_string(p3));
    }
    void GenerateNewGoal() override { Record("GenerateNewGoal"); }
    // The last argument is left out of the line, so two events that differ only there are recorded
    // alike.
    void PushEvent(EventName event, OrboSprite* subject, OrboSprite* object, int16_t) override {
        Record("PushEvent " + std::to_string(static_cast<int>(event)) + " " + Name(subject) + " " +
               Name(object));
    }
    void AddPetRelationshipGoal(OrboSprite* other, OrboSprite* second, RelationshipName relation,
                                EventName event, vlbool forced) override {
        Record("AddPetRelationshipGoal " + Name(other) + " " + Name(second) + " " +
               std::to_string(static_cast<int>(relation)) + " " +
               std::to_string(static_cast<int>(event)) + " " + std::to_string(forced));
    }
    void CleanUpAfterTugging(vlbool report) override {
        Record(std::string("CleanUpAfterTugging ") + (report ? "true" : "false"));
    }
    void DeleteAllGoalsWithSprite(OrboSprite* sprite, vlbool force) override {
        Record("DeleteAllGoalsWithSprite " + Name(sprite) + (force ? " true" : " false"));
    }
    void DeleteAllEmotionsWithSprite(OrboSprite* sprite) override {
        Record("DeleteAllEmotionsWithSprite " + Name(sprite));
    }
    void DeleteAllGoalsBeyondIndex(int slot, vlbool force) override {
        Record("DeleteAllGoalsBeyondIndex " + std::to_string(slot) + (force ? " true" : " false"));
    }
    void LookForward() override { Record("LookForward"); }
    void DetachSprites() override { Record("DetachSprites"); }
    void MapAndPlayPetSound(PetSoundType type) override {
        Record("PetSound " + std::to_string(type));
    }
    void PushLayeredUAction(UAction action, int layer, int mode) override {
        Record("Layered " + std::to_string(action) + " " + std::to_string(layer) + " " +
               std::to_string(mode));
    }
    // Recorded before the base call, so this line stands ahead of anything the base class records
    // itself.
    void UpdateCordixFileStuff(Cordix* working, Cordix* breed, Cordix* young) override {
        Record("UpdateCordixFileStuff");
        TestBreedSprite::UpdateCordixFileStuff(working, breed, young);
    }
    void InitPetAttitudeMemory() override { Record("InitPetAttitudeMemory"); }
    void InitTrickMemory() override { Record("InitTrickMemory"); }
    void InitGeneralBehaviorMemory() override { Record("InitGeneralBehaviorMemory"); }

    // ---- answered ------------------------------------------------------------------------
    vlbool AreWeAsleep() override { return asleep; }
    vlbool asleep = false;

    // Whether a goal of at least this priority is on the list.
    PetGoalType* GetCurrentGoalOf(PetGoalName, OrboSprite*, OrboSprite*, int least) override {
        // Slot 0 stands in for a match whatever goal or sprites were asked for, so only null or
        // not null carries meaning. The bound is inclusive: with topPriority 75, asking for 75
        // finds a goal and asking for 76 finds none.
        return topPriority >= least ? &goals[0] : nullptr;
    }
    int topPriority = 0;

    // The relationship towards each pet by its id; none without an entry.
    AttitudeType* GetAttitudeTowardsSprite(OrboSprite* sprite, vlbool) override {
        const auto found = relationships.find(sprite ? sprite->GetUniqueID() : -1);
        if (found == relationships.end())
            return nullptr;
        // One shared object serves all pets, so a later call changes what an earlier returned
        // pointer shows. Only the relationship is replaced; the other fields keep what the case
        // put there.
        answer.relationship = found->second;
        return &answer;
    }
    std::map<int16_t, int> relationships;
    AttitudeType answer;

    // Only the first adjective is recorded and the variable arguments are not read. The request is
    // recorded even when bigSprite is null and the search therefore finds nothing.
    OrboSprite* MyGet1OrboByAdj(OrboSprite*, int adjective, ...) override {
        Record("MyGet1OrboByAdj " + std::to_string(adjective));
        return bigSprite;
    }
    OrboSprite* bigSprite = nullptr;

    // The body queries as the pet's own will answer them for sprites outside the shelf.
    XTPoint<int> GetSpriteLocation1(OrboSprite* sprite) override {
        return sprite ? sprite->GetDrawPoint() : XTPoint<int>();
    }
    vlbool IsSpriteInShelf1(OrboSprite* sprite) override {
        return sprite && IsPenSprite(sprite->GetParent(), PenRole::Shelf);
    }
    vlbool IsSpriteInStrongContainer1(OrboSprite* sprite) override {
        // The null check matters because strongContained is null by default: without it a null
        // sprite would count as contained.
        return sprite && sprite == strongContained;
    }
    OrboSprite* strongContained = nullptr;
    int MapFromUBall(UBall ball) override { return ball == 3 ? kMouthSphere : ball; }
};
