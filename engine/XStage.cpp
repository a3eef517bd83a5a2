/*
 * Keeps the list of sprites in drawing order, slot 0 at the back, and paints them over a tiled
 * background. XSaveBuffer holds that background with the dead sprites painted into it, so they
 * need no drawing of their own on the way to the screen. Each frame UpdateSprites turns invalid
 * flags into rectangles, merges overlapping ones into groups, composes each group in the shared
 * theirMixBuffer and copies it to the screen port in one go. InitStage and InitMixBuffer have to
 * run before a frame can show anything, and each change to the list must keep itsStageIndex equal
 * to the sprite's slot.
 */
#include "engine/XStage.h"

#include "engine/CDlgGlobals.h"
#include "engine/CShlGlobals.h"
#include "engine/Wallpaper.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMath.h"
#include "engine/XMessages.h"
#include "engine/XPath.h"
#include "engine/XStrings.h"
#include "engine/XTrace.h"
#include "engine/Xflmstrp.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace stagerect;

XStage* XStage::theirStage = nullptr;
XDrawPort* XStage::theirMixBuffer = nullptr;
std::vector<std::unique_ptr<XDrawPort>> XStage::theirWindowDrawPort;

// Gives the stage's size with its corner moved to 0,0. Both sides are at least 1, so ports made
// from it are never empty, even before the globals exist.
XTRect<int> GetTheScreenRect() {
    if (!g_ShlGlobals)
        return XTRect<int>(0, 0, 1, 1);
    const XTRect<int>& s = g_ShlGlobals->stageRect;
    return XTRect<int>(0, 0, std::max(s.Width(), 1), std::max(s.Height(), 1));
}

namespace {

// Also true when the saver runs without g_SSvGlobals. In this state no wallpaper is loaded, no
// save port is made and InternalUpdate paints plain black.
bool ScreenSaverWithoutWallpaper() {
    return g_ShlGlobals && g_ShlGlobals->screenSaverRunning &&
           !(g_SSvGlobals && g_SSvGlobals->useWallpaper);
}

int ShellModeNow() {
    return g_ShlGlobals ? g_ShlGlobals->shellMode : ShellMode::Playpen;
}

} // namespace

// ---- the background -------------------------------------------------------------------

XSaveBuffer::~XSaveBuffer() = default;

void XSaveBuffer::Init(const XTRect<int>* r) {
    // Without r the old port's bounds are reused, so they must be read before the port is replaced
    // below.
    XTRect<int> area = r ? *r : (itsSavePort ? itsSavePort->GetBounds() : GetTheScreenRect());
    if (ScreenSaverWithoutWallpaper())
        return;
    int mode = ShellModeNow();
    itsSavePort = std::make_unique<XDrawPort>();
    // These two modes get a port in the screen's own depth and leave it untiled; RefreshSaveBuffer
    // skips them too, so tiles never overwrite what the port holds.
    if (mode == ShellMode::FullScreen || mode == ShellMode::ActiveBackground) {
        int depth = g_ShlGlobals ? g_ShlGlobals->screenDepth : 8;
        itsSavePort->XInitPort(area, depth, false, mode != ShellMode::ActiveBackground, false);
        return;
    }
    itsSavePort->XInitPort(area, 8, false, true, false);
    TileBackgroundArt(itsSavePort.get(), &area);
}

bool XSaveBuffer::IsPlainWallpaperName(const char* name) {
    if (!name || !*name)
        return false;
    std::string_view text(name);
    // A name of kPathSize characters would leave no room for the closing zero in a buffer of that
    // size.
    if (text.size() >= CShlGlobals::kPathSize)
        return false;
    // Separators and the drive colon are refused, as are the two directory names below, so an
    // accepted name cannot point into another folder.
    if (text.find_first_of("\\/:") != std::string_view::npos)
        return false;
    return text != "." && text != "..";
}

std::unique_ptr<XDrawPort> XSaveBuffer::InitAndTileBackgroundArt(const char* path) {
    try {
        Filmstrip picture;
        picture.LoadBMPFilmstrip(path, 250);
        return PreTile(picture);
    } catch (ErrorType error) {
        // The failure is remembered in lastClearedError and theirError is reset, so a missing
        // picture does not stay behind as a pending error. The null result leaves the tile unset,
        // and the next LoadBackgroundArt tries again.
        XApex::lastClearedError = error;
        XApex::theirError = ErrNone;
        XTrace("### WARNING:  Couldn't load background %s", path);
        return nullptr;
    }
}

