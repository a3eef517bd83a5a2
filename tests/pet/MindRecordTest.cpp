// The pet's memory between runs: a new pet's record, restoring drives after a short or a
// long absence, adoption mode, a pet missing from the shell's lists, writing the drives
// back, copies of the record with their thumbnails, and having the pet's file written
// through the shell's writer with the folder watcher paused, or refused for a bad name.

#include "creature/Cordix.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XApex.h"
#include "platform/Chance.h"
#include "platform/Roots.h"
#include "tests/pet/MindBreed.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records, in one list, what the pet asks of the watcher and the writer.
class RecordingShell : public AdoptedPetsWatcher {
public:
    // Installs itself as both the watcher and the writer, so their calls land in one list and
    // their relative order can be checked. The writer captures this object, which must therefore
    // outlive its registration.
    RecordingShell() {
        SetAdoptedPetsWatcher(this);
        SetAdoptedPetWriter([this](const std::filesystem::path& file, LoadInfo& info,
                                   KiboInfo& record, vlbool refresh) {
            calls.push_back("write " + file.string() + (refresh ? " refresh" : ""));
            // The addresses are kept, not the contents, so that a case can tell whether the writer
            // was handed the shell's own entries or copies of them.
            writtenInfo = &info;
            writtenRecord = &record;
        });
    }
    // Both registrations are taken back here, since the shell's globals would otherwise keep
    // pointing at a destroyed object once the case ends.
    ~RecordingShell() override {
        SetAdoptedPetsWatcher(nullptr);
        SetAdoptedPetWriter({});
    }
    void ResetEnabledEvent() override { calls.push_back("reset"); }
    void SetSkipFlag() override { calls.push_back("skip"); }
    void SetEnabledEvent() override { calls.push_back("set"); }

    std::vector<std::string> calls;
    LoadInfo* writtenInfo = nullptr;
    KiboInfo* writtenRecord = nullptr;
};

class MindRecord : public ::testing::Test {
protected:
    MindRecord() { pet = world.MakePetOnly<MindBreed>(kTypeDog, "Rex"); }
    // Draws, shell mode and flags are global and outlive the fixture. They are put back here so
    // that a case that stops early on a failed assertion does not change the next one.
    ~MindRecord() override {
        platform::ClearQueuedRandResults();
        g_ShlGlobals->shellMode = ShellMode::Playpen;
        g_ShlGlobals->screenSaverRunning = false;
        g_ShlGlobals->messageLoopReached = false;
    }

    // Puts a record for id into the shell's lists and answers its index.
    int Adopt(int16_t id, const KiboInfo& record, const char* name = "Rex") {
        // The catalogue and the records are matched by index, so both get an entry here. The
        // returned index fits both only while the two lists were equally long before the call.
        LoadInfo info{};
        info.InitLoadInfo();
        info.uniqueID = id;
        // Copies at most kTextSize - 1 characters into a zeroed structure, so a longer name is cut
        // and still ends in a zero.
        std::strncpy(info.displayName, name, LoadInfo::kTextSize - 1);
        g_ShlGlobals->adoptedList.Append(info);
        g_ShlGlobals->adoptedInfo.push_back(record);
        return g_ShlGlobals->adoptedList.GetSize() - 1;
    }
    // A record a pet has written: drives, traits and neglect settings of its own.
    static std::unique_ptr<KiboInfo> LivedRecord(int64_t putAway) {
        auto record = std::make_unique<KiboInfo>();
        // The 17 values are all different, so a drive read from the wrong slot shows up. Weight is
        // the third (70), neglect and age the last two (12 and 30). The traits below use 51 to 58,
        // which do not occur here, so a test can tell a restored drive from one started from a
        // trait.
        const int32_t drives[17] = {33, 44, 70, 7,  8,  20, 61, 62, 63,
                                    64, 65, 66, 67, 68, 9,  12, 30};
        std::copy(std::begin(drives), std::end(drives), record->drives);
        const int32_t traits[8] = {51, 52, 53, 54, 55, 56, 57, 58};
        std::copy(std::begin(traits), std::end(traits), record->traits);
        record->NeglectIncrementFromNoAttention = 7;
        record->RunawayThreshold = 90;
        // The moment the pet was put away, in the clock's seconds; subtracting it from the present
        // gives the length of the absence.
        record->timeLeftStage = putAway;
        record->freshFlag = 0;
        return record;
    }
    int Drive(PetBiorhythm drive) { return pet->drives[drive].GetVal(); }
    int64_t Now() const { return world.clock.calendarSeconds; }
    std::filesystem::path PetFolder() const { return platform::TheRoots().user / "Adopted Kibo"; }

