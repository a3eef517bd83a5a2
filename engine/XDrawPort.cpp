/*
 * Keeps the 8-bit pixel buffers that the program draws into, copies pixels between them and hands
 * the screen port's picture to the presenter. A port holds no pixels until XInitPort or
 * XInitScreenPort has run, and the copies do nothing before that. Rectangles given to a copy get
 * the port's origin added, are clipped to its bounds and reach memory through PixelRow, which
 * hides the row order that the ports share in sTopDown. A change to the screen port is queued in
 * sScreenChanges, and CloseScreenDrawPort passes the queue to the presenter and empties it.
 */
#include "engine/XDrawPort.h"

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XCircle.h"
#include "engine/XMath.h"
#include "engine/XTrace.h"
#include "platform/Presenter.h"

#include <algorithm>
#include <cstring>

XDrawPort* XDrawPort::theirScreenDrawPort = nullptr;
// A negative value leaves the row order alone; XInitScreenPort takes 0 as bottom-up and a positive
// value as top-down.
int XDrawPort::theirForceWinGInversion = -1;
vlbool XDrawPort::sTopDown = false;
vlbool XDrawPort::sScreenOpen = false;
unsigned XDrawPort::sScreenShowings = 0;
std::vector<XTRect<int>> XDrawPort::sScreenChanges;

// Only the screen port tears down the shared tables and the queue of changes, so ordinary ports
// can come and go while the palette stays in use.
XDrawPort::~XDrawPort() {
    if (!itsScreenPort)
        return;
    FreeITable();
    sVGATable.clear();
    theirPaletteMade = false;
    sScreenChanges.clear();
    if (theirScreenDrawPort == this)
        theirScreenDrawPort = nullptr;
}

// An inverted rectangle counts as empty, with a width or height of 0. A negative height in the
// header marks rows stored from the top down.
void XDrawPort::MakeBitmap(const XTRect<int>& rect, bool deepTwin) {
    itsBitmapRect = rect;
    int width = std::max(rect.right - rect.left, 0);
    int height = std::max(rect.bottom - rect.top, 0);
    theirIdealBitmap.header.width = width;
    theirIdealBitmap.header.height = sTopDown ? -height : height;
    theirIdealBitmap.header.bitCount = static_cast<uint16_t>(itsDepth);
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives 8, and a width of 8 stays 8.
    itsRowBytes = (width + 3) & ~3;
    try {
        itsPixels.assign(static_cast<size_t>(itsRowBytes) * static_cast<size_t>(height), 0);
        // A port deeper than 8 bits, or one asked for a twin, keeps 32-bit pixels beside
        // its 8-bit ones.
        if (deepTwin || itsDepth > 8)
            itsDeep.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        else
            itsDeep.clear();
    } catch (const std::bad_alloc&) {
        XTHROW(ErrGdi, "CreateDIBSection");
    }
    // The twin is blank at this point, so a copy to the screen must not take it for a picture.
    itsDeepContent = false;
}

void XDrawPort::XInitPort(const XTRect<int>& rect, int depth, vlbool circleLookup,
                          vlbool forceSection, vlbool deepTwin) {
    itsScreenPort = false;
    // Pixels saved by an earlier XRemapColor belong to the old buffer and must not come back
    // through XRestoreColors.
    itsSavedPixels.clear();
    itsDepth = depth;
    itsBounds = rect;
    itsForceSection = forceSection;
    MakeBitmap(rect, deepTwin);
    if (circleLookup)
        InitCircleLookup(*this);
    // Computed after MakeBitmap, which sets itsRowBytes.
    itsSize = (rect.bottom - rect.top) * itsRowBytes;
}

