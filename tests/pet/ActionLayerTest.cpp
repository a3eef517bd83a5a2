// The action layer on the species content: the species' action tables as the packs carry
// them, a damaged table refused, species-neutral actions mapped through the tables, the breed
// and the fallbacks, layered and raw pushes, spheres and neutral postures, the sound table,
// the cat's purr, the vocal choice ladder, and what goes with talking.

#include "creature/ScriptActions.h"
#include "engine/XApex.h"
#include "engine/XMath.h"
#include "pet/UActionTable.h"
#include "platform/Chance.h"
#include "tools/petworld/PetWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// A breed whose breed actions are the UAction plus 100 below 1000 (valid actions of both
// species' scripts), recording which it was asked for.
class MappingBreed : public TestBreedSprite {
public:
    // The request is recorded before the result is returned, so in a test's call list "breed 500"
    // stands ahead of the push it leads to, here action 400.
    int MapBreedUAction(UAction action) override {
        Record("breed " + std::to_string(action));
        return action - 100;
    }
};

// Keeps the recorded pushes and breed requests in the order they came and drops every other
// recorded call, so a test can compare the whole list without knowing what else the pet recorded.
std::vector<std::string> Pushes(TestBreedSprite* pet) {
    std::vector<std::string> pushes;
    for (const std::string& call : pet->calls)
        if (call.starts_with("stored") || call.starts_with("layered") || call.starts_with("breed"))
            pushes.push_back(call);
    return pushes;
}

class ActionLayer : public ::testing::Test {
protected:
    // Recording is turned on and the list emptied after the pet is added, so a test sees just what
    // it caused itself. T picks the breed class; tests of the voice pass their own. Called in a
    // loop it adds another pet to the same world under the same name.
    template <class T = MappingBreed>
    T* Pet(EType kind) {
        T* pet = world.AddPet<T>(kind, kind == kTypeCat ? "Tom" : "Rex", XTPoint<int>(400, 400));
        pet->recordPushes = true;
        pet->calls.clear();
        return pet;
    }

    // googletest builds a new fixture for each test, so pets, toys and traces do not carry over
    // from one test to the next, though they do pile up within one.
    PetWorld world;
};

// The span is a view into text and copies nothing, so the string must outlive it. A temporary
// passed straight into a call lasts until that full expression ends, which is enough for Parse
// here.
std::span<const unsigned char> Bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// A table of n entries, each mapped as map says (-1 otherwise).
std::string Table(int n, const std::map<int, std::string>& map = {}) {
    // The text opens with a comment line, so each table built here also checks that Parse skips
    // one. Table(1) is this line plus "0 -1", and its length is used to cut both off a longer
    // table.
    std::string text = "# a table\n";
    for (int u = 0; u < n; ++u) {
        // The mapped text is copied in unchecked, which lets a case plant a word, a negative
        // number or two values where one number belongs.
        auto found = map.find(u);
        text += std::to_string(u) + " " + (found == map.end() ? "-1" : found->second) + "\n";
    }
    return text;
}

} // namespace

TEST_F(ActionLayer, EachSpeciesLoadsItsTableFromItsPack) {
    struct Row {
        UAction u;
        int32_t cat, dog;
    };
    // Entries 0 to 597 exist. The rows -1 and 598 lie just outside both ends and must read as -1,
    // the same answer as an entry that maps to nothing, so a caller need not check the range
    // first.
    const Row rows[] = {
        {0, -1, -1},   {1, 210, 305}, {2, 146, 305}, {3, 210, 2},
        {7, 1400, 49}, {597, -1, -1}, {500, -1, -1}, // the breed range is the breed's
        {-1, -1, -1},  {598, -1, -1}};
    auto* cat = Pet(kTypeCat);
    auto* dog = Pet(kTypeDog);
    // Stops the test here if either pet has no table, since the loop below dereferences both
    // pointers.
    ASSERT_TRUE(cat->actionTable && dog->actionTable);
    for (const Row& row : rows) {
        EXPECT_EQ((*cat->actionTable)[row.u], row.cat) << row.u;
        EXPECT_EQ((*dog->actionTable)[row.u], row.dog) << row.u;
    }
}

