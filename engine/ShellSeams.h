#pragma once
// What the pet needs of the shell that only the shell can do, as seams the shell fills
// when it starts: writing one adopted pet's file, asking the pets on the stage for their
// minds before the shell writes their files, pausing the watcher of the adopted-pets
// folder around such a write, and the area of the screen other programs' windows cover.
// Until a seam is filled it does nothing (and says so in the trace), so the pet can be run
// and tested without the shell.

#include "engine/XStruct.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

struct LoadInfo;
struct KiboInfo;
class XSprite;

// ---- the adopted-pet file writer -------------------------------------------------------

// Writes one adopted pet's file from its catalogue entry and record; refresh asks the pet
// on the stage to write its mind into the record first.
using AdoptedPetWriter = std::function<void(const std::filesystem::path& file, LoadInfo& info,
                                            KiboInfo& record, vlbool refresh)>;
void SetAdoptedPetWriter(AdoptedPetWriter writer);
void SaveAnAdoptedPet(const std::filesystem::path& file, LoadInfo& info, KiboInfo& record,
                      vlbool refresh);

// ---- the pets on the stage writing their minds into the shell's records ---------------

// The pet on the stage with unique id id writes its mind into its shell record, or every
// pet on the stage for -1, from the top of the drawing order down.
using StagePetMindSaver = std::function<void(int16_t id)>;
void SetStagePetMindSaver(StagePetMindSaver saver);
void SaveStagePetMinds(int16_t id);

// ---- the watcher of the adopted-pets folder --------------------------------------------

class AdoptedPetsWatcher {
public:
    virtual ~AdoptedPetsWatcher() = default;
    // While the event is reset the watcher holds back what it notices.
    virtual void ResetEnabledEvent() = 0;
    // The next change the watcher reports is the program's own and is not rescanned.
    virtual void SetSkipFlag() = 0;
    virtual void SetEnabledEvent() = 0;
};

// Not owned; null when there is none.
void SetAdoptedPetsWatcher(AdoptedPetsWatcher* watcher);
AdoptedPetsWatcher* GetAdoptedPetsWatcher();

// Pauses the watcher for its lifetime, as every writer into the folder must: the event is
// reset now; at the end the next change is marked as the program's own and the event set
// again, also when the write throws, so the watcher never stays paused.
class AdoptedPetsWatcherPause {
public:
    AdoptedPetsWatcherPause();
    ~AdoptedPetsWatcherPause();
    AdoptedPetsWatcherPause(const AdoptedPetsWatcherPause&) = delete;
    AdoptedPetsWatcherPause& operator=(const AdoptedPetsWatcherPause&) = delete;

private:
    AdoptedPetsWatcher* itsWatcher;
};

// ---- other programs' windows -----------------------------------------------------------

// The union of the other programs' visible, non-minimised top-level windows, clipped to the
// screen, in stage coordinates; empty when there are none.
using VisibleWindowsSource = std::function<XTRect<int>()>;
void SetVisibleWindowsSource(VisibleWindowsSource source);
// windows: the shell's own list to fill; the pet passes none.
void GetVisibleWindowsRect(XTRect<int>* out, void* windows = nullptr);

// ---- the photo dialog ------------------------------------------------------------------

// Tells the photo dialog, when one is open, that the pets on the stage changed (message
// 2141); with no dialog it does nothing.
using PhotoDialogNotifier = std::function<void(int message)>;
void SetPhotoDialogNotifier(PhotoDialogNotifier notifier);
void TellPhotoDialog(int message);

// ---- the pets on the stage, for "Pets in Playpen" ---------------------------------------

// A stage sprite that is a pet whose load has completed: its unique id, and whether it waits
// in the put-away space.
struct StagePetFact {
    int16_t id = 0;
    vlbool putAway = false;
};
using StagePetIdentifier = std::function<std::optional<StagePetFact>(XSprite* sprite)>;
void SetStagePetIdentifier(StagePetIdentifier identifier);
// Nothing for any other sprite, and for every sprite until the seam is filled.
std::optional<StagePetFact> IdentifyStagePet(XSprite* sprite);

// ---- pets coming out of the shelf -------------------------------------------------------

// The frame counter's value when a pet last came out of the shelf: the shelf notes it as it
// loads a pet, and the frame driver lets the next one come out by itself from it.
int32_t& FramePetLastCameOut();

// ---- the adoption sequence -------------------------------------------------------------

// The naming and pledge dialogs the adoption centre runs for the pet on show, info being
// its candidate record (the chosen name is written into it). Answers 1 (IDOK) when the
// user adopts it, else 0; until the shell fills the seam nobody is adopted.
using AdoptionPledgeRunner = std::function<int(LoadInfo& info)>;
void SetAdoptionPledgeRunner(AdoptionPledgeRunner runner);
int RunAdoptionPledge(LoadInfo& info);
