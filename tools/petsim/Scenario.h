#pragma once
// A petsim scenario: a text file of commands, one a line ('#' starts a comment).
//
//   size W H                      the stage (default 1024 768)
//   seed N                        the generator's seed (default 1)
//   frames N                      how many frames to run (default 1000)
//   pet dog|cat NAME X Y          a pet of the species content, out on the stage with its
//                                 key sphere at (X, Y)
//   drive NAME INDEX VALUE        sets one of the pet's drives
//   toy NAME LEFT TOP RIGHT BOTTOM [ADJ=VALUE ...]
//                                 a toy with adjectives, e.g. 0=3 1=2 2=1 21=100
//   mouse FRAME X Y [left] [right] [double]
//                                 from that frame on, the mouse is there with those
//                                 buttons down
//   goals NAME FRAMES             every goal of the pet ends after that many frames (a
//                                 stand-in for the goal handlers)

#include "tools/petworld/PetWorld.h"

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
    std::string name;
    XTRect<int> rect;
    Adjectives adjectives;
};

struct ScenarioGoals {
    std::string pet;
    int frames = 0;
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
};

// The scenario, or nothing with the line and what is wrong in error.
std::optional<Scenario> ReadScenario(std::istream& in, std::string* error);

// Builds the scenario in world: pets, drives, toys, the scripted mouse.
void SetUpScenario(const Scenario& scenario, PetWorld& world);
