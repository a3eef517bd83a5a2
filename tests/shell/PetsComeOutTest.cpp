// Pets coming out of the shelf by themselves, as one table of situations, and "Pets in
// Playpen" written from the pets that are out at the end of a run.

#include "shell/PetsComeOut.h"
#include "engine/CDataFile.h"
#include "engine/CShlGlobals.h"
#include "engine/KiboInfo.h"
#include "engine/ShellSeams.h"
#include "engine/XDownload.h"
#include "engine/XStage.h"
#include "platform/Chance.h"
#include "platform/Clock.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Util.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/TestBreedSprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kDog = 3001;
constexpr int16_t kCat = 3002;
constexpr int64_t kDay = 86400;

// One row of the table. Rows name the fields that differ from these defaults, and designated
// initialisers must keep the order of declaration, so a new field has to go where the existing
// rows still follow it.
struct Situation {
    const char* name;
    int frame = 100;
    int countdown = 1; // before the step lowers it
    // Goes into petsInPlaypen, the pets to bring back at the start of a run; 0 is an empty place.
    int16_t stored[2] = {0, 0};
    // Each fact is a pet's id and whether it is leaving through the door.
    std::vector<PetOutFact> out = {};
    bool shelfFree = true;
    int mode = ShellMode::Playpen;
    bool firstRun = false;
    bool modalDialog = false;
    int lastCameOut = 0;
    bool catRanAway = false;
    bool catNeglected = false;
    // Used up in order: the chance, the choice among the candidates, then the new countdown. Steps
    // that don't happen take no draw, so {20, 29} is a failed chance followed directly by the
    // countdown.
    std::vector<int> draws = {}; // the generator's next results
    // What happens.
    int16_t comesOut = 0;
    bool byItself = true;
    // A value of 0 or more is compared as it stands and suits rows where the countdown merely runs
    // on.
    int countdownAfter = -1; // -1: reset from the draws, see countdownDraw
    int countdownDraw = 0;   // the reset's draw (0 to 29)
    int16_t storedAfter[2] = {0, 0};
};

