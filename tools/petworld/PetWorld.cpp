/*
 * Runs the pets' world without a window, one frame at a time. The constructor starts the program's
 * globals, loads the resource packs and builds a stage with its pens; pets, toys and mice added
 * later are recorded in itsMade, which the destructor empties before the pens and the stage go.
 * Step drives a frame: clock, scripted mouse, sprite updates, drawing, deletion of marked sprites,
 * then the checks. The world works through g_ShlGlobals and XStage::theirStage, which are shared
 * by the whole process, so two worlds alive at once would overwrite each other's state.
 */
#include "tools/petworld/PetWorld.h"

#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "engine/ShellSeams.h"
#include "engine/XApex.h"
#include "engine/XCursor.h"
#include "orbo/StageQueries.h"
#include "orbo/ToyMaker.h"
#include "platform/Chance.h"
#include "platform/PathMapper.h"
#include "platform/Trace.h"
#include "playpen/CursorSprite.h"
#include "playpen/DesktopSprite.h"
#include "playpen/DoorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "tools/petworld/MindInvariants.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <strings.h>

namespace {

// A mouse of the world: it holds no references to drop. A still one only stands where it was
// put; a shy one lives as the playpen's mice do in the large: it runs home to its hole from a
// pet that comes near or that let it go, waits there, and comes out again to roam once no pet
// is about. Its draws are its own, so that the pets' draws stay theirs.
class WorldMouse : public MouseSprite {
public:
    static constexpr int kStateOut = 2;

    bool shy = false;
    XTPoint<int> home;

    explicit WorldMouse(unsigned seed) : itsRand(seed) {}
    void HandleSpriteDestroyed(XSprite*) override {}
    // The base class updates first and its answer is returned; the step that Live takes afterwards
    // doesn't alter that answer.
    vlbool Update(vlbool force) override {
        const vlbool drawn = MouseSprite::Update(force);
        if (shy)
            Live();
        return drawn;
    }

private:
    static constexpr int kTooClose = 130;  // a pet nearer than this sends it home
    static constexpr int kHoleClear = 220; // it comes out only with no pet this near its hole
    static constexpr int kFleeSpeed = 6;   // pixels a frame running home
    static constexpr int kRoamSpeed = 2;   // pixels a frame roaming
    // Frames between two looks out of the hole.
    static constexpr int kLookOutEvery = 102;
    static constexpr int kOutFrames = 900; // a roam's length before it turns home

