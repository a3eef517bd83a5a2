// The pet's memory between runs: copying its record in from the shell's list when it comes
// on stage (a new pet gets a fresh one), setting up its drives from it, writing its drives
// and colours back, and having its file written.

#include "pet/PetSprite.h"

#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XMath.h"
#include "engine/XMessages.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kFirstAdoptedID = 3000;
constexpr int kLastAdoptedID = 3999;
// Drives restored as they were when the pet comes back within this many whole minutes.
constexpr int64_t kRestoreMinutes = 30;

// "Can't Save Kibo", "Sorry:  ".
constexpr int kCannotSaveCaption = 5536;
constexpr int kSorryLeadIn = 5513;

int64_t Now() {
    return platform::TheClock().CalendarSeconds();
}

// The shell's entry and record at index, when both lists have it.
bool InShellLists(int index) {
    return g_ShlGlobals && index >= 0 && index < g_ShlGlobals->adoptedList.GetSize() &&
           index < static_cast<int>(g_ShlGlobals->adoptedInfo.size());
}

} // namespace

// ---- loading -----------------------------------------------------------------------------

void PetSprite::LoadKiboInfo() {
    const bool adoption = petshell::InAdoptionMode();
    bool isNew = true;
    if (!adoption) {
        // A pet missing from the shell's lists has no record there and starts as a new pet.
        if (const int index = GetMyAdoptedPetIndex(true); InShellLists(index)) {
            kiboInfo = g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)];
            isNew = kiboInfo.NoDrivesStored();
        }
    }
    if (adoption || isNew)
        InitNewKiboInfo();
    if (!adoption && isNew)
        kiboInfo.freshFlag = 1;
    LoadPetBiorhythms();
    if (XGloobs* gloobs = GetGloobs())
        gloobs->LoadChangedColors(kiboInfo.colors);
}

void PetSprite::InitNewKiboInfo() {
    KiboInfo& record = kiboInfo;
    record.trainConfusionLevel = rand2(1, 3);
    record.NeglectIncrementFromDiscipline = 1;
    record.NeglectIncrementFromNoAttention = 10;
    record.NeglectIncrementFromNotBeingFed = 10;
    record.NeglectDecrementFromAttention = 10;
    record.ShowNeglectThreshold = rand2(30, 50);
    record.RunawayThreshold = rand2(80, 100);
    record.MaxNeglectLevelFromNoAttention = 101;
    record.MaxNeglectLevelFromNotBeingFed = 101;

    // The pet class's food finickiness; a breed may draw its own pair, which the set-up of
    // the behaviour memory must not take back, or the breed's finickiness would never act.
    record.foodFinickiness = 0;
    record.foodFinickinessThreshold = 101;
    InitPersonalityBiorhythms();
    const int32_t finickiness = record.foodFinickiness;
    const int32_t finickinessThreshold = record.foodFinickinessThreshold;
    InitPetAttitudeMemory();
    InitTrickMemory();
    InitGeneralBehaviorMemory();
    record.foodFinickiness = finickiness;
    record.foodFinickinessThreshold = finickinessThreshold;

    // A trained pet mostly favours treats.
    const bool treats =
        (drives[kDriveTrained].GetVal() == 100 && PercentChance(95)) || PercentChance(5);
    record.favoriteMaterial =
        treats ? PickFrom6(21, 21, 21, 21, 3, 16) : PickFrom6(20, 22, 22, 23, 16, 15);
    record.favoriteColor = PercentChance(5) ? PickFrom6(7, 9, 0, 1, 8, 11) : PickFrom4(4, 5, 2, 3);

    const int64_t now = Now();
    record.ranAway = 0;
    record.lastAttention = now;
    record.attentionMark = now;
    record.lastFed = 0;
    record.feedingMark = now;
    record.lastRepeatedDiscipline = 0;
    record.lastAttentionAfterNeglect = 0;
    record.timeLeftStage = 0;
    record.modelSeed = workingModel ? workingModel->GetRandSeed() : 0;
    record.freshFlag = 0;
    record.colors.valid = 0;
    record.colors.imported = 0;
    // Nothing stored yet, whatever the record held before.
    std::fill(std::begin(record.drives), std::end(record.drives), -1);
}

