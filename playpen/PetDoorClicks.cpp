#include "playpen/PetDoorClicks.h"

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XSystem.h"
#include "orbo/OrboSprite.h"
#include "platform/Keyboard.h"
#include <cstdio>

namespace petdoor {

namespace {
constexpr int kDrawRectColour = 250;
constexpr int kGrabRectColour = 249;
} // namespace

bool Inside(const XTPoint<int>& p, const XTRect<int>& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

XTPoint<int> MouseNow() {
    return g_ShlGlobals ? g_ShlGlobals->mousePosition[0] : XTPoint<int>();
}

bool LeftHeld() {
    return g_ShlGlobals && g_ShlGlobals->leftButton[0];
}

bool TakesClick(OrboSprite& sprite) {
    const bool wentDown =
        g_ShlGlobals && g_ShlGlobals->leftButton[0] && !g_ShlGlobals->leftButton[1];
    if (!wentDown || OrboSprite::GetGrabbingSprite() || OrboSprite::GetBlockingSprite() ||
        !sprite.GetVisible() || !Inside(MouseNow(), sprite.GetDrawRect()))
        return false;
    OrboSprite::SetBlockingSprite(&sprite);
    return true;
}

void EndPreUpdate(OrboSprite& sprite) {
    sprite.SetGrabNull();
    if (KeyIsPressed(platform::VirtualKey::Delete) && XDrawPort::theirScreenDrawPort) {
        XDrawPort::theirScreenDrawPort->XFrameRect(sprite.GetDrawRect(), kDrawRectColour);
        XDrawPort::theirScreenDrawPort->XFrameRect(sprite.GetGrabRect(), kGrabRectColour);
    }
}

} // namespace petdoor