    // Takes one decision a frame: held, waiting in the hole, running home or roaming. itsFrames
    // counts the wait in the hole and then the time outside, so it is set back to zero at each
    // change between the two.
    void Live() {
        if (GetGrabbing() || GetCaught() || GetParent() != g_DesktopSprite) {
            // Held or carried: once let go it runs home.
            itsFleeing = true;
            return;
        }
        const XTPoint<int> at = GetDrawRect().Center();
        if (GetCurState() == kStateWaitInHole) {
            // With the hole clear, it looks out at frames 102, 204 and so on of the wait and comes
            // out on 30 draws in 100. The draw comes last, so a look with a pet nearby uses up no
            // random number.
            if (++itsFrames % kLookOutEvery == 0 && !PetWithin(home, kHoleClear) &&
                Draw(100) < 30) {
                SetVisible(true);
                BaseNewState(kStateOut);
                itsFrames = 0;
                itsFleeing = false;
                itsRoamTo = RoamPoint();
            }
            return;
        }
        // The flag stays set until the mouse has been home and comes out again, so a pet moving
        // away doesn't stop the flight. Undisturbed, the mouse turns home on frame 901 of its
        // outing.
        if (PetWithin(at, kTooClose) || ++itsFrames > kOutFrames)
            itsFleeing = true;
        if (itsFleeing) {
            if (StepTowards(at, home, kFleeSpeed)) {
                SetDrive(kDriveFear, 70);
                BaseNewState(kStateWaitInHole);
                SetVisible(false);
                // The wait starts from zero, so the first look out comes 102 frames after it got
                // home.
                itsFrames = 0;
            }
            return;
        }
        if (StepTowards(at, itsRoamTo, kRoamSpeed))
            itsRoamTo = RoamPoint();
    }
    // True once there.
    bool StepTowards(XTPoint<int> at, XTPoint<int> to, int speed) {
        const double dx = to.x - at.x;
        const double dy = to.y - at.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // The last stretch is covered in one go, which keeps the mouse from overshooting and keeps
        // a length of zero out of the division below.
        if (length <= speed) {
            OffsetBy(to.x - at.x, to.y - at.y);
            return true;
        }
        // From (0, 0) to (30, 40) at speed 6 the length is 50, so the step is 3.6 by 4.8, rounded
        // to 4 by 5. At both speeds used the longer side rounds to at least 1, so the mouse can't
        // get stuck on the way.
        OffsetBy(static_cast<int>(std::lround(dx * speed / length)),
                 static_cast<int>(std::lround(dy * speed / length)));
        return false;
    }
    void OffsetBy(int dx, int dy) {
        XTRect<int> r = GetDrawRect();
        SetDrawRect(XTRect<int>(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy), false);
    }
    // Measures between the point and the centre of each pet's draw rectangle; a pet at exactly the
    // given distance doesn't count as near.
    bool PetWithin(XTPoint<int> point, int distance) const {
        OrboSprite* pets[4];
        const int n = GetAllPets(g_DesktopSprite, pets, 4);
        for (int i = 0; i < n; ++i) {
            const XTPoint<int> p = pets[i]->GetDrawRect().Center();
            const double dx = p.x - point.x;
            const double dy = p.y - point.y;
            if (std::sqrt(dx * dx + dy * dy) < distance)
                return true;
        }
        return false;
    }
    // Keeps a margin round the stage: at 800 by 600, x runs from 40 to 759 and y from 60 to 459.
    // The floor of 1 keeps Draw from dividing by zero on a very small stage.
    XTPoint<int> RoamPoint() {
        const XTRect<int> stage = g_ShlGlobals->stageRect;
        return XTPoint<int>(40 + Draw(std::max(1, stage.Width() - 80)),
                            60 + Draw(std::max(1, stage.Height() - 200)));
    }
    int Draw(int below) { return static_cast<int>(itsRand() % static_cast<unsigned>(below)); }

    std::minstd_rand itsRand;
    int itsFrames = 0;
    bool itsFleeing = false;
    XTPoint<int> itsRoamTo;
};

} // namespace

