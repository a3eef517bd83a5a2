#pragma once
// A playpen in memory where pets live without a window: the program's globals on a
// scratch user root, the palette, a stage drawn into a memory port, the pen areas and the
// hand cursor, fake clocks, a seeded generator, a scripted mouse, and a frame stepper that
// does what the frame driver does. Every line of the behaviour trace is kept.

#include "engine/XDrawPort.h"
#include "engine/XStage.h"
#include "platform/testing/FakeAudioDevice.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeDialogs.h"
#include "platform/testing/FakeMouseDevice.h"
#include "playpen/Sprite_Hole.h"
#include "tools/common/ToolSession.h"
#include "tools/petworld/TestBreedSprite.h"
#include "tools/petworld/WorldToys.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CursorSprite;
class DesktopSprite;
class LimboSprite;
class ShelfSprite;
class AdoptSprite;
class MouseSprite;

struct PetWorldOptions {
    std::optional<std::filesystem::path> programRoot; // the build's when not given
    unsigned seed = 1;
    int width = 1024;
    int height = 768;
    bool keepTrace = true;
    bool checkInvariants = true; // the mind of every pet after every frame
    bool keepSounds = false;     // the sound trace's lines, each with its frame
    // Each pet's scripts advance every frame even when its body state does not pop them (a
    // stand-in for the body states not built yet), so that its actions play and sound.
    bool popScripts = false;
    // ---- soak ----
    // With keepTrace, only this many of the latest lines are kept (0: every line).
    size_t traceTail = 0;
    // Sees every behaviour line as it is written, kept or not.
    std::function<void(std::string_view)> traceObserver;

    // A world for measuring: no trace kept, no mind checked.
    static PetWorldOptions Quiet(unsigned seed) {
        PetWorldOptions options;
        options.seed = seed;
        options.keepTrace = false;
        options.checkInvariants = false;
        return options;
    }
};

// What the mouse does in one frame.
struct MouseFrame {
    XTPoint<int> position;
    bool left = false;
    bool right = false;
    bool leftDouble = false;
    bool rightDouble = false;
};

class PetWorld {
public:
    // One frame of the frame driver costs this much of the fake tick clock.
    static constexpr uint32_t kFrameMilliseconds = 30;

    explicit PetWorld(const PetWorldOptions& options = {});
    ~PetWorld();
    PetWorld(const PetWorld&) = delete;
    PetWorld& operator=(const PetWorld&) = delete;

    // ---- pets and toys ------------------------------------------------------------------
    // A pet of the species content, made as the shelf makes one, then placed as the
    // pet-door states leave it: on the desktop, out on the stage, goal processing on, its
    // key sphere at where. T derives from TestBreedSprite.
    template <class T = TestBreedSprite>
    T* AddPet(EType kind, const char* name, XTPoint<int> where) {
        auto pet = std::make_unique<T>();
        T* raw = pet.get();
        MakePet(std::move(pet), kind, name, where);
        return raw;
    }
    // A pet left as the breed made it (coming through the pet door). A uniqueID of 0 takes
    // the world's next pet id; an adopted pet comes back under its own, finding its record.
    template <class T = TestBreedSprite>
    T* MakePetOnly(EType kind, const char* name, int16_t uniqueID = 0) {
        auto pet = std::make_unique<T>();
        T* raw = pet.get();
        InitPet(std::move(pet), kind, name, uniqueID);
        return raw;
    }
    // Puts a pet where the pet-door states leave it.
    void PlaceOnStage(PetSprite* pet, XTPoint<int> where);
    // A toy on the desktop with the given adjectives in a rectangle. T derives from ToySprite.
    template <class T = WorldToy>
    T* AddToy(const char* name, const XTRect<int>& rect, const Adjectives& adjectives) {
        auto toy = std::make_unique<T>();
        T* raw = toy.get();
        SetUpToy(std::move(toy), name, rect, adjectives);
        return raw;
    }
    // A hole in the floor (the program's own kind, T derived from Sprite_Hole) of a depth.
    template <class T = Sprite_Hole>
    T* AddHole(const XTRect<int>& rect, int depth) {
        return AddToy<T>("Hole", rect, {{kAdjSize, depth}});
    }
    // Deletes a sprite the world made (pet or toy) now, as the frame driver would.
    void Delete(XSprite* sprite);

    // ---- mice and the shell's seams ---------------------------------------------------------
    // Pet mouse index (0 or 1) in rect on the desktop, in a mouse state (1: waiting in its
    // hole; any other: out). A still mouse stays where it is put; a shy one runs to its hole
    // (rect's centre) from pets and comes out again to roam.
    MouseSprite* AddMouse(int index, const XTRect<int>& rect, int state, bool shy = false);
    // The area other programs' windows cover (none until set).
    void SetVisibleWindows(const XTRect<int>& covered);

