// Paired fights: the choosers and the master-to-slave maps as tables, and two-pet runs of the
// cat fight, the nip that turns into a wrestle, the wrestle with a switch of roles, and a
// partner that leaves the pair or is destroyed in the middle of it.

#include "engine/XMath.h"
#include "pet/PairHold.h"
#include "pet/PairMoves.h"
#include "pet/PenGeometry.h"
#include "tests/pet/BodyBreed.h"

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Fixture for tests of two pets. A test puts both into matching states with Pair, settles the
// chances it cares about with Draws, steps the world, then reads the calls each pet recorded. The
// first named pet is the master, which leads, and the second the slave, which answers.
class Pairs : public BodyStates {
protected:
    // Both pets put into a pair's states, as the plans that start pairs leave them.
    static void Pair(PetSprite* master, PetSprite* slave, PetState masterState,
                     PetState slaveState) {
        // Targets and latches are set on both pets before either changes state, because the
        // entries already work on the partner: right after this call the cat fight's master holds
        // its slave, and the wrestle's opening actions 202 and 203 are recorded, with no frame run
        // in between.
        master->targetSprite = slave;
        slave->targetSprite = master;
        master->stateLatch = 0;
        slave->stateLatch = 0;
        master->NewState(masterState);
        slave->NewState(slaveState);
    }
    // The queued numbers are handed out in order to later random draws. One that is not drawn
    // stays queued and would decide some later chance, so tests that may leave numbers over clear
    // the queue.
    static void Draws(std::initializer_list<int> results) {
        platform::QueueRandResults(std::vector<int>(results));
    }
    // Writes the fudger's current value, so a chooser called straight afterwards sees the angle
    // without a frame to ease it there.
    static void SetRotation(PetSprite* pet, int rotation) {
        pet->GetFudger(FudgerId::rotation).SetCurVal(rotation);
    }
    // The condition is tested before each step, so one that already holds costs no frame. It is
    // called once more after the loop, which lets the last step count but also means a condition
    // with side effects must bear being called twice without a step between.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            world.Step();
        return done();
    }
    static bool Contains(const std::vector<std::string>& states, const std::string& state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    // Whether the states hold first and, later, then.
    static bool InOrder(const std::vector<std::string>& states, const std::string& first,
                        const std::string& then) {
        // The second search starts where the first name was found, so an earlier occurrence of the
        // later state does not count. A pet that was in Wrestler before NipToWrestle but not after
        // it fails.
        const auto at = std::find(states.begin(), states.end(), first);
        return at != states.end() && std::find(at, states.end(), then) != states.end();
    }
    void Remove(PetSprite* a, PetSprite* b) {
        // Both pets leave their states before either is deleted, so neither state's exit runs with
        // a partner that is already gone.
        a->NewState(kStateNone);
        b->NewState(kStateNone);
        world.Delete(a);
        world.Delete(b);
    }
};

// ---- the choosers ---------------------------------------------------------------------------

TEST_F(Pairs, TheCatFighterChoosesBySwipeBands) {
    BodyBreed* cat = MakePet(kTypeCat, "Tom", XTPoint<int>(400, 400));
    // The rows sit on both sides of each band's edge: 29 still gives 241 and 30 gives 242, 59
    // still gives 242 and 60 gives 243. 100 falls in the last band.
    const struct {
        int r;
        UAction expected;
    } cases[] = {{0, 241}, {29, 241}, {30, 242}, {59, 242}, {60, 243}, {100, 243}};
    for (const auto& c : cases) {
        // Cleared for each row, so the 1 found afterwards was set by this call and is not left
        // from the row before.
        cat->stateFlag = 0;
        Draws({c.r});
        EXPECT_EQ(cat->GetCatFighterAction(), c.expected) << "r " << c.r;
        EXPECT_EQ(cat->stateFlag, 1) << "a new swipe is flagged for the slave";
    }
}

