#pragma once
// A small creature for the drawing tests: fifteen spheres facing the viewer (a body with two
// spots, a head with a blaze, eyes with irises, a nose with whiskers to two omitted tips, two
// paws on lines, and a tail of three spheres on lines behind), written as frame data and a
// model text into a fresh world with the program's palette.

#include "creature/BallFrameFile.h"
#include "creature/Cordix.h"
#include "creature/XGloobs.h"
#include "tests/creature/ModelTextTest.h"
#include "tests/support/PaletteWorld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace drawmodel {

constexpr int kPaper = 248;
constexpr int kBody = 53;
constexpr int kSpot = 125;
constexpr int kBlaze = 95;
constexpr int kLid = 75;
constexpr int kIris = 144;

enum Sphere {
    kBodyBall = 0,
    kHead = 1,
    kRightEye = 2,
    kLeftEye = 3,
    kRightIris = 4,
    kLeftIris = 5,
    kNose = 6,
    kRightTip = 7,
    kLeftTip = 8,
    kRightPaw = 9,
    kLeftPaw = 10,
    kTailRoot = 11,
    kSpheres = 15,
};

inline FrameSetImage ToyFrames() {
    FrameSetImage set;
    set.sphereCount = kSpheres;
    const int sizes[kSpheres] = {70, 50, 18, 18, 8, 8, 12, 4, 4, 22, 22, 16, 12, 12, 12};
    for (int i = 0; i < kSpheres; ++i)
        set.baseSizes[static_cast<size_t>(i)] = static_cast<int16_t>(sizes[i]);
    std::vector<FrameImage> group(2);
    group[0].spheres = {
        {0, 10, 10, 0, 0, 0, 0},    {0, -40, -5, 0, 0, 0, 0},    {-10, -46, -25, 0, 0, 0, 0},
        {10, -46, -25, 0, 0, 0, 0}, {-9, -45, -33, 0, 0, 0, 0},  {11, -45, -33, 0, 0, 0, 0},
        {0, -34, -30, 0, 0, 0, 0},  {-38, -36, -30, 0, 0, 0, 0}, {38, -36, -30, 0, 0, 0, 0},
        {-18, 48, -15, 0, 0, 0, 0}, {18, 48, -15, 0, 0, 0, 0},   {0, 20, 40, 0, 0, 0, 0},
        {12, 14, 44, 0, 0, 0, 0},   {24, 8, 47, 0, 0, 0, 0},     {36, 2, 49, 0, 0, 0, 0}};
    // Frame 1: the same creature with the tail hanging down.
    group[1].spheres = group[0].spheres;
    group[1].spheres[12] = {4, 32, 44, 0, 0, 0, 0};
    group[1].spheres[13] = {8, 44, 47, 0, 0, 0, 0};
    group[1].spheres[14] = {12, 56, 49, 0, 0, 0, 0};
    group[1].flags = 2;
    set.groups.push_back(group);
    return set;
}

// The model text's sections by name; a test replaces or adds sections through overrides
// (an empty body leaves the section out).
using Sections = std::vector<std::pair<std::string, std::string>>;

