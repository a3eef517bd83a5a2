// The shell's adopted pets: loading every pet file at start-up, keeping the pets' ids
// apart, counting neglect and ageing while the program was not running, and writing the
// files back.

#include "engine/AdoptedPetFile.h"
#include "engine/AdoptedPetPath.h"
#include "engine/CShlGlobals.h"
#include "engine/NeglectCount.h"
#include "engine/ShellSeams.h"
#include "engine/XMessages.h"
#include "engine/XPath.h"
#include "engine/XSprite.h"
#include "engine/XTrace.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kLoadCaption = 5527; // "Error Loading Adopted Kibo"
constexpr int kLoadLeadIn = 5528;
constexpr int kSaveCaption = 5536; // "Can't Save Kibo"
constexpr int kSorryLeadIn = 5513;

constexpr int16_t kFirstAdoptedID = 3000;
constexpr int16_t kLastAdoptedID = 3999;
constexpr int kAgeDrive = 16;
constexpr int kAgeingPerDay = 6;

// A number that differs from pet to pet: the low 32 bits of the precise counter.
uint32_t NewIdentityStamp() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The box's answer; -2 when it is left until after the frame.
int ReportCannotSave(const char* name, unsigned buttons) {
    return ReportErrorStr(g_InDoDrawFrame, ErrCannotSavePet, name, kSaveCaption, kSorryLeadIn,
                          platform::BoxStyle::IconStop | buttons);
}

} // namespace

vlbool CShlGlobals::LoadAnAdoptedPet(const std::filesystem::path& file, LoadInfo& info,
                                     KiboInfo& record, int64_t* fileTime, vlbool headerOnly) {
    record.thumbnail.Reset();
    std::string problem;
    const ErrorType error =
        ReadAdoptedPetFile(file, info, headerOnly ? nullptr : &record, fileTime, &problem);
    if (error == ErrNone) {
        if (!headerOnly)
            record.freshFlag = 0;
        return true;
    }
    XTrace("pet file %s refused: %s", file.c_str(), problem.c_str());
    if (!headerOnly && !(g_ShlGlobals && g_ShlGlobals->screenSaverRunning))
        ReportErrorStr(false, error, file.c_str(), kLoadCaption, kLoadLeadIn);
    return false;
}

void CShlGlobals::LoadAdoptedPets() {
    adoptedList.SetSize(0);
    adoptedInfo.clear();
    std::vector<int64_t> fileTimes;

    // The folder's order is the file system's whim; names in byte order make a tie between
    // two files of one id come out the same on every start.
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(AdoptedPetFolder(), error))
        if (entry.path().filename().string().ends_with(kPetFileExtension))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    for (const std::filesystem::path& file : files) {
        const std::optional<std::string> name = PetNameOfFile(file);
        if (!name) {
            // Such a name could never be written back: the file is left as it is.
            XTrace("pet file %s refused: its name can't be a pet's", file.c_str());
            if (!screenSaverRunning)
                ReportErrorStr(false, ErrDataCorruption, file.c_str(), kLoadCaption, kLoadLeadIn);
            continue;
        }
        LoadInfo info{};
        KiboInfo record;
        int64_t fileTime = 0;
        if (!LoadAnAdoptedPet(file, info, record, &fileTime, false))
            continue;
        if (info.uniqueID < kFirstAdoptedID || info.uniqueID > kLastAdoptedID) {
            // The pet would never write such a record back: it gets a new id.
            info.uniqueID = -1;
            record.identityStamp = NewIdentityStamp();
        }
        for (int i = 0; info.uniqueID != -1 && i < adoptedList.GetSize(); ++i) {
            if (adoptedList[i].uniqueID != info.uniqueID)
                continue;
            // The file written first keeps the id; a tie goes to the one found first.
            if (fileTime < fileTimes[static_cast<size_t>(i)]) {
                adoptedList[i].uniqueID = -1;
                adoptedInfo[static_cast<size_t>(i)].identityStamp = NewIdentityStamp();
            } else {
                info.uniqueID = -1;
                record.identityStamp = NewIdentityStamp();
            }
            break;
        }
        BoundedStrCopy(info.displayName, name->c_str(), LoadInfo::kTextSize);
        adoptedList.Append(info);
        adoptedInfo.push_back(std::move(record));
        fileTimes.push_back(fileTime);
    }

    const int64_t now = platform::TheClock().CalendarSeconds();
    for (int i = 0; i < adoptedList.GetSize(); ++i) {
        LoadInfo& info = adoptedList[i];
        KiboInfo& record = adoptedInfo[static_cast<size_t>(i)];
        if (info.uniqueID == -1) {
            info.uniqueID = GetNewUniqueID(kFirstAdoptedID);
            if (const auto file = AdoptedPetFilePath(info.displayName)) {
                AdoptedPetsWatcherPause pause;
                SaveAnAdoptedPet(*file, info, record, false);
            }
        }
        // A record no pet has filled yet starts afresh when its pet comes out: nothing to age.
        if (record.NoDrivesStored())
            continue;
        CountNeglectSinceMarks(record, now);
        if (record.drives[kNeglectDrive] >= record.RunawayThreshold)
            record.ranAway = 1;
        record.freshFlag = 0;
        if (newDay) {
            record.drives[kAgeDrive] = std::min(record.drives[kAgeDrive] + kAgeingPerDay, 100);
            record.freshFlag = 1;
        }
    }
}

