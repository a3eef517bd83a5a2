/*
 * Sets up the engine's globals and the playpen's root sprites, then turns the shell's frame reason
 * into work on the stage. A frame enters at DoDrawFrame, which brings theScreenRect up to date,
 * acts on the reason and, where the reason does not end the frame there, goes on to OrdinaryFrame.
 * That runs pets coming out, input, ordering, drawing and deletion, in this order. A sprite marked
 * for deletion stays on the stage until the drawing is done. The steps share their state through
 * g_ShlGlobals, XStage::theirStage and the global sprite pointers rather than through members.
 */
#include "shell/PetModule.h"

#include "creature/XGloobsData.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XCursor.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "engine/XSystem.h"
#include "engine/XTrace.h"
#include "orbo/OrboSprite.h"
#include "pet/PetPlaceReport.h"
#include "pet/PetSprite.h"
#include "platform/Keyboard.h"
#include "platform/ReportSignal.h"
#include "playpen/CursorSprite.h"
#include "playpen/DoorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "shell/PendingShellSteps.h"
#include "shell/PetsComeOut.h"

#include <vector>

PetModule* g_PetModule = nullptr;
XTRect<int> theScreenRect;

namespace {

constexpr int kFirstTimeCountdown = 14; // frames until a pet comes out on the first run

// The stage's sprites as they stand now, in a list kept from frame to frame so that a
// frame allocates nothing; a sprite may leave the stage while the list is walked, so each
// is looked for again before it is asked.
const std::vector<XSprite*>& StageSprites(XStage& stage) {
    // One list serves every caller and is handed out by reference, so a second call overwrites
    // what an earlier caller is still walking. Finish one walk before asking for the next list.
    static std::vector<XSprite*> sprites;
    sprites.reserve(XStage::kMaxSprites);
    sprites.assign(stage.GetSpriteList(), stage.GetSpriteList() + stage.GetSpriteNum());
    return sprites;
}

} // namespace

void DrawPetsAfterAdoptionDoor(XStage& stage) {
    DoorSprite* door = g_AdoptSprite ? g_AdoptSprite->GetDoorSprite() : nullptr;
    if (!door || !stage.IsOnStage(door))
        return;
    // At most the two candidates; each one drawn before the door takes the door's place.
    PetSprite* pets[AdoptSprite::kSlots] = {};
    int count = 0;
    // The pets are gathered before any is moved, because ShuffleSprites changes the list this loop
    // walks.
    for (int i = 0; i < stage.GetSpriteNum() && count < AdoptSprite::kSlots; ++i)
        if (auto* pet = dynamic_cast<PetSprite*>(stage.GetSpriteList()[i]))
            pets[count++] = pet;
    for (int n = 0; n < count; ++n) {
        PetSprite* pet = pets[n];
        int petAt = -1;
        int doorAt = -1;
        // Both places are looked up afresh for each pet, since moving the pet before it may have
        // shifted them. With the pet at 3 and the door at 5 the pet would be drawn first and has
        // to move; at 6 it already comes after the door and is left alone.
        for (int j = 0; j < stage.GetSpriteNum(); ++j) {
            if (stage.GetSpriteList()[j] == pet)
                petAt = j;
            if (stage.GetSpriteList()[j] == door)
                doorAt = j;
        }
        if (petAt < 0 || doorAt < 0 || petAt > doorAt)
            continue;
        // The pet's own place in the order is kept: only this move uses the door as target.
        XSprite* target = pet->GetShuffleSprite();
        const EShuffle method = pet->GetShuffleMethod();
        pet->SetShuffleSprite(door, kShuffleAboveIfBelow);
        stage.ShuffleSprites(pet, door);
        pet->SetShuffleSprite(target, method);
    }
}

// ---- the module -----------------------------------------------------------------------------

PetModule::PetModule() {
    SetMouseSprite(0, nullptr);
    SetMouseSprite(1, nullptr);
}

PetModule::~PetModule() {
    // The put-away space first, then the desktop; the other sprites go with them.
    if (LimboSprite* limbo = g_LimboSprite)
        DeleteSprite(limbo);
    // The global is cleared after the deletion, and also when there was nothing to delete.
    g_LimboSprite = nullptr;
    if (DesktopSprite* desktop = g_DesktopSprite)
        DeleteSprite(desktop);
    g_DesktopSprite = nullptr;
}

int PetModule::InitPetModule() {
    CShlGlobals& shell = *g_ShlGlobals;
    // The local pointer is not kept: the destructor finds the desktop again through
    // g_DesktopSprite, and the put-away space through g_LimboSprite.
    auto* desktop = new DesktopSprite;
    desktop->InitDesktopSprite(GetNewUniqueID(1000), "Desktop", nullptr);
    auto* limbo = new LimboSprite;
    limbo->InitLimboSprite(GetNewUniqueID(1000), "Limbo", nullptr);
    if (shell.runMode != 1) // not dogs only
        PendingMakeMice();
    if (XStage::theirStage)
        XStage::theirStage->ZOrderSprites(true);
    // Holds before the first ordinary frame only. PetsComeOutByThemselves takes one off per
    // ordinary frame, so 14 reaches 0 on the fourteenth, when a pet may come out.
    if (shell.firstTimeRun && shell.frameCount == 0)
        shell.framesUntilPetComesOut = kFirstTimeCountdown;
    for (KiboInfo& record : shell.adoptedInfo)
        CShlGlobals::CheckPetAttitudeValidity(record);
    return 0;
}

