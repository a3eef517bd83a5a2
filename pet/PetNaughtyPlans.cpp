// Mischief: the naughty acts a pet chooses by the strengths of its naughty behaviours. None
// runs while the program is the screen saver.

#include "pet/PetSprite.h"

#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetShellState.h"
#include "pet/PetTrace.h"
#include "pet/PlanSteps.h"

#include <cstdlib>
#include <iterator>

namespace {

constexpr int kFirstNaughtyAction = 452;
constexpr GeneralBehaviorName kMakeAMessBehavior = 4;

// Scratch of the toy plans: 0 the toy's index in the list, 1 and 2 where the toy lay when
// the pet reached it, 3 the mess plan's way (1 the desktop, 0 the shelf).
constexpr int kToyIndex = 0, kToyX = 1, kToyY = 2, kMessOnDesktop = 3;

OrboSprite* Shelf() {
    return GetPenSprite(PenRole::Shelf);
}

} // namespace

// ---- shared by the toy plans ----------------------------------------------------------------

int PetSprite::GatherNaughtyToys(OrboSprite* parent) {
    OrboSprite* found[stagequery::kMaxToys];
    naughtyToyCount = GetAllToys(parent, found, stagequery::kMaxToys, false);
    for (int i = 0; i < static_cast<int>(std::size(naughtyToys)); ++i)
        naughtyToys[i] = i < naughtyToyCount ? found[i] : nullptr;
    return naughtyToyCount;
}

OrboSprite* PetSprite::CurrentNaughtyToy(PetPlanType* plan, const char* planName, bool* failed) {
    *failed = false;
    const int index = plan->scratch[kToyIndex];
    if (index < 0 || index >= naughtyToyCount)
        return nullptr;
    OrboSprite* toy = naughtyToys[index];
    if (!toy) {
        PetTrace("\n## WARNING: DESTROYED TOY IN %s\n", planName);
        *failed = true;
        PlanFailure();
    }
    return toy;
}

void PetSprite::WalkToNaughtyToy(OrboSprite* toy, bool stepping) {
    ResetLocomoteVariables0();
    reachDistance = bodyWidth / 2;
    if (stepping) {
        needStep = 1;
        playStartAction = PercentChance(20) ? 1 : 0;
    }
    LocomoteToSprite1(toy);
}

namespace {

// Where the pet and the toy stand: both on the screen and the pet clear of the shelf.
bool StandsClearOfShelf(PetSprite& pet, OrboSprite* shelf) {
    return pen::Contains(GetTheScreenRect(), pet.GetSpriteLocation1(&pet)) &&
           !(shelf && pet.AmIOverlappingWithSprite1(shelf));
}

// The toy lies farther than the pet's width from where the pet reached it.
bool MovedAway(PetSprite& pet, OrboSprite* toy, const PetPlanType* plan) {
    XTPoint<int> at = pet.GetSpriteLocation1(toy);
    XTPoint<int> was(plan->scratch[kToyX], plan->scratch[kToyY]);
    return pet.ArePointsTooFarApart(&at, &was, pet.bodyWidth);
}

// What a toy step of the plans did.
enum class ToyStep { Other, Done, Moved };

// The steps both toy plans take at a toy: walk to it (1, noting where it lay), dock at it (2,
// walking again when it was moved meanwhile) and swat it (3). Other for any other step;
// Moved when the plan went to another step, which the caller leaves as it is.
ToyStep NaughtyToyStep(PetSprite& pet, PetPlanType* plan, OrboSprite* toy, bool stepping) {
    switch (plan->stepIndex) {
    case Entered(1):
        pet.WalkToNaughtyToy(toy, stepping);
        return ToyStep::Done;
    case Succeeded(1): {
        const XTPoint<int> at = pet.GetSpriteLocation1(toy);
        plan->scratch[kToyX] = at.x;
        plan->scratch[kToyY] = at.y;
        return ToyStep::Done;
    }
    case Entered(2):
        pet.ResetDockingVariables0();
        pet.BounceDockToSprite2(toy, -1);
        return ToyStep::Done;
    case Succeeded(2):
        if (!MovedAway(pet, toy, plan))
            return ToyStep::Done;
        pet.SetupGoToStep(plan, Entered(1));
        return ToyStep::Moved;
    case Failed(2):
        pet.SetupGoToStep(plan, Entered(1));
        return ToyStep::Moved;
    case Entered(3):
        pet.SwatSprite1(toy);
        return ToyStep::Done;
    default:
        return ToyStep::Other;
    }
}

} // namespace