TEST_F(Pairs, TheWrestlerChoosesByItsNeutral) {
    BodyBreed* dog = MakePet(kTypeDog, "Rex", XTPoint<int>(400, 400));
    // The neutral picks the set of moves and r the band within it. From 17 the bands begin at 0,
    // 30 and 60; from 19 at 0, 15, 30, 45, 55 and 65, so r 54 gives 212 and r 55 gives 214.
    // Neutrals 18 and 20 give 0, no move, and stand last so that a number they might leave undrawn
    // cannot reach a row that expects a move.
    const struct {
        int neutral;
        int r;
        UAction expected;
    } cases[] = {
        {17, 29, 204}, {17, 30, 206}, {17, 59, 206}, {17, 60, 210}, {17, 100, 210}, {19, 14, 217},
        {19, 15, 215}, {19, 29, 215}, {19, 30, 216}, {19, 44, 216}, {19, 45, 212},  {19, 54, 212},
        {19, 55, 214}, {19, 64, 214}, {19, 65, 227}, {18, 10, 0},   {20, 70, 0},
    };
    for (const auto& c : cases) {
        dog->standingIn = c.neutral;
        dog->stateFlag = 0;
        Draws({c.r});
        EXPECT_EQ(dog->GetWrestlerAction(), c.expected) << "neutral " << c.neutral << " r " << c.r;
        EXPECT_EQ(dog->stateFlag, 1);
    }
    platform::ClearQueuedRandResults();
}

TEST_F(Pairs, TheNipperNipsOnlyFacingAwayAndNotTwiceInARowElseRepositions) {
    BodyBreed* nipper = MakePet(kTypeDog, "Rex", XTPoint<int>(400, 400));
    BodyBreed* other = MakePet(kTypeDog, "Max", XTPoint<int>(520, 400));
    nipper->targetSprite = other;
    SetRotation(nipper, 0);
    // With the nipper at 0, the other pet must be turned within 30 of a half turn: 98 is 30 short
    // of 128 and passes, 97 is 31 short and gives the reposition, 62. The bands of r begin at 0,
    // 10, 20, 30 and 65. After 232, 234 or 236 even a well placed pet gets 62, while 228 and 230
    // do not stand in the way of another nip.
    const struct {
        int otherRotation;
        UAction last;
        int r;
        UAction expected;
    } cases[] = {
        {-128, 1, 9, 236},    {-128, 1, 10, 232}, {-128, 1, 19, 232}, {-128, 1, 20, 234},
        {-128, 1, 29, 234},   {-128, 1, 30, 228}, {-128, 1, 64, 228}, {-128, 1, 65, 230},
        {-98, 228, 100, 230}, {98, 230, 0, 236}, // the window's edges: 30 either way
        {-97, 1, 0, 62},      {97, 1, 0, 62},    // just outside it
        {-128, 232, 0, 62},   {-128, 234, 0, 62}, {-128, 236, 0, 62},
    };
    for (const auto& c : cases) {
        SetRotation(other, c.otherRotation);
        nipper->stateAction = c.last;
        // The 8 is there for a second draw. A row that draws only once leaves it over, and the
        // clearing after the check keeps it from being taken for the next row's r.
        Draws({c.r, 8});
        EXPECT_EQ(nipper->GetNipperAction(), c.expected)
            << "other at " << c.otherRotation << ", last " << c.last << ", r " << c.r;
        platform::ClearQueuedRandResults();
    }
    // The reposition aims 25 in front of the other pet.
    SetRotation(other, 40);
    // No number is queued for this call because the result does not hang on one: 40 is 88 away
    // from the half turn, well outside the window of 30, and a last action of 232 rules out a nip
    // as well.
    nipper->stateAction = 232;
    ASSERT_EQ(nipper->GetNipperAction(), 62);
    const XTPoint<int> at = nipper->GetSpriteLocation1(other);
    // The target point has whole coordinates, so its distance from the other pet can miss 25 by a
    // rounding step; hence the tolerance of 1 below.
    const int reach = static_cast<int>(
        std::lround(std::hypot(nipper->targetPoint.x - at.x, nipper->targetPoint.y - at.y)));
    EXPECT_NEAR(reach, 25, 1);
}

// ---- the maps -------------------------------------------------------------------------------

