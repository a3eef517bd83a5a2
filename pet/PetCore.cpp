// The pet's life: making it, setting it up from its breed's model and scripts, recovering
// it when it is stuck, and saving its mind before it goes.

#include "pet/PetSprite.h"

#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "engine/XMemory.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/DebugWindows.h"
#include "pet/GlobalPetStateMachine.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "pet/UActionTable.h"
#include "platform/Chance.h"
#include "platform/Clock.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Util.h"

#include <algorithm>
#include <cstdio>

namespace {

int64_t Now() {
    return platform::TheClock().CalendarSeconds();
}

bool ShellEnding() {
    return g_ShlGlobals && g_ShlGlobals->shuttingDown;
}

// The shelf's pet door, or the adoption centre's in adoption mode.
PetDoorHolder* PetDoor() {
    if (petshell::InAdoptionMode())
        return g_AdoptSprite;
    return g_ShelfSprite;
}

} // namespace

// The record and the spare attitude stamp themselves with the time now as they are made.
PetSprite::PetSprite() {
    screenSaverCopy = petshell::InScreenSaver();
}

PetSprite::~PetSprite() {
    // Whoever deleted the pet should have saved it through PrepareForDelete; without that
    // only this class's own operations are left to do it.
    SaveBeforeDestruction();
    if (auto* parent = dynamic_cast<OrboSprite*>(GetParent()))
        parent->RemSprite(this, nullptr);
    // The utility sprites announce their end to every pet, this one too, so they go while
    // the pet is whole.
    pointMarker.reset();
    jumpMarker.reset();
}

void PetSprite::PrepareForDelete() {
    SaveBeforeDestruction();
    // A pet taken away in the middle of digging takes its heap of dirt with it.
    if (OrboSprite* heap = dirtSprite.Get())
        heap->SetShouldIBeDeleted(true);
    dirtSprite = nullptr;
    OrboSprite::PrepareForDelete();
}

void PetSprite::SaveBeforeDestruction() {
    if (itsSavedBeforeDestruction)
        return;
    itsSavedBeforeDestruction = true;
    // A pet taken away while stroked gives the pointer back its speed.
    RestorePointerAfterPetting();
    if (screenSaverCopy || savedAtShutDown)
        return;
    if (g_ShlGlobals && g_ShlGlobals->messageLoopReached) {
        if (g_ShlGlobals->currentPet.Get() == this)
            g_ShlGlobals->currentPet = GetOtherPetSprite(this, kTypeNone);
        CreateHeadShot(kHighlightColor);
        kiboInfo.timeLeftStage = Now();
        SaveKiboInfo(false);
        SavePetToDisk();
        if (!ShellEnding())
            if (PetDoorHolder* door = PetDoor())
                door->KillPet(this);
    }
    if (petshell::InAdoptionMode() && !ShellEnding() && g_AdoptSprite)
        g_AdoptSprite->InvalidateButtons();
}

