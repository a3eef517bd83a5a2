// The breed template as the eight template-only breeds fill it, each pet made through its
// module: the breed actions, a new pet's personality, first likings and relationships, the
// choice between competing goals, resting eyelids, posture layers, fearlessness and the
// clump of fur.

#include "creature/Fudger.h"
#include "engine/CShlGlobals.h"
#include "engine/KiboInfo.h"
#include "platform/Chance.h"
#include "platform/testing/FakeClock.h"
#include "playpen/CursorSprite.h"
#include "tests/breeds/BreedWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Reads integers until extraction fails, at the end of the text or at the first word that isn't a
// number. Any run of spaces separates them, so the uneven gaps in the tables below do no harm.
std::vector<int> Numbers(const char* text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (int n; in >> n;)
        out.push_back(n);
    return out;
}

// Each test gets a world of its own, but within a test the cases for one breed share one pet. A
// case therefore has to set every field, drive and attitude it depends on, because the case before
// it may have changed them.
class BreedTemplate : public ::testing::Test {
protected:
    // The queue of forced results lives outside the fixture, so leftovers would otherwise feed the
    // next test's draws.
    ~BreedTemplate() override { platform::ClearQueuedRandResults(); }

    PetSprite* Pet(const char* breed) {
        // A reference into the map: the first call for a breed inserts a null entry and fills it
        // through this name, and later calls find the same pet.
        PetSprite*& pet = itsPets[breed];
        if (!pet) {
            pet = world.Make(breed);
            EXPECT_NE(pet, nullptr) << breed;
            // No favourite lifts a liking unless a case asks for it.
            pet->kiboInfo.favoriteColor = -5;
            pet->kiboInfo.favoriteMaterial = -5;
        }
        return pet;
    }

    BreedWorld world;

private:
    // Keyed by breed name; the map only remembers the pets and never deletes one.
    std::map<std::string, PetSprite*> itsPets;
};

// ---- the breed action tables --------------------------------------------------------------

TEST_F(BreedTemplate, MapsTheBreedActionsAsTheSpeciesBase) {
    // Actions 494 to 596 of the dog base and the cat base, in order.
    const std::vector<int> dog =
        Numbers("432 433 434 435 436 589 442 443 446 447  449 450 909 910 451 452 454 455 456 462 "
                "458 459 466 467 461 469 790 792 793 794  795 1367 801 802 805 806 808 809 911 912 "
                "811 812 814 816 817 823 819 820 827 828  822 830 437 438 439 440 441 550 444 445 "
                "771 773 772 774 448 453 457 460 463 464  465 1357 468 796 797 798 799 800 840 803 "
                "804 1368 1369 1370 1371 807 813 818 821 824  825 826 1358 829 -1 -1 -1 -1 -1 -1 "
                "-1 -1 1359");
    // The cat table is built in three pieces: 52 values for actions 494 to 545, a run of -1, and 9
    // values for 588 to 596.
    std::string catText =
        "1013 1020 1005 1013 1036 1026 1044 1015 1020 1020  1022 1024 1026 1026 1044 1031 1032 "
        "1042 1038 1035  1039 1040 1020 1043 1041 1027 1013 1020 1047 1013  1055 1026 1063 1050 "
        "1020 1020 1022 1024 1026 1026  1063 1052 1032 1061 1057 1054 1058 1059 1020 1062  "
        "1060 1027 ";
    // Actions 546 to 587 map to nothing for a cat: 42 entries, and 52 + 42 + 9 makes the 103
    // checked below.
    for (int i = 546; i <= 587; ++i)
        catText += "-1 ";
    catText += "1012 1017 1037 1045 1012 1017 1037 1064 1410";
    const std::vector<int> cat = Numbers(catText.c_str());
    // 596 - 494 + 1 = 103. The sizes are asserted before the loop because it indexes the tables
    // without a bounds check.
    ASSERT_EQ(dog.size(), 103u);
    ASSERT_EQ(cat.size(), 103u);
    for (const BreedCase& breed : kBreeds) {
        PetSprite* pet = world.MakeBreedPet(breed.module, "Test");
        ASSERT_NE(pet, nullptr) << breed.module;
        const std::vector<int>& base = breed.cat ? cat : dog;
        for (int action = 494; action <= 596; ++action)
            EXPECT_EQ(pet->MapBreedUAction(action), base[static_cast<size_t>(action - 494)])
                << breed.module << " action " << action;
        // The neighbours just outside the range must give -1, the same answer as an unmapped
        // action within it.
        EXPECT_EQ(pet->MapBreedUAction(493), -1) << breed.module;
        EXPECT_EQ(pet->MapBreedUAction(597), -1) << breed.module;
    }
}

