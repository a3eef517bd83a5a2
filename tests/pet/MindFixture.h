#pragma once
// A dog in the headless world with a few toys, for the tests of goals, emotions and
// attitudes: slots and lists are set and read by name, sprites by a short role.

#include "orbo/PenLinks.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// Sprites a case names.
enum class Who { None, Self, Cursor, Ball, Bowl, Treat, Rope };

struct Slot {
    PetGoalName name;
    int priority;
    Who target = Who::Self;
    PetGoalStatus status = kGoalNew;
    bool noResume = false;
};

template <class Breed = TestBreedSprite>
struct MindScene {
    explicit MindScene(EType kind = kTypeDog, const PetWorldOptions& options = {})
        : world(options) {
        pet = world.AddPet<Breed>(kind, "Rex", XTPoint<int>(400, 400));
        ball = world.AddToy("Ball", XTRect<int>(600, 500, 640, 540), {{0, 3}, {1, 2}, {2, 1}});
        bowl = world.AddToy("Bowl", XTRect<int>(700, 600, 780, 640), {{0, 3}, {1, 3}, {9, 60}});
        treat = world.AddToy("Treat", XTRect<int>(300, 600, 320, 610), {{0, 3}, {1, 21}, {9, 100}});
        rope = world.AddToy("Rope", XTRect<int>(200, 500, 280, 530), {{0, 3}, {1, 23}, {2, 1}});
        // Toys the user can pick up: none of them is put away.
        for (OrboSprite* toy : {ball, bowl, treat, rope})
            toy->SetGrabable(true);
        pet->trainableTreats = std::set<const OrboSprite*>{treat};
        pet->asleep = false;
        // Placement only, unless a case runs the goals.
        pet->goalProcessing = false;
        // A new pet's memory, as its record starts.
        pet->InitPetAttitudeMemory();
        pet->calls.clear();
    }

    OrboSprite* Sprite(Who who) const {
        switch (who) {
        case Who::None:
            return nullptr;
        case Who::Self:
            return pet;
        case Who::Cursor:
            return GetPenSprite(PenRole::Cursor);
        case Who::Ball:
            return ball;
        case Who::Bowl:
            return bowl;
        case Who::Treat:
            return treat;
        case Who::Rope:
            return rope;
        }
        return nullptr;
    }

    void SetGoals(std::initializer_list<Slot> slots) {
        for (PetGoalType& goal : pet->goals)
            goal = PetGoalType();
        int i = 0;
        for (const Slot& slot : slots) {
            PetGoalType& goal = pet->goals[i++];
            goal.name = slot.name;
            goal.priority = slot.priority;
            goal.target = Sprite(slot.target);
            goal.second = Sprite(slot.target);
            goal.status = slot.status;
            goal.noResume = slot.noResume;
        }
    }

    // The used slots as "name priority target".
    std::vector<std::string> GoalList() const {
        std::vector<std::string> list;
        for (const PetGoalType& goal : pet->goals)
            if (goal.name != kGoalNone)
                list.push_back(std::string(PetGoalNameText(goal.name)) + " " +
                               std::to_string(goal.priority) + " " +
                               (goal.target ? goal.target->GetSName() : "-"));
        return list;
    }

    bool Called(const std::string& call) const {
        return std::find(pet->calls.begin(), pet->calls.end(), call) != pet->calls.end();
    }

    PetWorld world;
    Breed* pet = nullptr;
    OrboSprite* ball = nullptr;
    OrboSprite* bowl = nullptr;
    OrboSprite* treat = nullptr;
    OrboSprite* rope = nullptr;
};

class MindTest : public ::testing::Test, protected MindScene<> {};
