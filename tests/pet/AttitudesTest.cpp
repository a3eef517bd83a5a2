// Attitudes on the world's calendar clock: the familiarity step half a day after a meeting,
// new records and the spare one, the first meeting of two pets, the favourite toy and the
// kinds of toys a pet knows.

#include "tests/pet/MindFixture.h"

#include "platform/Chance.h"

#include <optional>
#include <vector>

namespace {

// The calendar clock counts in seconds.
constexpr int64_t kHour = 3600;

class Attitudes : public MindTest {
protected:
    // The second pet starts with an empty attitude memory, so a relationship it already held
    // cannot influence a test.
    Attitudes() {
        other = world.AddPet(kTypeCat, "Tom", XTPoint<int>(700, 400));
        other->InitPetAttitudeMemory();
    }
    int64_t Now() const { return world.clock.calendarSeconds; }
    // Both ends of the event must match: the sprite as its subject and this pet as its object. A
    // strange event about another sprite does not count.
    bool Strange(OrboSprite* sprite) const {
        for (const auto& event : pet->pushedEvents)
            if (event.name == kEventStrange && event.subject == sprite && event.object == pet)
                return true;
        return false;
    }
    // A record is free when its uniqueID is -1; each comparison adds 0 or 1 to the sum.
    int FreeRecords() const {
        int free = 0;
        for (const AttitudeType& attitude : pet->kiboInfo.attitudes)
            free += attitude.uniqueID == -1;
        return free;
    }