void CShlGlobals::SaveAnAdoptedPet(const std::filesystem::path& file, LoadInfo& info,
                                   KiboInfo& record, vlbool askPet) {
    if (askPet)
        SaveStagePetMinds(info.uniqueID);
    if (record.identityStamp == 0)
        record.identityStamp = NewIdentityStamp();
    const std::vector<unsigned char> bytes = ComposeAdoptedPet(info, record);
    const std::span<const unsigned char> all(bytes);
    const std::span<const unsigned char> pieces[] = {
        all.first(LoadInfo::kStoredSize), all.subspan(PetFile::kRecordAt, KiboInfo::kStoredSize),
        all.subspan(PetFile::kCountAt, 4), all.subspan(PetFile::kThumbnailAt)};
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    for (;;) {
        std::string problem;
        if (WriteAdoptedPetFile(file, pieces, &problem))
            return;
        XTrace("can't save %s: %s", file.c_str(), problem.c_str());
        if (g_InDoDrawFrame) {
            // No box inside a frame: the user hears of it after the frame, and the record
            // stays in the list for the next save to write.
            ReportCannotSave(info.displayName, platform::BoxStyle::Ok);
            return;
        }
        const int answer = ReportCannotSave(info.displayName, platform::BoxStyle::RetryCancel);
        XApex::theirError = ErrNone;
        if (answer != platform::BoxResult::Retry)
            return;
    }
}

void CShlGlobals::SaveAdoptedPets() {
    if (!messageLoopReached)
        return;
    SaveStagePetMinds(-1);
    const int64_t now = platform::TheClock().CalendarSeconds();
    for (KiboInfo& record : adoptedInfo)
        MarkDaysWithoutCare(record, now);
    std::error_code ignored;
    std::filesystem::create_directories(AdoptedPetFolder(), ignored);
    for (int i = 0; i < adoptedList.GetSize() && i < static_cast<int>(adoptedInfo.size()); ++i) {
        LoadInfo& info = adoptedList[i];
        const auto file = AdoptedPetFilePath(info.displayName);
        if (!file) {
            XTrace("can't save %s: its name can't be a file name", info.displayName);
            ReportCannotSave(info.displayName, platform::BoxStyle::Ok);
            continue;
        }
        SaveAnAdoptedPet(*file, info, adoptedInfo[static_cast<size_t>(i)], false);
    }
}

vlbool CShlGlobals::CheckPetAttitudeValidity(KiboInfo& record) {
    vlbool valid = true;
    for (int i = 0; i < KiboInfo::kAttitudes; ++i) {
        const int16_t id = record.attitudes[i].uniqueID;
        // GetNewUniqueID gives back an id only when nothing holds it; never one below 100.
        if (id != -1 && GetNewUniqueID(id) == id) {
            ClearAttitude(i, record);
            valid = false;
        }
    }
    return valid;
}
