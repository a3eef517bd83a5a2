// Shapes and text of the draw ports. Everything is drawn by the program's own 8-bit code
// straight into a port's pixels: a palette index is the pixel value itself, a colour value
// becomes the nearest palette index, and the screen port is told which pixels changed.
#include "engine/XDrawPort.h"

#include "engine/CShlGlobals.h"
#include "engine/Wallpaper.h"
#include "engine/XApex.h"
#include "engine/XMemory.h"
#include "engine/XTrace.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kInfoHeaderBytes = 40;
constexpr int kPaletteBytes = 1024;
// A light neutral shown where there is no wallpaper.
constexpr int kNoWallpaperIndex = 10;

// The desktop's picture while the pets live on the desktop.
std::unique_ptr<XDrawPort> s_wallpaper;
bool s_wallpaperLoaded = false;

// Writes a port's pixels in buffer coordinates, clipped to a rectangle inside its bounds,
// and keeps the rectangle it touched for Finish to report.
class Painter {
public:
    explicit Painter(XDrawPort& port) : Painter(port, port.GetBounds()) {}
    Painter(XDrawPort& port, const XTRect<int>& clip) : itsPort(port) {
        XTRect<int> bounds = port.GetBounds();
        // Cutting the clip down to the bounds lets Span and Tile test against the clip alone and
        // still stay inside the pixels.
        itsClip =
            XTRect<int>(std::max(clip.left, bounds.left), std::max(clip.top, bounds.top),
                        std::min(clip.right, bounds.right), std::min(clip.bottom, bounds.bottom));
        // A row's first byte is the pixel at the left bound, so column x lies at x - itsLeft.
        itsLeft = bounds.left;
    }

    const XTRect<int>& Clip() const { return itsClip; }

    // Pixels left to right - 1 of row y.
    void Span(int y, int left, int right, int index) {
        if (y < itsClip.top || y >= itsClip.bottom)
            return;
        // With a clip from 0 to 100, a span from -3 to 4 becomes 0 to 4 and writes four pixels;
        // one wholly outside ends up with left at or past right.
        left = std::max(left, itsClip.left);
        right = std::min(right, itsClip.right);
        if (left >= right)
            return;
        unsigned char* row = itsPort.PixelRow(y);
        if (!row)
            return;
        std::memset(row + (left - itsLeft), index & 0xFF, static_cast<size_t>(right - left));
        Touch(XTRect<int>(left, y, right, y + 1));
    }

    void Pixel(int x, int y, int index) { Span(y, x, x + 1, index); }

    void Fill(const XTRect<int>& rect, int index) {
        int top = std::max(rect.top, itsClip.top);
        int bottom = std::min(rect.bottom, itsClip.bottom);
        for (int y = top; y < bottom; ++y)
            Span(y, rect.left, rect.right, index);
    }

    // Covers rect with copies of picture laid edge to edge from anchor.
    void Tile(const XTRect<int>& rect, XDrawPort& picture, const XTPoint<int>& anchor) {
        XTRect<int> source = picture.GetBounds();
        int width = source.Width();
        int height = source.Height();
        int left = std::max(rect.left, itsClip.left);
        int right = std::min(rect.right, itsClip.right);
        int top = std::max(rect.top, itsClip.top);
        int bottom = std::min(rect.bottom, itsClip.bottom);
        // The size test also guards the remainders below, which would divide by zero, and the
        // tests of GetBits cover the rows, which aren't tested one by one.
        if (width <= 0 || height <= 0 || left >= right || top >= bottom || !picture.GetBits() ||
            !itsPort.GetBits())
            return;
        // The remainder keeps the sign of value, so a second one brings it into range: -3 in a
        // size of 8 gives -3, then 5.
        auto wrap = [](int value, int size) { return ((value % size) + size) % size; };
        for (int y = top; y < bottom; ++y) {
            const unsigned char* from = picture.PixelRow(source.top + wrap(y - anchor.y, height));
            unsigned char* to = itsPort.PixelRow(y) - itsLeft;
            for (int x = left; x < right;) {
                int column = wrap(x - anchor.x, width);
                // A run ends at the picture's right edge or the rectangle's: with a picture 8
                // pixels wide and a start at column 5, the first run is at most 3 long and the
                // next begins at column 0.
                int run = std::min(width - column, right - x);
                std::memcpy(to + x, from + column, static_cast<size_t>(run));
                x += run;
            }
        }
        Touch(XTRect<int>(left, top, right, bottom));
    }

