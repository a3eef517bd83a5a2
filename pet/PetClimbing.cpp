// Climbing: the crouch before a jump, the jump to a screen edge, the crawl up it and along
// the top of the screen (cats), the jump onto a sprite and sitting on it; and where a jump
// aims.

#include "pet/PetSprite.h"

#include "creature/ScriptVerbs.h"
#include "engine/XMath.h"
#include "engine/XStage.h"
#include "pet/PenGeometry.h"
#include "pet/PetChance.h"
#include "playpen/Sprite_Util.h"

#include <cmath>

namespace {

// jumpEdge ties the states together: it selects where jumpMarker is placed, the rotation a jump
// needs, the state that follows the crouch and some of the later moves. An edge jump runs from the
// crouch through the jump into the crawl, and for cats possibly on to the top of the screen, while
// a jump onto a sprite ends its own step and sitting is entered separately. stateLatch generally
// means that the outcome is settled or the last move is queued, so handlers stop choosing new
// moves. Results go out through SetPlanStepStatus.
constexpr int kHeadTrackRate = 2500;
constexpr int kScratchingPost = 16;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

// Edges (and sides of a sprite) a jump aims at.
constexpr EdgeName kEdgeLeft = 1;
constexpr EdgeName kEdgeRight = 2;
constexpr EdgeName kEdgeUp = 5;
constexpr EdgeName kSpriteLeft = 6;
constexpr EdgeName kSpriteRight = 7;

// A missing sprite counts as not being a post.
bool IsPost(OrboSprite* sprite) {
    return sprite && sprite->GetAdjValue(kAdjKind) == kScratchingPost;
}

} // namespace

// ---- where a jump aims ---------------------------------------------------------------------

void PetSprite::SetupForJump(int* min, int* max, PetState* next) {
    // Looks jumpEdge up in the table. An edge with no row leaves the outputs untouched, so callers
    // must preset them, with kStateNone meaning that no jump is possible.
    struct Row {
        EdgeName edge;
        int min, max, rotation;
        PetState next;
    };
    // A sprite's left side uses the same angles as the right screen edge, and its right side those
    // of the left edge. For the left screen edge a rotation of 64 is accepted and 0 is not.
    static constexpr Row kRows[] = {
        {kEdgeLeft, 14, 114, 64, kStateJumpToEdge},
        {kEdgeRight, -114, -14, -64, kStateJumpToEdge},
        {kEdgeUp, -50, 50, 0, kStateJumpToEdge},
        {kSpriteLeft, -114, -14, -64, kStateJumpToSprite},
        {kSpriteRight, 14, 114, 64, kStateJumpToSprite},
    };
    for (const Row& row : kRows) {
        if (row.edge != jumpEdge)
            continue;
        *min = row.min;
        *max = row.max;
        // Both jump states push this rotation into their scripts, so the lookup has to run before
        // either is entered.
        jumpRotation = row.rotation;
        *next = row.next;
        return;
    }
}

// Places the marker and returns the edge without storing it in jumpEdge.
EdgeName PetSprite::PutUtilityAtClosestEdge() {
    const XTRect<int> screen = GetTheScreenRect();
    const XTPoint<int> own = GetSpriteLocation1(this);
    EdgeName edge = kEdgeUp;
    int x = own.x;
    // With the screen from 0 to 800 and a body 50 wide, x 60 selects the left edge, 740 the right
    // and 400 the top. A pet exactly on a side or beyond it also gets the top.
    if (own.x > screen.left && own.x < screen.left + 2 * bodyWidth) {
        edge = kEdgeLeft;
        x = screen.left;
    } else if (own.x > screen.right - 2 * bodyWidth && own.x < screen.right) {
        edge = kEdgeRight;
        x = screen.right;
    }
    // The marker goes 150 to 249 above the pet, so from y 600 it lands between 351 and 450.
    const int y = own.y - XRand() % 100 - 150;
    if (jumpMarker)
        jumpMarker->SetDrawPoint(XTPoint<int>(x, y), false);
    return edge;
}

void PetSprite::PutUtilityAtJumpOnEdge(OrboSprite* sprite, EdgeName edge) {
    // An unknown edge, or a sprite side without a sprite, leaves the marker where it was.
    if (!jumpMarker)
        return;
    const XTRect<int> screen = GetTheScreenRect();
    const XTPoint<int> own = GetSpriteLocation1(this);
    XTPoint<int> p;
    switch (edge) {
    case kEdgeLeft:
    case kEdgeRight:
    case kEdgeUp:
        p.x = edge == kEdgeLeft ? screen.left : edge == kEdgeRight ? screen.right : own.x;
        p.y = own.y - (XRand() % 100 + 150);
        break;
    case kSpriteLeft:
    case kSpriteRight: {
        if (!sprite)
            return;
        const XTRect<int> r = GetSpriteDrawRect1(sprite);
        // Aims just off the middle of the sprite's top: a centre at 200 gives 195 for the left
        // side and 205 for the right.
        p.x = r.Center().x + (edge == kSpriteLeft ? -5 : 5);
        p.y = r.top;
        break;
    }
    default:
        return;
    }
    jumpMarker->SetDrawPoint(p, false);
}