void XDrawPort::XInitScreenPort() {
    itsScreenPort = true;
    itsSavedPixels.clear();
    theirBaseColorOffset = 10;
    theirColorGroupSize = 10;
    theirNumColorGroups = 14;
    // With the values above this is 10 * 14 + 10 = 150.
    theirTopRampColor = theirColorGroupSize * theirNumColorGroups + theirBaseColorOffset;
    CreatePalette();
    itsDepth = g_ShlGlobals ? g_ShlGlobals->screenDepth : 32;
    theirIdealBitmap.header = BitmapInfoHeader{};
    sTopDown = false;
    if (theirForceWinGInversion >= 0)
        sTopDown = theirForceWinGInversion != 0;
    CreateITable();
    XTRect<int> stage = g_ShlGlobals ? g_ShlGlobals->stageRect : XTRect<int>(0, 0, 1, 1);
    UpdateScreenDrawPort(stage);
    // Set last: until then ShowScreen finds no screen port, unless an earlier one is still
    // registered, and shows nothing of this half-built one.
    theirScreenDrawPort = this;
}

void XDrawPort::UpdateScreenDrawPort(const XTRect<int>& rect) {
    // The screen port stands for the window's whole client area: the stage, and above and
    // left of it, by the stage origin offset, what the window holds besides (its menu bar).
    XTPoint<int> origin;
    if (itsScreenPort && g_ShlGlobals)
        origin = XTPoint<int>(std::max(g_ShlGlobals->stageOrigin.x, 0),
                              std::max(g_ShlGlobals->stageOrigin.y, 0));
    // The stage counts as at least one pixel each way, so the buffer isn't empty. A stage of 640 x
    // 480 with its origin at (0, 20) gives a port of 640 x 500.
    int width = std::max(rect.right - rect.left, 1) + origin.x;
    int height = std::max(rect.bottom - rect.top, 1) + origin.y;
    itsBounds = XTRect<int>(0, 0, width, height);
    itsRowBytes = (width + 3) & ~3;
    itsSize = height * itsRowBytes;
    if (itsScreenPort) {
        itsPixels.assign(static_cast<size_t>(itsSize), 0);
        // The presenter turns the 8-bit pixels into colours; a 32-bit twin is kept only
        // once deep pixels have reached the screen.
        if (!itsDeep.empty())
            itsDeep.assign(static_cast<size_t>(width) * static_cast<size_t>(height),
                           sScreenColors[0]);
        // The bar above the stage takes the menus' colour until the menus draw over it.
        if (origin.y > 0 || origin.x > 0) {
            // The two strips below are given from the window's corner, not the stage's, so the
            // origin is zero while they are filled and is put back afterwards. The left strip
            // starts below the top one, so they don't overlap.
            const XTPoint<int> kept = itsOrigin;
            itsOrigin = XTPoint<int>();
            const int menu = GetSysColorIndex(Menu);
            XFillRect(XTRect<int>(0, 0, width, origin.y), menu);
            XFillRect(XTRect<int>(0, origin.y, origin.x, height), menu);
            itsOrigin = kept;
        }
        // Replaces the queue rather than adding to it: older rectangles may refer to the former
        // size, and the whole port covers them and the strips just filled.
        sScreenChanges.assign(1, itsBounds);
    }
}

// Returns true on failure and false on success, as CloseScreenDrawPort does. Each successful open
// must be matched by a close before the next one.
vlbool XDrawPort::OpenScreenDrawPort() {
    if (!platform::ThePresenter()) {
        XTrace("####Error:  OpenScreenDrawPort failed; g_ShlGlobals->mHwndCurrent is NULL");
        return true;
    }
    if (sScreenOpen) {
        XTrace("####Error:  Opening already opened screen DC");
        return true;
    }
    sScreenOpen = true;
    // The origin is taken afresh at each open, so that drawing in stage coordinates lands beside
    // the menu strips even after the stage has moved.
    if (theirScreenDrawPort && g_ShlGlobals)
        theirScreenDrawPort->SetOrigin(g_ShlGlobals->stageOrigin);
    return false;
}

vlbool XDrawPort::CloseScreenDrawPort() {
    if (!sScreenOpen) {
        // In full-screen mode closing a port that isn't open is reported to the caller but not
        // traced.
        if (!g_ShlGlobals || g_ShlGlobals->shellMode != ShellMode::FullScreen)
            XTrace("###ERROR:  Closing already closed screen DC");
        return true;
    }
    sScreenOpen = false;
    // Shown every frame, changed or not: the presenter decides what reaches the window
    // (nothing on a still frame, all of it after the window was uncovered).
    static std::vector<platform::PresentRect> rects;
    // The list is static so that its storage is reused from frame to frame; it must be emptied
    // before it is filled.
    rects.clear();
    for (const XTRect<int>& r : sScreenChanges)
        rects.push_back({r.left, r.top, r.right, r.bottom});
    ShowScreen(rects);
    sScreenChanges.clear();
    return false;
}