PetWorld::PetWorld(const PetWorldOptions& options) : itsSession("petworld", options.programRoot) {
    // Must come first, as everything below works on the globals that the session starts.
    if (!itsSession.Start())
        throw std::runtime_error("the pet world could not start the program's globals");
    XApex::Reset();
    // The installation's resource packs, as the shell loads them: the species' action
    // tables are found there.
    for (const char* pack : {"\\Resource\\Kibo II Rez.pack", "\\Resource\\Barko II Rez.pack",
                             "\\Resource\\Mewo II Rez.pack"}) {
        HINSTANCE library = CShlGlobals::LoadAndCheckLibrary(pack, true);
        if (!library)
            throw std::runtime_error(std::string("the pet world can't load ") + pack);
        g_ShlGlobals->resourceLibraries.Append(library);
    }
    XSRand(options.seed);
    platform::ClearQueuedRandResults();
    clock.calendarSeconds = 1'800'000'000; // a fixed day, so records and traces repeat

    CShlGlobals& shell = *g_ShlGlobals;
    shell.screenWidth = options.width;
    shell.screenHeight = options.height;
    shell.stageRect = XTRect<int>(0, 0, options.width, options.height);
    shell.shellMode = ShellMode::Playpen;
    // Mouse scripts and trace lines count their frames from this zero.
    shell.frameCount = 0;
    shell.adoptedList.SetSize(0);
    shell.adoptedInfo.clear();
    if (shell.mouseDriver)
        shell.mouseDriver->Open();

    itsScreen.XInitScreenPort();
    itsStage = std::make_unique<XStage>();
    // The static pointer only borrows the stage; itsStage owns it, and the destructor clears the
    // pointer once the stage is gone.
    XStage::theirStage = itsStage.get();
    const XTRect<int> screen = GetTheScreenRect();
    itsStage->InitStage(&screen);
    XStage::InitMixBuffer(nullptr);

    auto pen = [this](std::unique_ptr<OrboSprite> sprite, int16_t id, const char* name,
                      XSprite* parent, EType type) {
        // The sprite moves into itsPens, while desktop, shelf and the other members keep plain
        // pointers to it. A parent has to be made before its children, and since the destructor
        // goes through itsPens backwards, children are destroyed before their parents.
        OrboSprite* raw = sprite.get();
        raw->InitOrboSprite(id, name, parent, type);
        itsPens.push_back(std::move(sprite));
        return raw;
    };
    desktop = static_cast<DesktopSprite*>(
        pen(std::make_unique<DesktopSprite>(), 1000, "Desktop", nullptr, kTypeRoot));
    limbo = static_cast<LimboSprite*>(
        pen(std::make_unique<LimboSprite>(), 1001, "Limbo", nullptr, kTypeRoot));
    shelf = static_cast<ShelfSprite*>(
        pen(std::make_unique<ShelfSprite>(), 1002, "Shelf", desktop, kTypePen));
    adoption = static_cast<AdoptSprite*>(
        pen(std::make_unique<AdoptSprite>(), 1003, "Adoption", limbo, kTypePen));
    cursor = static_cast<CursorSprite*>(
        pen(std::make_unique<CursorSprite>(), 1004, "Cursor", desktop, kTypeCursor));
    // The shelf sits at the bottom left with its pet door; pen areas stay behind all objects.
    shelf->SetDrawRect(XTRect<int>(0, options.height - 120, 200, options.height), false);
    // At a height of 600 the door spans y 510 to 580, inside the shelf's 480 to 600.
    shelf->SetPetDoorRect(XTRect<int>(150, options.height - 90, 190, options.height - 20));
    shelf->SetZOrderOffset(-30000);
    shelf->SetSize(1);
    // Grabbable as the program's shelf is: the toys put into its shelves take their reach
    // from it, and a toy put away into an unreachable shelf came out again unreachable.
    shelf->SetGrabable(true);
    // ---- locomotion ----
    // The flaps of the two pet doors, which record how the pets open them.
    shelf->SetDoorSprite(static_cast<DoorSprite*>(
        pen(std::make_unique<DoorSprite>(), 1005, "Shelf door", shelf, kTypeOther)));
    adoption->SetPetDoorRect(XTRect<int>(400, options.height - 90, 440, options.height - 20));
    adoption->SetDoorSprite(static_cast<DoorSprite*>(
        pen(std::make_unique<DoorSprite>(), 1006, "Adoption door", adoption, kTypeOther)));
    // ---- pet door and lock ----
    // Each flap wears its owner's art, drawn over the owner's door area.
    for (PetDoorHolder* owner :
         {static_cast<PetDoorHolder*>(shelf), static_cast<PetDoorHolder*>(adoption)})
        if (DoorSprite* flap = owner->GetDoorSprite())
            flap->SetDrawPoint(owner->GetPetDoorRect().Center(), false);

    itsCheckInvariants = options.checkInvariants;
    itsPopScripts = options.popScripts;
    // The options are captured by value, since the sink goes on running after the constructor's
    // argument may be gone. It also captures this, so the destructor has to unhook it.
    if (options.keepTrace || options.keepSounds || options.traceObserver)
        platform::SetTraceSink([this, options](platform::TraceCategory category,
                                               std::string_view line) {
            // The observer gets every behaviour line, whether or not the trace is kept.
            if (category == platform::TraceCategory::Behaviour && options.traceObserver)
                options.traceObserver(line);
            if (category == platform::TraceCategory::Behaviour && options.keepTrace) {
                // With a traceTail of 200 the list grows to 400 lines and is then cut to its last
                // 200. A reader may therefore find more lines than the tail asked for; a tail of 0
                // keeps them all.
                itsTrace.emplace_back(line);
                // A long run keeps its latest lines only, trimmed in bulk.
                if (options.traceTail && itsTrace.size() >= 2 * options.traceTail)
                    itsTrace.erase(itsTrace.begin(),
                                   itsTrace.end() - static_cast<ptrdiff_t>(options.traceTail));
            } else if (category == platform::TraceCategory::Sound && options.keepSounds)
                itsSoundLines.push_back("f" + std::to_string(Frame()) + " " + std::string(line));
        });
}