TEST_F(Pairs, TheMastersActionsMapToTheSlavesAnswers) {
    BodyBreed* master = MakePet(kTypeCat, "Tom", XTPoint<int>(400, 400));
    BodyBreed* slave = MakePet(kTypeCat, "Kit", XTPoint<int>(520, 400));
    using Map = UAction (PetSprite::*)(PetSprite*);
    // One row describes a whole family, so a single loop can test three maps. The map is called on
    // the slave with the master as argument, flag is the master's field that the map reads, clears
    // says whether reading resets it, and unflagged is the answer while the flag is 0.
    struct Case {
        const char* family;
        Map map;
        int32_t PetSprite::*flag;
        bool clears;
        std::vector<std::pair<UAction, UAction>> pairs;
        UAction unflagged;
    };
    // The last pair of each family, such as 247 in the cat fight or 83 in the nip, is an action
    // with no answer and must map to 0 even when flagged. Unflagged, the nip's map gives 1 where
    // the other two give 0.
    const Case cases[] = {
        {"cat fight",
         &PetSprite::MapCatFighterMasterToSlave,
         &PetSprite::stateFlag,
         true,
         {{241, 244}, {242, 245}, {243, 246}, {247, 0}},
         0},
        {"wrestle",
         &PetSprite::MapWrestlerMasterToSlave,
         &PetSprite::stateFlag,
         true,
         {{204, 205},
          {206, 207},
          {210, 219},
          {212, 211},
          {214, 213},
          {215, 220},
          {216, 221},
          {217, 222},
          {227, 225},
          {202, 0}},
         0},
        {"nip",
         &PetSprite::MapNipperMasterToSlave,
         &PetSprite::stateFlag3,
         false,
         {{228, 229}, {230, 231}, {232, 233}, {234, 235}, {236, 237}, {238, 239}, {83, 0}},
         1},
    };
    for (const Case& c : cases) {
        for (const auto& [action, answer] : c.pairs) {
            master->stateAction = action;
            // The same action is read first unflagged and then flagged. In the cat fight and the
            // wrestle the read resets the flag, even where the answer is 0, so one action of the
            // master is answered once; the nip's flag stays up and can be read again.
            master->*c.flag = 0;
            EXPECT_EQ((slave->*c.map)(master), c.unflagged) << c.family << " unflagged " << action;
            master->*c.flag = 1;
            EXPECT_EQ((slave->*c.map)(master), answer) << c.family << " " << action;
            EXPECT_EQ(master->*c.flag, c.clears ? 0 : 1) << c.family << ": the flag after reading";
        }
    }
    // The nipper's reposition is answered by a wait or a dodge.
    master->stateAction = 62;
    // One setting of the flag serves both calls below, since the nip's map does not reset it. The
    // draw of 0 then gives the wait, 1, and the draw of 1 the dodge, 229.
    master->stateFlag3 = 1;
    Draws({0, 1});
    EXPECT_EQ(slave->MapNipperMasterToSlave(master), 1);
    EXPECT_EQ(slave->MapNipperMasterToSlave(master), 229);

    // The other direction: here the slave acts and the master answers, with no flag set for it.
    // 204 is a move the master makes itself, so coming from the slave it maps to 0.
    const std::pair<UAction, UAction> back[] = {{209, 208}, {223, 218}, {226, 224}, {204, 0}};
    for (const auto& [slaveAction, masterAnswer] : back) {
        slave->stateAction = slaveAction;
        EXPECT_EQ(master->MapWrestlerSlaveToMaster(slave), masterAnswer) << slaveAction;
    }
}

// ---- two-pet runs ---------------------------------------------------------------------------

