// Body states that play scripted actions as plan steps: one action with its cues (digging,
// snoring, coughing up fur ...), a paired action in step with another pet, looking round at
// the toys, the cat's moment of staring, the leap to the top of the screen, being sprayed
// and painted, and the fail-safe state; and bringing back a pet that has left the screen.

#include "pet/PetSprite.h"

#include "creature/Cordix.h"
#include "creature/ScriptVerbs.h"
#include "creature/XGloobs.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "orbo/ToyMaker.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Dirt.h"
#include "playpen/Sprite_Hole.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kHeadTrackRate = 2500;
constexpr int kHoleKind = 11;
constexpr int kFurKind = 9; // adjective 5 of a clump of fur
constexpr int kMaxFurclumps = 4;
constexpr UAction kCoughUpFur = 341;
constexpr int kPairedScriptPatience = 99; // frames a paired script waits for its partner
constexpr int kSprayFrames = 9;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

bool Cued(PetSprite& pet, CueType cue) {
    return pet.IsCued(static_cast<int>(cue));
}

XTRect<int> Inset(XTRect<int> r, int d) {
    r.left += d;
    r.top += d;
    r.right -= d;
    r.bottom -= d;
    return r;
}

} // namespace

// ---- leaving the screen ----------------------------------------------------------------------

vlbool PetSprite::IfOffscreenThenAnimateOnscreen() {
    const XTRect<int> screen = GetTheScreenRect();
    // The drawn rectangle is shrunk by 10 on each side, so a pet with no more than a 10-pixel
    // strip in view counts as off the screen. stateLatch is set so that the rescue is not begun
    // again while it stands; a state that sets the latch for its own use blocks the rescue as
    // well.
    const XTRect<int> r = Inset(GetDrawRect(), 10);
    if (pen::Overlap(r, screen) || stateLatch)
        return false;
    stateLatch = 1;
    XTPoint<int> goal = GetSpriteLocation1(this);
    // The two axes are corrected separately. On a screen from 0 to 800 with bodyWidth 80, a pet
    // drawn from -120 to -20 shrinks to -110 to -30 and gets x 80, while y is kept if the pet was
    // in view vertically.
    if (r.right <= screen.left)
        goal.x = screen.left + bodyWidth;
    else if (r.left >= screen.right)
        goal.x = screen.right - bodyWidth;
    if (r.bottom <= screen.top)
        goal.y = screen.top + bodyWidth;
    else if (r.top >= screen.bottom)
        goal.y = screen.bottom - bodyWidth;
    const int angle = DirectionTo(goal);
    PetTrace("Pet %d IS OFFSCREEN; ARTIFICIALLY ROTATING IT to angle %d", GetUniqueID(), angle);
    // The pet is turned at once rather than by drift, so that the run that follows heads for the
    // goal. The stack is cleared before the run is pushed, or what was queued would come first.
    GetFudger(FudgerId::rotation).SetFudgerNow(angle);
    ResetStack(2, 5);
    SupressNextAutoTransition();
    PushRunAction();
    return true;
}

void PetSprite::LookAtCue(int cue, OrboSprite* sprite) {
    if (!IsCued(cue) || !sprite)
        return;
    if (IsPenSprite(sprite, PenRole::Cursor))
        LookAtUser();
    else
        SetHeadTracking(true, sprite, 0, kHeadTrackRate, false);
}

// ---- state 1: one scripted action ----------------------------------------------------------

