// Hunting and swatting: the height a swat aims at and the swat it picks, where a paw misses,
// the stalk and the pounce, hanging from a dangled toy (and the pointer's speed while it
// hangs), and a swat at the user's pointer.

#include "engine/CShlGlobals.h"
#include "engine/XCursor.h"
#include "engine/XMath.h"
#include "pet/PenGeometry.h"
#include "platform/testing/FakeCursor.h"
#include "playpen/CursorSprite.h"
#include "playpen/PenSprites.h"
#include "tests/pet/BodyBreed.h"
#include "tools/petsim/PoseTrack.h"
#include "tools/petsim/Scenario.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

namespace {

// A pet whose paw misses by as much as a case says (-1: as it really does).
class SwatBreed : public BodyBreed {
public:
    int miss = -1;
    int GetSwatMissDistance() override {
        return miss >= 0 ? miss : PetSprite::GetSwatMissDistance();
    }
};

class Hunting : public BodyStates {
protected:
    SwatBreed* MakeSwatter(EType kind, XTPoint<int> where) {
        auto* made = world.AddPet<SwatBreed>(kind, "Paws", where);
        for (int d = 0; d < kDriveCount; ++d)
            made->drives[d].SetVal(50);
        made->drives[kDriveCatnip].SetVal(0);
        made->goalProcessing = false;
        made->calls.clear();
        world.ClearTrace();
        return made;
    }
    // A toy whose location lies at offset from point.
    WorldToy* ToyAt(XTPoint<int> point, XTPoint<int> offset = {}, int half = 10) {
        const XTPoint<int> c(point.x + offset.x, point.y + offset.y);
        return world.AddToy("Ball", XTRect<int>(c.x - half, c.y - half, c.x + half, c.y + half),
                            {{2, 1}});
    }
    // Moves sprite so that its location is where.
    static void LocateAt(PetSprite* pet, OrboSprite* sprite, XTPoint<int> where) {
        const XTPoint<int> now = pet->GetSpriteLocation1(sprite);
        XTRect<int> r = sprite->GetDrawRect();
        r.Offset(XTPoint<int>(where.x - now.x, where.y - now.y));
        sprite->SetDrawRect(r, false);
    }
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i)
            world.Step();
        return done();
    }
};

// ---- the swat's height and action ------------------------------------------------------------

TEST_F(Hunting, TargetHeightFollowsTheBodyWidthThresholdsSideAndFacing) {
    SwatBreed* pet = MakeSwatter(kTypeCat, XTPoint<int>(500, 400));
    WorldToy* toy = ToyAt(XTPoint<int>(700, 400));
    const int sphere = pet->MapFromUBall(4);
    struct Case {
        int h, x, rotation, expected;
    };
    // bodyWidth 130: 0.8 w = 104, 0.45 w = 58, 0.3 w = 39, 0.2 w = 26, -0.2 w = -26.
    const Case cases[] = {
        {105, 0, 0, 8}, {104, 0, 0, 7},  {59, 0, 0, 7},   {58, 0, 0, 6},   {40, 0, 0, 6},
        {39, 10, 0, 4}, {27, -41, 0, 5}, {27, -40, 0, 3}, {27, 10, 64, 3}, {27, -41, 64, 3},
        {27, 0, 0, 3},  {26, 10, 0, 2},  {-25, 0, 0, 2},  {-26, 0, 0, 1},  {-200, 0, 0, 1},
    };
    for (const Case& c : cases) {
        pet->GetFudger(FudgerId::rotation).SetCurVal(c.rotation);
        const XTPoint<int> from = pet->GetBallPoint(sphere);
        LocateAt(pet, toy, XTPoint<int>(from.x + c.x, from.y - c.h));
        EXPECT_EQ(pet->GetTargetHeight(toy, sphere), c.expected)
            << "h " << c.h << " x " << c.x << " rotation " << c.rotation;
    }
}