PetWorld::~PetWorld() {
    // The hooks go first, because deleting sprites below can still call them while the world is
    // being taken apart.
    platform::SetTraceSink({});
    SetVisibleWindowsSource({});
    SetAdoptedPetWriter({});
    SetAdoptedPetsWatcher(nullptr);
    // Pets first: they still talk to the toys and the pens as they go.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = itsMade.rbegin(); it != itsMade.rend();) {
            const bool pet = dynamic_cast<PetSprite*>(*it) != nullptr;
            // The first pass takes the pets and the second everything else, each from the newest
            // to the oldest.
            if ((pass == 0) == pet) {
                DeleteSprite(*it);
                // A reverse iterator's base lies one past its element, so the base of the next one
                // is the element itself. Erase returns a forward iterator, which is turned back
                // into a reverse one that stands at the next older sprite.
                it = decltype(it)(itsMade.erase(std::next(it).base()));
            } else {
                ++it;
            }
        }
    // What the deleted toys held (a treat box's treat, a basket's contents) goes with them.
    itsStage->DeleteMarkedSprites();
    DeleteWhatThePetsLeft();
    // Reset one by one because clearing a vector promises no order of destruction, and the pens
    // must go newest first while the stage still exists.
    for (auto it = itsPens.rbegin(); it != itsPens.rend(); ++it)
        it->reset();
    itsPens.clear();
    itsStage.reset();
    XStage::theirStage = nullptr;
    XStage::DeleteMixBuffer();
    XDrawPort::NilDrawPortGlobals();
    platform::ClearQueuedRandResults();
}

// Holes, heaps and whatever else the pets made stay on the stage for the life of the world; they
// go before the pens that hold them. One at a time, since deleting one can take others with it.
void PetWorld::DeleteWhatThePetsLeft() {
    // Compares addresses only, so it can be asked about any sprite on the stage.
    auto isPen = [this](const XSprite* sprite) {
        for (const auto& pen : itsPens)
            if (pen.get() == sprite)
                return true;
        return false;
    };
    for (;;) {
        // Fetched anew each round, since the deletion that ended the last round changed the list.
        // The loop ends once nothing but pens is left.
        XSprite* const* sprites = itsStage->GetSpriteList();
        XSprite* left = nullptr;
        for (int i = 0; i < itsStage->GetSpriteNum() && !left; ++i)
            if (sprites[i] && !isPen(sprites[i]))
                left = sprites[i];
        if (!left)
            return;
        DeleteSprite(left);
        itsStage->DeleteMarkedSprites();
    }
}

// ---- pets and toys --------------------------------------------------------------------------

void PetWorld::InitPet(std::unique_ptr<TestBreedSprite> pet, EType kind, const char* name,
                       int16_t uniqueID) {
    // The world takes the pet over here: itsMade holds a plain pointer, and the sprite is later
    // freed through DeleteSprite.
    TestBreedSprite* raw = pet.release();
    itsMade.push_back(raw);
    raw->SetKind(kind);
    // An ID of 0 means the next number of the world's own count; a given ID leaves that count as
    // it was.
    raw->InitBreedSprite(uniqueID ? uniqueID : itsNextPetID++, name, false);
}

