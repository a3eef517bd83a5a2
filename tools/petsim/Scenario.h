#pragma once
// A petsim scenario: a text file of commands, one a line ('#' starts a comment).
//
//   size W H                      the stage (default 1024 768)
//   seed N                        the generator's seed (default 1)
//   frames N                      how many frames to run (default 1000)
//   pet dog|cat NAME X Y          a pet of the species content, out on the stage with its
//                                 key sphere at (X, Y)
//   drive NAME INDEX VALUE        sets one of the pet's drives
//   toy NAME LEFT TOP RIGHT BOTTOM [ADJ=VALUE ...] [grabbable]
//                                 a toy with adjectives, e.g. 0=3 1=2 2=1 21=100; one the
//                                 user cannot pick up counts as put away
//   mouse FRAME X Y [left] [right] [double]
//                                 from that frame on, the mouse is there with those
//                                 buttons down
//   stroke FROM TO X Y WIDTH STEP
//                                 from frame FROM to TO the left button is down and the
//                                 mouse moves out from (X, Y) and back, STEP pixels a
//                                 frame, each sweep reaching out its own length from half
//                                 of WIDTH to all of it (a path with no period)
//   goals NAME FRAMES             every goal of the pet ends after that many frames (a
//                                 stand-in for the goal handlers)
//   sound NAME FRAME TYPE         at that frame the pet voices a pet sound type (1 to 51)
//   uaction NAME FRAME ACTION     at that frame the pet plays a species-neutral action
//   purr NAME FRAME LEVEL         at that frame a cat starts (1 soft, 2 loud) or stops (0)
//                                 purring
//   event NAME FRAME EVENT OTHER  at that frame the pet receives the event (1 to 47) with
//                                 the pet OTHER as its subject and object
//   finicky NAME met|unmet        whether food meets the pet's finickiness (unset: the
//                                 pet's own answer)
//   walk NAME FRAME TOY           at that frame the pet walks to the toy of that name
//   climb NAME FRAME              at that frame the pet jumps to the nearest edge and climbs
//   door NAME FRAME               at that frame the pet goes out through the pet door
//   hold NAME FROM TO             the hand picks the pet up at FROM (right button down on
//                                 it) and lets it go at TO
//   arrive dog|cat NAME           a pet that comes in through the pet door (waiting behind
//                                 it first when the door is locked)
//   lock [shut]                   the shelf's pet door is locked (and shut)
//   spray NAME FRAME              at that frame the user applies the discipline toy (the
//                                 first toy with adjective 15 at 100) to the pet
//   moduletoy NAME FILE X Y       a toy made from the toy module FILE (e.g. Bouncer.toy)
//                                 of the toy folder petsim is given, named NAME, its
//                                 resting frame centred on (X, Y)
//   play NAME FRAME ACTION        at that frame the pet plays a species-neutral action as
//                                 a plan step does (its scripted-action state), e.g. 341
//                                 coughs up fur, 352 sleeps and snores
//   ---- docking, carrying, eating ----
//   bowl NAME LEFT TOP RIGHT BOTTOM [ADJ=VALUE ...]
//                                 a food bowl of five helpings (kind 3; 5=6 is water,
//                                 5=17 catnip)
//   basket NAME LEFT TOP RIGHT BOTTOM
//                                 a wicker basket (kind 1)
//   dock NAME FRAME TOY           at that frame the pet bounces its mouth onto the toy (at
//                                 a bowl, where a pet of its facing eats)
//   eat NAME FRAME BOWL           at that frame the pet eats or drinks from the bowl
//   jumpin NAME FRAME BASKET      at that frame the pet jumps into the basket
// ---- hunting and contact ----
//   bottle NAME PET               a milk bottle (a sphere-model toy) held out to the pet's
//                                 mouth
//   dangle TOY FROM [TO]          from FROM the hand holds the toy, left button down where
//                                 the toy is; at TO it lets go there
//   crouch|stalk|pounce|snag|swat|suckle NAME FRAME TOY
//                                 at that frame the pet crouches before a stalk, stalks,
//                                 pounces on, snags, swats or suckles the toy ("cursor"
//                                 names the hand)
//   catch NAME FRAME TOY OTHER    at that frame the pet watches to catch the toy that the
//                                 pet OTHER holds in its mouth (put there if need be)
//   toss NAME FRAME TOY OTHER     at that frame the pet tosses the toy in its mouth (put
//                                 there if need be) to the pet OTHER
// ---- paired fights and tugging ----
//   catfight|nip|wrestle NAME FRAME OTHER
//                                 at that frame the two pets start the pair as its plan
//                                 leaves them: the pet leads, OTHER answers
//   tug NAME FRAME OTHER TOY      at that frame OTHER holds the toy in its mouth (put there
//                                 if need be) and the pet pulls at it: a tug of war
//   tugtoy NAME PET               a tug toy (a sphere-model toy) held out to the pet's mouth
//   usertug NAME FRAME TOY        at that frame the hand takes the toy and the pet, holding
//                                 the other end, tugs against it (script the mouse with
//                                 "mouse", left button down)
// ---- plans defendToy to investigateSprite ----
//   goal NAME FRAME GOAL TARGET [held] [P1 [P2 [P3]]]
//                                 at that frame the pet takes on the goal (1 to 56) at
//                                 priority 99, aimed at the toy or pet TARGET ("self" for
//                                 the pet itself; a pet is the goal's second sprite too),
//                                 with its parameters (-1 unless given);
//                                 held: the pet first takes the toy in its mouth
//   relation NAME OTHER neutral|buddy|enemy|terrified|parent|child
//                                 what the pet already is to the pet OTHER, as if drawn at
//                                 an earlier meeting (one way: write both for a pair)