    PetWorld world;
    MindBreed* pet = nullptr;
};

TEST_F(MindRecord, ARecordWithoutDrivesLoadsAsANewPet) {
    auto blank = std::make_unique<KiboInfo>();
    // Drives of -1 throughout mark a record that has not been lived in. The 77 in lastFed is
    // planted to show that starting anew clears it to 0.
    std::fill(std::begin(blank->drives), std::end(blank->drives), -1);
    blank->lastFed = 77;
    Adopt(pet->GetUniqueID(), *blank);
    pet->calls.clear();
    // train confusion 1 + 1; show neglect 30 + 5; run away 80 + 20; treats (4 < 5), the
    // fifth kind; colour by the 5 % list (4 < 5), the third; not sick (5).
    platform::QueueRandResults(std::vector<int>{1, 5, 20, 4, 4, 4, 2, 5});
    pet->LoadKiboInfo();
    // The eight scripted draws must be used up exactly. Another draw on this path, or a changed
    // order, would shift the later values, so the script above has to change with it.
    EXPECT_EQ(platform::QueuedRandResults(), 0);
    const KiboInfo& r = pet->kiboInfo;
    EXPECT_EQ(r.trainConfusionLevel, 2);
    EXPECT_EQ(r.ShowNeglectThreshold, 35);
    EXPECT_EQ(r.RunawayThreshold, 100);
    EXPECT_EQ(r.NeglectIncrementFromNoAttention, 10);
    EXPECT_EQ(r.NeglectIncrementFromNotBeingFed, 10);
    EXPECT_EQ(r.NeglectIncrementFromDiscipline, 1);
    EXPECT_EQ(r.NeglectDecrementFromAttention, 10);
    EXPECT_EQ(r.MaxNeglectLevelFromNoAttention, 101);
    EXPECT_EQ(r.MaxNeglectLevelFromNotBeingFed, 101);
    EXPECT_EQ(r.favoriteMaterial, 3);
    EXPECT_EQ(r.favoriteColor, 0);
    EXPECT_EQ(r.ranAway, 0);
    EXPECT_EQ(r.lastAttention, Now());
    EXPECT_EQ(r.attentionMark, Now());
    EXPECT_EQ(r.lastFed, 0);
    EXPECT_EQ(r.feedingMark, Now());
    EXPECT_EQ(r.lastRepeatedDiscipline, 0);
    EXPECT_EQ(r.lastAttentionAfterNeglect, 0);
    EXPECT_EQ(r.timeLeftStage, 0);
    EXPECT_EQ(r.modelSeed, pet->workingModel->GetRandSeed());
    EXPECT_EQ(r.colors.valid, 0);
    EXPECT_EQ(r.freshFlag, 1);
    // Compared as an ordered list: the personality is set up before the three memories. Its first
    // entry is what later cases look for as the sign of a new pet.
    const std::vector<std::string> init = {"InitPersonalityBiorhythms", "InitPetAttitudeMemory",
                                           "InitTrickMemory", "InitGeneralBehaviorMemory"};
    EXPECT_EQ(pet->calls, init);
    // Rested and half fed, and never the sentinels clamped: weight 50, no neglect, newborn.
    EXPECT_EQ(Drive(kDriveEnergy), 100);
    EXPECT_EQ(Drive(kDriveFood), 50);
    EXPECT_EQ(Drive(kDriveWeight), 50);
    EXPECT_EQ(Drive(kDriveNeglect), 0);
    EXPECT_EQ(Drive(kDriveAge), 0);
    EXPECT_EQ(Drive(kDriveSickness), 0);
    EXPECT_EQ(pet->rememberedAge, -1);
}