// ---- a new pet's personality ---------------------------------------------------------------

struct Trait {
    // Both ends are inclusive and both have to turn up over the draws, so {100, 100} demands
    // exactly 100 every time.
    int low, high;
    // When zero or more, the range is ignored: the trait is either 0 or 100, and this is the
    // percentage of 100s. {0, 0, 20} means 100 in a fifth of the draws.
    int chanceOf100 = -1;
};

// What one breed's personality draw may produce. The traits stand in the order of the record's own
// trait array, as the test compares them index by index.
struct PersonalityCase {
    const char* breed;
    Trait traits[8];
    // The chance, in percent, that the draw sets the two neglect thresholds, then the inclusive
    // ranges they fall in. The ranges matter only when the thresholds are set, so a breed with
    // chance 0 has zeros there.
    int neglectChance, showLow, showHigh, runLow, runHigh;
    // The percentage of draws that set the finickiness pair; 0 for a breed that leaves it alone.
    int finickiness;
};

// In the first five rows the last trait is a chance of 100; in the last three, the dogs, it is
// fixed at 100.
const PersonalityCase kPersonalities[] = {
    {"Tuxling",
     {{90, 100}, {90, 100}, {90, 100}, {0, 20}, {0, 100}, {80, 100}, {0, 100}, {0, 0, 20}},
     90,
     50,
     70,
     100,
     100,
     0},
    {"Cuivrette",
     {{90, 100}, {0, 10}, {0, 10}, {80, 100}, {0, 30}, {90, 100}, {0, 20}, {0, 0, 5}},
     90,
     30,
     50,
     70,
     100,
     10},
    {"Persan",
     {{0, 10}, {0, 10}, {0, 10}, {0, 30}, {0, 100}, {0, 20}, {0, 20}, {0, 0, 10}},
     90,
     10,
     30,
     100,
     100,
     20},
    {"Calicot",
     {{90, 100}, {0, 10}, {0, 10}, {0, 30}, {0, 100}, {70, 100}, {0, 100}, {0, 0, 50}},
     0,
     0,
     0,
     0,
     0,
     10},
    {"Siamois",
     {{0, 20}, {90, 100}, {90, 100}, {0, 30}, {0, 100}, {0, 100}, {0, 30}, {0, 0, 5}},
     90,
     50,
     60,
     80,
     100,
     10},
    {"Corniaud",
     {{90, 100}, {0, 10}, {0, 10}, {10, 40}, {0, 25}, {25, 75}, {90, 100}, {100, 100}},
     0,
     0,
     0,
     0,
     0,
     0},
    {"Bulldog",
     {{0, 25}, {75, 100}, {90, 100}, {0, 10}, {0, 100}, {0, 25}, {10, 40}, {100, 100}},
     90,
     50,
     70,
     100,
     100,
     0},
    {"Talloway",
     {{0, 25}, {10, 40}, {0, 10}, {0, 10}, {0, 100}, {10, 40}, {10, 40}, {100, 100}},
     0,
     0,
     0,
     0,
     0,
     0},
};

// A share of n draws near a percentage: four standard deviations and a point.
void ExpectRate(int hits, int n, int percent, const std::string& what) {
    const double p = percent / 100.0;
    // For 50 percent of 2000 draws this is 4 * 0.0112 + 0.01, about 0.055, so roughly 891 to 1109
    // hits pass. The added point keeps some room at 0 percent, where the deviation itself is zero.
    const double spread = 4 * std::sqrt(p * (1 - p) / n) + 0.01;
    EXPECT_NEAR(static_cast<double>(hits) / n, p, spread) << what;
}

