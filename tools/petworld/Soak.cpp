#include "tools/petworld/Soak.h"

#include "engine/CShlGlobals.h"
#include "engine/NeglectCount.h"
#include "engine/XPath.h"
#include "orbo/StageQueries.h"
#include "pet/PetSprite.h"
#include "pet/PlanSteps.h"
#include "playpen/BallModelKinds.h"
#include "playpen/CursorSprite.h"
#include "playpen/DoorSprite.h"
#include "playpen/LimboSprite.h"
#include "playpen/MouseSprite.h"
#include "playpen/PenSprites.h"
#include "playpen/Sprite_Bask.h"
#include "playpen/Sprite_PBru.h"
#include "playpen/Sprite_TBox.h"
#include "playpen/ToySprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kSprayKind = 17;
constexpr int kBottleKind = 12;
constexpr int kWandKind = 6;
constexpr int kScratchingPostKind = 16;
// A pillow: big and soft (adjectives 6 and 19 at 75 or more).
constexpr EAdj kAdjSoft = static_cast<EAdj>(19);
constexpr int kPillowAdj = 75;
constexpr int kMinTurnFrames = 600;
constexpr int kGestureFrames = 8;
// The residents' ids in the shell's adopted list, from the first adopted id on.
constexpr int16_t kFirstResidentID = 3000;
// The residents' personalities (traits 0 to 6: liveliness, independence, seriousness,
// fearfulness, naughtiness, the eleventh drive's, agility), as a breed draws them for a new
// pet; the test breed draws none, which left every pet lifeless, clinging and clumsy.
constexpr int kPersonalityTraits = 7;
constexpr int kPersonalities[][kPersonalityTraits] = {{70, 40, 60, 20, 30, 50, 60},
                                                      {85, 80, 30, 30, 40, 50, 90},
                                                      {90, 30, 20, 40, 60, 50, 85},
                                                      {75, 70, 20, 50, 50, 50, 70}};
// Bo is finicky, as a breed makes one pet in a few: unless quite hungry he eats only food of
// his favourite kind, and he snubs the rest (a milk bottle held out among them). A trained pet
// is never finicky.
constexpr int kFinickyResident = 2;
constexpr int kFinickyKind = 1; // the food's kind must be the favourite
constexpr int kFinickyBelowFood = 20;
// How often a dog comes in with its urge up (in a hundred visits).
constexpr int kRousedChance = 60;
// How often the user looks whether a pet waits behind the door.
constexpr int kLookAtTheDoor = 40;
// How often a cat comes in with a clump of fur to cough up (in a hundred visits), as a breed
// decides it, and its urge (drive 14) up, so that the fur comes up at its first idle moment
// rather than in the few early draws that a pending clump alone is given.
constexpr int kFurclumpChance = 25;
// Twice in the run (at a quarter and at three quarters of it) the user is away for some days:
// the residents left in the yard go uncared for, and neglect is counted as the shell counts it
// at each day's start.
constexpr int kDaysAway = 4;
constexpr int kTripsAway = 2;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int kWatchAfterDaysAway = 2 * CursorSprite::kIdleMinute;
// A pet put into a basket is held still over it for the last part of the carry, its body a
// little above the basket's middle (a pet let go up to 50 pixels above a basket falls in).
constexpr double kLowerIntoBasketFrom = 0.6;
constexpr int kAboveBasket = 20;
// The tricks a trainer teaches a trained dog, one a session, each with its gesture (pointing,
// or to one side): the jumps and balances only an agile grown dog comes up with. Anything else
// it performs for them is asked for again rather than rewarded, until the dog tries another.
struct AgileTrick {
    PetPlanName trick;
    int gestures[2];
};
constexpr AgileTrick kAgileTricks[] = {{kPlanTrickBounceOnSprite, {0, 0}},
                                       {kPlanTrickToyBalance, {0, 0}},
                                       {kPlanTrickSlideOnWall, {3, 4}}};
// A pet counts as trained with its training drive, which centres on trait 7, at 100.
constexpr int kTrainedTrait = 7;
constexpr int kTrainedLevel = 100;
constexpr int kPairings = 8;
// The dogs and the cat at odds (pairs by name, in order).
constexpr const char* kRivals[] = {"Bo/Kit", "Kit/Rex"};
// The longest the user watches two pets at each other, the pause in a bout that still
// counts as one, and how long after watching that long the user goes back to its own acts.
constexpr int kWatchFrames = 1200;
constexpr int kWatchGrace = 90;
constexpr int kWatchRest = 300;
// Who is out in each turn: consecutive turns differ by one pet, and the eight together hold
// every pairing of the four, the two dogs' and the two cats' twice (a toss round or a cat
// fight needs the pair out together in the right mood, which one turn seldom brought).
constexpr int kTurnPets[kPairings][2] = {{0, 2}, {2, 1}, {1, 3}, {3, 0},
                                         {0, 2}, {2, 3}, {3, 1}, {1, 0}};

// The toys of the run: the test toy modules (kind by kind), then the ride-on ball, two mice
// and a hole. The post, the baskets' first and a pillow stand where the plans about them can
// play out (kPlacedToys); the others fill a grid in the middle of the floor.
constexpr const char* kModuleToys[] = {
    "Clawpole",   "Wickerby",   "Cushion",  "Bouncer",    "Ropey",    "Kibbledish", "Slurpbowl",
    "Nibbleleaf", "Swishy",     "Nursling", "Biscuitbin", "Spritzer", "Tinted",     "Skimmer",
    "Gnawbit",    "Knuckle",    "Twig",     "Bristle",    "Cheesy",   "Bouncer",    "Skimmer",
    "Ropey",      "Kibbledish", "Cushion",  "Gnawbit",    "Bouncer"};
// Where the first module toys stand. The post stands free, with room on both sides and well
// below the top of the screen, for a cat to jump up and sit on it or to claw it; the basket
// stands near the right-hand window edge, the pillow by the left one, clear of the grid.
constexpr int kPlacedToys[][2] = {{600, 560}, {960, 250}, {60, 330}};
// The ride-on ball: big and rideable (adjective 29 at 90 or more), rolling far when thrown,
// so that an agile pet jumps on and rides it.
constexpr EAdj kRideableAdj = static_cast<EAdj>(29);
constexpr int kRideOnRadius = 28;
// A dog's favourite: a chew toy (adjective 16 at 90 or more) small enough to carry, liked
// above every other toy.
constexpr EAdj kChewToyAdj = static_cast<EAdj>(16);
constexpr int kChewToy = 90;
constexpr int kTooBigToCarry = 100;
constexpr int kFavouriteLike = 90;
constexpr double kRideOnFriction = 0.95;

// Through the door and in the playpen (a pet that came through may linger in the door's last
// state while nothing else moves it).
bool InPlaypen(PetSprite* pet) {
    const int state = pet->GetCurState();
    return pet->onStage && state != kStateEnterPetDoor && state != kStatePreExitPetDoor &&
           state != kStateWaitBehindPetDoor;
}

bool IsKind(OrboSprite* sprite, int kind) {
    return sprite->GetAdjValue(kAdjKind) == kind;
}

} // namespace