bool XDrawPort::ShowScreenAgain() {
    return ShowScreen({});
}

unsigned XDrawPort::ScreenShowings() {
    return sScreenShowings;
}

bool XDrawPort::ShowScreen(std::span<const platform::PresentRect> changed) {
    XDrawPort* screen = theirScreenDrawPort;
    platform::Presenter* presenter = platform::ThePresenter();
    if (!screen || !presenter || screen->itsPixels.empty())
        return false;
    platform::PresentPicture picture;
    picture.width = screen->itsBounds.Width();
    picture.height = screen->itsBounds.Height();
    // The picture is described from its top row. Bottom-up, that row is the last in memory and the
    // stride is negative: with 480 rows of 640 bytes, row 0 starts at byte 306560 and row 1 at
    // 305920.
    picture.indexRows = screen->PixelRow(screen->itsBounds.top);
    picture.indexStride = sTopDown ? screen->itsRowBytes : -screen->itsRowBytes;
    picture.colours = sScreenColors;
    picture.deepRows = screen->itsDeep.empty() ? nullptr : screen->itsDeep.data();
    presenter->Present(picture, changed);
    ++sScreenShowings;
    return true;
}

// Resets the flags and the queue only; the screen port's pointer and its pixels stay as they are.
void XDrawPort::NilDrawPortGlobals() {
    theirPaletteMade = false;
    sScreenOpen = false;
    sScreenChanges.clear();
}

// Takes a row in buffer coordinates, with the origin already added, and returns null outside the
// bounds. The copies below add to the result without testing it, because ClipPair has already kept
// their rows inside.
unsigned char* XDrawPort::PixelRow(int y) {
    int row = y - itsBounds.top;
    int height = itsBounds.bottom - itsBounds.top;
    if (row < 0 || row >= height || itsPixels.empty())
        return nullptr;
    // Bottom-up, picture row 0 of a port 100 rows high is stored as row 99.
    int stored = sTopDown ? row : height - 1 - row;
    return itsPixels.data() + static_cast<size_t>(stored) * static_cast<size_t>(itsRowBytes);
}

void XDrawPort::ConvertToDeep(const XTRect<int>& rect) {
    if (itsDeep.empty())
        return;
    // The twin has no row padding and runs from the top row down whatever sTopDown says. In a port
    // 10 pixels wide with bounds starting at (0, 0), pixel (3, 2) is element 23. The rectangle
    // must lie within the bounds, since nothing here checks it.
    int width = itsBounds.Width();
    for (int y = rect.top; y < rect.bottom; ++y) {
        const unsigned char* row = PixelRow(y);
        uint32_t* deep = itsDeep.data() + static_cast<size_t>(y - itsBounds.top) * width;
        for (int x = rect.left; x < rect.right; ++x) {
            unsigned char index = row[x - itsBounds.left];
            // On the screen every pixel takes its colour; in a twin the key leaves the
            // deep pixel that is already there.
            if (itsScreenPort || index != kTransparentIndex)
                deep[x - itsBounds.left] = sScreenColors[index];
        }
    }
}

// Call this after the pixels are written, because the screen's twin is refreshed from them here.
// The rectangle is in buffer coordinates; on an ordinary port the call does nothing.
void XDrawPort::PixelsChanged(const XTRect<int>& rect) {
    if (!itsScreenPort)
        return;
    XTRect<int> clipped(std::max(rect.left, itsBounds.left), std::max(rect.top, itsBounds.top),
                        std::min(rect.right, itsBounds.right),
                        std::min(rect.bottom, itsBounds.bottom));
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return;
    // Needs the clipped rectangle, as the conversion indexes both buffers unchecked.
    ConvertToDeep(clipped);
    sScreenChanges.push_back(clipped);
}

