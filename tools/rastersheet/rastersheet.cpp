// Draws every circle outline type, fuzz level, eyelid angle, texture remap, line width,
// whisker and the dotted curve of the rasteriser on one sheet and writes it as an 8-bit
// BMP, for review. The fur textures it uses are generated here, into a temporary folder.
//
//   rastersheet OUT.bmp [--root FOLDER]

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XCircle.h"
#include "engine/XDrawPort.h"
#include "engine/XLines.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "engine/Xtexture.h"
#include "platform/PathMapper.h"
#include "tools/common/SheetArt.h"
#include "tools/common/ToolSession.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The sections below place themselves at fixed pixel positions, so the size has to cover the
// furthest of them: the fuzz circles reach x = 797 and the dotted curves start at y = 690.
constexpr int kWidth = 820;
constexpr int kHeight = 700;
// These are palette indices of the 8-bit sheet, not colour values, as are the colour numbers
// passed about below.
constexpr int kBlack = 244;
constexpr int kPaper = 245;
constexpr int kCrop = 250;

// Writes a picture of width x height pixels, framed by a one-pixel border of the crop
// index that the texture loader cuts away.
bool WritePicture(const fs::path& file, int width, int height,
                  const std::function<int(int, int)>& pixel) {
    XDrawPort port;
    // The port is two pixels larger each way than the picture, which leaves room for the frame.
    port.XInitPort(XTRect<int>(0, 0, width + 2, height + 2), 8, false, true, false);
    // The whole port gets the crop index first. The loop then overwrites only the inside, so what
    // is left of this fill is the one-pixel frame.
    port.XFillRect(port.GetBounds(), kCrop);
    // The + 1 on row and column steps over the frame: pixel (0, 0) of the picture lands at (1, 1)
    // of the port. The value is cut to a byte, so pixel has to return 0 to 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            port.PixelRow(y + 1)[x + 1] = static_cast<unsigned char>(pixel(x, y));
    std::error_code ignored;
    // A failure to make the folder isn't reported here; the result rests on the picture and on the
    // write below.
    fs::create_directories(file.parent_path(), ignored);
    // The unique_ptr owns the picture made from the port and frees it after the write. A null
    // picture gives false without a write.
    std::unique_ptr<XMemory> picture(port.MakePictureFromBuffer(port.GetBounds()));
    return picture && WriteBMPFile(file.c_str(), picture.get());
}

// Measures the text first and then shifts that rectangle by (x, y), so callers give a position and
// never a size.
void Label(XDrawPort& sheet, int x, int y, const char* text) {
    XTRect<int> rect = sheet.GetTextRect(text, 0, 1);
    rect.Offset(XTPoint<int>(x, y));
    sheet.XDrawText(text, rect, kBlack, -1, 0, 1);
}

// Right and bottom lie diameter + 1 past left and top: Square(8, 20, 12) is the rectangle 8, 20,
// 21, 33.
XTRect<int> Square(int x, int y, int diameter) {
    return XTRect<int>(x, y, x + diameter + 1, y + diameter + 1);
}

// Fills a render block for an untextured, unclipped circle without a lid. Fields not named here
// keep the defaults of CircleRenderBlock, so sections that need a lid, a texture or a clip circle
// build their own block.
void Circle(XDrawPort& sheet, const XTRect<int>& square, int outline, int colour, int second,
            int fuzz = 0, RenderMode mode = kSoftwareRender) {
    CircleRenderBlock block(mode);
    block.rect = square;
    block.outlineType = outline;
    block.colour = colour;
    block.secondColour = second;
    block.fuzz = fuzz;
    XFillCircleEx(sheet, block);
}

// One row per diameter, with the types in columns 54 pixels apart. The rows start at y = 20, 38
// and 68, and the last ends at 117, above the eyelid label at 130.
void DrawOutlines(XDrawPort& sheet) {
    Label(sheet, 8, 4,
          "Outline types: plain, left edge, right edge, rings k = 1, 3, 6, 99, "
          "highlight stack, system fill, system outline");
    // The order has to match the label above: -1 is plain, 0 the left edge, -2 the right edge, the
    // positive numbers are rings and -3 is the highlight stack.
    const int kTypes[] = {-1, 0, -2, 1, 3, 6, 99, -3};
    int y = 20;
    for (int diameter : {12, 24, 48}) {
        int x = 8;
        for (int type : kTypes) {
            Circle(sheet, Square(x, y, diameter), type, 54, kBlack);
            x += 54;
        }
        // After eight types x has gone from 8 to 440, so the two system modes take the columns at
        // 440 and 494.
        Circle(sheet, Square(x, y, diameter), -1, 54, kBlack, 0, kSystemRender);
        Circle(sheet, Square(x + 54, y, diameter), -1, 54, kBlack, 0, kSystemOutlineRender);
        y += diameter + 6;
    }
}

