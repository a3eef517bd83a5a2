#pragma once
// Every stage object's sounds: a numbered list of waves, read from a sound list text,
// and a sound player that plays one at once or queues several to follow one another.
// Sound failures never reach the user: they are traced (category "sound") and the call
// returns false.
//
// A sound list's first line is "Sounds root path=" and a folder below the program
// folder; each further line names one wave in that folder, sound 0 first, up to the end
// of the text or the first empty line.

#include "engine/XDownload.h"
#include "engine/XSoundPlayer.h"
#include "engine/XStruct.h"

#include <cstdint>
#include <string>

class XMemory;

// The effects of one playback as the sprites give them.
struct XSoundFX {
    int32_t volume = 100;  // percent
    int32_t pan = 0;       // -100 left to 100 right
    int32_t frequency = 0; // tens of hertz; 0 plays at the wave's own rate
    int32_t loop = 0;      // non-zero loops until stopped

    // The player's form: volume x 100 - 10000 hundredths of a decibel; pan cubed / 100
    // (wide in the centre); frequency x 10 hertz; loop 1 or 0. Values out of range count
    // as the nearest end.
    SoundPlayerFX PlayerEffects() const;
};

class XSound : public XDownload {
public:
    class XSoundManager;
    // Sound names (root path, a backslash and the list's line) are shorter than this.
    static constexpr size_t kSoundNameSize = 260;

    XSound();
    ~XSound() override;

    // Makes the player and reads the sound list (found first among the object's module
    // resources). False when either fails; the object then plays nothing.
    vlbool XSoundInit(const char* soundListPath);
    // Plays sound index now; false when it did not start, when the object is not
    // initialised or when sound is off.
    vlbool XSoundPlay(unsigned index, const XSoundFX& fx);
    // Puts sound index at the end of this object's queue.
    vlbool XSoundQueue(unsigned index, const XSoundFX& fx);
    void XSoundEmptyQueue();
    unsigned XSoundQueueSize();
    // Stops every sound of every object.
    void XSoundStopAll();
    void XSoundStop() {}
    vlbool InitOK() const { return itsInitialised; }

    // The owner's own effects, {100, 0, 0, 0} until it changes them.
    XSoundFX& DefaultSoundFX() { return itsDefaultFX; }

    // Whether sound effects play now, by the settings: the screen saver's "SSV Play
    // Sound" while it runs, else "Play Sound Effects"; with "Only Sound in Front", only
    // while the program's window is active and not on the desktop.
    static vlbool SoundIsOn();

    // Warnings 16 (no sound output) and 50 (8-bit output) are shown once in a run.
    static vlbool s_WarnedSoundInit;
    static vlbool s_Warned8BitSound;

private:
    const char* GetSoundName(unsigned index);
    void LoadSoundList(const char* path);
    void FreeSound();

    XSoundFX itsDefaultFX;
    vlbool itsInitialised = false;
    uint32_t itsSoundCount = 0;
    XMemory* itsSoundList = nullptr;
    XMemory* itsSoundFile = nullptr;
    XSoundManager* itsPlayer = nullptr;
    std::string itsRootPath;

    static std::string s_pSoundNameBuffer;
};

class XSound::XSoundManager final : public CPlatSoundManager {
public:
    ~XSoundManager() override = default;
};
