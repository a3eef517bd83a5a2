#pragma once
// Two generated fur pictures in the program palette, for the sheets that show textures and
// for the tests that draw with them: plain fur in the shades of group 0 (tiles at 32), and
// calico patches of cream, orange and near-black (tiles at 48). Both repeat exactly.

namespace furart {

constexpr int kFurSide = 32;
constexpr int kCalicoSide = 48;

// The palette index of a pixel.
int Fur(int x, int y);
int Calico(int x, int y);

} // namespace furart
