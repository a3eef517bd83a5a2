// Walking: the walk's set-up (Locomote), its step-by-step body (PerformLocomote) with the
// step chooser and the arrival test, the spin on a foot and the trip, and the head and the
// posture layer a walk carries.

#include "pet/PetSprite.h"

#include "creature/ScriptVerbs.h"
#include "engine/CShlGlobals.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "orbo/StageQueries.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "pet/PetTrace.h"
#include "playpen/Sprite_Util.h"

#include <cstdlib>

namespace {

constexpr int kHeadTrackRate = 2500;
// DirectionTo compares the result of PtToPtAngle with this value and answers 0 instead, so it
// never enters the angle arithmetic.
constexpr int kSamePoint = 32767;

// Universal neutrals the walk asks about.
constexpr int kNeutralStand = 1;
constexpr int kNeutralCrouch = 5;
// In this neutral, an aim more than 64 units off the heading (a quarter of the 256-unit turn)
// makes ChooseStepByRules return step 46 before it looks at any other rule.
constexpr int kNeutralTurnFirst = 11;

// Counts as not running while the shell globals are absent. While it runs, targets are not pulled
// back onto the screen.
bool ScreenSaver() {
    return g_ShlGlobals && g_ShlGlobals->screenSaverRunning;
}

// Both edges are inclusive, so a point may end up exactly on r.right or r.bottom. The rectangle
// must not be inverted, because std::clamp needs its low bound to be no greater than its high one.
XTPoint<int> ClampInto(XTPoint<int> p, const XTRect<int>& r) {
    p.x = std::clamp(p.x, r.left, r.right);
    p.y = std::clamp(p.y, r.top, r.bottom);
    return p;
}

// Each of these codes is the middle of three: StartLocomotionLayering plays the code below it and
// StopLocomotionLayering the code above. For 89 that gives 88, 89, 90, so a new code here needs
// both neighbours to fit.
bool IsPostureLayer(UAction a) {
    return a == 89 || a == 92 || a == 95 || a == 98;
}

} // namespace

// ---- helpers --------------------------------------------------------------------------------

int PetSprite::MyRotation() {
    return NormalizeAngleFunc(GetFudger(FudgerId::rotation).GetCurVal());
}

int PetSprite::DirectionTo(XTPoint<int> point) {
    XTPoint<int> own = GetSpriteLocation1(this);
    const int angle = PtToPtAngle(&own, &point);
    return angle == kSamePoint ? 0 : angle;
}

// The span only borrows the braced list, whose array lives until the end of the calling statement.
void PetSprite::PushElements(std::initializer_list<int32_t> words) {
    PushScriptElements(std::span<const int32_t>(words.begin(), words.size()));
}

// ---- state 3: setting off -----------------------------------------------------------------

void PetSprite::DoPetLocomote(vlbool enter, vlbool exit) {
    if (exit)
        return;
    if (enter) {
        // Both lids must read exactly 100. HandleBlinking sets them to the same value, so setting
        // off in the middle of a blink can also trigger the reset.
        if (GetFudger(FudgerId::rEyelidHeight).GetCurVal() == 100 &&
            GetFudger(FudgerId::lEyelidHeight).GetCurVal() == 100)
            ResetEyelids();
        if (heldBall != -1 && heldBall != MapFromUBall(3))
            DetachSprites();
        socialDiversionAllowed = allowDiversion && !carriedPet;
        // The walking state works on sprites only, so a bare point is turned into one by placing
        // the marker there. With neither a target nor a marker, locoTarget stays empty and the
        // next state fails the plan step.
        if (!locoTarget) {
            if (!ScreenSaver())
                targetPoint = ClampInto(targetPoint, GetTheScreenRect());
            if (pointMarker) {
                pointMarker->SetDrawPoint(targetPoint, false);
                locoTarget = pointMarker.get();
            }
        }
        // Lets the first step become a spin. ChooseLocomotionStep reads this flag and
        // DoPetSpinOnAFoot clears it.
        stateFlag = 1;
        if (playStartAction && GetSpriteScreenArea(this) == 1)
            PushUAction(368);
        if (GetOverallEmotionValue(kEmotionFear) > 50)
            EyesSad();
        // A pet that carries another follows the target through EyeTrackSprite1. Gait 4 gets no
        // tracking here, and DoLocomoteHeadTracking turns its head forward when the walk begins.
        if (carriedPet) {
            EyeTrackSprite1(locoTarget.Get());
        } else if (gait != 4) {
            if (PercentChance(75)) {
                const int mode = IsSpriteInShelf1(locoTarget.Get()) ? 1 : headTrackMode;
                SetHeadTracking(true, locoTarget.Get(), mode, kHeadTrackRate, false);
            } else {
                LookAtUser();
            }
        }
        playStartAction = 0;
        return;
    }
    int popped = 0;
    // The walk begins only when PopScript has nothing more to run and ScriptDone agrees, so a
    // start action pushed on entry plays out first.
    if (!PopScript(&popped) && ScriptDone(popped))
        NewState(kStatePerformLocomote);
}

