#pragma once
// The breed template: the pet class filled in from one breed's row. It loads the breed's
// model, scripts and banners, draws a new pet's personality, gives the first likings and
// relationships, chooses between competing goals, maps the breed's actions, and rests the
// eyelids as the breed does.

#include "breeds/common/BreedRow.h"
#include "pet/PetSprite.h"

class BreedSprite : public PetSprite {
public:
    explicit BreedSprite(const breed::BreedRow& row) : itsRow(row) {}

    const breed::BreedRow& Row() const { return itsRow; }

    UAction GetPostureLayerToDo() override;
    void InitBreedSprite(int16_t uniqueID, const char* name, vlbool cameOutByItself) override;
    void InitPersonalityBiorhythms() override;
    void GetFreshToyAttitude(OrboSprite* toy, int* like) override;
    RelationshipName GetFreshPetAttitude(OrboSprite* pet) override;
    vlbool AmINeverAfraid() override;
    vlbool WouldIRatherBeDoing(PetGoalName newGoal, OrboSprite* newTarget, OrboSprite* newSecond,
                               int requests, PetGoalName oldGoal, OrboSprite* oldTarget,
                               OrboSprite* oldSecond) override;
    int MapBreedUAction(UAction action) override;
    void EyesNormal() override;

protected:
    // Whether the cat starts with a clump of fur to cough up (cats only).
    void DecideFurclump();
    // The liking after the rules of a set, starting from like.
    int ApplyToyRules(std::span<const breed::ToyRule> rules, OrboSprite* toy, int like);

private:
    const breed::BreedRow& itsRow;
};
