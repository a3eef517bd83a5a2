// Petting: whether a stroke begins under the hand, which sphere and body region it touches,
// how deep the bout has gone (the modes), whether the user stopped, and how it ends. The
// pointer is slowed while the hand strokes and always given back its speed as petting ends.

#include "pet/PetSprite.h"

#include "creature/XGloobs.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "pet/ReactionAdjectives.h"
#include "playpen/BannerSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

// A goal that GetCurrentGoalOf finds with this priority keeps a stroke from starting and cuts
// short a bout under way.
constexpr int kMustGoOnPriority = 100;
constexpr int kSleepPriority = 98;
constexpr float kStrokeSpeed = 0.6f;
constexpr float kFullSpeed = 1.0f;
constexpr int kStopSlack = 10;        // the pet's rectangle grown by this still counts
constexpr int kRecentPressFrames = 4; // a press in these last frames keeps the stroke going

// Universal spheres petting reads.
constexpr UBall kNoBall = 0;
constexpr UBall kMouthBall = 3;
constexpr UBall kAttachBall = 20;
constexpr UBall kIgnoredBall = 21;
constexpr UBall kBodyBallCount = 29;

// The body region of each sphere 0 to 64 of the species' model.
constexpr int kRegionTableSize = 65;
using RegionTable = std::array<PettingRegion, kRegionTableSize>;

// Fills the table with one region, then lays the ranges over it in order. Both ends of a range are
// included, and a later range wins where two overlap. The tables are constexpr, so a sphere above
// 64 fails to compile instead of writing past the array.
constexpr RegionTable
MakeRegions(PettingRegion fill,
            std::initializer_list<std::pair<PettingRegion, std::pair<int, int>>> ranges) {
    RegionTable table{};
    for (PettingRegion& region : table)
        region = fill;
    for (const auto& [region, range] : ranges)
        for (int ball = range.first; ball <= range.second; ++ball)
            table[ball] = region;
    return table;
}

// Indexed by the species' own sphere number, not the universal one. Spheres named in no range keep
// the fill: 9 falls in {8, 11} and gives region 1, while 12 is unlisted and gives 6.
constexpr RegionTable kCatRegions = MakeRegions(6, {{1, {8, 11}},
                                                    {1, {14, 15}},
                                                    {1, {24, 24}},
                                                    {1, {27, 28}},
                                                    {1, {57, 62}},
                                                    {2, {4, 7}},
                                                    {2, {29, 31}},
                                                    {2, {36, 40}},
                                                    {2, {55, 56}},
                                                    {3, {16, 23}},
                                                    {3, {34, 35}},
                                                    {3, {63, 64}},
                                                    {4, {0, 1}},
                                                    {4, {41, 42}},
                                                    {4, {49, 54}},
                                                    {5, {43, 48}},
                                                    {7, {3, 3}},
                                                    {7, {25, 26}}});

// Here the fill is region 1, so region 6 has to be listed sphere by sphere, and an unlisted sphere
// such as 3 gives 1.
constexpr RegionTable kDogRegions = MakeRegions(
    1, {{2, {15, 15}}, {2, {18, 18}}, {2, {39, 39}}, {2, {42, 42}}, {2, {50, 51}}, {2, {53, 54}},
        {2, {56, 56}}, {2, {63, 64}}, {3, {9, 11}},  {3, {13, 13}}, {3, {23, 23}}, {3, {33, 35}},
        {3, {37, 37}}, {3, {47, 47}}, {4, {0, 0}},   {4, {12, 12}}, {4, {20, 22}}, {4, {24, 24}},
        {4, {36, 36}}, {4, {44, 46}}, {5, {57, 62}}, {6, {7, 7}},   {6, {16, 16}}, {6, {31, 31}},
        {6, {40, 40}}, {6, {48, 48}}, {7, {19, 19}}, {7, {43, 43}}, {7, {49, 49}}});

const CShlGlobals* Shell() {
    return g_ShlGlobals;
}

XTPoint<int> MousePoint() {
    return Shell() ? Shell()->mousePosition[0] : XTPoint<int>();
}

// The left and top edges belong to the rectangle, the right and bottom ones do not: with left 0
// and right 10, x = 0 is inside and x = 10 is outside.
bool Inside(const XTPoint<int>& p, const XTRect<int>& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

CMouseDriver* MouseDriver() {
    return g_ShlGlobals ? g_ShlGlobals->mouseDriver : nullptr;
}

} // namespace

// ---- the hand --------------------------------------------------------------------------------

OrboSprite* PetSprite::CursorHeldSprite() {
    return GetWhatThisSpriteIsHolding1(GetPenSprite(PenRole::Cursor));
}