// What the user is doing: a name, its frames and what it works on.
struct Soak::Act {
    enum Kind {
        Idle,
        Move,
        GrabPet,
        ThrowToy,
        Dangle,
        Drag,
        Stroke,
        Bottle,
        Treat,
        Spray,
        Paint,
        PutAway,
        Lock,
        HoldTug,
        Rename,
        Away,
        ShowPost,
        Cuddle,
        Train,
        WatchPets,
        Introduce,
        PullFromMouth,
        LayOnPillow
    };
    Kind kind = Idle;
    int start = 0;
    int end = 0;
    SpriteRef pet;
    SpriteRef toy;
    bool usesPet = false; // the act ends when its pet or toy goes
    bool usesToy = false;
    XTPoint<int> from;
    XTPoint<int> to;
    int gesture = -1;               // a treat's gesture (-1: none, and the pet guesses)
    SpriteRef pointed;              // what the gesture points at
    int gestureFrom = -1;           // when the gesture begins
    bool performed = false;         // the pet did something for the treat since it was asked
    bool rewarding = false;         // the treat goes to the pet's nose
    PetPlanName trick = kPlanNone;  // the trick the pet performed last for the treat
    PetPlanName wanted = kPlanNone; // the one trick a trainer rewards (none: any)
    SpriteRef basket;               // where a carried pet is put down
};

namespace {

const char* ActName(int kind) {
    static const char* const names[] = {"idle",
                                        "move",
                                        "grab and throw a pet",
                                        "throw a toy",
                                        "dangle a toy",
                                        "drag a toy",
                                        "stroke",
                                        "hold the bottle",
                                        "offer a treat",
                                        "spray",
                                        "paint",
                                        "put a toy away",
                                        "lock the door",
                                        "hold out the tug toy",
                                        "rename a pet",
                                        "go away, the hand left still",
                                        "show a cat the scratching post",
                                        "stroke a pet for minutes",
                                        "train a dog at its agile tricks",
                                        "watch two pets at play or fighting",
                                        "set a pet down beside the other",
                                        "pull at the toy in a dog's mouth",
                                        "lay a pet on the pillow"};
    return names[kind];
}

} // namespace

Soak::Soak(const SoakOptions& options)
    : itsOptions(options), itsUserRand(options.seed * 7919u + 1),
      itsMoodRand(options.seed * 104729u + 3) {
    PetWorldOptions world;
    world.seed = options.seed;
    world.keepTrace = true;
    world.traceTail = options.traceTail;
    world.traceObserver = [this](std::string_view line) { ObserveTrace(line); };
    itsWorld = std::make_unique<PetWorld>(world);
    itsChecks = std::make_unique<SoakChecks>(*itsWorld);
    if (!std::filesystem::is_directory(options.toyFolder / "Resource" / "Plunx"))
        throw std::runtime_error("the soak's toy folder has no Resource/Plunx: " +
                                 options.toyFolder.string());
    itsWorld->AddToyModules(options.toyFolder);
    // Both dogs are old enough to be parents to Mia, who is young enough to suckle and to ask
    // for comfort; both cats are old enough to fight. Rex and Kit are trained, so that the
    // user's treats lead to tricks, the others' to eating.
    itsResidents = {{kTypeDog, "Rex", 60, true, true},
                    {kTypeCat, "Kit", 40, false, true},
                    {kTypeDog, "Bo", 55, true, false},
                    {kTypeCat, "Mia", 25, false, false}};
    // Adopted, as the shell knows its pets: each visit starts from the record the last one
    // left, which the pet writes back as it goes (the program is past its start-up).
    CShlGlobals& shell = *g_ShlGlobals;
    shell.messageLoopReached = true;
    for (size_t i = 0; i < itsResidents.size(); ++i) {
        LoadInfo info;
        info.InitLoadInfo();
        info.uniqueID = static_cast<int16_t>(kFirstResidentID + i);
        BoundedStrCopy(info.displayName, itsResidents[i].name.c_str(), LoadInfo::kTextSize);
        shell.adoptedList.Append(info);
        // No drives stored yet: the first visit starts the pet afresh.
        KiboInfo& record = shell.adoptedInfo.emplace_back();
        std::fill(std::begin(record.drives), std::end(record.drives), -1);
    }
    const int playpenFrames = options.frames - options.frames / 10;
    itsTurnFrames = options.turnFrames > 0
                        ? options.turnFrames
                        : std::max(kMinTurnFrames, playpenFrames / (4 * kPairings));
    // The screen saver runs for the tenth of the run around its middle.
    itsSaverFrom = options.frames / 2 - options.frames / 20;
    itsSaverTo = itsSaverFrom + options.frames / 10;
    AddToys();
    for (int i = 0; i < 2; ++i) {
        const int resident = kTurnPets[0][i];
        TestBreedSprite* pet = ComeIn(resident);
        itsWorld->PlaceOnStage(pet, XTPoint<int>(350 + 300 * i, 600));
        itsOut[resident] = pet;
    }
    itsMouse.position = XTPoint<int>(512, 300);
}

Soak::~Soak() {
    itsChecks.reset();
    itsWorld.reset();
}

void Soak::ObserveTrace(std::string_view line) {
    if (itsOptions.traceFile)
        std::fprintf(itsOptions.traceFile, "%.*s\n", static_cast<int>(line.size()), line.data());
    for (char c : line) {
        itsHash ^= static_cast<unsigned char>(c);
        itsHash *= 1099511628211ull;
    }
    itsHash ^= '\n';
    itsHash *= 1099511628211ull;
    if (const size_t arrow = line.find(" -> ");
        arrow != std::string_view::npos && line.find(" state ") != std::string_view::npos)
        ++itsTally.states[std::string(line.substr(arrow + 4))];
    if (const size_t runs = line.find(" runs plan "); runs != std::string_view::npos) {
        std::string_view plan = line.substr(runs + 11);
        plan = plan.substr(0, plan.find(' '));
        ++itsTally.plans[std::string(plan)];
    }
}

void Soak::AddToys() {
    int placed = 0;
    int inGrid = 0;
    const auto where = [&] {
        const int i = placed++;
        if (i < static_cast<int>(std::size(kPlacedToys)))
            return XTPoint<int>(kPlacedToys[i][0], kPlacedToys[i][1]);
        const int cell = inGrid++;
        return XTPoint<int>(90 + (cell % 8) * 115, 110 + (cell / 8) * 125);
    };
    for (const char* name : kModuleToys) {
        if (placed >= itsOptions.toys - 4)
            break;
        const bool furniture = placed < static_cast<int>(std::size(kPlacedToys));
        const std::string path = std::string("\\Resource\\Plunx\\") + name + ".toy";
        OrboSprite* toy = itsWorld->AddModuleToy(path.c_str(), where());
        if (!toy)
            throw std::runtime_error(std::string("the toy module ") + name + " made no toy");
        if (furniture)
            itsFurniture.emplace_back(toy);
    }
    AddRideOnBall(where());
    const XTPoint<int> hole = where();
    itsWorld->AddHole(XTRect<int>(hole.x - 30, hole.y - 12, hole.x + 30, hole.y + 12), 1);
    for (int mouse = 0; mouse < 2 && placed < itsOptions.toys; ++mouse) {
        const XTPoint<int> at = where();
        itsWorld->AddMouse(mouse, XTRect<int>(at.x - 10, at.y - 8, at.x + 10, at.y + 8),
                           mouse == 0 ? MouseSprite::kStateWaitInHole : 2, true);
    }
}

// The residents have lived with the playpen's furniture before the run: they know the kinds
// of the placed toys and the ride-on ball from their first visit, where every other toy is
// strange until investigated. A toy of a strange kind is met with investigation alone, and
// with thirty of them about a pet seldom got round to these.
void Soak::KnowTheFurniture(PetSprite* pet) {
    for (const SpriteRef& toy : itsFurniture)
        if (auto* known = dynamic_cast<OrboSprite*>(toy.Get()))
            pet->SetIKnowOfThisKindOfToy(known);
}