// ---- state 4: walking ------------------------------------------------------------------------

void PetSprite::DoPetPerformLocomote(vlbool enter, vlbool exit) {
    const ScreenArea area = GetSpriteScreenArea(this);
    if (enter) {
        // These counters start afresh on each entry, including the return from a spin or a trip.
        // With needStep set, a step taken before the spin therefore does not count towards
        // arrival.
        frameCount = 0;
        alignSeen = 0;
        alignBestDist = alignBestMouthDist = 10000;
        stepCount = 0;
        blendAlignDone = 0;
        stateLatch = 0;
        socialDiversionAllowed = allowDiversion && !carriedPet;
        DoLocomoteHeadTracking(0);
        return;
    }
    // Whatever the steps set up is undone here: the posture layer is closed and the rotation loses
    // the aim and rate of the last step.
    if (exit) {
        StopAnySocialDiversion();
        StopLocomotionLayering();
        SetTargetSprite(nullptr);
        GetFudger(FudgerId::rotation).Reset();
        return;
    }
    // A target destroyed mid-walk ends the step once, as a failure.
    OrboSprite* target = locoTarget.Get();
    if (!target) {
        if (!stateLatch) {
            stateLatch = 1;
            PetTraceAbout(this, "walk target gone");
            SetPlanStepStatus(kPlanStepFailed);
        }
        return;
    }

    // 1.
    prevPos = lastPos;
    lastPos = GetSpriteLocation1(this);
    const XTRect<int> screen = GetTheScreenRect();
    // 2. An aim off the screen is replaced by the nearest point of its edge.
    OrboSprite* aim = target;
    if (!ScreenSaver() && pointMarker) {
        const XTRect<int> r = GetSpriteDrawRect1(target);
        // Only the aim moves to the marker; target stays the real sprite for the overlap and speed
        // tests below. On a screen from 0 to 800, a target spanning 900 to 1000 gives x = 800 and
        // keeps its own y, unless that is off the screen too and gets clamped.
        if (!pen::Overlap(r, screen)) {
            XTPoint<int> p = GetSpriteLocation1(target);
            p.x = r.right <= screen.left   ? screen.left
                  : r.left >= screen.right ? screen.right
                                           : p.x;
            p.y = r.bottom <= screen.top   ? screen.top
                  : r.top >= screen.bottom ? screen.bottom
                                           : p.y;
            p = ClampInto(p, screen);
            pointMarker->SetDrawPoint(p, false);
            aim = pointMarker.get();
        }
    }
    auto* targetPet = dynamic_cast<PetSprite*>(target);
    // 3. A point in the target pet's own frame.
    if (targetPet && pointMarker && (targetOffset.x != 0 || targetOffset.y != 0)) {
        // The offset turns with the target pet, so the spot keeps its place relative to that pet's
        // body. An offset of (0, 0) means none is wanted. This overrides the marker position from
        // the screen-edge step.
        pointMarker->SetDrawPoint(ProjectPointGivenRotation(GetSpriteLocation1(target),
                                                            GetSpriteRotation1(target),
                                                            targetOffset.x, targetOffset.y, 1),
                                  false);
        aim = pointMarker.get();
    }
    // 4. A sphere of the target pet.
    if (targetPet && pointMarker && targetBall != MapFromUBall(0)) {
        // Runs after the offset step and moves the same marker, so the ball wins when both are
        // set. The ball mapped from 0 stands for no particular ball.
        pointMarker->SetDrawPoint(GetPetBallLocation2(target, targetBall), false);
        aim = pointMarker.get();
        SetHeadTracking(true, aim, 1, kHeadTrackRate, false);
    }
    // 5. Interception of a moving target.
    if (gait == 3 && GetCurNeutralPos() == MapFromUNeutral(kNeutralCrouch) &&
        !IsSpriteBeingHeldByCursor1(aim) && GetSpriteSpeed1(aim) >= 5) {
        const XTPoint<int> ahead = FuturePointOf(aim, AmIADog() ? 10 : 12);
        const int d = pen::RoundedDistance(GetSpriteLocation1(this), ahead);
        // The predicted point must be on the screen, within 90 units of the heading (about 127
        // degrees to either side) and nearer than two body widths. Only catchAction and
        // targetPoint are recorded; this pass of the walk carries on.
        if (pen::Contains(screen, ahead) &&
            std::abs(NormalizeAngleFunc(DirectionTo(ahead) - MyRotation())) <= 90 &&
            d < 2 * bodyWidth) {
            catchAction = 72;
            targetPoint = ahead;
        }
    }
    // 6.
    int popped = 0;
    // While the script still has something to run, the pass ends here, so sounds, arrival and the
    // next step are not considered in the middle of an action.
    if (PopScript(&popped))
        return;
    if (!blendAlignDone && CheckForBlendAlign())
        return;
    // 7. Sounds.
    if (locoSound) {
        // Sound 27 plays on every pass that gets this far, other sounds on about one in ten.
        if (locoSound == 27 || PercentChance(10))
            MapAndPlayPetSound(locoSound);
    } else if (PercentChance(3) && gait != 4 && gait != 6 && gait != 7) {
        // There may be no active goal, or one whose target is gone, so both pointers are tested
        // before the target's values are read.
        PetGoalType* goal = GetCurrentActiveGoal();
        OrboSprite* first = goal ? goal->target.Get() : nullptr;
        if (goal && goal->name == kGoalTrainTricks && first &&
            first->GetAdjValue(static_cast<EAdj>(8)) > 74 &&
            first->GetAdjValue(static_cast<EAdj>(9)) > 0)
            PushLayeredUAction(403, 1, 0);
        else
            MakeVocalSound(goal ? goal->second.Get() : nullptr);
    }
    // 8.
    if (!ScriptDone(popped)) {
        // Waiting passes count as well, so frameCount is 0 only until the first pass that gets
        // this far has ended. The arrival test uses that to accept a pet that is already in place
        // without a blend align.
        ++frameCount;
        return;
    }
    // 9. Running into another pet bumps it.
    if (stepAction == 17 || stepAction == 18 || stepAction == 19 || stepAction == 46) {
        // stepAction still holds the step that has just finished, as the next one is chosen
        // further down. The bump is sent when the chest ball lies inside the other pet's draw
        // rectangle.
        if (auto* other = dynamic_cast<PetSprite*>(GetOtherPetSprite(this, kTypeNone))) {
            const XTPoint<int> chest = GetBallPoint(MapFromUBall(15));
            if (pen::Contains(other->GetDrawRect(), chest) && !AmIAChildToYou(other))
                other->PushEvent(kEventBumped, this, this, -1);
        }
    }
    // 10.
    const bool overlapOk = !needOverlap || AmIOverlappingWithSprite1(target);
    // Measured on the real target and not on the aim, which may be the marker.
    const bool slowOk = GetSpriteSpeed1(target) <= maxTargetSpeed;
    // 11. Arrival.
    if (pen::Overlap(GetDrawRect(), screen)) {
        if (CheckForCustomLocomoteConditions())
            return;
        // Arrival needs all of these at once: alignment done or the first pass, the required area,
        // the overlap and speed limits, a step taken if one is demanded, and the distance and
        // facing checks of IsLocomotionTargetReached.
        if ((blendAlignDone || frameCount == 0) && area == requiredArea && overlapOk && slowOk &&
            (!needStep || stepCount != 0) && IsLocomotionTargetReached(aim)) {
            SetPlanStepStatus(kPlanStepSucceeded);
            return;
        }
    } else {
        // Off the screen the pet cannot arrive, and it snaps to face the aim instead of turning
        // gradually.
        GetFudger(FudgerId::rotation).SetFudgerNow(DirectionTo(GetSpriteLocation1(aim)));
    }
    // 12. The step.
    StepContext context;
    context.distance = GetDistanceToSprite1(aim);
    context.area = area;
    context.neutral = GetCurNeutralPos();
    context.aimSpeed = GetSpriteSpeed1(aim);
    // Normalizing gives the short way round: heading 120 and direction -120 differ by -240, which
    // is a turn of 16.
    context.turn = NormalizeAngleFunc(DirectionTo(GetSpriteLocation1(aim)) - MyRotation());
    const StepChoice choice = ChooseLocomotionStep(context);
    // A rate of -1 leaves the present one alone. This comes before the state change, so a step
    // that becomes a trip still applies its rate.
    if (choice.aimRate >= 0)
        GetFudger(FudgerId::rotation).SetAimRate(choice.aimRate);
    if (choice.next != kStateNone) {
        if (choice.next == kStateSpinOnAFoot) {
            // The spin state needs both values: the heading to end on and the signed turn that
            // picks the action. Heading 20 with a turn of 50 gives 70 and 50.
            spinAngle = NormalizeAngleFunc(MyRotation() + context.turn);
            spinDelta = context.turn;
        }
        NewState(choice.next);
        return;
    }
    const UAction action = choice.action;
    const int d = context.distance;
    // 17. The body turns towards the aim at the chosen rate as it steps.
    Fudger& turning = GetFudger(FudgerId::rotation);
    turning.EnableAiming();
    turning.SetAimTarget(DirectionTo(GetSpriteLocation1(aim)));
    SetSpareSprite(0, aim);
    PushElements({ScriptWords::Word(EScriptVerb::targetSprite4),
                  static_cast<int32_t>(EScriptSpriteToken::focusSprite1), bodyWidth, bodyHeight, 3,
                  ScriptWords::Word(EScriptVerb::endPos)});
    // The action is 0 when a catnip reaction replaced the step. Nothing is pushed or counted then,
    // but the body still turns towards the aim.
    if (action) {
        if (choice.layering && layeringAllowed)
            StartLocomotionLayering(layerAction ? layerAction : GetPostureLayerToDo());
        else
            StopLocomotionLayering();
        // The posture action is pushed again only once layer 1 has run out, which keeps it going
        // from step to step without piling up.
        if (activeLayer && GetLayeredFramesRemaining(1) == 0)
            PushLayeredUAction(activeLayer, 1, 1);
        PushUAction(action);
        stepAction = action;
        ++stepCount;
    }
    // 18.
    if (action == 17 || action == 18 || PercentChance(20))
        PetGetsTiredAndHungry(1, 1);
    BumpAnyToys();
    // 19.
    if (PopScript(&popped))
        return;
    DoLocomoteHeadTracking(d);
    // 20.
    ++frameCount;
}