vlbool PetSprite::CursorHandFreeForPetting() {
    OrboSprite* held = CursorHeldSprite();
    return !held || held->GetAdjValue(reaction::kKind) == reaction::kBrush;
}

// True only for a pet drawn with the behind-the-pen bias, and only where the pen's rectangle
// covers the point. Callers pass different points: HandlePetting tests the pet's draw point,
// WhichBallBeingPet the mouse.
vlbool PetSprite::IsBehindPenAt(const XTPoint<int>& point) {
    if (GetZOrderOffset() != pen::kBehindPenBias)
        return false;
    const OrboSprite* pen = petshell::InAdoptionMode() ? static_cast<OrboSprite*>(g_AdoptSprite)
                                                       : static_cast<OrboSprite*>(g_ShelfSprite);
    return pen && Inside(point, pen->GetDrawRect());
}

// ---- the pointer -----------------------------------------------------------------------------

void PetSprite::SlowPointerForPetting() {
    CMouseDriver* driver = MouseDriver();
    if (!driver)
        return;
    // Set even when the factor already matches, because RestorePointerAfterPetting does nothing
    // without this flag.
    pointerSlowed = true;
    if (driver->GetSpeedFactor() != kStrokeSpeed)
        driver->SetSpeedFactor(&kStrokeSpeed);
}

// Several paths call this: button release, clean-up and leaving the petting states. Clearing the
// flag first makes the later calls do nothing.
void PetSprite::RestorePointerAfterPetting() {
    if (!pointerSlowed)
        return;
    pointerSlowed = false;
    CMouseDriver* driver = MouseDriver();
    // The exact stroke speed serves as a mark that petting's setting still stands. If the factor
    // has been changed since, it is left as it is.
    if (!driver || driver->GetSpeedFactor() != kStrokeSpeed)
        return;
    driver->SetSpeedFactor(&kFullSpeed);
    driver->Deactivate();
}

// ---- whether a stroke begins -----------------------------------------------------------------

void PetSprite::HandlePetting() {
    // A released button gives the pointer back its speed, in whichever petting state.
    if (pointerSlowed && !petshell::LeftButtonDown())
        RestorePointerAfterPetting();
    // This comes after the pointer check, so a released button restores the speed even while a tug
    // or halted goal processing stops the rest.
    if (tugFlag || !goalProcessing)
        return;
    if (!AmIPetting() && !sleepAfterPetting && !basketPetting && !untilLeftButtonUp) {
        const int ball = WhichBallBeingPet();
        if (ball != MapFromUBall(kNoBall) && !IsBehindPenAt(GetDrawPoint())) {
            // Another object in the hand, or the pet suckling or tugging with the user.
            OrboSprite* held = CursorHeldSprite();
            const int state = GetCurState();
            // The state counts only for an empty hand: with a brush in it, suckling or tugging
            // does not block the stroke.
            const bool blocked =
                held ? held->GetAdjValue(reaction::kKind) != reaction::kBrush
                     : state == kStateSucklingStand || state == kStateUserTugToyTugging;
            // Emptied before the branches below, so that a basket stroke and an ordinary one both
            // start with no sphere or fuzz left from the last bout.
            for (int i = 0; i < kStrokedBalls; ++i) {
                strokedBalls[i] = MapFromUBall(kNoBall);
                strokedFuzz[i] = 0;
            }
            auto* parent = dynamic_cast<OrboSprite*>(GetParent());
            // Petting in a basket is a flag, not a state. The body state stays as it is,
            // AmIPetting need not hold, and the lower half of this method runs on basketPetting
            // alone from the next call.
            if (!blocked && parent && parent->GetAdjValue(reaction::kKind) == reaction::kBasket) {
                ResetStack(0, 5);
                basketPetting = true;
                pettingEnded = false;
                return;
            }
            if (!blocked && !GetCurrentGoalOf(kGoalNone, nullptr, nullptr, kMustGoOnPriority)) {
                // Being stroked rewards what the pet was doing.
                LearnGeneralBehavior(goals[0].plan.a4, true, false);
                // Cleared only after the call above has used it; in the other order -1 would be
                // passed to the learning.
                goals[0].plan.a4 = -1;
                GotPlayedWith();
                if (kiboInfo.quirk == 1 && PercentChance(75))
                    blinkSound = true;
                if (GetShiftBall() != MapFromUBall(kMouthBall))
                    DetachSprites();
                // The point (-1, -1) stands for "none recorded". GetCursorMovement answers 1 for
                // it, so a new stroke does not count as a hand at rest.
                pettingCursorPoint = XTPoint<int>(-1, -1);
                recordPettingPoint = false;
                pettingFrames = 0;
                pettingActions = 0;
                // The history must be emptied before PetRegionSwitch enters the first mode.
                // Otherwise modes left from the last bout could count towards deepening this one.
                InitPettingModes();
                pettingCursorRegion = 6;
                if (g_BannerSprite && g_BannerSprite->GetTips().GetSize() > 0)
                    SetBannerToDisplayNow(g_BannerSprite->GetTips()[0]);
                ResetStack(1, 5);
                // Must be false before the petting states run, as their handlers return at once
                // while it is set.
                pettingEnded = false;
                PetRegionSwitch(WhichRegionBeingPet());
            }
        }
    }
    if ((!AmIPetting() || pettingEnded) && !basketPetting)
        return;
    // A stroke in the basket lasts while the hand stays on the pet.
    if (basketPetting && WhichBallBeingPet() == MapFromUBall(kNoBall)) {
        // The basket stroke ends with this short clean-up instead of CleanUpAfterPetting, so the
        // goals and the plan step are left alone.
        basketPetting = false;
        DefuzzPet();
        if (g_CursorSprite)
            g_CursorSprite->PlayNeutralAnimation();
        return;
    }
    // Asked again on each call, since such a goal can turn up in the middle of a stroke. Outside
    // the basket it stops the hand's updates and ends the bout below; pettingEnded then makes
    // later calls return early.
    const bool urgent = GetCurrentGoalOf(kGoalNone, nullptr, nullptr, kMustGoOnPriority) != nullptr;
    if ((!urgent || basketPetting) && CursorHandFreeForPetting()) {
        UpdatePettingCursor();
        UpdatePettingFuzz();
    }
    if (urgent)
        CleanUpAfterPetting();
}