void XSaveBuffer::LoadBackgroundArt() {
    // The adoption and toy box tiles are loaded once and kept, while the wallpaper below is loaded
    // on every call because its name can change.
    if (!itsAdoptionTile)
        itsAdoptionTile = InitAndTileBackgroundArt(kAdoptionBackground);
    if (!itsToyBoxTile)
        itsToyBoxTile = InitAndTileBackgroundArt(kToyBoxBackground);
    if (ScreenSaverWithoutWallpaper())
        return;
    const char* name = g_ShlGlobals ? g_ShlGlobals->playpenWallpaper : "";
    WallpaperTile wallpaper = LoadPlaypenWallpaper(name);
    // On failure the previous wallpaper stays in place.
    if (!wallpaper.tile)
        return;
    // When the built-in tile was supplied, the stored name is changed to the default one, so the
    // setting agrees with what is on screen.
    if (wallpaper.builtIn && g_ShlGlobals)
        BoundedStrCopy(g_ShlGlobals->playpenWallpaper, GetKiboString(kDefaultWallpaperName).c_str(),
                       CShlGlobals::kPathSize);
    itsWallpaper = std::move(wallpaper.tile);
}

// Picks the tile for the current mode and repeats it over r, or over the whole of dst when r is
// null. Without a tile it paints nothing, the palette ramp included.
void XSaveBuffer::TileBackgroundArt(XDrawPort* dst, const XTRect<int>* r) {
    int mode = ShellModeNow();
    XDrawPort* source = mode == ShellMode::Adoption ? itsAdoptionTile.get()
                        : mode == ShellMode::ToyBox ? itsToyBoxTile.get()
                                                    : itsWallpaper.get();
    if (!source || !dst)
        return;
    XTRect<int> area = r ? *r : dst->GetBounds();
    if (!ScreenSaverWithoutWallpaper()) {
        XTRect<int> cell = source->GetBounds();
        int w = cell.Width();
        int h = cell.Height();
        XTPoint<int> offset = g_ShlGlobals ? g_ShlGlobals->stageOrigin : XTPoint<int>();
        // Floor division keeps the pattern continuous across negative coordinates.
        auto floorCell = [](int v, int size) {
            // Plain division would round -5 / 64 up to 0; here (-5 - 63) / 64 is -1, so the cell
            // starts at -64.
            return (v >= 0 ? v / size : (v - size + 1) / size) * size;
        };
        // Cells are anchored to the origin that stageOrigin is measured from, not to the stage's
        // corner. With h 64, area.top 100 and offset.y 10, rows start at 64 - 10 = 54 and then at
        // 118.
        int top = floorCell(area.top, h) - offset.y;
        int left = floorCell(area.left, w) - offset.x;
        for (int y = top; y < area.bottom; y += h)
            for (int x = left; x < area.right; x += w) {
                XTRect<int> to(x, y, x + w, y + h);
                XTRect<int> from(0, 0, w, h);
                // Cells hanging over the edge of area are cut to it, and those left empty are not
                // copied.
                ClipRects(area, to, from);
                if (to.left < to.right && to.top < to.bottom)
                    source->XCopyBits(dst, from, to);
            }
    }
    // Draws all 256 palette entries as a 160 by 160 block in the top left corner; row 2, column 3
    // shows index 35.
    if (g_ShlGlobals && g_ShlGlobals->showPaletteRamp) {
        XTRect<int> b = dst->GetBounds();
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                dst->XFillRect(XTRect<int>(b.left + column * 10, b.top + row * 10,
                                           b.left + column * 10 + 10, b.top + row * 10 + 10),
                               row * 16 + column);
    }
}

void XSaveBuffer::RefreshSaveBuffer(const XTRect<int>* r) {
    int mode = ShellModeNow();
    if (mode != ShellMode::Playpen && mode != ShellMode::Adoption && mode != ShellMode::ToyBox)
        return;
    if (itsSavePort)
        TileBackgroundArt(itsSavePort.get(), r);
}

// Chooses among three sources: black for a saver without wallpaper, the save port in normal
// running, and fresh tiles for a saver with wallpaper or when no save port exists.
void XSaveBuffer::InternalUpdate(XDrawPort* dst, const XTRect<int>* r) {
    if (!dst || !r)
        return;
    if (ScreenSaverWithoutWallpaper()) {
        dst->XFillRect(*r, XDrawPort::XRGBToIndex(XRGBColor{0, 0, 0}));
    } else if (!(g_ShlGlobals && g_ShlGlobals->screenSaverRunning) && itsSavePort) {
        itsSavePort->XCopyBits(dst, *r, *r);
    } else {
        TileBackgroundArt(dst, r);
    }
}