TEST_F(MindRecord, DrivesComeBackWithinHalfAnHourAndOtherwiseStartAfresh) {
    // The absence counts in whole minutes: 30 * 60 + 59 is 1859 seconds, still 30 minutes and
    // restored, while 31 * 60 is 1860 seconds and starts afresh. A fresh flag or a running screen
    // saver prevents the restoring even after 20 minutes.
    const struct {
        const char* name;
        int64_t awaySeconds;
        bool fresh;
        bool screenSaver;
        bool restored;
    } cases[] = {
        {"20 minutes", 20 * 60, false, false, true},
        {"30 whole minutes", 30 * 60 + 59, false, false, true},
        {"31 minutes", 31 * 60, false, false, false},
        {"a fresh day", 20 * 60, true, false, false},
        {"the screen saver", 20 * 60, false, true, false},
    };
    for (const auto& c : cases) {
        // The pet keeps its id through the loop, so the previous case's entry has to go or the
        // search could find that record first. Both lists are emptied to keep their indexes
        // paired.
        g_ShlGlobals->adoptedList.SetSize(0);
        g_ShlGlobals->adoptedInfo.clear();
        auto record = LivedRecord(Now() - c.awaySeconds);
        record->freshFlag = c.fresh;
        Adopt(pet->GetUniqueID(), *record);
        g_ShlGlobals->screenSaverRunning = c.screenSaver;
        pet->screenSaverCopy = false; // the copy's own id is what finds it in the list
        pet->calls.clear();
        platform::QueueRandResults(std::vector<int>{99});
        pet->LoadKiboInfo();
        // Drops the scripted draw if the load did not use it, so that it cannot reach the next
        // case.
        platform::ClearQueuedRandResults();
        g_ShlGlobals->screenSaverRunning = false;
        EXPECT_TRUE(pet->calls.empty()) << c.name; // not a new pet
        // The record's own settings, weight, neglect and age survive an absence of any tested
        // length; only the remaining drives depend on whether they are restored.
        EXPECT_EQ(pet->kiboInfo.NeglectIncrementFromNoAttention, 7) << c.name;
        EXPECT_EQ(Drive(kDriveWeight), 70) << c.name;
        EXPECT_EQ(Drive(kDriveNeglect), 12) << c.name;
        EXPECT_EQ(Drive(kDriveAge), 30) << c.name;
        if (c.restored) {
            // The first 15 drives in enum order, equal to the start of LivedRecord's array;
            // neglect and age have been checked above.
            const int expected[] = {33, 44, 70, 7, 8, 20, 61, 62, 63, 64, 65, 66, 67, 68, 9};
            for (int d = 0; d < 15; ++d)
                EXPECT_EQ(Drive(static_cast<PetBiorhythm>(d)), expected[d]) << c.name << " " << d;
        } else {
            EXPECT_EQ(Drive(kDriveEnergy), 100) << c.name;
            EXPECT_EQ(Drive(kDriveFood), 50) << c.name;
            EXPECT_EQ(Drive(kDriveCatnip), 0) << c.name;
            EXPECT_EQ(Drive(kDriveUrge), 0) << c.name;
            // A fresh start takes these six from the first six traits, 51 to 56, and agility and
            // training from the last two, 57 and 58. Energy, food, catnip and urge get fixed
            // values.
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(Drive(static_cast<PetBiorhythm>(kDriveLiveliness + i)), 51 + i) << c.name;
            EXPECT_EQ(Drive(kDriveAgility), 57) << c.name;
            EXPECT_EQ(Drive(kDriveTrained), 58) << c.name;
        }
    }
}

TEST_F(MindRecord, InTheAdoptionCentreThePetStartsNewAndWritesNoFile) {
    RecordingShell shell;
    // The record was put away this very moment and would be restored in the playpen, so the new
    // start can only come from the shell mode.
    auto record = LivedRecord(Now());
    const int index = Adopt(pet->GetUniqueID(), *record);
    g_ShlGlobals->shellMode = ShellMode::Adoption;
    pet->calls.clear();
    pet->LoadKiboInfo();
    EXPECT_EQ(pet->calls.front(), "InitPersonalityBiorhythms");
    // Unlike a pet started anew outside adoption, which gets 1, this one has the flag at 0.
    EXPECT_EQ(pet->kiboInfo.freshFlag, 0);
    EXPECT_EQ(pet->kiboInfo.NeglectIncrementFromNoAttention, 10);
    EXPECT_EQ(Drive(kDriveWeight), 50);
    EXPECT_EQ(Drive(kDriveNeglect), 0);
    EXPECT_EQ(Drive(kDriveAge), 0);
    EXPECT_EQ(Drive(kDriveEnergy), 100);
    pet->SavePetToDisk();
    EXPECT_TRUE(shell.calls.empty());
    // The shell's own record still holds the weight of 70, although the pet itself now weighs 50.
    EXPECT_EQ(g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)].drives[2], 70);
}

