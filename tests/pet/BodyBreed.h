#pragma once
// A test breed for the body states: what they push, say and report is recorded (and still
// done, so that scripts play and end), and a fixture with a pet whose drives sit at 50.

#include "engine/CShlGlobals.h"
#include "platform/Chance.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class BodyBreed : public TestBreedSprite {
public:
    void PushUAction(UAction action) override {
        Record("UAction " + std::to_string(action));
        PetSprite::PushUAction(action);
    }
    void PushCatAction(int action) override {
        if (AmIACat())
            Record("CatAction " + std::to_string(action));
        PetSprite::PushCatAction(action);
    }
    void PushDogAction(int action) override {
        if (AmIADog())
            Record("DogAction " + std::to_string(action));
        PetSprite::PushDogAction(action);
    }
    void PushLayeredUAction(UAction action, int repeat, int layer) override {
        Record("Layered " + std::to_string(action) + " layer " + std::to_string(layer));
        PetSprite::PushLayeredUAction(action, repeat, layer);
    }
    void MapAndPlayPetSound(PetSoundType sound) override {
        Record("PetSound " + std::to_string(sound));
    }
    void SetPlanStepStatus(PetPlanStatus status) override {
        Record("Status " + std::to_string(static_cast<int>(status)));
        PetSprite::SetPlanStepStatus(status);
    }
    void EyesSad() override {
        Record("EyesSad");
        PetSprite::EyesSad();
    }
    void AddGoal(PetGoalName name, int priority, OrboSprite* target, OrboSprite* second, int p1,
                 int p2, int p3) override {
        Record("AddGoal " + std::string(PetGoalNameText(name)) + " " + std::to_string(priority));
        PetSprite::AddGoal(name, priority, target, second, p1, p2, p3);
    }
    // The universal neutral the pet counts as standing in (-1: the species' own mapping).
    int standingIn = -1;
    int MapFromUNeutral(UNeutral neutral) override {
        if (standingIn < 0)
            return PetSprite::MapFromUNeutral(neutral);
        return neutral == standingIn ? GetCurNeutralPos() : -1000 - neutral;
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    bool Has(const std::string& call) const { return Count(call) > 0; }
    // Calls that start with prefix, in order.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> kept;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0)
                kept.push_back(c);
        return kept;
    }
};

class BodyStates : public ::testing::Test {
protected:
    ~BodyStates() override { platform::ClearQueuedRandResults(); }

    BodyBreed* MakePet(EType kind, const char* name, XTPoint<int> where) {
        auto* made = world.AddPet<BodyBreed>(kind, name, where);
        for (int d = 0; d < kDriveCount; ++d)
            made->drives[d].SetVal(50);
        made->drives[kDriveCatnip].SetVal(0);
        made->goalProcessing = false;
        made->calls.clear();
        world.ClearTrace();
        return made;
    }
    // Every chance of the coming draws passes (true) or fails.
    static void Chances(bool pass, int draws = 200) {
        std::vector<int> results(static_cast<size_t>(draws), pass ? 0 : 99);
        platform::QueueRandResults(results);
    }
    // The states the pet went through, from the trace ("Locomote", "PerformLocomote" ...).
    std::vector<std::string> StatesOf(const PetSprite* pet) const {
        std::vector<std::string> states;
        const std::string self = "pet " + std::to_string(pet->GetUniqueID()) + " state ";
        for (const std::string& line : world.Trace()) {
            const size_t at = line.find(self);
            if (at == std::string::npos)
                continue;
            const size_t arrow = line.find("-> ", at);
            if (arrow != std::string::npos)
                states.push_back(line.substr(arrow + 3));
        }
        return states;
    }
    // Steps until the pet reports success or failure (or frames run out); the status or 0.
    int StepUntilStatus(BodyBreed* pet, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
            for (const std::string& c : pet->calls)
                if (c == "Status 3" || c == "Status 4")
                    return std::stoi(c.substr(7));
        }
        return 0;
    }

    PetWorld world;
};