TEST(SwatActions, TheTableBySpeciesPawStyleAndHeight) {
    struct Case {
        bool cat;
        int paw, style, height;
        bool leap;
        int expected;
    };
    const Case cases[] = {
        {true, 0, 1, 1, false, 91},   {true, 1, 2, 1, false, 92},   {true, 0, 1, 2, false, 75},
        {true, 0, 2, 2, false, 84},   {true, 1, 1, 2, false, 79},   {true, 1, 2, 2, false, 89},
        {true, 0, 1, 3, false, 74},   {true, 0, 2, 3, false, 82},   {true, 1, 1, 3, false, 78},
        {true, 1, 2, 3, false, 87},   {true, 0, 2, 4, false, 98},   {true, 1, 1, 4, false, 98},
        {true, 0, 1, 5, false, 101},  {true, 1, 2, 5, false, 101},  {true, 0, 1, 6, false, 83},
        {true, 1, 1, 6, false, 88},   {true, 0, 1, 7, false, 243},  {true, 1, 2, 7, false, 244},
        {true, 0, 1, 7, true, 549},   {true, 1, 1, 7, true, 549},   {true, 0, 2, 8, false, 94},
        {true, 1, 1, 8, false, 95},   {false, 0, 1, 1, false, 311}, {false, 1, 2, 1, false, 312},
        {false, 0, 1, 2, false, 311}, {false, 1, 1, 2, false, 312}, {false, 0, 2, 3, false, 569},
        {false, 1, 1, 3, false, 572}, {false, 0, 1, 7, true, 569},  {false, 1, 1, 8, false, 572},
        {true, 0, 1, 0, false, -1},   {false, 0, 1, 9, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PetSprite::SwatActionFor(c.cat, c.paw, c.style, c.height, c.leap), c.expected)
            << (c.cat ? "cat" : "dog") << " paw " << c.paw << " style " << c.style << " height "
            << c.height;
}

TEST_F(Hunting, ACatSwattingAtHeightEightTwiceMayGiveUp) {
    SwatBreed* pet = MakeSwatter(kTypeCat, XTPoint<int>(500, 400));
    pet->miss = 200; // every swat misses, so the swatting goes on at height 8
    const XTPoint<int> head = pet->GetBallPoint(pet->MapFromUBall(4));
    WorldToy* toy = ToyAt(head, XTPoint<int>(0, -300));
    pet->drives[kDriveAge].SetVal(0);
    pet->drives[kDriveEnergy].SetVal(100);
    Chances(true, 2000);
    pet->SwatSprite1(toy);
    ASSERT_TRUE(StepUntil([&] { return pet->Has("CatAction 309"); }, 400));
    // Only after the second swat at height 8.
    const std::vector<std::string> swats = pet->Starting("CatAction");
    const auto gaveUp = std::find(swats.begin(), swats.end(), "CatAction 309");
    EXPECT_EQ(std::count(swats.begin(), gaveUp, "CatAction 94") +
                  std::count(swats.begin(), gaveUp, "CatAction 95"),
              1);
}

// ---- where a paw misses --------------------------------------------------------------------

TEST_F(Hunting, SwatMissDistanceIsNoneInsideTheTargetAndFarBehindTheShelf) {
    SwatBreed* pet = MakeSwatter(kTypeCat, XTPoint<int>(500, 400));
    pet->swatPaw = 0;
    const XTPoint<int> paw = pet->GetBallPoint(pet->MapFromUBall(6));
    WorldToy* inside = ToyAt(paw, XTPoint<int>(5, 5), 20);
    pet->targetSprite = inside;
    EXPECT_EQ(pet->GetSwatMissDistance(), 0);

    WorldToy* away = ToyAt(paw, XTPoint<int>(0, 0), 3);
    LocateAt(pet, away, XTPoint<int>(paw.x + 30, paw.y + 40));
    pet->targetSprite = away;
    EXPECT_EQ(pet->GetSwatMissDistance(), 50);

    // A pet drawn behind the shelf reaching into it meets the shelf.
    const XTPoint<int> shelfPoint = world.shelf->GetDrawRect().Center();
    XTRect<int> r = pet->GetDrawRect();
    const XTPoint<int> now = pet->GetBallPoint(pet->MapFromUBall(6));
    r.Offset(XTPoint<int>(shelfPoint.x - now.x, shelfPoint.y - now.y));
    pet->SetDrawRect(r, false);
    pet->SetZOrderOffset(pen::kBehindPenBias);
    world.Stage().ZOrderSprites(false);
    ASSERT_LT(pet->GetStageIndex(), world.shelf->GetStageIndex());
    LocateAt(pet, inside, shelfPoint);
    pet->targetSprite = inside;
    EXPECT_EQ(pet->GetSwatMissDistance(), 1000);
}

// ---- stalking and pouncing ---------------------------------------------------------------------

TEST_F(Hunting, TheStalkEndsOnceTheCatIsCloseEnough) {
    BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(300, 400));
    const XTPoint<int> at = cat->GetSpriteLocation1(cat);
    WorldToy* near = ToyAt(at, XTPoint<int>(0, 150));
    cat->GetFudger(FudgerId::rotation).SetCurVal(0); // facing it
    Chances(false);
    cat->CatStalkSprite1(near);
    EXPECT_EQ(StepUntilStatus(cat, 300), kPlanStepSucceeded);

    BodyBreed* far = MakePet(kTypeCat, "Tom", XTPoint<int>(200, 200));
    WorldToy* distant = ToyAt(far->GetSpriteLocation1(far), XTPoint<int>(0, 500));
    far->GetFudger(FudgerId::rotation).SetCurVal(0);
    platform::QueueRandResults(std::vector<int>(50, 50)); // stalking steps, not a pause
    far->CatStalkSprite1(distant);
    world.Step(120);
    EXPECT_FALSE(far->Has("Status 3"));
    EXPECT_TRUE(far->Has("CatAction 105") || far->Has("CatAction 331"));
}

