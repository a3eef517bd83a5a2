// Draws every palette colour, every shape of the drawing layer and every text size on one
// sheet and writes it as an 8-bit BMP; with --show it also puts the sheet in a window, so
// that a screenshot can be compared with the file.
//
//   drawsheet OUT.bmp [--root FOLDER] [--show SECONDS]

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/Xdib.h"
#include "platform/SdlPresenter.h"
#include "tools/common/ToolSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Colour indices for the sheet's palette, not RGB values.
constexpr int kBlack = 244;
constexpr int kWhite = 245;

void DrawSwatch(XDrawPort& sheet) {
    // 16 x 16 cells, index = row * 16 + column.
    for (int i = 0; i < 256; ++i) {
        // Cells are 19 by 14 pixels apart but filled 18 by 13, which leaves a white line between
        // neighbours. Index 17, in row 1 and column 1, starts at (27, 22).
        int x = 8 + (i % 16) * 19;
        int y = 8 + (i / 16) * 14;
        sheet.XFillRect(XTRect<int>(x, y, x + 18, y + 13), i);
    }
    // The last cell ends at (311, 231), so this frame from (7, 7) to (312, 232) runs just round
    // the grid.
    sheet.XFrameRect(XTRect<int>(7, 7, 8 + 16 * 19, 8 + 16 * 14), kBlack);
}

void DrawShapes(XDrawPort& sheet) {
    // The shapes stand to the right of the swatch, whose frame ends at 312, and above y = 240,
    // where the texts begin. Moving one group means checking the others.
    int left = 330;
    sheet.XFillRect(XTRect<int>(left, 8, left + 60, 48), 57);
    sheet.XFrameRect(XTRect<int>(left + 70, 8, left + 130, 48), kBlack);
    sheet.XFrameRect(XTRect<int>(left + 74, 12, left + 126, 44), 142);
    XTPoint<int> quad[4] = {{left + 150, 8}, {left + 200, 18}, {left + 185, 48}, {left + 140, 40}};
    sheet.XFill4SystemPoly(quad, 134, kBlack);
    sheet.XFillSystemCircle(XTRect<int>(left + 210, 8, left + 290, 48), 64, kBlack);
    // These two circles pass -1 in place of a colour, first for the outline and then for the fill,
    // to try both forms.
    sheet.XFillSystemCircle(XTRect<int>(left + 10, 60, left + 50, 100), 75, -1);
    sheet.XFillSystemCircle(XTRect<int>(left + 60, 60, left + 100, 100), -1, 84);
    // A fan of eight lines from x = 450 to 590 along y = 100, meeting at (530, 60), in colours 20
    // to 27. It covers steep and shallow slopes in both directions.
    for (int i = 0; i < 8; ++i)
        sheet.XLineTo(XTPoint<int>(left + 120 + i * 20, 100), XTPoint<int>(left + 200, 60), 20 + i);
    // The 6 in the call is the number of points in wave and must change with it; series is an
    // array because the call takes a list of such point rows.
    static const XTPoint<int> wave[] = {{0, 80}, {20, 30}, {40, 60}, {60, 10}, {80, 50}, {100, 90}};
    const XTPoint<int>* series[] = {wave};
    sheet.XPolygon(XTRect<int>(left, 110, left + 290, 200), 0, XDrawPort::IndexToXRGB(152), series,
                   6, 0, true, 4);
    // Sizes 1, 3, 5, 7 and 9, at x = 352, 376, 400, 424 and 448, so the spacing leaves room for
    // the largest.
    for (int size = 1; size <= 9; size += 2)
        sheet.XFillPixel(XTPoint<int>(left + 10 + size * 12, 215), size, 229);
}

void DrawTexts(XDrawPort& sheet) {
    int y = 240;
    for (int size = 0; size <= 3; ++size) {
        for (int style : {0, 1, 2}) {
            char text[64];
            std::snprintf(text, sizeof text, "Size %d%s: The quick brown fox", size,
                          style == 1   ? " bold"
                          : style == 2 ? " italic"
                                       : "");
            // The rectangle is measured with the style and size used for drawing, then moved to
            // its place. The next line starts two pixels below its height, so the twelve lines
            // don't overlap whatever the font measures.
            XTRect<int> rect = sheet.GetTextRect(text, style, size);
            rect.Offset(XTPoint<int>(8, y));
            sheet.XDrawText(text, rect, kBlack, -1, style, size);
            y += rect.Height() + 2;
        }
    }
    char longName[80] = "A name far too long for the little tag it goes on";
    XTRect<int> tag(330, 240, 470, 260);
    sheet.XFillRect(tag, 163);
    sheet.XDrawText(longName, tag, kBlack, -1, 8, 2, tag.Width());
    char centred[] = "Centred";
    sheet.XDrawText(centred, XTRect<int>(330, 270, 630, 290), 142, kWhite, 8, 2);
    char right[] = "Right-aligned";
    sheet.XDrawText(right, XTRect<int>(330, 295, 630, 315), 84, -1, 16, 2);
}

void Show(XDrawPort& sheet, int seconds) {
    std::string error;
    auto presenter =
        platform::SdlPresenter::Create("Kibo II drawing sheet", kWidth, kHeight, &error);
    // A missing window is reported but doesn't change the exit code, since the file has been
    // written by then.
    if (!presenter) {
        std::fprintf(stderr, "drawsheet: no window: %s\n", error.c_str());
        return;
    }
    // The presenter is put in force before the screen port is set up and the copying starts.
    platform::SetPresenter(presenter.get());
    g_ShlGlobals->stageRect = XTRect<int>(0, 0, kWidth, kHeight);
    XDrawPort screen;
    screen.XInitScreenPort();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Copies the sheet again about ten times a second, so a window that was covered is filled
    // afresh. Closing it ends the loop early, when PumpEvents returns false.
    while (std::chrono::steady_clock::now() < end) {
        if (!presenter->PumpEvents())
            break;
        XDrawPort::OpenScreenDrawPort();
        sheet.XCopyBits(&screen, sheet.GetBounds(), sheet.GetBounds());
        XDrawPort::CloseScreenDrawPort();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The presenter is destroyed when this function returns, so the global pointer to it has to be
    // cleared first.
    platform::SetPresenter(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    const char* out = nullptr;
    std::optional<std::filesystem::path> root;
    int showSeconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
            root = argv[++i];
        else if (std::strcmp(argv[i], "--show") == 0 && i + 1 < argc)
            showSeconds = std::atoi(argv[++i]);
        else if (argv[i][0] != '-' && !out)
            out = argv[i];
        else {
            // Forgetting the output name sends an unknown option, an option without its value or a
            // second file name to the usage text below.
            out = nullptr;
            break;
        }
    }
    if (!out) {
        std::fprintf(stderr, "usage: drawsheet OUT.bmp [--root FOLDER] [--show SECONDS]\n");
        return 2;
    }
    ToolSession session("drawsheet", root);
    if (!session.Start())
        return 1;
    return session.Run([&] {
        XDrawPort sheet;
        sheet.XInitPort(XTRect<int>(0, 0, kWidth, kHeight), 8, false, true, false);
        // The white ground has to go down first, as everything after it is drawn on top.
        sheet.XFillRect(sheet.GetBounds(), kWhite);
        DrawSwatch(sheet);
        DrawShapes(sheet);
        DrawTexts(sheet);
        if (!session.WriteBmp(sheet, out))
            return 1;
        if (showSeconds > 0)
            Show(sheet, showSeconds);
        return 0;
    });
}
