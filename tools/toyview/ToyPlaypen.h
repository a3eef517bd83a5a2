#pragma once
// The playpen toyview shows: the headless pet world's real stage (the desktop, the put-away
// space and the hand cursor's stage object), the toys of the given modules laid out in a row
// to grab, drag and throw, and on request a still pet of the species content that held toys
// turn to. Every toy is made through the program's one toy maker, so a module whose art is
// bad is left out with the warning the program gives.

#include "tools/petworld/PetWorld.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ToyPlaypenOptions {
    std::optional<std::filesystem::path> programRoot;
    int width = 640;
    int height = 480;
    std::vector<std::filesystem::path> modules; // module files
    bool all = false;                           // every catalogued toy module
    std::optional<EType> pet;                   // kTypeDog or kTypeCat
    bool groups = false; // print each toy's frame group as it changes, and its moves
};

class ToyPlaypen {
public:
    explicit ToyPlaypen(const ToyPlaypenOptions& options);

    // Makes and lays out the toys; false (with a message) when no toy could be made.
    bool SetUp();
    // One frame with the pointer as given; warnings the frame raised go to standard error.
    void Frame(const MouseFrame& mouse);
    PetWorld& World() { return *itsWorld; }

private:
    void ReportWarnings();
    void ReportGroups();

    ToyPlaypenOptions itsOptions;
    std::unique_ptr<PetWorld> itsWorld;
    size_t itsWarningsShown = 0;
    void ReportMoves();

    // The toys made, the group each showed last, and where each was last frame.
    struct Shown {
        XTSmartPtr<OrboSprite*> toy;
        std::string group;
        XTPoint<int> point;
        bool moving = false;
    };
    std::vector<Shown> itsToys;
};