int PetModule::DoDrawFrame() {
    CShlGlobals& shell = *g_ShlGlobals;
    // A minimised window stops the whole frame: frameCount and the countdown to the next pet stand
    // still too.
    if (shell.windowMinimised)
        return 0;
    try {
        const int reason = shell.frameReason;
        // The comparison needs the rectangle of the frame before, so it must come ahead of the
        // assignment to theScreenRect below. The reasons 0 and 1 update the screen port in their
        // own cases, which is why this covers -1 alone.
        if (shell.stageRect != theScreenRect && reason == -1 && XDrawPort::theirScreenDrawPort)
            XDrawPort::theirScreenDrawPort->UpdateScreenDrawPort(shell.stageRect);
        theScreenRect = shell.stageRect;
        if (g_CursorSprite)
            g_CursorSprite->SetDrawPointForSpriteOnly(shell.mousePosition[0]);
        XStage* stage = XStage::theirStage;
        XSaveBuffer* save = stage ? stage->GetSaveBuffer() : nullptr;
        // A case that breaks goes on to OrdinaryFrame; one that returns has done all there is to
        // do this time. Reasons not listed do nothing beyond the rectangle and cursor steps above.
        switch (reason) {
        case 0:
            if (stage)
                stage->ReInitStage(nullptr, &theScreenRect);
            if (XDrawPort::theirScreenDrawPort)
                XDrawPort::theirScreenDrawPort->UpdateScreenDrawPort(theScreenRect);
            if (shell.shellMode == ShellMode::ActiveBackground ||
                (shell.shellMode == ShellMode::FullScreen && !shell.screenSaverRunning))
                PendingActiveBackgroundFrame();
            return 0;
        case 1:
            if (shell.shellMode == ShellMode::ActiveBackground) {
                PendingActiveBackgroundFrame();
            } else if (XDrawPort::theirScreenDrawPort) {
                XDrawPort::theirScreenDrawPort->UpdateScreenDrawPort(shell.stageRect);
                if (shell.shellMode == ShellMode::FullScreen && !shell.screenSaverRunning)
                    PendingActiveBackgroundFrame();
            }
            break;
        case 5:
            if (shell.screenSaverRunning) {
                PendingScreenSaverFrame(true);
                // While the saver runs, PetsComeOutByThemselves returns before it counts, so the 0
                // stays. The first ordinary frame afterwards takes it to -1, and a pet may come
                // out at once.
                shell.framesUntilPetComesOut = 0;
                break;
            }
            // The saver is not running yet: the mode is switched and its first frame made. Marked
            // sprites are destroyed here because this path skips OrdinaryFrame, which would
            // otherwise do it.
            shell.shellMode = ShellMode::ScreenSaver;
            PendingScreenSaverFrame(false);
            DeleteMarkedSprites();
            return 0;
        case 6:
            if (save)
                save->LoadBackgroundArt();
            break;
        case 7:
            if (save && XDrawPort::theirScreenDrawPort)
                save->Update(XDrawPort::theirScreenDrawPort, &theScreenRect);
            break;
        case -1:
            break;
        case 9:
            if (g_DesktopSprite)
                g_DesktopSprite->ClipEverythingToPlaypen();
            return 0;
        default:
            return 0;
        }
        OrdinaryFrame();
    } catch (ErrorType error) {
        // The throw has cut the frame short, so whatever steps of OrdinaryFrame were left are
        // skipped this once, and the next frame starts normally. Other errors free the waiting
        // libraries first and then go on to the caller.
        if (error == ErrFrameFileNotFound) {
            AbsorbMissingFrameData();
            return 0;
        }
        if (XLibraryList::s_HaveDLLsToFree())
            XLibraryList::s_FreeDLLs();
        throw;
    }
    return 0;
}