void PetSprite::DoPetMetascript(vlbool enter, vlbool exit) {
    if (enter) {
        stateLatch = 0;
        socialDiversionAllowed = stateFlag != 0;
        stateFlag2 = 0;
        if (stateAction)
            PushUAction(stateAction);
        return;
    }
    if (exit) {
        // The heap made by WorkTheHole belongs to this state: it is marked for deletion here and
        // the reference dropped, so the next digging makes a new one.
        if (OrboSprite* heap = dirtSprite.Get())
            heap->SetShouldIBeDeleted(true);
        dirtSprite = nullptr;
        StopAnySocialDiversion();
        GetFudger(FudgerId::rotation).SetDriftTarget(0);
        return;
    }
    IfOffscreenThenAnimateOnscreen();
    int popped = 0;
    // Cues are read only in frames where PopScript returns false; a true result ends this frame's
    // work.
    if (PopScript(&popped))
        return;
    OrboSprite* first = targetSprite.Get();
    OrboSprite* second = targetSprite2.Get();
    LookAtCue(static_cast<int>(CueType::lookAtInteractor), second);
    if (Cued(*this, CueType::lookAtInterest) && first != GetWhatThisSpriteIsHolding1(this))
        LookAtCue(static_cast<int>(CueType::lookAtInterest), first);
    if (Cued(*this, CueType::useObject) && first)
        first->SetUsed(this);
    if (Cued(*this, CueType::gnawObject) && first) {
        first->PlayFoleySound(static_cast<EFoleySound>(2));
        if (first->GetAdjValue(static_cast<EAdj>(5)) != 4)
            first->SetUsed(this);
    }
    if (Cued(*this, CueType::scratchObject) && first)
        first->PlayFoleySound(static_cast<EFoleySound>(4));
    // This reaches into the other pet: its stack is reset and action 390 pushed. It is done only
    // while that pet is in the metascript state, so a pet in another state keeps its own stack.
    if (Cued(*this, CueType::scare)) {
        if (auto* pet = dynamic_cast<PetSprite*>(second);
            pet && pet->GetCurState() == kStateMetascript) {
            pet->ResetStack(2, 5);
            pet->SupressNextAutoTransition();
            pet->PushUAction(390);
        }
    }
    const bool dig = Cued(*this, CueType::digHole);
    const bool fill = Cued(*this, CueType::fillHole);
    if ((dig || fill) && second && second->GetAdjValue(kAdjKind) == kHoleKind)
        WorkTheHole(second, dig);
    if (Cued(*this, CueType::snoreActive) && !stateFlag2) {
        stateFlag2 = 1;
        PetTraceAbout(this, "snoring on");
    }
    // Snore cues of a script this state did not see turn snoring on stay silent.
    if (stateFlag2) {
        const auto snore = [this](PetSoundType sound) {
            PetTraceAbout(this, "snores (sound %d)", static_cast<int>(sound));
            MapAndPlayPetSound(sound);
        };
        // One roll decides both the sound and the energy, so a snore played here also adds 1 to 3
        // energy, according to liveliness.
        if (Cued(*this, CueType::snoreIn) && PercentChance(50)) {
            drives[kDriveEnergy].Increment(MapBiorhythmToRange(kDriveLiveliness, 1, 3));
            snore(13);
        }
        if (Cued(*this, CueType::snoreOut) && PercentChance(50))
            snore(14);
        if (Cued(*this, CueType::snoreDream))
            snore(6);
    }
    if (stateAction == kCoughUpFur && Cued(*this, CueType::releaseObject))
        CoughUpFurclump();
    if (ScriptDone(popped))
        SetPlanStepStatus(kPlanStepSucceeded);
}

void PetSprite::WorkTheHole(OrboSprite* hole, bool deeper) {
    // One heap serves the whole state: it is made at the first dig or fill cue and reused until
    // the exit. With a shelf or adoption sprite present, it is placed to go below that.
    if (!dirtSprite) {
        auto* heap = new Sprite_Dirt;
        heap->InitToy(GetNewUniqueID(2000), "Dirt", g_DesktopSprite);
        if (OrboSprite* shelf = pen::ShelfOrAdoption())
            heap->SetShuffleSprite(shelf, kShuffleBelowIfAbove);
        dirtSprite = heap;
    }
    auto* heap = dynamic_cast<Sprite_Dirt*>(dirtSprite.Get());
    if (auto* real = dynamic_cast<Sprite_Hole*>(hole))
        real->Dig(deeper);
    if (!heap)
        return;
    const int r = MyRotation();
    if (deeper)
        heap->DoDirtDigAnimation(GetBallPoint(MapFromUBall(20)), r + rand2(-15, 15));
    else
        heap->DoDirtFillAnimation(GetBallPoint(MapFromUBall(27)), r + rand2(-5, 5));
}

