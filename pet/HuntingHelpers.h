#pragma once
// What the hunting, swatting, suckling and contact states share: the script words they push,
// the user's hand as the shell recorded it this frame, the pointer-speed driver, and how a
// mouse hiding in its hole is told.

#include "creature/ScriptVerbs.h"
#include "engine/CMouseDriver.h"
#include "engine/CShlGlobals.h"
#include "pet/PetShellState.h"
#include "playpen/MouseSprite.h"

namespace hunting {

constexpr int kHeadTrackRate = 2500;
constexpr int kAttachMargin = 30; // how near a sphere must come to grip a sprite
constexpr float kHangingSpeed = 0.8f;
constexpr float kFullSpeed = 1.0f;

constexpr int32_t Verb(EScriptVerb verb) {
    return ScriptWords::Word(verb);
}

using petshell::LeftButtonDown;

inline XTPoint<int> HandPoint() {
    return g_ShlGlobals ? g_ShlGlobals->mousePosition[0] : XTPoint<int>();
}

inline CMouseDriver* MouseDriver() {
    return g_ShlGlobals ? g_ShlGlobals->mouseDriver : nullptr;
}

// Asks the driver for a pointer speed; full speed also lets the driver go.
inline void SetPointerSpeed(float factor) {
    CMouseDriver* driver = MouseDriver();
    if (!driver)
        return;
    driver->SetSpeedFactor(&factor);
    if (factor >= kFullSpeed)
        driver->Deactivate();
}

inline bool IsHidingMouse(OrboSprite* sprite) {
    auto* mouse = dynamic_cast<MouseSprite*>(sprite);
    return mouse && mouse->GetCurState() == MouseSprite::kStateWaitInHole;
}

// Whether a is drawn behind b (earlier in the stage's list).
inline bool DrawnBehind(const XSprite* a, const XSprite* b) {
    return b && a->GetStageIndex() < b->GetStageIndex();
}

} // namespace hunting