// Draws each breed's personality 2000 times. Every draw is checked against the ranges at once,
// while the chances can only be judged at the end, from the counts gathered on the way.
TEST_F(BreedTemplate, DrawsTraitsThresholdsAndFinickinessWithinTheBreedsRanges) {
    constexpr int kDraws = 2000;
    // Lies outside every range expected below, so a field that still holds it after a draw was not
    // written.
    constexpr int kUnset = -7;
    for (const PersonalityCase& c : kPersonalities) {
        PetSprite* pet = Pet(c.breed);
        KiboInfo& record = pet->kiboInfo;
        int hundreds[8] = {};
        int neglectSet = 0, finickySet = 0, finickyOne = 0;
        std::set<int> seen[8];
        for (int draw = 0; draw < kDraws; ++draw) {
            // Seeds 1 to 2000 give each round its own fixed start, so a failing round can be
            // repeated without the ones before it.
            XSRand(static_cast<unsigned>(draw + 1));
            // The marks go back before every draw; otherwise values from an earlier round would
            // count as set in this one.
            record.ShowNeglectThreshold = record.RunawayThreshold = kUnset;
            record.foodFinickiness = record.foodFinickinessThreshold = kUnset;
            pet->InitPersonalityBiorhythms();
            for (int i = 0; i < 8; ++i) {
                const Trait& t = c.traits[i];
                const int value = record.traits[i];
                seen[i].insert(value);
                if (t.chanceOf100 >= 0) {
                    ASSERT_TRUE(value == 0 || value == 100) << c.breed << " trait " << i;
                    // The comparison adds 1 for a 100 and 0 for a 0, which gives the hits for the
                    // rate check.
                    hundreds[i] += value == 100;
                } else {
                    ASSERT_GE(value, t.low) << c.breed << " trait " << i;
                    ASSERT_LE(value, t.high) << c.breed << " trait " << i;
                }
            }
            // Both thresholds come from one draw of the chance.
            const bool show = record.ShowNeglectThreshold != kUnset;
            ASSERT_EQ(show, record.RunawayThreshold != kUnset) << c.breed;
            if (show) {
                ++neglectSet;
                EXPECT_GE(record.ShowNeglectThreshold, c.showLow) << c.breed;
                EXPECT_LE(record.ShowNeglectThreshold, c.showHigh) << c.breed;
                EXPECT_GE(record.RunawayThreshold, c.runLow) << c.breed;
                EXPECT_LE(record.RunawayThreshold, c.runHigh) << c.breed;
            }
            const bool finicky = record.foodFinickiness != kUnset;
            // Finickiness and its threshold are written together or not at all, like the neglect
            // pair.
            ASSERT_EQ(finicky, record.foodFinickinessThreshold != kUnset) << c.breed;
            if (finicky) {
                ++finickySet;
                const int threshold = record.foodFinickinessThreshold;
                // The threshold is either 5 or from 10 to 30; 6 to 9 must not occur.
                EXPECT_TRUE(threshold == 5 || (threshold >= 10 && threshold <= 30)) << threshold;
                EXPECT_GE(record.foodFinickiness, 1);
                EXPECT_LE(record.foodFinickiness, 4);
                finickyOne += record.foodFinickiness == 1;
            }
        }
        for (int i = 0; i < 8; ++i) {
            // Reaching both ends is a fair demand at this number of draws: with even draws over 0
            // to 100, one given end stays unseen in all 2000 about twice in a billion.
            const Trait& t = c.traits[i];
            if (t.chanceOf100 >= 0) {
                ExpectRate(hundreds[i], kDraws, t.chanceOf100,
                           std::string(c.breed) + " trait " + std::to_string(i));
            } else {
                // Both ends are reached.
                EXPECT_TRUE(seen[i].count(t.low) && seen[i].count(t.high))
                    << c.breed << " trait " << i;
            }
        }
        ExpectRate(neglectSet, kDraws, c.neglectChance, std::string(c.breed) + " neglect");
        ExpectRate(finickySet, kDraws, c.finickiness, std::string(c.breed) + " finickiness");
        // A breed that is never finicky would otherwise divide by zero here. Chances of 10 and 20
        // percent give about 200 and 400 finicky draws, well past the limit.
        if (finickySet > 100)
            ExpectRate(finickyOne, finickySet, 90, std::string(c.breed) + " finickiness 1");
    }
}

// A breed whose personality draws a finickiness pair and a behaviour memory set-up that
// writes the pet class's own pair.
class FinickyBreed : public TestBreedSprite {
public:
    // The two overrides write different pairs, so the values left on the finished pet tell which
    // of them prevailed.
    void InitPersonalityBiorhythms() override {
        kiboInfo.foodFinickiness = 3;
        kiboInfo.foodFinickinessThreshold = 7;
    }
    // 0 and 101 are also what the plain breed ends with below, so this override imitates the
    // normal set-up.
    void InitGeneralBehaviorMemory() override {
        kiboInfo.foodFinickiness = 0;
        kiboInfo.foodFinickinessThreshold = 101;
    }
};