    void Finish() {
        // Reports one rectangle around everything drawn, and nothing when all of it was clipped
        // away. A method that draws must end with this, or the port isn't told of the changed
        // pixels.
        if (itsTouched)
            itsPort.PixelsChanged(itsChanged);
        itsTouched = false;
    }

private:
    void Touch(const XTRect<int>& rect) {
        if (!itsTouched)
            itsChanged = rect;
        else
            itsChanged.Union(rect);
        itsTouched = true;
    }

    XDrawPort& itsPort;
    XTRect<int> itsClip;
    int itsLeft = 0;
    XTRect<int> itsChanged;
    bool itsTouched = false;
};

XTRect<int> Offset(XTRect<int> rect, const XTPoint<int>& origin) {
    return rect.Offset(origin);
}

// Bresenham's line from start towards end; the end pixel is left for the next segment.
void Line(Painter& painter, XTPoint<int> start, XTPoint<int> end, int index) {
    const XTRect<int>& clip = painter.Clip();
    if (std::max(start.x, end.x) < clip.left || std::min(start.x, end.x) >= clip.right ||
        std::max(start.y, end.y) < clip.top || std::min(start.y, end.y) >= clip.bottom)
        return; // wholly outside: nothing to step through
    int64_t dx = std::abs(int64_t(end.x) - start.x);
    int64_t dy = -std::abs(int64_t(end.y) - start.y);
    int stepX = start.x < end.x ? 1 : -1;
    int stepY = start.y < end.y ? 1 : -1;
    // The error says which way the next step drifts from the true line. From (0,0) to (3,1) it
    // starts at 2 and the pixels are (0,0), (1,0) and (2,1); equal points draw nothing.
    int64_t error = dx + dy;
    int x = start.x;
    int y = start.y;
    while (x != end.x || y != end.y) {
        painter.Pixel(x, y, index);
        int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// Rounds up where plain division drops the fraction towards zero: 7 / 2 goes from 3 to 4, while -7
// / 2 is already -3 and gets no correction.
int64_t CeilDiv(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator;
    return quotient + ((numerator % denominator != 0) && ((numerator < 0) == (denominator < 0)));
}

// Fills the polygon by the even-odd rule with its points at pixel centres: a row takes the
// pixels from each left crossing up to but not including the right one, and the last row
// is left out, so that the outline drawn along the same points closes it without gaps.
void FillPolygon(Painter& painter, std::span<const XTPoint<int>> points, int index) {
    if (points.size() < 3)
        return;
    auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                           [](const auto& a, const auto& b) { return a.y < b.y; });
    int top = std::max(low->y, painter.Clip().top);
    int bottom = std::min(high->y, painter.Clip().bottom);
    std::vector<int64_t> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const XTPoint<int>& a = points[i];
            const XTPoint<int>& b = points[(i + 1) % points.size()];
            // An edge counts from its upper row up to but not including its lower one, so a corner
            // passed on the way down is met once. A level edge never counts, which keeps rise from
            // being zero.
            if (std::min(a.y, b.y) > y || std::max(a.y, b.y) <= y)
                continue;
            // The first pixel at or right of the crossing.
            int64_t rise = int64_t(b.y) - a.y;
            // The crossing is put over one denominator to stay in integers: the edge from (0,0) to
            // (5,2) at row 1 gives 5 / 2, so pixel 3.
            crossings.push_back(
                CeilDiv(int64_t(a.x) * rise + (int64_t(y) - a.y) * (int64_t(b.x) - a.x), rise));
        }
        // Rounding keeps the crossings' order, so sorting the pixels pairs them right.
        std::sort(crossings.begin(), crossings.end());
        // A closed outline crosses a row an even number of times, so the crossings pair up as
        // entry and exit.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int64_t left = std::max<int64_t>(crossings[i], painter.Clip().left);
            int64_t right = std::min<int64_t>(crossings[i + 1], painter.Clip().right);
            if (left < right)
                painter.Span(y, static_cast<int>(left), static_cast<int>(right), index);
        }
    }
}