// From its second visit on a resident knows every kind of toy on the floor: it met them on
// its first. The soak's day never ends, and a toy becomes known only a half-day after it was
// first looked into, so a toy strange on the first visit stayed strange all run; and while a
// pet has a strange toy to look into it pays no heed to another pet coming near (in nine
// frames of ten out together), so the pets seldom played or fought with each other.
std::vector<OrboSprite*> Soak::ToysOnTheStage() const {
    OrboSprite* toys[stagequery::kMaxToys];
    const int n = GetAllToys(itsWorld->desktop, toys, stagequery::kMaxToys, true);
    return std::vector<OrboSprite*>(toys, toys + n);
}

void Soak::KnowThePlaypensToys(PetSprite* pet) {
    for (OrboSprite* toy : ToysOnTheStage())
        pet->SetIKnowOfThisKindOfToy(toy);
}

// A new resident's traits, as its breed would draw them; its drives settle on them.
void Soak::GivePersonality(PetSprite* pet, int resident) {
    const int* traits = kPersonalities[static_cast<size_t>(resident) % std::size(kPersonalities)];
    for (int i = 0; i < kPersonalityTraits; ++i) {
        pet->kiboInfo.traits[i] = traits[i];
        XBrain& drive = pet->drives[kDriveLiveliness + i];
        drive.SetCenterVal(traits[i]);
        drive.SetVal(traits[i]);
    }
}

void Soak::MakeFinicky(PetSprite* pet, int resident) {
    if (resident != kFinickyResident)
        return;
    pet->kiboInfo.foodFinickiness = kFinickyKind;
    pet->kiboInfo.foodFinickinessThreshold = kFinickyBelowFood;
    // Offered the bottle before: it knows the kind, and meets it with its likes rather than
    // with investigation alone.
    OrboSprite* toys[stagequery::kMaxToys];
    const int n = GetAllToys(itsWorld->desktop, toys, stagequery::kMaxToys, true);
    for (int i = 0; i < n; ++i)
        if (IsKind(toys[i], kBottleKind))
            pet->SetIKnowOfThisKindOfToy(toys[i]);
}

// No toy module makes a toy to ride: the world makes one, a big ball (kind 0) that bounces,
// too big for a pet to carry or to knock about; a pet meets it only as something to ride.
void Soak::AddRideOnBall(XTPoint<int> at) {
    const XTRect<int> rect(at.x - kRideOnRadius, at.y - kRideOnRadius, at.x + kRideOnRadius,
                           at.y + kRideOnRadius);
    OrboSprite* ball = itsWorld->AddToy(
        "Ride-on Ball", rect,
        {{kAdjKind, 0}, {kAdjSize, 100}, {kAdjMaterial, 2}, {kAdjBounce, 75}, {kRideableAdj, 95}});
    ball->SetGrabable(true);
    ball->SetFriction(kRideOnFriction);
    itsFurniture.emplace_back(ball);
}

std::vector<PetSprite*> Soak::PetsOut() const {
    std::vector<PetSprite*> pets;
    for (const auto& [resident, pet] : itsOut)
        if (PetSprite* live = dynamic_cast<PetSprite*>(pet.Get()))
            pets.push_back(live);
    return pets;
}

int Soak::Draw(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(itsUserRand);
}

XTPoint<int> Soak::RandomPoint() {
    const XTRect<int> stage = g_ShlGlobals->stageRect;
    return XTPoint<int>(Draw(40, stage.Width() - 40), Draw(60, stage.Height() - 160));
}

bool Soak::Frame() {
    TakeTurns();
    ScreenSaver();
    User();
    itsWorld->SetMouse(itsMouse);
    // The hand's sprite stands where the mouse is, as the frame driver puts it.
    itsWorld->cursor->SetDrawPointForSpriteOnly(itsMouse.position);
    const size_t before = itsWorld->Violations().size();
    itsWorld->Step(1);
    ++itsFrame;
    for (size_t i = before; i < itsWorld->Violations().size(); ++i)
        itsBreaks.push_back(itsWorld->Violations()[i]);
    for (const std::string& line : itsChecks->Check())
        itsBreaks.push_back("f" + std::to_string(itsWorld->Frame()) + " " + line);
    return itsBreaks.empty();
}

bool Soak::Run() {
    while (itsFrame < itsOptions.frames)
        if (!Frame())
            return false;
    return true;
}

// ---- the door's turns --------------------------------------------------------------------

void Soak::TakeTurns() {
    for (auto it = itsOut.begin(); it != itsOut.end();)
        if (it->second.Get()) {
            ++it;
        } else {
            itsGone[it->first] = itsFrame;
            it = itsOut.erase(it);
        }
    const std::vector<PetSprite*> out = PetsOut();
    const bool together = out.size() == 2 && InPlaypen(out[0]) && InPlaypen(out[1]);
    if (together) {
        std::string a = out[0]->GetSName();
        std::string b = out[1]->GetSName();
        itsPairsMet.insert(a < b ? a + " and " + b : b + " and " + a);
        MeetAsTheyAre(out[0], out[1]);
        MeetAsRivals(out[0], out[1]);
        SetTheDogsStanding(out[0], out[1]);
    }
    // A pet waiting behind the shut door that nobody lets in goes back into the yard: the
    // user, looking now and then, clicks the door for it, as the shelf's door opens to a click.
    for (PetSprite* pet : out)
        if (pet->GetCurState() == kStateWaitBehindPetDoor && itsFrame % kLookAtTheDoor == 0 &&
            itsWorld->shelf->GetDoorShut() && !itsWorld->shelf->GetLockShut())
            itsWorld->shelf->OpenDoor(DoorSprite::kOpenBack, 2);
    if (g_ShlGlobals->screenSaverRunning) {
        // The saver lets pets come out by themselves while fewer than two are out: one
        // that went off to the backyard is followed by the next resident, who walks in from
        // off the screen. The playpen's pets, put away meanwhile, are not out.
        const auto onScreen = std::count_if(
            out.begin(), out.end(), [](PetSprite* pet) { return !AmIOrMyParentInLimbo(pet); });
        if (onScreen >= 2)
            return;
        for (size_t i = 0; i < itsResidents.size(); ++i) {
            const int resident =
                (itsTurn + static_cast<int>(i)) % static_cast<int>(itsResidents.size());
            if (itsOut.count(resident))
                continue;
            itsOut[resident] = ComeIn(resident);
            return;
        }
        return;
    }
    if (itsLeaving >= 0) {
        const auto found = itsOut.find(itsLeaving);
        if (found == itsOut.end()) {
            itsLeaving = -1;
            return;
        }
        // Sent again now and then: a pet picked up or called away forgets the door.
        auto* pet = dynamic_cast<PetSprite*>(found->second.Get());
        if (pet && InPlaypen(pet) && pet->GetCurState() != kStateEnterPetDoor &&
            pet->GetCurState() != kStateHeld && (itsFrame - itsTurnStart) % 150 == 0) {
            g_ShlGlobals->wantDoorLocked = false;
            itsWorld->shelf->SetLockShut(false);
            pet->EnterPetDoor0();
        }
        return;
    }
    // The turn's pets come in by themselves, one at a time; one that turned back at the door
    // tries again a little later.
    const int* now = kTurnPets[itsTurn % kPairings];
    for (int i = 0; i < 2; ++i) {
        const int resident = now[i];
        const auto gone = itsGone.find(resident);
        if (itsOut.count(resident) || (gone != itsGone.end() && itsFrame - gone->second < 30))
            continue;
        if (PetsOut().size() >= 2)
            break;
        TestBreedSprite* pet = ComeIn(resident);
        pet->cameOutByItself = true;
        itsOut[resident] = pet;
        return;
    }
    // A turn's time runs once both its pets are out.
    if (!together)
        itsTurnStart = itsFrame;
    if (itsFrame - itsTurnStart < itsTurnFrames)
        return;
    const int* next = kTurnPets[(itsTurn + 1) % kPairings];
    for (int i = 0; i < 2; ++i)
        if (now[i] != next[0] && now[i] != next[1])
            itsLeaving = now[i];
    ++itsTurn;
    itsTurnStart = itsFrame;
    AwayForDays();
    // Sent on its way at once.
    if (!itsOut.count(itsLeaving))
        itsLeaving = -1;
    else if (auto* pet = dynamic_cast<PetSprite*>(itsOut[itsLeaving].Get());
             pet && InPlaypen(pet) && pet->GetCurState() != kStateEnterPetDoor &&
             pet->GetCurState() != kStateHeld) {
        g_ShlGlobals->wantDoorLocked = false;
        itsWorld->shelf->SetLockShut(false);
        pet->EnterPetDoor0();
    }
}