// ---- the plans ------------------------------------------------------------------------------

void PetSprite::PlanNaughtyMetascript(PetPlanType* plan) {
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle)
        plan->control = kPlanRunning;
    const int action = plan->a1;
    if (petshell::InScreenSaver() || action < kFirstNaughtyAction || action > 455) {
        PlanFailure();
        return;
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        plan->a4 = action - kFirstNaughtyAction;
        if (action == 452 || action == 453) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        DetachSprites();
        // Faces the user from a set range of turns before the act.
        const int low = action == 454 ? 30 : -32;
        const int high = action == 454 ? 50 : 32;
        const int rotation = GetSpriteRotation1(this);
        if (rotation >= low && rotation <= high) {
            SetupGoToStep(plan, Entered(1));
            return;
        }
        const int toLow = std::abs(NormalizeAngleFunc(rotation - low));
        const int toHigh = std::abs(NormalizeAngleFunc(rotation - high));
        LookAtUser();
        BounceToRotation1(toLow <= toHigh ? low : high);
        break;
    }
    case Entered(1):
        PlayUAction4(action, false, plan->target, plan->second, true);
        break;
    case Entered(2):
        PlanDone(plan);
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 choose the next toy; 1 to 3 walk to a shelved toy, bounce against it and swat it
// out; 4 to 6 walk to the toy, pounce on it and pick it up; 7 carry it clear of the shelf;
// 8 and 9 walk in behind the shelf and drop it there; 10 walk clear again; 11 on to the next.
void PetSprite::PlanNaughtyHideAllToys(PetPlanType* plan) {
    static constexpr char kName[] = "PlanNaughtyHideAllToys";
    const PetPlanName type = plan->type;
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (petshell::InScreenSaver()) {
            PlanFailure();
            return;
        }
        plan->scratch[kToyIndex] = 0;
        if (GatherNaughtyToys(nullptr) == 0) {
            PlanDone(plan);
            return;
        }
    }
    bool failed = false;
    OrboSprite* toy = CurrentNaughtyToy(plan, kName, &failed);
    if (failed)
        return;
    OrboSprite* shelf = Shelf();
    auto nextToy = [&] {
        SetShuffleSpriteNull();
        ++plan->scratch[kToyIndex];
        SetupGoToStep(plan, Entered(0));
    };
    // A toy that someone else took meanwhile is left to them.
    if (toy && plan->stepIndex % 4 == kPhaseRunning && plan->stepIndex > Running(0)) {
        OrboSprite* holder = GetSpriteHoldingSprite1(toy);
        if (holder && holder != this) {
            nextToy();
            return;
        }
    }
    switch (NaughtyToyStep(*this, plan, toy, false)) {
    case ToyStep::Done:
        FinishPlanStep(plan, type);
        return;
    case ToyStep::Moved:
        return;
    case ToyStep::Other:
        break;
    }
    switch (plan->stepIndex) {
    case Entered(0): {
        // Skips what it can't take.
        while (toy) {
            OrboSprite* holder = GetSpriteHoldingSprite1(toy);
            if ((!holder || holder == this) && !IsSpriteInStrongContainer1(toy))
                break;
            ++plan->scratch[kToyIndex];
            toy = CurrentNaughtyToy(plan, kName, &failed);
            if (failed)
                return;
        }
        if (!toy) {
            PlanDone(plan);
            return;
        }
        SetupGoToStep(plan, IsSpriteInShelf1(toy) ? Entered(1) : Entered(4));
        return;
    }
    case Succeeded(3): {
        if (!IsSpriteInShelf1(toy)) {
            SetupGoToStep(plan, Entered(4));
            return;
        }
        SetupGoToStep(plan, MovedAway(*this, toy, plan) ? Entered(1) : Entered(2));
        return;
    }
    case Entered(4):
        WalkToNaughtyToy(toy, true);
        break;
    case Entered(5):
        PounceOnSprite1(toy);
        break;
    case Failed(5):
        SetupGoToStep(plan, Entered(4));
        return;
    case Entered(6):
        ResetPickUpVariables0();
        PickUpSprite4(toy, 76, nullptr, false);
        break;
    case Entered(7):
    case Entered(10): {
        XTPoint<int> corner = GetSpriteLocation1(this);
        TargetACornerToAvoidSprite(shelf, &corner);
        ResetLocomoteVariables0();
        LocomoteToPoint2(corner.x, corner.y);
        break;
    }
    case Running(7):
    case Succeeded(7):
    case Running(10):
    case Succeeded(10):
        if (StandsClearOfShelf(*this, shelf)) {
            SetupGoToStep(plan, plan->stepIndex < Entered(10) ? Entered(8) : Entered(11));
            return;
        }
        if (plan->stepIndex % 4 == kPhaseSucceeded) {
            SetupGoToStep(plan, plan->stepIndex < Entered(10) ? Entered(7) : Entered(10));
            return;
        }
        break;
    case Entered(8):
        SetShuffleSprite(shelf, kShuffleBelowIfAbove);
        toy->SetShuffleSprite(shelf, kShuffleBelowIfAbove);
        ResetLocomoteVariables0();
        needOverlap = 1;
        centreDistance = 1;
        LocomoteToSprite1(shelf);
        break;
    case Entered(9):
        DropSprite2(68, nullptr);
        break;
    case Entered(11):
        nextToy();
        return;
    default:
        break;
    }
    FinishPlanStep(plan, type);
}