// Takes the step the rules picked and may turn it into a spin, a trip or another action. It also
// writes stateFlag, so it should run once per step.
PetSprite::StepChoice PetSprite::ChooseLocomotionStep(const StepContext& c) {
    StepChoice s = ChooseStepByRules(c);
    const int age = drives[kDriveAge].GetVal();
    // 13. A near step from standing that needs a turn becomes a spin on the spot.
    if (c.neutral == MapFromUNeutral(kNeutralStand) && s.action == 11 && stateFlag &&
        std::abs(c.turn) > 20 && c.distance < 2 * bodyWidth) {
        // With a body width of 100, a turn of 30 at distance 150 spins, as 150 is under 200. The
        // flag is set again below, so a spin is held back for one step only.
        s.next = kStateSpinOnAFoot;
        return s;
    }
    // 14.
    stateFlag = 1;
    // 15. Trips.
    if (PercentChance(10 - age / 12) && IsLyingNeutral(c.neutral) && (AmIADog() || AmIACat()) &&
        c.area == 1) {
        // The chance falls with age in whole steps: 10 percent at 0, 5 at 60 and none from 120 on.
        // Listing 22 twice weights the pick towards it.
        if (s.action == 18 && age < 25) {
            s.action = PickFrom3(21, 22, 22);
        } else if (s.action == 17) {
            s.next = kStateTripAndSkid;
            return s;
        }
    }
    // 16.
    if (AmIADog() && s.action == 18 && age > 0 &&
        PercentChance(MapBiorhythmToRange(kDriveAgility, 0, 10)))
        s.action = 23;
    // A swapped action keeps the turn rate and layering of the step it replaces, so 23 still turns
    // at the 800 given to 18.
    return s;
}