TEST_F(BreedTemplate, ABreedsFinickinessSurvivesTheBehaviourMemorysSetUp) {
    PetSprite* finicky = world.MakePetOnly<FinickyBreed>(kTypeCat, "Fussy");
    // Had the memory set-up had the last word, these would read 0 and 101.
    EXPECT_EQ(finicky->kiboInfo.foodFinickiness, 3);
    EXPECT_EQ(finicky->kiboInfo.foodFinickinessThreshold, 7);
    // A breed that draws none keeps the pet class's pair.
    PetSprite* plain = world.MakePetOnly<TestBreedSprite>(kTypeCat, "Plain");
    EXPECT_EQ(plain->kiboInfo.foodFinickiness, 0);
    EXPECT_EQ(plain->kiboInfo.foodFinickinessThreshold, 101);
}

// ---- first likings of toys -------------------------------------------------------------------

struct ToyCase {
    // One toy shown to one breed with the random results fixed in advance, so that the liking can
    // be stated exactly.
    const char* name;
    const char* breed;
    // Pairs of adjective number and value. In the cases below adjective 1 is the toy's kind, 4 its
    // colour and 5 its material.
    Adjectives adjectives;
    std::vector<int> draws; // the generator's next results
    // Stays at 50 when no rule applies or a rule's chance misses.
    int like;
    int drawsLeft = 0;    // of those, not drawn
    bool trained = false; // the pet's trained drive at 100
};

// rand2(90, 100) gives 90 + r % 11, rand2(80, 90) 80 + r % 11, rand2(80, 100) 80 + r % 21; a
// chance hits when r % 100 is below it.
const ToyCase kToyCases[] = {
    {"a later rule overrides an earlier one", "Tuxling", {{1, 6}, {8, 60}}, {5, 3}, 83},
    {"a chance rule that hits", "Tuxling", {{1, 1}}, {24, 7}, 87},
    {"a chance rule that misses draws no liking", "Tuxling", {{1, 1}}, {25, 99}, 50, 1},
    {"a chance is drawn only when the rest holds", "Tuxling", {{1, 2}}, {0}, 50, 1},
    {"C2: material 2 with 21 and 22", "Tuxling", {{5, 2}, {21, 75}, {22, 1}}, {4}, 94},
    {"C2: 21 not above 74", "Tuxling", {{5, 2}, {21, 74}, {22, 1}}, {4}, 50, 1},
    {"T: a trained pet likes adjective 28", "Tuxling", {{28, 50}}, {4}, 94, 0, true},
    {"T: only a fully trained pet", "Tuxling", {{28, 50}}, {4}, 50, 1},
    {"T: 21 and 22 for a trained pet", "Cuivrette", {{21, 75}, {22, 1}}, {1}, 91, 0, true},
    {"C3: adjective 15, then material 15", "Cuivrette", {{15, 1}, {5, 15}}, {0, 10}, 100},
    {"C3: kind 1 without a chance", "Cuivrette", {{1, 1}}, {3}, 83},
    {"C4: 27, 21 and 22", "Calicot", {{27, 50}, {21, 75}, {22, 1}}, {2}, 92},
    {"C4: 27 below 50", "Calicot", {{27, 49}, {21, 75}, {22, 1}}, {2}, 50, 1},
    {"C4: kind 6", "Calicot", {{1, 6}}, {7}, 97},
    {"C5: adjective 9 or 8", "Persan", {{9, 50}}, {1}, 91},
    {"C5: adjective 8 or 9", "Persan", {{8, 50}}, {1}, 91},
    {"C5: 6 and 19 both above 74", "Persan", {{6, 75}, {19, 74}}, {1}, 50, 1},
    {"C5: kind 12", "Persan", {{1, 12}}, {9}, 99},
    {"C6: kind 13 or 14", "Siamois", {{1, 14}}, {6}, 96},
    {"C6: adjective 26", "Siamois", {{26, 1}}, {3}, 93},
    {"D1: 28, then 8", "Corniaud", {{28, 50}, {8, 50}}, {10, 0}, 80},
    {"D1: kind 1 at half chance", "Corniaud", {{1, 1}}, {49, 20}, 100},
    {"D1: kind 1 missing its chance", "Corniaud", {{1, 1}}, {50, 20}, 50, 1},
    {"D2: material 3", "Bulldog", {{5, 3}}, {0}, 90},
    {"D2: adjective 17", "Bulldog", {{17, 50}}, {5}, 95},
    {"D4: kind 3 of material 6", "Talloway", {{1, 3}, {5, 6}}, {3}, 50, 1},
    {"D4: kind 3 of another material", "Talloway", {{1, 3}, {5, 5}}, {3}, 93},
    {"D4: adjective 16", "Talloway", {{16, 50}}, {1}, 91},
    {"the favourite colour lifts a plain liking", "Talloway", {{4, 7}}, {8}, 98},
    {"the favourite colour after a rule of 90 or more", "Talloway", {{4, 7}, {16, 50}}, {0}, 100},
    {"the favourite material lifts a rule's 80s", "Corniaud", {{5, 21}, {8, 50}}, {3, 2}, 92},
};

