#pragma once
// A panel's push-buttons, as the shelf and the adoption centre have them: a button pressed
// under the mouse shows its pressed picture while the mouse stays over it, follows the mouse
// out and back, and released inside waits for the panel to carry it out. The panel decides
// what a press may do first (a name tag in use refuses it) and what a release means.

#include "engine/XStruct.h"
#include "playpen/PanelInput.h"

#include <array>
#include <cstddef>

template <std::size_t N>
struct PushButtons {
    enum State { kUp = 0, kPressed = 1, kReleasedInside = 2 };

    std::array<XTRect<int>, N> rects{};
    std::array<int, N> state{};
    // Added to a button's first picture: 1 while pressed with the mouse over it.
    std::array<int, N> pressedOffset{};
    std::array<vlbool, N> movedOut{};

    // Each step calls redraw(rect) for every button whose picture changes.

    // A grab or another sprite's click takes every press back.
    template <class Redraw>
    void CancelAll(Redraw&& redraw) {
        for (std::size_t b = 0; b < N; ++b)
            if (state[b] != kUp)
                SetUp(b, redraw);
    }
    // A press elsewhere lets go of a button still held down.
    template <class Redraw>
    void CancelIfHeld(std::size_t b, Redraw&& redraw) {
        if (state[b] == kPressed)
            SetUp(b, redraw);
    }
    template <class Redraw>
    void Press(std::size_t b, Redraw&& redraw) {
        state[b] = kPressed;
        pressedOffset[b] = 1;
        movedOut[b] = false;
        redraw(rects[b]);
    }
    // The button released inside counts as released inside; outside, it is just let go.
    template <class Redraw>
    void Release(const XTPoint<int>& mouse, Redraw&& redraw) {
        for (std::size_t b = 0; b < N; ++b) {
            if (state[b] != kPressed)
                continue;
            state[b] = panelinput::Within(mouse, rects[b]) ? kReleasedInside : kUp;
            pressedOffset[b] = 0;
            movedOut[b] = false;
            redraw(rects[b]);
        }
    }
    // A press follows the mouse out of its button and back.
    template <class Redraw>
    void FollowMouse(const XTPoint<int>& mouse, Redraw&& redraw) {
        for (std::size_t b = 0; b < N; ++b) {
            if (state[b] != kPressed)
                continue;
            const bool over = panelinput::Within(mouse, rects[b]);
            if (over == !movedOut[b])
                continue;
            movedOut[b] = !over;
            pressedOffset[b] = over ? 1 : 0;
            redraw(rects[b]);
        }
    }
    // Whether the button was released inside; it is up again after the question.
    bool TakeReleasedInside(std::size_t b) {
        if (state[b] != kReleasedInside)
            return false;
        state[b] = kUp;
        return true;
    }

private:
    template <class Redraw>
    void SetUp(std::size_t b, Redraw& redraw) {
        state[b] = kUp;
        pressedOffset[b] = 0;
        movedOut[b] = false;
        redraw(rects[b]);
    }
};