TEST_F(Pairs, ACatFightSwapsRolesAndEndsIn77WithOneCleanUpEach) {
    // Chance decides whether a fight swaps roles, so up to 12 fresh pairs fight until one does.
    // Each run must still end properly, and only the swap itself may be missing from a run.
    bool swapped = false;
    for (int attempt = 0; attempt < 12 && !swapped; ++attempt) {
        BodyBreed* a = MakePet(kTypeCat, "Tom", XTPoint<int>(400, 400));
        BodyBreed* b = MakePet(kTypeCat, "Kit", XTPoint<int>(470, 400));
        Pair(a, b, kStateCatFighter, kStateCatFightee);
        EXPECT_EQ(a->GetControlSprite(), b) << "the master holds the slave";
        const bool ended =
            StepUntil([&] { return a->Count("Status 3") > 0 && b->Count("Status 3") > 0; }, 4000);
        ASSERT_TRUE(ended) << "attempt " << attempt;
        // The extra frames give a second report time to appear, so the counts of 1 below mean once
        // in all and not merely once so far.
        world.Step(30);
        const auto statesA = StatesOf(a);
        const auto statesB = StatesOf(b);
        EXPECT_EQ(statesA.back(), "CatFightEnd");
        EXPECT_EQ(statesB.back(), "CatFightEnd");
        EXPECT_EQ(a->Count("Status 3"), 1);
        EXPECT_EQ(b->Count("Status 3"), 1);
        EXPECT_TRUE(a->Has("UAction 247"));
        // After a swap either cat may have been the holder, so both are checked for a hold left
        // behind.
        EXPECT_EQ(a->GetControlSprite(), nullptr);
        EXPECT_EQ(b->GetControlSprite(), nullptr);
        swapped = Contains(statesB, "CatFighter");
        if (swapped) {
            EXPECT_TRUE(Contains(statesA, "CatFightee")) << "the old master answers";
        }
        Remove(a, b);
    }
    EXPECT_TRUE(swapped) << "no run swapped roles";
}

TEST_F(Pairs, ANipTurnsIntoAWrestleThroughState71) {
    bool turned = false;
    for (int attempt = 0; attempt < 20 && !turned; ++attempt) {
        BodyBreed* a = MakePet(kTypeDog, "Rex", XTPoint<int>(400, 400));
        BodyBreed* b = MakePet(kTypeDog, "Max", XTPoint<int>(480, 400));
        Pair(a, b, kStateNipper, kStateNippee);
        // The largest turn the held pet makes in one frame once grabbed.
        int heldTurnStep = 0;
        // Rotations from the frame before, kept outside the lambda because the differences run
        // from one call to the next.
        int lastA = a->MyRotation(), lastB = b->MyRotation();
        StepUntil(
            [&] {
                // Each pet is paired with the address of its own last angle, so the loop can write
                // the new one back. A difference counts only while the partner holds the pet, but
                // the angle is stored every time, so the first held frame is measured too.
                // Normalizing keeps a turn past the half turn small: from 120 to -120 is 16, not
                // 240.
                for (auto [pet, last] : {std::pair{a, &lastA}, std::pair{b, &lastB}}) {
                    PetSprite* holder = pet == a ? b : a;
                    if (holder->GetControlSprite() == pet)
                        heldTurnStep = std::max(
                            heldTurnStep, std::abs(NormalizeAngleFunc(pet->MyRotation() - *last)));
                    *last = pet->MyRotation();
                }
                return a->GetCurState() == kStateWrestler || b->GetCurState() == kStateWrestler ||
                       a->Count("Status 3") + b->Count("Status 3") > 0;
            },
            3000);
        // The loop stops as soon as one pet is in Wrestler. The partner may need a moment more to
        // reach Wrestlee, which is checked below.
        world.Step(2);
        const auto statesA = StatesOf(a);
        const auto statesB = StatesOf(b);
        // If a is not the wrestler, b is only presumed to be. The check that follows sorts out
        // runs that ended, or ran out of frames, without a wrestle; they are simply tried again.
        PetSprite* leader = a->GetCurState() == kStateWrestler ? a : b;
        PetSprite* other = leader == a ? b : a;
        if (leader->GetCurState() == kStateWrestler) {
            turned = true;
            const auto& ls = leader == a ? statesA : statesB;
            const auto& os = leader == a ? statesB : statesA;
            EXPECT_TRUE(InOrder(ls, "NipToWrestle", "Wrestler"));
            EXPECT_TRUE(InOrder(os, "NipToWrestle", "Wrestlee"));
            EXPECT_EQ(other->GetCurState(), kStateWrestlee);
            EXPECT_EQ(leader->GetControlSprite(), other) << "the leader grabbed the other";
            // Held across in front, as the wrestle's holds are made for.
            EXPECT_EQ(NormalizeAngleFunc(other->MyRotation() - leader->MyRotation()), -64);
            // Turned there over frames: a turn at once swings its tail across the pen.
            EXPECT_GT(heldTurnStep, 0);
            // With at most 16 a frame, a quarter turn of 64 is spread over four frames or more.
            EXPECT_LE(heldTurnStep, 16);
            EXPECT_TRUE((leader == a ? a : b)->Has("UAction 238"));
            EXPECT_TRUE((leader == a ? b : a)->Has("UAction 239"));
        }
        Remove(a, b);
    }
    EXPECT_TRUE(turned) << "no nip turned into a wrestle";
}

