/*
 * Settles which of the door and lock gets a mouse press, and ends their input step. TakesClick
 * gives the press to the first sprite that qualifies, and EndPreUpdate then leaves the sprite
 * ungrabbable.
 */
#include "playpen/PetDoorClicks.h"

#include "engine/CShlGlobals.h"
#include "engine/XDrawPort.h"
#include "engine/XSystem.h"
#include "orbo/OrboSprite.h"
#include "platform/Keyboard.h"
#include "playpen/PanelInput.h"

#include <cstdio>

namespace petdoor {

namespace {
constexpr int kDrawRectColour = 250;
constexpr int kGrabRectColour = 249;
} // namespace

bool LeftHeld() {
    return g_ShlGlobals && g_ShlGlobals->leftButton[0];
}

bool TakesClick(OrboSprite& sprite) {
    using namespace panelinput;
    if (!LeftPressedNow() || OrboSprite::GetGrabbingSprite() || OrboSprite::GetBlockingSprite() ||
        !sprite.GetVisible() || !Within(MouseNow(), sprite.GetDrawRect()))
        return false;
    // Marks the press as taken: a second sprite asking afterwards fails the blocking test above,
    // so overlapping rectangles don't both react.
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