// ---- the stage ------------------------------------------------------------------------

XStage::XStage() {
    // A box closing leaves its area unpainted; every sprite is redrawn afterwards.
    SetRedrawAfterBox([] {
        if (XStage::theirStage)
            XStage::theirStage->InvalidateAllSprites();
    });
}

XStage::~XStage() {
    XTrace("XStage::~XStage() - Max width = %d, Max height = %d", itsMaxWidth, itsMaxHeight);
    // Replaces the callback set by the constructor, so a box that closes later no longer asks for
    // a redraw.
    SetRedrawAfterBox({});
    itsSaveBuffer.reset();
    DeleteAllWindowDrawPorts();
    // Sprites still alive must not reach back into a stage that is gone.
    if (theirStage == this)
        theirStage = nullptr;
}

void XStage::InitStage(const XTRect<int>* r) {
    if (!r)
        return;
    itsSaveBuffer = std::make_unique<XSaveBuffer>();
    // The art has to be loaded first, because Init tiles the new save port from it.
    itsSaveBuffer->LoadBackgroundArt();
    itsSaveBuffer->Init(r);
}

void XStage::ReInitStage(const XTRect<int>*, const XTRect<int>* r2) {
    if (!itsSaveBuffer || !r2)
        return;
    // Only the size of r2 counts; the stage's own coordinates start at 0,0.
    XTRect<int> area(0, 0, r2->Width(), r2->Height());
    itsSaveBuffer->LoadBackgroundArt();
    itsSaveBuffer->Init(&area);
    // The screen port is made anew beside it, so the next redraw paints everything.
    InvalidateAllSprites();
}

void XStage::InitMixBuffer(const XTRect<int>*) {
    DeleteMixBuffer();
    int width = 1;
    int height = 1;
    if (g_ShlGlobals) {
        // Taking the larger of screen and stage lets a single tile in TiledRedraw span the whole
        // stage.
        width = std::max({g_ShlGlobals->screenWidth, g_ShlGlobals->stageRect.Width(), 1});
        height = std::max({g_ShlGlobals->screenHeight, g_ShlGlobals->stageRect.Height(), 1});
    }
    // Room for the tile margins and for a group that reaches 64 pixels past every edge.
    width += 2 * kTileMargin;
    height += 2 * kTileMargin;
    theirMixBuffer = new XDrawPort;
    theirMixBuffer->XInitPort(XTRect<int>(0, 0, width, height), 8, true, true, true);
}

void XStage::DeleteMixBuffer() {
    delete theirMixBuffer;
    // UpdateSpriteGroup and TiledRedraw test this pointer and skip the mixing while it is null.
    theirMixBuffer = nullptr;
}

void XStage::DeleteAllWindowDrawPorts() {
    theirWindowDrawPort.clear();
}

// Puts a new sprite at slot 0, behind all the others. True means the sprite is on the list,
// including one that was there before and keeps its place; null or a full stage gives false.
vlbool XStage::AddSprite(XSprite* sprite) {
    if (!sprite)
        return false;
    if (IsOnStage(sprite)) // a second InitSprite must not list it twice
        return true;
    if (itsSpriteCount >= kMaxSprites) {
        XTrace("XStage::AddSprite() - The stage is full (%d sprites); \"%s\" stays off it",
               kMaxSprites, sprite->GetSName());
        return false;
    }
    std::memmove(itsSprites + 1, itsSprites,
                 static_cast<size_t>(itsSpriteCount) * sizeof(XSprite*));
    itsSprites[0] = sprite;
    ++itsSpriteCount;
    RenumberSprites();
    sprite->Invalidate(nullptr, false);
    return true;
}

// Closes the gap so the others keep their order. The sprite itself is not deleted, and the area it
// covered is not invalidated here.
void XStage::RemSprite(XSprite* sprite) {
    for (int i = 0; i < itsSpriteCount; ++i)
        if (itsSprites[i] == sprite) {
            std::memmove(itsSprites + i, itsSprites + i + 1,
                         static_cast<size_t>(itsSpriteCount - i - 1) * sizeof(XSprite*));
            --itsSpriteCount;
            itsSprites[itsSpriteCount] = nullptr;
            RenumberSprites();
            return;
        }
    XTrace("XStage::RemSprite() - You're removing a sprite not on the stage!");
}