// A resident made as the shelf makes an adopted pet, under its own id so that it finds its
// record; on its first visit it is given its age and training, and a dog may come in roused.
TestBreedSprite* Soak::ComeIn(int resident) {
    const Resident& who = itsResidents[static_cast<size_t>(resident)];
    const bool firstVisit =
        g_ShlGlobals->adoptedInfo[static_cast<size_t>(resident)].NoDrivesStored();
    TestBreedSprite* pet = itsWorld->MakePetOnly(who.kind, who.name.c_str(),
                                                 static_cast<int16_t>(kFirstResidentID + resident));
    // The residents stand for the program's breeds, and weigh their wishes as those do: a
    // thing the user holds out, or one far better known or liked, wins over a waiting wish.
    pet->weighsWishesAsBreeds = true;
    if (firstVisit) {
        KnowTheFurniture(pet);
        GivePersonality(pet, resident);
        MakeFinicky(pet, resident);
        pet->drives[kDriveAge].SetVal(who.age);
        if (who.trained) {
            // The trait is what the record keeps; the drive settles on it.
            pet->kiboInfo.traits[kTrainedTrait] = kTrainedLevel;
            pet->drives[kDriveTrained].SetCenterVal(kTrainedLevel);
            pet->drives[kDriveTrained].SetVal(kTrainedLevel);
        }
    }
    if (!firstVisit)
        KnowThePlaypensToys(pet);
    if (who.roused && std::uniform_int_distribution<int>(0, 99)(itsMoodRand) < kRousedChance)
        pet->drives[kDriveUrge].SetVal(100);
    if (pet->AmIACat() &&
        std::uniform_int_distribution<int>(0, 99)(itsMoodRand) < kFurclumpChance) {
        pet->furclumpPending = true;
        pet->drives[kDriveUrge].SetVal(100);
    }
    if (firstVisit)
        KnowTheDogsToys(pet);
    return pet;
}

// The dogs have played with the run's toys in the yard before: they know every kind of them
// from their first visit, and each has a favourite chew toy, the one it fetches and tosses
// (Rex the first of them, Bo the last). A pet that finds a toy strange keeps an
// investigation in its goals until it has looked, and a pet with one pending pays no heed to
// another pet coming near: with thirty toys about, the dogs let nine meetings in ten go by.
// The test breed likes every toy alike, so the first toy a dog ever looked at, the
// scratching post, was its favourite, and every toss began by trying to lift the post.
void Soak::KnowTheDogsToys(PetSprite* pet) {
    if (!pet->AmIADog())
        return;
    KnowThePlaypensToys(pet);
    std::vector<OrboSprite*> chews;
    for (OrboSprite* toy : ToysOnTheStage())
        if (toy->GetAdjValue(kChewToyAdj) >= kChewToy &&
            toy->GetAdjValue(kAdjSize) < kTooBigToCarry)
            chews.push_back(toy);
    if (chews.empty())
        return;
    OrboSprite* favourite = pet->GetSName() == itsResidents[0].name ? chews.front() : chews.back();
    if (AttitudeType* attitude = pet->GetAttitudeTowardsSprite(favourite, true))
        attitude->like = kFavouriteLike;
}

// The dogs are pals and the cats can't stand each other, whatever a first meeting would
// draw; the other pairings take their chances.
void Soak::MeetAsTheyAre(PetSprite* a, PetSprite* b) {
    const std::string first = a->GetSName();
    const std::string second = b->GetSName();
    const std::string pair = first < second ? first + "/" + second : second + "/" + first;
    if (a->GetAdjValue(kAdjType) != b->GetAdjValue(kAdjType) || itsAcquainted.count(pair))
        return;
    itsAcquainted.insert(pair);
    const RelationshipName standing = a->AmIADog() ? kRelationshipBuddy : kRelationshipEnemy;
    for (auto [pet, other] : {std::pair(a, b), std::pair(b, a)})
        if (AttitudeType* attitude = pet->GetAttitudeTowardsSprite(other, true))
            attitude->relationship = attitude->freshRelationship = standing;
}

// At a change of turns a quarter and three quarters into the run, the user comes back after
// days away. The
// records of the residents in the yard are aged as the shell would age them, a save and a
// start each day; the two out keep their records in their minds and are not counted.
void Soak::AwayForDays() {
    if (itsTripsAway >= kTripsAway ||
        itsFrame < itsOptions.frames * (1 + 2 * itsTripsAway) / (2 * kTripsAway))
        return;
    ++itsTripsAway;
    int64_t& now = itsWorld->clock.calendarSeconds;
    for (int day = 0; day < kDaysAway; ++day) {
        now += kSecondsPerDay;
        for (size_t i = 0; i < itsResidents.size(); ++i) {
            KiboInfo& record = g_ShlGlobals->adoptedInfo[i];
            if (itsOut.count(static_cast<int>(i)) || record.NoDrivesStored())
                continue;
            CountNeglectSinceMarks(record, now);
            MarkDaysWithoutCare(record, now);
        }
    }
    // Back, the user first watches the pets for a while, the hand still.
    EndAct();
    itsAct = std::make_unique<Act>();
    itsAct->start = itsFrame;
    itsAct->end = itsFrame + kWatchAfterDaysAway;
    itsAct->from = itsAct->to = itsMouse.position;
}

// Kit has never got on with the dogs, whatever a first meeting would draw: a dog and a cat at
// odds are the pair that wrestles, scares and, when the dog is roused, mounts (a pal or a
// parent never stands for a mount, and the dogs are pals while Mia is the dogs' child).
void Soak::MeetAsRivals(PetSprite* a, PetSprite* b) {
    const std::string first = a->GetSName();
    const std::string second = b->GetSName();
    const std::string pair = first < second ? first + "/" + second : second + "/" + first;
    if (std::find(std::begin(kRivals), std::end(kRivals), pair) == std::end(kRivals) ||
        !itsRivalsMet.insert(pair).second)
        return;
    for (auto [pet, other] : {std::pair(a, b), std::pair(b, a)})
        if (AttitudeType* attitude = pet->GetAttitudeTowardsSprite(other, true))
            attitude->relationship = attitude->freshRelationship = kRelationshipEnemy;
}

// The dogs are pals most visits, but not every one: a visit after a squabble over a bone
// they are rivals, and now and then they take no notice of their friendship. Among rivals
// or indifferent dogs a toy in one's mouth tempts the other to steal it (which pals never
// do), and the robbed dog defends it in a tug of war. The standing is set once a visit, as
// both come out.
void Soak::SetTheDogsStanding(PetSprite* a, PetSprite* b) {
    // Only for the turn that is theirs, not while one of them is on its way out.
    const int* now = kTurnPets[itsTurn % kPairings];
    const auto inTurn = [&](PetSprite* pet) {
        return itsResidents[static_cast<size_t>(now[0])].name == pet->GetSName() ||
               itsResidents[static_cast<size_t>(now[1])].name == pet->GetSName();
    };
    if (!a->AmIADog() || !b->AmIADog() || g_ShlGlobals->screenSaverRunning ||
        itsDogsStandingTurn == itsTurn || !inTurn(a) || !inTurn(b))
        return;
    itsDogsStandingTurn = itsTurn;
    static constexpr RelationshipName kVisits[] = {kRelationshipBuddy, kRelationshipEnemy,
                                                   kRelationshipBuddy, kRelationshipNeutral};
    const RelationshipName standing = kVisits[itsDogsVisits++ % std::size(kVisits)];
    for (auto [pet, other] : {std::pair(a, b), std::pair(b, a)})
        if (AttitudeType* attitude = pet->GetAttitudeTowardsSprite(other, true))
            attitude->relationship = attitude->freshRelationship = standing;
}