void PetSprite::LoadPetBiorhythms() {
    KiboInfo& record = kiboInfo;
    const int32_t* traits = record.traits;

    // 1. Kinds, centres and clocks.
    auto centering = [this](PetBiorhythm drive, int centre, int rate) {
        drives[drive].InitBrain(kBrainCentering, drive);
        drives[drive].SetCenterVal(centre);
        drives[drive].SetCenteringRate(rate);
    };
    centering(kDriveEnergy, 0, 30);
    centering(kDriveFood, 0, 30);
    centering(kDriveSickness, 0, 5);
    centering(kDriveCatnip, 0, 5);
    centering(kDriveUrge, 0, 10);
    for (int i = 0; i < 6; ++i)
        centering(static_cast<PetBiorhythm>(kDriveLiveliness + i), traits[i], 10);
    centering(kDriveTrained, traits[7], 10);
    for (PetBiorhythm drive : {kDriveWeight, kDriveFleas, kDriveAgility, kDriveNeglect, kDriveAge})
        drives[drive].InitBrain(kBrainPlain, drive);

    // 2. The long-term drives. A record no pet has filled holds none: it starts as a new pet.
    const bool adoption = petshell::InAdoptionMode();
    if (adoption || record.NoDrivesStored()) {
        drives[kDriveWeight].SetVal(50);
        drives[kDriveNeglect].SetVal(0);
        drives[kDriveAge].SetVal(0);
    } else {
        for (PetBiorhythm drive : {kDriveWeight, kDriveNeglect, kDriveAge})
            drives[drive].SetVal(record.drives[drive]);
    }

    // 3. Back within half an hour, the pet is as it was.
    const int64_t minutesAway = (Now() - record.timeLeftStage) / 60;
    if (!adoption && !petshell::InScreenSaver() && !record.freshFlag &&
        minutesAway <= kRestoreMinutes) {
        for (int drive = kDriveEnergy; drive <= kDriveUrge; ++drive)
            if (drive != kDriveWeight)
                drives[drive].SetVal(record.drives[drive]);
    } else {
        // 4. Otherwise rested, half fed, and maybe ill or itchy.
        drives[kDriveEnergy].SetVal(100);
        drives[kDriveFood].SetVal(50);
        const int sickChance = drives[kDriveWeight].GetVal() > 24 ? 5 : 25;
        drives[kDriveSickness].SetVal(PercentChance(sickChance) ? rand2(50, 100) : 0);
        drives[kDriveCatnip].SetVal(0);
        const bool fleas = drives[kDriveAge].GetVal() >= 1 && PercentChance(10);
        drives[kDriveFleas].SetVal(fleas ? rand2(50, 100) : 0);
        drives[kDriveUrge].SetVal(0);
        for (int i = 0; i < 6; ++i)
            drives[kDriveLiveliness + i].SetVal(traits[i]);
        drives[kDriveTrained].SetVal(traits[7]);
        drives[kDriveAgility].SetVal(traits[6]);
    }

    // 5. The next frame blends the model for the age.
    rememberedAge = -1;
}

// ---- saving ------------------------------------------------------------------------------

void PetSprite::SaveKiboInfo(vlbool force) {
    if (screenSaverCopy)
        return;
    if (!force && !(g_ShlGlobals && g_ShlGlobals->messageLoopReached))
        return;
    const int id = GetUniqueID();
    if (id < kFirstAdoptedID || id > kLastAdoptedID)
        return;
    for (int drive = 0; drive < kDriveCount; ++drive)
        kiboInfo.drives[drive] = drives[drive].GetVal();
    if (XGloobs* gloobs = GetGloobs())
        gloobs->SaveChangedColors(kiboInfo.colors);
    if (const int index = GetMyAdoptedPetIndex(true); InShellLists(index))
        g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)] = kiboInfo;
}

void PetSprite::SavePetToDisk() {
    if (!g_ShlGlobals)
        return;
    const int mode = g_ShlGlobals->shellMode;
    if (mode != ShellMode::Playpen && mode != ShellMode::FullScreen &&
        mode != ShellMode::ActiveBackground)
        return;
    const int index = GetMyAdoptedPetIndex(true);
    if (!InShellLists(index)) {
        PetTraceAbout(this, "not in the adopted list: no file written");
        return;
    }
    const char* name = GetSName();
    const std::optional<std::filesystem::path> file = AdoptedPetFilePath(name ? name : "");
    if (!file) {
        // The record stays in the shell's list; the user hears that the pet was not saved.
        PetTraceAbout(this, "the name can't be a file name: not saved");
        ReportErrorStr(true, ErrCannotSavePet, name ? name : "", kCannotSaveCaption, kSorryLeadIn,
                       platform::BoxStyle::IconStop);
        return;
    }
    const auto slot = static_cast<size_t>(index);
    AdoptedPetsWatcherPause pause;
    SaveAnAdoptedPet(*file, g_ShlGlobals->adoptedList[index], g_ShlGlobals->adoptedInfo[slot],
                     true);
}