void PetSprite::CoughUpFurclump() {
    OrboSprite* goalSprite = GetPenSprite(PenRole::Cursor);
    OrboSprite* found[kMaxFurclumps];
    // At most four clumps lie about: a fifth cough brings up none.
    const int lying = GetNOrboByAdj(nullptr, found, kMaxFurclumps, 5, 0, kFurKind, -1);
    if (lying < kMaxFurclumps) {
        if (OrboSprite* clump = MakeModuleToy("\\Resource\\Plunx\\Furclump.toy", 0,
                                              GetNewUniqueID(2000), "Furclump", g_DesktopSprite)) {
            XTRect<int> r = clump->GetDrawRect();
            const XTPoint<int> mouth = GetBallPoint(MapFromUBall(3));
            // Moves the clump so that its centre lies on the mouth: a centre at (50, 50) and a
            // mouth at (200, 120) give a shift of (150, 70). The velocity set below then carries
            // it off along the pet's rotation.
            r.Offset(XTPoint<int>(mouth.x - r.Center().x, mouth.y - r.Center().y));
            clump->SetDrawRect(r, false);
            XTPoint<int> v(0, 0);
            ProjectPoint(v, MyRotation(), 10);
            clump->SetVelocity(v);
            goalSprite = clump;
            PetTraceAbout(this, "coughs up %s %d at %d %d", clump->GetSName(), clump->GetUniqueID(),
                          mouth.x, mouth.y);
        } else {
            PetTraceAbout(this, "coughs up nothing: no clump of fur could be made");
        }
    } else {
        PetTraceAbout(this, "coughs up nothing: %d clumps of fur lie about", lying);
    }
    // The furclump goal watches what came up. A cough played outside it (a scripted action in
    // another goal) tells no goal: another goal's target turned to the cursor would be lost.
    if (PetGoalType* goal = GetCurrentActiveGoal(); goal && goal->name == kGoalFurclump) {
        goal->target = goalSprite;
        // An earlier cough's goal, pushed down before its look, watches the same thing: this
        // cough answers it, and one goal may not stand twice in the list.
        for (int slot = kGoals - 1; slot > 0; --slot)
            if (goals[slot].name == kGoalFurclump && goals[slot].target.Get() == goalSprite)
                DeleteGoal(slot, false);
    }
    furclumpPending = false;
}

// ---- state 2: a paired script --------------------------------------------------------------

void PetSprite::DoPetMaltoscript(vlbool enter, vlbool exit) {
    auto* partner = dynamic_cast<PetSprite*>(targetSprite2.Get());
    if (enter) {
        stateLatch = 0;
        socialDiversionAllowed = stateFlag != 0;
        partnerDone = false;
        stepCount = 0;
        stateFlag3 = 0; // not yet in step with the partner
        // Both pets run this same code and settle their roles here. The first to arrive takes
        // maltoActions[0]; the second sees that its partner has that action, current or pushed,
        // and takes maltoActions[1]. maltoPushed covers the time in which the action is pushed but
        // not yet current.
        UAction action = maltoActions[0];
        if (partner && partner->GetCurState() == kStateMaltoscript &&
            (partner->GetCurAction() == MapUAction(maltoActions[0]) ||
             partner->maltoPushed == maltoActions[0]))
            action = maltoActions[1];
        maltoPushed = action;
        if (action)
            PushUAction(action);
        return;
    }
    if (exit) {
        StopAnySocialDiversion();
        GetFudger(FudgerId::rotation).SetDriftTarget(0);
        return;
    }
    IfOffscreenThenAnimateOnscreen();
    if (stateLatch)
        return;
    const auto fail = [&] {
        stateLatch = 1;
        SetPlanStepStatus(kPlanStepFailed);
    };
    // The scripts play on while the pair waits: their dialog words are what bring the two
    // into step.
    int popped = 0;
    const bool more = PopScript(&popped);
    const int mine = GetScriptDialogState();
    const int theirs = partner ? partner->GetScriptDialogState() : 0;
    const bool inStep = (mine == 1 && theirs == 2) || (mine == 2 && theirs == 1);
    if (!stateFlag3) {
        if (!inStep) {
            // stepCount counts frames out of step before the first match, and the 99th fails the
            // step, so a pet whose partner doesn't answer is not left waiting for ever.
            if (++stepCount >= kPairedScriptPatience)
                fail();
            return;
        }
        stateFlag3 = 1;
    } else if (!partnerDone && theirs != 1 && theirs != 2) {
        // Once in step, a partner that leaves dialog states 1 and 2 has broken off, unless it has
        // set partnerDone here, which it does when its own script ends.
        fail();
        return;
    }
    if (more)
        return;
    if (Cued(*this, CueType::lookAtInteractor) && partner) {
        if (IsPenSprite(partner, PenRole::Cursor))
            LookAtUser();
        else
            SetHeadTracking(true, partner, std::abs(MyRotation()) > 96 ? 1 : 0, kHeadTrackRate,
                            false);
    }
    if (ScriptDone(popped)) {
        // The partner is told as this script ends, because it watches this pet's dialog state;
        // without the flag it would take a proper ending for a break and fail.
        if (partner && partner->GetCurState() == kStateMaltoscript)
            partner->partnerDone = true;
        stateLatch = 1;
        SetPlanStepStatus(kPlanStepSucceeded);
    }
}