TEST_F(Hunting, APounceBeyondThreeBodyWidthsOnlyCrouches) {
    for (const int distance : {500, 150}) {
        BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(300, 200));
        WorldToy* toy = ToyAt(cat->GetSpriteLocation1(cat), XTPoint<int>(0, distance));
        cat->PounceOnSprite1(toy);
        const bool leapt = cat->Has("UAction 121") || cat->Has("UAction 122");
        if (distance > 3 * cat->bodyWidth) {
            EXPECT_TRUE(cat->Has("UAction 1"));
            EXPECT_FALSE(leapt);
            EXPECT_EQ(StepUntilStatus(cat, 200), kPlanStepFailed);
        } else {
            EXPECT_TRUE(leapt);
        }
        world.Delete(toy);
        world.Delete(cat);
    }
}

// A pounce that lands holds its catch at the paws' sphere as the pet's own held toy, as the
// plans that play with or bring a captured toy read it: hung there without being held, every
// capture that landed looked like a miss to them and was tried again.
TEST_F(Hunting, APounceThatLandsHoldsItsCatchAsItsOwn) {
    for (const EType type : {kTypeDog, kTypeCat}) {
        BodyBreed* pet = MakePet(type, "Paws", XTPoint<int>(300, 400));
        WorldToy* toy = ToyAt(pet->GetSpriteLocation1(pet), XTPoint<int>(0, 60));
        pet->PounceOnSprite1(toy);
        ASSERT_EQ(StepUntilStatus(pet, 200), kPlanStepSucceeded) << type;
        EXPECT_TRUE(pet->HoldsSprite(toy)) << type;
        EXPECT_EQ(pet->GetShiftBall(), pet->MapFromUBall(20)) << type;
        pet->NewState(kStateNone);
        world.Delete(toy);
        world.Delete(pet);
    }
}

// ---- hanging from a dangled toy ----------------------------------------------------------------