// In and out as the shell switches: the saver puts the playpen away (pets, toys, shelf) and
// its own pets walk in to an empty screen and fetch props; at its end whatever it brought is
// deleted and the playpen comes back as it was.
void Soak::ScreenSaver() {
    CShlGlobals& shell = *g_ShlGlobals;
    if (itsFrame == itsSaverFrom && itsSaverTo > itsSaverFrom) {
        EndAct();
        shell.screenSaverRunning = true;
        itsWorld->limbo->ToShlModeSSv();
    } else if (itsFrame == itsSaverTo && shell.screenSaverRunning) {
        shell.screenSaverRunning = false;
        shell.shellMode = ShellMode::ScreenSaver;
        itsWorld->limbo->ToShlModePen();
    }
}

// ---- the user ----------------------------------------------------------------------------

namespace {

// What one pet does to another that a user stops to watch: a nip, a wrestle (and the
// ambush before it), a cat fight, a scare, a mount.
bool SquaringUp(PetSprite* pet, PetSprite* other) {
    const PetGoalType& goal = pet->goals[0];
    if (goal.target.Get() != other && goal.second.Get() != other)
        return false;
    switch (goal.name) {
    case kGoalFaceToFace:
        return goal.p2 == kPlanNipAtPet;
    case kGoalWrestlePet:
    case kGoalCatFight:
    case kGoalScarePet:
    case kGoalMountSprite:
        return true;
    default:
        return false;
    }
}

} // namespace

// Two pets squaring up to each other are watched with the hand kept still, for as long as it
// lasts (at most kWatchFrames): a user who threw a toy, sprayed a mounting dog or reached for
// a pet every few seconds broke off nearly every nip, wrestle and mount before it came to
// contact. True while watching (the user does nothing else).
bool Soak::WatchPetsTogether() {
    const std::vector<PetSprite*> out = PetsOut();
    const bool squaringUp = out.size() == 2 && InPlaypen(out[0]) && InPlaypen(out[1]) &&
                            (SquaringUp(out[0], out[1]) || SquaringUp(out[1], out[0]));
    if (squaringUp)
        itsLastSquaredUp = itsFrame;
    const bool watching = itsAct && itsAct->kind == Act::WatchPets;
    if (watching) {
        // A short pause between two goals of one bout is part of it.
        if (itsFrame >= itsAct->end) {
            EndAct();
            itsWatchAgainFrom = itsFrame + kWatchRest;
        } else if (itsFrame - itsLastSquaredUp > kWatchGrace) {
            EndAct();
        }
        return true;
    }
    if (!squaringUp || itsFrame < itsWatchAgainFrom)
        return false;
    EndAct();
    auto act = std::make_unique<Act>();
    act->kind = Act::WatchPets;
    act->start = itsFrame;
    act->end = itsFrame + kWatchFrames;
    ++itsActs[ActName(act->kind)];
    itsAct = std::move(act);
    itsMouse.left = itsMouse.right = false;
    return true;
}

OrboSprite* Soak::RandomToy(bool (*fits)(OrboSprite*)) {
    OrboSprite* toys[stagequery::kMaxToys];
    const int n = GetAllToys(itsWorld->desktop, toys, stagequery::kMaxToys, true);
    std::vector<OrboSprite*> fitting;
    for (int i = 0; i < n; ++i)
        if (toys[i]->GetVisible() && toys[i]->GetGrabable() && !toys[i]->GetGrabbing() &&
            (!fits || fits(toys[i])))
            fitting.push_back(toys[i]);
    if (fitting.empty())
        return nullptr;
    return fitting[static_cast<size_t>(Draw(0, static_cast<int>(fitting.size()) - 1))];
}

PetSprite* Soak::RandomPet() {
    std::vector<PetSprite*> pets;
    for (PetSprite* pet : PetsOut())
        if (InPlaypen(pet) && pet->GetCurState() != kStateHeld)
            pets.push_back(pet);
    if (pets.empty())
        return nullptr;
    return pets[static_cast<size_t>(Draw(0, static_cast<int>(pets.size()) - 1))];
}

// A basket standing free on the desktop, or none.
OrboSprite* Soak::FreeBasket() {
    for (int i = 0; i < itsWorld->Stage().GetSpriteNum(); ++i)
        if (auto* basket = dynamic_cast<Sprite_Bask*>(itsWorld->Stage().GetSpriteList()[i]);
            basket && basket->GetParent() == itsWorld->desktop && basket->GetVisible() &&
            !basket->GetGrabbing())
            return basket;
    return nullptr;
}

// A pet carried to a basket is held still just above it, where a pet let go counts as
// dropped into it, rather than flung at it: a fling carried it past.
void Soak::LowerIntoBasket(PetSprite* pet, OrboSprite* basket) {
    const XTPoint<int> centre = basket->GetDrawRect().Center();
    const XTPoint<int> at = pet->GetSpriteLocation1(pet);
    itsMouse.position = XTPoint<int>(itsMouse.position.x + centre.x - at.x,
                                     itsMouse.position.y + centre.y - kAboveBasket - at.y);
}

// A trained dog out in the playpen and free to come for a treat, or none.
PetSprite* Soak::TrainedDog() {
    for (PetSprite* pet : PetsOut())
        if (pet->AmIADog() && pet->drives[kDriveTrained].GetVal() == kTrainedLevel &&
            InPlaypen(pet) && pet->GetCurState() != kStateHeld)
            return pet;
    return nullptr;
}

// A pet out in the playpen that is up to what a user scolds: mischief, chewing, digging,
// stealing, mounting or marking.
PetSprite* Soak::UpToMischief() {
    static constexpr PetPlanName kScolded[] = {kPlanNaughtyMetascript,
                                               kPlanNaughtyMakeAMess,
                                               kPlanNaughtyHideAllToys,
                                               kPlanChewOnSprite,
                                               kPlanDig,
                                               kPlanStealToy,
                                               kPlanMountSprite,
                                               kPlanMarkTerritory};
    for (PetSprite* pet : PetsOut())
        if (InPlaypen(pet) && pet->GetCurState() != kStateHeld &&
            std::find(std::begin(kScolded), std::end(kScolded), pet->goals[0].plan.type) !=
                std::end(kScolded))
            return pet;
    return nullptr;
}

void Soak::Grab(OrboSprite* toy) {
    itsMouse.position = toy->GetDrawRect().Center();
    itsMouse.left = true;
    itsWorld->SetMouse(itsMouse);
    toy->AttachedToGrabbing();
}

// A spot a little to one side of the pet, at head height, where the hand holds a treat still
// for the pet to come to.
XTPoint<int> Soak::HoldTreatBeside(PetSprite* pet) {
    if (!pet)
        return itsMouse.position;
    const XTRect<int> stage = g_ShlGlobals->stageRect;
    const XTPoint<int> at = pet->GetDrawRect().Center();
    const int side = Draw(0, 1) == 0 ? -1 : 1;
    return XTPoint<int>(std::clamp(at.x + side * Draw(60, 120), 40, stage.Width() - 40),
                        std::clamp(at.y - Draw(20, 60), 60, stage.Height() - 160));
}

