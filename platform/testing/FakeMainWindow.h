#pragma once

#include "platform/MainWindow.h"
#include "platform/testing/FakeClock.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// A main window that keeps what was asked of it, and events scripted by the time of a fake
// clock: waiting moves the clock on to the next scripted event or the wait's end.
class FakeMainWindow final : public MainWindow, public MessageSource {
public:
    FakeMainWindow(FakeClock& clock, const MainWindowRequest& request)
        : title(request.title), rect(request.rect), systemPosition(request.systemPosition),
          itsClock(clock) {}
    ~FakeMainWindow() override {
        if (onDestroy)
            onDestroy(*this);
    }

    void Show() override {
        shown = true;
        calls.push_back("show");
    }
    void Hide() override {
        shown = false;
        calls.push_back("hide");
    }
    void BringToFront() override { calls.push_back("front"); }
    void Restore() override {
        minimised = false;
        maximised = false;
        calls.push_back("restore");
    }
    bool IsMinimised() const override { return minimised; }
    bool IsMaximised() const override { return maximised; }
    PresentRect Rect() const override { return rect; }
    void Move(const PresentRect& r) override {
        rect = r;
        calls.push_back("move " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                        std::to_string(r.right) + " " + std::to_string(r.bottom));
    }
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override {
        limits = {minWidth, minHeight, maxWidth, maxHeight};
    }
    void CaptureMouse(bool capture) override { captured = capture; }
    void Pointer(int* x, int* y) const override {
        *x = pointerX;
        *y = pointerY;
    }
    MessageSource& Events() override { return *this; }

    // A message the window sends at that time of the fake clock (kept in time order).
    void At(uint32_t milliseconds, const WindowMessage& message) {
        itsScript.push_back({milliseconds, message, {}});
    }
    // Something that happens on the window thread at that time, between messages.
    void At(uint32_t milliseconds, std::function<void()> action) {
        itsScript.push_back({milliseconds, {}, std::move(action)});
    }
    bool Take(WindowMessage& out) override {
        while (!itsScript.empty() &&
               static_cast<int32_t>(itsClock.preciseMilliseconds - itsScript.front().at) >= 0) {
            Scripted next = std::move(itsScript.front());
            itsScript.pop_front();
            if (!next.action) {
                out = next.message;
                return true;
            }
            next.action();
        }
        return false;
    }
    void Wait(std::optional<uint32_t> milliseconds, std::span<const int>) override {
        uint32_t step = milliseconds.value_or(1000);
        if (!itsScript.empty()) {
            const int32_t next =
                static_cast<int32_t>(itsScript.front().at - itsClock.preciseMilliseconds);
            step = std::min<uint32_t>(step, static_cast<uint32_t>(std::max(next, 0)));
        }
        itsClock.Advance(step);
        ++waits;
    }

    std::string title;
    PresentRect rect;
    bool systemPosition = false;
    bool shown = false;
    bool captured = false;
    bool minimised = false;
    bool maximised = false;
    int pointerX = 0;
    int pointerY = 0;
    PresentRect limits;
    std::vector<std::string> calls;
    int waits = 0;
    std::function<void(const FakeMainWindow&)> onDestroy; // sees the window as it ends

private:
    struct Scripted {
        uint32_t at;
        WindowMessage message;
        std::function<void()> action;
    };
    FakeClock& itsClock;
    std::deque<Scripted> itsScript;
};

} // namespace platform::testing
