#pragma once
// What the sheets that show the rasterisers and the tests that draw with them share: two
// generated fur pictures in the program palette — plain fur in the shades of group 0
// (tiles at 32) and calico patches of cream, orange and near-black (tiles at 48), both
// repeating exactly — and a lit sphere to show them on.

#include "engine/XStruct.h"

class XDrawPort;
class XTexture;

namespace sheetart {

constexpr int kFurSide = 32;
constexpr int kCalicoSide = 48;

// The palette index of a pixel.
int Fur(int x, int y);
int Calico(int x, int y);

// A sphere of one colour group lit from the upper left: a disc with a dark outline, then
// three ever smaller and lighter discs towards the light, clipped inside the outline.
void ShadedSphere(XDrawPort& sheet, const XTRect<int>& square, int group,
                  XTexture* texture = nullptr, bool singleColour = true);

} // namespace sheetart