TEST_F(MindRecord, APetMissingFromTheListsStartsNewAndReadsNothing) {
    auto other = LivedRecord(Now());
    Adopt(3999, *other, "Someone");
    // A catalogue entry with no record beside it counts as missing too.
    LoadInfo lone{};
    lone.InitLoadInfo();
    lone.uniqueID = pet->GetUniqueID();
    g_ShlGlobals->adoptedList.Append(lone);
    // The pet's catalogue entry is at index 1 while only one record exists, so the lookup succeeds
    // and the index lies past the end of the records. Without this check the case might pass
    // merely because the id was not found.
    ASSERT_EQ(pet->GetMyAdoptedPetIndex(true), 1);
    pet->calls.clear();
    pet->LoadKiboInfo();
    EXPECT_EQ(pet->calls.front(), "InitPersonalityBiorhythms");
    EXPECT_EQ(pet->kiboInfo.freshFlag, 1);
    EXPECT_EQ(Drive(kDriveWeight), 50);
    EXPECT_EQ(Drive(kDriveNeglect), 0);
    EXPECT_EQ(g_ShlGlobals->adoptedInfo.size(), 1u);

    // Saving has nowhere to put the record, and no file is written.
    RecordingShell shell;
    // With the message loop reached, an unforced save is allowed, so the absent record is the only
    // reason left for nothing to be saved.
    g_ShlGlobals->messageLoopReached = true;
    pet->SaveKiboInfo(false);
    pet->SavePetToDisk();
    EXPECT_TRUE(shell.calls.empty());
    // The other pet's record keeps its energy of 33: the save did not fall back on somebody else's
    // entry.
    EXPECT_EQ(g_ShlGlobals->adoptedInfo[0].drives[0], 33);
}

TEST_F(MindRecord, SavingWritesTheDrivesBackOnlyForAnAdoptedPetWhenAllowed) {
    auto record = LivedRecord(Now());
    const int index = Adopt(pet->GetUniqueID(), *record);
    // A reference into the vector, valid because nothing is added to the records after this point.
    KiboInfo& shellRecord = g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)];
    pet->drives[kDriveEnergy].SetVal(91);
    // Forcing stands in for the message loop and for nothing else: a screen-saver copy and an id
    // outside the adopted range are refused even when forced.
    const struct {
        const char* name;
        bool loopStarted, force, screenSaverCopy;
        int16_t id;
        bool written;
    } cases[] = {
        {"before the message loop", false, false, false, pet->GetUniqueID(), false},
        {"forced before the loop", false, true, false, pet->GetUniqueID(), true},
        {"in the loop", true, false, false, pet->GetUniqueID(), true},
        {"a screen-saver copy", true, true, true, pet->GetUniqueID(), false},
        {"not an adopted id", true, true, false, 4100, false},
    };
    const int16_t id = pet->GetUniqueID();
    for (const auto& c : cases) {
        // The record starts each case at 33 and the pet holds 91, so the value afterwards tells
        // whether a write took place.
        shellRecord.drives[kDriveEnergy] = 33;
        g_ShlGlobals->messageLoopReached = c.loopStarted;
        pet->screenSaverCopy = c.screenSaverCopy;
        pet->SetUniqueID(c.id);
        // The catalogue entry follows the pet's id, so 4100 is still found in the list and the
        // refusal must come from the id itself.
        g_ShlGlobals->adoptedList[index].uniqueID = c.id;
        pet->SaveKiboInfo(c.force);
        EXPECT_EQ(shellRecord.drives[kDriveEnergy], c.written ? 91 : 33) << c.name;
        pet->SetUniqueID(id);
        g_ShlGlobals->adoptedList[index].uniqueID = id;
    }
    pet->screenSaverCopy = false;
}

TEST_F(MindRecord, CopiesOfTheRecordOwnTheirThumbnails) {
    auto* shot = world.AddPet(kTypeCat, "Tom", XTPoint<int>(400, 400));
    shot->CreateHeadShot(kHighlightColor);
    ASSERT_NE(shot->kiboInfo.thumbnail.Get(), nullptr);
    // The chain is original to copy to assigned, and the first two thumbnails are freed before the
    // last is read. A shared picture anywhere along it would leave the last one dangling.
    auto copy = std::make_unique<KiboInfo>(shot->kiboInfo);
    auto assigned = std::make_unique<KiboInfo>();
    assigned->thumbnail.Reset(new XDib(*shot->kiboInfo.thumbnail.Get())); // freed by the assignment
    *assigned = *copy;
    shot->kiboInfo.thumbnail.Reset(); // the original goes
    copy.reset();
    ASSERT_NE(assigned->thumbnail.Get(), nullptr);
    BitmapInfoHeader header{};
    EXPECT_TRUE(GetDIBInfo(assigned->thumbnail.Get()->GetDIB(), &header));
    // A bitmap header may give a negative height for rows stored from the top down, so only the
    // size is compared.
    EXPECT_EQ(std::abs(header.height), 80);
}