// Four circles to a row, 62 pixels apart: fuzz 5 falls in column 1 of row 1, at (622, 84). The
// label names the levels 0 to 7, so it has to change if kFuzzLevels does.
void DrawFuzz(XDrawPort& sheet) {
    Label(sheet, 560, 4, "Fuzz 0 to 7");
    for (int fuzz = 0; fuzz < kFuzzLevels; ++fuzz) {
        int x = 560 + (fuzz % 4) * 62;
        int y = 22 + (fuzz / 4) * 62;
        Circle(sheet, Square(x, y, 50), 2, 104, 109, fuzz);
    }
}

// Each eye is built from back to front: the eyeball, then the pupil in the first series, then a
// partial circle in the same rectangle as the lid. Drawn in another order, the lid would not cover
// the eye.
void DrawEyelids(XDrawPort& sheet) {
    Label(sheet, 8, 130,
          "Eyelid angles -128 to 96 by 32, lid at half, and lid heights 1 to 5 of 9");
    for (int i = 0; i < 8; ++i) {
        int angle = -128 + 32 * i;
        XTRect<int> eye = Square(8 + i * 44, 146, 36);
        Circle(sheet, eye, -1, 0, kBlack);
        // The eye is 37 pixels across by its coordinates, so a 17-pixel pupil inset by 10 leaves
        // 10 on the far side too and sits centred.
        Circle(sheet, XTRect<int>(eye.left + 10, eye.top + 10, eye.left + 27, eye.top + 27), -1,
               kBlack, kBlack);
        CircleRenderBlock lid(kSoftwareRender);
        lid.rect = eye;
        lid.outlineType = kOutlinePartial;
        lid.colour = 44;
        lid.lidAngle = angle;
        lid.lidHeight = eye.Height() * 50 / 100;
        XFillCircleEx(sheet, lid);
    }
    for (int height = 1; height <= 5; ++height) {
        XTRect<int> eye = Square(368 + height * 30, 156, 20);
        Circle(sheet, eye, 2, 0, kBlack);
        CircleRenderBlock lid(kSoftwareRender);
        lid.rect = eye;
        lid.outlineType = kOutlinePartial;
        lid.colour = 84;
        lid.lidAngle = 16;
        // Multiplied before dividing, since height / 9 on its own would be 0 for each of these
        // heights. With an eye 21 high, height 3 gives 63 / 9 = 7.
        lid.lidHeight = eye.Height() * height / 9;
        XFillCircleEx(sheet, lid);
    }
}

// Draws three runs of textured circles in which only the block's colour varies. The last argument
// of SetTextureOffsetAndRemap is true for the fur and false for the multi-colour calico.
void DrawRemaps(XDrawPort& sheet, XTexture& fur, XTexture& calico) {
    Label(sheet, 8, 192,
          "Fur remapped to shade 4 of each group, then group 5 shades 0 to 9, "
          "then calico (multi-colour) at shades 0, 2, 4, 6, 8");
    for (int group = 0; group < 14; ++group) {
        CircleRenderBlock block(kSoftwareRender);
        block.rect = Square(8 + group * 40, 208, 34);
        // Each group has ten indices and group 0 starts at 10, so group 3 at shade 4 is 44 and the
        // last group gives 144.
        block.colour = 10 + group * 10 + 4;
        XTexture::SetTextureOffsetAndRemap(block, &fur, true);
        XFillCircleEx(sheet, block);
    }
    for (int shade = 0; shade < 10; ++shade) {
        CircleRenderBlock block(kSoftwareRender);
        block.rect = Square(8 + shade * 40, 248, 34);
        // Group 5 starts at 10 + 5 * 10 = 60, so this walks its shades from 60 to 69.
        block.colour = 60 + shade;
        XTexture::SetTextureOffsetAndRemap(block, &fur, true);
        XFillCircleEx(sheet, block);
    }
    for (int shade = 0; shade < 10; shade += 2) {
        CircleRenderBlock block(kSoftwareRender);
        // The shade goes up by 2, so 22 per shade puts the circles 44 pixels apart. They start at
        // 420, clear of the fur row, which ends at 403.
        block.rect = Square(420 + shade * 22, 248, 34);
        block.colour = 10 + shade;
        XTexture::SetTextureOffsetAndRemap(block, &calico, false);
        XFillCircleEx(sheet, block);
    }
}

