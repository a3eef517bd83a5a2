#pragma once
// Bowls (kind 3): food dishes, water bowls and potted plants that pets eat or drink from. A
// bowl's fill level falls bite by bite and its filmstrip shows it in up to six stages (frame
// groups "GrabbedA" to "GrabbedF" and so on, one letter a stage). Put back on the shelf an
// ordinary bowl is full again; a regrowing bowl (a plant) instead regrows a stage at a time,
// sooner while spray mist rushes it.

#include "playpen/ToySprite.h"

#include <string>

class Sprite_Bowl : public ToySprite {
public:
    static constexpr int kMaxStages = 5;
    static constexpr int kFull = 100;
    // Frames between regrowth steps while rushed.
    static constexpr int kRushedInterval = 100;
    // Adjectives a plant uses.
    static constexpr int kPlantMaterial = 17;
    static constexpr EAdj kAdjWatered = static_cast<EAdj>(14);

    Sprite_Bowl();

    // ---- replaced operations --------------------------------------------------------------
    vlbool Update(vlbool force) override;
    void Draw(const XTRect<int>& clip, const XTRect<int>& spriteRect, XDrawPort* port,
              EStackDraw mode) override;
    void UpdateTakeOutStuff() override;
    void UpdateGrabbedStuff() override;
    void UpdateDroppedStuff() override;
    void SetUsed(OrboSprite* user) override;

    // ---- operations of this class, in slot order ------------------------------------------
    // The fill level in percent.
    virtual int GetSize() { return itsSize; }
    // Hurries a regrowing bowl by up to rush steps (no more than its stage); the steps taken,
    // 0 for a bowl that does not regrow.
    virtual int SetRush(int rush);
    // One bite; true when the bowl has just become empty. A bowl without stages never empties.
    virtual vlbool Eat();
    // Where an eating pet's mouth goes, from the bowl's draw point, for the pet's facing angle.
    virtual XTPoint<int> GetEatOffset(int angle);
    // The bite.
    virtual int GetFullyEatenSize() { return itsBite; }

    // ---- plain members --------------------------------------------------------------------
    // The eaten stage: 0 full to the stage count empty.
    int GetStage() const { return itsStage; }
    int GetStageCount() const;
    int GetRush() const { return itsRush; }
    int GetRegrowTimer() const { return itsRegrowTimer; }
    // The mode of the pass drawn over the sprites stacked on the bowl: its front rim.
    static constexpr EStackDraw kDrawFront = static_cast<EStackDraw>(2);

protected:
    // What a module's set-up fills.
    int itsStageCount = 0; // 0: never empties (water)
    int itsSize = kFull;
    int itsStage = 0;
    vlbool itsRegrows = false;
    int itsRush = 0;
    int itsRegrowTimer = 100;
    int itsBite = 3;
    int itsRegrowInterval = 100;

private:
    // group with the letter of the stage: "Used" at stage 2 is "UsedC".
    std::string StageGroup(const char* group) const;
    void PushStageGroup(const char* group);
    void RestartRegrowTimer();
    // Refilling on the shelf, the regrow timer and the regrowth step, while nothing holds it.
    void RefillOrRegrow();
};