// ---- where the hand is -----------------------------------------------------------------------

int PetSprite::WhichBallBeingPet() {
    const int none = MapFromUBall(kNoBall);
    if (!petshell::LeftButtonDown() || !CursorHandFreeForPetting())
        return none;
    const XTPoint<int> mouse = MousePoint();
    // The mouse test is skipped in adoption mode; there HandlePetting's test of the pet's draw
    // point still applies when a stroke begins.
    if (!petshell::InAdoptionMode() && IsBehindPenAt(mouse))
        return none;
    XGloobs* gloobs = GetGloobs();
    if (!gloobs)
        return none;
    const int ball = gloobs->HitTest(GetDrawRect(), GetCurBallState(), mouse, 0, 0);
    // HitTest answers in the species' numbers, so each universal limit is mapped before comparing.
    // A negative result counts as a miss.
    if (ball < 0 || ball >= MapFromUBall(kBodyBallCount) || ball == MapFromUBall(kIgnoredBall) ||
        ball == MapFromUBall(kAttachBall))
        return none;
    return ball;
}

PettingRegion PetSprite::WhichRegionBeingPet() {
    const int ball = WhichBallBeingPet();
    // Region 0 means that no stroke is on the body. PushModeTwoPettingAction and
    // DoPetMayEndPetting both rely on that.
    if (ball == MapFromUBall(kNoBall) || ball < 0)
        return 0;
    // Keeps the index inside the 65 entries; higher spheres read as region 6 for both species.
    if (ball >= kRegionTableSize)
        return 6;
    return AmIADog() ? kDogRegions[ball] : kCatRegions[ball];
}

