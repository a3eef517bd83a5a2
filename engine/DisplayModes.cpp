/*
 * Hands callers one shared object for window and mode changes: the installed one, or a built-in
 * fallback that leaves the window alone while the pointer is null. Callers therefore need no null
 * check.
 */
#include "engine/DisplayModes.h"

#include "engine/XTrace.h"

namespace {

class UnsetDisplayModes final : public DisplayModes {
public:
    void ToPlaypenWindow(int fromSaver) override {
        XTrace("no display modes: ToPlaypenWindow(%d) not done", fromSaver);
    }
    void ToFullscreen(int keep, int total) override {
        XTrace("no display modes: ToFullscreen(%d, %d) not done", keep, total);
    }
    void ToActiveBackground(int reason) override {
        XTrace("no display modes: ToActiveBackground(%d) not done", reason);
    }
    void RestoreIfMaximised() override {}
    void MoveWindow(const XTRect<int>& r) override {
        XTrace("no display modes: window not moved to %d %d %d %d", r.left, r.top, r.right,
               r.bottom);
    }
};

UnsetDisplayModes s_unset;
DisplayModes* s_modes = nullptr;

} // namespace

DisplayModes& TheDisplayModes() {
    // Chosen afresh on each call, so a reference kept across SetDisplayModes still names the
    // earlier object.
    return s_modes ? *s_modes : s_unset;
}

void SetDisplayModes(DisplayModes* modes) {
    s_modes = modes;
}