void XStage::RepaintBackground(const XTRect<int>& r) {
    if (!itsSaveBuffer || IsEmpty(r))
        return;
    // Dead sprites exist as pixels in the save port. Invalidating the overlapped ones makes the
    // next UpdateSprites rebuild their areas through RepaintDeadArea.
    itsSaveBuffer->RefreshSaveBuffer(&r);
    // The refresh wiped every dead sprite there; they are painted again this frame.
    for (int i = 0; i < itsSpriteCount; ++i)
        if (itsSprites[i]->itsDead && Overlap(itsSprites[i]->GetDrawRect(), r))
            itsSprites[i]->Invalidate(nullptr, false);
}

void XStage::RepaintDeadArea(const XTRect<int>& area) {
    XDrawPort* save = itsSaveBuffer ? itsSaveBuffer->GetDrawPort() : nullptr;
    if (!save || IsEmpty(area))
        return;
    // Painting one dead sprite over the others would put it in front of sprites drawn
    // after it; the area is rebuilt from the background in drawing order instead.
    itsSaveBuffer->RefreshSaveBuffer(&area);
    for (int i = 0; i < itsSpriteCount; ++i) {
        XSprite* s = itsSprites[i];
        if (s->itsDead && s->GetVisible() && !s->itsStacked && Overlap(s->GetDrawRect(), area))
            s->Draw(area, s->GetDrawRect(), save, kStackDrawNormal);
    }
}

// Compares pointers without looking inside the sprite, so null is simply not found.
vlbool XStage::IsOnStage(const XSprite* sprite) const {
    return std::find(itsSprites, itsSprites + itsSpriteCount, sprite) !=
           itsSprites + itsSpriteCount;
}

int XStage::DeleteMarkedSprites() {
    // Deleting one sprite may delete or mark others, so the search starts over each time.
    int deleted = 0;
    for (bool found = true; found;) {
        found = false;
        for (int i = 0; i < itsSpriteCount; ++i) {
            if (itsSprites[i]->GetShouldIBeDeleted()) {
                // The search ends only because DeleteSprite takes the sprite off the list; one
                // that stayed listed and marked would be found again forever.
                DeleteSprite(itsSprites[i]);
                ++deleted;
                found = true;
                break;
            }
        }
    }
    return deleted;
}

// SwapSprites uses itsStageIndex directly as an array index, so this has to follow every
// insertion, removal or move.
void XStage::RenumberSprites() {
    for (int i = 0; i < itsSpriteCount; ++i)
        itsSprites[i]->itsStageIndex = i;
}

void XStage::ShowAllSprites() {
    if (itsShown)
        return;
    itsShown = true;
    for (int i = 0; i < itsSpriteCount; ++i)
        itsSprites[i]->Invalidate(nullptr, false);
}

// If the last frame was shown, itsWasShown lets one more UpdateSprites through. UpdateSpriteGroup
// then paints background without sprites, which wipes them from the screen.
void XStage::HideAllSprites() {
    if (!itsShown)
        return;
    itsShown = false;
    for (int i = 0; i < itsSpriteCount; ++i)
        itsSprites[i]->Invalidate(nullptr, false);
}

void XStage::InvalidateAllSprites() {
    // UpdateSprites answers this flag by repainting the whole stage in tiles, including places
    // that no sprite covers.
    itsFullRedraw = true;
    for (int i = 0; i < itsSpriteCount; ++i)
        itsSprites[i]->Invalidate(nullptr, false);
}

void XStage::InvalidateRect(const XTRect<int>* r) {
    if (!r)
        return;
    // One bounding box collects all requests: 0,0,10,10 followed by 90,90,100,100 leaves
    // 0,0,100,100 to repaint.
    if (!IsEmpty(*r))
        itsInvalidRect = Union(itsInvalidRect, *r);
    for (int i = 0; i < itsSpriteCount; ++i)
        if (Overlap(itsSprites[i]->GetDrawRect(), *r))
            itsSprites[i]->Invalidate(nullptr, false);
}

// ---- ordering -------------------------------------------------------------------------

void XStage::InvalidateMoved(XSprite* const* before) {
    // A sprite that changed places may now cover or be covered by another one.
    for (int i = 0; i < itsSpriteCount; ++i)
        if (itsSprites[i] != before[i])
            itsSprites[i]->Invalidate(nullptr, false);
}

