#pragma once
// The strand of yarn a yarn ball trails: the ball's moves over its last ten frames, bent to
// alternate sides, and dotted in two colours straight into a port's pixels as a random
// staircase. The seed restarts at every drawing, so a frame drawn twice is dotted the same.

#include "engine/XStruct.h"

#include <array>
#include <cstdint>

class XDrawPort;

class YarnStrand {
public:
    static constexpr int kSteps = 10;
    // The strand's box reaches this far past the points it joins.
    static constexpr int kMargin = 14;

    // Every step becomes no move.
    void Clear();
    // The newest move becomes step 0 (from where the ball is to where it was a frame ago);
    // the oldest is dropped.
    void Push(XTPoint<int> step);
    void FlipWiggle() { itsWiggle = 1 - itsWiggle; }
    void SetLength(int length) { itsLength = length; }

    // The draw rectangle joined with every counted end and bent middle of the strand that
    // starts at the rectangle's centre, grown by the margin; farEnd gets where it ends.
    XTRect<int> Box(const XTRect<int>& drawRect, XTPoint<int>* farEnd) const;
    // Dots the strand that starts at the centre of drawBounds into port.
    void Draw(XDrawPort& port, const XTRect<int>& drawBounds);

    // The strand's own generator: seed × 32154 + 1, modulo 12345.
    unsigned NextRandom();
    // Colours the four bytes of the port's pixels from offset on, each in a drawn yarn
    // colour; an offset that would reach outside the pixels writes nothing.
    void PlotYarnPoint(XDrawPort& port, int offset);

private:
    // Calls segment(from, middle, end) for each counted step from start.
    template <class Segment>
    XTPoint<int> Walk(XTPoint<int> start, Segment&& segment) const;
    void Staircase(XDrawPort& port, XTPoint<int>& at, XTPoint<int> to);

    std::array<XTPoint<int>, kSteps> itsSteps{};
    uint32_t itsSeed = 0;
    int itsLength = 300;
    int itsWiggle = 0;
    std::array<unsigned char, 2> itsColours = {80, 89};
};