// Training with a treat, as a trainer does it: the treat held still while a trained pet comes
// and sits waiting; a gesture (what the shell's recogniser would report, held while the hand
// sweeps), or none, and the pet guesses; once it has done something and waits again, the
// treat to its nose, or now and then the gesture again instead. A pet that doesn't train is
// given the treat from the hand after a while.
void Soak::OfferTreat(Act& act, PetSprite* pet, OrboSprite* treat) {
    itsMouse.left = true;
    const PetGoalType& goal = pet->goals[0];
    const bool training = goal.name == kGoalTrainTricks && goal.target.Get() == treat;
    const bool waiting =
        training && goal.plan.type == kPlanTrickPreWait && goal.plan.stepIndex == Running(2);
    if (training && goal.plan.type != kPlanTrickPreWait)
        act.performed = true;
    if (training && goal.plan.type != kPlanTrickPreWait)
        act.trick = goal.plan.type;
    if (waiting && act.performed && !act.rewarding) {
        const bool unwanted = act.wanted != kPlanNone && act.trick != act.wanted;
        if (unwanted || Draw(0, 3) == 0) {
            act.performed = false; // not what was asked for: asked again
            act.gestureFrom = -1;
        } else {
            act.rewarding = true;
        }
    }
    if (waiting && !act.performed && act.gesture >= 0 && act.gestureFrom < 0)
        act.gestureFrom = itsFrame + Draw(5, 40);
    const int t = itsFrame - act.start;
    const bool fed = act.rewarding || (!training && t >= (act.end - act.start) * 7 / 10);
    const bool gesturing = !fed && act.gestureFrom >= 0 && itsFrame >= act.gestureFrom &&
                           itsFrame < act.gestureFrom + kGestureFrames;
    itsWorld->cursor->SetGesture(gesturing ? act.gesture : -1);
    itsWorld->cursor->SetPointedSprite(gesturing && act.gesture == 0 ? act.pointed.Get() : nullptr);
    if (fed) {
        const XTPoint<int> nose = pet->GetPetBallLocation2(pet, pet->MapFromUBall(10));
        const XTPoint<int> treatAt = pet->GetSpriteLocation1(treat);
        itsMouse.position = XTPoint<int>(itsMouse.position.x + nose.x - treatAt.x,
                                         itsMouse.position.y + nose.y - treatAt.y);
    } else if (gesturing) {
        const int sweep = (itsFrame - act.gestureFrom) * 40 / kGestureFrames;
        itsMouse.position = XTPoint<int>(act.to.x - 20 + sweep, act.to.y);
    } else {
        itsMouse.position = act.to;
    }
}

// The hand takes the pet up and carries it to stand a body's width to one side of the other
// pet out: two pets that meet only across the playpen notice each other from afar, where a
// nip or a mount, which must reach the other within seconds, gives up on the way. False when
// no other pet is out in the playpen.
bool Soak::SetDownBeside(Act& act, PetSprite* pet) {
    PetSprite* other = nullptr;
    for (PetSprite* out : PetsOut())
        if (out != pet && InPlaypen(out) && out->GetCurState() != kStateHeld)
            other = out;
    if (!other)
        return false;
    const XTRect<int> stage = g_ShlGlobals->stageRect;
    // Behind it or to one side, in its own frame, a body's width off.
    const int width = other->bodyWidth;
    const int across = Draw(0, 2) - 1;
    const XTPoint<int> spot =
        other->ProjectPointGivenRotation(other->GetSpriteLocation1(other), other->MyRotation(),
                                         across == 0 ? -width : 0, across * width, false);
    const XTPoint<int> shift = pet->GetDrawRect().Center() - pet->GetSpriteLocation1(pet);
    act.from = pet->GetDrawRect().Center();
    act.to = XTPoint<int>(std::clamp(spot.x + shift.x, 40, stage.Width() - 40),
                          std::clamp(spot.y + shift.y, 60, stage.Height() - 160));
    itsMouse.position = act.from;
    itsMouse.right = true;
    return true;
}

// A dog out in the playpen holding a toy in its mouth (not a pet it carries), or null.
PetSprite* Soak::DogWithAToyInItsMouth() {
    for (PetSprite* pet : PetsOut())
        if (pet->AmIADog() && InPlaypen(pet) && pet->GetCurState() != kStateHeld &&
            pet->GetShiftBall() == pet->MapFromUBall(3))
            if (auto* toy = dynamic_cast<OrboSprite*>(pet->GetShiftSprite());
                toy && !IsThisAPet(toy))
                return pet;
    return nullptr;
}

// A dog out in the playpen tossing a toy with the other or defending its toy, whose walks
// and waits any touch of the user's breaks off. (A steal is mischief, which the user
// scolds.)
bool Soak::DogsAtPlay() {
    static constexpr PetPlanName kPairPlay[] = {kPlanTossSprite, kPlanDefendToy};
    for (PetSprite* pet : PetsOut())
        if (pet->AmIADog() && InPlaypen(pet) &&
            std::find(std::begin(kPairPlay), std::end(kPairPlay), pet->goals[0].plan.type) !=
                std::end(kPairPlay))
            return true;
    return false;
}

// The toy in a dog's mouth under the hand and the button pressed on it: the dog pulls
// against the hand.
bool Soak::StartPullFromMouth(Act& act) {
    PetSprite* pet = DogWithAToyInItsMouth();
    if (!pet)
        return false;
    auto* toy = dynamic_cast<OrboSprite*>(pet->GetShiftSprite());
    act.pet = pet;
    act.toy = toy;
    act.from = pet->GetSpriteLocation1(toy);
    // Pulled away from the dog's body, after a while of holding on.
    const XTPoint<int> body = pet->GetDrawRect().Center();
    act.to = XTPoint<int>(act.from.x + (act.from.x >= body.x ? 80 : -80), act.from.y);
    act.gestureFrom = itsFrame + Draw(20, 50); // when the hand starts to pull
    itsMouse.position = act.from;
    itsMouse.left = true;
    return true;
}

// Held still at the toy while the dog tugs, then drawn away, four pixels a frame.
void Soak::PullFromMouth(Act& act) {
    itsMouse.left = true;
    if (itsFrame < act.gestureFrom)
        return;
    const int pulled = std::min(80, (itsFrame - act.gestureFrom) * 4);
    itsMouse.position =
        XTPoint<int>(act.from.x + (act.to.x > act.from.x ? pulled : -pulled), act.from.y);
}

// The hand picks a pet up and carries it to the pillow, then holds it still over it, so that
// it lands there gently when let go (and may settle down on it to sleep).
bool Soak::StartLayingOnPillow(Act& act, PetSprite* pet) {
    OrboSprite* pillow = RandomToy([](OrboSprite* t) {
        return t->GetAdjValue(kAdjSize) >= kPillowAdj && t->GetAdjValue(kAdjSoft) >= kPillowAdj;
    });
    if (!pet || !pillow)
        return false;
    act.end = itsFrame + Draw(60, 150);
    itsMouse.position = act.from = pet->GetDrawRect().Center();
    itsMouse.right = true;
    // The pet hangs from the hand by its middle: its feet come down over the pillow's middle.
    const XTRect<int> bed = pillow->GetDrawRect();
    act.to = XTPoint<int>(bed.Center().x, bed.top - pet->GetDrawRect().Height() / 4);
    return true;
}

