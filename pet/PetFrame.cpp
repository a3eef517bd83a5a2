// One frame of a pet: the cursor's grab, the order of the mind's work, the body-state
// dispatch and the guarded script pop.

#include "pet/PetSprite.h"

#include "creature/XGloobs.h"
#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XSystem.h"
#include "orbo/StageQueries.h"
#include "pet/DebugWindows.h"
#include "pet/GlobalPetStateMachine.h"
#include "pet/PetHandlerLists.h"
#include "pet/PetTrace.h"
#include "platform/Keyboard.h"
#include "playpen/PenSprites.h"
#include "playpen/ToySprite.h"

#include <iterator>

namespace {

// The side of the square around the head that a right click grabs, at base scale.
constexpr int kGrabSquare = 150;
constexpr int kBaseScale = 256;

const CShlGlobals* Shell() {
    return g_ShlGlobals;
}

bool Inside(const XTPoint<int>& p, const XTRect<int>& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

using Handler = void (PetSprite::*)(vlbool, vlbool);

// The handler of each body state, by number.
#define KIBO_STATE_HANDLER(Name) &PetSprite::DoPet##Name,
constexpr Handler kHandlers[] = {nullptr, KIBO_PET_STATES(KIBO_STATE_HANDLER)};
#undef KIBO_STATE_HANDLER
static_assert(std::size(kHandlers) == PetSprite::kLastState + 1);

} // namespace

// ---- input --------------------------------------------------------------------------------

vlbool PetSprite::CursorInGrabSquare() const {
    const CShlGlobals* shell = Shell();
    if (!shell)
        return false;
    auto* self = const_cast<PetSprite*>(this);
    const int scale = self->GetCurBallState().masterScale;
    const int half = kGrabSquare * scale / kBaseScale / 2;
    const XTPoint<int> centre = self->GetBallPoint(self->MapFromUBall(2));
    const XTRect<int> square(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
    return Inside(shell->mousePosition[0], square);
}

void PetSprite::GrabWithCursor() {
    SetZOrderOffset(kHeldZOrder);
    if (OrboSprite* cursor = GetPenSprite(PenRole::Cursor))
        SetGrabbing(cursor, nullptr);
    SetShouldIZOrderNow(true);
    NewState(kStateHeld);
}

void PetSprite::PreUpdate() {
    // The grabbable object's frame history first, so that a grab below counts as this
    // frame's; a pet is never picked up by the plain left-button grab.
    BeginFrameHistory();
    const CShlGlobals* shell = Shell();
    if (shell && !GetGrabbing() && !OrboSprite::GetGrabbingSprite() &&
        Inside(shell->mousePosition[0], GetDrawRect())) {
        const XTPoint<int> mouse = shell->mousePosition[0];
        const bool putAway = AmIOrMyParentInLimbo(this) || IsPenSprite(GetParent(), PenRole::Limbo);
        // 1. A pet under the cursor hides the sprites behind it from the cursor.
        if (!OrboSprite::GetBlockingSprite() && GetGloobs() && !putAway &&
            GetGloobs()->HitTest(GetDrawRect(), GetCurBallState(), mouse, 0, 0) >= 0)
            OrboSprite::SetBlockingSprite(this);
        // 2. A fresh right press on the head's square picks the pet up.
        const bool rightWentDown = shell->rightButton[0] && !shell->rightButton[1];
        if (!putAway && !carrier && !petDoorFlag && rightWentDown) {
            OrboSprite* blocker = OrboSprite::GetBlockingSprite();
            auto* parent = dynamic_cast<OrboSprite*>(GetParent());
            const bool inBasket = parent && parent->GetAdjValue(kAdjKind) == 1;
            const bool blocked = blocker && blocker != this && !inBasket;
            if (!blocked && CursorInGrabSquare() && !IsBehindPenAt(GetDrawPoint()))
                GrabWithCursor();
        }
    }
    // 3. A carried pet is held.
    if (carrier && GetCurState() != kStateHeld)
        NewState(kStateHeld);
    // 4. Developer frames around the pet's rectangles.
    if (KeyIsPressed(platform::VirtualKey::Delete) && XDrawPort::theirScreenDrawPort) {
        XDrawPort::theirScreenDrawPort->XFrameRect(GetExtraRect(), 250);
        XDrawPort::theirScreenDrawPort->XFrameRect(GetGrabRect(), 249);
    }
    EndFrameFlags();
}

// ---- the frame ----------------------------------------------------------------------------

vlbool PetSprite::Update(vlbool force) {
    if (!OrboSprite::Update(force))
        return false;
    if (auto* parent = dynamic_cast<OrboSprite*>(GetParent()); parent && parent != g_DesktopSprite)
        parent->UpdateRects(true);
    ++frameCounter;
    painted = false;
    if (giftCountdown > 0)
        --giftCountdown;
    if (catnipEaten) {
        catnipEaten = false;
        HandleCatnipped(false);
    }
    if (untilLeftButtonUp && Shell() && !Shell()->leftButton[0])
        untilLeftButtonUp = false;
    HandleEvents();
    HandleMiscEnvironment();
    HandleMiscLayering();
    HandleSocialAwareness();
    HandleUserTugging();
    HandlePetting();
    HandleBiorhythms();
    // Events the handlers raised are handled in the same frame.
    HandleEvents();
    UpdateEmotions();
    UpdateGoals();
    globalStateMachine->UpdateState();
    UpdateState();
    if (sliderWindow)
        sliderWindow->UpdateSliders();
    UpdateShiftSprite();
    if (auto* toy = dynamic_cast<ToySprite*>(GetControlSprite());
        toy && toy->GetAdjValue(kAdjType) == kTypeToy && toy->GetAdjValue(kAdjOwnFilmstrip) != 0) {
        const int state = GetCurState();
        const bool notPickingUp = state != kStatePickUpSprite && state != kStateRegrabSprite;
        toy->AlignToPet(this, notPickingUp, heldBall == MapFromUBall(3), tugFlag);
    }
    releasedByCarrier = false;
    return true;
}

void PetSprite::Dispatch(vlbool enter, vlbool exit) {
    if (DownloadedBehavior* behavior = GetDownloadedBehavior();
        behavior && behavior->DispatchState(this, enter, exit))
        return;
    const int state = GetCurState();
    if (state >= kFirstState && state <= kLastState)
        (this->*kHandlers[state])(enter, exit);
}

void PetSprite::NewState(PetState state) {
    const int old = GetCurState();
    PetTraceAbout(this, "state %s -> %s", PetStateName(old), PetStateName(state));
    // A state entered from a plan handler begins a chain that answers to its step; one
    // entered from elsewhere while no plan runs answers to none.
    if (itsPlanDepth > 0)
        chainOrigin = {goals[0].plan.type, goals[0].plan.stepIndex / 4};
    else if (state == kStateHeld)
        chainOrigin = {kPlanNone, 0}; // taken up by the hand: what follows answers to no step
    BaseNewState(state);
    if (state == kStateHeld || state == kStateDropped || state == kStateDroppedInBasket ||
        state == kStateSnagHanging)
        return;
    const bool tilt = GetTiltReset();
    const bool roll = GetRollReset();
    if (!tilt && !roll)
        return;
    PetTrace("###NOTE:  Doing extra special tilt/roll reset");
    SetSwingSprite(nullptr);
    for (auto [flag, id] : {std::pair{tilt, FudgerId::tilt}, std::pair{roll, FudgerId::roll}}) {
        if (!flag)
            continue;
        Fudger& smoother = GetFudger(id);
        smoother.SetupAlign(0);
        smoother.AlignOverStepsGo(5);
    }
}

vlbool PetSprite::PopScript(int* result) {
    const int32_t frame = Shell() ? Shell()->frameCount : frameCounter;
    if (lastPopFrame == frame)
        return true;
    const int flags = ScriptSprite::PopScript();
    if (result)
        *result = flags;
    // A pop that used up the action does not count, so a handler may push and pop again.
    if (!(flags & 1))
        lastPopFrame = frame;
    return false;
}
