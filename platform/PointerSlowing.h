#pragma once
// The Linux form of the mouse-speed driver: the pointer over the program's own window,
// slowed through SDL. While a speed below full is set, each move of the pointer inside the
// window that has the mouse is shortened by the factor and the pointer is put where the
// shortened move ends, so the hand the user sees stays under the pointer and simply moves
// slower. Where SDL can't put the pointer (no window of the program has the mouse, or a
// video driver that may not move it), the device refuses and the pointer keeps its speed.

#include "platform/MouseDevice.h"

#include <atomic>
#include <cstdint>

union SDL_Event;

namespace platform {

class PointerSlowing final : public MouseSpeedDevice {
public:
    PointerSlowing() = default;
    ~PointerSlowing() override;
    PointerSlowing(const PointerSlowing&) = delete;
    PointerSlowing& operator=(const PointerSlowing&) = delete;

    // Always there: it needs no driver of its own.
    bool Open(const std::string& name, std::string* cause) override;
    bool Control(int code, const void* input, size_t inputSize, void* output,
                 size_t outputSize) override;
    bool Close(std::string* cause) override;

    // Whether moves are being slowed now, and by what.
    bool Slowing() const { return itsActive; }
    double Factor() const { return itsFactor; }

private:
    bool Start(double factor);
    void Stop();
    // Called by SDL as each event is queued, before anyone reads it.
    static int Watch(void* self, SDL_Event* event);
    void Slow(SDL_Event& event);

    std::atomic<bool> itsActive{false};
    bool itsWatching = false;
    double itsFactor = 1.0;
    uint32_t itsWindow = 0;
    // Where the slowed pointer is, kept exact so that small moves add up.
    double itsX = 0.0;
    double itsY = 0.0;
    bool itsAnchored = false;
    // The point the pointer was put at, whose own move report is passed on untouched.
    bool itsAwaitingWarp = false;
    int itsWarpX = 0;
    int itsWarpY = 0;
};

} // namespace platform