// The edge does not affect the result. The jump compares this rectangle with an earlier one to
// notice that the seat has moved.
XTRect<int> PetSprite::GetJumpOnSpriteRect(OrboSprite* sprite, EdgeName) {
    return GetSpriteDrawRect1(sprite);
}

// ---- state 39: crouching to jump -----------------------------------------------------------

void PetSprite::DoPetPrepareForJump(vlbool enter, vlbool exit) {
    if (exit)
        return;
    int min = 0;
    int max = 0;
    PetState next = kStateNone;
    if (enter) {
        SetHeadTracking(true, jumpMarker.get(), 0, kHeadTrackRate, false);
        // A set stateFlag skips the turn here and the rotation check below, so it has to be chosen
        // before entry.
        if (!stateFlag) {
            SetupForJump(&min, &max, &next);
            const int r = MyRotation();
            // A cat outside the range is turned first; 323 serves the two edges whose allowed
            // rotations are positive.
            if ((r < min || r > max) && AmIACat())
                PushCatAction(jumpEdge == kEdgeLeft || jumpEdge == kSpriteRight ? 323 : 322);
            if (PercentChance(50))
                PushUAction(1);
        }
        return;
    }
    int popped = 0;
    if (PopScript(&popped) || !ScriptDone(popped))
        return;
    // The lookup is repeated because its results are locals that do not survive between calls.
    SetupForJump(&min, &max, &next);
    const int r = MyRotation();
    // The rotation is measured again after the turn. For the left edge, a pet that ended at 10 is
    // short of 14 and the step fails.
    if (next != kStateNone && (stateFlag || (r >= min && r <= max)))
        NewState(next);
    else
        SetPlanStepStatus(kPlanStepFailed);
}

// ---- state 40: the jump to an edge ----------------------------------------------------------