void OutlinePolygon(Painter& painter, std::span<const XTPoint<int>> points, int index) {
    for (size_t i = 0; i < points.size(); ++i)
        Line(painter, points[i], points[(i + 1) % points.size()], index);
}

// The pixels of one row whose centres lie inside the ellipse inscribed in rect.
struct RowSpan {
    int left = 0;
    int right = 0; // exclusive; left == right for none
};

RowSpan EllipseRow(const XTRect<int>& rect, int y) {
    // The empty span here is what XFillSystemCircle relies on for the neighbours of the top and
    // bottom rows.
    if (y < rect.top || y >= rect.bottom)
        return {};
    // Doubled coordinates around the centre keep the test in integers.
    int64_t width = rect.Width();
    int64_t height = rect.Height();
    int64_t sumX = int64_t(rect.left) + rect.right;
    int64_t dy = 2 * int64_t(y) + 1 - (int64_t(rect.top) + rect.bottom);
    // dx is twice the pixel's centre, x + 0.5, less twice the ellipse's centre. The test asks that
    // the squares of dx / width and dy / height add up to at most 1, multiplied out to avoid
    // dividing.
    auto inside = [&](int64_t x) {
        int64_t dx = 2 * x + 1 - sumX;
        return dx * dx * height * height + dy * dy * width * width <=
               width * width * height * height;
    };
    // The row lies inside the rectangle, so dy is smaller than height and the root is real. For a
    // rectangle of 4 by 4 at 0, row 0 has dy -3 and half about 2.65, which gives pixels 1 and 2.
    double half = double(width) * std::sqrt(double(height * height - dy * dy)) / double(height);
    int64_t left = static_cast<int64_t>(std::ceil((double(sumX) - 1 - half) / 2));
    int64_t right = static_cast<int64_t>(std::floor((double(sumX) - 1 + half) / 2)) + 1;
    left = std::max<int64_t>(left, rect.left);
    right = std::min<int64_t>(right, rect.right);
    // The root is only an estimate in floating point; the exact test moves each end in or out
    // until it agrees.
    while (left < right && !inside(left))
        ++left;
    while (left > rect.left && inside(left - 1))
        --left;
    while (right > left && !inside(right - 1))
        --right;
    while (right < rect.right && inside(right))
        ++right;
    return {static_cast<int>(left), static_cast<int>(right)};
}