void DrawSpheres(XDrawPort& sheet, XTexture& fur, XTexture& calico) {
    Label(sheet, 8, 288,
          "Shaded spheres 8 to 127 (the largest drawn), plain, fur and calico, clipped spots");
    int x = 8;
    for (int diameter : {8, 16, 32, 64, 127}) {
        // Subtracting the diameter lines the spheres up at the bottom: 8 starts at y = 423 and 127
        // at y = 304, and both rectangles end at 432.
        sheetart::ShadedSphere(sheet, Square(x, 304 + 127 - diameter, diameter), 4, nullptr, true);
        x += diameter + 6;
    }
    sheetart::ShadedSphere(sheet, Square(x, 304, 127), 3, &fur, true);
    x += 134;
    sheetart::ShadedSphere(sheet, Square(x, 304, 127), 0, &calico, false);
    // Spots hanging over the edge of a sphere show only inside its outline.
    XTRect<int> body = Square(x + 134, 336, 96);
    // The spots below take the address of this block as their clip circle, so it has to stay alive
    // and unchanged until the last of them is drawn.
    CircleRenderBlock ball(kSoftwareRender);
    ball.rect = body;
    ball.outlineType = 3;
    ball.colour = 16;
    ball.secondColour = 19;
    XFillCircleEx(sheet, ball);
    // The offsets count from the top left corner of the body. The first spot starts 12 pixels left
    // of it and 10 above, the second passes its right side and the third its bottom.
    const struct {
        int dx, dy, d, type, colour;
    } kSpots[] = {{-12, -10, 40, -1, 96}, {70, 20, 44, 3, 56}, {30, 76, 36, -1, 136}};
    for (const auto& s : kSpots) {
        CircleRenderBlock spot(kSoftwareRender);
        spot.rect = Square(body.left + s.dx, body.top + s.dy, s.d);
        spot.outlineType = s.type;
        spot.colour = s.colour;
        spot.secondColour = s.colour + 3;
        spot.clipCircle = &ball;
        XFillCircleEx(sheet, spot);
    }
}

// The two widths belong to the two ends, so unequal ones give a taper, and left and right are the
// colours of the two edges. A null texture also goes through SetTextureOffsetAndRemap, as the
// plain lines do.
void Line(XDrawPort& sheet, XTPoint<int> a, XTPoint<int> b, int wa, int wb, int colour, int left,
          int right, XTexture* texture = nullptr, bool edgeLines = false, int fuzz = 0) {
    LineRenderBlock line(kSoftwareRender);
    line.start = a;
    line.end = b;
    line.startWidth = wa;
    line.endWidth = wb;
    line.colour = colour;
    line.secondColour = left;
    line.thirdColour = right;
    line.edgeLines = edgeLines;
    line.fuzz = fuzz;
    XTexture::SetTextureOffsetAndRemap(line, texture, true);
    XDrawLine(sheet, line);
}

// The samples are laid from left to right by advancing x after each group, so a wider group needs
// a larger step or it runs into the next.
void DrawLines(XDrawPort& sheet, XTexture& fur) {
    Label(sheet, 8, 440,
          "Line widths 1, 3, 5, 9, 15, tapered 21 to 5; textured with edge "
          "colours, edge lines, fuzz 3; system fill and outline");
    int x = 14;
    for (int width : {1, 3, 5, 9, 15}) {
        Line(sheet, XTPoint<int>(x, 462), XTPoint<int>(x + 30, 540), width, width, 74, 79, 79);
        x += 40;
    }
    Line(sheet, XTPoint<int>(x + 6, 462), XTPoint<int>(x + 40, 540), 21, 5, 74, 79, 79);
    x += 70;
    for (int angle = 0; angle < 4; ++angle) {
        // The angles are 0, 0.55, 1.1 and 1.65 radians from one shared start, the last just past
        // upright. The sine is subtracted because y grows downwards on the sheet.
        double radians = angle * 0.55;
        XTPoint<int> from(x + 20, 532);
        XTPoint<int> to(x + 20 + static_cast<int>(std::cos(radians) * 60),
                        532 - static_cast<int>(std::sin(radians) * 60));
        Line(sheet, from, to, 17, 13, 64, 69, 60, &fur);
    }
    x += 110;
    Line(sheet, XTPoint<int>(x, 470), XTPoint<int>(x + 80, 530), 19, 19, 124, 129, 129, &fur, true);
    x += 100;
    Line(sheet, XTPoint<int>(x, 530), XTPoint<int>(x + 80, 470), 15, 9, 34, 39, 39, nullptr, false,
         3);
    x += 100;
    LineRenderBlock system(kSystemRender);
    system.start = XTPoint<int>(x, 470);
    system.end = XTPoint<int>(x + 60, 530);
    system.startWidth = system.endWidth = 13;
    system.colour = 144;
    XDrawLine(sheet, system);
    // The block is used again: width and colour stay as they were, and only the mode and the ends
    // change, 40 pixels to the right.
    system.mode = kSystemOutlineRender;
    system.start = XTPoint<int>(x + 40, 470);
    system.end = XTPoint<int>(x + 100, 530);
    XDrawLine(sheet, system);
}

