/*
 * Turns sound numbers into wave files and hands them to a player. XSoundInit creates the player
 * and reads the list; after that XSoundPlay and XSoundQueue get a path from GetSoundName, load the
 * wave and pass its bytes on. Failures inside are thrown as BadSound, and these three methods
 * catch them, trace them and return false. FreeSound brings the object back to its uninitialised
 * state, in which nothing plays.
 */
#include "engine/XSound.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XMemory.h"
#include "engine/XMessages.h"
#include "platform/Trace.h"

#include <algorithm>
#include <cstdint>
#include <memory>

// Records the place of the failure along with its message. Use it only where a caller catches
// BadSound, as the helpers below rely on.
#define SOUND_FAILS(...) throw BadSound(__FILE__, __LINE__, __VA_ARGS__)

vlbool XSound::s_WarnedSoundInit = false;
vlbool XSound::s_Warned8BitSound = false;
// Shared by all XSound objects: the pointer GetSoundName returns is good only until its next call
// on any of them.
std::string XSound::s_pSoundNameBuffer;

namespace {

constexpr char kRootPathLine[] = "Sounds root path=";

// One whole line of the list without its line end; false at the end of the text.
bool ReadListLine(XMemory& list, std::string& line) {
    line.clear();
    char piece[261];
    bool any = false;
    // A line longer than one piece arrives in several, which are joined until a line feed or the
    // end of the text.
    while (list.fgets(piece, 260)) {
        any = true;
        line += piece;
        if (line.back() == '\n')
            break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // An empty line gives true with empty text, so it can be told from the end of the list.
    return any;
}

void TraceSound(const char* text) {
    platform::TraceLine(platform::TraceCategory::Sound, "%s", text);
}

// One line per sound started, so that a recording can be checked against what played.
void TracePlayed(unsigned index, const char* name, const XSoundFX& effects) {
    platform::TraceLine(platform::TraceCategory::Sound,
                        "Plays sound %u \"%s\" at volume %d, pan %d, %d tens of hertz", index, name,
                        effects.volume, effects.pan, effects.frequency);
}

} // namespace

SoundPlayerFX XSoundFX::PlayerEffects() const {
    SoundPlayerFX fx;
    // Volume 100 gives 0, 50 gives -5000 and 0 gives -10000.
    fx.volume = std::clamp(volume, 0, 100) * 100 - 10000;
    int32_t p = std::clamp(pan, -100, 100);
    // Pan 100 gives 10000, 50 gives 1250 and 10 only 10. The clamp keeps the cube within a
    // million, well inside 32 bits.
    fx.pan = p * p * p / 100; // truncates toward zero
    // The limit is applied before multiplying so that the product can't overflow. 2205 becomes
    // 22050, and a negative value becomes 0.
    fx.frequency = std::clamp(frequency, 0, INT32_MAX / 10) * 10;
    fx.loop = loop != 0 ? 1 : 0;
    return fx;
}

XSound::XSound() = default;

XSound::~XSound() {
    FreeSound();
}

// May be called at any stage, even twice: deleting null does nothing, and each pointer is cleared
// after its delete. XSoundInit uses it both to start afresh and to undo a half-finished start.
void XSound::FreeSound() {
    delete itsSoundList;
    itsSoundList = nullptr;
    delete itsSoundFile;
    itsSoundFile = nullptr;
    delete itsPlayer;
    itsPlayer = nullptr;
    itsInitialised = false;
    itsSoundCount = 0;
    itsRootPath.clear();
}

vlbool XSound::SoundIsOn() {
    if (!g_ShlGlobals || g_SoundOffThisRun)
        return false;
    // While the screen saver runs its own setting decides, and missing screen saver settings count
    // as off.
    bool on = g_ShlGlobals->screenSaverRunning ? g_SSvGlobals && g_SSvGlobals->playSound
                                               : g_ShlGlobals->playSoundEffects;
    // windowActive is kept by the window; the desktop mode is never "in front".
    if (g_ShlGlobals->onlySoundInFront &&
        (!g_ShlGlobals->windowActive || g_ShlGlobals->shellMode == ShellMode::ActiveBackground))
        return false;
    return on;
}

vlbool XSound::XSoundInit(const char* soundListPath) {
    FreeSound();
    try {
        itsPlayer = new XSoundManager;
        if (!itsPlayer->Init()) {
            // The flag is set before the box is shown, so another object starting meanwhile
            // doesn't show it again. Without g_DlgGlobals the flag stays clear and a later start
            // can still warn.
            if (!s_WarnedSoundInit && g_DlgGlobals) {
                s_WarnedSoundInit = true;
                ReportWarning(false, ErrSoundDidNotStart, 5535, 5513,
                              &g_DlgGlobals->warnAboutSoundInit, 0, nullptr, nullptr, 0);
            }
            SOUND_FAILS("SoundManager class was unable to initialize.");
        }
        LoadSoundList(soundListPath ? soundListPath : "");
        // One buffer that XSoundPlay reuses for each wave it has to load.
        itsSoundFile = new XMemory(itsLibraryList);
        if (itsPlayer->OutputBits() == 8 && !s_Warned8BitSound && g_DlgGlobals) {
            s_Warned8BitSound = true;
            ReportWarning(false, ErrEightBitSoundCard, 5535, 5513,
                          &g_DlgGlobals->warnAbout8BitSound, 0, nullptr, nullptr, 0);
        }
        // Set last, so that XSoundPlay and XSoundQueue refuse until the player, list and buffer
        // are all in place.
        itsInitialised = true;
        return true;
    } catch (const BadSound& bad) {
        platform::TraceLine(platform::TraceCategory::Sound,
                            "XSound class failed to init because: %s", bad.what());
        FreeSound();
        return false;
    }
}

void XSound::LoadSoundList(const char* path) {
    itsSoundCount = 0;
    itsRootPath.clear();
    // Stored in the member before loading, so that when a line below throws, the FreeSound in
    // XSoundInit's handler still deletes it.
    itsSoundList = new XMemory(itsLibraryList);
    if (itsSoundList->XLoadFromFile(path, "rt", XMemoryFlag::ExtraByte, false) != ErrNone)
        SOUND_FAILS("Unable to load sound list \"%s\"", path);
    std::string line;
    ReadListLine(*itsSoundList, line);
    if (line.rfind(kRootPathLine, 0) != 0)
        SOUND_FAILS("Unable to parse sound list \"%s\" expected \"%s\" found \"%s\"", path,
                    kRootPathLine, line.c_str());
    // sizeof counts the terminating zero, hence the - 1. "Sounds root path=Art" gives "\Art".
    itsRootPath = "\\" + line.substr(sizeof kRootPathLine - 1);
    // The developer's switch reads the waves from where they are made, beside the program.
    if (g_ShlGlobals && g_ShlGlobals->searchFilesOnly)
        itsRootPath = "\\..\\..\\OrboSounds" + itsRootPath;
    // The names are only counted here; GetSoundName reads the text again for each request.
    while (ReadListLine(*itsSoundList, line) && !line.empty())
        ++itsSoundCount;
    itsSoundList->rewind();
}

const char* XSound::GetSoundName(unsigned index) {
    if (!itsSoundList)
        SOUND_FAILS("Sound list not initialized?!");
    if (index >= itsSoundCount)
        SOUND_FAILS("Bad sound number?!: %ld (%ld nsounds)", static_cast<long>(index),
                    static_cast<long>(itsSoundCount));
    itsSoundList->rewind();
    std::string line;
    // The root path line comes first, so sound 0 is on the second line and sound 3 needs five
    // reads. The rewinds on both sides make each search start from the top.
    for (unsigned i = 0; i < index + 2; ++i)
        ReadListLine(*itsSoundList, line);
    itsSoundList->rewind();
    s_pSoundNameBuffer = itsRootPath + "\\" + line;
    if (s_pSoundNameBuffer.size() >= kSoundNameSize)
        SOUND_FAILS("Sound name too long?!: %zu characters", s_pSoundNameBuffer.size());
    return s_pSoundNameBuffer.c_str();
}

vlbool XSound::XSoundPlay(unsigned index, const XSoundFX& effects) {
    // Sound being off is no failure, so this returns before anything is loaded or traced.
    if (!itsInitialised || !SoundIsOn())
        return false;
    try {
        const char* name = GetSoundName(index);
        SoundPlayerFX fx = effects.PlayerEffects();
        int channel = -1;
        // A sound the player still holds starts without its file being read again.
        if (itsPlayer->PlayCached(name, fx, &channel)) {
            TracePlayed(index, name, effects);
            return true;
        }
        ErrorType error = itsSoundFile->XLoadFromFile(name, "rb", XMemoryFlag::ExtraByte, false);
        if (error == ErrFileNotFound || error == ErrAssetNotFound)
            SOUND_FAILS("Unable to find sound file: \"%s\"", name);
        if (error != ErrNone)
            SOUND_FAILS("Unknown error sound file: \"%s\"", name);
        vlbool played =
            itsPlayer->Play(name, itsSoundFile->XLock(), itsSoundFile->GetSize(), fx, &channel);
        // The channel keeps the converted sound; the file's bytes are not needed again.
        itsSoundFile->FreeMyMemory();
        if (played)
            TracePlayed(index, name, effects);
        return played;
    } catch (const BadSound& bad) {
        TraceSound(bad.what());
        return false;
    }
}

vlbool XSound::XSoundQueue(unsigned index, const XSoundFX& effects) {
    if (!itsInitialised || !SoundIsOn())
        return false;
    try {
        const char* name = GetSoundName(index);
        SoundPlayerFX fx = effects.PlayerEffects();
        // Each queued sound gets its own buffer, separate from the one XSoundPlay uses, and it is
        // freed on return as well as when a failure is thrown.
        auto wave = std::make_unique<XMemory>(itsLibraryList);
        ErrorType error = wave->XLoadFromFile(name, "rb", 0, false);
        if (error == ErrFileNotFound || error == ErrAssetNotFound)
            SOUND_FAILS("Unable to find sound file: \"%s\"", name);
        if (error != ErrNone)
            SOUND_FAILS("Unknown error sound file: \"%s\" %d", name, static_cast<int>(error));
        // The player keeps its own copy of the bytes.
        if (!itsPlayer->Queue(name, wave->XLock(), wave->GetSize(), fx))
            SOUND_FAILS("Unable to Queue sound file: \"%s\"", name);
        return true;
    } catch (const BadSound& bad) {
        TraceSound(bad.what());
        return false;
    }
}

void XSound::XSoundEmptyQueue() {
    // There is no player before XSoundInit or after it has failed; the calls here then do nothing,
    // and the queue size is 0.
    if (itsPlayer)
        itsPlayer->CancelQueue();
}

unsigned XSound::XSoundQueueSize() {
    return itsPlayer ? static_cast<unsigned>(itsPlayer->QueueSize()) : 0;
}

void XSound::XSoundStopAll() {
    if (itsPlayer)
        itsPlayer->StopAll();
}
