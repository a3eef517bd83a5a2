#include "toys/Balls/YarnStrand.h"

#include "engine/XDrawPort.h"

#include <algorithm>
#include <cstdlib>

namespace {

XTPoint<int> CentreOf(const XTRect<int>& r) {
    return XTPoint<int>(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

void TakeIn(XTRect<int>& box, XTPoint<int> p) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
}

} // namespace

void YarnStrand::Clear() {
    itsSteps.fill(XTPoint<int>(0, 0));
}

void YarnStrand::Push(XTPoint<int> step) {
    std::copy_backward(itsSteps.begin(), itsSteps.end() - 1, itsSteps.end());
    itsSteps[0] = step;
}

template <class Segment>
XTPoint<int> YarnStrand::Walk(XTPoint<int> at, Segment&& segment) const {
    int total = 0;
    for (int i = 0; i < kSteps; ++i) {
        const XTPoint<int> d = itsSteps[static_cast<size_t>(i)];
        total += std::abs(d.x) + std::abs(d.y);
        if (total >= itsLength)
            break;
        XTPoint<int> middle(at.x + d.x / 2, at.y + d.y / 2);
        const XTPoint<int> end(at.x + d.x, at.y + d.y);
        // Each segment bows out by a quarter of its length, to alternate sides along the
        // strand and, as the phase flips, from frame to frame.
        if ((itsWiggle + i) % 2 == 1)
            middle = XTPoint<int>(middle.x + d.y / 4, middle.y - d.x / 4);
        else
            middle = XTPoint<int>(middle.x - d.y / 4, middle.y + d.x / 4);
        segment(at, middle, end);
        at = end;
    }
    return at;
}

XTRect<int> YarnStrand::Box(const XTRect<int>& drawRect, XTPoint<int>* farEnd) const {
    XTRect<int> box = drawRect;
    const XTPoint<int> end =
        Walk(drawRect.Center(), [&box](XTPoint<int>, XTPoint<int> middle, XTPoint<int> segmentEnd) {
            TakeIn(box, segmentEnd);
            TakeIn(box, middle);
        });
    if (farEnd)
        *farEnd = end;
    return XTRect<int>(box.left - kMargin, box.top - kMargin, box.right + kMargin,
                       box.bottom + kMargin);
}

void YarnStrand::Draw(XDrawPort& port, const XTRect<int>& drawBounds) {
    itsSeed = 0;
    Walk(CentreOf(drawBounds),
         [this, &port](XTPoint<int> from, XTPoint<int> middle, XTPoint<int> end) {
             XTPoint<int> at = from;
             Staircase(port, at, middle);
             Staircase(port, at, end);
         });
}

// Steps one pixel at a time toward to, across or down at random in proportion to what is
// left of each, plotting every point reached (not the one it starts from).
void YarnStrand::Staircase(XDrawPort& port, XTPoint<int>& at, XTPoint<int> to) {
    const int sx = to.x > at.x ? 1 : -1;
    const int sy = to.y > at.y ? 1 : -1;
    const XTPoint<int> origin = port.GetOrigin();
    const XTRect<int> bounds = port.GetBounds();
    const int rowBytes = port.GetRowBytes();
    while (at.x != to.x || at.y != to.y) {
        const int across = sx * (to.x - at.x);
        const int down = sy * (to.y - at.y);
        if (static_cast<int>(NextRandom() % static_cast<unsigned>(across + down)) < across)
            at.x += sx;
        else
            at.y += sy;
        // Rows counted up from the port's bottom edge, as its pixels are kept; the yarn
        // lies one row above the point. A port kept top row first is counted from the top.
        const int column = origin.x + at.x - bounds.left;
        const int row = XDrawPort::IsTopDown() ? origin.y + at.y - bounds.top - 1
                                               : bounds.bottom - origin.y - at.y;
        PlotYarnPoint(port, column + row * rowBytes);
    }
}

unsigned YarnStrand::NextRandom() {
    itsSeed = (itsSeed * 32154u + 1u) % 12345u;
    return itsSeed;
}

void YarnStrand::PlotYarnPoint(XDrawPort& port, int offset) {
    if (offset < 0 || offset > port.GetSize() - 4)
        return;
    unsigned char* pixels = port.GetBits();
    if (!pixels)
        return;
    for (int i = 0; i < 4; ++i)
        pixels[offset + i] = itsColours[NextRandom() % 2];
    port.CloseBits();
}