    TestBreedSprite* other = nullptr;
};

TEST_F(Attitudes, ASpriteMetAgainAfterHalfADayBecomesFamiliarUnlessItSeemsStrange) {
    struct Case {
        const char* what;
        int64_t hoursLater;
        bool knownKind = true;
        int strangeChance = 0;
        // The number queued for the chance of strangeness, or empty where the case queues none.
        std::optional<int> draw;
        int familiarity; // after
        bool strange = false;
        bool stamped = false; // the record's time becomes now
        bool noStep = false;
        int kind = 2;
        int before = 0;
    };
    // A step adds 50 up to a limit of 100, so 60 becomes 100, and needs more than 12 hours:
    // exactly 12 is too early. A known kind seems strange when the draw is below the chance, so
    // with 50 a draw of 49 does and 50 does not. An unknown kind is strange without a draw. A
    // strange sprite gains no familiarity and its record keeps the old time.
    const std::vector<Case> cases = {
        {"13 hours later, a known kind", 13, true, 0, 99, 50, false, true},
        {"13 hours later, a kind never seen", 13, false, 0, {}, 0, true},
        {"13 hours later, strange by a draw below the chance", 13, true, 50, 49, 0, true},
        {"13 hours later, not by a draw at the chance", 13, true, 50, 50, 50, false, true},
        {"at most 100", 13, true, 0, 99, 100, false, true, false, 2, 60},
        {"11 hours later", 11, true, 0, {}, 0},
        {"12 whole hours later", 12, true, 0, {}, 0},
        {"13 hours later, asked without the step", 13, true, 0, {}, 0, false, false, true},
        {"a strange thing of kind 7 raises no event", 13, false, 0, {}, 0, false, false, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the known kinds forgotten too, not just the attitudes: the second case
        // expects the ball's kind to be unknown right after the first has taught it.
        pet->InitPetAttitudeMemory();
        pet->pushedEvents.clear();
        ball->SetAdjValue(kAdjKind, c.kind);
        if (c.knownKind)
            pet->SetIKnowOfThisKindOfToy(ball);
        // Passing true asks for the record without the familiarity step, so creating it leaves
        // nothing to undo.
        AttitudeType* record = pet->GetAttitudeTowardsSprite(ball, true);
        record->familiarity = c.before;
        record->time = Now();
        // Kept apart because Now() moves with the clock; a record that was not stamped must still
        // hold this earlier time.
        const int64_t met = Now();
        // The clock is not wound back between cases, so each one measures from its own meeting.
        world.clock.calendarSeconds += c.hoursLater * kHour;
        pet->biorhythmAnswers[kDriveFearfulness] = c.strangeChance;
        platform::ClearQueuedRandResults();
        if (c.draw)
            platform::QueueRandResults(std::vector<int>{*c.draw});
        // The same pointer must come back: meeting the sprite again updates its record and does
        // not make a second one.
        EXPECT_EQ(pet->GetAttitudeTowardsSprite(ball, c.noStep), record);
        EXPECT_EQ(record->familiarity, c.familiarity);
        EXPECT_EQ(Strange(ball), c.strange);
        EXPECT_EQ(record->time, c.stamped ? Now() : met);
        EXPECT_EQ(platform::QueuedRandResults(), 0);
    }
}

TEST_F(Attitudes, APetNeverGrowsFamiliarThisWayButATreatIsKnownAtOnce) {
    // Both records are made and dated now, so the later requests differ in nothing but what the
    // sprites are.
    AttitudeType* toTom = pet->GetAttitudeTowardsSprite(other, true);
    toTom->time = Now();
    AttitudeType* toTreat = pet->GetAttitudeTowardsSprite(treat, true);
    toTreat->time = Now();
    world.clock.calendarSeconds += 13 * kHour;
    pet->GetAttitudeTowardsSprite(other, false);
    EXPECT_EQ(toTom->familiarity, 0);
    // Checked before the treat is met again, to show that it is that meeting which makes its kind
    // known.
    EXPECT_FALSE(pet->GetIfIKnowOfThisKindOfToy(treat));
    pet->GetAttitudeTowardsSprite(treat, false);
    // The treat goes from 0 straight to 100 where another known toy would gain 50, and its unknown
    // kind does not make it strange.
    EXPECT_EQ(toTreat->familiarity, 100);
    EXPECT_TRUE(pet->GetIfIKnowOfThisKindOfToy(treat));
}

TEST_F(Attitudes, ANewRecordTakesItsLikeFromWhatTheSpriteIs) {
    // The cursor starts at the full liking of 100, while a toy starts in the middle at 50.
    const AttitudeType* toCursor =
        pet->GetAttitudeTowardsSprite(GetPenSprite(PenRole::Cursor), true);
    EXPECT_EQ(toCursor->like, 100);
    EXPECT_EQ(toCursor->kind, kTypeCursor);
    const AttitudeType* toBall = pet->GetAttitudeTowardsSprite(ball, true);
    EXPECT_EQ(toBall->like, 50);
    // A toy's record carries -1 here, since relationships belong to pets.
    EXPECT_EQ(toBall->relationship, -1);
    // The pet stands in as a pet sprite with a fixed answer: towards itself it is neutral, in both
    // relationship fields.
    const AttitudeType* toSelf = pet->GetAttitudeTowardsSprite(pet, true);
    EXPECT_EQ(toSelf->relationship, kRelationshipNeutral);
    EXPECT_EQ(toSelf->freshRelationship, kRelationshipNeutral);
    // Cursor, ball and self have each taken one record. The count comes before the questions
    // below, which are answered with none whether the record is a toy's or does not exist.
    EXPECT_EQ(FreeRecords(), KiboInfo::kAttitudes - 3);
    EXPECT_EQ(pet->GetRelationshipTowardsPet(ball), kRelationshipNone);
    EXPECT_EQ(pet->GetRelationshipTowardsPet(other), kRelationshipNone); // no record yet
}

TEST_F(Attitudes, WithEveryRecordInUseTheSpareAnswersAndNothingIsStored) {
    // The loop gives each record an identity other than the ball's, so the search neither finds
    // the ball nor a free place.
    for (int i = 0; i < KiboInfo::kAttitudes; ++i) {
        pet->kiboInfo.attitudes[i].uniqueID = static_cast<int16_t>(100 + i);
        pet->kiboInfo.attitudes[i].kind = kTypeToy;
    }
    const AttitudeType* answer = pet->GetAttitudeTowardsSprite(ball, false);
    // The caller gets a usable record with the default values instead of null. It is one object
    // per pet, so its contents hold until the next sprite that has to use it.
    EXPECT_EQ(answer, &pet->spareAttitude);
    EXPECT_EQ(answer->uniqueID, ball->GetUniqueID());
    EXPECT_EQ(answer->kind, kTypeToy);
    EXPECT_EQ(answer->like, 50);
    EXPECT_EQ(answer->familiarity, 0);
    EXPECT_EQ(world.TraceLinesWith("### BAD!!! ATTITUDE MEMORY IS FULL!!!").size(), 1u);
    // No stored record was given up to make room for the ball.
    for (const AttitudeType& attitude : pet->kiboInfo.attitudes)
        EXPECT_NE(attitude.uniqueID, ball->GetUniqueID());
}

TEST_F(Attitudes, ASpriteWithoutIdentityGetsTheSpareNeverAFreeRecord) {
    // The identity -1 is also the mark of a free record, so a plain search by identity would match
    // the first free one and hand it out as the rope's.
    rope->SetUniqueID(-1);
    ASSERT_EQ(rope->GetUniqueID(), -1);
    EXPECT_EQ(pet->GetAttitudeTowardsSprite(rope, false), &pet->spareAttitude);
    EXPECT_EQ(pet->spareAttitude.like, 50);
    // Asked directly, the creating method refuses with null; it is the lookup that turns this into
    // the spare.
    EXPECT_EQ(pet->CreateandGetPetAttitudeDefault(rope), nullptr);
    EXPECT_EQ(FreeRecords(), KiboInfo::kAttitudes);
    // The spare is used here for want of an identity, not of room, so the complaint about a full
    // memory must not appear.
    EXPECT_TRUE(world.TraceLinesWith("ATTITUDE MEMORY IS FULL").empty());
}

// ---- two pets meeting
// ----------------------------------------------------------------------------

TEST(PetsMeeting, TheFirstMeetingDrawsARelationshipByTheirKinds) {
    MindScene<> scene;
    TestBreedSprite* rex = scene.pet;
    TestBreedSprite* max = scene.world.AddPet(kTypeDog, "Max", XTPoint<int>(200, 400));
    TestBreedSprite* tom = scene.world.AddPet(kTypeCat, "Tom", XTPoint<int>(700, 400));
    struct Case {
        TestBreedSprite* self;
        TestBreedSprite* other;
        int draw; // 1 to 16
        RelationshipName expected;
    };
    // The draws sit on the edges of the bands. Two dogs are neutral up to 6, buddies to 11,
    // enemies to 15 and terrified at 16. A cat meeting a dog changes at 2, 4 and 14, so it is an
    // enemy over most of the range, and a dog meeting a cat changes at 6, 8 and 15.
    const std::vector<Case> cases = {
        {rex, max, 6, kRelationshipNeutral}, {rex, max, 7, kRelationshipBuddy},
        {rex, max, 11, kRelationshipBuddy},  {rex, max, 12, kRelationshipEnemy},
        {rex, max, 15, kRelationshipEnemy},  {rex, max, 16, kRelationshipTerrified},
        {tom, rex, 2, kRelationshipNeutral}, {tom, rex, 3, kRelationshipBuddy},
        {tom, rex, 4, kRelationshipBuddy},   {tom, rex, 5, kRelationshipEnemy},
        {tom, rex, 14, kRelationshipEnemy},  {tom, rex, 15, kRelationshipTerrified},
        {rex, tom, 6, kRelationshipNeutral}, {rex, tom, 7, kRelationshipBuddy},
        {rex, tom, 8, kRelationshipBuddy},   {rex, tom, 9, kRelationshipEnemy},
        {rex, tom, 15, kRelationshipEnemy},  {rex, tom, 16, kRelationshipTerrified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.self->GetSName()) + " meets " + c.other->GetSName() + ", draw " +
                     std::to_string(c.draw));
        // All three forget everything, because a pet that finds the other already has a
        // relationship with it takes that over and does not draw.
        for (TestBreedSprite* pet : {rex, max, tom})
            pet->InitPetAttitudeMemory();
        platform::ClearQueuedRandResults();
        // The queue holds the raw result, which starts at 0, so draw 7 in the table is queued as
        // 6.
        platform::QueueRandResults(std::vector<int>{c.draw - 1});
        EXPECT_EQ(c.self->GetFreshPetAttitude(c.other), c.expected);
        EXPECT_EQ(platform::QueuedRandResults(), 0);
    }
}

TEST(PetsMeeting, MeetingsAreMutualExceptForTerror) {
    MindScene<> scene;
    TestBreedSprite* rex = scene.pet;
    TestBreedSprite* max = scene.world.AddPet(kTypeDog, "Max", XTPoint<int>(200, 400));
    max->InitPetAttitudeMemory();
    platform::QueueRandResults(std::vector<int>{6}); // a = 7: buddies
    rex->GetAttitudeTowardsSprite(max, true);
    EXPECT_EQ(rex->GetRelationshipTowardsPet(max), kRelationshipBuddy);
    // Nothing is queued for Max: the answer is taken from the record Rex has just made.
    EXPECT_EQ(max->GetFreshPetAttitude(rex), kRelationshipBuddy);
    EXPECT_EQ(platform::QueuedRandResults(), 0);

    rex->InitPetAttitudeMemory();
    // The raw 15 is draw 16, the one that terrifies a dog. Max does not copy terror but draws for
    // itself, and its 0 makes it neutral.
    platform::QueueRandResults(std::vector<int>{15, 0}); // Rex is terrified; Max draws a = 1
    rex->GetAttitudeTowardsSprite(max, true);
    EXPECT_EQ(rex->GetRelationshipTowardsPet(max), kRelationshipTerrified);
    EXPECT_EQ(max->GetFreshPetAttitude(rex), kRelationshipNeutral);
}

// ---- toys --------------------------------------------------------------------------------------

TEST_F(Attitudes, TheFavouriteToyIsTheBestLikedWithAChanceForEachBetterOne) {
    pet->GetAttitudeTowardsSprite(ball, true)->like = 40;
    pet->GetAttitudeTowardsSprite(bowl, true)->like = 70;
    pet->GetAttitudeTowardsSprite(rope, true)->like = 90;
    pet->GetAttitudeTowardsSprite(other, true)->like = 100; // a pet is no toy
    // The ball is taken without a draw as the first toy. Each better liked one then replaces the
    // choice if its draw is below 75, so 74 lets the bowl in and 75 keeps the rope out. Tom's 100
    // takes no draw, being a pet's.
    platform::QueueRandResults(std::vector<int>{74, 75});   // the bowl wins, the rope does not
    EXPECT_EQ(pet->GetFavoriteToy(), bowl);
    EXPECT_EQ(platform::QueuedRandResults(), 0);

    pet->InitPetAttitudeMemory();
    AttitudeType* gone = pet->GetAttitudeTowardsSprite(ball, true);
    gone->like = 80;
    // A record can outlive its sprite. With no sprite to return, even the best liked toy is passed
    // over and the answer is null.
    gone->uniqueID = 2999; // no such sprite on the stage
    EXPECT_EQ(pet->GetFavoriteToy(), nullptr);
}

TEST_F(Attitudes, AToyKindIsKnownWithinTenOfEachLooseAdjective) {
    // Adjective 8 is one of those compared with a margin; the material, used below, must match
    // exactly.
    constexpr EAdj kLoose = static_cast<EAdj>(8);
    ball->SetAdjValue(kLoose, 50);
    pet->SetIKnowOfThisKindOfToy(ball);
    // The twin is 10 above the ball in the loose adjective, the furthest that still counts as the
    // same kind; 61 is one too far.
    auto* twin = world.AddToy("Twin", XTRect<int>(0, 0, 10, 10), {{0, 3}, {1, 2}, {2, 1}, {8, 60}});
    EXPECT_TRUE(pet->GetIfIKnowOfThisKindOfToy(twin));
    twin->SetAdjValue(kLoose, 61);
    EXPECT_FALSE(pet->GetIfIKnowOfThisKindOfToy(twin));
    // Back within the margin, 10 below the ball, so the material alone can make the kind unknown.
    twin->SetAdjValue(kLoose, 40);
    twin->SetAdjValue(kAdjMaterial, 1); // an exact adjective differs
    EXPECT_FALSE(pet->GetIfIKnowOfThisKindOfToy(twin));
    pet->SetIKnowOfThisKindOfToy(ball); // known already: no second row
    EXPECT_EQ(pet->kiboInfo.knownToys[1][0], KiboInfo::kKnownToyFree);

    // A first column other than the free mark makes a row count as used. With 99 in each, the twin
    // matches no row and finds no free one.
    for (auto& row : pet->kiboInfo.knownToys)
        row[0] = 99;
    pet->SetIKnowOfThisKindOfToy(twin);
    EXPECT_EQ(world.TraceLinesWith("### BAD!!! TOY MEMORY IS FULL!!!").size(), 1u);
}

} // namespace