void PetSprite::DoPetJumpToEdge(vlbool enter, vlbool exit) {
    if (exit)
        return;
    if (enter) {
        stateLatch = 0;
        PushCatAction(302);
        PushElements({Verb(EScriptVerb::alignFudgeBallToPtSetup2), 0, jumpRotation});
        // A jump at the top edge sets only the rotation; the side edges also pin a ball to a
        // point.
        if (jumpEdge != kEdgeUp) {
            const int sphere = MapFromUBall(6);
            XTPoint<int> to;
            // The point is worked out now and pushed as plain numbers, so moving the marker later
            // does not redirect this jump.
            GetOrientationInfo(sphere, nullptr, jumpMarker.get(), &to, nullptr, nullptr);
            PushElements({Verb(EScriptVerb::alignBallToPtSetup3), sphere, to.x, to.y});
        }
        PushCatAction(936);
        PushDogAction(196);
        PetGetsTiredAndHungry(2, 1);
        // Kept so that later calls can tell whether the screen rectangle changed during the jump.
        savedRect = GetTheScreenRect();
        return;
    }
    // The playpen's window moved or changed size under a jump to anything but the left edge.
    if (!stateLatch && GetTheScreenRect() != savedRect && jumpEdge != kEdgeLeft) {
        MapAndPlayPetSound(26);
        // The latch makes the failure get reported once, and clearing the stack drops what is left
        // of the jump.
        stateLatch = 1;
        ResetStack(0, 5);
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    if (stateLatch)
        return;
    int popped = 0;
    if (!PopScript(&popped) && ScriptDone(popped))
        NewState(kStateCrawlUpEdge);
}

// ---- state 41: crawling up the edge ---------------------------------------------------------

namespace {

// A crawl's next move is due once its script has ended; a crawl latched as done succeeds.
bool CrawlMoveDue(PetSprite& pet) {
    int popped = 0;
    if (pet.PopScript(&popped) || !pet.ScriptDone(popped))
        return false;
    // The latch is set when the last move is queued, so success waits until that move has played
    // out.
    if (pet.stateLatch) {
        pet.SetPlanStepStatus(kPlanStepSucceeded);
        return false;
    }
    return true;
}

int CatClimbAction(PetSprite& pet) {
    // Energy is used as a percentage: at 70, 464 is chosen 70 times in 100 and 303 otherwise.
    return static_cast<int>(XRand() % 100) < pet.drives[kDriveEnergy].GetVal() ? 464 : 303;
}

} // namespace

void PetSprite::DoPetCrawlUpEdge(vlbool enter, vlbool exit) {
    if (exit) {
        StopAnySocialDiversion();
        return;
    }
    if (enter) {
        socialDiversionAllowed = true;
        stateLatch = 0;
        // Entry only picks the move. It is pushed once CrawlMoveDue finds the running script
        // finished.
        climbAction = AmIADog() ? 195 : CatClimbAction(*this);
        PetGetsTiredAndHungry(2, 1);
        return;
    }
    if (!CrawlMoveDue(*this))
        return;
    if (AmIADog()) {
        PushDogAction(climbAction);
        // Each dog move has an even chance of being the last, which makes two moves on average.
        if (PercentChance(50))
            stateLatch = 1;
    } else {
        const int y = GetSpriteLocation1(this).y - GetTheScreenRect().top;
        // With a body 40 high, a cat 41 to 119 below the top goes over to the ceiling. One that
        // jumped at the top edge is excluded and keeps climbing here.
        if (bodyHeight < y && y < 3 * bodyHeight && jumpEdge != kEdgeUp) {
            NewState(kStateCrawlAlongCeiling);
            return;
        }
        if (PercentChance(20))
            PushCatAction(394);
        else
            LookForward();
        if (PercentChance(10) || GetSpriteScreenArea(this) == 3) {
            // The cat lets go.
            stateLatch = 1;
            PushTransitionToNeutralPos(MapFromUNeutral(1));
        } else {
            // The chosen move is queued up to n times and stays in climbAction, so the next round
            // repeats it unless one of these draws replaces it.
            int n = rand2(1, 4);
            if (PercentChance(25)) {
                // Tired cats choose 490 more often: energy 40 gives 30 in 100, energy 100 gives
                // none. It is queued once, whatever n was.
                if (PercentChance((100 - drives[kDriveEnergy].GetVal()) / 2)) {
                    climbAction = 490;
                    n = 1;
                } else if (PercentChance(75)) {
                    climbAction = CatClimbAction(*this);
                } else {
                    climbAction = 491;
                }
            } else if (PercentChance(25)) {
                climbAction = PickFrom3(845, 846, 847);
            }
            for (int i = 0; i < n; ++i)
                PushCatAction(climbAction);
        }
    }
    PopScript(nullptr);
}

// ---- state 42: along the top of the screen (cats) --------------------------------------------

void PetSprite::DoPetCrawlAlongCeiling(vlbool enter, vlbool exit) {
    if (exit) {
        StopAnySocialDiversion();
        return;
    }
    const XTRect<int> screen = GetTheScreenRect();
    if (enter) {
        stepCount = 0;
        socialDiversionAllowed = true;
        stateLatch = 0;
        // The cat heads for a point one and a half body widths in from the nearer side. With a
        // screen from 0 to 800 and a width of 50, that is 75 or 725.
        const bool leftHalf = GetSpriteLocation1(this).x < screen.Center().x;
        const double inset = 1.5 * bodyWidth;
        const int goalX =
            leftHalf ? RoundHalfAway(screen.left + inset) : RoundHalfAway(screen.right - inset);
        PushElements({Verb(EScriptVerb::alignBallToPtSetup3), MapFromUBall(6), goalX, screen.top});
        PetGetsTiredAndHungry(2, 1);
        return;
    }
    if (!CrawlMoveDue(*this))
        return;
    if (PercentChance(25))
        PushCatAction(394);
    else
        LookForward();
    // Letting go is the default; a further step needs both the draw and a position between the
    // screen's sides.
    bool letGo = true;
    // The test on stepCount guarantees a first step to a cat that is within the sides.
    if (PercentChance(80) || stepCount == 0) {
        const int x = GetSpriteLocation1(this).x;
        if (x > screen.left && x < screen.right) {
            letGo = false;
            ++stepCount;
            const auto crawl = [&] {
                // 653 is used only after a jump at the left edge, and then one time in five.
                return PercentChance(20) && jumpEdge == kEdgeLeft ? 653 : 467;
            };
            // The first four steps are plain crawls. From the fifth on, energy decides how often
            // 445 takes their place.
            if (stepCount <= 4)
                PushCatAction(crawl());
            else
                PushCatAction(static_cast<int>(XRand() % 100) < drives[kDriveEnergy].GetVal()
                                  ? 445
                                  : crawl());
        }
    }
    if (letGo) {
        // The latch goes on before the descent has played, and CrawlMoveDue reports success once
        // it ends.
        stateLatch = 1;
        PushTransitionToNeutralPos(MapFromUNeutral(1));
        if (PercentChance(50))
            PushCatAction(210);
    }
    PopScript(nullptr);
}

// ---- state 43: the jump onto a sprite (cats) --------------------------------------------------

void PetSprite::DoPetJumpToSprite(vlbool enter, vlbool exit) {
    if (exit)
        return;
    OrboSprite* target = targetSprite.Get();
    if (enter) {
        PushCatAction(934);
        PushElements({Verb(EScriptVerb::alignFudgeBallToPtSetup2), 0, jumpRotation});
        const int sphere = MapFromUBall(7);
        XTPoint<int> to;
        GetOrientationInfo(sphere, nullptr, jumpMarker.get(), &to, nullptr, nullptr);
        // Anything but a post is aimed at 30 above the marker, so a marker at y 200 gives 170.
        if (!IsPost(target))
            to.y -= 30;
        PushElements({Verb(EScriptVerb::alignBallToPtSetup3), sphere, to.x, to.y});
        PushCatAction(IsPost(target) ? 1417 : 286);
        PetGetsTiredAndHungry(2, 1);
        // The seat's place at take-off; any difference on a later call makes the jump fail.
        savedRect = GetJumpOnSpriteRect(target, jumpEdge);
        stateLatch = 0;
        return;
    }
    if (stateLatch)
        return;
    // The seat moved (or went away) during the jump.
    if (!target || GetJumpOnSpriteRect(target, jumpEdge) != savedRect) {
        MapAndPlayPetSound(26);
        stateLatch = 1;
        ResetStack(0, 5);
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    int popped = 0;
    // Success only ends this step; unlike the edge jump, no following state is entered from here.
    if (!PopScript(&popped) && ScriptDone(popped))
        SetPlanStepStatus(kPlanStepSucceeded);
}

// ---- state 44: sitting on a sprite (cats) ----------------------------------------------------

void PetSprite::DoPetSitOnSprite(vlbool enter, vlbool exit) {
    if (exit) {
        StopAnySocialDiversion();
        return;
    }
    OrboSprite* seat = targetSprite.Get();
    if (enter) {
        stateFlag = 0;
        disturbed = false;
        // Settled at entry, so later choices do not depend on asking the seat again.
        onPost = IsPost(seat);
        stateLatch = 0;
        socialDiversionAllowed = true;
        savedRect = GetSpriteDrawRect1(seat);
        return;
    }
    if (!stateLatch && !seat) {
        // The seat is gone: jump down.
        stateLatch = 1;
        SetPlanStepStatus(kPlanStepFailed);
        return;
    }
    if (!stateLatch && seat) {
        const XTRect<int> now = GetSpriteDrawRect1(seat);
        // The bottom is not compared, so a seat that changes only there does not disturb the cat.
        if (now.left != savedRect.left || now.top != savedRect.top ||
            now.right != savedRect.right) {
            const XTPoint<int> at = GetDrawPoint();
            // The cat moves by as much as the seat's top left corner: a seat going from (100, 50)
            // to (110, 45) takes a cat at (130, 40) to (140, 35).
            SetDrawPoint(
                XTPoint<int>(at.x + now.left - savedRect.left, at.y + now.top - savedRect.top),
                false);
            savedRect = now;
            // Only the first move upsets the cat; later ones just carry it along.
            if (!disturbed) {
                disturbed = true;
                EyesSad();
                MapAndPlayPetSound(15);
                // The running script is dropped so that the reaction follows at once.
                ResetStack(2, 5);
                SupressNextAutoTransition();
                if (PercentChance(50)) {
                    PushCatAction(1413);
                } else {
                    PushCatAction(935);
                    // This branch is already the way off the seat. The flag makes the end of its
                    // script count as success, and the latch stops the cat from following the
                    // seat.
                    stateFlag = 1;
                    stateLatch = 1;
                }
            }
        }
    }
    int popped = 0;
    if (PopScript(&popped))
        return;
    // Once this cue has come in a jump off, a seat that moves or vanishes no longer matters.
    if (stateFlag && IsCued(static_cast<int>(CueType::introDone)))
        stateLatch = 1;
    if (!ScriptDone(popped))
        return;
    if (stateFlag) {
        SetPlanStepStatus(kPlanStepSucceeded);
        return;
    }
    // Queues a way down and marks it as such; success comes later, when that script has ended.
    const auto jumpOff = [&](int action) {
        PushCatAction(action);
        stateFlag = 1;
    };
    // A disturbed cat leaves at its next decision. Otherwise the chance at each decision is 5 in
    // 100 on a post and 20 elsewhere.
    if (disturbed) {
        jumpOff(1418);
    } else if (PercentChance(onPost ? 5 : 20)) {
        jumpOff(onPost ? 1418 : 329);
    } else if (!onPost) {
        PushUAction(IsSpriteInShelf1(seat) ? 348 : 347);
        disturbed = false;
    } else {
        if (PercentChance(50))
            LookAtUser();
        else
            LookAtRandomPoint();
        // Five actions are queued for one decision, which spaces out the chances of leaving the
        // post.
        for (int i = 0; i < 5; ++i)
            PushCatAction(1413);
    }
    // Runs the script on within this call, so the newly queued action need not wait for the next
    // one.
    PopScript(nullptr);
}