TEST_F(Hunting, AHangingCatSlowsThePointerUntilItLetsGoHoweverItEnds) {
    enum class End { ButtonUp, OffScreen, IntoContainer };
    for (const End end : {End::ButtonUp, End::OffScreen, End::IntoContainer}) {
        BodyBreed* cat = MakePet(kTypeCat, "Kit", XTPoint<int>(500, 400));
        const XTPoint<int> grip = cat->GetBallPoint(cat->SnagBall());
        WorldToy* toy = ToyAt(grip, {}, 40);
        toy->SetGrabbing(world.cursor, nullptr);
        world.SetMouse({grip, true});
        world.mouseDevice.sent.clear();
        cat->SnagPounceOnSprite1(toy);
        ASSERT_TRUE(StepUntil([&] { return cat->GetCurState() == kStateSnagHanging; }, 200));
        world.Step(3);
        ASSERT_FALSE(world.mouseDevice.Factors().empty());
        EXPECT_DOUBLE_EQ(world.mouseDevice.Factors().back(), 0.8);
        switch (end) {
        case End::ButtonUp:
            world.SetMouse({grip, false});
            break;
        case End::OffScreen:
            world.SetMouse({XTPoint<int>(-40, grip.y), true});
            break;
        case End::IntoContainer:
            toy->SetParent(world.shelf);
            break;
        }
        const int status = StepUntilStatus(cat, 10);
        EXPECT_EQ(status, end == End::ButtonUp ? kPlanStepSucceeded : kPlanStepFailed);
        cat->NewState(kStateNone);
        EXPECT_DOUBLE_EQ(world.mouseDevice.Factors().back(), 1.0);
        if (end == End::IntoContainer)
            toy->SetParent(world.desktop);
        world.Delete(cat);
        world.Delete(toy);
    }
}

// ---- a swat at the pointer -------------------------------------------------------------------

TEST_F(Hunting, ASwatAtTheCursorMovesThePointerFiftyButNotWhileTheWindowIsInactive) {
    platform::testing::FakeCursor system;
    XCursor pointer;
    XCursor::theirCursor = &pointer;
    for (const bool active : {true, false}) {
        SwatBreed* cat = MakeSwatter(kTypeCat, XTPoint<int>(500, 400));
        cat->miss = 0;
        const XTPoint<int> hand = cat->GetBallPoint(cat->MapFromUBall(4));
        world.SetMouse({hand, false});
        world.Step();
        g_ShlGlobals->windowActive = active;
        system.moves.clear();
        Chances(true, 400); // a hit ends the swat
        cat->SwatSprite1(world.cursor);
        StepUntilStatus(cat, 200);
        const XTPoint<int> origin = g_ShlGlobals->stageOrigin;
        int pushes = 0;
        for (const auto& [x, y] : system.moves) {
            const double d = std::hypot(x - origin.x - hand.x, y - origin.y - hand.y);
            if (d > 45 && d < 51)
                ++pushes;
        }
        EXPECT_EQ(pushes, active ? 1 : 0) << (active ? "active" : "inactive");
        world.Delete(cat);
    }
    XCursor::theirCursor = nullptr;
}

} // namespace

// ---- the petsim scenarios ------------------------------------------------------------------