TEST_F(ActionLayer, ADamagedTableIsRefusedWithError9NamingIt) {
    auto* pet = Pet(kTypeCat);
    const ScriptActions& scripts = pet->GetActions();
    // With actions numbered from 0, the count is the smallest number that names none, so this case
    // tests the upper bound exactly.
    const std::string tooBig = std::to_string(scripts.GetActionCount());
    // A table must have exactly 598 entries, so 597 and 599 miss by one on either side. In the
    // negative case -2 is refused although -1 is accepted as "unmapped". The out of order text
    // puts entry 2 where entry 1 is due, by replacing the head of a full table.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"short", Table(597)},
        {"long", Table(599)},
        {"an entry naming no action", Table(598, {{40, tooBig}})},
        {"a negative action", Table(598, {{40, "-2"}})},
        {"out of order", "0 -1\n2 -1\n" + Table(598).substr(Table(1).size())},
        {"not numbers", Table(598, {{7, "walk"}})},
        {"a third word", Table(598, {{7, "4 4"}})},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        // The error and its parameter are static and outlast a throw. Without this reset a case
        // that set neither would pass on the values left by the case before it.
        XApex::Reset();
        world.ClearTrace();
        EXPECT_THROW(UActionTable::Parse(Bytes(c.text), "\\KboFiles\\Cat\\Bad.uat", scripts),
                     ErrorType)
            << c.what;
        EXPECT_EQ(XApex::theirError, ErrDataCorruption) << c.what;
        // The name handed to Parse comes back as the error's parameter, which is how a report can
        // say which table was bad.
        EXPECT_STREQ(XApex::theirErrorParamString1, "\\KboFiles\\Cat\\Bad.uat") << c.what;
    }
    // Clears the error of the last bad case before the good table is parsed.
    XApex::Reset();
    // A good table with comments and blank lines loads.
    const UActionTable good =
        UActionTable::Parse(Bytes(Table(598, {{5, "146"}}) + "\n# end\n"), "t", scripts);
    // Entry 5 carries the number planted for it and its neighbour stays at -1, so the leading
    // comment line has not shifted the entries.
    EXPECT_EQ(good[5], 146);
    EXPECT_EQ(good[6], -1);
}

TEST_F(ActionLayer, APetRefusesADamagedTableFileAndKeepsTheOneItHas) {
    auto* pet = Pet(kTypeDog);
    // Taken before the failed load and compared after it: a load that replaced or cleared the
    // table before finding the damage would show up as a difference.
    const auto before = pet->actionTable;
    const std::filesystem::path folder = world.UserRoot() / "KboFiles" / "Dog";
    // An ofstream does not create folders and fails without an exception, so the folder has to
    // exist before the file is written.
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the pet reads it. Its 300 entries fall short of the 598 needed.
    std::ofstream(folder / "Broken.uat") << Table(300);
    XApex::Reset();
    EXPECT_THROW(pet->LoadActionTable("\\KboFiles\\Dog\\Broken.uat"), ErrorType);
    EXPECT_EQ(XApex::theirError, ErrDataCorruption);
    EXPECT_STREQ(XApex::theirErrorParamString1, "\\KboFiles\\Dog\\Broken.uat");
    EXPECT_EQ(pet->actionTable, before);
    XApex::Reset();
}