void XStage::ZOrderSprites(vlbool all) {
    XSprite* before[kMaxSprites];
    // The order at entry is kept so that InvalidateMoved can compare slot by slot and redraw only
    // sprites whose slot changed.
    std::copy(itsSprites, itsSprites + itsSpriteCount, before);
    // Sprites lower on the stage come out in front. One from 100 to 180 has key 140; one from 60
    // to 100 with an offset of 50 has 130 and stays behind it.
    auto key = [](XSprite* s) {
        XTRect<int> r = s->GetDrawRect();
        return static_cast<int64_t>(s->itsZOrderOffset) + (r.top + r.bottom) / 2;
    };
    for (int k = 1; k < itsSpriteCount; ++k)
        for (int j = all ? 1 : k; j < itsSpriteCount; ++j) {
            XSprite* s = itsSprites[j];
            XSprite* p = itsSprites[j - 1];
            // In a partial ordering, a swap between overlapping sprites would be visible, so it
            // needs itsZOrderNow on one of the two. Pairs that do not overlap may trade places
            // freely.
            if (!all && !s->itsZOrderNow && !p->itsZOrderNow &&
                Overlap(s->GetDrawRect(), p->GetDrawRect()))
                continue;
            // Equal keys are left alone, so sprites at the same height do not flicker past each
            // other.
            if (key(p) > key(s)) {
                itsSprites[j] = p;
                itsSprites[j - 1] = s;
            }
        }
    for (int i = 0; i < itsSpriteCount; ++i) {
        XSprite* s = itsSprites[i];
        s->itsStageIndex = i;
        s->itsZOrderNow = false;
        // Sorting by key may have pulled a sprite away from its shuffle target, so the request is
        // raised again after each ordering.
        if (s->GetShuffleSprite())
            s->itsShuffleNeeded = true;
    }
    // Each request is served once, so the rescans end.
    for (int i = 0; i < itsSpriteCount; ++i) {
        XSprite* s = itsSprites[i];
        if (!s->itsShuffleNeeded)
            continue;
        s->itsShuffleNeeded = false;
        ShuffleSprites(s, s->GetShuffleSprite());
        // The shuffle may have moved waiting sprites to slots already passed; ++i brings the scan
        // back to 0.
        i = -1;
    }
    RenumberSprites();
    InvalidateMoved(before);
}

void XStage::SwapSprites(XSprite* a, XSprite* b) {
    if (!a || !b || !IsOnStage(a) || !IsOnStage(b))
        return;
    int i = a->itsStageIndex;
    int j = b->itsStageIndex;
    std::swap(itsSprites[i], itsSprites[j]);
    std::swap(a->itsStageIndex, b->itsStageIndex);
    a->Invalidate(nullptr, false);
    b->Invalidate(nullptr, false);
}

// Moves s next to target by the method that s asks for, where above means a higher slot, drawn
// later. The index to is the slot s ends in once the sprites between have closed up.
void XStage::ShuffleSprites(XSprite* s, XSprite* target) {
    if (!s || !target || s == target || !IsOnStage(s) || !IsOnStage(target))
        return;
    RenumberSprites();
    int i = s->itsStageIndex;
    int t = target->itsStageIndex;
    int to;
    switch (s->GetShuffleMethod()) {
    case kShuffleAbove:
        if (i == t + 1)
            return;
        // With s at 1 and target at 4, to is 4: slots 2..4 slide down, target lands at 3 and s
        // right above it. With s at 6 and target at 2, to is 3 and slots 3..5 slide up.
        to = i < t ? t : t + 1;
        break;
    case kShuffleAboveIfBelow:
        if (i >= t)
            return;
        to = t;
        break;
    case kShuffleBelow:
        if (i == t - 1)
            return;
        // With s at 5 and target at 2, s takes slot 2 and pushes target to 3. With s at 1 and
        // target at 4, to is 3 and target stays put.
        to = i > t ? t : t - 1;
        break;
    case kShuffleBelowIfAbove:
        if (i <= t)
            return;
        to = t;
        break;
    default:
        return;
    }
    if (to < i)
        std::memmove(itsSprites + to + 1, itsSprites + to,
                     static_cast<size_t>(i - to) * sizeof(XSprite*));
    else if (to > i)
        std::memmove(itsSprites + i, itsSprites + i + 1,
                     static_cast<size_t>(to - i) * sizeof(XSprite*));
    itsSprites[to] = s;
    RenumberSprites();
    s->Invalidate(nullptr, false);
}

// ---- the frame ------------------------------------------------------------------------