// Steps: 0 choose the next toy; 1 walk to it; 2 bounce against it; 3 swat it.
void PetSprite::PlanNaughtyMakeAMess(PetPlanType* plan) {
    static constexpr char kName[] = "PlanNaughtyMakeAMess";
    const PetPlanName type = plan->type;
    OrboSprite* shelf = Shelf();
    if (plan->control == kPlanIdle) {
        plan->control = kPlanRunning;
        if (petshell::InScreenSaver()) {
            PlanFailure();
            return;
        }
        plan->a4 = kMakeAMessBehavior;
        plan->scratch[kToyIndex] = 0;
        OrboSprite* found[stagequery::kMaxToys];
        const int shelved = shelf ? GetAllToys(shelf, found, stagequery::kMaxToys, false) : 0;
        const int lyingAbout =
            GetAllToys(GetPenSprite(PenRole::Desktop), found, stagequery::kMaxToys, false);
        const bool onDesktop = (shelved < 5 && lyingAbout > 10) || petshell::InAdoptionMode();
        plan->scratch[kMessOnDesktop] = onDesktop ? 1 : 0;
        GatherNaughtyToys(onDesktop ? GetPenSprite(PenRole::Desktop) : shelf);
    }
    const bool onDesktop = plan->scratch[kMessOnDesktop] == 1;
    bool failed = false;
    OrboSprite* toy = CurrentNaughtyToy(plan, kName, &failed);
    if (failed)
        return;
    auto nextToy = [&] {
        ++plan->scratch[kToyIndex];
        SetupGoToStep(plan, Entered(0));
    };
    if (toy && plan->stepIndex % 4 == kPhaseRunning && plan->stepIndex > Running(0)) {
        OrboSprite* holder = GetSpriteHoldingSprite1(toy);
        if (holder && holder != this) {
            nextToy();
            return;
        }
    }
    switch (NaughtyToyStep(*this, plan, toy, onDesktop)) {
    case ToyStep::Done:
        FinishPlanStep(plan, type);
        return;
    case ToyStep::Moved:
        return;
    case ToyStep::Other:
        break;
    }
    switch (plan->stepIndex) {
    case Entered(0):
        while (toy) {
            OrboSprite* holder = GetSpriteHoldingSprite1(toy);
            const bool moving = onDesktop && GetSpriteSpeed1(toy) > 0;
            if ((!holder || holder == this) && !IsSpriteInStrongContainer1(toy) && !moving)
                break;
            ++plan->scratch[kToyIndex];
            toy = CurrentNaughtyToy(plan, kName, &failed);
            if (failed)
                return;
        }
        if (!toy) {
            PlanDone(plan);
            return;
        }
        SetupGoToStep(plan, Entered(1));
        return;
    case Succeeded(3): {
        if (onDesktop || !IsSpriteInShelf1(toy)) {
            nextToy();
            return;
        }
        SetupGoToStep(plan, MovedAway(*this, toy, plan) ? Entered(1) : Entered(2));
        return;
    }
    default:
        break;
    }
    FinishPlanStep(plan, type);
}