TEST_F(ActionLayer, StoredActionsMapThroughTheTableTheBreedOrTheFallback) {
    // Actions 494 to 596 go to the breed and the rest to the species' table. So 596 becomes 496
    // through the breed, while 493 and 597, one step outside, are looked up and found to be -1. A
    // stored action that maps to nothing still plays something: 330 for a cat, 273 for a dog.
    const struct {
        EType kind;
        UAction u;
        std::vector<std::string> pushes;
        bool unmapped;
    } cases[] = {
        {kTypeCat, 1, {"stored 210"}, false},
        {kTypeDog, 1, {"stored 305"}, false},
        {kTypeCat, 0, {"stored 330"}, true}, // entry 0 is -1 in both tables
        {kTypeDog, 0, {"stored 273"}, true},
        {kTypeCat, 500, {"breed 500", "stored 400"}, false},
        {kTypeDog, 494, {"breed 494", "stored 394"}, false},
        {kTypeDog, 596, {"breed 596", "stored 496"}, false},
        {kTypeCat, 597, {"stored 330"}, true}, // the table, never the breed
        {kTypeDog, 493, {"stored 273"}, true},
    };
    for (const auto& c : cases) {
        auto* pet = Pet(c.kind);
        // The pets of one species share a name and so share the wording of the trace, so lines
        // from earlier cases must go before this one is counted.
        world.ClearTrace();
        pet->PushUAction(c.u);
        EXPECT_EQ(Pushes(pet), c.pushes) << c.u;
        // The trace names both the pet and the action, and a stored push uses this same wording.
        // It is expected once for an unmapped action, even though the fallback is then pushed, and
        // not at all for a mapped one.
        const std::string line = "Un-mapped action couldn't be layered for " +
                                 std::string(pet->GetSName()) + ": " + std::to_string(c.u);
        EXPECT_EQ(world.TraceLinesWith(line).size(), c.unmapped ? 1u : 0u) << c.u;
    }
}

TEST_F(ActionLayer, LayeredActionsGiveRepeatThenLayerAndAnUnmappedOneIsDropped) {
    auto* cat = Pet(kTypeCat);
    world.ClearTrace();
    // The arguments are the action, the repeat count and the layer. The four calls cover a mapped
    // action, the empty entry 0, an entry empty for this species and the breed's range.
    cat->PushLayeredUAction(403, 2, 0);
    cat->PushLayeredUAction(0, 1, 0);
    cat->PushLayeredUAction(42, 1, 2);  // a dog's action: -1 in the cat's table
    cat->PushLayeredUAction(520, 1, 0); // the breed's
    // The first action is read from the table rather than written as a number, so this test does
    // not depend on what the pack gives for 403. The breed turns 520 into 420. Actions 0 and 42
    // leave no push: a layered action has no fallback, unlike a stored one.
    const std::vector<std::string> expected = {
        "layered " + std::to_string((*cat->actionTable)[403]) + " repeat 2 layer 0", "breed 520",
        "layered 420 repeat 1 layer 0"};
    EXPECT_EQ(Pushes(cat), expected);
    EXPECT_EQ(world.TraceLinesWith("Un-mapped action couldn't be layered").size(), 2u);
    // Shows that the push reached the pet's layer 0 and is playing there, which the recorded text
    // alone would not prove.
    EXPECT_GT(cat->GetLayeredFramesRemaining(0), 0);
}

TEST_F(ActionLayer, RawActionsPlayOnlyOnTheirOwnSpecies) {
    for (EType kind : {kTypeCat, kTypeDog}) {
        auto* pet = Pet(kind);
        // Each pet gets all four calls and must act on the two for its own species. The numbers
        // bypass the table: 597 is stored as 597, though as a species-neutral action it maps to
        // nothing.
        pet->PushCatAction(597);
        pet->PushDogAction(196);
        pet->PushCatLayeredAction(608, 999, 1);
        pet->PushDogLayeredAction(88, 3, 1);
        const std::vector<std::string> cat = {"stored 597", "layered 608 repeat 999 layer 1"};
        const std::vector<std::string> dog = {"stored 196", "layered 88 repeat 3 layer 1"};
        EXPECT_EQ(Pushes(pet), kind == kTypeCat ? cat : dog);
    }
}

TEST_F(ActionLayer, SpheresAndNeutralPosturesMapPerSpecies) {
    // Index 29 is the last valid one; -1 and 30 sit just outside and give -1. Inside the range -1
    // is also a normal answer where a species has no match, as with neutral 6 for a cat or 12 for
    // a dog.
    const struct {
        int index;
        int catBall, dogBall, catNeutral, dogNeutral;
    } rows[] = {
        {0, -1, -1, -1, -1},  {3, 7, 51, 116, 49},   {6, 22, 13, -1, 105},
        {10, 37, 55, 40, 18}, {12, 15, 32, 24, -1},  {20, 66, 66, 177, 92},
        {22, 67, 67, 61, 53}, {27, 72, 72, 163, -1}, {28, 1000, 1000, 166, -1},
        {29, 67, 67, 0, 0},   {-1, -1, -1, -1, -1},  {30, -1, -1, -1, -1},
    };
    auto* cat = Pet(kTypeCat);
    auto* dog = Pet(kTypeDog);
    for (const auto& r : rows) {
        EXPECT_EQ(cat->MapFromUBall(r.index), r.catBall) << r.index;
        EXPECT_EQ(dog->MapFromUBall(r.index), r.dogBall) << r.index;
        EXPECT_EQ(cat->MapFromUNeutral(r.index), r.catNeutral) << r.index;
        EXPECT_EQ(dog->MapFromUNeutral(r.index), r.dogNeutral) << r.index;
    }
}

