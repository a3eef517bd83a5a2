#pragma once
// The two pet mice that live in a hole in the shelf.

#include "engine/StateMachine.h"
#include "orbo/OrboSprite.h"
#include "orbo/PenLinks.h"

class MouseSprite : public OrboSprite, public StateMachine, public OrboMouse {
public:
    static constexpr int kStateWaitInHole = 1;

    ~MouseSprite() override;

    vlbool GetActive() const override { return itsActive; }
    // Stops what the mouse is doing (a mode switch takes the playpen away).
    virtual void ResetMouse() { ++itsResets; }
    int GetResets() const { return itsResets; }
    vlbool SetActive(vlbool b) { return itsActive = b; }
    // Set when the mouse is to snatch a treat instead of the user grabbing it.
    vlbool GetTakeTreat() const { return itsTakeTreat; }
    vlbool SetTakeTreat(vlbool b) override { return itsTakeTreat = b; }

    // ---- what pets use of a mouse they catch ----
    static constexpr int kDriveFear = 1; // of the drives: urge to be out, fear, fullness, curiosity
    static constexpr int kDriveCount = 4;
    // Set while a pet holds the mouse in its mouth; the pet that caught it.
    vlbool GetCaught() const { return itsCaught; }
    vlbool SetCaught(vlbool b) { return itsCaught = b; }
    OrboSprite* GetCaughtBy() const { return itsCaughtBy; }
    void SetCaughtBy(OrboSprite* pet) { itsCaughtBy = pet; }
    int GetDrive(int drive) const {
        return drive >= 0 && drive < kDriveCount ? itsDrives[drive] : 0;
    }
    void SetDrive(int drive, int value) {
        if (drive >= 0 && drive < kDriveCount)
            itsDrives[drive] = value;
    }

    // ---- spray and paint ----
    static constexpr int kPaintGroup = 9;
    // In its hole a mouse is out of reach of the mist.
    vlbool IsInMouseHole() { return GetCurState() == kStateWaitInHole; }
    // The mist: fear at its top, and whatever controls the mouse lets go.
    virtual void TakeFright();
    // The brush: the mouse's coat (colour group 9 of its model) takes the colour.
    virtual void TakePaint(int colour);

private:
    vlbool itsActive = false;
    int itsResets = 0;
    vlbool itsTakeTreat = false;
    vlbool itsCaught = false;
    XTSmartPtr<OrboSprite*> itsCaughtBy;
    int itsDrives[kDriveCount] = {100, 70, 0, 100};
};

extern MouseSprite* g_MouseSprite[2];

// Makes mouse the first (index 0) or second mouse; null frees the place.
void SetMouseSprite(int index, MouseSprite* mouse);
