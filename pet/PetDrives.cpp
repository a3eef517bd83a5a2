// The pet's drives: their clocks every frame, the body they shape (age and fatness), the
// checks every 141st frame that turn needs into goals, and what effort and attention do to
// them.

#include "pet/PetSprite.h"

#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XMath.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kAgeStep = 6;            // a day of age
constexpr int32_t kDriveCheckPeriod = 140; // frames between two checks, less one
constexpr int kOpenAreaMargin = 50;        // kept from the screen edge and the windows
constexpr int kOpenAreaGap = 100;          // the least room worth walking to
constexpr int64_t kSecondsPerDay = 86400;

const CShlGlobals* Shell() {
    return g_ShlGlobals;
}

} // namespace

int PetSprite::MapBiorhythmToRange(PetBiorhythm drive, int from, int to) {
    const int value = drive >= 0 && drive < kDriveCount ? drives[drive].GetVal() : 0;
    const int low = std::min(from, to);
    const int span = std::abs(from - to);
    // Whole-number arithmetic gives the same truncation as the share and never rounds up.
    const int share = from < to ? value : 100 - value;
    return low + span * share / 100;
}

void PetSprite::SetFatnessForWeight(int weight) {
    XGloobs* gloobs = GetGloobs();
    if (!gloobs)
        return;
    const int high = MapBiorhythmToRange(kDrive11, 70, 80);
    const int low = MapBiorhythmToRange(kDrive11, 10, 30);
    int fatness = 50;
    if (weight > high)
        fatness = 50 + (weight - high) * 50 / (100 - high);
    else if (weight < low)
        fatness = 50 - (low - weight) * 50 / low;
    gloobs->SetFatness(fatness, false);
}

void PetSprite::HandleBiorhythms() {
    // 1. The clocks of the drives.
    for (XBrain& drive : drives)
        drive.Update();

    // 2. A day of the pet's own frames makes it older.
    if (++ageClock >= kFramesPerDay) {
        ageClock = 0;
        drives[kDriveAge].Increment(kAgeStep);
    }

    // 3. A new age blends the model anew.
    if (const int age = drives[kDriveAge].GetVal(); age != rememberedAge) {
        rememberedAge = age;
        UpdateCordixFileStuff(workingModel.get(), breedModel.get(), youngModel.get());
    }

    // 4. A new weight fattens or slims the body.
    if (const int weight = drives[kDriveWeight].GetVal(); weight != rememberedWeight) {
        rememberedWeight = weight;
        SetFatnessForWeight(weight);
    }

    // 5. The checks.
    if (driveCheckCountdown >= 1) {
        --driveCheckCountdown;
        return;
    }
    driveCheckCountdown = kDriveCheckPeriod;
    sleepAfterPetting = false;
    RunDriveChecks();
}

void PetSprite::RunDriveChecks() {
    if (PercentChance(1) && PercentChance(30))
        blinkSound = true;

    const int energy = drives[kDriveEnergy].GetVal();
    const int food = drives[kDriveFood].GetVal();
    const int weight = drives[kDriveWeight].GetVal();
    // Too much food or weight makes the pet duller; too little makes it restless.
    for (PetBiorhythm trait : {kDriveLiveliness, kDriveIndependence, kDriveSeriousness}) {
        if (weight > 90 || food > 95)
            drives[trait].Decrement(3);
        if (weight < 10 || food < 10)
            drives[trait].Increment(3);
    }

    if (energy < 10) {
        AddGoal(kGoalSleep, 99, this, this, 1, 0, 0);
        return;
    }
    if (food < 10) {
        AddGoal(kGoalEat, 99, this, this, -1, -1, -1);
        return;
    }
    if (energy < 30 && PercentChance(25)) {
        AddGoal(kGoalSleep, 75, this, this, 0, 0, 0);
        return;
    }
    if (drives[kDriveFleas].GetVal() > 70 || PercentChance(10)) {
        AddGoal(kGoalGroom, 75, this, this, -1, -1, -1);
        return;
    }
    if (petshell::InShellMode(ShellMode::ActiveBackground))
        LookForOpenArea();
    if (PercentChance(25))
        GenerateNewGoal();
    if (petshell::InShellMode(ShellMode::Adoption) && PercentChance(20))
        if (OrboSprite* cursor = GetPenSprite(PenRole::Cursor))
            PushEvent(kEventGoToBasket, cursor, cursor, -1);
}

void PetSprite::LookForOpenArea() {
    XTRect<int> covered;
    GetVisibleWindowsRect(&covered);
    const XTRect<int> me = GetDrawRect();
    if (me.left < covered.left || me.right > covered.right || me.top < covered.top ||
        me.bottom > covered.bottom)
        return;
    const int width = Shell()->screenWidth;
    const int height = Shell()->screenHeight;
    // On each axis, the side with more room; a gap too small to walk to gives nothing.
    auto openCoordinate = [](int start, int end, int coveredStart, int coveredEnd, int* out) {
        const int before = coveredStart - start;
        const int after = end - coveredEnd;
        if (before > after) {
            if (before <= kOpenAreaGap)
                return false;
            *out = rand2(start + kOpenAreaMargin, coveredStart - kOpenAreaMargin);
        } else {
            if (after <= kOpenAreaGap)
                return false;
            *out = rand2(coveredEnd + kOpenAreaMargin, end - kOpenAreaMargin);
        }
        return true;
    };
    int x = width / 2;
    int y = height / 2;
    const bool foundX = openCoordinate(0, width, covered.left, covered.right, &x);
    const bool foundY = openCoordinate(0, height, covered.top, covered.bottom, &y);
    if (!foundX && !foundY)
        return;
    PetTrace("Going to open area: x %d y %d", x, y);
    AddGoal(kGoalGoToOpenFullscreenArea, 99, this, this, x, y, 0);
}

void PetSprite::PetGetsTiredAndHungry(int energyCost, int foodCost) {
    if (PercentChance(MapBiorhythmToRange(kDriveLiveliness, 10, 5)))
        drives[kDriveEnergy].Decrement(energyCost);
    if (PercentChance(foodCost == 1 ? 10 : 15)) {
        drives[kDriveFood].Decrement(foodCost);
        if (PercentChance(50))
            drives[kDriveWeight].Decrement(foodCost);
    }
}

void PetSprite::GotPlayedWith() {
    const int64_t now = platform::TheClock().CalendarSeconds();
    if ((now - kiboInfo.lastAttention) / kSecondsPerDay >= 1) {
        drives[kDriveNeglect].Decrement(kiboInfo.NeglectDecrementFromAttention);
        PetTrace("\n### Feel less neglected: %d\n", drives[kDriveNeglect].GetVal());
    }
    kiboInfo.lastAttention = now;
    kiboInfo.lastAttentionAfterNeglect = now;
}
