#include "tools/petworld/SoakChecks.h"

#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "playpen/CursorSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Dirt.h"
#include "playpen/Sprite_Util.h"
#include "tools/petworld/PetWorld.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

namespace {

constexpr int kFurAdjective = 5; // a clump of fur is material 9
constexpr int kFurMaterial = 9;
// The walk in CheckHolding runs steps 0 to 8, so it follows nine links at most and finds circles
// of up to nine sprites.
constexpr int kMaxHoldingChain = 8;

// The attribute has the compiler check the arguments against the format (parameter 2, values from
// 3), which a plain variadic function would not get.
void Say(std::vector<std::string>& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// A line longer than 255 characters is cut off rather than overrunning the buffer, since vsnprintf
// keeps one place for the terminator.
void Say(std::vector<std::string>& out, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out.emplace_back(text);
}

// Gives -1 for null as well as for a sprite that is no OrboSprite, so messages can print a missing
// holder without a test of their own.
int Id(const XSprite* sprite) {
    const auto* orbo = dynamic_cast<const OrboSprite*>(sprite);
    return orbo ? orbo->GetUniqueID() : -1;
}

// Relies on the door states lying together in the enum between entering and exiting; a state added
// between them counts as in the door too.
bool InDoor(int state) {
    return state >= kStateEnterPetDoor && state <= kStateExitPetDoor;
}

// Whether a plan's handler is still a stand-in this pet has called.
bool IsStandIn(const PetSprite& pet, const char* plan) {
    // The pet records handler names, not plan names, so the prefix goes on before comparing; case
    // is ignored.
    const std::string handler = std::string("Plan") + plan;
    for (const char* name : pet.pendingSaid)
        if (strcasecmp(name, handler.c_str()) == 0)
            return true;
    return false;
}

// A pet that may rest in one step for as long as it likes: asleep, in a basket, sitting or
// riding on something, behind a locked door, held, or stroked while the hand is on it (its
// plan waits for the hand to stop, however long the user goes on; a pet left in a petting
// state once the hand has gone is not at rest).
bool MayRest(PetSprite& pet) {
    // The basket states are tested as a range, so their order in the enum matters here as well.
    // Petting counts only together with the slowed pointer, which stands for the hand still being
    // on the pet.
    const int state = pet.GetCurState();
    const bool stroked = pet.AmIPetting() && pet.pointerSlowed;
    if (state == kStateHeld || stroked || state == kStateWaitBehindPetDoor ||
        state == kStateSitOnSprite || state == kStateJumpOnAndRideSprite ||
        state == kStateDroppedInBasket ||
        (state >= kStateJumpIntoBasket && state <= kStateJumpOutOfBasket))
        return true;
    return pet.AreWeAsleep() || pet.IsSpriteInContainer1(&pet);
}

} // namespace

std::vector<std::string> SoakChecks::Check() {
    std::vector<std::string> out;
    std::vector<PetSprite*> pets;
    XStage& stage = itsWorld.Stage();
    for (int i = 0; i < stage.GetSpriteNum(); ++i)
        if (auto* pet = dynamic_cast<PetSprite*>(stage.GetSpriteList()[i]))
            pets.push_back(pet);
    // These two checks leave the pet unnamed in their lines, so its id is put in front here; the
    // later checks name their own sprites.
    for (PetSprite* pet : pets) {
        std::vector<std::string> lines;
        CheckReferences(*pet, lines);
        CheckPlans(*pet, lines);
        for (const std::string& line : lines)
            Say(out, "pet %d: %s", pet->GetUniqueID(), line.c_str());
    }
    // Both maps are keyed by address. Dropping pets that have left the stage keeps a later pet
    // allocated at the same address from inheriting an old count. The stale keys are only
    // compared, never followed.
    std::erase_if(itsOffScreen, [&](const auto& entry) {
        return std::find(pets.begin(), pets.end(), entry.first) == pets.end();
    });
    std::erase_if(itsReports, [&](const auto& entry) {
        return std::find(pets.begin(), pets.end(), entry.first) == pets.end();
    });
    CheckHolding(pets, out);
    CheckPointer(pets, out);
    CheckLitter(pets, out);
    CheckWhereabouts(pets, out);
    return out;
}

// A null reference passes, since a pet may well have no target. The pens and the cursor are
// matched by address and so pass whether or not the stage lists them.
bool SoakChecks::Alive(const XSprite* sprite) const {
    if (!sprite || itsWorld.Stage().IsOnStage(sprite))
        return true;
    for (const XSprite* pen :
         {static_cast<const XSprite*>(itsWorld.desktop),
          static_cast<const XSprite*>(itsWorld.limbo), static_cast<const XSprite*>(itsWorld.shelf),
          static_cast<const XSprite*>(itsWorld.adoption),
          static_cast<const XSprite*>(itsWorld.cursor)})
        if (sprite == pen)
            return true;
    return false;
}

void SoakChecks::CheckReferences(const PetSprite& pet, std::vector<std::string>& out) const {
    // With a slot the line reads like "goal target 2 refers to a sprite that is gone"; the default
    // of -1 leaves the number out. The temporary string lives until Say returns, so its c_str() is
    // good for the call.
    const auto check = [&](const XSprite* sprite, const char* what, int slot = -1) {
        if (!Alive(sprite))
            Say(out, "%s%s%s refers to a sprite that is gone", what, slot >= 0 ? " " : "",
                slot >= 0 ? std::to_string(slot).c_str() : "");
    };
    for (int slot = 0; slot < PetSprite::kGoals; ++slot) {
        const PetGoalType& goal = pet.goals[slot];
        check(goal.target.Get(), "goal target", slot);
        check(goal.second.Get(), "goal second sprite", slot);
        check(goal.plan.target.Get(), "plan target", slot);
        check(goal.plan.second.Get(), "plan second sprite", slot);
    }
    check(pet.targetSprite.Get(), "the state's target");
    check(pet.targetSprite2.Get(), "the state's second target");
    check(pet.locoTarget.Get(), "the walk's target");
    check(pet.lookAtSprite.Get(), "the looked-at sprite");
    check(pet.GetControlSprite(), "the held sprite");
    check(pet.GetShiftSprite(), "the carried sprite");
    check(pet.carrier.Get(), "the carrier");
    check(pet.carriedPet.Get(), "the carried pet");
    check(pet.tugToy.Get(), "the tug toy");
    check(pet.stealToy.Get(), "the toy to steal");
    check(pet.bottle.Get(), "the bottle");
    check(pet.dirtSprite.Get(), "the heap of dirt");
    check(pet.hidingBehind.Get(), "the cover");
}

void SoakChecks::CheckHolding(const std::vector<PetSprite*>& pets,
                              std::vector<std::string>& out) const {
    // Maps each held sprite to the first pet found holding it.
    std::map<const XSprite*, const PetSprite*> holderOf;
    for (const PetSprite* pet : pets) {
        // The control link also stacks a bowl's rim over an eating pet's head: only a sprite
        // taken on a sphere (the held sphere set) is held.
        const XSprite* held = pet->GetControlSprite();
        if (!held || pet->heldBall == -1)
            continue;
        // emplace leaves an existing entry alone, so a second holder fails to insert and is
        // reported beside the first; a third would be reported beside the first too.
        if (const auto [at, added] = holderOf.emplace(held, pet); !added)
            Say(out, "sprite %d is held by pets %d and %d", Id(held), at->second->GetUniqueID(),
                pet->GetUniqueID());
        const auto* toy = dynamic_cast<const OrboSprite*>(held);
        const bool plain =
            toy && !dynamic_cast<const PetSprite*>(held) && !dynamic_cast<const MouseSprite*>(held);
        // The toy may name the cursor instead of the pet, as both can have hold of it at once.
        // Pets and mice are left out of this test.
        if (plain && toy->GetGrabbing() != pet && toy->GetGrabbing() != itsWorld.cursor)
            Say(out, "pet %d holds sprite %d (%s), which names %d its holder", pet->GetUniqueID(),
                Id(held), toy->GetSName(), Id(toy->GetGrabbing()));
        if (const PetSprite* carried = pet->carriedPet.Get();
            carried && carried->carrier.Get() != pet)
            Say(out, "pet %d carries pet %d, which names %d its carrier", pet->GetUniqueID(),
                carried->GetUniqueID(), Id(carried->carrier.Get()));
    }
    // The same link from the other end: this catches a carried pet whose carrier has dropped it or
    // taken another.
    for (const PetSprite* pet : pets)
        if (const PetSprite* carrier = pet->carrier.Get();
            carrier && carrier->carriedPet.Get() != pet)
            Say(out, "pet %d names %d its carrier, which carries %d", pet->GetUniqueID(),
                carrier->GetUniqueID(), Id(carrier->carriedPet.Get()));
    XStage& stage = itsWorld.Stage();
    for (int i = 0; i < stage.GetSpriteNum(); ++i) {
        const auto* sprite = dynamic_cast<const OrboSprite*>(stage.GetSpriteList()[i]);
        if (!sprite)
            continue;
        // A toy that names a pet its holder is in that pet's mouth.
        if (const auto* holder = dynamic_cast<const PetSprite*>(sprite->GetGrabbing());
            holder && !dynamic_cast<const PetSprite*>(sprite) &&
            holder->GetControlSprite() != sprite)
            Say(out, "sprite %d names pet %d its holder, which holds %d", Id(sprite),
                holder->GetUniqueID(), Id(holder->GetControlSprite()));
        // Following the holders from any sprite ends within a few steps.
        const XSprite* at = sprite;
        // A pet's carrier takes precedence over whatever grabs it. If A names B and B names A,
        // step 0 moves from A to B and step 1 finds A again. A circle that leaves out the starting
        // sprite just runs into the step limit here, and is reported when the outer loop starts
        // from one of its members.
        for (int step = 0; at && step <= kMaxHoldingChain; ++step) {
            const auto* orbo = dynamic_cast<const OrboSprite*>(at);
            const auto* pet = dynamic_cast<const PetSprite*>(at);
            const XSprite* next = pet && pet->carrier.Get() ? pet->carrier.Get()
                                  : orbo                    ? orbo->GetGrabbing()
                                                            : nullptr;
            if (next == sprite) {
                Say(out, "sprite %d holds itself through a circle of holders", Id(sprite));
                break;
            }
            at = next;
        }
    }
}

void SoakChecks::CheckPlans(PetSprite& pet, std::vector<std::string>& out) {
    for (int slot = 0; slot < PetSprite::kGoals; ++slot) {
        const PetGoalType& goal = pet.goals[slot];
        // An empty slot's plan is not looked at, so leftovers in it break no rule.
        if (goal.name == kGoalNone)
            continue;
        const PetPlanType& plan = goal.plan;
        if (goal.name > kGoalWrestlePet)
            Say(out, "goal slot %d has name %d", slot, goal.name);
        if (plan.type < kPlanNone || plan.type > kPlanWrestlePet)
            Say(out, "goal slot %d runs plan %d", slot, plan.type);
        if (plan.control < kPlanIdle || plan.control > kPlanAdvance)
            Say(out, "goal slot %d has plan control word %d", slot, plan.control);
        // -1 is the lowest value allowed for both the step index and the pending step.
        if (plan.stepIndex < -1 || plan.pendingStep < -1)
            Say(out, "goal slot %d has step index %d, pending %d", slot, plan.stepIndex,
                plan.pendingStep);
    }
    // The first check of a pet only notes its count; after that a changed count means a new
    // report. Only the latest report's text is kept, so several within one frame yield one line.
    if (const auto [at, added] = itsReports.emplace(&pet, pet.misdirectedReports);
        !added && at->second != pet.misdirectedReports) {
        at->second = pet.misdirectedReports;
        // A stand-in plan starts no state of its own: the replaced plan's walk or action
        // runs on and reports to it.
        const std::string& report = pet.lastMisdirectedReport;
        // Cuts out the plan's name between " reached " (nine characters) and " step". In "walk
        // reached Eat step 2" the marker is at 4, the name starts at 13 and " step" is at 16, so
        // the length is 16 - 4 - 9 = 3: "Eat".
        const size_t to = report.find(" reached ");
        const std::string plan =
            to == std::string::npos ? "" : report.substr(to + 9, report.find(" step", to) - to - 9);
        if (IsStandIn(pet, plan.c_str()))
            itsStandInsReportedTo.insert(plan);
        else
            Say(out, "a body state's %s", report.c_str());
    }
    // Only the plan in slot 0 is timed. Exactly 180 s still passes; the next second breaks the
    // rule unless the pet may rest.
    const PetPlanType& plan = pet.goals[0].plan;
    if (pet.goals[0].name == kGoalNone || plan.type == kPlanNone ||
        plan.secondsInStep <= kStepSeconds || MayRest(pet))
        return;
    if (IsStandIn(pet, PetPlanNameText(plan.type))) {
        itsStalledStandIns.insert(PetPlanNameText(plan.type));
        return;
    }
    // The step index counts in fours, so index 9 prints as step 2; -1 prints as 0.
    Say(out, "plan %s has been in step %d for %d s", PetPlanNameText(plan.type), plan.stepIndex / 4,
        plan.secondsInStep);
}

void SoakChecks::CheckPointer(const std::vector<PetSprite*>& pets, std::vector<std::string>& out) {
    const CMouseDriver* driver = g_ShlGlobals ? g_ShlGlobals->mouseDriver : nullptr;
    // Full speed clears the count, so only slowed frames in a row add up.
    if (!driver || driver->GetSpeedFactor() == 1.0f) {
        itsSlowFrames = 0;
        return;
    }
    for (PetSprite* pet : pets) {
        const int state = pet->GetCurState();
        // A held pet with a carrier is in another pet's mouth rather than in the hand, so it does
        // not account for a slow pointer. One pet with a valid reason is enough for the whole
        // stage.
        if ((state == kStateHeld && !pet->carrier.Get()) || state == kStateSnagHanging ||
            pet->pointerSlowed || pet->userTugFlag || pet->pointerSlowedForTug) {
            itsSlowFrames = 0;
            return;
        }
    }
    // The frame a pet lets go gives the pointer back on its next frame.
    if (++itsSlowFrames > 1)
        Say(out,
            "the pointer runs at %.2f of its speed while no pet is held, hangs, is stroked "
            "or tugs",
            static_cast<double>(driver->GetSpeedFactor()));
}

void SoakChecks::CheckLitter(const std::vector<PetSprite*>& pets,
                             std::vector<std::string>& out) const {
    XStage& stage = itsWorld.Stage();
    // The limit itself already breaks the rule: 199 sprites pass, 200 do not.
    if (stage.GetSpriteNum() >= kMaxSprites)
        Say(out, "%d sprites are on the stage", stage.GetSpriteNum());
    // Six places for a limit of four: with only four, a search that stops when the array is full
    // could never show a count above the limit.
    OrboSprite* clumps[kMaxFurClumps + 2];
    if (const int n =
            GetNOrboByAdj(nullptr, clumps, kMaxFurClumps + 2, kFurAdjective, 0, kFurMaterial, -1);
        n > kMaxFurClumps)
        Say(out, "%d clumps of fur lie about", n);
    for (int i = 0; i < stage.GetSpriteNum(); ++i) {
        XSprite* sprite = stage.GetSpriteList()[i];
        // A heap needs both a pet on the stage that refers to it and that pet still in the
        // metascript state; either one missing means the dig is over.
        if (dynamic_cast<Sprite_Dirt*>(sprite)) {
            PetSprite* digger = nullptr;
            for (PetSprite* pet : pets)
                if (pet->dirtSprite.Get() == sprite)
                    digger = pet;
            if (!digger)
                Say(out, "heap of dirt %d outlasts its dig: no pet digs it", Id(sprite));
            else if (digger->GetCurState() != kStateMetascript)
                Say(out, "heap of dirt %d outlasts its dig: pet %d is in state %s", Id(sprite),
                    digger->GetUniqueID(), PetStateName(digger->GetCurState()));
        } else if (dynamic_cast<Sprite_Util*>(sprite)) {
            // A marker belongs to the pet whose pointMarker or jumpMarker owns it, so one matching
            // no pet on the stage has been left behind.
            bool owned = false;
            for (const PetSprite* pet : pets)
                owned =
                    owned || pet->pointMarker.get() == sprite || pet->jumpMarker.get() == sprite;
            if (!owned)
                Say(out, "utility sprite %d outlives its pet", Id(sprite));
        }
    }
}

void SoakChecks::CheckWhereabouts(const std::vector<PetSprite*>& pets,
                                  std::vector<std::string>& out) {
    // The shell globals must exist by now: unlike CheckPointer, this reads them without a test for
    // null.
    const XTRect<int> screen = g_ShlGlobals->stageRect;
    const bool screenSaver = g_ShlGlobals->screenSaverRunning;
    for (PetSprite* pet : pets) {
        // A pet seen for the first time gets a count of 0 from the map's operator[].
        int& frames = itsOffScreen[pet];
        const XTRect<int> r = pet->GetDrawRect();
        // Touching edges count as out of sight: with the screen's left at 0, a pet whose right
        // edge is 0 is gone, while one at 1 still shows.
        const bool outOfSight = r.right <= screen.left || r.left >= screen.right ||
                                r.bottom <= screen.top || r.top >= screen.bottom;
        // Any of these excuses starts the count afresh, so only an unbroken absence reaches the
        // limit.
        if (!outOfSight || screenSaver || InDoor(pet->GetCurState()) || !pet->onStage) {
            frames = 0;
            continue;
        }
        // Equality, not "at least", gives one line per absence, on its 334th frame (334 x 30 ms is
        // about 10 s); the count then runs on silently until the pet is back.
        if (++frames == kOffScreenFrames)
            Say(out, "pet %d has been off the screen for 10 s (state %s)", pet->GetUniqueID(),
                PetStateName(pet->GetCurState()));
    }
}