void PetWorld::MakePet(std::unique_ptr<TestBreedSprite> pet, EType kind, const char* name,
                       XTPoint<int> where) {
    // Taken before the move, which leaves the unique_ptr empty.
    TestBreedSprite* raw = pet.get();
    InitPet(std::move(pet), kind, name);
    PlaceOnStage(raw, where);
}

// Also serves pets that already live in another pen: they are taken out of that holder before the
// desktop becomes their parent, so the old holder doesn't keep them.
void PetWorld::PlaceOnStage(PetSprite* pet, XTPoint<int> where) {
    if (auto* holder = dynamic_cast<OrboSprite*>(pet->GetParent()); holder && holder != desktop)
        holder->RemSprite(pet, nullptr);
    pet->SetParent(desktop);
    pet->onStage = true;
    pet->petDoorFlag = false;
    pet->goalProcessing = true;
    pet->NewState(kStateNone);
    pet->SetVisible(true);
    XTRect<int> rect;
    // Sizes the rectangle to the pet's next ball frame and centres it on the wanted point. A pet
    // without gloobs gets the rectangle as it was constructed.
    if (XGloobs* gloobs = pet->GetGloobs())
        gloobs->CenterFrameOnBall(rect, pet->GetNextBallState(), where);
    pet->SetDrawRect(rect, false);
}

void PetWorld::SetUpToy(std::unique_ptr<ToySprite> toy, const char* name, const XTRect<int>& rect,
                        const Adjectives& adjectives) {
    ToySprite* raw = toy.release();
    itsMade.push_back(raw);
    raw->InitToy(GetNewUniqueID(2000), name, desktop);
    // Applied after InitToy, so the caller's values override whatever it set for the same
    // adjectives.
    for (const auto& [adjective, value] : adjectives)
        raw->SetAdjValue(static_cast<EAdj>(adjective), value);
    raw->SetDrawRect(rect, false);
    raw->SetVisible(true);
}

MouseSprite* PetWorld::AddMouse(int index, const XTRect<int>& rect, int state, bool shy) {
    // Mouse 0 is seeded with 1 and mouse 1 with 2, so two mice roam differently while each repeats
    // its own path from run to run.
    auto* mouse = new WorldMouse(static_cast<unsigned>(index) + 1);
    mouse->shy = shy;
    // The centre of the starting rectangle becomes the hole, even for a mouse that starts outside.
    mouse->home = rect.Center();
    itsMade.push_back(mouse);
    mouse->InitOrboSprite(GetNewUniqueID(2000), index == 0 ? "Mouse 1" : "Mouse 2", desktop,
                          kTypeMouse);
    mouse->BaseNewState(state);
    mouse->SetDrawRect(rect, false);
    mouse->SetVisible(!shy || state != MouseSprite::kStateWaitInHole); // a shy one hides
    SetMouseSprite(index, mouse);
    return mouse;
}

void PetWorld::SetVisibleWindows(const XTRect<int>& covered) {
    // The rectangle is copied into the source, which is asked long after this call has returned.
    SetVisibleWindowsSource([covered] { return covered; });
}

// The sprite leaves itsMade before it is deleted, so the destructor doesn't delete it a second
// time. A sprite that isn't in the list is deleted all the same.
void PetWorld::Delete(XSprite* sprite) {
    const auto found = std::find(itsMade.begin(), itsMade.end(), sprite);
    if (found != itsMade.end())
        itsMade.erase(found);
    DeleteSprite(sprite);
}

// ---- toy modules ----------------------------------------------------------------------------