void PetModule::OrdinaryFrame() {
    CShlGlobals& shell = *g_ShlGlobals;
    // Counted before anything else, as PetsComeOutByThemselves compares this number with fixed
    // frame numbers.
    ++shell.frameCount;
    PetsComeOutByThemselves();
    if (XCursor::theirCursor)
        XCursor::theirCursor->Update();
    XStage* stage = XStage::theirStage;
    if (!stage)
        return;
    // Input first, from the front of the stage back, so the front sprite claims a click.
    for (int pass = 0; pass < 2; ++pass) {
        // The list is taken again for the second pass, so a sprite that joined the stage during
        // PreUpdate gets its Update in the same frame.
        const std::vector<XSprite*>& sprites = StageSprites(*stage);
        for (auto it = sprites.rbegin(); it != sprites.rend(); ++it)
            if (stage->IsOnStage(*it)) {
                if (pass == 0)
                    (*it)->PreUpdate();
                else
                    (*it)->Update(false);
            }
    }

    OrboSprite::SetBlockingSprite(nullptr);
    // With neither button down nothing can be held, so a grab still recorded is stale. The sprite
    // is told first, then the shared pointer is cleared; otherwise it would stay held with no
    // button to release it.
    if (!shell.leftButton[0] && !shell.rightButton[0]) {
        if (OrboSprite* held = OrboSprite::GetGrabbingSprite()) {
            XTrace("*************************************************************");
            XTrace("For some reason something thought it was being held!");
            XTrace("*************************************************************");
            held->SetGrabbing(nullptr, nullptr);
            OrboSprite::SetGrabbingSprite(nullptr);
        }
    }
    // Sorting comes first because it could undo the door's adjustment, and both must be finished
    // before UpdateSprites draws in list order.
    stage->ZOrderSprites(false);
    if (shell.shellMode == ShellMode::Adoption && g_AdoptSprite)
        DrawPetsAfterAdoptionDoor(*stage);
    stage->UpdateSprites();
    DeleteMarkedSprites();
    if (platform::TakeReportRequest())
        TracePetPlaces(*stage);
    // A one-shot request: the flag is lowered before it is served, so the cursor jumps once per
    // request.
    if (shell.jumpCut) {
        shell.jumpCut = false;
        if (XCursor::theirCursor)
            XCursor::theirCursor->JumpCutToCursor(0, false);
    }
    if (KeyIsPressed(platform::VirtualKey::Numpad0 + 1))
        stage->CheckPorosity();
    if (shell.shellMode == ShellMode::ActiveBackground)
        PendingActiveBackgroundFrame();
}

void PetModule::AbsorbMissingFrameData() {
    XTrace("********************************");
    XTrace("BDT FILE NOT FOUND!!!!");
    XTrace("********************************");
    // Fetched before the Clear call below forgets it. Without a stage or a recorded culprit no pet
    // is touched, but the error is still cleared.
    XGloobsDataBase* missing = XGloobsData::GetGloobsGeneratingLast_bdtFileNotFound_Error();
    if (XStage* stage = XStage::theirStage; stage && missing)
        for (XSprite* sprite : StageSprites(*stage))
            if (auto* pet = dynamic_cast<PetSprite*>(sprite);
                pet && static_cast<XGloobsDataBase*>(pet->GetGloobs()) == missing) {
                // The walk stops at the first pet using this data, so one error takes one pet out
                // of play.
                pet->FailSafe();
                break;
            }
    XGloobsData::ClearGloobsGeneratingLast_bdtFileNotFound_Error();
    XApex::theirError = ErrNone;
}

void PetModule::DeleteMarkedSprites() {
    if (XStage* stage = XStage::theirStage) {
        // Destroying one sprite may destroy or mark others: start again from the front.
        for (bool found = true; found;) {
            found = false;
            // With marks at 7 and 4 of ten sprites, the first scan runs from 9 down to 7 and
            // deletes that one; the next starts at the new end of the list. The loop ends after a
            // full scan that finds no mark.
            for (int i = stage->GetSpriteNum() - 1; i >= 0; --i) {
                XSprite* sprite = stage->GetSpriteList()[i];
                if (sprite->GetShouldIBeDeleted()) {
                    DeleteSprite(sprite);
                    found = true;
                    break;
                }
            }
        }
    }
    // Waiting libraries are freed after the marked sprites are gone, and even when there is no
    // stage.
    if (XLibraryList::s_HaveDLLsToFree())
        XLibraryList::s_FreeDLLs();
}

// ---- the engine's globals -------------------------------------------------------------------

int InitEngine() {
    XCursor::theirCursor = new XCursor;
    XCursor::theirCursor->InitCursor();
    InitMath();
    auto* screen = new XDrawPort;
    screen->XInitScreenPort();
    // Read from the shell, so g_ShlGlobals must exist before the engine is started.
    theScreenRect = g_ShlGlobals->stageRect;
    XStage::theirStage = new XStage;
    // The stage has its own coordinates starting at 0,0: a screen rectangle from 100,50 to 740,530
    // gives a stage of 640 by 480. The mix buffer is made to the same size.
    const XTRect<int> stage(0, 0, theScreenRect.Width(), theScreenRect.Height());
    XStage::theirStage->InitStage(&stage);
    XStage::InitMixBuffer(&stage);
    return 0;
}

void ShutdownEngine() {
    // Taken down in the reverse order of InitEngine, the stage before the screen port and the
    // cursor. Each pointer is set to null after its delete, so the null checks elsewhere see that
    // the object is gone.
    delete XStage::theirStage;
    XStage::theirStage = nullptr;
    XStage::DeleteMixBuffer();
    delete XDrawPort::theirScreenDrawPort;
    XDrawPort::theirScreenDrawPort = nullptr;
    delete XCursor::theirCursor;
    XCursor::theirCursor = nullptr;
}