void DrawWhiskers(XDrawPort& sheet) {
    Label(sheet, 8, 556, "Whiskers, and the dotted curve");
    XTPoint<int> root(80, 630);
    for (int i = 0; i < 9; ++i) {
        // Nine steps of 0.225 run from -0.9 to 0.9 radians, so the fifth whisker lies level.
        double radians = -0.9 + i * 0.225;
        WhiskerRenderBlock whisker;
        whisker.frameCounter = 1;
        whisker.start = root;
        whisker.end = XTPoint<int>(root.x + static_cast<int>(std::cos(radians) * 60),
                                   root.y + static_cast<int>(std::sin(radians) * 50));
        whisker.colour = i % 2 ? kBlack : 24;
        XDrawWhiskerLine(sheet, whisker);
        // Mirrors the end about the root for the whisker on the other side: with the root at 80,
        // an end at 140 becomes 20.
        whisker.end.x = 2 * root.x - whisker.end.x;
        XDrawWhiskerLine(sheet, whisker);
    }
    XDrawCurveHack(sheet, XTPoint<int>(400, 690), XTPoint<int>(200, 580), kBlack);
    XDrawCurveHack(sheet, XTPoint<int>(420, 690), XTPoint<int>(560, 600), 84);
}

} // namespace

// Takes one output file and an optional root. The exit code is 2 for a wrong command line, 1 when
// the session or a file fails, and otherwise 0.
int main(int argc, char** argv) {
    const char* out = nullptr;
    std::optional<fs::path> root;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
            root = argv[++i];
        else if (argv[i][0] != '-' && !out)
            out = argv[i];
        else {
            // Dropping the name sends a wrong command line to the usage text even when an output
            // file was already read. A second file name, an unknown option and a --root without a
            // folder all end up here.
            out = nullptr;
            break;
        }
    }
    if (!out) {
        std::fprintf(stderr, "usage: rastersheet OUT.bmp [--root FOLDER]\n");
        return 2;
    }
    ToolSession session("rastersheet", root);
    if (!session.Start())
        return 1;
    return session.Run([&] {
        // The textures are written below the user root but opened further down by program path, so
        // folder and file names have to agree in both places.
        const fs::path art = session.UserRoot() / "Art" / "Sheet";
        if (!WritePicture(art / "Fur.bmp", sheetart::kFurSide, sheetart::kFurSide, sheetart::Fur) ||
            !WritePicture(art / "Calico.bmp", sheetart::kCalicoSide, sheetart::kCalicoSide,
                          sheetart::Calico)) {
            std::fprintf(stderr, "rastersheet: can't write the textures in %s\n", art.c_str());
            return 1;
        }
        // The files have only just been written, so remembered path lookups are dropped before the
        // program paths below are resolved.
        platform::ForgetMappedPaths();
        XTexture fur("\\Art\\Sheet\\Fur.bmp", 256, 256);
        XTexture calico("\\Art\\Sheet\\Calico.bmp", 256, 256);
        XDrawPort sheet;
        sheet.XInitPort(XTRect<int>(0, 0, kWidth, kHeight), 8, true, true, false);
        // The paper has to go down before any section, as it covers the whole sheet. The sections
        // themselves keep to their own areas.
        sheet.XFillRect(sheet.GetBounds(), kPaper);
        DrawOutlines(sheet);
        DrawFuzz(sheet);
        DrawEyelids(sheet);
        DrawRemaps(sheet, fur, calico);
        DrawSpheres(sheet, fur, calico);
        DrawLines(sheet, fur);
        DrawWhiskers(sheet);
        return session.WriteBmp(sheet, out) ? 0 : 1;
    });
}