TEST_F(ActionLayer, EachSoundHasAnAdultAndAYoungBreedAction) {
    // The rows sit on the edges of three runs. Sounds 1 to 26 give 493 plus the type for an adult
    // and 519 plus it for the young, so 26 gives 519 and 545. Types 27 to 47 give 519 and 540 plus
    // the type, and 48 to 51 give 540 and 544 plus it. Types 0 and 52 have no sound and give 0.
    const struct {
        PetSoundType type;
        UAction adult, young;
    } rows[] = {{1, 494, 520},  {26, 519, 545}, {27, 546, 567}, {47, 566, 587},
                {48, 588, 592}, {51, 591, 595}, {52, 0, 0},     {0, 0, 0}};
    auto* dog = Pet(kTypeDog); // a dog's age decides adulthood without chance
    for (const auto& r : rows) {
        // Age is read anew at each call, so one dog can serve as adult at 40 and as young at 10.
        dog->drives[kDriveAge].SetVal(40);
        EXPECT_EQ(dog->MapPetSound(r.type), r.adult) << r.type;
        dog->drives[kDriveAge].SetVal(10);
        EXPECT_EQ(dog->MapPetSound(r.type), r.young) << r.type;
    }
}

TEST_F(ActionLayer, ASoundStillPlayingIsCutOnlyByTheUrgentOnes) {
    auto* dog = Pet(kTypeDog);
    dog->drives[kDriveAge].SetVal(40);
    // For an adult, sound 2 is breed action 495, which this breed turns into 395, played once on
    // layer 0.
    dog->MapAndPlayPetSound(2);
    EXPECT_EQ(Pushes(dog), (std::vector<std::string>{"breed 495", "layered 395 repeat 1 layer 0"}));
    // The rest of the test depends on this: with layer 0 already silent, no sound would have a
    // reason to be dropped.
    ASSERT_GT(dog->GetLayeredFramesRemaining(0), 0);
    // Not even the breed is asked, so the sound is dropped before it is mapped. The types are
    // chosen next to the urgent ones: 10 is dropped but 11 cuts in, and 17 and 25 are the
    // neighbours of 18 and 24.
    for (PetSoundType dropped : {2, 10, 17, 25, 51}) {
        dog->calls.clear();
        dog->MapAndPlayPetSound(dropped);
        EXPECT_TRUE(Pushes(dog).empty()) << dropped;
    }
    for (PetSoundType urgent : {1, 11, 18, 24, 26}) {
        dog->calls.clear();
        dog->MapAndPlayPetSound(urgent);
        // The expected numbers follow from the adult mapping less the breed's 100: urgent sound 11
        // asks for breed action 504 and layers 404.
        const std::string layered = "layered " + std::to_string(393 + urgent) + " repeat 1 layer 0";
        EXPECT_EQ(Pushes(dog),
                  (std::vector<std::string>{"breed " + std::to_string(493 + urgent), layered}))
            << urgent;
    }
}