class PetsComeOut : public ::testing::Test {
protected:
    void SetUp() override {
        // adoptedList and adoptedInfo run in parallel: the same index must mean the same pet in
        // both. Here 0 is the dog and 1 the cat, and the tests rely on that order.
        CShlGlobals& shell = *g_ShlGlobals;
        shell.adoptedList.SetSize(0);
        shell.adoptedInfo.clear();
        for (int16_t id : {kDog, kCat}) {
            LoadInfo entry;
            entry.InitLoadInfo();
            entry.uniqueID = id;
            std::strcpy(entry.displayName, id == kDog ? "Rex" : "Mia");
            shell.adoptedList.Append(entry);
            KiboInfo record;
            // The neglected cat gets a drive of 80, above this threshold; otherwise the drive is
            // 0, below it.
            record.ShowNeglectThreshold = 50;
            shell.adoptedInfo.push_back(record);
        }
    }
    // The hooks hold references to locals of the test that set them, so they must be gone before
    // anything else can call them. Leftover draws would likewise steer a later test's random
    // choices.
    void TearDown() override {
        SetPetsComingOutHooks({});
        platform::ClearQueuedRandResults();
        g_ShlGlobals->popupMenuUp = g_ShlGlobals->modalDialogUp = false;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it exists while both
    // work on the shell's globals.
    PetWorld world;
};

TEST_F(PetsComeOut, EachSituationBringsOutTheRightPetOrNone) {
    // A countdown of 1 drops to 0 and triggers the choice; a draw of 7 then restarts it at 14 *
    // (30 + 7) = 518. A pet is forced out once more than 1680 frames have passed: 1700 - 19 = 1681
    // is enough, 1700 - 20 = 1680 is not. Forcing still uses up the chance draw, hence the leading
    // 99. Restoring happens at frames 1 and 56 although the countdown stands at 300; it empties
    // the stored place it used and restarts the countdown, but takes no chance or choice draw.
    const Situation table[] = {
        {.name = "the countdown still runs", .countdown = 5, .countdownAfter = 4},
        {.name = "at 0 a 20% draw brings out a random pet",
         .draws = {19, 1, 7},
         .comesOut = kCat,
         .countdownDraw = 7},
        {.name = "the draw fails", .draws = {20, 29}, .countdownDraw = 29},
        {.name = "forced 1681 frames after the last one came out",
         .frame = 1700,
         .lastCameOut = 19,
         .draws = {99, 0, 0},
         .comesOut = kDog},
        {.name = "not forced after exactly 1680",
         .frame = 1700,
         .lastCameOut = 20,
         .draws = {99, 0}},
        {.name = "forced at frame 14 of a first run",
         .frame = 14,
         .firstRun = true,
         .draws = {99, 0, 0},
         .comesOut = kDog},
        {.name = "frame 14 of a later run is not special", .frame = 14, .draws = {99, 0}},
        {.name = "with a pet out, 5% after frame 840",
         .frame = 841,
         .out = {{kDog, false}},
         .draws = {4, 0, 0},
         .comesOut = kCat},
        {.name = "with a pet out, 5% fails", .frame = 841, .out = {{kDog, false}}, .draws = {5, 0}},
        {.name = "with a pet out, never by frame 840",
         .frame = 840,
         .out = {{kDog, false}},
         .draws = {0, 3},
         .countdownDraw = 3},
        {.name = "both name tags taken", .frame = 1700, .shelfFree = false, .draws = {0}},
        {.name = "the toy box: none, the countdown reset",
         .frame = 1700,
         .mode = ShellMode::ToyBox,
         .draws = {12},
         .countdownDraw = 12},
        {.name = "a modal dialog up", .frame = 1700, .modalDialog = true, .draws = {0}},
        {.name = "the first pet out leaving through the door",
         .frame = 1700,
         .out = {{kCat, true}},
         .draws = {0}},
        {.name = "a run-away pet is never chosen",
         .frame = 1700,
         .catRanAway = true,
         .draws = {99, 1, 0},
         .comesOut = kDog},
        {.name = "restore at frame 1, not by itself",
         .frame = 1,
         .countdown = 300,
         .stored = {kCat, 0},
         .draws = {0},
         .comesOut = kCat,
         .byItself = false},
        {.name = "restore at frame 56, the second stored first",
         .frame = 56,
         .countdown = 300,
         .stored = {kDog, kCat},
         .draws = {0},
         .comesOut = kCat,
         .byItself = false,
         .storedAfter = {kDog, 0}},
        {.name = "no restore at frame 2",
         .frame = 2,
         .countdown = 300,
         .stored = {kCat, 0},
         .countdownAfter = 299,
         .storedAfter = {kCat, 0}},
        {.name = "no restore when only the second is stored",
         .frame = 1,
         .countdown = 300,
         .stored = {0, kCat},
         .countdownAfter = 299,
         .storedAfter = {0, kCat}},
        {.name = "a restored pet already out",
         .frame = 1,
         .countdown = 300,
         .stored = {kCat, 0},
         .out = {{kCat, false}},
         .draws = {0}},
        {.name = "a neglected pet asks first",
         .frame = 100,
         .catNeglected = true,
         .draws = {50, 0},
         .comesOut = kCat},
    };
    CShlGlobals& shell = *g_ShlGlobals;
    // The globals carry over from row to row, so every value a row depends on is set again before
    // the step.
    for (const Situation& s : table) {
        SCOPED_TRACE(s.name);
        shell.frameCount = s.frame;
        shell.framesUntilPetComesOut = s.countdown;
        shell.petsInPlaypen[0] = s.stored[0];
        shell.petsInPlaypen[1] = s.stored[1];
        shell.shellMode = s.mode;
        shell.firstTimeRun = s.firstRun;
        shell.modalDialogUp = s.modalDialog;
        // The function hands back a reference, so this assignment sets the frame that the
        // 1680-frame wait is counted from.
        FramePetLastCameOut() = s.lastCameOut;
        KiboInfo& cat = shell.adoptedInfo[1];
        cat.ranAway = s.catRanAway ? 1 : 0;
        const int64_t now = platform::TheClock().CalendarSeconds();
        cat.drives[15] = s.catNeglected ? 80 : 0;
        // Two days without attention, together with the high drive, make the cat neglected.
        // Otherwise the time is now, so the neglect path stays out of the other rows.
        cat.lastAttentionAfterNeglect = s.catNeglected ? now - 2 * kDay : now;
        std::vector<std::pair<int16_t, bool>> loaded;
        SetPetsComingOutHooks(
            {[&] { return s.out; }, [&] { return s.shelfFree; },
             [&](int16_t id, vlbool byItself) { loaded.emplace_back(id, byItself); }});
        // Draws left by a row that failed would shift the draws of the next one.
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(s.draws);

        PetsComeOutByThemselves();

        if (s.comesOut) {
            // Must stop the test here, since the lines below read the first entry. Exactly one
            // also means that a step brings out a single pet.
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0].first, s.comesOut);
            EXPECT_EQ(loaded[0].second, s.byItself);
        } else {
            EXPECT_TRUE(loaded.empty());
        }
        // The draw of 0 to 29 gives 14 * 30 = 420 up to 14 * 59 = 826 frames.
        const int expected = s.countdownAfter >= 0 ? s.countdownAfter : 14 * (30 + s.countdownDraw);
        EXPECT_EQ(shell.framesUntilPetComesOut, expected);
        // A draw left in the queue means that the step skipped a decision the row expected, even
        // if the right pet came out.
        EXPECT_EQ(platform::QueuedRandResults(), 0) << "draws left over";
        EXPECT_EQ(shell.petsInPlaypen[0], s.storedAfter[0]);
        EXPECT_EQ(shell.petsInPlaypen[1], s.storedAfter[1]);
        if (s.catNeglected) {
            // The queued 50 is not below 30, so the time of the last attention must stay as it
            // was.
            EXPECT_EQ(cat.lastAttentionAfterNeglect, now - 2 * kDay); // the 30% draw failed
        }
    }
}