// The queued results make each rule's sum exact. In the first case the second draw, 3, gives 80 +
// 3 = 83 and replaces what the first rule drew. In the last case the rule gives 80 + 3 = 83, and
// the favourite material then draws 90 + 2 = 92.
TEST_F(BreedTemplate, FirstLikingsOfToysFollowTheBreedsRules) {
    for (const ToyCase& c : kToyCases) {
        PetSprite* pet = Pet(c.breed);
        // Replaces the -5 that Pet sets. Only toys with {4, 7} or {5, 21} match these favourites,
        // so the other cases test the breed's rules alone.
        pet->kiboInfo.favoriteColor = 7;
        pet->kiboInfo.favoriteMaterial = 21;
        // 99 is one short of fully trained, the closest value that must not set off the rules for
        // trained pets.
        pet->drives[kDriveTrained].SetVal(c.trained ? 100 : 99);
        OrboSprite* toy = world.AddToy("Toy", XTRect<int>(500, 600, 520, 620), c.adjectives);
        // Some cases leave a result undrawn on purpose, and it must not become the first draw of
        // the next case.
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        // No expected liking is -1, so a call that leaves the output alone fails.
        int like = -1;
        pet->GetFreshToyAttitude(toy, &like);
        EXPECT_EQ(like, c.like) << c.name;
        // Shows which draws were made, not just the outcome. With {25, 99} the chance takes the 25
        // and misses, and the 99 must still be queued because no liking was drawn.
        EXPECT_EQ(platform::QueuedRandResults(), c.drawsLeft) << c.name;
        world.Delete(toy);
    }
}

// ---- first relationships with pets -----------------------------------------------------------

RelationshipName ByBands(int n, int neutral, int buddy, int enemy) {
    // Each bound is the last number of its band. With 6, 11 and 15, the draws 1 to 6 are neutral,
    // 7 to 11 buddy, 12 to 15 enemy, and 16 terrified.
    return n <= neutral ? kRelationshipNeutral
           : n <= buddy ? kRelationshipBuddy
           : n <= enemy ? kRelationshipEnemy
                        : kRelationshipTerrified;
}

// Goes through all sixteen draws for each pairing instead of sampling, so a band that is off by
// one shows up at its edge.
TEST_F(BreedTemplate, FirstRelationshipsFollowTheBandsForEveryDraw) {
    struct Meeting {
        const char* breed;
        const char* other;
        // The upper ends of the bands, as ByBands takes them.
        int neutral, buddy, enemy;
        // Such a breed turns terrified into enemy, so its draw of 16 gives the same result as 15.
        bool neverTerrified;
    };
    const Meeting meetings[] = {
        {"Cuivrette", "Persan", 6, 11, 15, false},  // same species
        {"Cuivrette", "Corniaud", 2, 4, 14, false}, // a cat meets a dog
        {"Corniaud", "Persan", 6, 8, 15, false},    // a dog meets a cat
        {"Talloway", "Corniaud", 6, 11, 15, false}, {"Tuxling", "Persan", 6, 11, 15, true},
        {"Tuxling", "Corniaud", 2, 4, 14, true},    {"Bulldog", "Corniaud", 6, 11, 15, true},
        {"Bulldog", "Persan", 6, 8, 15, true},
    };
    for (const Meeting& m : meetings) {
        // The same pets turn up in several meetings, on either side, so the other's relationship
        // is set anew before it is relied on.
        PetSprite* pet = Pet(m.breed);
        PetSprite* other = Pet(m.other);
        // The other's own relationship is terrified: never mirrored, so every meeting draws.
        other->GetAttitudeTowardsSprite(pet, true)->freshRelationship = kRelationshipTerrified;
        for (int n = 1; n <= 16; ++n) {
            platform::ClearQueuedRandResults();
            // The queue holds the raw result, one below the number the bands use: a raw 0 is n = 1
            // and a raw 15 is n = 16.
            platform::QueueRandResults(std::vector<int>{n - 1});
            RelationshipName expected = ByBands(n, m.neutral, m.buddy, m.enemy);
            if (m.neverTerrified && expected == kRelationshipTerrified)
                expected = kRelationshipEnemy;
            EXPECT_EQ(pet->GetFreshPetAttitude(other), expected)
                << m.breed << " meets " << m.other << " with " << n;
        }
        // Any other relationship of the other is mirrored without a draw.
        other->GetAttitudeTowardsSprite(pet, true)->freshRelationship = kRelationshipBuddy;
        platform::ClearQueuedRandResults();
        // If it were drawn, 15 would give terrified or enemy. A buddy with the result still queued
        // shows that the other's feeling was copied.
        platform::QueueRandResults(std::vector<int>{15});
        EXPECT_EQ(pet->GetFreshPetAttitude(other), kRelationshipBuddy) << m.breed;
        EXPECT_EQ(platform::QueuedRandResults(), 1) << m.breed;
    }
}

