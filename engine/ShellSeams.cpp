/*
 * Holds one slot for each seam in a file-level variable: a setter replaces what the slot held, and
 * the matching function calls it if it is filled. An empty slot is no error: a pet's write and the
 * pledge leave a trace, while the others do nothing or give an empty answer. The pause guard works
 * on the watcher slot.
 */
#include "engine/ShellSeams.h"

#include "engine/XTrace.h"

namespace {

AdoptedPetWriter s_writer;
StagePetMindSaver s_mindSaver;
AdoptedPetsWatcher* s_watcher = nullptr;
VisibleWindowsSource s_visibleWindows;

} // namespace

void SetAdoptedPetWriter(AdoptedPetWriter writer) {
    s_writer = std::move(writer);
}

void SaveAnAdoptedPet(const std::filesystem::path& file, LoadInfo& info, KiboInfo& record,
                      vlbool refresh) {
    if (!s_writer) {
        XTrace("no adopted-pet writer: %s is not written", file.c_str());
        return;
    }
    s_writer(file, info, record, refresh);
}

void SetStagePetMindSaver(StagePetMindSaver saver) {
    s_mindSaver = std::move(saver);
}

void SaveStagePetMinds(int16_t id) {
    if (s_mindSaver)
        s_mindSaver(id);
}

void SetAdoptedPetsWatcher(AdoptedPetsWatcher* watcher) {
    s_watcher = watcher;
}

AdoptedPetsWatcher* GetAdoptedPetsWatcher() {
    return s_watcher;
}

// The watcher is picked once, so the same one is released at the end even if another is installed
// in between.
AdoptedPetsWatcherPause::AdoptedPetsWatcherPause() : itsWatcher(s_watcher) {
    if (itsWatcher)
        itsWatcher->ResetEnabledEvent();
}

AdoptedPetsWatcherPause::~AdoptedPetsWatcherPause() {
    if (!itsWatcher)
        return;
    // The flag goes up before the event, so a watcher let go by the event already finds the change
    // marked.
    itsWatcher->SetSkipFlag();
    itsWatcher->SetEnabledEvent();
}

void SetVisibleWindowsSource(VisibleWindowsSource source) {
    s_visibleWindows = std::move(source);
}

void GetVisibleWindowsRect(XTRect<int>* out, void*) {
    // With the slot empty, out still gets a value rather than keeping the caller's old one.
    if (out)
        *out = s_visibleWindows ? s_visibleWindows() : XTRect<int>();
}

namespace {
PhotoDialogNotifier s_photoDialog;
} // namespace

void SetPhotoDialogNotifier(PhotoDialogNotifier notifier) {
    s_photoDialog = std::move(notifier);
}

void TellPhotoDialog(int message) {
    if (s_photoDialog)
        s_photoDialog(message);
}

// ---- the pets on the stage, for "Pets in Playpen" ----

namespace {
StagePetIdentifier s_petIdentifier;
} // namespace

void SetStagePetIdentifier(StagePetIdentifier identifier) {
    s_petIdentifier = std::move(identifier);
}

std::optional<StagePetFact> IdentifyStagePet(XSprite* sprite) {
    if (!s_petIdentifier || !sprite)
        return std::nullopt;
    return s_petIdentifier(sprite);
}

int32_t& FramePetLastCameOut() {
    static int32_t frame = 0;
    return frame;
}

// ---- the adoption sequence ----

namespace {
AdoptionPledgeRunner s_adoptionPledge;
} // namespace

void SetAdoptionPledgeRunner(AdoptionPledgeRunner runner) {
    s_adoptionPledge = std::move(runner);
}

int RunAdoptionPledge(LoadInfo& info) {
    if (!s_adoptionPledge) {
        XTrace("no adoption dialogs: nobody is adopted");
        // The same answer as for a user who declines, so the caller needs no case of its own.
        return 0;
    }
    return s_adoptionPledge(info);
}