#include "tools/petworld/PetWorld.h"

#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ScenarioPet {
    EType kind = kTypeDog;
    std::string name;
    XTPoint<int> where;
};

struct ScenarioDrive {
    std::string pet;
    int index = 0;
    int value = 0;
};

struct ScenarioToy {
    // ---- docking, carrying, eating ----
    enum class Kind { Plain, Bowl, Basket };
    std::string name;
    XTRect<int> rect;
    Adjectives adjectives;
    bool grabbable = false;
    Kind kind = Kind::Plain;
};

struct ScenarioGoals {
    std::string pet;
    int frames = 0;
};

// Something a pet is made to do at a frame.
struct ScenarioCue {
    enum class Kind {
        Sound,
        UAction,
        Purr,
        Walk,
        Climb,
        Door,
        Hold,
        Spray,
        Play,
        // ---- docking, carrying, eating ----
        Dock,
        Eat,
        JumpIn,
    };
    Kind kind = Kind::Sound;
    std::string pet;
    int frame = 0;
    int value = 0;
    std::string toy; // the toy a walk goes to
};

// ---- goal handlers ----
// An event a pet receives at a frame, about another pet.
struct ScenarioEvent {
    std::string pet;
    int frame = 0;
    int event = 0;
    std::string other;
};

struct ScenarioFinicky {
    std::string pet;
    bool met = true;
};

// ---- locomotion ----
// A toy of a toy module, placed on the desktop.
struct ScenarioModuleToy {
    std::string name;
    std::string file; // the module's file in Resource/Plunx
    XTPoint<int> where;
};

// ---- hunting and contact ----
// A body-state verb a pet is given at a frame, aimed at a toy (and, for a toss, a partner).
struct ScenarioVerb {
    std::string verb;
    std::string pet;
    int frame = 0;
    std::string toy;
    std::string other;
};

struct ScenarioBottle {
    std::string name;
    std::string pet;
};

struct ScenarioDangle {
    std::string toy;
    int frame = 0;
    int until = -1; // the frame the hand lets go; -1: never
};

// ---- plans defendToy to investigateSprite ----
// A goal a pet takes on at a frame.
struct ScenarioGoal {
    std::string pet;
    int frame = 0;
    int goal = 0;
    std::string target;
    bool held = false;
    int p[3] = {-1, -1, -1};
};

// What a pet already is to another, from the start.
struct ScenarioRelation {
    std::string pet;
    std::string other;
    int relation = 0;
};

struct Scenario {
    int width = 1024;
    int height = 768;
    unsigned seed = 1;
    int frames = 1000;
    std::vector<ScenarioPet> pets;
    std::vector<ScenarioDrive> drives;
    std::vector<ScenarioToy> toys;
    std::vector<ScenarioGoals> goals;
    std::vector<std::pair<int, MouseFrame>> mouse;
    std::vector<ScenarioCue> cues;
    std::vector<ScenarioEvent> events;
    std::vector<ScenarioFinicky> finicky;
    std::vector<ScenarioPet> arrivals; // pets coming in through the door
    bool locked = false;
    bool shut = false;
    // ---- locomotion ----
    std::vector<ScenarioModuleToy> moduleToys;
    // ---- hunting and contact ----
    std::vector<ScenarioVerb> verbs;
    std::vector<ScenarioBottle> bottles;
    std::vector<ScenarioDangle> dangles;
    // ---- paired fights and tugging ----
    std::vector<ScenarioVerb> pairs;
    std::vector<ScenarioBottle> tugToys;
    // ---- plans defendToy to investigateSprite ----
    std::vector<ScenarioGoal> goalCues;
    std::vector<ScenarioRelation> relations;
};

// The scenario, or nothing with the line and what is wrong in error.
std::optional<Scenario> ReadScenario(std::istream& in, std::string* error);

using ScenarioPets = std::map<std::string, TestBreedSprite*>;

// Builds the scenario in world: pets, drives, toys, the scripted mouse. Returns the pets by
// name. The toy modules of toyFolder (laid out as a root: Resource/Plunx/*.toy) are
// catalogued and module toys made from them; throws std::runtime_error when the scenario has
// module toys and there is no such folder, or a module makes no toy.
ScenarioPets SetUpScenario(const Scenario& scenario, PetWorld& world,
                           const std::filesystem::path& toyFolder = {});

// Makes the pets do what the scenario's cues ask at frame (before the frame runs).
void RunScenarioCues(const Scenario& scenario, const ScenarioPets& pets, int frame);