// The lines of a text; a carriage return before a line feed belongs to neither.
std::vector<std::string_view> Lines(std::string_view text) {
    // The pieces are views into text, which must outlive them. An empty text is one empty line,
    // and a line feed at the end adds an empty line after it.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

int TextWidth(const XFontHandle& font, std::string_view text) {
    return platform::Measure(*font, text).width;
}

void Put16(unsigned char* to, uint16_t value) {
    to[0] = static_cast<unsigned char>(value);
    to[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* to, uint32_t value) {
    // Low half first: 40 goes in as the bytes 40, 0, 0, 0.
    Put16(to, static_cast<uint16_t>(value));
    Put16(to + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace

// ---- rectangles ------------------------------------------------------------------------

void XDrawPort::XFillRect(const XTRect<int>& rect, int index) {
    Painter painter(*this);
    // Callers give coordinates relative to the port's origin; Painter works in buffer coordinates.
    painter.Fill(Offset(rect, itsOrigin), index);
    painter.Finish();
}

void XDrawPort::XFillRect(const XTRect<int>& rect, XRGBColor colour) {
    XFillRect(rect, XRGBToIndex(colour));
}

void XDrawPort::XFillRectBRUSH(const XTRect<int>& rect, const XBrush& brush) {
    XFillRect(rect, XRGBToIndex(brush.colour));
}

void XDrawPort::XFrameRect(const XTRect<int>& rect, int index) {
    XTRect<int> r = Offset(rect, itsOrigin);
    // Without this an empty rectangle could still get edges, since r.top + 1 and r.left + 1 make
    // strips of their own.
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    Painter painter(*this);
    painter.Fill(XTRect<int>(r.left, r.top, r.right, r.top + 1), index);
    painter.Fill(XTRect<int>(r.left, r.bottom - 1, r.right, r.bottom), index);
    painter.Fill(XTRect<int>(r.left, r.top, r.left + 1, r.bottom), index);
    painter.Fill(XTRect<int>(r.right - 1, r.top, r.right, r.bottom), index);
    painter.Finish();
}

void XDrawPort::XFrameRect(const XTRect<int>& rect, XRGBColor colour) {
    XFrameRect(rect, XRGBToIndex(colour));
}

// ---- shapes ----------------------------------------------------------------------------

void XDrawPort::XFill4SystemPoly(const XTPoint<int> points[4], int fillIndex, int outlineIndex) {
    if (points[0].x == points[1].x && points[0].x == points[2].x && points[0].x == points[3].x)
        return;
    XTPoint<int> corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = XTPoint<int>(points[i].x + itsOrigin.x, points[i].y + itsOrigin.y);
    Painter painter(*this);
    if (fillIndex >= 0)
        FillPolygon(painter, corners, fillIndex);
    // Drawn after the fill, so that it covers the pixels the fill leaves out at the bottom and
    // right. A negative index leaves out either part.
    if (outlineIndex >= 0)
        OutlinePolygon(painter, corners, outlineIndex);
    painter.Finish();
}

void XDrawPort::XFillSystemCircle(const XTRect<int>& rect, int fillIndex, int outlineIndex) {
    XTRect<int> r = Offset(rect, itsOrigin);
    if (r.left >= r.right || r.top >= r.bottom || (fillIndex < 0 && outlineIndex < 0))
        return;
    Painter painter(*this);
    int top = std::max(r.top, painter.Clip().top);
    int bottom = std::min(r.bottom, painter.Clip().bottom);
    for (int y = top; y < bottom; ++y) {
        RowSpan row = EllipseRow(r, y);
        if (row.left >= row.right)
            continue;
        if (fillIndex >= 0)
            painter.Span(y, row.left, row.right, fillIndex);
        if (outlineIndex < 0)
            continue;
        // The outline is the ellipse's pixels that have a neighbour outside it above,
        // below, left or right.
        RowSpan above = EllipseRow(r, y - 1);
        RowSpan below = EllipseRow(r, y + 1);
        // In a 4 by 4 rectangle, row 1 spans 0 to 4 and the row above 1 to 3, so the inside is 1
        // to 3 and pixels 0 and 3 are outline.
        int innerLeft = std::max({row.left + 1, above.left, below.left});
        int innerRight = std::min({row.right - 1, above.right, below.right});
        // With no row above or below, or no inside left, the whole row belongs to the outline.
        if (above.left >= above.right || below.left >= below.right || innerLeft >= innerRight) {
            painter.Span(y, row.left, row.right, outlineIndex);
        } else {
            painter.Span(y, row.left, innerLeft, outlineIndex);
            painter.Span(y, innerRight, row.right, outlineIndex);
        }
    }
    painter.Finish();
}

void XDrawPort::XLineTo(const XTPoint<int>& end, const XTPoint<int>& start, int index) {
    Painter painter(*this);
    Line(painter, XTPoint<int>(start.x + itsOrigin.x, start.y + itsOrigin.y),
         XTPoint<int>(end.x + itsOrigin.x, end.y + itsOrigin.y), index);
    painter.Finish();
}

void XDrawPort::XPolygon(const XTRect<int>& rect, int, XRGBColor colour,
                         const XTPoint<int>* const* series, int pointCount, int seriesNumber,
                         vlbool shadow, int shadowOffset) {
    XFillRect(rect, colour);
    if (!series || seriesNumber < 0 || !series[seriesNumber] || pointCount <= 0)
        return;
    // The series' points are percentages of the rectangle less the shadow's offset.
    const XTPoint<int>* percentages = series[seriesNumber];
    // Taking the shadow's offset off keeps a shifted point at 100 percent from passing the
    // rectangle's right or bottom edge. With a width of 210 and an offset of 10, 50 percent is 100
    // pixels from the left.
    int width = rect.Width() - shadowOffset;
    int height = rect.Height() - shadowOffset;
    std::vector<XTPoint<int>> corners(static_cast<size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) {
        corners[i].x = rect.left + itsOrigin.x + static_cast<int>(width * percentages[i].x * 0.01);
        corners[i].y = rect.top + itsOrigin.y + static_cast<int>(height * percentages[i].y * 0.01);
    }
    int windowIndex = GetSysColorIndex(Window);
    int frameIndex = GetSysColorIndex(WindowFrame);
    Painter painter(*this);
    if (shadow) {
        // Drawn first, so that the polygon itself covers the overlap.
        std::vector<XTPoint<int>> shifted = corners;
        for (XTPoint<int>& corner : shifted)
            corner = XTPoint<int>(corner.x + shadowOffset, corner.y + shadowOffset);
        FillPolygon(painter, shifted, frameIndex);
        OutlinePolygon(painter, shifted, frameIndex);
    }
    FillPolygon(painter, corners, windowIndex);
    OutlinePolygon(painter, corners, frameIndex);
    painter.Finish();
}

// ---- text ------------------------------------------------------------------------------

XFontHandle XDrawPort::GetHFont(int style, int size) {
    struct Row {
        int height;
        platform::FontFace face;
    };
    // SmallFonts and MS Sans Serif become DejaVu Sans, Times New Roman DejaVu Serif.
    static constexpr Row kRows[] = {{12, platform::FontFace::Sans},
                                    {10, platform::FontFace::Sans},
                                    {15, platform::FontFace::Sans},
                                    {28, platform::FontFace::Serif}};
    Row row = kRows[0];
    // Sizes 0 to 3 choose a row and larger ones get row 0. A negative size is the height itself:
    // -16 is Sans of height 16, -20 Serif of height 20.
    if (size < 0)
        row = Row{-size, -size > 16 ? platform::FontFace::Serif : platform::FontFace::Sans};
    else if (size < 4)
        row = kRows[size];
    std::string reason;
    XFontHandle font =
        platform::OpenFont(row.face, row.height, (style & 1) != 0, (style & 2) != 0, &reason);
    // Raising here means that callers can use the font without testing it.
    if (!font) {
        XTrace("####Error:  no font of height %d: %s", row.height, reason.c_str());
        XTHROW(ErrGdi, "CreateFont");
    }
    return font;
}

XTRect<int> XDrawPort::GetTextRect(const char* text, int style, int size) {
    XFontHandle font = GetHFont(style, size);
    int width = 0;
    int height = 0;
    for (std::string_view line : Lines(text ? text : "")) {
        platform::TextExtent extent = platform::Measure(*font, line);
        width = std::max(width, extent.width);
        height += extent.height;
    }
    return XTRect<int>(0, 0, width, height);
}

void XDrawPort::XDrawText(const char* text, const XTRect<int>& rect, int textIndex, int backIndex,
                          int style, int size, int widthLimit) {
    if (!text)
        return;
    XFontHandle font = GetHFont(style, size);
    // Fitting may append "..", for which the buffer has room.
    std::vector<char> fitted(std::strlen(text) + 3, '\0');
    std::memcpy(fitted.data(), text, fitted.size() - 3);
    XTRect<int> box = rect;
    // A limit of 0 means none. Otherwise the call may swap font for the one of size 0, and the box
    // moves down with the text.
    if (widthLimit != 0) {
        int down = CutTextToLength(font, style, fitted.data(), widthLimit);
        box.top += down;
        box.bottom += down;
    }
    // Shifted only after the fitting, so that the painter's clip takes in the move down as well.
    box.Offset(itsOrigin);
    // The text stays inside its rectangle, as a text box expects.
    Painter painter(*this, box);
    int top = box.top;
    for (std::string_view line : Lines(fitted.data())) {
        platform::TextMask mask = platform::Render(*font, line);
        // Alignment goes by the measured width: in a box 100 wide, a centred line of 40 starts 30
        // in. Style bit 8 centres and wins over bit 16, which sets the line to the right.
        int width = TextWidth(font, line);
        int left = box.left;
        if (style & 8)
            left += (box.Width() - width) / 2;
        else if (style & 16)
            left = box.right - width;
        if (backIndex >= 0)
            painter.Fill(XTRect<int>(left, top, left + width, top + mask.height), backIndex);
        for (int y = 0; y < mask.height && top + y < box.bottom; ++y) {
            const unsigned char* ink = mask.ink.data() + static_cast<size_t>(y) * mask.width;
            for (int x = 0; x < mask.width; ++x) {
                // Runs of ink go in as spans.
                if (!ink[x])
                    continue;
                int run = x;
                while (run < mask.width && ink[run])
                    ++run;
                painter.Span(top + y, left + x, left + run, textIndex);
                // The pixel at run is blank or past the end, so the loop's own step may skip it.
                x = run;
            }
        }
        top += mask.height;
    }
    painter.Finish();
}

int XDrawPort::CutTextToLength(XFontHandle& font, int style, char* text, int widthLimit) {
    if (TextWidth(font, text) <= widthLimit)
        return 0;
    // The font changes through the reference, so the caller draws with it too. Where this alone
    // makes the text fit, nothing is cut.
    font = GetHFont(style, 0);
    if (TextWidth(font, text) <= widthLimit)
        return 2;
    // The dots are measured behind other letters, so that spacing between letters is counted. With
    // 30 for the whole, 22 for MM and a limit of 50, the text may take 42.
    int allowance = widthLimit - (TextWidth(font, "MM..") - TextWidth(font, "MM"));
    size_t length = std::strlen(text);
    // The longest shorter prefix that fits; one character stays when none does.
    size_t keep = std::min<size_t>(length, 1);
    // Tries length - 1 down to 1: a text of four characters is tried with 3, 2 and 1.
    for (size_t prefix = length; prefix-- > 1;) {
        if (TextWidth(font, std::string_view(text, prefix)) <= allowance) {
            keep = prefix;
            break;
        }
    }
    if (keep < length)
        text[keep] = '\0';
    // At most this fills length + 3 bytes with the closing zero, the room the caller must give.
    std::strcat(text, "..");
    return 2;
}

// ---- pictures --------------------------------------------------------------------------

XMemory* XDrawPort::MakePictureFromBuffer(const XTRect<int>& rect) {
    int width = std::max(rect.Width(), 0);
    int height = std::max(rect.Height(), 0);
    // Rows of the picture are padded to a multiple of four bytes: a width of 5 takes 8.
    int rowBytes = (width + 3) & ~3;
    XMemory* picture = nullptr;
    try {
        // The copy is made bottom-up whatever the screen's order, as the picture is.
        vlbool topDown = sTopDown;
        // The order is a setting shared by the ports and needed while the copy is set up, so it is
        // put back both after success and when XInitPort throws.
        sTopDown = false;
        XDrawPort copy;
        try {
            copy.XInitPort(XTRect<int>(0, 0, width, height), 8, false, true, false);
        } catch (...) {
            sTopDown = topDown;
            throw;
        }
        sTopDown = topDown;
        // The copy starts at 0,0, so this origin brings rect's corner there: a left of 30 plus -30
        // is 0.
        copy.SetOrigin(-rect.left, -rect.top);
        XCopyBits(&copy, rect, rect);

        picture = new XMemory;
        int32_t imageBytes = height * rowBytes;
        // Zero filling gives the padding bytes and the header fields not written below their
        // value; in this header a zero means no compression and a full palette.
        picture->XAllocate(kInfoHeaderBytes + kPaletteBytes + imageBytes + kPictureSpareBytes,
                           XMemoryFlag::ZeroFill);
        auto* bytes = static_cast<unsigned char*>(picture->XLock());
        Put32(bytes, kInfoHeaderBytes);
        Put32(bytes + 4, static_cast<uint32_t>(width));
        Put32(bytes + 8, static_cast<uint32_t>(height)); // positive: rows run bottom-up
        Put16(bytes + 12, 1);
        Put16(bytes + 14, 8);
        Put32(bytes + 20, static_cast<uint32_t>(imageBytes));
        unsigned char* palette = bytes + kInfoHeaderBytes;
        for (const RGBQuad& entry : theirIdealBitmap.colors) {
            *palette++ = entry.blue;
            *palette++ = entry.green;
            *palette++ = entry.red;
            *palette++ = entry.reserved;
        }
        unsigned char* rows = bytes + kInfoHeaderBytes + kPaletteBytes;
        // Stored row 0 is the bottom row of the copy, as a positive height demands.
        for (int row = 0; row < height; ++row)
            std::memcpy(rows + static_cast<size_t>(row) * rowBytes, copy.PixelRow(height - 1 - row),
                        static_cast<size_t>(width));
        picture->XUnlock();
        return picture;
    } catch (ErrorType error) {
        // Only a lack of memory becomes a null result, which the caller must expect; other errors
        // go on up.
        if (error != ErrOutOfMemory)
            throw;
        delete picture;
        // The error is noted and then cleared, so that it isn't taken for a later one.
        XApex::lastClearedError = error;
        XApex::theirError = ErrNone;
        XTrace("that didn't work");
        return nullptr;
    }
}

// ---- the desktop -----------------------------------------------------------------------

namespace {

void FillWithWallpaper(XDrawPort& port, const XTRect<int>& rect) {
    if (!s_wallpaperLoaded)
        XDrawPort::LoadActiveBackgroundAssets();
    // The tiles are anchored at the port's corner, not at rect's, so that fills of neighbouring
    // rectangles join without a seam.
    XTRect<int> bounds = port.GetBounds();
    Painter painter(port);
    if (s_wallpaper)
        painter.Tile(Offset(rect, port.GetOrigin()), *s_wallpaper,
                     XTPoint<int>(bounds.left, bounds.top));
    else
        painter.Fill(Offset(rect, port.GetOrigin()), kNoWallpaperIndex);
    painter.Finish();
}

} // namespace

// Until the desktop itself can be read, the playpen's wallpaper stands in for its
// background, as the playpen shows it.
void XDrawPort::LoadActiveBackgroundAssets() {
    // Set before the load, so that a load that throws or finds no picture isn't repeated by each
    // fill. A direct call loads again and replaces the picture.
    s_wallpaperLoaded = true;
    const char* name = g_ShlGlobals ? g_ShlGlobals->playpenWallpaper : "";
    XTrace("Wallpaper:  %s", name);
    s_wallpaper = LoadPlaypenWallpaper(name).tile;
}

// Tiled from the port's top-left corner, which is the screen's.
void XDrawPort::XFillWithDesktopBackground(const XTRect<int>& rect) {
    FillWithWallpaper(*this, rect);
}

// The desktop's icons are not read, so there is nothing to draw over the background.
void XDrawPort::XFillWithDesktopIcons(const XTRect<int>&) {}