bool PetSprite::IsLyingNeutral(int32_t neutral) {
    return neutral == MapFromUNeutral(5) || neutral == MapFromUNeutral(8) ||
           neutral == MapFromUNeutral(9) || neutral == MapFromUNeutral(10);
}

// The first matching rule wins, so the order of the blocks is their priority. The choice is random
// in places and has side effects (catnip handling, a sound, sad eyes, layer changes), so a second
// call may differ and repeat them.
PetSprite::StepChoice PetSprite::ChooseStepByRules(const StepContext& c) {
    const auto drive = [this](int n) { return drives[n].GetVal(); };
    const int age = drive(kDriveAge);
    const int d = c.distance;
    const bool lying = IsLyingNeutral(c.neutral);
    const bool reluctant = d < 500 && drive(kDriveFearfulness) >= 80;
    const int fear = GetOverallEmotionValue(kEmotionFear);
    StepChoice s;
    // 1.
    if (c.neutral == MapFromUNeutral(kNeutralTurnFirst) && std::abs(c.turn) > 64)
        return {46, -1, false};
    // 2. A stumble.
    if (PercentChance(drive(4) / 4) && c.area == 1) {
        // The stumble chance is a quarter of drive 4, so 40 gives 10 percent. During a catnip
        // reaction, half of these cases go to HandleCatnipped with no step, and the rest fall
        // through to the rules below.
        if (kiboInfo.catnipReaction != 0) {
            if (PercentChance(50)) {
                HandleCatnipped(true);
                return s;
            }
        } else {
            // The catnip toy may be gone (or known only from the record): then no sound.
            if (OrboSprite* catnip = lastCatnip.Get())
                catnip->PlayFoleySound(static_cast<EFoleySound>(6));
            return {275, -1, false};
        }
    }
    // 3.
    if (run || (runIfTargetMoves && c.aimSpeed >= 5))
        return {static_cast<UAction>(age < 26 ? 18 : 17), 800, false};
    // 4.
    if (c.area == 3 && gait != 8)
        return {11, 600, true};
    // 5.
    if (carriedPet)
        return {5, 100, true};
    // 6.
    switch (gait) {
    case 3:
        return {11, 600, false};
    case 4:
        return {7, 100, true};
    case 5:
    case 6:
        return {5, 100, true};
    case 7:
        return {29, 100, false};
    case 8:
        return {19, 800, false};
    // Gaits outside 3 to 8 go on to the mood, distance and tiredness rules; the cases above have
    // fixed steps.
    default:
        break;
    }
    // 7. to 9. Moods.
    if (drive(5) > 49 && PercentChance((drive(5) - 50) / 2) && lying && fear <= 50 && c.area == 1)
        return {338, -1, false};
    // The chance grows from 0 at a drive of 50 to 25 percent at 100; a value of 80 gives 15.
    if (drive(3) > 49 && heldBall == -1 && PercentChance((drive(3) - 50) / 2) && lying &&
        fear <= 50 && c.area == 1)
        return {339, -1, false};
    if ((drive(1) > 98 || drive(2) > 95) && PercentChance(3) && c.area == 1)
        return {392, -1, false};
    // 10. Far: run.
    if ((d > 300 || (runIfTargetMoves && d > 250)) &&
        drive(0) > MapBiorhythmToRange(static_cast<PetBiorhythm>(6), 40, 20) && drive(2) < 90)
        return {static_cast<UAction>(age < 25 ? 18 : 17), 800, false};
    // 11.
    if (PercentChance(10) && fear > 50 && lying && c.area == 1)
        return {364, -1, false};
    // 12. Tired or reluctant.
    if (fear <= 50 && (drive(0) < 10 || (d < 250 && drive(0) < 30) || reluctant)) {
        if (age < 10 && PercentChance(10))
            return {10, -1, true};
        if (reluctant) {
            EyesSad();
            StopLocomotionLayering();
            if (GetLayeredFramesRemaining(1) == 0)
                PushLayeredUAction(100, 1, 1);
        }
        // Tiredness depends on distance: with drive 0 at 25 and low fear, the pet takes this step
        // at 200 away but not at 300, unless it is reluctant.
        return {4, 100, true};
    }
    // 13.
    if (drive(2) <= 90) {
        if (age < 10 && PercentChance(10))
            return {15, -1, true};
        return {11, 600, true};
    }
    // 14. Heavy.
    if (d > 249)
        return {13, 600, false};
    // Reached only with drive 2 above 90 and no earlier match: from 250 away the step is 13,
    // nearer it is this one with a much lower turn rate.
    return {8, 100, false};
}