TEST_F(PetsComeOut, APetJustMadeAndStillBehindTheDoorIsOutAndNeverComesOutTwice) {
    PetSprite* mia = world.MakePetOnly<TestBreedSprite>(kTypeCat, "Mia");
    CShlGlobals& shell = *g_ShlGlobals;
    // The list entry takes the sprite's own id; without that the pet on the stage and the adopted
    // one would not be recognised as the same.
    shell.adoptedList[1].uniqueID = mia->GetUniqueID();
    shell.frameCount = 1700;
    shell.framesUntilPetComesOut = 1;
    // 1700 frames since the last pet is past the 1680 limit, though the first draw of 0 would pass
    // the 20% and the 5% chance as well.
    FramePetLastCameOut() = 0;
    std::vector<int16_t> loaded;
    // The stage's own pets out; only the loading is watched.
    SetPetsComingOutHooks(
        {nullptr, [] { return true; }, [&](int16_t id, vlbool) { loaded.push_back(id); }});
    // The draw would pick the second candidate, which is Mia unless she counts as out.
    const std::vector<int> kSecondCandidate = {0, 1, 0};
    platform::QueueRandResults(kSecondCandidate);

    PetsComeOutByThemselves();

    // Mia counts as out, so Rex is the one candidate left and even a choice of 1 falls on him.
    EXPECT_EQ(loaded, std::vector<int16_t>{kDog});
    // Put away, she no longer counts as out.
    g_LimboSprite->AddSprite(mia, nullptr);
    // The hook only noted Rex and put nobody on the stage. With Mia put away both are candidates
    // again, and the same draws now reach her.
    loaded.clear();
    shell.framesUntilPetComesOut = 1;
    platform::QueueRandResults(kSecondCandidate);
    PetsComeOutByThemselves();
    EXPECT_EQ(loaded, std::vector<int16_t>{mia->GetUniqueID()});
}