// Moves both rectangles from port to buffer coordinates and trims them to what both ports hold. It
// returns false when nothing is left, and the callers must then not touch any pixels.
bool XDrawPort::ClipPair(const XDrawPort& source, const XDrawPort& destination, XTRect<int>& s,
                         XTRect<int>& d) {
    s.Offset(source.itsOrigin);
    d.Offset(destination.itsOrigin);
    // Each edge moves with its partner's; edges don't affect one another, so clipping
    // against the source's bounds and then the destination's gives the pair's clip.
    ClipRects(source.itsBounds, s, d);
    ClipRects(destination.itsBounds, d, s);
    // Copies are of equal size; a caller's uneven pair copies what both can hold.
    int width = std::min(s.Width(), d.Width());
    int height = std::min(s.Height(), d.Height());
    // The top left corners stay put and the surplus goes from the right and bottom: a source 10
    // wide and a destination 8 wide both become 8.
    s.right = s.left + width;
    d.right = d.left + width;
    s.bottom = s.top + height;
    d.bottom = d.top + height;
    return width > 0 && height > 0;
}

void XDrawPort::XCopyBits(XDrawPort* destination, const XTRect<int>& sourceRect,
                          const XTRect<int>& destinationRect, BrushType brush) {
    if (!destination || itsPixels.empty() || destination->itsPixels.empty())
        return;
    XTRect<int> s = sourceRect;
    XTRect<int> d = destinationRect;
    if (!ClipPair(*this, *destination, s, d))
        return;
    int width = s.Width();
    bool orBrush = brush == kOrBrush;
    // This path copies rows directly, without a scratch copy, so a copy within one port is kept
    // out of it: overlapping rows would be overwritten before they were read.
    bool deepToDeep = !itsScreenPort && !destination->itsScreenPort && !itsDeep.empty() &&
                      !destination->itsDeep.empty() && this != destination;
    if (deepToDeep) {
        // The deep pixels travel; the 8-bit pixels underneath become the key.
        int sourceWidth = itsBounds.Width();
        int destinationWidth = destination->itsBounds.Width();
        for (int y = 0; y < s.Height(); ++y) {
            std::memset(destination->PixelRow(d.top + y) + (d.left - destination->itsBounds.left),
                        kTransparentIndex, static_cast<size_t>(width));
            const uint32_t* from = itsDeep.data() +
                                   static_cast<size_t>(s.top + y - itsBounds.top) * sourceWidth +
                                   (s.left - itsBounds.left);
            uint32_t* to =
                destination->itsDeep.data() +
                static_cast<size_t>(d.top + y - destination->itsBounds.top) * destinationWidth +
                (d.left - destination->itsBounds.left);
            for (int x = 0; x < width; ++x)
                to[x] = orBrush ? (to[x] | from[x]) : from[x];
        }
        // Tells a later copy from that port to the screen that its twin holds something to show.
        destination->itsDeepContent = true;
        return;
    }
    // Rows are read into a scratch copy first so that a copy within one port may overlap.
    std::vector<unsigned char> scratch(static_cast<size_t>(width) * s.Height());
    for (int y = 0; y < s.Height(); ++y)
        std::memcpy(scratch.data() + static_cast<size_t>(y) * width,
                    PixelRow(s.top + y) + (s.left - itsBounds.left), static_cast<size_t>(width));
    bool toScreen = destination->itsScreenPort;
    // The OR works on palette indexes, not on colours: 10 | 3 gives index 11. It reaches the
    // screen only when the source is the screen port too.
    bool raster = orBrush && (!toScreen || itsScreenPort); // copies to the screen are plain
    for (int y = 0; y < s.Height(); ++y) {
        unsigned char* to =
            destination->PixelRow(d.top + y) + (d.left - destination->itsBounds.left);
        const unsigned char* from = scratch.data() + static_cast<size_t>(y) * width;
        if (raster)
            for (int x = 0; x < width; ++x)
                to[x] |= from[x];
        else
            std::memcpy(to, from, static_cast<size_t>(width));
    }
    if (!toScreen)
        return;
    if (!itsScreenPort && !itsDeep.empty() && itsDeepContent) {
        // Deep pixels show where the 8-bit picture holds the key. The screen's twin is made
        // on the first such copy, from what the screen shows until then.
        if (destination->itsDeep.empty()) {
            // The twin must cover the whole screen, not just the copied part, because ShowScreen
            // hands it over as a full picture once it exists.
            destination->itsDeep.resize(static_cast<size_t>(destination->itsBounds.Width()) *
                                        static_cast<size_t>(destination->itsBounds.Height()));
            destination->ConvertToDeep(destination->itsBounds);
        }
        // Writes the colours of the source's non-key pixels into its own twin, so that the twin
        // holds the finished mixture and whole rows can be copied. The source's twin stays changed
        // afterwards.
        ConvertToDeep(s);
        int sourceWidth = itsBounds.Width();
        int screenWidth = destination->itsBounds.Width();
        for (int y = 0; y < s.Height(); ++y)
            std::memcpy(
                destination->itsDeep.data() +
                    static_cast<size_t>(d.top + y - destination->itsBounds.top) * screenWidth +
                    (d.left - destination->itsBounds.left),
                itsDeep.data() + static_cast<size_t>(s.top + y - itsBounds.top) * sourceWidth +
                    (s.left - itsBounds.left),
                static_cast<size_t>(width) * sizeof(uint32_t));
        // The deep pixels count as shown; the next deep copy into this port sets the flag again.
        itsDeepContent = false;
        // Queued directly, since PixelsChanged would convert the 8-bit pixels and paint the key's
        // colour over the deep pixels just copied. The rectangle is already clipped.
        sScreenChanges.push_back(d);
        return;
    }
    destination->PixelsChanged(d);
}