void XStage::TiledRedraw(const XTRect<int>& area) {
    if (!theirMixBuffer)
        return;
    XTRect<int> mix = theirMixBuffer->GetBounds();
    int tileWidth = mix.Width() - 2 * kTileMargin;
    int tileHeight = mix.Height() - 2 * kTileMargin;
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    // Has to come before the tiles: dead sprites are skipped in the loop below and appear only as
    // part of the background copied from the save buffer.
    DrawDeadSprites();
    for (int top = area.top; top < area.bottom; top += tileHeight)
        for (int left = area.left; left < area.right; left += tileWidth) {
            XTRect<int> tile(left, top, left + tileWidth, top + tileHeight);
            // Shifts the buffer so that the stage point left, top lands just inside the margins;
            // drawing below can then use stage coordinates.
            theirMixBuffer->SetOrigin(mix.left + kTileMargin - left, mix.top + kTileMargin - top);
            itsSaveBuffer->Update(theirMixBuffer, &tile);
            for (int i = 0; i < itsSpriteCount; ++i) {
                XSprite* s = itsSprites[i];
                if (!s->itsStacked && s->GetVisible() && !s->itsDead &&
                    Overlap(s->GetDrawRect(), tile))
                    s->Draw(s->GetDrawRect(), s->GetDrawRect(), theirMixBuffer, kStackDrawNormal);
            }
            // The whole tile is composed and copied, even where it reaches past area.
            theirMixBuffer->XCopyBits(XDrawPort::theirScreenDrawPort, tile, tile);
        }
}

void XStage::DrawDeadSprites() {
    XDrawPort* save = itsSaveBuffer ? itsSaveBuffer->GetDrawPort() : nullptr;
    if (!save)
        return;
    // Clears the whole port to bare background, so every visible dead sprite must be painted
    // again, in list order.
    itsSaveBuffer->RefreshSaveBuffer(nullptr);
    for (int i = 0; i < itsSpriteCount; ++i) {
        XSprite* s = itsSprites[i];
        if (!s->itsStacked && s->GetVisible() && s->itsDead)
            s->Draw(s->GetDrawRect(), s->GetDrawRect(), save, kStackDrawNormal);
    }
}

// Runs a frame in fixed steps: dead sprites into the save buffer, pending screen areas, one update
// rectangle per sprite, then the groups. The order matters because later steps copy from the
// background that the first one repairs.
void XStage::UpdateSprites() {
    if (!itsShown && !itsWasShown)
        return;
    XDrawPort* save = itsSaveBuffer ? itsSaveBuffer->GetDrawPort() : nullptr;
    if (save)
        for (int i = 0; i < itsSpriteCount; ++i) {
            XSprite* s = itsSprites[i];
            if (!s->itsDead || !s->GetVisible())
                continue;
            if (s->itsWhollyInvalid)
                RepaintDeadArea(s->GetDrawRect());
            else if (s->itsPartialUpdate && !IsEmpty(s->itsPartialRect))
                RepaintDeadArea(Sect(s->itsPartialRect, s->GetDrawRect()));
        }
    if (itsFullRedraw) {
        itsFullRedraw = false;
        XTrace("Updating entire screen");
        if (itsSaveBuffer)
            TiledRedraw(GetTheScreenRect());
        // The full redraw has already covered any smaller area that was waiting.
        itsInvalidRect = {};
    }
    if (!IsEmpty(itsInvalidRect)) {
        if (itsSaveBuffer)
            TiledRedraw(itsInvalidRect);
        itsInvalidRect = {};
    }
    for (int i = itsSpriteCount - 1; i >= 0; --i) {
        XSprite* s = itsSprites[i];
        s->itsLazyOK = false;
        s->itsWideLastRect = Widen4(s->itsLastDrawRect);
        s->itsWideDrawRect = Widen4(s->GetDrawRect());
        s->itsDrawNow = s->GetVisible() && !s->itsOffScreen && !s->itsStacked;
        s->itsMarked = false;
        s->itsUpdateRect = {};
        if (s->itsWhollyInvalid) {
            // Joins the new place with the old one, so the sprite is erased where it was. Before
            // widening, a move from 100..140 to 110..150 gives 100..150. A sprite that has just
            // been hidden contributes only its old place.
            XTRect<int> u;
            if (s->itsDrawNow)
                u = Union(Union(u, s->itsWideDrawRect), s->itsExtraRect);
            if (s->itsWasDrawn)
                u = Union(Union(u, s->itsWideLastRect), s->itsLastExtraRect);
            s->itsUpdateRect = u;
            // A filled itsPartialRect also tells UpdateSpriteGroup to refresh the sprite's lazy
            // port.
            s->itsPartialRect = u;
            s->itsWhollyInvalid = false;
        } else {
            s->itsUpdateRect = s->itsPartialRect;
        }
        // A ring of the last kHistorySize places, read by CheckPorosity. Frames in which the
        // sprite is not drawn store an empty rectangle, so old places drop out.
        s->itsHistoryIndex = (s->itsHistoryIndex + 1) % XSprite::kHistorySize;
        s->itsHistory[s->itsHistoryIndex] =
            s->itsDrawNow ? Union(s->itsLastDrawRect, s->itsExtraRect) : XTRect<int>();
        s->itsWasDrawn = s->itsDrawNow;
    }
    // At most one sprite per frame gets itsLazyOK: the rearmost one that is drawn and not dead. If
    // it is also lazy, its cached port is copied in place of a new drawing.
    for (int i = 0; i < itsSpriteCount; ++i)
        if (itsSprites[i]->itsDrawNow && !itsSprites[i]->itsDead) {
            itsSprites[i]->itsLazyOK = true;
            break;
        }
    for (int i = 0; i < itsSpriteCount; ++i) {
        XSprite* s = itsSprites[i];
        // Sprites already painted with an earlier group had their rectangle cleared there and are
        // passed over.
        if (IsEmpty(s->itsUpdateRect))
            continue;
        XTRect<int> group = Union(Union(s->itsUpdateRect, s->itsLastExtraRect), s->itsExtraRect);
        s->itsMarked = true;
        CreateAndMarkUpdateRect(group);
        UpdateSpriteGroup(group, XDrawPort::theirScreenDrawPort);
    }
    // Done after all groups, since they still read the update state set up above.
    for (int i = itsSpriteCount - 1; i >= 0; --i)
        itsSprites[i]->Validate();
    itsWasShown = itsShown;
}