void PetSprite::InitPetSprite(int16_t requestedID, const char* name, EType kind,
                              const char* modelPath, const char* speciesScriptPath,
                              const char* breedScriptPath, vlbool cameOutByItselfFlag) {
    // 1. The adopted id; a screen-saver pet takes a fresh one.
    requestedUniqueID = requestedID;
    int16_t id = petshell::InScreenSaver() ? GetNewUniqueID(kFirstUtilityID) : requestedID;

    // 2. Identity.
    InitOrboSprite(id, name, g_ShelfSprite, kind == kTypeDog ? kTypeDog : kTypeCat);
    // A pet counts as out, can be brushed and is no prisoner of a container only while it is
    // grabbable; the hand takes it by PreUpdate's own rules, which the pet-door flag blocks.
    SetGrabable(true);
    SetPhotoChance(100);
    cameOutByItself = cameOutByItselfFlag;

    // 3. The second state machine and the body states' debug names.
    globalStateMachine = std::make_unique<GlobalPetStateMachine>();
    globalStateMachine->InitPetGlobalState(this);
    LoadStateNames(kStateTable, kStateNames);

    // 4. The working model and the script sprite on the species' frames.
    const bool dog = AmIADog();
    workingModel = std::make_unique<Cordix>(GetLibraryList());
    InitScriptSprite(dog ? "\\KboFiles\\Dog\\" : "\\KboFiles\\Cat\\", workingModel.get(),
                     dog ? "Dog" : "Cat", static_cast<int>(sizeof(PetSprite)), nullptr,
                     kScriptSpriteFull);
    SetAdjValue(kAdjMaterial, dog ? 10 : 8);

    // 5. The two utility sprites.
    pointMarker = std::make_unique<Sprite_Util>();
    pointMarker->InitUtilSprite(GetNewUniqueID(kFirstUtilityID), "Utility 1", this);
    jumpMarker = std::make_unique<Sprite_Util>();
    jumpMarker->InitUtilSprite(GetNewUniqueID(kFirstUtilityID), "Utility 2", this);

    // 6. Smoothers.
    for (FudgerId id : {FudgerId::masterScale, FudgerId::ballScale}) {
        Fudger& scale = GetFudger(id);
        scale.SetFudgerNow(scale.GetCurVal());
    }
    GetFudger(FudgerId::headRotation).SetDefaultAimRate(2000, 2, 90, 4);
    GetFudger(FudgerId::headTilt).SetDefaultAimRate(2000, 2, 90, 4);
    GetFudger(FudgerId::tilt).SetDefaultAimRate(2000, 2, 90, 0);
    GetFudger(FudgerId::roll).SetDefaultAimRate(2000, 2, 90, 0);
    SetHeft(8);
    for (int layer = 0; layer < 3; ++layer)
        ResetLayeredAction(layer);

    // 7. The mind starts empty.
    bodyWidth = 130;
    bodyHeight = 70;
    if (g_ShlGlobals)
        targetPoint = XTPoint<int>(g_ShlGlobals->screenWidth / 2, g_ShlGlobals->screenHeight / 2);
    for (EventType& event : events)
        event = EventType();
    for (PetGoalType& goal : goals)
        goal = PetGoalType();
    for (ToDoEntry& entry : toDo)
        entry = ToDoEntry();
    toDoCount = 0;
    for (EmotionType& emotion : emotions)
        emotion = EmotionType();
    carrier = nullptr;
    carriedPet = nullptr;
    releasedByCarrier = false;
    petDoorFlag = false;
    frameCounter = 0;
    lastPopFrame = -1;
    driveCheckCountdown = 70;
    emotionCountdown = 28;
    fidgetCountdown = 42;

    // 8. The model texts: breed, young, their blend; the working model takes the blend.
    InitModel(modelPath);
    InitBallStates();
    if (XGloobs* gloobs = GetGloobs())
        GetCurBallState().frame = GetNextBallState().frame = gloobs->GetStartFrame();

    // 9. Scripts, the species' action table checked against them, and the parameters that
    // plans set before walking, docking or picking up.
    LoadScripts(speciesScriptPath, breedScriptPath);
    LoadActionTable(dog ? UActionTable::kDogPath : UActionTable::kCatPath);
    ResetLocomoteVariables0();
    ResetDockingVariables0();
    ResetPickUpVariables0();

    // 10. The mind record, events and attention.
    LoadKiboInfo();
    ClearEventList();
    InitSocialAwareness();
    StopAnySocialDiversion();

    // 11. Developer windows, goals, to-do list and emotions.
    if (g_ShlGlobals && g_ShlGlobals->showGoals) {
        if (!watchWindows[0])
            watchWindows[0] = std::make_unique<WatchWindow>();
        watchWindows[0]->InitWatchWindow(GetUniqueID(), 0);
    }
    InitGoals();
    ResetToDoList();
    if (g_ShlGlobals && g_ShlGlobals->showEmotions) {
        watchWindows[1] = std::make_unique<WatchWindow>();
        watchWindows[1]->InitWatchWindow(GetUniqueID(), 1);
    }
    InitEmotions();
    if (g_ShlGlobals && g_ShlGlobals->showSliderBrain) {
        sliderWindow = std::make_unique<SliderWindow>();
        sliderWindow->InitSliderWindow(GetUniqueID(), kDriveCount, drives, "Biorhythm Sliders");
    }

    // 12. Onto the desktop, in the generic global state.
    SetZOrderOffset(0);
    globalStateMachine->NewState(kGlobalStateGeneric);
    if (auto* holder = dynamic_cast<OrboSprite*>(GetParent()); holder && holder != g_DesktopSprite)
        holder->RemSprite(this, nullptr);
    SetParent(g_DesktopSprite);

    // 13. The working model for the loaded age.
    UpdateCordixFileStuff(workingModel.get(), breedModel.get(), youngModel.get());

    if (!petshell::InScreenSaver()) {
        // 14. In through the pet door, which switches goals on once the pet is out.
        goalProcessing = false;
        NewState(kStatePreExitPetDoor);
    } else {
        // 15. A screen-saver pet walks in from off-screen.
        goalProcessing = true;
        PlaceOffScreenForScreenSaver();
        AddGoal(kGoalSSIdle, 99, this, nullptr, -1, -1, -1);
    }
}