void PetWorld::AddToyModules(const std::filesystem::path& rootOrModule) {
    namespace fs = std::filesystem;
    const fs::path folder = UserRoot() / "Resource" / "Plunx";
    fs::create_directories(folder);
    // A folder is taken as a root with its own Resource/Plunx, copied with everything below it;
    // anything else is copied as a single module file. Files of the same name are replaced.
    if (fs::is_directory(rootOrModule))
        fs::copy(rootOrModule / "Resource" / "Plunx", folder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    else
        fs::copy_file(rootOrModule, folder / rootOrModule.filename(),
                      fs::copy_options::overwrite_existing);
    platform::ForgetMappedPaths();
    // The list is built again from the start, so pointers to its earlier entries must not be kept
    // across this call.
    g_ShlGlobals->toyList.SetSize(0);
    g_ShlGlobals->LoadDownloadedToy();
}

// Returns null, with nothing recorded, if the module gives no toy.
OrboSprite* PetWorld::AddModuleToy(const char* modulePath, XTPoint<int> where, int index) {
    OrboSprite* toy = MakeModuleToy(modulePath, index, GetNewUniqueID(2000), nullptr, desktop);
    if (!toy)
        return nullptr;
    itsMade.push_back(toy);
    XTRect<int> r = toy->GetDrawRect();
    // Moves the toy by the distance between the centres: from (50, 40) to a wanted (300, 200) it
    // shifts by 250 and 160.
    r.Offset(XTPoint<int>(where.x - r.Center().x, where.y - r.Center().y));
    toy->SetDrawRect(r, true);
    desktop->AddSprite(toy, nullptr); // as the shelf hands out a toy
    return toy;
}

// Hands a sprite made elsewhere to the world for deletion. Null is ignored, and so is a sprite
// already held, since a second entry would be deleted twice.
void PetWorld::Adopt(XSprite* sprite) {
    if (sprite && std::find(itsMade.begin(), itsMade.end(), sprite) == itsMade.end())
        itsMade.push_back(sprite);
}

// ---- breed modules --------------------------------------------------------------------------

void PetWorld::CatalogueBreeds() {
    platform::ForgetMappedPaths();
    g_ShlGlobals->LoadDownloadedPet();
}

// Finds the breed in breedList, so the module must be catalogued before this is called. The pet is
// initialised but not put on the desktop; AddBreedPet does that as well.
PetSprite* PetWorld::MakeBreedPet(const char* modulePath, const char* name, int16_t uniqueID) {
    const LoadInfo* entry = nullptr;
    // Paths are compared without regard to case, and the last match wins.
    for (const LoadInfo& candidate : g_ShlGlobals->breedList)
        if (strcasecmp(candidate.modulePath, modulePath) == 0)
            entry = &candidate;
    if (!entry)
        return nullptr;
    XDownload* made =
        XDownload::DLLNew(static_cast<ELoadType>(entry->loadType), entry->modulePath, 0);
    auto* pet = dynamic_cast<PetSprite*>(made);
    // Covers both a module that made nothing and one that made something other than a pet;
    // deleting null does nothing.
    if (!pet) {
        delete made;
        return nullptr;
    }
    itsMade.push_back(pet);
    pet->InitBreedSprite(uniqueID ? uniqueID : itsNextPetID++, name, false);
    return pet;
}

PetSprite* PetWorld::AddBreedPet(const char* modulePath, const char* name, XTPoint<int> where) {
    PetSprite* pet = MakeBreedPet(modulePath, name);
    if (pet)
        PlaceOnStage(pet, where);
    return pet;
}

// ---- frames ---------------------------------------------------------------------------------

void PetWorld::ScriptMouse(int frame, const MouseFrame& mouse) {
    // An entry takes effect only when the frame count equals its number, so one for a frame
    // already run is never applied.
    itsScript.emplace_back(frame, mouse);
}

int PetWorld::Frame() const {
    return g_ShlGlobals ? g_ShlGlobals->frameCount : 0;
}

void PetWorld::RecordMouse() {
    CShlGlobals& shell = *g_ShlGlobals;
    // If several entries name this frame, the one added last counts. Without an entry the position
    // and the held buttons stay as they were.
    for (const auto& [frame, mouse] : itsScript)
        if (frame == shell.frameCount)
            itsMouse = mouse;
    // Runs from the oldest record down, so each is copied before it is overwritten. Index 0 is
    // left free for the present frame.
    for (int i = CShlGlobals::kHistory - 1; i > 0; --i) {
        shell.mousePosition[i] = shell.mousePosition[i - 1];
        shell.leftButton[i] = shell.leftButton[i - 1];
        shell.rightButton[i] = shell.rightButton[i - 1];
        shell.leftDoubleClick[i] = shell.leftDoubleClick[i - 1];
        shell.rightDoubleClick[i] = shell.rightDoubleClick[i - 1];
    }
    shell.mousePosition[0] = itsMouse.position;
    shell.leftButton[0] = itsMouse.left;
    shell.rightButton[0] = itsMouse.right;
    // A double click lasts one frame.
    shell.leftDoubleClick[0] = itsMouse.leftDouble;
    shell.rightDoubleClick[0] = itsMouse.rightDouble;
    itsMouse.leftDouble = itsMouse.rightDouble = false;
    shell.pendingShellAction = ShellAction::None;
}

// The stage frees the marked sprites first; then itsMade drops the pointers it no longer finds on
// the stage, so later loops and the destructor don't touch freed sprites.
void PetWorld::DeleteMarked() {
    itsStage->DeleteMarkedSprites();
    std::erase_if(itsMade, [this](XSprite* s) { return !itsStage->IsOnStage(s); });
}

void PetWorld::Step(int frames) {
    Step(frames, {});
}

void PetWorld::Step(int frames, const std::function<void(int)>& check) {
    for (int n = 0; n < frames; ++n) {
        clock.Advance(kFrameMilliseconds);
        RecordMouse();
        if (XCursor::theirCursor)
            XCursor::theirCursor->Update();
        // Works on a copy, because an update can add or remove sprites; each is looked up on the
        // stage again just before its call.
        std::vector<XSprite*> list(itsStage->GetSpriteList(),
                                   itsStage->GetSpriteList() + itsStage->GetSpriteNum());
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (itsStage->IsOnStage(*it))
                (*it)->PreUpdate();
        // Copied again so that sprites added during PreUpdate are updated in this same frame.
        list.assign(itsStage->GetSpriteList(),
                    itsStage->GetSpriteList() + itsStage->GetSpriteNum());
        for (XSprite* s : list)
            if (itsStage->IsOnStage(s))
                s->Update(false);
        if (itsPopScripts)
            for (XSprite* s : list)
                if (auto* pet = dynamic_cast<PetSprite*>(s); pet && itsStage->IsOnStage(s))
                    pet->PopScript(nullptr); // once a frame: a pet that popped is left alone
        itsStage->ZOrderSprites(false);
        itsStage->UpdateSprites();
        DeleteMarked();
        OrboSprite::SetBlockingSprite(nullptr);
        ShowToyWarnings();
        // Counted up before the checks, so they report the number of finished frames: the first
        // step reads the mouse script for frame 0 and then reports its violations as f1.
        ++g_ShlGlobals->frameCount;
        if (itsCheckInvariants)
            CheckInvariants();
        if (check)
            check(Frame());
    }
}

// Looks only at pets in itsMade, and runs after DeleteMarked has dropped those that are gone. A
// rule that stays broken adds a line every frame.
void PetWorld::CheckInvariants() {
    for (XSprite* sprite : itsMade) {
        const auto* pet = dynamic_cast<const PetSprite*>(sprite);
        if (!pet)
            continue;
        for (const std::string& line : CheckMindInvariants(*pet))
            itsViolations.push_back("f" + std::to_string(Frame()) + " pet " +
                                    std::to_string(pet->GetUniqueID()) + ": " + line);
    }
}

// ---- what happened --------------------------------------------------------------------------

std::string PetWorld::TraceText() const {
    // Joins the lines kept so far, which with a traceTail are only the latest ones.
    std::string text;
    for (const std::string& line : itsTrace)
        text += line + "\n";
    return text;
}

// A plain search that minds upper and lower case; an empty text matches every line.
std::vector<std::string> PetWorld::TraceLinesWith(const std::string& text) const {
    std::vector<std::string> lines;
    for (const std::string& line : itsTrace)
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    return lines;
}