// ---- state 31: looking round at the toys ----------------------------------------------------

void PetSprite::DoPetLookAroundAtToys(vlbool enter, vlbool exit) {
    const auto track = [&](OrboSprite* toy) {
        if (toy)
            SetHeadTracking(true, toy, 0, kHeadTrackRate, false);
        else
            LookAtRandomPoint();
    };
    if (enter) {
        OrboSprite* toys[kLookToys];
        // Keeps up to kLookToys toys and clears the slots left over, so none from an earlier visit
        // remain. The list is then fixed for this visit; a toy that has gone by its turn gives
        // null, and the pet looks at a random point.
        toyCount = GetAllToys(g_DesktopSprite, toys, kLookToys, false);
        for (int i = 0; i < kLookToys; ++i)
            toyList[i] = i < toyCount ? toys[i] : nullptr;
        toyIndex = 0;
        stepCount = 0;
        socialDiversionAllowed = false;
        if (stateAction)
            PushUAction(stateAction);
        track(toyCount > 0 ? toyList[0].Get() : nullptr);
        return;
    }
    if (exit) {
        StopAnySocialDiversion();
        return;
    }
    IfOffscreenThenAnimateOnscreen();
    // A toy is looked at for at least 9 frames, then each frame has a 10 in 100 chance of passing
    // on. Past the last toy, no new target is set.
    if (++stepCount > 8 && PercentChance(10)) {
        ++toyIndex;
        if (toyIndex < toyCount)
            track(toyList[toyIndex].Get());
        stepCount = 0;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    // The action repeats while toys are left, so the step ends at the first end of script after
    // the last toy; with no toys at all, one playing is enough.
    if (toyIndex < toyCount && stateAction)
        PushUAction(stateAction);
    else
        SetPlanStepStatus(kPlanStepSucceeded);
}

// ---- state 45: the leap to the top of the screen (cats) -------------------------------------

void PetSprite::DoPetCatJumpToCeiling(vlbool enter, vlbool exit) {
    if (enter) {
        // stateLatch marks the phase: 0 while leaping, 1 while hanging, 2 once a result is
        // reported, after which the state does nothing until it is left.
        stateLatch = 0;
        stepCount = 0;
        ResetStack(1, 5);
        SetHeadTracking(false, nullptr, 0, kHeadTrackRate, false);
        SetReverseHeadTracking(true);
        EyesSad();
        ResetStack(2, 5);
        SupressNextAutoTransition();
        // The leap takes the side the pet is already turned to; a rotation of 0 gives -64. The
        // alignment verbs are pushed before action 125, so that ball 6 is set for the screen top
        // above the pet when the leap plays.
        jumpRotation = MyRotation() > 0 ? 64 : -64;
        PushElements({Verb(EScriptVerb::alignFudgeBallToPtSetup2), 0, jumpRotation,
                      Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(6),
                      GetSpriteLocation1(this).x, GetTheScreenRect().top});
        PushUAction(125);
        return;
    }
    if (exit) {
        SetReverseHeadTracking(false);
        LookForward();
        return;
    }
    if (stateLatch == 2)
        return;
    if (stateLatch) {
        OrboSprite* target = targetSprite.Get();
        if (target && GetDistanceToSprite1(target) < bodyWidth) {
            stateLatch = 2; // dropped: reported once
            SetPlanStepStatus(kPlanStepFailed);
            return;
        }
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    if (!stateLatch) {
        // Hang with the paw at the very top.
        const int paw = GetBallPoint(MapFromUBall(6)).y;
        const int top = GetTheScreenRect().top;
        // A leap that falls short is made up: with the top at 0 and the paw at 12, the drawing
        // moves up by 12. A paw at or above the top is left where it is.
        if (paw > top) {
            XTRect<int> r = GetDrawRect();
            r.Offset(XTPoint<int>(0, top - paw));
            SetDrawRect(r, false);
        }
        stateLatch = 1;
    }
    if (++stepCount > 3 && PercentChance(20)) {
        stateLatch = 2;
        SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    if (PercentChance(30))
        MapAndPlayPetSound(16);
    PushUAction(MyRotation() == 64 && PercentChance(20) ? 126 : 127);
    PopScript(&popped);
}

// ---- state 46: the cat's moment --------------------------------------------------------------

void PetSprite::DoPetCatMoment(vlbool enter, vlbool exit) {
    const XTRect<int> screen = GetTheScreenRect();
    if (enter) {
        stepCount = 0;
        stateLatch = 0;
        socialDiversionAllowed = true;
        lookCountdown = 0;
        momentAction = 1;
        momentSteps = 1 + XRand() % 3;
        const int x = screen.left + XRand() % std::max(1, screen.Width());
        const int y = screen.top + XRand() % std::max(1, screen.Height());
        const int dx = XRand() % 90;
        const int dy = XRand() % 90;
        // Box sides are 0 to 89; equal sides get one more pixel of width, so 40 by 40 becomes 41
        // by 40. A height of 0 is possible, which is why the remainders below use at least 1.
        lookBox = XTRect<int>(x, y, x + (dx == dy ? dx + 1 : dx), y + dy);
        return;
    }
    if (exit) {
        StopAnySocialDiversion();
        Fudger& cock = GetFudger(FudgerId::headCock);
        cock.SetAimTarget(0);
        cock.Reset();
        LookForward();
        return;
    }
    int popped = 0;
    const bool alreadyPopped = PopScript(&popped);
    if (IfOffscreenThenAnimateOnscreen()) {
        SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    if (alreadyPopped)
        return;
    // The countdown starts at 0, so the first look comes the first time this line is reached, and
    // the next follows 9 to 48 passes later.
    if (--lookCountdown <= 0) {
        ++stepCount;
        lookCountdown = 9 + XRand() % 40;
        if (PercentChance(25)) {
            LookAtUser();
        } else {
            const int w = std::max(1, lookBox.Width());
            const int h = std::max(1, lookBox.Height());
            // SetHeadTarget gets a pointer to this point; a member outlives the call, where a
            // local would not.
            targetPoint = XTPoint<int>(lookBox.left + XRand() % w, lookBox.top + XRand() % h);
            LookForward();
            GetFudger(FudgerId::headRotation).SetAimRate(2500);
            GetFudger(FudgerId::headTilt).SetAimRate(2500);
            SetHeadTarget(&targetPoint, 0);
        }
        if (PercentChance(70)) {
            Fudger& cock = GetFudger(FudgerId::headCock);
            cock.SetAimRate(2000);
            cock.SetAimTarget(static_cast<int>(XRand() % 20) - 10);
        }
        if (stepCount > 5 && PercentChance(40))
            momentAction = 2;
    }
    if (!ScriptDone(popped))
        return;
    if (stateLatch) {
        SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    // stepCount counts looks, not frames. Once it is past momentSteps (1 to 3), each script end
    // has a 25 in 100 chance of setting the latch, or 90 from the fifth look on. Action 1 then
    // plays once more before the step succeeds.
    if (stepCount > momentSteps && PercentChance(stepCount > 4 ? 90 : 25))
        stateLatch = 1;
    PushUAction(stateLatch ? 1 : momentAction);
}

// ---- state 59: sprayed -----------------------------------------------------------------------

int PetSprite::SprayedFuzz(int step) {
    // The single-precision factors, multiplied out without rounding the product again, so
    // that the fur peaks at 9 (3 x 3.3333333f lies just below 10).
    if (step <= 3)
        return static_cast<int>(step * static_cast<double>(3.3333333f));
    // Steps 0 to 3 give 0, 3, 6 and 9; from there the fur settles through 9, 7, 6, 4 and 2 for
    // steps 4 to 8. At step 6 the product lies just below 5, so 4 is taken off and 6 remains.
    return 10 - static_cast<int>((step - 3) * static_cast<double>(1.6666666f));
}

void PetSprite::DoPetSprayed(vlbool enter, vlbool exit) {
    if (enter) {
        // Goals are held off while the pet reacts to the spray; the end of the script lets them in
        // again.
        SetGoalProcessing(false);
        ResetStack(2, 5);
        SupressNextAutoTransition();
        stepCount = 0;
        if (OrboSprite* sprayer = targetSprite.Get())
            SetHeadTracking(true, sprayer, 0, kHeadTrackRate, false);
        PushUAction(stateAction);
        return;
    }
    if (exit) {
        DefuzzPet();
        return;
    }
    // stateFlag turns the fuzz on. Counts 0 to 8 set it, 9 takes it off, and the count then rests
    // at 10, so DefuzzPet is not repeated in later frames. The count goes on even without a model.
    if (stateFlag) {
        if (stepCount < kSprayFrames) {
            XGloobs* gloobs = GetGloobs();
            if (Cordix* model = gloobs ? gloobs->GetMainCordix() : nullptr) {
                // The mapped ball number is clamped before it is used as a length, so the fill
                // covers between 0 and kMaxBalls entries.
                const int count = std::clamp(MapFromUBall(29), 0, CordixLimits::kMaxBalls);
                std::fill(model->Growth().pettingFuzz, model->Growth().pettingFuzz + count,
                          SprayedFuzz(stepCount));
            }
            if (stepCount == 5)
                DetachWithVelocity(100, 666);
            ++stepCount;
        } else if (stepCount == kSprayFrames) {
            DefuzzPet();
            ++stepCount;
        }
    }
    int popped = 0;
    if (!PopScript(&popped) && ScriptDone(popped))
        SetGoalProcessing(true);
}

// ---- state 60: painted -----------------------------------------------------------------------

void PetSprite::DoPetPainted(vlbool enter, vlbool exit) {
    if (exit)
        return;
    if (enter) {
        PushUAction(painted ? 323 : 324);
        stepCount = 0;
        return;
    }
    if (painted) {
        // While painted is set, the stack is cleared and action 323 pushed afresh in each frame,
        // so the reaction starts over for as long as the flag stands.
        ResetStack(0, 5);
        PushUAction(323);
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    // Three script ends complete the step; after the first two, action 324 is played again.
    if (++stepCount > 2)
        SetPlanStepStatus(kPlanStepSucceeded);
    else
        PushUAction(324);
}

// ---- state 78: the fail-safe -----------------------------------------------------------------

void PetSprite::DoPetFailSafeState(vlbool enter, vlbool exit) {
    if (exit)
        return;
    if (enter) {
        PushUAction(30);
        return;
    }
    int popped = 0;
    if (!PopScript(&popped) && ScriptDone(popped)) {
        // Goal processing is switched on before UpdateGoals is called, so that the update finds it
        // enabled.
        SetGoalProcessing(true);
        UpdateGoals();
    }
}