void PetSprite::InitModel(const char* modelPath) {
    LoadCordixFileStuff(firstBlend, breedModel, youngModel, modelPath);
    if (firstBlend)
        workingModel->Copy(*firstBlend, true);
    const CordixLook& look = workingModel->Look();
    GetFudger(FudgerId::headRotation).SetLowerLim(look.headRotationLimits[0]);
    GetFudger(FudgerId::headRotation).SetUpperLim(look.headRotationLimits[1]);
    GetFudger(FudgerId::headTilt).SetLowerLim(look.headTiltLimits[0]);
    GetFudger(FudgerId::headTilt).SetUpperLim(look.headTiltLimits[1]);
}

void PetSprite::PlaceOffScreenForScreenSaver() {
    const int w = g_ShlGlobals ? g_ShlGlobals->screenWidth : 640;
    const int h = g_ShlGlobals ? g_ShlGlobals->screenHeight : 480;
    XTPoint<int> p;
    if (XRand() % 100 < 50) {
        p.x = rand2(0, w);
        p.y = XRand() % 100 < 5 ? h + 1000 : -1000;
    } else {
        p.y = rand2(0, h);
        p.x = XRand() % 2 == 0 ? -1000 : w + 1000;
    }
    SetDrawPoint(p, false);
    SetVisible(true);
    SetShouldIZOrderNow(true);
    PushUAction(1);
}

// ---- recovery ------------------------------------------------------------------------------

void PetSprite::FailSafe() {
    PetTraceAbout(this, "fail-safe in state %s", PetStateName(GetCurState()));
    ResetPet();
    SetGoalProcessing(false);
    const int state = GetCurState();
    if (state == kStatePreExitPetDoor || state == kStateWaitBehindPetDoor) {
        if (PetDoorHolder* door = PetDoor())
            door->SetDoorUsed(false);
        SetShuffleSpriteNull();
        EnterBackyard();
        return;
    }
    // The pose on screen becomes the one being built on, so nothing jumps.
    GetCurBallState() = GetNextBallState();
    DetachSprites();
    ClearTransitioningFlags();
    NewState(kStateFailSafeState);
}

void PetSprite::ResetPet() {
    ResetStack(2, 5);
    SupressNextAutoTransition();
    for (int layer = 0; layer < 3; ++layer)
        ResetLayeredAction(layer);
    DeleteAllGoalsBeyondIndex(-1, true);
    StopAnySocialDiversion();
    DetachSprites();
    InitEmotions();
    LookForward();
    if (IsSpriteInContainer1(this))
        if (auto* holder = dynamic_cast<OrboSprite*>(GetParent()))
            holder->RemSprite(this, nullptr);
}

void PetSprite::EnterBackyard() {
    PetTraceAbout(this, "into the backyard");
    if (g_ShlGlobals && g_ShlGlobals->currentPet.Get() == this)
        g_ShlGlobals->currentPet = GetOtherPetSprite(this, kTypeNone);
    SetShouldIBeDeleted(true);
}

vlbool PetSprite::SetShouldIBeDeleted(vlbool b) {
    RestorePointerAfterPetting();
    ResetPet();
    DetachSprites();
    return OrboSprite::SetShouldIBeDeleted(b);
}

void PetSprite::ResetStack(int type, int maxFrames) {
    // A cut script ends any approach the contact flower stood for.
    GetFudger(FudgerId::addGloobsFlower1).Reset();
    OrboSprite::ResetStack(type, maxFrames);
}

// ---- small answers -------------------------------------------------------------------------

XSprite* PetSprite::GetSpritePtrFromGenericType(EScriptSpriteToken token) {
    const int t = static_cast<int>(token);
    if (t >= 100 && t <= INT16_MAX)
        return GetSpriteByUniqueID(static_cast<int16_t>(t));
    switch (t) {
    case 1:
        return GetPenSprite(PenRole::Cursor);
    case 2:
        return GetPenSprite(PenRole::Shelf);
    case 3:
        return GetOtherPetSprite(this, kTypeNone);
    default:
        // The spare links a state names for its script (focusSprite1 to 3).
        return OrboSprite::GetSpritePtrFromGenericType(token);
    }
}

vlbool PetSprite::HandleCallbacks(CallbackType type, int value) {
    switch (type) {
    case CallbackType::percentChance:
        return XRand() % 100 < value;
    case CallbackType::isAdult:
        return AmIAnAdult();
    case CallbackType::isAdoptionKit:
        return false;
    }
    return false;
}

int PetSprite::GetScriptDialogState() {
    return GetTwoPetState();
}