// Straight-line distance from the last recorded point, rounded: 3 across and 4 down gives 5. The
// coordinates are whole numbers, so 0 comes only from a hand on exactly the same pixel.
int PetSprite::GetCursorMovement() {
    if (pettingCursorPoint.x == -1 && pettingCursorPoint.y == -1)
        return 1;
    const XTPoint<int> mouse = MousePoint();
    const double dx = mouse.x - pettingCursorPoint.x;
    const double dy = mouse.y - pettingCursorPoint.y;
    return static_cast<int>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

// A motionless hand counts as stopped unless it holds the brush. After that, the hand must be near
// the pet and the button must have been down lately.
vlbool PetSprite::HasUserStoppedPetting() {
    if (GetCursorMovement() == 0 && !IsUserHoldingBrush())
        return true;
    const XTRect<int> rect = GetDrawRect();
    // A rectangle from 100 to 200 accepts the mouse from 90 up to 209, so a stroke that slips just
    // over the edge goes on.
    const XTRect<int> grown(rect.left - kStopSlack, rect.top - kStopSlack, rect.right + kStopSlack,
                            rect.bottom + kStopSlack);
    bool pressed = false;
    // One pressed frame is enough. Without the shell globals nothing counts as pressed, and the
    // answer is that the user has stopped.
    for (int i = 0; Shell() && i < kRecentPressFrames; ++i)
        pressed = pressed || Shell()->leftButton[i];
    return !(Inside(MousePoint(), grown) && pressed);
}

// ---- the modes -------------------------------------------------------------------------------

void PetSprite::InitPettingModes() {
    std::fill(std::begin(pettingModes), std::end(pettingModes), 0);
}

// Entry 0 is the current mode and older ones follow. ChoosePettingStep calls this even when the
// mode stays the same, so the history measures how many steps a depth has lasted.
void PetSprite::SetPettingMode(PettingMode mode) {
    if (mode != pettingModes[0])
        PetTraceAbout(this, "petting mode %d -> %d", pettingModes[0], mode);
    // The ranges overlap, so the copy runs from the back and reads each entry before it is
    // overwritten. Setting 4 on 3, 2, 2 gives 4, 3, 2, and the oldest entry drops out.
    std::copy_backward(pettingModes, pettingModes + kPettingModes - 1,
                       pettingModes + kPettingModes);
    pettingModes[0] = mode;
}

PettingMode PetSprite::GetPettingModeHistory(int index) {
    return index >= 0 && index < kPettingModes ? pettingModes[index] : 0;
}

// Two tests: the newest entries must all hold the same mode, then a roll must succeed. With steady
// at 6, entries 1 to 5 are compared with entry 0, so a fresh bout cannot deepen on its first
// steps.
vlbool PetSprite::IsPetGettingMoreIntimate() {
    // A calmer pet needs more steps of the same depth before it lets the user closer.
    const int steady = MapBiorhythmToRange(kDriveSeriousness, 6, 10);
    for (int i = 1; i < steady && i < kPettingModes; ++i)
        if (pettingModes[i] != pettingModes[0])
            return false;
    const PettingMode mode = pettingModes[0];
    const bool dog = AmIADog();
    // The percentage for each step once the mode has held long enough. Dogs pass quickly through
    // mode 3 at 75 and linger in mode 4 at 5; mode 5 is slow for both species.
    int chance = 15;
    if (mode == 5)
        chance = 5;
    else if (dog && mode == 3)
        chance = 75;
    else if (dog && mode == 4)
        chance = 5;
    return PercentChance(chance);
}

// ---- reactions and endings -------------------------------------------------------------------

void PetSprite::PetRegionSwitch(PettingRegion region) {
    constexpr PettingMode kUpset = 1;
    constexpr PettingMode kLight = 2;
    switch (region) {
    case 3:
    case 4:
        SetPettingMode(kUpset);
        ResetStack(1, 5);
        PushUAction(region == 3 ? 165 : 168);
        NewState(kStateUpsetPetting);
        return;
    case 5:
        SetPettingMode(kUpset);
        ResetStack(1, 5);
        switch (GetBadPetReaction()) {
        case 2:
            PushUAction(82);
            PushUAction(PickFrom2(17, 6));
            break;
        case 3:
            if (AmIACat())
                PushCatAction(108);
            else
                PushDogAction(219);
            break;
        case 4:
            PushUAction(1);
            break;
        default:
            break;
        }
        NewState(kStateUpsetPetting);
        return;
    default:
        SetPettingMode(kLight);
        NewState(kStatePetting);
        return;
    }
}

PetReaction PetSprite::GetBadPetReaction() {
    return PickFrom2(3, 4);
}

// Despite its name this asks nothing: it replaces the goals with sleep, ends the bout and always
// returns true.
vlbool PetSprite::CanGoToSleepAfterPetting() {
    // Must be set before the clean-up, which would otherwise take its DeleteGoal(0) path when goal
    // 0 has noResume and could drop the sleep goal just added. It also keeps HandlePetting from
    // starting a new stroke.
    sleepAfterPetting = true;
    DeleteAllGoalsBeyondIndex(-1, false);
    AddGoal(kGoalSleep, kSleepPriority, this, this, 1, 1, 0);
    CleanUpAfterPetting();
    return true;
}

// Relies on the four petting states being numbered in one run from kStatePetting to
// kStateUpsetPetting. LeavePettingState tests the same range.
vlbool PetSprite::AmIPetting() {
    const int state = GetCurState();
    return state >= kStatePetting && state <= kStateUpsetPetting;
}

void PetSprite::CleanUpAfterPetting() {
    if (g_CursorSprite)
        g_CursorSprite->PlayNeutralAnimation();
    DefuzzPet();
    ResetEyelids();
    LookForward();
    RestorePointerAfterPetting();
    // The state handlers and HandlePetting check this flag, so nothing more is chosen for a
    // finished bout even if the body state has not changed yet.
    pettingEnded = true;
    // A goal that may resume stays, and only its plan step is set to pending. One marked noResume
    // is deleted and the goals are updated, unless the pet is going to sleep.
    if (!goals[0].noResume || sleepAfterPetting) {
        SetPlanStepStatus(kPlanGoToPending);
        return;
    }
    DeleteGoal(0, true);
    UpdateGoals();
}