// A cuddle keeps to one short stretch of the pet's back and never comes to rest: the hand
// wanders slowly round it, across and along at different paces, so that it is seldom where it
// was when the pet last looked (a hand that has not moved since tells the pet that the
// stroking may end).
void Soak::Cuddle(int t, XTPoint<int> petAt) {
    itsMouse.left = true;
    itsMouse.position =
        XTPoint<int>(petAt.x + static_cast<int>(std::lround(12 * std::sin(t * 0.23))),
                     petAt.y - 10 + static_cast<int>(std::lround(6 * std::sin(t * 0.17))));
}

void Soak::LetGo(bool throwIt) {
    itsMouse.left = itsMouse.right = false;
    OrboSprite* toy = itsAct ? itsAct->toy.Get() : nullptr;
    if (!toy || toy->GetGrabbing() != itsWorld->cursor)
        return;
    toy->SetGrabbing(nullptr, itsWorld->cursor);
    if (throwIt)
        toy->SetVelocity(Draw(10, 40), Draw(0, 628) / 100.0);
}

void Soak::StartAct() {
    // Watching two pets is not drawn: it starts when they square up (WatchPetsTogether).
    static constexpr int kWeights[] = {20, 14, 8, 10, 8, 6, 10, 5, 6, 4, 4, 4,
                                       3,  5,  2, 1,  2, 2, 8,  0, 6, 3, 2};
    static constexpr int kTotal = [] {
        int sum = 0;
        for (int w : kWeights)
            sum += w;
        return sum;
    }();
    int pick = Draw(0, kTotal - 1);
    int kind = 0;
    while (pick >= kWeights[kind]) {
        pick -= kWeights[kind];
        ++kind;
    }
    // Mischief seen is often sprayed at once.
    PetSprite* culprit = UpToMischief();
    if (culprit && Draw(0, 1) == 0)
        kind = Act::Spray;
    // A dog seen with a toy in its mouth is often pulled at.
    else if (DogWithAToyInItsMouth() && Draw(0, 1) == 0)
        kind = Act::PullFromMouth;
    // Two dogs tossing a toy or tugging at one are watched, not disturbed.
    if (DogsAtPlay())
        kind = Act::Idle;
    auto act = std::make_unique<Act>();
    act->kind = static_cast<Act::Kind>(kind);
    act->start = itsFrame;
    act->from = itsMouse.position;
    act->to = RandomPoint();
    PetSprite* pet = kind == Act::Spray && culprit ? culprit : RandomPet();
    act->pet = pet;
    const auto length = [&](int low, int high) { act->end = itsFrame + Draw(low, high); };
    OrboSprite* toy = nullptr;
    switch (act->kind) {
    case Act::Idle:
        length(30, 300);
        break;
    case Act::Move:
        length(20, 90);
        break;
    case Act::GrabPet:
        if (!pet)
            return;
        length(25, 120);
        itsMouse.position = pet->GetDrawRect().Center();
        itsMouse.right = true;
        // Now and then carried to a basket and put in it. The basket is looked for on the
        // stage itself: the toy search, which keeps the forty it scores best, seldom named it.
        if (Draw(0, 4) == 0)
            if (OrboSprite* basket = FreeBasket()) {
                act->to = basket->GetDrawRect().Center();
                act->basket = basket;
            }
        break;
    case Act::Introduce:
        if (!pet || !SetDownBeside(*act, pet))
            return;
        length(60, 120);
        break;
    case Act::ThrowToy:
        toy = RandomToy(nullptr);
        length(15, 45);
        break;
    case Act::Dangle:
        toy = RandomToy([](OrboSprite* t) { return IsKind(t, kWandKind) || !IsKind(t, 3); });
        length(100, 400);
        break;
    case Act::Drag:
        toy = RandomToy(nullptr);
        length(60, 200);
        break;
    case Act::Stroke:
    case Act::Cuddle:
        if (!pet)
            return;
        // A long cuddle lets a pet settle ever deeper into the stroking.
        if (act->kind == Act::Cuddle)
            length(CursorSprite::kIdleMinute, CursorSprite::kIdleMinute * 2);
        else
            length(60, 250);
        act->from = pet->GetDrawRect().Center();
        break;
    case Act::Bottle:
        toy = RandomToy([](OrboSprite* t) { return IsKind(t, kBottleKind); });
        length(150, 400);
        break;
    case Act::Train:
        act->pet = pet = TrainedDog();
        if (!pet)
            return;
        [[fallthrough]];
    case Act::Treat:
        // The treat the box offers on top, taken out by the hand.
        if (auto* box = dynamic_cast<Sprite_TBox*>(
                RandomToy([](OrboSprite* t) { return dynamic_cast<Sprite_TBox*>(t) != nullptr; })))
            if (OrboSprite* treat = box->GetTop()) {
                box->RemSprite(treat, itsWorld->cursor);
                if (treat->GetParent() == itsWorld->desktop)
                    toy = treat;
            }
        // Long enough for a pet to come, wait, perform and come back for its reward.
        length(400, 1000);
        act->gesture = Draw(-1, 4);
        if (act->kind == Act::Train) {
            const AgileTrick& lesson =
                kAgileTricks[Draw(0, static_cast<int>(std::size(kAgileTricks)) - 1)];
            act->wanted = lesson.trick;
            act->gesture = lesson.gestures[Draw(0, 1)];
        }
        act->pointed = RandomToy(nullptr);
        act->to = HoldTreatBeside(pet);
        break;
    case Act::Spray:
        toy = RandomToy([](OrboSprite* t) { return IsKind(t, kSprayKind); });
        length(20, 40);
        break;
    case Act::Paint:
        // The brush, out of its pot if it stands there.
        for (int i = 0; i < itsWorld->Stage().GetSpriteNum() && !toy; ++i)
            if (auto* brush = dynamic_cast<Sprite_PBru*>(itsWorld->Stage().GetSpriteList()[i])) {
                if (auto* pot = dynamic_cast<OrboSprite*>(brush->GetParent());
                    pot && pot != itsWorld->desktop)
                    pot->RemSprite(brush, itsWorld->cursor);
                if (brush->GetParent() == itsWorld->desktop && !brush->GetGrabbing())
                    toy = brush;
            }
        length(60, 150);
        break;
    case Act::PutAway:
        toy = RandomToy(nullptr);
        length(300, 900);
        if (toy)
            itsWorld->shelf->AddSprite(toy, itsWorld->cursor);
        break;
    case Act::HoldTug:
        toy = RandomToy([](OrboSprite* t) { return dynamic_cast<Sprite_Tugs*>(t) != nullptr; });
        length(90, 240);
        break;
    case Act::Rename:
        // The name dialog tells the pets that the user is busy (they may go to a basket);
        // the hand rests while the user types.
        PushEventToAllKibo(kEventGoToBasket, itsWorld->cursor, itsWorld->cursor, nullptr);
        length(150, 450);
        break;
    case Act::ShowPost:
        // Set down beside a cat, when one is out.
        for (PetSprite* cat : PetsOut())
            if (cat->AmIACat() && InPlaypen(cat) && cat->GetCurState() != kStateHeld)
                act->pet = pet = cat;
        // Too big to be among the toys a pet picks up, but the hand moves it.
        for (int i = 0; i < itsWorld->Stage().GetSpriteNum() && !toy; ++i)
            if (auto* post = dynamic_cast<OrboSprite*>(itsWorld->Stage().GetSpriteList()[i]);
                post && IsKind(post, kScratchingPostKind) &&
                post->GetParent() == itsWorld->desktop && post->GetVisible() &&
                post->GetGrabable() && !post->GetGrabbing())
                toy = post;
        length(60, 150);
        break;
    case Act::LayOnPillow:
        if (!StartLayingOnPillow(*act, pet))
            return;
        break;
    case Act::Away:
        // Minutes at work with the hand left where it was: long enough for the pets to feel
        // alone (two to fifteen minutes of stillness, by their independence).
        length(CursorSprite::kIdleMinute * 2, CursorSprite::kIdleMinute * 11);
        break;
    case Act::WatchPets:
        return; // started only by WatchPetsTogether
    case Act::PullFromMouth:
        if (!StartPullFromMouth(*act))
            return;
        pet = dynamic_cast<PetSprite*>(act->pet.Get());
        toy = act->toy.Get();
        length(60, 160);
        break;
    case Act::Lock:
        if (itsLeaving >= 0)
            return;
        length(300, 900);
        g_ShlGlobals->wantDoorLocked = true;
        itsWorld->shelf->SetLockShut(true);
        break;
    }
    act->usesToy = act->kind == Act::ThrowToy || act->kind == Act::Dangle ||
                   act->kind == Act::Drag || act->kind == Act::Bottle || act->kind == Act::Treat ||
                   act->kind == Act::Train || act->kind == Act::Spray || act->kind == Act::Paint ||
                   act->kind == Act::PutAway || act->kind == Act::HoldTug ||
                   act->kind == Act::ShowPost;
    act->usesPet = act->kind == Act::GrabPet || act->kind == Act::Introduce ||
                   act->kind == Act::LayOnPillow || act->kind == Act::Stroke ||
                   act->kind == Act::Cuddle || act->kind == Act::Dangle ||
                   act->kind == Act::Bottle || act->kind == Act::Treat || act->kind == Act::Train ||
                   act->kind == Act::Spray || act->kind == Act::Paint ||
                   act->kind == Act::HoldTug || act->kind == Act::ShowPost;
    if ((act->usesToy && !toy) || (act->usesPet && !pet))
        return;
    act->toy = toy;
    ++itsActs[ActName(kind)];
    itsAct = std::move(act);
    if (toy && itsAct->kind != Act::PutAway && itsAct->kind != Act::PullFromMouth)
        Grab(toy);
}