// ---- the shared goal preference --------------------------------------------------------------

TEST_F(BreedTemplate, PrefersANewGoalAsTheSharedRulesSay) {
    // Puts a new goal against the current one, case by case. True means that the pet would drop
    // the old goal for the new.
    PetSprite* pet = Pet("Corniaud");
    OrboSprite* cursor = world.cursor;
    OrboSprite* a = world.AddToy("A", XTRect<int>(400, 600, 420, 620), {});
    OrboSprite* b = world.AddToy("B", XTRect<int>(600, 600, 620, 620), {});
    // Creates the pet's record of the sprite if there is none and overwrites both values, so
    // nothing carries over from the case before.
    auto attitude = [&](OrboSprite* s, int like, int familiarity) {
        AttitudeType* record = pet->GetAttitudeTowardsSprite(s, true);
        record->like = like;
        record->familiarity = familiarity;
    };
    struct Case {
        const char* name;
        PetGoalName newGoal;
        OrboSprite *newTarget, *newSecond;
        // How often the new goal has been asked for. Together with the cursor as second sprite, 4
        // is enough to win and 3 is not.
        int requests;
        PetGoalName oldGoal;
        OrboSprite *oldTarget, *oldSecond;
        // The pet's feelings for the two toys, set before the question is put. In most cases a
        // belongs to the new goal and b to the old.
        int likeA, familiarityA, likeB, familiarityB;
        std::vector<int> draws;
        bool prefer;
    };
    // Many cases give the losing side the better liking, so that the rule under test and not the
    // liking decides. Where liking does decide, 60 against 40 wins and 40 against 40 keeps the old
    // goal. For the better known toy, 80 against 20, a draw of 19 hits and 20 misses, which puts
    // the chance at 20 in 100.
    const Case cases[] = {
        {"the same goal",
         kGoalChewOnSprite,
         a,
         a,
         9,
         kGoalChewOnSprite,
         a,
         a,
         90,
         0,
         10,
         0,
         {},
         false},
        {"no old goal", kGoalPlayFetch, a, a, 0, kGoalNone, b, b, 90, 0, 10, 0, {}, false},
        {"an old goal without a second sprite",
         kGoalPlayFetch,
         a,
         a,
         0,
         kGoalChewOnSprite,
         b,
         nullptr,
         90,
         0,
         10,
         0,
         {},
         false},
        {"asked for more than three times by the cursor",
         kGoalChewOnSprite,
         a,
         cursor,
         4,
         kGoalGreetUser,
         b,
         b,
         0,
         0,
         90,
         0,
         {},
         true},
        {"asked for three times",
         kGoalChewOnSprite,
         a,
         cursor,
         3,
         kGoalGreetUser,
         b,
         b,
         0,
         0,
         90,
         0,
         {},
         false},
        {"the cursor holds the new first sprite",
         kGoalChewOnSprite,
         cursor,
         a,
         0,
         kGoalGreetUser,
         b,
         b,
         0,
         0,
         90,
         0,
         {},
         true},
        {"greeting the user is kept",
         kGoalPlayFetch,
         a,
         a,
         0,
         kGoalGreetUser,
         b,
         b,
         100,
         100,
         0,
         0,
         {},
         false},
        {"far better known, and the chance hits",
         kGoalChewOnSprite,
         a,
         a,
         0,
         kGoalChewOnSprite,
         b,
         b,
         0,
         80,
         90,
         20,
         {19},
         true},
        {"far better known, and the chance misses",
         kGoalChewOnSprite,
         a,
         a,
         0,
         kGoalChewOnSprite,
         b,
         b,
         0,
         80,
         90,
         20,
         {20},
         false},
        {"fetching always wins",
         kGoalPlayFetch,
         a,
         a,
         0,
         kGoalChewOnSprite,
         b,
         b,
         0,
         0,
         90,
         0,
         {},
         true},
        {"sleeping together always wins",
         kGoalSleepTogether,
         a,
         a,
         0,
         kGoalChewOnSprite,
         b,
         b,
         0,
         0,
         90,
         0,
         {},
         true},
        {"following another sprite is weighed",
         kGoalFollowSprite,
         a,
         a,
         0,
         kGoalChewOnSprite,
         b,
         b,
         0,
         0,
         90,
         0,
         {},
         false},
        {"the thing liked more",
         kGoalChewOnSprite,
         a,
         a,
         0,
         kGoalBurySprite,
         b,
         b,
         60,
         0,
         40,
         0,
         {},
         true},
        {"the thing liked as much",
         kGoalChewOnSprite,
         a,
         a,
         0,
         kGoalBurySprite,
         b,
         b,
         40,
         0,
         40,
         0,
         {},
         false},
    };
    for (const Case& c : cases) {
        attitude(a, c.likeA, c.familiarityA);
        attitude(b, c.likeB, c.familiarityB);
        platform::ClearQueuedRandResults();
        platform::QueueRandResults(c.draws);
        EXPECT_EQ(pet->WouldIRatherBeDoing(c.newGoal, c.newTarget, c.newSecond, c.requests,
                                           c.oldGoal, c.oldTarget, c.oldSecond),
                  c.prefer)
            << c.name;
        // This tells something only in the two cases that queue a result: there the chance must
        // really have been drawn.
        EXPECT_EQ(platform::QueuedRandResults(), 0) << c.name;
    }
}