// ---- arrival ---------------------------------------------------------------------------------

vlbool PetSprite::IsLocomotionTargetReached(OrboSprite* sprite) {
    if (!sprite)
        return false;
    int d = GetDistanceToSprite1(sprite);
    // With centreDistance at 0 the gap between the bodies counts, estimated from half widths only:
    // 200 apart with widths 60 and 100 leaves 120. Overlapping bodies can give a negative value,
    // which passes.
    if (centreDistance == 0)
        d -= GetSpriteDrawRect1(sprite).Width() / 2 + GetDrawRect().Width() / 2;
    if (d > reachDistance)
        return false;
    int r = MyRotation();
    if (IsSpriteInShelf1(sprite)) {
        // On the shelf the pet must be turned at least 64 units away from rotation 0, and
        // facingMin and facingMax are ignored.
        if (!(r > 63 || r < -63))
            return false;
    } else {
        int high = facingMax;
        // A range that crosses the wrap is unrolled by a full turn. From 100 to -100 becomes 100
        // to 156, so a rotation of -120 counts as 136 and passes, while 0 becomes 256 and fails.
        if (high < facingMin) {
            high += 256;
            if (r < facingMin)
                r += 256;
        }
        if (r < facingMin || r > high)
            return false;
    }
    // Facing is checked against the walk's own target even when the distance was measured to the
    // marker.
    OrboSprite* towards = locoTarget.Get() ? locoTarget.Get() : sprite;
    const int off = NormalizeAngleFunc(DirectionTo(GetSpriteLocation1(towards)) - MyRotation());
    return std::abs(off) <= facingTolerance;
}