inline std::string ToyText(const Sections& overrides) {
    Sections sections = {
        {"[Key Balls]", "1\n0\n1\n6\n-1\n-1\n6\n-1\n-1\n-1\n1\n"},
        {"[Eyes]", "2 3\n4 5\n"},
        {"[256 Eyelid Color]", "75 6\n"},
        {"[Head Balls]", "1\n2\n3\n4\n5\n6\n"},
        {"[Omissions]", "7\n8\n"},
        {"[Draw Cordix Before Gloobs]", "0\n"},
        // colour, outline colour, speckle, fuzz, outline type, size difference, group, texture
        {"[Gloobs Info]", "53 59 0 2 2 0 1 -1\n"   // body
                          "53 59 0 1 2 0 1 -1\n"   // head
                          "245 244 0 0 2 0 2 -1\n" // eyes
                          "245 244 0 0 2 0 2 -1\n"
                          "144 244 0 0 -1 0 3 -1\n" // irises
                          "144 244 0 0 -1 0 3 -1\n"
                          "244 244 0 0 -1 0 3 -1\n" // nose
                          "244 244 0 0 -1 0 3 -1\n" // whisker tips
                          "244 244 0 0 -1 0 3 -1\n"
                          "53 59 0 1 2 0 1 -1\n" // paws
                          "53 59 0 1 2 0 1 -1\n"
                          "33 39 0 0 2 0 4 -1\n" // tail
                          "33 39 0 0 2 0 4 -1\n"
                          "33 39 0 0 2 0 4 -1\n"
                          "33 39 0 0 2 0 4 -1\n"},
        // start, end, fuzz, colour, left, right, start and end thickness, spare
        {"[Cordix]", "0 9 0 -1 -1 -1 20 90 0\n"
                     "0 10 0 -1 -1 -1 20 90 0\n"
                     "9 10 0 -1 -1 -1 30 30 0\n"
                     "11 12 0 -1 244 244 100 100 0\n"
                     "12 13 0 -1 244 244 100 100 0\n"
                     "13 14 0 -1 244 244 100 100 0\n"},
        {"[Whiskers]", "6 7\n6 8\n"},
        // sphere, percent, direction, colour, outline colour, fuzz, outline, group, texture
        {"[Paint Gloobs]", "0 40 -0.3 -0.2 -0.93 125 244 0 -1 5 -1\n"
                           "0 30 0.5 0.4 -0.77 34 244 0 -1 6 -1\n"
                           "1 50 0 -0.6 -0.8 95 244 0 -1 7 -1\n"},
        {"[Tail Info]", "2 40 3 11 12 3\nlengths: 13\nconstants: 40 3\nneutral 0 -30 -30\n"
                        "wag 1 10 20 90\n"},
    };
    for (const auto& [name, body] : overrides) {
        auto same = [&](const auto& section) { return section.first == name; };
        auto found = std::find_if(sections.begin(), sections.end(), same);
        if (found != sections.end())
            found->second = body;
        else
            sections.emplace_back(name, body);
    }
    std::string text;
    for (const auto& [name, body] : sections)
        if (!body.empty())
            text += name + "\n" + body + "\n";
    return text;
}

class DrawModel : public PaletteWorld {
protected:
    void Load(const Sections& overrides = {}) {
        FrameSetImage set = ToyFrames();
        auto text = [](const std::vector<unsigned char>& b) {
            return std::string(b.begin(), b.end());
        };
        world.WriteProgramFile("KboFiles/Toy/Toy.bhd", text(BallFrameFile::WriteHeader(set)));
        world.WriteProgramFile("KboFiles/Toy/Toy0.bdt", text(BallFrameFile::WriteGroup(set, 0)));
        world.WriteProgramFile("KboFiles/Toy/Toy.crd", ToyText(overrides));
        modeltext::FrameCount count(kSpheres);
        model.LoadCordixFile("\\KboFiles\\Toy\\Toy.crd", &count, 7);
        gloobs = std::make_unique<XGloobs>(nullptr);
        gloobs->InitGloobs("\\KboFiles\\Toy\\", &model, "Toy");
        pose = Facing();
    }

    static BallState Facing() {
        BallState p;
        p.masterScale = 256;
        p.ballScale = 256;
        p.afterTiltFixed = 1;
        p.frameCounter = 1; // whiskers twitch on every sixth frame
        return p;
    }

    // The rectangle of the pose drawn with its top-left corner at (x, y).
    XTRect<int> PlaceAt(BallState& p, int x, int y) {
        gloobs->GetCartesianCoordinates(p);
        return XTRect<int>(x, y, x + p.bounds.right - p.bounds.left,
                           y + p.bounds.bottom - p.bounds.top);
    }

    static void Paper(XDrawPort& port, int width, int height) {
        port.XInitPort(XTRect<int>(0, 0, width, height), 8, true, true, false);
        port.XFillRect(port.GetBounds(), kPaper);
    }

    static int Count(XDrawPort& port, int index) {
        int n = 0;
        XTRect<int> b = port.GetBounds();
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x)
                n += At(port, x, y) == index;
        return n;
    }

    Cordix model{nullptr};
    std::unique_ptr<XGloobs> gloobs;
    BallState pose;
};

} // namespace drawmodel