TEST_F(MindRecord, ThePetsFileIsWrittenThroughTheShellWithTheWatcherPaused) {
    RecordingShell shell;
    auto record = LivedRecord(Now());
    const int index = Adopt(pet->GetUniqueID(), *record);
    for (int mode : {ShellMode::Playpen, ShellMode::FullScreen, ShellMode::ActiveBackground}) {
        shell.calls.clear();
        g_ShlGlobals->shellMode = mode;
        pet->SavePetToDisk();
        // The order matters: the watcher's event is reset before the write, and the skip flag is
        // set before the event is enabled again, so the watcher is told to pass over the pet's own
        // change before it resumes.
        const std::vector<std::string> expected = {
            "reset", "write " + (PetFolder() / "Rex.pet").string() + " refresh", "skip", "set"};
        EXPECT_EQ(shell.calls, expected) << mode;
        EXPECT_EQ(shell.writtenInfo, &g_ShlGlobals->adoptedList[index]);
        EXPECT_EQ(shell.writtenRecord, &g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)]);
    }
    for (int mode : {ShellMode::Adoption, ShellMode::ToyBox, ShellMode::ScreenSaver}) {
        shell.calls.clear();
        g_ShlGlobals->shellMode = mode;
        pet->SavePetToDisk();
        EXPECT_TRUE(shell.calls.empty()) << mode;
    }
}

TEST_F(MindRecord, ANameThatCannotBeAFileIsRefusedAndReportedNeverWritten) {
    RecordingShell shell;
    auto record = LivedRecord(Now());
    const int index = Adopt(pet->GetUniqueID(), *record);
    // Letters outside ASCII are accepted; path separators and a control character are not. The
    // last name has 252 letters, which with ".pet" makes 256, one more than the 255 common file
    // systems allow.
    const struct {
        std::string name;
        bool written;
    } cases[] = {
        {"Rex", true},  {"Émile", true}, {"..\\..\\x", false},
        {"a/b", false}, {"\t", false},   {std::string(252, 'r'), false},
    };
    for (const auto& c : cases) {
        shell.calls.clear();
        // The error and the pending action are global, so both are cleared to keep one refusal
        // from being counted for the next name.
        XApex::Reset();
        g_ShlGlobals->pendingShellAction = ShellAction::None;
        pet->SetSName(c.name.c_str());
        // Makes sure the name was stored whole. Were it cut or altered on the way in, the save
        // would be judging a different name.
        ASSERT_EQ(std::string(pet->GetSName()), c.name);
        pet->SavePetToDisk();
        if (c.written) {
            // Stops the case here if the list is short, since the next check reads its second
            // entry.
            ASSERT_EQ(shell.calls.size(), 4u) << c.name;
            EXPECT_EQ(shell.calls[1],
                      "write " + (PetFolder() / (c.name + ".pet")).string() + " refresh");
            EXPECT_EQ(XApex::theirError, ErrNone) << c.name;
        } else {
            EXPECT_TRUE(shell.calls.empty()) << c.name; // neither the writer nor the watcher
            EXPECT_EQ(XApex::theirError, ErrCannotSavePet) << c.name;
            EXPECT_EQ(std::string(XApex::theirErrorParamString1), c.name);
            EXPECT_EQ(g_ShlGlobals->pendingShellAction, ShellAction::DeferredError) << c.name;
            EXPECT_EQ(g_ShlGlobals->adoptedInfo.size(), 1u); // the record stays
        }
    }
    EXPECT_EQ(g_ShlGlobals->adoptedInfo[static_cast<size_t>(index)].drives[2], 70);
    // Nothing reached the user's folder: the writer is the only way there.
    EXPECT_FALSE(std::filesystem::exists(PetFolder()) && !std::filesystem::is_empty(PetFolder()));
    // The last case leaves an error set, and the fixture's destructor does not clear it.
    XApex::Reset();
}

} // namespace