TEST_F(ActionLayer, OnlyCatsPurrAndEachPurrStartsAndStopsOnce) {
    auto* cat = Pet(kTypeCat);
    // Entries 489 and 492 of the cat's table start and stop the purr. Both are read from the
    // table, so the test holds whatever actions the pack names.
    const std::string start =
        "layered " + std::to_string((*cat->actionTable)[489]) + " repeat 1 layer 0";
    const std::string stop =
        "layered " + std::to_string((*cat->actionTable)[492]) + " repeat 1 layer 0";
    cat->SetPurring(1);
    cat->SetPurring(1);
    // Going from 1 to 2 changes the stored level but pushes nothing; a push happens on the way
    // from silent to purring and back.
    cat->SetPurring(2);
    EXPECT_EQ(Pushes(cat), std::vector<std::string>{start});
    EXPECT_EQ(cat->purrLevel, 2);
    cat->SetPurring(0);
    cat->SetPurring(0);
    EXPECT_EQ(Pushes(cat), (std::vector<std::string>{start, stop}));
    EXPECT_EQ(cat->purrLevel, 0);

    auto* dog = Pet(kTypeDog);
    dog->SetPurring(1);
    dog->SetPurring(0);
    // A dog ignores the request altogether: no push, and the level stays at 0.
    EXPECT_TRUE(Pushes(dog).empty());
    EXPECT_EQ(dog->purrLevel, 0);
}

TEST_F(ActionLayer, TalkingPairsListeningAndDistances) {
    auto* dog = Pet(kTypeDog);
    for (UAction talk = 270; talk <= 320; ++talk) {
        // The talks are the even numbers from 278 to 316, each followed by its listening script:
        // 278 gives 279. Odd numbers and those outside the range give 0.
        const bool talking = talk >= 278 && talk <= 316 && talk % 2 == 0;
        EXPECT_EQ(dog->GetDefaultListenScriptFromTalk(talk), talking ? talk + 1 : 0) << talk;
    }
    // The last three entries, 278, 316 and 0, share the answer 100, which is also what a number
    // that is no talk gets. The two closest talks, 280 and 304, have a further effect that the
    // next test checks.
    const std::map<UAction, int> distances = {
        {280, 0},  {304, -2}, {282, 20}, {284, 20}, {298, 20}, {300, 20},  {306, 20},  {308, 20},
        {314, 20}, {290, 50}, {296, 50}, {310, 50}, {312, 50}, {278, 100}, {316, 100}, {0, 100}};
    for (auto [talk, distance] : distances)
        EXPECT_EQ(dog->GetMaltoDistanceReq(talk), distance) << talk;
    // Every number below 120 is tried, so a posture wrongly added to the four is caught as well as
    // one missing.
    for (int n = 0; n < 120; ++n)
        EXPECT_EQ(dog->IsThisADogLieDownNeutral(n), n == 8 || n == 25 || n == 89 || n == 90) << n;
}

TEST_F(ActionLayer, TheCloseTalksDropWhatThePetHolds) {
    auto* dog = Pet(kTypeDog);
    for (UAction talk : {280, 304}) {
        // A new toy for each talk, since the one before has been let go.
        auto* toy = world.AddToy("Ball", XTRect<int>(380, 380, 400, 400), {});
        dog->AttachSprite(toy, dog->MapFromUBall(3), 0, 0, nullptr, true);
        // Without a toy held at this point, the check after the call would pass for no reason.
        ASSERT_EQ(dog->GetControlSprite(), toy);
        // The distance is ignored here; what matters is that asking for it makes the pet let go of
        // what it holds. Code that calls this must expect that change.
        dog->GetMaltoDistanceReq(talk);
        EXPECT_EQ(dog->GetControlSprite(), nullptr) << talk;
    }
}

// ---- the voice -----------------------------------------------------------------------------

namespace {

// A pet whose feelings a case sets, recording the eyes it makes and the sound it chooses.
class VoiceBreed : public TestBreedSprite {
public:
    // Testing with contains first keeps the map as the case set it, where indexing alone would
    // insert a zero for each feeling asked about.
    int GetEmotionValueTowardsSprite(EmotionName name, OrboSprite*) override {
        return feelings.contains(name) ? feelings[name] : 0;
    }
    RelationshipName GetRelationshipTowardsPet(OrboSprite*) override {
        Record("relationship");
        return relationship;
    }
    // Returns a pointer to the pet's own member with just the liking filled in, so the answer
    // stays valid as long as the pet does.
    AttitudeType* GetAttitudeTowardsSprite(OrboSprite*, vlbool) override {
        Record("attitude");
        attitude.like = like;
        return &attitude;
    }
    // The arguments are recorded and otherwise ignored; the answer is the fixed limit of 30
    // against which the cases set their energy.
    int MapBiorhythmToRange(PetBiorhythm drive, int from, int to) override {
        Record("range " + std::to_string(drive) + " " + std::to_string(from) + " " +
               std::to_string(to));
        return tired;
    }
    vlbool AmIAParentToYou(OrboSprite*) override { return parent; }
    vlbool AmIAChildToYou(OrboSprite*) override { return false; }
    // Replaces the mapping and playing, so the test sees the chosen sound type itself, and a sound
    // still playing from an earlier choice cannot suppress it.
    void MapAndPlayPetSound(PetSoundType type) override { Record("sound " + std::to_string(type)); }
    void EyesSad() override { Record("eyes sad"); }
    void EyesTired() override { Record("eyes tired"); }
    void EyesMean() override { Record("eyes mean"); }
    void EyesNormal() override { Record("eyes normal"); }