TEST_F(Pairs, ADogMasterAndACatSlaveSwitchRolesIn68) {
    bool switched = false;
    for (int attempt = 0; attempt < 20 && !switched; ++attempt) {
        BodyBreed* dog = MakePet(kTypeDog, "Rex", XTPoint<int>(400, 400));
        BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(480, 400));
        Pair(dog, cat, kStateWrestler, kStateWrestlee);
        EXPECT_TRUE(dog->Has("UAction 202"));
        EXPECT_TRUE(cat->Has("UAction 203"));
        StepUntil(
            [&] {
                // Both pets must have changed over. Waiting for the cat alone could stop in a
                // frame where the dog has not yet reached its new state.
                return (cat->GetCurState() == kStateWrestler &&
                        dog->GetCurState() == kStateWrestlee) ||
                       dog->Count("Status 3") + cat->Count("Status 3") > 0;
            },
            3000);
        if (cat->GetCurState() == kStateWrestler) {
            switched = true;
            EXPECT_TRUE(InOrder(StatesOf(cat), "WrestleSwitch", "Wrestler"));
            EXPECT_TRUE(InOrder(StatesOf(dog), "WrestleSwitch", "Wrestlee"));
            // The hold has to change hands completely: the cat holds the dog, and the dog no
            // longer holds anything.
            EXPECT_EQ(cat->GetControlSprite(), dog) << "the new master holds the old one";
            EXPECT_EQ(dog->GetControlSprite(), nullptr);
        }
        Remove(dog, cat);
    }
    EXPECT_TRUE(switched) << "no wrestle switched roles";
}

TEST_F(Pairs, APartnerLeavingThePairOrDestroyedIsCleanedUpOnce) {
    const struct {
        const char* family;
        EType kind;
        PetState master, slave;
    } families[] = {
        {"cat fight", kTypeCat, kStateCatFighter, kStateCatFightee},
        {"nip", kTypeDog, kStateNipper, kStateNippee},
        {"wrestle", kTypeDog, kStateWrestler, kStateWrestlee},
    };
    for (const auto& f : families) {
        for (const bool destroy : {false, true}) {
            BodyBreed* a = MakePet(f.kind, "A", XTPoint<int>(400, 400));
            BodyBreed* b = MakePet(f.kind, "B", XTPoint<int>(480, 400));
            Pair(a, b, f.master, f.slave);
            // Three frames bring the pair well into its states before it is broken. The assertion
            // then makes sure no ending was reported yet, so the one counted later comes from the
            // break.
            world.Step(3);
            ASSERT_EQ(a->Count("Status 3"), 0) << f.family;
            if (destroy) {
                world.Delete(b);
            } else {
                b->NewState(kStateMetascript);
                EXPECT_EQ(b->Count("Status 3"), 0) << f.family << ": leaving reports nothing";
            }
            // Time for the remaining pet to notice and clean up, and for a wrong second report to
            // show as a count of 2.
            world.Step(400);
            EXPECT_EQ(a->Count("Status 3"), 1) << f.family << (destroy ? " destroyed" : " left");
            EXPECT_EQ(a->GetControlSprite(), nullptr) << f.family;
            a->NewState(kStateNone);
            world.Delete(a);
            // A destroyed partner is already gone, so only one that merely left the pair is taken
            // down here.
            if (!destroy) {
                b->NewState(kStateNone);
                world.Delete(b);
            }
        }
    }
}

} // namespace

