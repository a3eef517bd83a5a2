#pragma once
// What the pet door and its lock share about the mouse: a press that may be theirs, the
// button held over them, and the developer's outline of their areas.

#include "engine/XStruct.h"

class OrboSprite;

namespace petdoor {

// On the frame the left button goes down, with nothing grabbed and the click not yet taken,
// a visible sprite under the mouse (edges included) takes the click.
bool TakesClick(OrboSprite& sprite);
bool LeftHeld();
// Empties the grab rectangle (neither can be grabbed); with Delete held, frames the draw
// and grab rectangles on the screen.
void EndPreUpdate(OrboSprite& sprite);

} // namespace petdoor