// ---- state 5: spin on a foot -------------------------------------------------------------

void PetSprite::DoPetSpinOnAFoot(vlbool enter, vlbool exit) {
    if (enter) {
        PushElements({ScriptWords::Word(EScriptVerb::setFudgerRate2), 0, 1000,
                      ScriptWords::Word(EScriptVerb::setFudgerTarget2), 0, spinAngle,
                      ScriptWords::Word(EScriptVerb::endPos)});
        // The sign gives the side and 65 units the larger turn: 40 picks 31, 100 picks 32, -40
        // picks 33 and -100 picks 34.
        UAction spin = 0;
        if (spinDelta > 0 && spinDelta < 65)
            spin = 31;
        else if (spinDelta > -65 && spinDelta <= 0)
            spin = 33;
        else if (spinDelta >= 65)
            spin = 32;
        else
            spin = 34;
        PushUAction(spin);
        return;
    }
    if (exit) {
        GetFudger(FudgerId::rotation).Reset();
        return;
    }
    int popped = 0;
    if (!PopScript(&popped) && ScriptDone(popped)) {
        stateFlag = 0; // no second spin in a row
        NewState(kStatePerformLocomote);
    }
}

// ---- state 6: trip and skid ----------------------------------------------------------------

void PetSprite::DoPetTripAndSkid(vlbool enter, vlbool exit) {
    Fudger& rotation = GetFudger(FudgerId::rotation);
    if (enter) {
        stateLatch = 0;
        PushUAction(20);
        return;
    }
    // Repeats the clean-up of the normal ending, because the state can also be left in mid-skid,
    // and the body would then keep drifting with aiming off.
    if (exit) {
        rotation.SetDriftTarget(0);
        rotation.EnableAiming();
        return;
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    // The skid starts at the animation's own cue. Aiming is switched off so that it does not pull
    // against the random drift.
    if (IsCued(static_cast<int>(CueType::trip))) {
        rotation.SetDriftTarget(rand2(-4, 3));
        rotation.DisableAiming();
    }
    if (ScriptDone(popped) && !stateLatch) {
        rotation.SetDriftTarget(0);
        rotation.EnableAiming();
        NewState(kStatePerformLocomote);
    }
}

// ---- head and posture while walking ----------------------------------------------------------

void PetSprite::DoLocomoteHeadTracking(int distance) {
    // A sprite set to be looked at takes precedence over everything below, even while carrying a
    // pet.
    if (OrboSprite* look = lookAtSprite.Get()) {
        SetHeadTracking(true, look, IsSpriteInShelf1(look) ? 1 : headTrackMode, kHeadTrackRate,
                        false);
        return;
    }
    if (carriedPet) {
        SetEyesTracking(nullptr);
        return;
    }
    if (gait == 4) {
        LookForward();
        return;
    }
    OrboSprite* target = locoTarget.Get();
    // The walk passes 0 on entry, so the random glance at the user happens only during steps
    // towards an aim more than 300 away.
    if (IsPenSprite(target, PenRole::Cursor) || (distance > 300 && PercentChance(50))) {
        LookAtUser();
        return;
    }
    if (target)
        SetHeadTracking(true, target, IsSpriteInShelf1(target) ? 1 : headTrackMode, kHeadTrackRate,
                        false);
}

// Does nothing while a layer is active, so a different posture takes effect only after
// StopLocomotionLayering. Only the opening action is pushed here; the walk repeats the layer
// itself.
void PetSprite::StartLocomotionLayering(UAction layer) {
    if (activeLayer || layer == 0)
        return;
    if (IsPostureLayer(layer))
        PushLayeredUAction(layer - 1, 1, 1);
    activeLayer = layer;
}

// Can be called on every step, as clearing activeLayer makes the closing action play once.
void PetSprite::StopLocomotionLayering() {
    if (!activeLayer)
        return;
    if (IsPostureLayer(activeLayer))
        PushLayeredUAction(activeLayer + 1, 1, 1);
    activeLayer = 0;
}
