// The adjective search with its six comparisons, the best one and the best several, the
// predicates and collections, the holders, and the event broadcast.
#include "platform/Chance.h"
#include "tests/orbo/OrboWorld.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace orbotest {
namespace {

// Places toys, pets and mice on the small stage and asks the query functions about them, comparing
// the pointers and counts that come back with what was placed. A search takes terms as triples of
// adjective, comparison and value, ended by -1; a candidate starts at 100, and a term keeps,
// shifts or rejects that score. Many results rest on stage order, in which a sprite made later
// comes earlier and wins a tie. Array queries are handed slots preset to desktop or null, which
// shows what was written, cleared or left alone.
class Queries : public OrboWorld {
protected:
    // Toys made here share one type and rectangle, so only the adjective values and the stage
    // order can tell them apart in a search.
    TestToy* Valued(int value, int adjective = 10) {
        TestToy* t = Toy();
        t->SetAdjValue(static_cast<EAdj>(adjective), value);
        return t;
    }
};

// A case's score is shown against a reference object, earlier in the stage, that scores a
// known amount: a tie goes to the reference, one point less loses to the case.
TEST_F(Queries, EachComparisonPassesAndScoresAsItsTableSays) {
    struct Case {
        int comparison, term, object;
        int score; // 0: rejected
    };
    // With term 50, comparison 2 allows a distance of 10 and 3 a distance of 20, both taking the
    // distance off: 55 gives 95, 65 gives 85. Comparisons 4 and 5 add the distance: 70 gives 120,
    // 20 gives 130. An unknown comparison such as 9 rejects even an equal value.
    const Case cases[] = {
        {0, 50, 50, 100}, {0, 50, 51, 0},   {1, 50, 51, 100}, {1, 50, 50, 0}, {2, 50, 55, 95},
        {2, 50, 40, 90},  {2, 50, 61, 0},   {3, 50, 65, 85},  {3, 50, 29, 0}, {4, 50, 70, 120},
        {4, 50, 49, 0},   {5, 50, 20, 130}, {5, 50, 51, 0},   {9, 50, 50, 0},
    };
    for (const Case& c : cases) {
        // The type term confines the search to toys, so the desktop, shelf and cursor cannot win.
        // The last term, on adjective 11, moves only the reference; the case's own toy never sets
        // it and must read as 0 there for the ties to hold.
        auto find = [&](int mode) {
            return Get1OrboByAdj(nullptr, kAdjType, 0, kTypeToy, 10, c.comparison, c.term, 11, mode,
                                 0, -1);
        };
        if (c.score == 0) {
            TestToy* t = Valued(c.object);
            EXPECT_EQ(find(4), nullptr) << c.comparison << " " << c.object;
            // Changing the type drops the toy from later searches; it stays on the stage until the
            // fixture ends.
            t->SetAdjValue(kAdjType, kTypeOther);
            continue;
        }
        // The reference scores 100 on the first term and is moved by the second.
        TestToy* t = Valued(c.object);
        // The reference needs a value that passes with exactly 100: the term itself, or one more
        // for comparison 1, which rejects equality. It must be made after the case's toy to stand
        // before it and win the tie.
        TestToy* reference = Valued(c.comparison == 1 ? c.term + 1 : c.term); // first in stage
        const int mode = c.score < 100 ? 3 : 4; // within 20 takes off, at least adds
        const int shift = std::abs(c.score - 100);
        reference->SetAdjValue(static_cast<EAdj>(11), shift);
        EXPECT_EQ(find(mode), reference) << c.comparison << " " << c.object;
        // For 95 the shift goes from 5 to 6 and the reference drops to 94; for 120 it goes from 20
        // to 19 and gives 119. For exactly 100 the shift becomes -1, which fails "at least 0", so
        // the reference is rejected outright.
        reference->SetAdjValue(static_cast<EAdj>(11), c.score < 100 ? shift + 1 : shift - 1);
        EXPECT_EQ(find(mode), t) << c.comparison << " " << c.object;
        reference->SetAdjValue(kAdjType, kTypeOther);
        t->SetAdjValue(kAdjType, kTypeOther);
    }
}

TEST_F(Queries, ComparisonFourNeverBringsBackARejectedObject) {
    TestToy* t = Valued(61);
    t->SetAdjValue(static_cast<EAdj>(11), 500);
    // 61 is 11 away from 50 and so rejected. If rejection were just a score of 0, the second term
    // would lift it to 500 and the toy would be returned. Against 60 the distance is 1 and the toy
    // stays in.
    EXPECT_EQ(Get1OrboByAdj(nullptr, 10, 2, 50, 11, 4, 0, -1), nullptr);
    EXPECT_EQ(Get1OrboByAdj(nullptr, 10, 2, 60, 11, 4, 0, -1), t);
}

TEST_F(Queries, TheBestScoreWinsAndTiesGoToTheFirstInStageOrder) {
    TestToy* a = Valued(40);
    TestToy* b = Valued(48);
    TestToy* c = Valued(52);                             // made last: first in the stage's list
    EXPECT_EQ(Get1OrboByAdj(nullptr, 10, 3, 50, -1), c); // b and c score 98
    EXPECT_EQ(Get1OrboByAdj(nullptr, 10, 4, 0, -1), c);
    // "At most 100" favours the smallest value: 40 scores 160, 48 scores 152 and 52 scores 148.
    EXPECT_EQ(Get1OrboByAdj(nullptr, kAdjType, 0, kTypeToy, 10, 5, 100, -1), a);
    // No terms: every candidate scores 100 and the first in the stage is taken.
    EXPECT_EQ(Get1OrboByAdj(nullptr, -1), c);
    EXPECT_EQ(Get1OrboByAdj(limbo, -1), nullptr); // with a parent, only its kids count
    c->SetParent(limbo);                          // put away: left out without a parent
    EXPECT_EQ(Get1OrboByAdj(nullptr, 10, 4, 0, -1), b);
    EXPECT_EQ(Get1OrboByAdj(limbo, 10, 4, 0, -1), c);
    // The qualified call runs the XSprite version, bypassing any override. A sprite marked for
    // deletion is no longer a candidate, even while it is still on the stage.
    b->XSprite::SetShouldIBeDeleted(true);
    EXPECT_EQ(Get1OrboByAdj(nullptr, 10, 4, 0, -1), a);
}

TEST_F(Queries, SeveralResultsAreTheBestHandedBackShuffled) {
    std::vector<TestToy*> toys;
    for (int v : {10, 50, 20, 40, 30})
        toys.push_back(Valued(v));
    std::set<std::vector<OrboSprite*>> orders;
    for (unsigned seed = 1; seed < 40; ++seed) {
        XSRand(seed);
        OrboSprite* out[4] = {nullptr, nullptr, nullptr, desktop};
        // "At least 25" passes 50, 40 and 30, so three of the four places are filled. The sets
        // compare membership only, since the order depends on the seed.
        ASSERT_EQ(GetNOrboByAdj(nullptr, out, 4, 10, 4, 25, -1), 3);
        std::set<OrboSprite*> got(out, out + 3);
        EXPECT_EQ(got, (std::set<OrboSprite*>{toys[1], toys[3], toys[4]}));
        EXPECT_EQ(out[3], nullptr); // the rest is cleared
        orders.insert(std::vector<OrboSprite*>(out, out + 3));
        OrboSprite* best[3];
        ASSERT_EQ(GetNOrboByAdj(nullptr, best, 2, 10, 4, 0, -1), 2);
        EXPECT_EQ(std::set<OrboSprite*>(best, best + 2), (std::set<OrboSprite*>{toys[1], toys[3]}));
    }
    // Three results have six possible orders; a single order over all 39 seeds would mean that
    // nothing is shuffled.
    EXPECT_GT(orders.size(), 1u);
    OrboSprite* none[2] = {desktop, desktop};
    EXPECT_EQ(GetNOrboByAdj(nullptr, none, 2, 10, 0, 999, -1), 0);
    EXPECT_EQ(none[0], nullptr);
    EXPECT_EQ(none[1], nullptr);
}

TEST_F(Queries, PredicatesReadTheType) {
    TestPet* dog = Pet(kTypeDog);
    TestPet* cat = Pet(kTypeCat);
    TestMouse* mouse = Make<TestMouse>(kTypeMouse, XTRect<int>(0, 0, 5, 5));
    TestToy* toy = Toy();
    EXPECT_TRUE(IsThisAPet(dog) && IsThisAPet(cat) && !IsThisAPet(mouse) && !IsThisAPet(toy));
    EXPECT_TRUE(IsThisADog(dog) && !IsThisADog(cat));
    EXPECT_TRUE(IsThisACat(cat) && !IsThisACat(dog));
    EXPECT_TRUE(IsThisAMse(mouse) && !IsThisAMse(toy));
    EXPECT_FALSE(IsThisAPet(nullptr) || IsThisACat(nullptr) || IsThisADog(nullptr) ||
                 IsThisAMse(nullptr));
    EXPECT_FALSE(GetHeldByCursor(toy));
    toy->SetGrabbing(cursor, nullptr);
    EXPECT_TRUE(GetHeldByCursor(toy));
    EXPECT_EQ(Get1OrboByGrabbing(), toy);
    EXPECT_FALSE(GetHeldByCursor(nullptr));
}

TEST_F(Queries, PutAwayMeansTheParentOrGrandparentIsLimbo) {
    TestPet* dog = Pet(kTypeDog, limbo);
    TestToy* inMouth = Toy();
    inMouth->SetParent(dog);
    TestToy* deeper = Toy();
    deeper->SetParent(inMouth);
    EXPECT_TRUE(AmIOrMyParentInLimbo(dog));
    EXPECT_TRUE(AmIOrMyParentInLimbo(inMouth));
    // The check climbs two levels at most: here limbo is the great-grandparent, too far up to
    // count.
    EXPECT_FALSE(AmIOrMyParentInLimbo(deeper));
    EXPECT_FALSE(AmIOrMyParentInLimbo(Toy()));
    EXPECT_FALSE(AmIOrMyParentInLimbo(nullptr));
}

TEST_F(Queries, PetsComeDogsFirstAndNeverBeyondMax) {
    TestPet* cat = Pet(kTypeCat);
    TestPet* dog = Pet(kTypeDog);
    OrboSprite* one[1];
    // GetAllPets caps its answer at max, so two pets give 1 here. The on-stage queries further
    // down report the full count instead.
    EXPECT_EQ(GetAllPets(nullptr, one, 1), 1);
    EXPECT_EQ(one[0], dog);
    OrboSprite* all[4] = {};
    ASSERT_EQ(GetAllPets(nullptr, all, 4), 2);
    EXPECT_EQ(all[0], dog);
    EXPECT_EQ(all[1], cat);
    EXPECT_EQ(all[2], nullptr);

    TestMouse* mouse = Make<TestMouse>(kTypeMouse, XTRect<int>(0, 0, 5, 5));
    OrboSprite* everyone[6] = {};
    ASSERT_EQ(GetAllPetsAndMice(nullptr, everyone, 6), 3);
    EXPECT_EQ(everyone[2], mouse);
    OrboSprite* mice[2];
    EXPECT_EQ(GetAllMice(nullptr, mice, 2), 1);

    // On stage only after coming out; mice only when out of their hole.
    OrboSprite* out[2] = {};
    EXPECT_EQ(GetAllPetsOnStage(nullptr, out, 2), 0);
    cat->SetOnStage(true);
    EXPECT_EQ(GetAllPetsOnStage(nullptr, out, 2), 1);
    EXPECT_EQ(out[0], cat);
    // They answer how many they found, writing only the places the caller has.
    dog->SetOnStage(true);
    OrboSprite* first[2] = {};
    EXPECT_EQ(GetAllPetsOnStage(nullptr, first, 1), 2);
    EXPECT_EQ(first[0], dog);
    EXPECT_EQ(first[1], nullptr);
    OrboSprite* onStage[2] = {};
    EXPECT_EQ(GetAllMiceOnStage(nullptr, onStage, 2), 1);
    // A null array is accepted with a max of 0, which makes this a plain count.
    EXPECT_EQ(GetAllMiceOnStage(nullptr, nullptr, 0), 1);
    mouse->BaseNewState(MouseSprite::kStateWaitInHole);
    EXPECT_EQ(GetAllMiceOnStage(nullptr, onStage, 2), 0);
    // The answer is how many there are; places beyond max are not written.
    mouse->BaseNewState(0);
    Make<TestMouse>(kTypeMouse, XTRect<int>(0, 0, 5, 5));
    OrboSprite* oneMouse[2] = {};
    EXPECT_EQ(GetAllMiceOnStage(nullptr, oneMouse, 1), 2);
    EXPECT_NE(oneMouse[0], nullptr);
    EXPECT_EQ(oneMouse[1], nullptr);
    EXPECT_EQ(GetOtherPetSprite(dog, kTypeNone), cat);
    // The type narrows the search and the first argument is left out of it: no second dog exists,
    // hence null. With a null first argument nobody is left out, and the dog itself is found.
    EXPECT_EQ(GetOtherPetSprite(dog, kTypeDog), nullptr);
    EXPECT_EQ(GetOtherPetSprite(nullptr, kTypeDog), dog);
}

TEST_F(Queries, ToysLeaveOutHolesAndNeverOverrunTheCaller) {
    std::vector<TestToy*> toys;
    for (int i = 0; i < 45; ++i)
        toys.push_back(Toy());
    toys[0]->SetAdjValue(kAdjKind, 11); // a hole
    toys[1]->SetAdjValue(kAdjKind, 18);
    toys[2]->SetAdjValue(kAdjKind, 21); // a treat
    toys[3]->SetAdjValue(kAdjSize, 100);
    OrboSprite* small[3] = {nullptr, nullptr, desktop};
    EXPECT_EQ(GetAllToys(nullptr, small, 2, false), 2); // room for 2: 2 written
    EXPECT_EQ(small[2], desktop);
    std::vector<OrboSprite*> room(60, desktop);
    // Of 45 toys, kinds 11 and 18 are left out, which leaves 43; the search limit cuts that to 40
    // although the caller has room for 60.
    EXPECT_EQ(GetAllToys(nullptr, room.data(), 60, false), 40); // the search holds 40
    EXPECT_EQ(room[40], nullptr);
    EXPECT_EQ(std::count(room.begin(), room.end(), toys[0]), 0);
    EXPECT_EQ(std::count(room.begin(), room.end(), toys[1]), 0);

    // Only ten toys keep their type, well below the limit of 40, so the counts now show the filter
    // alone: 10 less the two excluded kinds is 8, and the flag also drops the treat and the toy of
    // size 100, leaving 6.
    for (int i = 10; i < 45; ++i)
        toys[static_cast<size_t>(i)]->SetAdjValue(kAdjType, kTypeOther);
    EXPECT_EQ(GetAllToys(nullptr, room.data(), 60, false), 8); // treat and big one count
    EXPECT_EQ(GetAllToys(nullptr, room.data(), 60, true), 6);
    EXPECT_EQ(std::count(room.begin(), room.end(), toys[2]), 0);
    EXPECT_EQ(std::count(room.begin(), room.end(), toys[3]), 0);
}

TEST_F(Queries, TheHolderIsTheCursorOrTheCarryingPet) {
    TestToy* toy = Toy();
    EXPECT_EQ(GetSpriteHoldingThis(toy), nullptr);
    EXPECT_EQ(GetSpriteHoldingThis(cursor), cursor);
    TestPet* dog = Pet(kTypeDog);
    dog->SetControlSprite(toy, kShiftOtherCarried, static_cast<EStackMode>(0), 0, 0);
    EXPECT_EQ(GetSpriteHoldingThis(toy), dog);
    // The test does not release the dog's control sprite first; once the cursor grabs the toy, the
    // cursor is the answer.
    toy->SetGrabbing(cursor, nullptr);
    EXPECT_EQ(GetSpriteHoldingThis(toy), cursor);
    EXPECT_EQ(GetSpriteHoldingThis(nullptr), nullptr);
}

TEST_F(Queries, AnEventReachesEveryPetButTheExceptionAndEvent12TheMice) {
    TestPet* dog = Pet(kTypeDog);
    TestPet* cat = Pet(kTypeCat);
    TestPet* away = Pet(kTypeCat, limbo);
    TestMouse* mouse = Make<TestMouse>(kTypeMouse, XTRect<int>(0, 0, 5, 5));
    TestToy* toy = Toy();
    toy->SetUniqueID(777);
    // The dog is the exception, and the pet in limbo is passed over. The value is -1 for this
    // event, while the destroyed event below carries the subject's unique id.
    PushEventToAllKibo(kEventGrabbed, toy, cursor, dog);
    EXPECT_TRUE(dog->events.empty());
    ASSERT_EQ(cat->events.size(), 1u);
    EXPECT_EQ(cat->events[0].value, -1);
    EXPECT_TRUE(away->events.empty());
    EXPECT_TRUE(mouse->forgotten.empty());

    // With no exception the dog is told too, so its list holds this event alone while the cat's
    // holds both. The mouse hears of it through HandleSpriteDestroyed, not PushEvent.
    PushEventToAllKibo(kEventDestroyed, toy, toy, nullptr);
    ASSERT_EQ(dog->events.size(), 1u);
    EXPECT_EQ(dog->events[0].event, kEventDestroyed);
    EXPECT_EQ(dog->events[0].value, 777);
    EXPECT_EQ(cat->events.size(), 2u);
    ASSERT_EQ(mouse->forgotten.size(), 1u);
    EXPECT_EQ(mouse->forgotten[0], toy);
}

} // namespace
} // namespace orbotest
