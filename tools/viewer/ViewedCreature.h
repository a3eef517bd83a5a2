#pragma once
// One creature of a species as the viewer shows it, set up as a pet sets itself up: the
// adult model text and its young ("[Little one]") text, the working model blended from the
// two by growth, the frame set and the master script. Actions are queued as the pet queues
// them (PushStoredAction, which puts the transitions from the current neutral first) and a
// new choice waits until the queue runs out, so that every change of posture plays. Once
// sound is on, the creature plays its scripts' sounds through the list its working model
// names, as a pet does, and the list follows the blend as the creature grows.

#include "creature/Cordix.h"
#include "creature/ScriptSprite.h"
#include "creature/XGloobs.h"
#include "engine/PetSavedColorInfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A breed's own files, found through its module: the library list that searches the
// module and its companion first, and the breed's model text and child script.
struct BreedSource {
    const XLibraryList* libraries = nullptr;
    std::string model;  // "\KboFiles\Cat\tx\tx.crd"
    std::string script; // "\KboFiles\Cat\tx\tx.scp"
};

class ViewedCreature {
public:
    // The palette group of a colour group that was never changed.
    static constexpr int kUnchanged = -1;

    // species names the folder and files under \KboFiles ("Dog" for \KboFiles\Dog\Dog.*).
    // Raises the program's errors when a file is missing or bad.
    // With breed, the breed's model text and child script take the species' master ones'
    // places, found in its module first.
    ViewedCreature(const std::string& species, unsigned seed, int growth,
                   const BreedSource* breed = nullptr);
    ViewedCreature(const ViewedCreature&) = delete;
    ViewedCreature& operator=(const ViewedCreature&) = delete;

    ScriptSprite& Sprite() { return itsSprite; }
    ScriptActions& Actions() { return itsSprite.GetActions(); }
    // Key sphere 1 of the present pose on point.
    void PlaceAt(const XTPoint<int>& point);

    // ---- the look ------------------------------------------------------------------------
    int Growth() const { return itsGrowth; }
    // Rebuilds the working model for growth (0 young .. 100 adult) as a growing pet does:
    // the blend, the reloaded sphere model, its colour changes put back, its scales.
    void SetGrowth(int growth);
    // The palette group colour group paints with (kUnchanged restores its parsed colours).
    void SetGroupPalette(int group, int paletteGroup);
    int GroupPalette(int group) const;
    // Turns to rotation (256ths of a circle, -128..128) through the rotation smoother, or at
    // once.
    void SetRotation(int rotation, bool now);
    int Rotation() const { return itsRotation; }
    // Size relative to the model's own pet scale, in percent: through the scale smoother,
    // or at once.
    void SetScale(int percent, bool now);
    int Scale() const { return itsScale; }

    // ---- playing --------------------------------------------------------------------------
    // Chooses the action to play: queued at once when nothing plays, else when the queue
    // runs out. False (nothing changed) when the script has no such action.
    bool Choose(int32_t action);
    int32_t Chosen() const { return itsChosen; }
    std::optional<int32_t> Pending() const { return itsPending; }
    // Whether the chosen action is queued again each time it ends.
    void SetLooping(bool on) { itsLooping = on; }
    bool Looping() const { return itsLooping; }

    struct Frame {
        int32_t shown = 0;    // the frame of the frame set the pose shows
        int32_t action = -1;  // the action whose script is read (a transition's own id)
        int32_t neutral = -1; // the neutral the queue stands in after its pushed actions
        bool queueEnded = false;
    };
    // One frame of the interpreter; queues the next action when the queue ran out.
    Frame Advance();
    // Plays frames until the queue runs out (at most limit); the frames played.
    int RunOut(int limit);
    // Drops whatever is still queued (the rest of a cut-off action, its layers, a pending
    // choice) as a pet does when it is interrupted; the body keeps its pose.
    void Stop();
    // Plays action once on layer 0 over whatever plays, as a pet voices a sound type.
    bool Overlay(int32_t action);

    // ---- sound ----------------------------------------------------------------------------
    // Loads the working model's sound list; the sounds play from then on. False (the sprite
    // stays silent) when the list or the sound output is not there.
    bool EnableSound();
    // The last sound the scripts played and the wave the list names for it ("" when none).
    struct Sound {
        int number = -1;
        std::string wave;
    };
    const Sound& LastSound() const { return itsSprite.last; }

private:
    // The script sprite, noting each sound it plays.
    class SoundingSprite : public ScriptSprite {
    public:
        Sound last;
        std::vector<std::string> waves; // of the loaded list

    protected:
        void PlayScriptSound(unsigned sound, vlbool queue) override;
    };

    void Queue(int32_t action);
    void ApplyScale(bool now);

    std::string itsFolder; // "\KboFiles\Dog\"
    std::string itsBase;   // "Dog"
    Cordix itsAdult;
    Cordix itsYoung;
    Cordix itsWorking;
    SoundingSprite itsSprite;
    bool itsSound = false;
    std::string itsSoundList; // the list loaded
    PetSavedColorInfo itsColors;
    std::array<int, XGloobs::kColorGroups> itsGroupPalette{};
    int itsGrowth = 100;
    int itsRotation = 0;
    int itsScale = 100;
    int32_t itsChosen = -1;
    std::optional<int32_t> itsPending;
    bool itsLooping = true;
    bool itsIdle = true; // nothing queued
};