TEST_F(PetsComeOut, TheCountdownRestartsBetween420And826FramesInStepsOf14) {
    SetPetsComingOutHooks(
        {[] { return std::vector<PetOutFact>{}; }, [] { return false; }, [](int16_t, vlbool) {}});
    std::map<int, int> seen;
    // Nothing is queued, so these are real random draws. If the 30 possible values are equally
    // likely, 600 rounds miss a given one with a chance of about (29/30)^600, roughly one in 700
    // million, so both ends can be expected to show up.
    for (int i = 0; i < 600; ++i) {
        // Set to 0 in each round so that the step restarts the countdown instead of just lowering
        // the last value.
        g_ShlGlobals->framesUntilPetComesOut = 0;
        PetsComeOutByThemselves();
        ++seen[g_ShlGlobals->framesUntilPetComesOut];
    }
    // The map is sorted by countdown, so its first and last keys are the smallest and largest
    // seen.
    EXPECT_EQ(seen.begin()->first, 420);
    EXPECT_EQ(seen.rbegin()->first, 826);
    for (const auto& [countdown, times] : seen)
        EXPECT_EQ(countdown % 14, 0) << countdown;
}

// ---- the adoption centre ----
// A candidate of a random breed: at once while none is there, with 5 % while one is, never
// while a menu or a dialog is up, both places are taken or the candidate out is leaving; no
// restoring and no neglect; the countdown restarts at 28 to 126 frames.
TEST_F(PetsComeOut, InTheAdoptionCentreCandidatesOfRandomBreedsComeIn) {
    struct Case {
        const char* name;
        std::vector<PetOutFact> out;
        bool placeFree = true;
        bool menuUp = false;
        std::vector<int> draws; // the chance (when one is out), the breed, the countdown
        int breed = -1;         // -1: none comes
    };
    // With nobody there no chance is drawn: {5, 3} is breed 5 and a countdown of 14 * (2 + 3) =
    // 70. With one there the chance comes first: 4 is below 5 and passes, 5 fails. Rows where
    // nobody may come hold the countdown draw alone.
    const Case cases[] = {
        {"none there: one comes at once", {}, true, false, {5, 3}, 5},
        {"one there: the 5 % draw succeeds", {{3000, false}}, true, false, {4, 2, 7}, 2},
        {"one there: the draw fails", {{3000, false}}, true, false, {5, 0}, -1},
        {"both places taken", {{3000, false}}, false, false, {1}, -1},
        {"a menu is up", {}, true, true, {1}, -1},
        {"the candidate out is leaving", {{3000, true}}, true, false, {1}, -1},
    };
    CShlGlobals& shell = *g_ShlGlobals;
    shell.breedList.SetSize(0);
    // The breed drawn is a place in this list, so it needs at least six entries for the breed 5
    // expected above.
    for (int i = 0; i < 8; ++i) {
        LoadInfo entry;
        entry.InitLoadInfo();
        shell.breedList.Append(entry);
    }
    shell.shellMode = ShellMode::Adoption;
    // Stored pets and neglect play no part here.
    shell.frameCount = 1;
    // Frame 1 with a stored first pet would bring that pet back in the playpen. Here the pet must
    // stay stored, and the shelf's loading hook reports a failure if it is called.
    shell.petsInPlaypen[0] = kDog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> loaded;
        SetPetsComingOutHooks({[&] { return c.out; }, [] { return true; },
                               [](int16_t, vlbool) { ADD_FAILURE() << "the shelf was asked"; },
                               [&] { return c.placeFree; },
                               [&](int breed) { loaded.push_back(breed); }});
        shell.popupMenuUp = c.menuUp;
        shell.framesUntilPetComesOut = 1;
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);

        PetsComeOutByThemselves();

        EXPECT_EQ(loaded, c.breed < 0 ? std::vector<int>{} : std::vector<int>{c.breed});
        // The countdown is drawn last in each row, whether or not a candidate came, so the last
        // queued number decides it.
        EXPECT_EQ(shell.framesUntilPetComesOut, 14 * (2 + c.draws.back()));
        EXPECT_EQ(platform::QueuedRandResults(), 0) << "draws left over";
        EXPECT_EQ(shell.petsInPlaypen[0], kDog);
    }
    // TearDown resets neither the mode nor the breed list, so the test puts them back itself.
    shell.shellMode = ShellMode::Playpen;
    shell.breedList.SetSize(0);
}

