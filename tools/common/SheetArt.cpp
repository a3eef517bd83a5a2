/*
 * Computes two fur pictures pixel by pixel from a coordinate hash and draws a lit sphere out of
 * four discs. Nothing is stored and no random source is used, so the same arguments give the same
 * palette index.
 */
#include "tools/common/SheetArt.h"

#include "engine/XCircle.h"
#include "engine/XDrawPort.h"
#include "engine/Xtexture.h"

#include <cstdint>

namespace sheetart {

namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t salt) {
    uint32_t h = x * 374761393u + y * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

} // namespace

// A mid-shade ground with short light and dark strokes running down to the right.
int Fur(int x, int y) {
    int shade = 3 + static_cast<int>(Hash(x, y, 1) % 3);
    for (int back = 0; back < 5; ++back) {
        // A pixel whose hash divides by 23 starts a stroke of five pixels that drifts one column
        // right every two rows; wrapping the start lets strokes cross tile edges. Where strokes
        // overlap, the one started furthest back wins.
        uint32_t h =
            Hash((x - back / 2 + kFurSide) % kFurSide, (y - back + kFurSide) % kFurSide, 7);
        if (h % 23 == 0)
            shade = (h >> 8) % 2 ? 1 : 7;
    }
    return 10 + shade;
}

// Nearest of nine seeds, wrapping, each in the middle shades of its group.
int Calico(int x, int y) {
    static const int kGroups[] = {0, 5, 2};
    int best = 1 << 30;
    int group = 0;
    for (int seed = 0; seed < 9; ++seed) {
        int sx = static_cast<int>(Hash(seed, 0, 3) % kCalicoSide);
        int sy = static_cast<int>(Hash(seed, 1, 3) % kCalicoSide);
        // Measures to the seed's nine copies, one tile apart, so patches join across the edges. On
        // a tie the earlier seed keeps the pixel.
        for (int wy = -kCalicoSide; wy <= kCalicoSide; wy += kCalicoSide)
            for (int wx = -kCalicoSide; wx <= kCalicoSide; wx += kCalicoSide) {
                int dx = x - sx - wx, dy = y - sy - wy;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    group = kGroups[seed % 3];
                }
            }
    }
    return 10 + group * 10 + 3 + static_cast<int>(Hash(x, y, 5) % 3);
}

void ShadedSphere(XDrawPort& sheet, const XTRect<int>& square, int group, XTexture* texture,
                  bool singleColour) {
    int base = 10 + group * 10;
    CircleRenderBlock ball(kSoftwareRender);
    ball.rect = square;
    ball.outlineType = 2;
    ball.colour = base + 8;
    ball.secondColour = base + 9;
    XTexture::SetTextureOffsetAndRemap(ball, texture, singleColour);
    XFillCircleEx(sheet, ball);
    int side = square.Width();
    const struct {
        int shade;
        double scale;
    } kLights[] = {{5, 0.72}, {3, 0.46}, {1, 0.22}};
    for (const auto& light : kLights) {
        int lit = static_cast<int>(side * light.scale);
        // Sets the spot off-centre towards the light: for a side of 100 the first is 72 wide and
        // starts at int(28 * 0.28) = 7, leaving 21 on the far side.
        int shift = static_cast<int>((side - lit) * 0.28);
        CircleRenderBlock spot(kSoftwareRender);
        spot.rect = XTRect<int>(square.left + shift, square.top + shift, square.left + shift + lit,
                                square.top + shift + lit);
        spot.colour = base + light.shade;
        spot.clipCircle = &ball;
        XTexture::SetTextureOffsetAndRemap(spot, texture, singleColour);
        XFillCircleEx(sheet, spot);
    }
}

} // namespace sheetart
