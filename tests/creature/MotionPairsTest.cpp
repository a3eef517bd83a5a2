// Exchanges of two creatures: the partner is posed as the program holds it (its sphere on
// the master's, turned by the offset), grips it, sets it apart, mouth to mouth or beside the
// master once, the checks find bodies sinking into each other or the floor and contacts that part
// (all but a grip's bite), the hold channels move where a held
// partner lies, the drift says how far a hold must move to keep a partner where it stood,
// the real exchanges pass, and bad exchange text is refused with its line.

#include "engine/XApex.h"
#include "tools/motiongen/Pairs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace motion;

namespace {

std::string MotionFile(const std::string& name) {
    return std::string(KIBO_CONTENT_DIR) + "/motion/" + name;
}

// A dog standing, and one whose held point is raised and moved ahead by the hold channels.
const char kBook[] = "species dog\n"
                     "posture stand tail=10\n"
                     "clip still\n"
                     "  key 0 stand\n"
                     "  key 3 stand\n"
                     "clip holding\n"
                     "  key 0 stand holdForward=60 holdUp=30 holdSide=5\n"
                     "  key 3 stand holdForward=60 holdUp=30 holdSide=5\n";

// A dog standing still, and one rising 20 over three frames.
const std::string kRisingBook = "species dog\n"
                                "posture stand tail=10\n"
                                "clip still\n"
                                "  key 0 stand\n"
                                "  key 3 stand\n"
                                "clip rising\n"
                                "  key 0 stand\n"
                                "  key 3 stand lift=20 free=1\n";

// A dog whose frames are made from the given clips (the standing and holding dog unless
// given).
struct Fixture {
    explicit Fixture(std::string_view clips = kBook)
        : book(ParseClips(clips, "book")), set(Generate(rig, book, 0, 32767)) {}
    Rig rig = LoadRig(MotionFile("dog.rig"));
    ClipBook book;
    GeneratedSet set;
    SpeciesMotion Motion() const { return {&rig, &set}; }
};

Exchange Parsed(const std::string& text) {
    auto exchanges = ParseExchanges(text, "pairs");
    EXPECT_EQ(exchanges.size(), 1u);
    return exchanges.front();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST(MotionPairs, TheHeldPartnerHangsOnTheHoldersSphereTurnedByTheOffset) {
    Fixture f;
    const Exchange e = Parsed("exchange held holding still attach slave:belly master:place2 "
                              "turn -64 pairings dog/dog\n");
    const auto frames = PoseExchange(e, f.Motion(), f.Motion());
    ASSERT_EQ(frames.size(), 4u);
    const size_t place2 = static_cast<size_t>(f.rig.Role("place2"));
    const size_t belly = static_cast<size_t>(f.rig.Role("belly"));
    const size_t nose = static_cast<size_t>(f.rig.Find("nose"));
    const size_t butt = static_cast<size_t>(f.rig.Role("butt"));
    for (const auto& pair : frames) {
        EXPECT_LT((pair.slave.at[belly] - pair.master.at[place2]).Length(), 1e-9);
        // A quarter turn less: the partner's nose points to the master's left (+x).
        const Vec3 facing = pair.slave.at[nose] - pair.slave.at[butt];
        EXPECT_GT(facing.x, 50);
        EXPECT_LT(std::abs(facing.z), 5);
    }
    // The hold channels carried the held point ahead of the forepaws, up and to the left.
    const Exchange plain = Parsed("exchange plain still still attach slave:belly "
                                  "master:place2 pairings dog/dog\n");
    const Vec3 moved = frames[0].master.at[place2] -
                       PoseExchange(plain, f.Motion(), f.Motion())[0].master.at[place2];
    EXPECT_NEAR(moved.x, 5, 1e-6);
    EXPECT_NEAR(moved.y, -30, 1e-6);
    EXPECT_NEAR(moved.z, -60, 1e-6);

    // Held at the young size, the partner still hangs by its belly on the held point.
    const auto young = PoseExchange(e, f.Motion(), f.Motion(), 1, kYoungScale);
    EXPECT_LT((young[0].slave.at[belly] - young[0].master.at[place2]).Length(), 1e-9);
    EXPECT_NEAR(young[0].slave.radius[belly], young[0].master.radius[belly] * kYoungScale, 1e-9);

    // Held at reach, as the wrestle's holds are, a partner of another size hangs at the
    // held point's reach from between the forepaws scaled by its size against the master's;
    // one of the master's size hangs on the point itself.
    const Exchange reach = Parsed("exchange reach holding still attach slave:belly "
                                  "master:place2 reach turn -64 pairings dog/dog\n");
    const size_t pawL = static_cast<size_t>(f.rig.Role("flPaw"));
    const size_t pawR = static_cast<size_t>(f.rig.Role("frPaw"));
    for (const auto& [masterSize, slaveSize] :
         {std::pair(1.0, 1.0), std::pair(1.0, kYoungScale), std::pair(kYoungScale, 1.0)}) {
        const PairPose pair = PoseExchange(reach, f.Motion(), f.Motion(), masterSize, slaveSize)[0];
        const Vec3 between = (pair.master.at[pawL] + pair.master.at[pawR]) * 0.5;
        const Vec3 expected =
            between + (pair.master.at[place2] - between) * (slaveSize / masterSize);
        EXPECT_LT((pair.slave.at[belly] - expected).Length(), 1e-9) << masterSize << slaveSize;
    }
}

TEST(MotionPairs, APartnerSetBesideIsJoinedOnTheScreenOnceAndStaysWhereItLies) {
    // The master rises 20 over three frames; the partner docks raised 20 and then plays a
    // plain stand.
    const std::string book = kRisingBook + "clip raised\n"
                                           "  key 0 stand lift=20 free=1\n"
                                           "  key 1 stand lift=20 free=1\n";
    const Fixture f(book);
    const SpeciesMotion dog = f.Motion();
    const size_t left = static_cast<size_t>(f.rig.Role("flPaw"));
    const size_t right = static_cast<size_t>(f.rig.Role("frPaw"));

    const Exchange e = Parsed("exchange b rising still beside slave:flPaw master:frPaw side -10 "
                              "up 2 depth 30 pairings dog/dog\n");
    const auto frames = PoseExchange(e, dog, dog);
    ASSERT_EQ(frames.size(), 4u);
    const Vec3 d = frames[0].slave.at[left] - frames[0].master.at[right];
    EXPECT_NEAR(d.x, -10, 1e-6); // to the master's right
    EXPECT_NEAR(d.y, 2, 1e-6);   // below it on the screen
    EXPECT_NEAR(d.z, 30, 1e-6);  // behind it
    // The master rises; the partner stays where it was set down.
    EXPECT_LT((frames[3].slave.at[left] - frames[0].slave.at[left]).Length(), 1e-9);
    EXPECT_GT((frames[3].master.at[right] - frames[0].master.at[right]).Length(), 15);

    // Joined at a later frame of the master's, in the pose of its dock clip: the paw raised
    // 20 there lies 20 lower in the partner's own clip. The depth is the two sizes' mean.
    const Exchange docked = Parsed("exchange c rising still beside slave:flPaw master:frPaw "
                                   "at 3 dock raised depth 30 pairings dog/dog\n");
    const auto late = PoseExchange(docked, dog, dog, 1, kYoungScale);
    const Vec3 l = late[0].slave.at[left] - late[3].master.at[right];
    EXPECT_NEAR(l.x, 0, 1e-6);
    EXPECT_NEAR(l.y, 20 * kYoungScale, 0.5);
    EXPECT_NEAR(l.z, 30 * (1 + kYoungScale) / 2, 1e-6);
}

TEST(MotionPairs, PetsSetMouthToMouthStandTheMastersDistanceApartAtAnySize) {
    // The master lunges 10 over three frames; the partner, set once, stays where it stood.
    const std::string book = kRisingBook + "clip lunging\n"
                                           "  key 0 stand\n"
                                           "  key 3 stand forward=10\n";
    const Fixture f(book);
    const SpeciesMotion dog = f.Motion();
    const size_t mouth = static_cast<size_t>(f.rig.Role("mouth"));
    const Exchange e = Parsed("exchange m lunging still mouths 20 turn 128 pairings dog/dog\n");
    for (const auto& [masterSize, slaveSize] :
         {std::pair(1.0, 1.0), std::pair(kYoungScale, 1.0), std::pair(1.0, kYoungScale)}) {
        const auto frames = PoseExchange(e, dog, dog, masterSize, slaveSize);
        ASSERT_EQ(frames.size(), 4u);
        const Vec3 d = frames[0].slave.at[mouth] - frames[0].master.at[mouth];
        EXPECT_NEAR(d.x, 0, 1e-6) << masterSize << "/" << slaveSize;
        EXPECT_NEAR(d.z, -20 * masterSize, 1e-6) << masterSize << "/" << slaveSize;
        // Both stand on the floor: each mouth at its own size's height.
        EXPECT_NEAR(frames[0].slave.at[mouth].y / slaveSize,
                    frames[0].master.at[mouth].y / masterSize, 1e-6);
        EXPECT_LT((frames[3].slave.at[mouth] - frames[0].slave.at[mouth]).Length(), 1e-9);
        EXPECT_LT(frames[3].master.at[mouth].z - frames[0].master.at[mouth].z, -9 * masterSize);
    }
}

TEST(MotionPairs, AGripLeavesOutOnlyTheBiteAndTheGrabbedPartnerWaitsForIt) {
    const Fixture f(kRisingBook);
    const std::vector<SpeciesMotion> species = {f.Motion()};
    const size_t mouth = static_cast<size_t>(f.rig.Role("mouth"));
    const size_t neck = static_cast<size_t>(f.rig.Role("neck"));
    const std::string bite = "master chin and slave neck sink";

    // Held by the neck on the mouth, the two heads lie in each other: attached, the bite is
    // a fault like the rest; gripped, it is the one pair left out.
    const auto held = Joined(CheckExchange(Parsed("exchange a still still attach slave:neck "
                                                  "master:mouth floor 200 pairings dog/dog\n"),
                                           species));
    EXPECT_NE(held.find(bite), std::string::npos) << held;
    const auto gripped = Joined(CheckExchange(Parsed("exchange g still still grip slave:neck "
                                                     "master:mouth floor 200 pairings dog/dog\n"),
                                              species));
    EXPECT_EQ(gripped.find(bite), std::string::npos) << gripped;
    EXPECT_NE(gripped.find("master nose and slave head sink"), std::string::npos) << gripped;
    // A partner of another size gripped hangs where it is put, so the floor holds it too.
    const auto small = Joined(CheckExchange(
        Parsed("exchange s still still grip slave:neck master:mouth below 5 sizes adult/young "
               "pairings dog/dog\n"),
        species));
    EXPECT_NE(small.find("slave L_hand sinks into the floor"), std::string::npos) << small;

    // Hanging half its neck's size below the mouth; before the grab at frame 2 the partner
    // stands where the grab finds it, then hangs on as the master rises.
    const auto frames = PoseExchange(Parsed("exchange h rising still grip slave:neck "
                                            "master:mouth below 0.5 from 2 pairings dog/dog\n"),
                                     species[0], species[0]);
    ASSERT_EQ(frames.size(), 4u);
    const double neckRadius = frames[0].slave.radius[neck];
    for (size_t f : {0u, 1u, 2u})
        EXPECT_LT((frames[f].slave.at[neck] - frames[2].master.at[mouth] - Vec3(0, neckRadius, 0))
                      .Length(),
                  1e-9)
            << f;
    EXPECT_LT(
        (frames[3].slave.at[neck] - frames[3].master.at[mouth] - Vec3(0, neckRadius, 0)).Length(),
        1e-9);
    EXPECT_GT((frames[3].slave.at[neck] - frames[2].slave.at[neck]).Length(), 1);
}

TEST(MotionPairs, ChecksFindBodiesInEachOtherTheFloorAndPartedContacts) {
    Fixture f;
    const std::vector<SpeciesMotion> species = {f.Motion()};
    struct Case {
        const char* text;
        const char* found; // a problem that must be reported, or "" for none
    };
    const Case cases[] = {
        // Two dogs standing side by side, well clear and facing the same way.
        {"exchange clear still still apart 0 pairings dog/dog\n", "sink into each other"},
        {"exchange ahead still still apart 200 pairings dog/dog\n", ""},
        // Held by the belly at the floor between the forepaws: the partner is half under it.
        {"exchange floor still still attach slave:belly master:place2 pairings dog/dog\n",
         "sinks into the floor"},
        // Nose to nose at a set distance, turned to face each other; the noses must touch.
        {"exchange noses still still apart 132 turn 128 pairings dog/dog\n"
         "touch 0 3 master:nose slave:nose 4\n",
         ""},
        {"exchange apartNoses still still apart 170 turn 128 pairings dog/dog\n"
         "touch 0 3 master:nose slave:nose 4\n",
         "do not touch"},
        {"exchange cat still still apart 200 pairings dog/cat\n", "no frame set of cat"},
        // Set beside each other, pets of two sizes are held to the floor as well.
        {"exchange besideClear still still beside slave:flPaw master:frPaw side -60 "
         "sizes adult/young pairings dog/dog\n",
         ""},
        {"exchange besideLow still still beside slave:flPaw master:frPaw side -60 up 10 "
         "sizes adult/young pairings dog/dog\n",
         "sinks into the floor"},
        {"exchange besideIn still still beside slave:flPaw master:frPaw side -10 "
         "pairings dog/dog\n",
         "sink into each other"},
        // Set mouth to mouth, pets of two sizes are held to their touches too (the mouths
        // 20 apart at the master's size, 12 for a young one, a young one's mouth 23 lower:
        // an adult's mouth is 24 from a young one's, more than a gap of 36 at the young
        // size), or only at the sizes a touch names.
        {"exchange m still still mouths 20 turn 128 pairings dog/dog\n"
         "touch 0 3 master:mouth slave:mouth 36\n",
         "m dog/dog adult/young frame 0: master mouth and slave mouth do not touch"},
        {"exchange m still still mouths 20 turn 128 pairings dog/dog\n"
         "touch 0 3 master:mouth slave:mouth 36 sizes adult/adult,young/adult,young/young\n",
         ""},
        // Of several spheres a touch names, the nearest two count: the tail tip is far from
        // the rump, the mouths are near.
        {"exchange m still still mouths 20 turn 128 pairings dog/dog\n"
         "touch 0 3 master:tail6|mouth slave:butt|mouth 36 sizes adult/adult,young/young\n",
         ""},
        {"exchange m still still mouths 20 turn 128 pairings dog/dog\n"
         "touch 0 3 master:tail6|butt slave:butt|tail6 36 sizes adult/adult,young/young\n",
         "master tail6|butt and slave butt|tail6 do not touch"},
        // A reversal hands the hold over where the held pet's place2 lies far from the
        // holder's belly.
        {"exchange turned still still attach slave:belly master:place2 reverse 2 floor 50 "
         "pairings dog/dog\n",
         "the hold is handed over"},
    };
    for (const auto& c : cases) {
        const auto problems = CheckExchange(Parsed(c.text), species);
        if (*c.found == 0) {
            EXPECT_TRUE(problems.empty()) << c.text << Joined(problems);
        } else {
            EXPECT_TRUE(std::any_of(
                problems.begin(), problems.end(),
                [&c](const std::string& p) { return p.find(c.found) != std::string::npos; }))
                << c.text << Joined(problems);
        }
    }
    // Named sizes are the only ones posed.
    const auto problems = CheckExchange(
        Parsed("exchange sized still still apart 0 sizes young/adult pairings dog/dog\n"), species);
    ASSERT_FALSE(problems.empty());
    for (const auto& p : problems)
        EXPECT_NE(p.find(" young/adult "), std::string::npos) << p;
}

TEST(MotionPairs, TheDriftSaysHowFarTheHoldMustMoveBackToKeepThePartnerWhereItStood) {
    // A master whose hold reaches ahead, up and to its left over three frames carries a
    // standing partner with it; the drift is the hold's way back, in the channels' own
    // senses, and nothing at all while neither moves.
    const char book[] = "species dog\n"
                        "posture stand tail=10\n"
                        "clip still\n"
                        "  key 0 stand\n"
                        "  key 3 stand\n"
                        "clip reaching\n"
                        "  key 0 stand\n"
                        "  key 3 stand holdForward=10 holdUp=6 holdSide=4\n";
    const Fixture f(book);
    const SpeciesMotion dog = f.Motion();
    const auto still = HoldDrift(Parsed("exchange a still still attach slave:belly "
                                        "master:place2 turn 64 pairings dog/dog\n"),
                                 dog, dog);
    ASSERT_EQ(still.size(), 4u);
    for (const Vec3& d : still)
        EXPECT_LT(d.Length(), 1e-9);
    const auto reaching = HoldDrift(Parsed("exchange b reaching still attach slave:belly "
                                           "master:place2 turn 64 pairings dog/dog\n"),
                                    dog, dog);
    ASSERT_EQ(reaching.size(), 4u);
    EXPECT_NEAR(reaching[3].z, -10, 1e-6); // forward
    EXPECT_NEAR(reaching[3].y, -6, 1e-6);  // up
    EXPECT_NEAR(reaching[3].x, -4, 1e-6);  // to its left
    EXPECT_TRUE(
        HoldDrift(Parsed("exchange c still still apart 50 pairings dog/dog\n"), dog, dog).empty());
}

TEST(MotionPairs, TheRealExchangesPassInEveryPairing) {
    Rig dog = LoadRig(MotionFile("dog.rig"));
    Rig cat = LoadRig(MotionFile("cat.rig"));
    ClipBook dogBook = LoadClips(MotionFile("dog.clips"));
    ClipBook catBook = LoadClips(MotionFile("cat.clips"));
    GeneratedSet dogSet = Generate(dog, dogBook, 0, 32767);
    GeneratedSet catSet = Generate(cat, catBook, 0, 32767);
    const std::vector<SpeciesMotion> species = {{&dog, &dogSet}, {&cat, &catSet}};
    const auto exchanges = LoadExchanges(MotionFile("pairs.exchanges"));
    ASSERT_FALSE(exchanges.empty());
    for (const auto& exchange : exchanges)
        EXPECT_EQ(Joined(CheckExchange(exchange, species)), "") << exchange.name;
}

TEST(MotionPairs, BadExchangeTextIsRefusedWithItsLine) {
    const char* const bad[] = {
        "exchange a b\n",
        "exchange a b c\n",
        "exchange a b c attach slave:belly slave:place2 pairings dog/dog\n",
        "exchange a b c attach belly master:place2 pairings dog/dog\n",
        "exchange a b c turn x pairings dog/dog\n",
        "exchange a b c pairings dogdog\n",
        "exchange a b c pairings dog/dog bounce 3\n",
        "exchange a b c reverse 0 pairings dog/dog\n",
        "exchange a b c sizes big/adult pairings dog/dog\n",
        "exchange a b c sizes adult pairings dog/dog\n",
        "touch 0 3 master:nose slave:nose\n",
        "exchange a b c pairings dog/dog\ntouch 3 0 master:nose slave:nose\n",
        "exchange a b c pairings dog/dog\nexchange a d e pairings dog/dog\n",
        "wrestle a b c\n",
        "exchange a b c apart 10 below 0.5 pairings dog/dog\n",
        "exchange a b c attach slave:neck master:mouth from 3 pairings dog/dog\n",
        "exchange a b c grip slave:neck master:mouth from -1 pairings dog/dog\n",
        "exchange a b c attach slave:neck master:mouth depth 30 pairings dog/dog\n",
        "exchange a b c apart 10 dock stand pairings dog/dog\n",
        "exchange a b c beside slave:flPaw master:frPaw at -1 pairings dog/dog\n",
        "exchange a b c beside slave:flPaw slave:frPaw pairings dog/dog\n",
        "exchange a b c beside slave:flPaw master:frPaw reverse 2 pairings dog/dog\n",
        "exchange a b c mouths 20 below 0.5 pairings dog/dog\n",
        "exchange a b c pairings dog/dog\ntouch 0 3 master:nose slave:nose sizes\n",
        "exchange a b c pairings dog/dog\ntouch 0 3 master:nose slave:nose sizes old/young\n",
        "exchange a b c pairings dog/dog\ntouch 0 3 master:nose slave:nose sizes adult/adult 4\n",
        "exchange a b c apart 10 reach pairings dog/dog\n",
        "exchange a b c attach slave:belly master:place2 reach reverse 2 pairings dog/dog\n",
    };
    for (const char* text : bad) {
        try {
            ParseExchanges(text, "pairs.exchanges");
            ADD_FAILURE() << "accepted: " << text;
        } catch (ErrorType) {
            EXPECT_NE(std::string(XApex::theirErrorParamString2).find("line "), std::string::npos)
                << text;
        }
    }
    // A clip an exchange names must exist.
    Fixture f;
    EXPECT_THROW(
        PoseExchange(Parsed("exchange a nothing still pairings dog/dog\n"), f.Motion(), f.Motion()),
        ErrorType);
}