// "Pets in Playpen", written with the settings at the end of a run: the first two pets out
// in stage order; pets waiting in the put-away space count only while the adoption centre or
// the toy box is shown.
TEST_F(PetsComeOut, PetsInPlaypenHoldsThePetsOutAtTheEnd) {
    std::vector<std::unique_ptr<Sprite_Util>> sprites;
    std::map<XSprite*, StagePetFact> pets;
    // The flag marks a pet waiting in the put-away space, and an id of 0 stands for a sprite that
    // is no pet. There are three pets for two places, so one is left over in every mode.
    const StagePetFact facts[] = {{kCat, true}, {kDog, false}, {3003, false}, {0, false}};
    for (size_t i = 0; i < std::size(facts); ++i) {
        sprites.push_back(std::make_unique<Sprite_Util>());
        sprites.back()->InitUtilSprite(static_cast<int16_t>(1201 + i), "Pet", world.desktop);
    }
    // The facts go to the sprites in the stage's own order.
    size_t next = 0;
    // The stage's order decides which pets are saved and need not be the order of creation. next
    // moves on for each sprite made here, even the one with id 0, which is why the fact just used
    // is at next - 1.
    for (int i = 0; i < XStage::theirStage->GetSpriteNum(); ++i) {
        XSprite* s = XStage::theirStage->GetSpriteList()[i];
        for (const auto& mine : sprites)
            if (mine.get() == s && facts[next++].id)
                pets[s] = facts[next - 1];
    }
    // All four sprites must have been found on the stage, or the order expected below would mean
    // nothing.
    ASSERT_EQ(next, std::size(facts));
    // pets is captured by reference, so clearing it later leaves the stage without pets and no new
    // identifier is needed.
    SetStagePetIdentifier([&](XSprite* s) -> std::optional<StagePetFact> {
        const auto it = pets.find(s);
        return it == pets.end() ? std::nullopt : std::optional<StagePetFact>(it->second);
    });
    const auto stored = [] {
        // -1 appears in no expected pair, so places the read didn't fill can't pass for saved
        // zeros.
        int16_t ids[2] = {-1, -1};
        g_DataFile.GetInstData("Pets in Playpen", ids, sizeof ids, 3, false);
        return std::pair<int16_t, int16_t>(ids[0], ids[1]);
    };
    CShlGlobals& shell = *g_ShlGlobals;
    const struct {
        bool loopReached;
        int mode;
        std::pair<int16_t, int16_t> written;
    } cases[] = {
        {true, ShellMode::Playpen, {kDog, 3003}},
        {true, ShellMode::ToyBox, {kCat, kDog}},
        {true, ShellMode::Adoption, {kCat, kDog}},
    };
    // In the playpen the waiting cat is passed over, leaving the dog and 3003. In the other two
    // modes the cat counts and takes the first place, so 3003 no longer fits.
    for (const auto& c : cases) {
        shell.messageLoopReached = c.loopReached;
        shell.shellMode = c.mode;
        shell.SaveGlobals();
        EXPECT_EQ(stored(), c.written) << c.mode;
        // The copy in memory must follow what was written to the data file.
        EXPECT_EQ(shell.petsInPlaypen[0], c.written.first);
    }
    // Before the message loop nothing is written.
    pets.clear();
    shell.messageLoopReached = false;
    shell.SaveGlobals();
    // The pair from the adoption centre case is still there, although no pet is out any more.
    EXPECT_EQ(stored(), (std::pair<int16_t, int16_t>(kCat, kDog)));
    shell.messageLoopReached = true;
    shell.SaveGlobals();
    // The same call after the loop was reached does write, and having no pets out is saved as two
    // zeros instead of keeping the old pair.
    EXPECT_EQ(stored(), (std::pair<int16_t, int16_t>(0, 0)));
    // The identifier refers to the local pets map and must not outlive it.
    SetStagePetIdentifier({});
    shell.messageLoopReached = false;
}

} // namespace
