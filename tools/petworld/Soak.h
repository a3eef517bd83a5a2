#pragma once
// A long life of pets and toys in the headless world, for finding what breaks only after
// hours: four adopted pets (two dogs, two cats, of four ages) taking turns through the pet
// door, at most two out at a time, so that every pairing meets, each keeping its record
// (what it knows of the toys and the others) from one visit to the next, two pairs set in
// their ways (the dogs pals, the cats at odds); thirty toys of every kind the test toy
// modules and the world make; a seeded user who idles, moves, grabs and throws pets and toys
// (now and then into the basket), dangles and drags toys, strokes, holds out the bottle and
// the tug toy, trains with treats (held still until the pet waits, a gesture, then the treat
// at the nose once it has performed), sprays, paints, puts toys away, locks the door, goes
// away for minutes with the hand left still, sets a pet down beside the other and keeps still
// while two pets nip, wrestle, fight, scare or mount each other; and a tenth of the run as a screen
// saver, whose pets come out by themselves as the shell lets them, never fewer than two. The
// world's rules (SoakChecks, MindInvariants) are checked after every frame; the run stops at the
// first break.

#include "pet/PetTypes.h"
#include "tools/petworld/PetWorld.h"
#include "tools/petworld/SoakChecks.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

struct SoakOptions {
    unsigned seed = 1;
    int frames = 10000;
    int toys = 30;
    // Frames each pairing of pets stays out before one goes and the next comes in (0: a
    // thirty-second of the run's playpen time, at least 600 frames: every pairing four
    // times, with room for the waits at the door, where a pet often turns back).
    int turnFrames = 0;
    // The toy modules' folder, laid out as a root (Resource/Plunx/*.toy).
    std::filesystem::path toyFolder;
    size_t traceTail = 200;         // trace lines kept for a break's report
    std::FILE* traceFile = nullptr; // every behaviour line is written here when given
};

// How often each body state and plan ran, by name.
struct SoakTally {
    std::map<std::string, int64_t> states; // entries
    std::map<std::string, int64_t> plans;  // plans started
};

class Soak {
public:
    explicit Soak(const SoakOptions& options);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // One frame: the user, the door's turns, the screen saver, the world, the checks. False
    // once a rule is broken (Breaks() says which).
    bool Frame();
    // Every frame left; false at the first break.
    bool Run();

    int FramesRun() const { return itsFrame; }
    const std::vector<std::string>& Breaks() const { return itsBreaks; }
    // The latest lines of the behaviour trace.
    const std::vector<std::string>& TraceTail() const { return itsWorld->Trace(); }
    // FNV-1a over every behaviour line so far: two runs of one seed give one hash.
    uint64_t TraceHash() const { return itsHash; }
    const SoakTally& Tally() const { return itsTally; }
    const SoakChecks& Checks() const { return *itsChecks; }
    // Pairs of pets (by name, in order) that have been out together.
    const std::set<std::string>& PairsMet() const { return itsPairsMet; }
    // What the user did, by name, and how often.
    const std::map<std::string, int>& UserActs() const { return itsActs; }
    PetWorld& World() { return *itsWorld; }

private:
    struct Act;
    void ObserveTrace(std::string_view line);
    void AddToys();
    void AddRideOnBall(XTPoint<int> at);
    void KnowTheFurniture(PetSprite* pet);
    void GivePersonality(PetSprite* pet, int resident);
    void KnowTheDogsToys(PetSprite* pet);
    void MakeFinicky(PetSprite* pet, int resident);
    std::vector<PetSprite*> PetsOut() const;
    void TakeTurns();
    TestBreedSprite* ComeIn(int resident);
    std::vector<OrboSprite*> ToysOnTheStage() const;
    void KnowThePlaypensToys(PetSprite* pet);
    void MeetAsTheyAre(PetSprite* a, PetSprite* b);
    void AwayForDays();
    void MeetAsRivals(PetSprite* a, PetSprite* b);
    void SetTheDogsStanding(PetSprite* a, PetSprite* b);
    void ScreenSaver();
    void User();
    void StartAct();
    void EndAct();
    XTPoint<int> RandomPoint();
    int Draw(int low, int high); // the user's own generator: the pets' draws stay theirs
    OrboSprite* RandomToy(bool (*fits)(OrboSprite*));
    PetSprite* RandomPet();
    PetSprite* TrainedDog();
    OrboSprite* FreeBasket();
    void LowerIntoBasket(PetSprite* pet, OrboSprite* basket);
    PetSprite* UpToMischief();
    void Grab(OrboSprite* toy);
    XTPoint<int> HoldTreatBeside(PetSprite* pet);
    void OfferTreat(Act& act, PetSprite* pet, OrboSprite* treat);
    bool WatchPetsTogether();
    bool SetDownBeside(Act& act, PetSprite* pet);
    void LetGo(bool throwIt);
    PetSprite* DogWithAToyInItsMouth();
    bool DogsAtPlay();
    bool StartPullFromMouth(Act& act);
    void PullFromMouth(Act& act);
    bool StartLayingOnPillow(Act& act, PetSprite* pet);
    void TakeUp(PetSprite* pet, int t);
    void Cuddle(int t, XTPoint<int> petAt);

    SoakOptions itsOptions;
    std::unique_ptr<PetWorld> itsWorld;
    std::unique_ptr<SoakChecks> itsChecks;
    std::mt19937 itsUserRand;
    std::mt19937 itsMoodRand; // the residents' moods as they come in: the user's draws stay its own
    int itsFrame = 0;
    uint64_t itsHash = 1469598103934665603ull;
    SoakTally itsTally;
    std::vector<std::string> itsBreaks;
    std::map<std::string, int> itsActs;
    std::set<std::string> itsRivalsMet;
    int itsLastSquaredUp = -1; // when two pets out were last at each other
    int itsWatchAgainFrom = 0; // the user's own acts before it watches again
    std::set<std::string> itsPairsMet;

    // The door's turns: the pets who are out, and the order of pairings.
    struct Resident {
        EType kind;
        std::string name;
        int age;      // given on the first visit; the record keeps it after that
        bool roused;  // a dog that comes in with its urge up now and then
        bool trained; // takes a treat offered in the hand as the start of a trick
    };
    std::vector<Resident> itsResidents;
    int itsTurn = 0;
    int itsTurnFrames = 0;
    int itsTurnStart = 0;
    int itsLeaving = -1;                 // the resident sent out, until it has gone
    std::map<int, SpriteRef> itsOut;     // resident index to pet
    std::map<int, int> itsGone;          // resident index to the frame it went
    std::set<std::string> itsAcquainted; // pairs whose standing the soak has set
    int itsDogsStandingTurn = -1;        // the turn whose dogs' standing is set
    int itsDogsVisits = 0;               // the dogs' visits together so far
    std::vector<SpriteRef> itsFurniture; // toys the residents know from before the run
    int itsSaverFrom = 0;
    int itsSaverTo = 0;
    int itsTripsAway = 0; // the user's days away so far

    // The user's current act.
    std::unique_ptr<Act> itsAct;
    MouseFrame itsMouse;
    int itsLockUntil = -1;
};