    // ---- toy modules ----------------------------------------------------------------------
    // Copies the toy modules of a folder laid out as a root (Resource/Plunx/*.toy) into the
    // world's user root, or one module file, and catalogues every toy module found.
    void AddToyModules(const std::filesystem::path& rootOrModule);
    // A catalogued module's object index made as every creator makes a toy (the program's one
    // maker), on the desktop with its resting frame centred on where; null when the maker left it
    // out.
    OrboSprite* AddModuleToy(const char* modulePath, XTPoint<int> where, int index = 0);
    // Takes in a toy made elsewhere (a toy's crumb, say), so that the world deletes it at the end.
    void Adopt(XSprite* sprite);

    // ---- breed modules ----------------------------------------------------------------------
    // Catalogues the breed modules of the program root and the user root, as the shell does
    // at start-up (a module without its companion is left out).
    void CatalogueBreeds();
    // A pet of a catalogued breed module made as the shell makes one: the module's object
    // checked to be a pet, then set up by its breed (InitBreedSprite); null when the module
    // makes no pet. MakeBreedPet leaves it as the breed made it; AddBreedPet also places it
    // as the pet-door states leave it, its key sphere at where.
    // A uniqueID of 0 takes the world's next pet id.
    PetSprite* MakeBreedPet(const char* modulePath, const char* name, int16_t uniqueID = 0);
    PetSprite* AddBreedPet(const char* modulePath, const char* name, XTPoint<int> where);

    // ---- frames ---------------------------------------------------------------------------
    // The mouse for the coming frames: a frame not scripted repeats the last one.
    void ScriptMouse(int frame, const MouseFrame& mouse);
    void SetMouse(const MouseFrame& mouse) { itsMouse = mouse; }
    // Runs frames as the frame driver does, the warnings of toys that failed to set up
    // shown after each.
    void Step(int frames = 1);
    // Runs frames, calling check after each (for invariants).
    void Step(int frames, const std::function<void(int frame)>& check);
    int Frame() const;

    // ---- what happened --------------------------------------------------------------------
    const std::vector<std::string>& Trace() const { return itsTrace; }
    void ClearTrace() { itsTrace.clear(); }
    std::string TraceText() const;
    // Lines containing text.
    std::vector<std::string> TraceLinesWith(const std::string& text) const;
    // With keepSounds, the sound trace's lines since the last call ("f<frame> <line>"): each
    // sound started, and why one failed.
    std::vector<std::string> TakeSoundLines() { return std::exchange(itsSoundLines, {}); }
    // Every broken rule of a pet's mind found after a frame ("f<frame> pet <id>: ..."); the
    // world checks each pet after each frame (CheckMindInvariants).
    const std::vector<std::string>& Violations() const { return itsViolations; }

    platform::testing::FakeClock clock;
    // Sounds are recorded, not heard; boxes the program shows are recorded and answered.
    platform::testing::FakeAudioDevice audio;
    platform::testing::FakeDialogs dialogs;
    // The pointer's speed as the pets set it (the shell's mouse driver is opened on it).
    platform::testing::FakeMouseDevice mouseDevice;
    DesktopSprite* desktop = nullptr;
    LimboSprite* limbo = nullptr;
    ShelfSprite* shelf = nullptr;
    AdoptSprite* adoption = nullptr;
    CursorSprite* cursor = nullptr;
    XDrawPort& Screen() { return itsScreen; }
    // Writes the stage as it was last drawn to an 8-bit BMP; false (with a message) if not.
    bool WriteScreen(const std::filesystem::path& file) {
        return itsSession.WriteBmp(itsScreen, file);
    }
    // ---- locomotion ----
    // Writes any 8-bit port drawn with the world's palette to a BMP; false (with a message)
    // if not.
    bool WritePort(XDrawPort& port, const std::filesystem::path& file) {
        return itsSession.WriteBmp(port, file);
    }
    XStage& Stage() { return *itsStage; }
    // The scratch user root: program paths not found in the program root are found here.
    const std::filesystem::path& UserRoot() const { return itsSession.UserRoot(); }

private:
    void InitPet(std::unique_ptr<TestBreedSprite> pet, EType kind, const char* name,
                 int16_t uniqueID = 0);
    void MakePet(std::unique_ptr<TestBreedSprite> pet, EType kind, const char* name,
                 XTPoint<int> where);
    void SetUpToy(std::unique_ptr<ToySprite> toy, const char* name, const XTRect<int>& rect,
                  const Adjectives& adjectives);
    void RecordMouse();
    void DeleteMarked();
    void DeleteWhatThePetsLeft();
    void CheckInvariants();

    ToolSession itsSession;
    std::unique_ptr<XStage> itsStage;
    XDrawPort itsScreen;
    std::vector<std::unique_ptr<XSprite>> itsPens;
    std::vector<XSprite*> itsMade; // pets and toys; the frame driver may delete them
    MouseFrame itsMouse;
    std::vector<std::pair<int, MouseFrame>> itsScript;
    std::vector<std::string> itsTrace;
    std::vector<std::string> itsSoundLines;
    std::vector<std::string> itsViolations;
    bool itsCheckInvariants = true;
    bool itsPopScripts = false;
    int16_t itsNextPetID = 3000;
};