namespace {

// Runs a scenario of tools/petsim/scenarios to its end; the states each pet went through.
class HuntingScenario {
public:
    // each, when given, is called after every frame.
    explicit HuntingScenario(const char* name,
                             const std::function<void(HuntingScenario&)>& each = {}) {
        std::ifstream in(std::string(KIBO_SOURCE_DIR) + "/tools/petsim/scenarios/" + name);
        std::string error;
        std::optional<Scenario> read = ReadScenario(in, &error);
        EXPECT_TRUE(read) << error;
        if (!read)
            return;
        scenario = *read;
        PetWorldOptions options;
        options.seed = scenario.seed;
        world.emplace(options);
        pets = SetUpScenario(scenario, *world);
        for (int i = 0; i < scenario.frames; ++i) {
            RunScenarioCues(scenario, pets, world->Frame());
            world->Step(1);
            if (each)
                each(*this);
        }
    }
    ~HuntingScenario() { platform::ClearQueuedRandResults(); }
    // "Old -> New" state changes of the pet, in order.
    std::vector<std::string> States(const char* pet) const {
        std::vector<std::string> states;
        const std::string self = "pet " + std::to_string(pets.at(pet)->GetUniqueID()) + " state ";
        for (const std::string& line : world->Trace())
            if (const size_t at = line.find(self); at != std::string::npos)
                states.push_back(line.substr(line.find("-> ", at) + 3));
        return states;
    }
    // Whether the states hold wanted in this order (others between).
    bool Went(const char* pet, std::vector<std::string> wanted) const {
        size_t next = 0;
        for (const std::string& state : States(pet))
            if (next < wanted.size() && state == wanted[next])
                ++next;
        return next == wanted.size();
    }

    Scenario scenario;
    std::optional<PetWorld> world;
    ScenarioPets pets;
};

TEST(HuntingScenarios, ACatCrouchesStalksAndPounces) {
    HuntingScenario run("cat-stalk-pounce.txt");
    EXPECT_TRUE(run.Went("Kit", {"PreStalking", "CatStalking", "Pouncing"}));
}

TEST(HuntingScenarios, ACatSwatsAtTheDangledToy) {
    HuntingScenario run("swat-dangled-toy.txt");
    EXPECT_TRUE(run.Went("Kit", {"Swatting"}));
}

TEST(HuntingScenarios, AKittenSucklesAndTakesTheBottleItIsLetGoOf) {
    HuntingScenario run("suckle.txt");
    EXPECT_TRUE(run.Went("Kit", {"SucklingStand", "SucklingOnBack"}));
}

TEST(HuntingScenarios, TwoDogsTossABoneAndSwapRoles) {
    HuntingScenario run("two-dog-toss.txt");
    EXPECT_TRUE(run.Went("Rex", {"Tosser"}));
    EXPECT_TRUE(run.Went("Max", {"Tossee", "TosseeCatch", "Tosser"}));
}

// With the real scripts, the catcher leaps in the frame in which four words are left on the
// tosser's stack (a frame of the toss's end), while the tosser still tosses.
TEST(HuntingScenarios, TheTossIsCaughtWithFourWordsLeftOnTheTossersStack) {
    int caughtAt = -1;
    int wordsLeft = -1;
    bool tossing = false;
    HuntingScenario run("two-dog-toss.txt", [&](HuntingScenario& at) {
        PetSprite* rex = at.pets.at("Rex");
        PetSprite* max = at.pets.at("Max");
        if (caughtAt >= 0 || max->GetCurState() != kStateTosseeCatch)
            return;
        caughtAt = at.world->Frame();
        wordsLeft = rex->GetStackRemaining();
        tossing = rex->GetCurState() == kStateTosser;
    });
    ASSERT_GE(caughtAt, 0) << "the toss was never caught";
    EXPECT_EQ(wordsLeft, 4);
    EXPECT_TRUE(tossing);
    EXPECT_TRUE(run.Went("Max", {"TosseeCatch", "Tosser"}));
}

// The catcher keeps the toy it caught: the catch ends the catcher's goal, which lets go of
// anything not held in the mouth, and the catcher goes on to toss the toy back.
TEST(HuntingScenarios, TheCatcherHoldsTheToyItCaughtAndTossesItBack) {
    OrboSprite* toy = nullptr;
    int catchFrames = 0, heldInCatch = 0;
    bool tosserHeld = false, becameTosser = false;
    HuntingScenario run("two-dog-toss.txt", [&](HuntingScenario& at) {
        PetSprite* max = at.pets.at("Max");
        if (max->GetCurState() == kStateTosseeCatch) {
            toy = max->targetSprite.Get();
            ++catchFrames;
            heldInCatch += toy && max->AmIAttachedToSprite1(toy);
        } else if (toy && !becameTosser && max->GetCurState() == kStateTosser) {
            becameTosser = true;
            tosserHeld = max->AmIAttachedToSprite1(toy);
        }
    });
    ASSERT_GT(catchFrames, 0) << "the toss was never caught";
    EXPECT_EQ(heldInCatch, catchFrames);
    EXPECT_TRUE(becameTosser);
    EXPECT_TRUE(tosserHeld) << "the catcher became the tosser with nothing to toss";
}

} // namespace