// ---- the hold -----------------------------------------------------------------------------

// A pet held by the belly lies where its holder's forepaws reach it: the hold point's reach
// from between the forepaws grows and shrinks with the held pet's size against the holder's,
// and stays exactly the holder's UB 20 between pets of one size.
namespace {

// The first frame of a clip of the dog's frame set, as its clip list gives it.
int32_t DogClipFrame(const std::string& clip) {
    // The frame number is read from the content itself, so the test follows the clip list when
    // frames move. If the file does not open, the loop finds nothing and the failure below reports
    // it.
    std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/content/motion/dog.cliplist");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        int32_t first = -1;
        // A line counts only if it begins with a name and a number; others are passed over. The
        // first match wins.
        if (words >> name >> first && name == clip)
            return first;
    }
    // This marks the test as failed but does not stop it: the caller goes on with frame 0.
    ADD_FAILURE() << "no clip " << clip;
    return 0;
}

} // namespace

TEST(PairHold, TheReachFromTheForepawsScalesWithTheHeldPetsSize) {
    // The hold point lies 50 above the middle of the forepaws. At half the holder's size the reach
    // is 25 and the point 202 - 25 = 177; at twice the size it is 100 and the point 102.
    const XTPoint<int> left(90, 200), right(110, 204), hold(100, 152); // between: (100, 202)
    const struct {
        int holderScale, heldScale;
        XTPoint<int> expected;
    } cases[] = {
        {256, 256, hold},                   // one size: the hold point itself
        {256, 128, XTPoint<int>(100, 177)}, // half the size: half the reach
        {128, 256, XTPoint<int>(100, 102)}, // twice the size: twice the reach
        {256, 0, hold},                     // no size to go by: left as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledHoldPoint(left, right, hold, c.holderScale, c.heldScale), c.expected)
            << c.holderScale << " holding " << c.heldScale;
}

TEST_F(Pairs, AYoungPetHeldInAWrestleLiesWithinTheAdultsReach) {
    // The reach is scaled only if the sizes differ, the pet is held by 16 and the holder is in
    // Wrestler. The first row and the last two each break one of these conditions and must find
    // the held pet exactly on the hold point.
    const struct {
        const char* what;
        int holderAge, heldAge;
        UBall heldBy;
        PetState holderState;
        bool scaled;
    } cases[] = {
        {"two adults", 100, 100, 16, kStateWrestler, false},
        {"an adult holding a young pet", 100, 0, 16, kStateWrestler, true},
        {"a young pet holding an adult", 0, 100, 16, kStateWrestler, true},
        {"a young pet held by another sphere", 100, 0, 17, kStateWrestler, false},
        {"a young pet thrown in a reversal", 100, 0, 16, kStateWrestleSwitch, false},
    };
    for (const auto& c : cases) {
        BodyBreed* holder = MakePet(kTypeDog, "Rex", XTPoint<int>(400, 400));
        BodyBreed* held = MakePet(kTypeDog, "Pup", XTPoint<int>(480, 400));
        holder->drives[kDriveAge].SetVal(c.holderAge);
        held->drives[kDriveAge].SetVal(c.heldAge);
        world.Step(); // the models blended for the ages
        Pair(holder, held, kStateWrestler, kStateWrestlee);
        // The wrestle's own entry has already made the hold by 16, so only a row with another
        // sphere attaches anew. MapFromUBall turns the common numbers into each pet's own.
        if (c.heldBy != 16)
            holder->AttachSprite(held, holder->MapFromUBall(20), 0, held->MapFromUBall(c.heldBy),
                                 nullptr, true);
        // The state is changed only after the hold exists; the assertion further down makes sure
        // the hold outlived the change.
        if (c.holderState != kStateWrestler)
            holder->NewState(c.holderState);
        // Reared over the other in hold A, the hold point out beyond the forepaws.
        holder->GetNextBallState().frame = DogClipFrame("rearOver");
        // The shift is run by itself rather than by stepping the world, so the pose set just above
        // is not moved on meanwhile.
        for (int frame = 0; frame < 30; ++frame) // eased onto the hold
            holder->UpdateShiftSprite();
        ASSERT_EQ(holder->GetControlSprite(), held) << c.what;
        const XTPoint<int> hold = holder->GetBallPoint(holder->MapFromUBall(20));
        const XTPoint<int> at = held->GetBallPoint(held->MapFromUBall(c.heldBy));
        const XTPoint<int> left = holder->GetBallPoint(holder->MapFromUBall(6));
        const XTPoint<int> right = holder->GetBallPoint(holder->MapFromUBall(7));
        // If the hold point lay close to the forepaws, scaled and unscaled positions would nearly
        // agree and the checks below would prove little.
        ASSERT_GT(pen::RoundedDistance(left, hold), 10) << "no reach to scale";
        if (!c.scaled) {
            EXPECT_EQ(at, hold) << c.what;
        } else {
            // On the line from between the forepaws out through the hold point, at the reach
            // the two sizes give.
            const double k = static_cast<double>(held->GetNextBallState().masterScale) /
                             holder->GetNextBallState().masterScale;
            // The middle is kept as a double so that an odd sum does not lose half a pixel. The
            // pet's own position is in whole pixels, which is why the comparison allows 1.
            const double bx = (left.x + right.x) / 2.0, by = (left.y + right.y) / 2.0;
            EXPECT_NEAR(at.x, bx + (hold.x - bx) * k, 1) << c.what;
            EXPECT_NEAR(at.y, by + (hold.y - by) * k, 1) << c.what;
            EXPECT_NE(at, hold) << c.what;
        }
        Remove(holder, held);
    }
}

// ---- the pairs as the program joins them ---------------------------------------------------

TEST(PairMoves, EachMasterMoveNamesItsAnswerAndHowThePairIsJoined) {
    using Join = PairMove::Join;
    // A turn of 128 puts the pair face to face; 64 and -64 lay the partner across, to one side or
    // the other. The answer is a list because the toss, 400, is answered by two actions in turn.
    // Among these rows only the wrestle's moves, including 238 that leads into it, are held at
    // reach.
    const struct {
        UAction master;
        std::vector<UAction> answer;
        Join join;
        int turn;
        int wordsLeft;
        bool atReach;
    } cases[] = {
        {202, {203}, Join::held, -64, 0, true},        // the wrestle's entry
        {210, {219}, Join::held, -64, 0, true},        // hold A's lunge
        {227, {225}, Join::held, -64, 0, true},        // hold B's bounce
        {242, {245}, Join::held, 64, 0, false},        // a cat fight's exchange
        {228, {229}, Join::apart, 128, 0, false},      // a nip, face to face
        {238, {239}, Join::held, -64, 0, true},        // the nip that turns into a wrestle
        {180, {185}, Join::apart, 128, 0, false},      // tugging
        {182, {181}, Join::apart, 128, 0, false},      // the tug won
        {400, {399, 397}, Join::apart, 128, 4, false}, // the toss, caught with 4 words left
        {312, {313}, Join::apart, 128, 0, false},      // a talk and its listen
    };
    for (const auto& c : cases) {
        const std::optional<PairMove> move = PairMoveFor(c.master);
        ASSERT_TRUE(move) << c.master;
        EXPECT_EQ(move->answer, c.answer) << c.master;
        EXPECT_EQ(move->join, c.join) << c.master;
        EXPECT_EQ(move->turn, c.turn) << c.master;
        EXPECT_EQ(move->answerAtWordsLeft, c.wordsLeft) << c.master;
        EXPECT_EQ(move->atReach, c.atReach) << c.master;
        // A distance belongs to a pair that stands apart and to no other: it must be above 0
        // there, and must not be when one pet holds the other.
        EXPECT_EQ(move->join == Join::apart, move->apart > 0) << c.master;
    }
    // Answers and moves no pair code leads with.
    for (UAction none : {0, 1, 203, 205, 313, 317, 399, 184, 247, 597})
        EXPECT_FALSE(PairMoveFor(none)) << none;
}