void Soak::EndAct() {
    if (!itsAct)
        return;
    switch (itsAct->kind) {
    case Act::ThrowToy:
        LetGo(true);
        break;
    case Act::PutAway:
        // Taken out again, back onto the desktop.
        if (OrboSprite* toy = itsAct->toy.Get(); toy && toy->GetParent() == itsWorld->shelf)
            itsWorld->shelf->RemSprite(toy, itsWorld->cursor);
        break;
    case Act::Lock:
        g_ShlGlobals->wantDoorLocked = false;
        itsWorld->shelf->SetLockShut(false);
        break;
    default:
        LetGo(false);
        break;
    }
    itsMouse.left = itsMouse.right = false;
    itsWorld->cursor->SetGesture(-1);
    itsWorld->cursor->SetPointedSprite(nullptr);
    itsAct.reset();
}

// The hand closes on the pet at the act's first frame (taken anyway if the pet's own grab
// test missed) and keeps the button down while it carries it.
void Soak::TakeUp(PetSprite* pet, int t) {
    if (t == 1 && pet && pet->GetCurState() != kStateHeld && InPlaypen(pet)) {
        pet->SetGrabbing(itsWorld->cursor, nullptr);
        pet->NewState(kStateHeld);
    }
    itsMouse.right = true;
}

void Soak::User() {
    if (g_ShlGlobals->screenSaverRunning)
        return; // a screen saver ends at the first touch: nobody is there
    if (WatchPetsTogether())
        return;
    if (!itsAct) {
        itsMouse.left = itsMouse.right = false;
        StartAct();
        if (!itsAct)
            return;
    }
    Act& act = *itsAct;
    auto* pet = dynamic_cast<PetSprite*>(act.pet.Get());
    OrboSprite* toy = act.toy.Get();
    const bool lostPet = act.usesPet && !pet;
    const bool lostToy = act.usesToy && !toy;
    // A pet took the toy, or the pet went: the user gives up.
    const bool taken = toy && act.kind != Act::PutAway && act.kind != Act::PullFromMouth &&
                       toy->GetGrabbing() != itsWorld->cursor;
    // Mischief seen while the hand is free breaks off what it was doing.
    const bool handFree = act.kind == Act::Idle || act.kind == Act::Move;
    if (itsFrame >= act.end || lostPet || lostToy || taken || (handFree && UpToMischief())) {
        EndAct();
        return;
    }
    const int t = itsFrame - act.start;
    const double share = std::min(1.0, static_cast<double>(t) / std::max(1, act.end - act.start));
    const auto toward = [&](XTPoint<int> a, XTPoint<int> b, double f) {
        return XTPoint<int>(a.x + static_cast<int>((b.x - a.x) * f),
                            a.y + static_cast<int>((b.y - a.y) * f));
    };
    const XTPoint<int> petAt = pet ? pet->GetDrawRect().Center() : itsMouse.position;
    switch (act.kind) {
    case Act::Idle:
    case Act::PutAway:
    case Act::Lock:
    case Act::Rename:
    case Act::Away:
    case Act::WatchPets:
        break;
    case Act::Move:
        itsMouse.position = toward(act.from, act.to, share);
        break;
    case Act::GrabPet:
        TakeUp(pet, t);
        if (act.basket.Get() && pet && share > kLowerIntoBasketFrom)
            LowerIntoBasket(pet, act.basket.Get());
        else // carried, then flung in the last frames
            itsMouse.position = toward(act.from, act.to, share * share);
        break;
    case Act::Introduce:
    case Act::LayOnPillow:
        TakeUp(pet, t);
        // Carried over and held still for the last third, so that it is set down, not flung.
        itsMouse.position = toward(act.from, act.to, std::min(1.0, share * 1.5));
        break;
    case Act::ThrowToy:
        itsMouse.position = toward(act.from, act.to, share);
        break;
    case Act::Dangle:
        itsMouse.left = true;
        itsMouse.position = XTPoint<int>(petAt.x + static_cast<int>(30 * std::sin(t * 0.15)),
                                         petAt.y - 70 + static_cast<int>(10 * std::sin(t * 0.4)));
        break;
    case Act::Drag:
        itsMouse.left = true;
        itsMouse.position = toward(act.from, act.to, share);
        break;
    case Act::ShowPost:
        // Carried to stand a body's width beside the pet, then held still there: a cat that
        // sets off for it finds it where it saw it.
        itsMouse.left = true;
        if (share < 0.5)
            act.to = XTPoint<int>(petAt.x + 90, petAt.y);
        itsMouse.position = toward(act.from, act.to, std::min(1.0, share * 2));
        break;
    case Act::Cuddle:
        Cuddle(t, petAt);
        break;
    case Act::Stroke: {
        // Back and forth along the pet's back, six pixels a frame.
        const int reach = 80;
        const int phase = (t * 6) % (2 * reach);
        itsMouse.left = true;
        itsMouse.position = XTPoint<int>(
            petAt.x - reach / 2 + (phase < reach ? phase : 2 * reach - phase), petAt.y - 10);
        break;
    }
    case Act::Bottle:
    case Act::HoldTug:
        // Held at the pet's mouth.
        itsMouse.left = true;
        if (auto* held = dynamic_cast<ToySprite*>(toy); held && pet)
            itsMouse.position = held->GetPetSnapPoint(pet);
        break;
    case Act::Treat:
    case Act::Train:
        OfferTreat(act, pet, toy);
        break;
    case Act::PullFromMouth:
        PullFromMouth(act);
        break;
    case Act::Spray:
    case Act::Paint:
        itsMouse.left = true;
        itsMouse.position = act.kind == Act::Spray ? toward(act.from, petAt, share)
                                                   : XTPoint<int>(petAt.x - 30 + (t * 4) % 60,
                                                                  petAt.y - 10 + (t % 20));
        break;
    }
}