// Grows group until it holds every sprite that must be redrawn with it. Each pass that repeats has
// marked at least one more sprite, so the loop ends.
void XStage::CreateAndMarkUpdateRect(XTRect<int>& group) {
    bool marked = true;
    // A grown group can reach sprites that were rejected before. If 0..50 takes in a sprite at
    // 40..90, one at 80..120 in a lower slot is caught only on the next pass.
    while (marked) {
        marked = false;
        for (int i = 0; i < itsSpriteCount; ++i) {
            XSprite* s = itsSprites[i];
            if (s->itsMarked)
                continue;
            if (!IsEmpty(s->itsUpdateRect)) {
                if (!Overlap(s->itsUpdateRect, group))
                    continue;
            } else {
                // A sprite with no change of its own still has to be redrawn if the group overlaps
                // it, because the background is repainted beneath it. Partial and lazy ones are
                // left to the second loop.
                if (!s->itsDrawNow || !Overlap(s->GetDrawRect(), group) || s->itsPartialUpdate ||
                    (s->itsLazy && s->itsLazyOK))
                    continue;
                s->itsUpdateRect = Union(s->itsLastDrawRect, s->GetDrawRect());
            }
            group =
                Union(Union(Union(group, s->itsUpdateRect), s->itsLastExtraRect), s->itsExtraRect);
            s->itsMarked = true;
            marked = true;
        }
    }
    for (int i = 0; i < itsSpriteCount; ++i) {
        XSprite* s = itsSprites[i];
        if ((s->itsPartialUpdate || (s->itsLazy && s->itsLazyOK)) && s->itsDrawNow &&
            Overlap(s->GetDrawRect(), group)) {
            // These can redraw just a piece, so they take only their overlap with the final group
            // and do not enlarge it.
            s->itsUpdateRect = Union(s->itsUpdateRect, Sect(group, s->GetDrawRect()));
            s->itsMarked = true;
        }
    }
}