// ---- eyelids, posture, fear ------------------------------------------------------------------

struct Lids {
    // Right before left, closure before tilt; the expected values and LidAims both fill the fields
    // by position.
    int rightClosure, leftClosure, rightTilt, leftTilt;
    bool operator==(const Lids&) const = default;
};

// Reads what the eyelids are heading for, not where they are now, so the test needs no frames
// between the call and the check.
Lids LidAims(PetSprite* pet) {
    return {pet->GetFudger(FudgerId::rEyelidHeight).GetTarget(),
            pet->GetFudger(FudgerId::lEyelidHeight).GetTarget(),
            pet->GetFudger(FudgerId::rEyelidTilt).GetTarget(),
            pet->GetFudger(FudgerId::lEyelidTilt).GetTarget()};
}

// Six breeds have one fixed resting position, with both lids alike; the other two are checked by
// range and by variety.
TEST_F(BreedTemplate, EyelidsRestAsTheBreedHoldsThem) {
    const std::pair<const char*, Lids> fixed[] = {
        {"Tuxling", {32, 32, -8, -8}}, {"Cuivrette", {16, 16, 33, 33}},
        {"Persan", {33, 33, 18, 18}},  {"Siamois", {20, 20, 10, 10}},
        {"Bulldog", {32, 32, -8, -8}}, {"Talloway", {33, 33, 18, 18}},
    };
    for (const auto& [breed, lids] : fixed) {
        Pet(breed)->EyesNormal();
        EXPECT_EQ(LidAims(Pet(breed)), lids) << breed;
    }
    // The Calicot and the Corniaud draw each lid afresh on every call.
    for (const char* breed : {"Calicot", "Corniaud"}) {
        // Holds vectors because a set needs an ordering, and Lids defines only equality.
        std::set<std::vector<int>> seen;
        bool sidesDiffer = false;
        for (int call = 0; call < 40; ++call) {
            Pet(breed)->EyesNormal();
            const Lids lids = LidAims(Pet(breed));
            for (int closure : {lids.rightClosure, lids.leftClosure}) {
                EXPECT_GE(closure, 20);
                EXPECT_LE(closure, 50);
            }
            for (int tilt : {lids.rightTilt, lids.leftTilt}) {
                EXPECT_GE(tilt, 5);
                EXPECT_LE(tilt, 25);
            }
            // One call with unequal sides is enough; it rules out a single draw shared by both
            // lids.
            sidesDiffer = sidesDiffer || lids.rightClosure != lids.leftClosure ||
                          lids.rightTilt != lids.leftTilt;
            seen.insert({lids.rightClosure, lids.leftClosure, lids.rightTilt, lids.leftTilt});
        }
        EXPECT_TRUE(sidesDiffer) << breed;
        // 31 closures and 21 tilts for each lid make 31 * 31 * 21 * 21 = 423801 combinations, so
        // 40 even draws hardly ever repeat. Asking for more than 30 different ones leaves ample
        // room.
        EXPECT_GT(seen.size(), 30u) << breed;
    }
}