void XDrawPort::XCopyBitsTransparent(XDrawPort* destination, const XTRect<int>& sourceRect,
                                     const XTRect<int>& destinationRect, int) {
    if (!destination || itsPixels.empty() || destination->itsPixels.empty())
        return;
    XTRect<int> s = sourceRect;
    XTRect<int> d = destinationRect;
    if (!ClipPair(*this, *destination, s, d))
        return;
    int width = s.Width();
    // The bottom rows are written first, so a copy within one port that moves the picture down
    // reads each row before it is overwritten. Only the 8-bit pixels are read; a twin in the
    // source plays no part.
    for (int y = s.Height() - 1; y >= 0; --y) {
        const unsigned char* from = PixelRow(s.top + y) + (s.left - itsBounds.left);
        unsigned char* to =
            destination->PixelRow(d.top + y) + (d.left - destination->itsBounds.left);
        for (int x = 0; x < width; ++x)
            if (from[x] != kTransparentIndex)
                to[x] = from[x];
    }
    destination->PixelsChanged(d);
}

void XDrawPort::XRemapColor(int from, int to) {
    unsigned char fromIndex = ColorIndexTranslate(from);
    unsigned char toIndex = ColorIndexTranslate(to);
    // Only the first remap saves the pixels, so one restore undoes a whole chain. After 3 to 5 and
    // then 5 to 7, the former 3s and 5s are all 7 and only the saved copy can tell them apart.
    if (itsSavedPixels.empty())
        itsSavedPixels = itsPixels;
    std::replace(itsPixels.begin(), itsPixels.end(), fromIndex, toIndex);
    CloseBits();
    PixelsChanged(itsBounds);
}

void XDrawPort::XRestoreColors() {
    // The sizes differ when UpdateScreenDrawPort has resized the screen buffer since the save; the
    // old pixels no longer fit and are left unused. The saved copy outlives a restore, until the
    // port is initialised again.
    if (itsSavedPixels.empty() || itsSavedPixels.size() != itsPixels.size())
        return;
    itsPixels = itsSavedPixels;
    PixelsChanged(itsBounds);
}

void XDrawPort::XFillPixel(const XTPoint<int>& point, int size, int index) {
    // Halving drops the remainder: at (10, 10) sizes 4 and 5 both fill columns and rows 8 to 11.
    XFillRect(
        XTRect<int>(point.x - size / 2, point.y - size / 2, point.x + size / 2, point.y + size / 2),
        index);
}

int XDrawPort::GetTextW(const char* text, int style, int size) {
    return GetTextRect(text, style, size).right;
}

int XDrawPort::GetTextH(const char* text, int style, int size) {
    return GetTextRect(text, style, size).bottom;
}