void XStage::UpdateSpriteGroup(const XTRect<int>& group, XDrawPort* port) {
    itsMaxWidth = std::max(itsMaxWidth, group.Width());
    itsMaxHeight = std::max(itsMaxHeight, group.Height());
    XTRect<int> screen = GetTheScreenRect();
    XTRect<int> limit(screen.left - kGroupClipMargin, screen.top - kGroupClipMargin,
                      screen.right + kGroupClipMargin, screen.bottom + kGroupClipMargin);
    // A sprite may lie far off the screen; without this limit its group could outgrow the mix
    // buffer.
    XTRect<int> clip = Sect(group, limit);
    if (theirMixBuffer && !IsEmpty(clip)) {
        XTRect<int> mix = theirMixBuffer->GetBounds();
        // Puts the clip's top left corner at the buffer's own corner, while drawing goes on in
        // stage coordinates.
        theirMixBuffer->SetOrigin(mix.left - clip.left, mix.top - clip.top);
        if (itsSaveBuffer)
            itsSaveBuffer->Update(theirMixBuffer, &clip);
    }
    for (int i = 0; i < itsSpriteCount; ++i) {
        XSprite* s = itsSprites[i];
        if (!s->itsMarked) {
            s->itsJustDrawn = false;
            continue;
        }
        s->itsMarked = false;
        // Remembers where the sprite is painted now, so that the next move can erase this place.
        s->itsLastDrawRect = s->GetDrawRect();
        s->itsLastExtraRect = s->itsExtraRect;
        s->itsJustDrawn = true;
        if (theirMixBuffer && s->itsDrawNow && itsShown) {
            XTRect<int> draw = s->GetDrawRect();
            XDrawPort* lazy = s->itsLazyPort.get();
            if (s->itsLazy && lazy) {
                // The lazy port is redrawn only when the sprite itself has changed; otherwise its
                // cached pixels still hold.
                if (!IsEmpty(s->itsPartialRect)) {
                    lazy->SetOrigin(-draw.left, -draw.top);
                    // Without this fill, pixels of the previous picture would remain wherever the
                    // new one is transparent.
                    if (s->itsErase)
                        lazy->XFillRect(s->itsUpdateRect, XDrawPort::kTransparentIndex);
                    s->Draw(s->itsUpdateRect, draw, lazy, kStackDrawNormal);
                    s->ProfileDraw();
                }
                if (s->itsLazyOK)
                    lazy->XCopyBitsTransparent(theirMixBuffer, s->itsUpdateRect, s->itsUpdateRect);
                else if (!s->itsStacked && !s->itsDead) {
                    s->Draw(draw, draw, theirMixBuffer, kStackDrawNormal);
                    s->ProfileDraw();
                }
            } else if (!s->itsStacked && !s->itsDead) {
                // Nothing of the sprite itself changed, so only the piece touched by the group is
                // drawn.
                if (s->itsPartialUpdate && IsEmpty(s->itsPartialRect))
                    s->Draw(s->itsUpdateRect, draw, theirMixBuffer, kStackDrawNormal);
                else
                    s->Draw(draw, draw, theirMixBuffer, kStackDrawNormal);
                s->ProfileDraw();
            }
        }
        const XTRect<int>& u = s->itsUpdateRect;
        // Clearing the rectangle stops UpdateSprites from painting this sprite again as a group of
        // its own. One that sticks out of the group stays set and is traced.
        if (u.left >= group.left && u.top >= group.top && u.right <= group.right &&
            u.bottom <= group.bottom)
            s->itsUpdateRect = {};
        else
            XTrace("Here's one!");
    }
    // The finished group goes out in a single copy, so the bare background never shows between
    // sprites.
    if (theirMixBuffer && !IsEmpty(clip))
        theirMixBuffer->XCopyBits(port, clip, clip);
}

// Tells whether any sprite has recently been near the recorded mouse positions.
vlbool XStage::CheckPorosity() {
    XTRect<int> box;
    bool any = false;
    if (g_ShlGlobals)
        for (const XTPoint<int>& p : g_ShlGlobals->mousePosition) {
            // An entry at 0,0 counts as unused.
            if (p.x == 0 && p.y == 0)
                continue;
            if (!any)
                box = XTRect<int>(p.x, p.y, p.x, p.y);
            else
                box = XTRect<int>(std::min(box.left, p.x), std::min(box.top, p.y),
                                  std::max(box.right, p.x), std::max(box.bottom, p.y));
            any = true;
        }
    // Positions 100,100 and 120,90 give a box of 84..136 across and 74..116 down.
    box = XTRect<int>(box.left - 16, box.top - 16, box.right + 16, box.bottom + 16);
    for (int i = 0; i < itsSpriteCount; ++i) {
        XTRect<int> seen;
        // Joins all remembered places into one rectangle, so a sprite that has just moved away
        // still counts as near.
        for (const XTRect<int>& h : itsSprites[i]->itsHistory)
            seen = Union(seen, h);
        if (IsEmpty(seen))
            continue;
        // With the 5 pixels added here, a sprite whose places end at 80 reaches 85 and still
        // touches a box that starts at 84, provided they also meet vertically.
        XTRect<int> grown(seen.left - 5, seen.top - 5, seen.right + 5, seen.bottom + 5);
        if (Overlap(grown, box))
            return true;
    }
    return false;
}

void XStage::DebugDump() {
    if (!theirStage)
        return;
    for (int i = 0; i < theirStage->itsSpriteCount; ++i)
        theirStage->itsSprites[i]->DebugDump();
}