// ---- paired fights and tugging ----

namespace {

// The trace lines of the pet from its entering the body state to its leaving it, leaving
// out the events it hears meanwhile (which come whatever the state does).
std::vector<std::string> LinesInState(const HuntingScenario& run, const char* pet,
                                      const std::string& state) {
    const std::string self = " pet " + std::to_string(run.pets.at(pet)->GetUniqueID()) + " ";
    std::vector<std::string> lines;
    bool in = false;
    for (const std::string& line : run.world->Trace()) {
        if (line.find(self) == std::string::npos ||
            line.find(self + "hears event") != std::string::npos ||
            line.find(self + "relationship") != std::string::npos)
            continue;
        if (line.find("-> " + state) != std::string::npos)
            in = true;
        else if (in && line.find("state " + state + " ->") != std::string::npos)
            return lines;
        else if (in)
            lines.push_back(line);
    }
    return {}; // never left it
}

TEST(PairScenarios, TwoCatsFightAsAPairAndBreakOff) {
    HuntingScenario run("cat-fight.txt");
    EXPECT_TRUE(run.Went("Tom", {"CatFighter", "CatFightEnd"}));
    EXPECT_TRUE(run.Went("Kit", {"CatFightee", "CatFightEnd"}));
    // Each plays the break-off to its end and cleans up after the fight once, reporting
    // its step done, before it goes on to something else.
    for (const char* cat : {"Tom", "Kit"}) {
        const std::vector<std::string> ending = LinesInState(run, cat, "CatFightEnd");
        ASSERT_EQ(ending.size(), 1u) << cat;
        EXPECT_NE(ending[0].find("step status 3"), std::string::npos) << ending[0];
    }
}

// The lunge of an ambush lands in the stance that a fight or a wrestle starts from, so that
// a hit goes on into the pair, which the other joins.
TEST(PairScenarios, AnAmbushThatHitsGoesOnIntoTheFightOrTheWrestle) {
    struct Case {
        const char* scene;
        const char* attacker;
        const char* attacked;
        const char* lead;
        const char* answer;
    };
    const Case cases[] = {{"cat-ambush.txt", "Tom", "Kit", "CatFighter", "CatFightee"},
                          {"dog-ambush.txt", "Rex", "Max", "Wrestler", "Wrestlee"}};
    for (const Case& c : cases) {
        HuntingScenario run(c.scene);
        EXPECT_TRUE(run.Went(c.attacker, {"BounceContactDock", c.lead})) << c.scene;
        EXPECT_TRUE(run.Went(c.attacked, {c.answer})) << c.scene;
    }
}

TEST(PairScenarios, ADogAndACatWrestle) {
    HuntingScenario run("wrestle.txt");
    EXPECT_TRUE(run.Went("Rex", {"Wrestler"}));
    EXPECT_TRUE(run.Went("Kit", {"Wrestlee"}));
}

// The kitten underneath throws the dog and leads: the roles switch, each pet ending in the
// other's, the new master holding the other at its hold point.
TEST(PairScenarios, AWrestleSwitchesRoles) {
    HuntingScenario run("wrestle-switch.txt");
    EXPECT_TRUE(run.Went("Kit", {"Wrestlee", "WrestleSwitch", "Wrestler"}));
    EXPECT_TRUE(run.Went("Rex", {"Wrestler", "Wrestlee"}));
}

// With the real frames: a nip is answered by its own answer while it plays, and the nipper
// plays it to its end and goes on to its next action.
TEST(PairScenarios, TwoDogsNipAndEachNipIsAnsweredToItsEnd) {
    std::map<PetSprite*, std::pair<UAction, int>> answered; // nip and its step
    int finished = 0;
    HuntingScenario run("nip.txt", [&](HuntingScenario& at) {
        const ScenarioPets& pets = at.pets;
        PetSprite* rex = pets.at("Rex");
        PetSprite* max = pets.at("Max");
        for (auto [nipper, nipped] : {std::pair{rex, max}, std::pair{max, rex}}) {
            if (nipper->GetCurState() != kStateNipper || nipped->GetCurState() != kStateNippee)
                continue;
            const UAction nip = nipper->stateAction;
            const bool isNip = nip >= 228 && nip <= 236 && nip % 2 == 0;
            if (auto seen = answered.find(nipper);
                seen != answered.end() && nipper->stepCount > seen->second.second) {
                ++finished;
                answered.erase(seen);
            }
            if (isNip && nipped->stateAction == nip + 1 && !answered.count(nipper))
                answered[nipper] = {nip, nipper->stepCount};
        }
    });
    EXPECT_TRUE(run.Went("Rex", {"Nipper"}));
    EXPECT_TRUE(run.Went("Max", {"Nippee"}));
    EXPECT_GE(finished, 1) << "no answered nip played to its end";
}

// A nip that turns into a wrestle: the leader's grab holds the other across in front of it,
// and the pair lands in hold A, whose moves and answers the wrestle then chooses.
TEST(PairScenarios, ADogAndACatNipIntoAWrestleHeldInHoldA) {
    bool checked = false;
    HuntingScenario run("nip-into-wrestle.txt", [&](HuntingScenario& at) {
        const ScenarioPets& pets = at.pets;
        PetSprite* rex = pets.at("Rex");
        PetSprite* kit = pets.at("Kit");
        PetSprite* leader = rex->GetCurState() == kStateWrestler   ? rex
                            : kit->GetCurState() == kStateWrestler ? kit
                                                                   : nullptr;
        if (checked || !leader)
            return;
        checked = true;
        PetSprite* held = leader == rex ? kit : rex;
        EXPECT_EQ(held->GetCurState(), kStateWrestlee);
        EXPECT_EQ(leader->GetControlSprite(), held);
        EXPECT_EQ(NormalizeAngleFunc(held->MyRotation() - leader->MyRotation()), -64);
        // Hold A's moves are chosen only in its neutral, where the grab must end.
        const UAction move = leader->stateAction;
        EXPECT_TRUE(move == 204 || move == 206 || move == 210) << move;
    });
    EXPECT_TRUE(checked) << "the nip never turned into a wrestle";
    EXPECT_TRUE(run.Went("Rex", {"Nipper", "NipToWrestle", "Wrestler"}));
    EXPECT_TRUE(run.Went("Kit", {"Nippee", "NipToWrestle", "Wrestlee"}));
}

TEST(PairScenarios, TwoDogsTugABone) {
    HuntingScenario run("tug-of-war.txt");
    EXPECT_TRUE(run.Went("Rex", {"Tugger"}));
    EXPECT_TRUE(run.Went("Max", {"Tuggee"}));
}

// The puller wins the tug: it tears the toy from the holder, which loses the lead, and holds
// it as the new holder.
TEST(PairScenarios, ATugIsWonAndTheWinnerHoldsTheToy) {
    bool won = false, winnerHolds = false, loserLetGo = false;
    HuntingScenario run("tug-won.txt", [&](HuntingScenario& at) {
        PetSprite* rex = at.pets.at("Rex");
        PetSprite* max = at.pets.at("Max");
        if (won || max->GetCurState() != kStateTugger)
            return;
        won = true;
        // Held as its own toy, which a goal's end keeps and a defence pulls at.
        winnerHolds = max->GetControlSprite() && max->GetShiftSprite() == max->GetControlSprite();
        loserLetGo = rex->GetControlSprite() != max->GetControlSprite();
    });
    EXPECT_TRUE(run.Went("Max", {"Tuggee", "Tugger"}));
    EXPECT_TRUE(run.Went("Rex", {"Tugger", "Tuggee"}));
    EXPECT_TRUE(won && winnerHolds && loserLetGo);
}

TEST(PairScenarios, ADogTugsAgainstTheHand) {
    HuntingScenario run("user-tug.txt");
    EXPECT_TRUE(run.Went("Rex", {"UserTugToyTugging"}));
}

// Played through, no sphere of either pet jumps between two frames: a pet taken hold of
// where it stands (the knock into a wrestle, a reversal's grab between a kitten and a dog,
// the tables turning in a cat fight) glides onto the hold point. Elsewhere in these runs a
// sphere moves at most about 25 units a frame; a pet put down on the hold point at once
// jumped 45 to 108. The docking hop, a leap of the whole body into place, moves one 30 to 40.
TEST(PairScenarios, APairPlaysThroughWithoutAJump) {
    constexpr double kMostInAFrame = 40;
    constexpr double kMostInALeap = 60;
    for (const char* name :
         {"wrestle-switch.txt", "cat-fight.txt", "tug-won.txt", "two-dog-toss.txt"}) {
        PoseTrack poses;
        HuntingScenario run(name,
                            [&](HuntingScenario& at) { poses.Take(at.world->Frame(), at.pets); });
        for (const auto& [pet, unused] : run.pets)
            for (const SphereJump& jump : poses.LargestJumps(pet, 8)) {
                const bool leap = jump.from.state == kStateBounceDock &&
                                  jump.to.state == kStateBounceDock &&
                                  jump.from.action == jump.to.action;
                EXPECT_LT(jump.distance, leap ? kMostInALeap : kMostInAFrame)
                    << name << ": " << DescribeJump(jump);
            }
    }
}

} // namespace