    std::map<EmotionName, int> feelings;
    RelationshipName relationship = kRelationshipNeutral;
    int like = 50;
    int tired = 30;
    bool parent = false;
    AttitudeType attitude;
};

enum class Towards { nothing, toy, pet };

} // namespace

TEST_F(ActionLayer, TheVoiceTakesTheFirstFeelingThatApplies) {
    // A feeling counts from 51: sad at 51 acts, at 50 it does not. With the limit at 30, energy 29
    // is tired outright, while 39 is tired if a draw falls below 50, so 49 passes and 50 fails. A
    // tired pet then yawns on a draw below 10. Liking 24 counts as dislike, and 100 as love where
    // 99 does not.
    const struct {
        const char* what;
        EType kind;
        std::map<EmotionName, int> feelings;
        int energy;
        Towards towards;
        // Matters just for a pet that is not the speaker's child; the other cases leave it as {}.
        RelationshipName relationship;
        int like;
        bool parent;
        // Taken in order, the last one picking the sound within the chosen mood. "Nearly tired, by
        // chance" uses three: 49 makes it tired, 10 rules out the yawn and 2 picks sound 25.
        std::vector<int> draws;
        std::string eyes; // "" for none
        int sound;
    } cases[] = {
        {"afraid",
         kTypeDog,
         {{kEmotionFear, 51}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {1},
         "eyes sad",
         40},
        {"afraid cat",
         kTypeCat,
         {{kEmotionFear, 51}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {1},
         "eyes sad",
         51},
        {"terrified of a pet",
         kTypeDog,
         {},
         80,
         Towards::pet,
         kRelationshipTerrified,
         50,
         false,
         {0},
         "eyes sad",
         16},
        {"tired", kTypeDog, {}, 29, Towards::nothing, {}, 50, false, {50, 2}, "eyes tired", 36},
        {"tired and yawning",
         kTypeDog,
         {},
         29,
         Towards::nothing,
         {},
         50,
         false,
         {9},
         "eyes tired",
         17},
        {"nearly tired, by chance",
         kTypeCat,
         {},
         39,
         Towards::nothing,
         {},
         50,
         false,
         {49, 10, 2},
         "eyes tired",
         25},
        {"nearly tired, but not",
         kTypeDog,
         {},
         39,
         Towards::nothing,
         {},
         50,
         false,
         {50, 1},
         "",
         22},
        {"sad",
         kTypeDog,
         {{kEmotionSad, 51}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {0},
         "eyes sad",
         45},
        {"only a little sad",
         kTypeDog,
         {{kEmotionSad, 50}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {0},
         "",
         21},
        {"jealous",
         kTypeDog,
         {{kEmotionJealous, 51}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {1},
         "eyes mean",
         5},
        {"jealous cat",
         kTypeCat,
         {{kEmotionJealous, 51}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {2},
         "eyes mean",
         48},
        {"angry",
         kTypeDog,
         {{kEmotionAnger, 51}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {0},
         "eyes mean",
         19},
        {"an enemy",
         kTypeDog,
         {},
         80,
         Towards::pet,
         kRelationshipEnemy,
         50,
         false,
         {1},
         "eyes mean",
         42},
        {"a toy it dislikes", kTypeDog, {}, 80, Towards::toy, {}, 24, false, {1}, "eyes mean", 42},
        {"its child, disliked",
         kTypeDog,
         {},
         80,
         Towards::pet,
         kRelationshipBuddy,
         24,
         true,
         {0},
         "eyes mean",
         19},
        {"happy",
         kTypeDog,
         {{kEmotionHappy, 51}},
         80,
         Towards::nothing,
         {},
         50,
         false,
         {1},
         "eyes normal",
         41},
        {"a buddy",
         kTypeCat,
         {},
         80,
         Towards::pet,
         kRelationshipBuddy,
         50,
         false,
         {0},
         "eyes normal",
         22},
        {"a toy it loves", kTypeCat, {}, 80, Towards::toy, {}, 100, false, {1}, "eyes normal", 21},
        {"nothing much", kTypeCat, {}, 80, Towards::toy, {}, 99, false, {0}, "", 21},
    };
    for (const auto& c : cases) {
        auto* pet = Pet<VoiceBreed>(c.kind);
        pet->feelings = c.feelings;
        pet->drives[kDriveEnergy].SetVal(c.energy);
        pet->relationship = c.relationship;
        pet->like = c.like;
        pet->parent = c.parent;
        OrboSprite* towards = nullptr;
        if (c.towards == Towards::toy)
            towards = world.AddToy("Ball", XTRect<int>(0, 0, 10, 10), {});
        else if (c.towards == Towards::pet)
            towards = world.AddPet(kTypeDog, "Other", XTPoint<int>(600, 400));
        // Done after the other pet or toy is added, so anything recorded during the set-up is left
        // out of the comparison.
        pet->calls.clear();
        // Draws left over from a case that failed would otherwise be handed to this one and upset
        // it too.
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        pet->MakeVocalSound(towards);
        // A draw left over means the choice took a shorter path than the case describes, even if
        // the sound happens to match.
        EXPECT_EQ(platform::QueuedRandResults(), 0) << c.what;
        // The questions come before the ladder is climbed, so this entry is expected even for a
        // pet that turns out to be afraid.
        std::vector<std::string> expected = {"range 6 40 20"};
        // Another pet is judged by relationship, but a toy or the speaker's own child by attitude.
        // That is why the disliked child is met with mean eyes although its relationship says
        // buddy. Either question comes ahead of the energy range.
        if (c.towards == Towards::pet && !c.parent)
            expected.insert(expected.begin(), "relationship");
        else if (c.towards != Towards::nothing)
            expected.insert(expected.begin(), "attitude");
        if (!c.eyes.empty())
            expected.push_back(c.eyes);
        expected.push_back("sound " + std::to_string(c.sound));
        // The full list is compared, so an extra question, a second pair of eyes or a changed
        // order fails as well.
        EXPECT_EQ(pet->calls, expected) << c.what;
    }
}

TEST_F(ActionLayer, AFullMouthMakesNoSound) {
    auto* pet = Pet<VoiceBreed>(kTypeDog);
    auto* toy = world.AddToy("Ball", XTRect<int>(380, 380, 400, 400), {});
    // Index 3 maps to a ball at the mouth, 51 on a dog.
    pet->AttachSprite(toy, pet->MapFromUBall(3), 0, 0, nullptr, true);
    pet->calls.clear();
    pet->MakeVocalSound(nullptr);
    // Nothing at all is recorded: the mouth is checked before any feeling is asked about.
    EXPECT_TRUE(pet->calls.empty());

    // Held in the paws the mouth is free.
    pet->AttachSprite(toy, pet->MapFromUBall(20), 0, 0, nullptr, true);
    pet->MakeVocalSound(nullptr);
    // No draws are queued here, so which sound comes is left to chance and the test asks just that
    // the pet reacted.
    EXPECT_FALSE(pet->calls.empty());

    // Carrying a young pet by the scruff fills it too.
    pet->DetachSprites();
    auto* young = world.AddPet(kTypeDog, "Pup", XTPoint<int>(600, 400));
    pet->SetPetIAmCarrying(young);
    pet->calls.clear();
    pet->MakeVocalSound(nullptr);
    EXPECT_TRUE(pet->calls.empty());
    pet->SetPetIAmCarrying(nullptr);
}