int PetSprite::GetMyAdoptedPetIndex(vlbool) {
    if (!g_ShlGlobals)
        return -1;
    const int16_t id = screenSaverCopy ? requestedUniqueID : GetUniqueID();
    const vlvector<LoadInfo>& list = g_ShlGlobals->adoptedList;
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].uniqueID == id)
            return i;
    return -1;
}

vlbool PetSprite::AmIACat() {
    return GetAdjValue(kAdjType) == kTypeCat;
}

vlbool PetSprite::AmIADog() {
    return GetAdjValue(kAdjType) == kTypeDog;
}

vlbool PetSprite::AmIAnAdult() {
    const int age = drives[kDriveAge].GetVal();
    const bool cat = AmIACat();
    const int lower = cat ? 0 : 18;
    const int upper = cat ? 18 : 30;
    if (age < lower)
        return false;
    if (age > upper)
        return true;
    if (XRand() % 100 < (age - lower) * 100 / (upper - lower))
        return true;
    return cat && XRand() % 100 < 50;
}

void PetSprite::CreateHeadShot(ColorTypes) {
    XGloobs* gloobs = GetGloobs();
    if (!gloobs)
        return;
    constexpr int kWidth = 105;
    constexpr int kHeight = 80;
    BallState pose = GetCurBallState();
    // A portrait of the whole pet: the clip of a door or a basket is in stage coordinates
    // and, on a pet still in one, would cut it out of the picture.
    pose.clipFlag = 0;
    gloobs->GetCartesianCoordinates(pose);
    const int width = std::max(pose.bounds.right - pose.bounds.left, 1);
    const int height = std::max(pose.bounds.bottom - pose.bounds.top, 1);
    const double factor =
        std::min(static_cast<double>(kWidth) / width, static_cast<double>(kHeight) / height);
    // Spheres grow with their spacing, so the pet keeps its shape as it fills the picture.
    pose.masterScale = static_cast<int>(pose.masterScale * factor);
    pose.ballScale = static_cast<int>(pose.ballScale * factor);
    gloobs->GetCartesianCoordinates(pose);
    const XTRect<int> picture(0, 0, kWidth, kHeight);
    XTRect<int> drawn(0, 0, pose.bounds.right - pose.bounds.left,
                      pose.bounds.bottom - pose.bounds.top);
    drawn.Offset(picture.Center() - drawn.Center());
    XMemory* dib = gloobs->Snapshot(pose, &drawn, &picture, 253, nullptr, nullptr);
    if (!dib)
        return;
    auto* thumbnail = new XDib();
    thumbnail->Init(dib, kHighlightColor);
    kiboInfo.thumbnail.Reset(thumbnail);
}

void PetSprite::DebugDump() {
    const PetGoalType& active = goals[0];
    PetTrace("pet %d: plan %s step %d", GetUniqueID(), PetPlanNameText(active.plan.type),
             active.plan.stepIndex);
    for (int i = 0; i < kGoals; ++i)
        PetTrace("  goal %d: %s priority %d status %d", i, PetGoalNameText(goals[i].name),
                 goals[i].priority, goals[i].status);
}

void PetSprite::Draw(const XTRect<int>&, const XTRect<int>& spriteRect, XDrawPort* port,
                     EStackDraw) {
    // What the pet held and was destroyed in its mouth is let go of before the drawing
    // reaches for it.
    if (!GetControlSprite())
        EndControlSprite();
    // The pose the draw rectangle was made for this frame: the one before it, laid out in
    // this rectangle, spilled past its edges as the pet shrank or turned, and what spilled
    // stayed on the screen where nothing else was redrawn (below the pet door, say).
    if (XGloobs* gloobs = GetGloobs(); gloobs && port)
        gloobs->DisplayGloobsFrame(*port, spriteRect, GetNextBallState());
}

// ---- hooks a breed overrides ---------------------------------------------------------------

void PetSprite::InitBreedSprite(int16_t, const char*, vlbool) {}

void PetSprite::InitPersonalityBiorhythms() {}

void PetSprite::PlayFoleySound(EFoleySound) {}

UAction PetSprite::GetPostureLayerToDo() {
    return 0;
}

vlbool PetSprite::AmINeverAfraid() {
    return false;
}

vlbool PetSprite::WouldIRatherBeDoing(PetGoalName, OrboSprite*, OrboSprite*, int, PetGoalName,
                                      OrboSprite*, OrboSprite*) {
    return false;
}

void PetSprite::AddBreedSpecificRelationshipGoal(RelationshipName, OrboSprite*, OrboSprite*,
                                                 EventName) {}

void PetSprite::AddBreedSpecificGoal() {}

void PetSprite::DoGSGeneric(vlbool, vlbool) {}