// ---- plans markTerritory to runAwayFromSprite, as petsim runs them ----

namespace {

// The frame of the first trace line of the pet that ends with the text, or -1.
int FrameOf(const HuntingScenario& run, const char* pet, const std::string& text) {
    const std::string self = " pet " + std::to_string(run.pets.at(pet)->GetUniqueID()) + " ";
    for (const std::string& line : run.world->Trace())
        if (line.find(self) != std::string::npos && line.size() >= text.size() &&
            line.compare(line.size() - text.size(), text.size(), text) == 0)
            return std::atoi(line.c_str() + 1);
    return -1;
}

TEST(PlanScenarios, ADogMarksItsTerritoryAtFullStrength) {
    HuntingScenario run("mark-territory.txt");
    EXPECT_GE(FrameOf(run, "Rex", "goal markTerritory succeeded"), 0);
    // A mark holds x, y, strength, whether it is active, its owner and its frame.
    constexpr int kStrength = 2;
    constexpr int kOwner = 4;
    const int rex = run.pets.at("Rex")->GetUniqueID();
    bool marked = false;
    for (const auto& mark : g_ShlGlobals->territoryMarks)
        marked = marked || (mark[kOwner] == rex && mark[kStrength] == 100);
    EXPECT_TRUE(marked);
}

TEST(PlanScenarios, AFlightNobodyChasesEndsAfterTenSeconds) {
    HuntingScenario run("run-away.txt");
    const int began = FrameOf(run, "Rex", "goal runAwayFromSprite starts");
    const int ended = FrameOf(run, "Rex", "goal runAwayFromSprite succeeded");
    ASSERT_GE(began, 0);
    ASSERT_GE(ended, began);
    // Its seconds count whole: it ends in the eleventh, never before the tenth is out.
    EXPECT_GE(ended - began, 10 * PetSprite::kFramesPerSecond);
    EXPECT_LE(ended - began, 11 * PetSprite::kFramesPerSecond + 1);
}

} // namespace
