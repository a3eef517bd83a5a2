#pragma once
// What the paint brush and the pot share: the colour a toy keeps under "%d's Paint Color"
// between runs, the remap of its filmstrip's paint (palette indices 80 to 89) to a colour
// group's shades, and the stroke that paints whatever lies under the tip.

#include "orbo/OrboSprite.h"

namespace paint {

// Colour groups of the program palette, and the one a toy starts with.
constexpr int kDefaultColor = 7;
// The filmstrips draw their paint in these palette indices.
constexpr int kFirstPaintIndex = 80;
// The tip lies this far left of and above the painter's draw point.
constexpr int kTipLeft = 18;
constexpr int kTipUp = 10;
// A hand idle this long paints nothing (a pet left alone with a held brush).
constexpr int kMaxIdleFrames = 5880;

// The foley moment of a stroke that took.
constexpr EFoleySound kFoleyPaint = kFoleyNone;

// How many colour groups the palette offers (the swatches of the colour menu).
int ColorCount();
// Whether colour names one of them.
bool IsColor(int colour);
// The palette index of shade i of colour.
int Shade(int colour, int i);

// The toy's stored colour, or fallback when none is stored or the stored value names no
// colour group (a damaged or hand-edited setting).
int LoadColor(int16_t uniqueID, int fallback);
// At shut-down the colour is kept for the next run; a toy removed during play loses it.
// Clones and toys going before the program runs normally touch nothing.
void SaveOrForgetColor(const OrboSprite& toy, int colour);

// Paints the filmstrip's paint indices in colour's shades.
void RemapFilmstrip(OrboSprite& toy, int colour);

// The colour chosen from a colour menu goes to the pot (or brush) the menu was built for, if it
// is still there; the request is spent either way. False when nothing took it.
bool GiveChosenColor(int colour);

// The stroke from painter's tip: the top-most sprite on the desktop under it is painted when
// it is a pet (the group under the tip) or a mouse. True when something took the paint.
bool PaintUnderTip(OrboSprite& painter, int colour);
// The tip of a painter at draw point.
XTPoint<int> Tip(XTPoint<int> drawPoint);

} // namespace paint