// The two answers are separate traits of a breed: Siamois has a posture layer of its own and can
// still be afraid.
TEST_F(BreedTemplate, PostureLayersAndFearlessness) {
    // The posture action first, then whether the breed is never afraid. The two fearless breeds
    // are the ones that never end up terrified in the relationship test.
    const std::map<std::string, std::pair<UAction, bool>> expected = {
        {"Tuxling", {89, true}}, {"Cuivrette", {0, false}}, {"Persan", {0, false}},
        {"Calicot", {0, false}}, {"Siamois", {92, false}},  {"Corniaud", {0, false}},
        {"Bulldog", {89, true}}, {"Talloway", {0, false}},
    };
    for (const auto& [breed, values] : expected) {
        EXPECT_EQ(Pet(breed.c_str())->GetPostureLayerToDo(), values.first) << breed;
        EXPECT_EQ(Pet(breed.c_str())->AmINeverAfraid(), values.second) << breed;
    }
}

// ---- the clump of fur ------------------------------------------------------------------------

// An adopted pet's record with its drives stored, saved minutesAgo.
int16_t AdoptedRecord(int16_t id, int minutesAgo, int64_t now) {
    LoadInfo info{};
    info.InitLoadInfo();
    info.uniqueID = id;
    KiboInfo record;
    for (int32_t& drive : record.drives)
        drive = 50;
    // The time is kept in seconds: 29 minutes away is now - 1740 and 31 minutes is now - 1860, on
    // either side of the 1800 that make half an hour.
    record.timeLeftStage = now - int64_t{minutesAgo} * 60;
    record.modelSeed = 5;
    // The list entry and the record are added as a pair, one to each list, so that their positions
    // stay in step.
    g_ShlGlobals->adoptedList.Append(info);
    g_ShlGlobals->adoptedInfo.push_back(record);
    // Handing the id back lets a call stand directly as the id argument when the pet is made.
    return id;
}

// Compares absences just under and just over the limit with the same cat breed, then checks that
// dogs never get the clump, however long they were away.
TEST_F(BreedTemplate, ARuleBCatRollsForFurOnlyAfterHalfAnHourAway) {
    const int64_t now = world.clock.calendarSeconds;
    // Raised before each use, so every record in the test has an id of its own, from 3501 on.
    int16_t id = 3500;
    int rolledAt31 = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Which of the later pets roll a clump depends on the seed; eight fixed seeds give the
        // chance several tries while the outcome stays repeatable.
        XSRand(seed);
        // Siamois coughs up fur at three pets in four.
        PetSprite* soon = world.Make("Siamois", "Soon", AdoptedRecord(++id, 29, now));
        ASSERT_NE(soon, nullptr);
        EXPECT_EQ(soon->kiboInfo.freshFlag, 0);
        // Must hold for every seed, since no roll at all is allowed after 29 minutes.
        EXPECT_FALSE(soon->furclumpPending) << seed;
        PetSprite* later = world.Make("Siamois", "Later", AdoptedRecord(++id, 31, now));
        rolledAt31 += later->furclumpPending;
        world.Delete(soon);
        world.Delete(later);
    }
    // One hit is enough. At three in four, eight independent rolls would all miss only once in 4^8
    // = 65536.
    EXPECT_GT(rolledAt31, 0);
    // A dog never does, fresh or long away.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        XSRand(seed);
        for (const char* dog : {"Corniaud", "Bulldog", "Talloway"}) {
            EXPECT_FALSE(world.Make(dog, "Fresh")->furclumpPending) << dog;
            // 300 minutes is ten times the limit, so time away can't be what keeps a dog from
            // rolling.
            EXPECT_FALSE(world.Make(dog, "Away", AdoptedRecord(++id, 300, now))->furclumpPending)
                << dog;
        }
    }
}

} // namespace
