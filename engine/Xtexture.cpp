/*
 * Fills a requested size with repeated copies of an 8-bit picture and hands out the result, plain
 * or recoloured. Textures of equal name and size share one counted TiledFilmstrip in a static
 * table, found when the texture is constructed; the picture itself is read at the first lock.
 * GetBits locks the plain tiles or a recoloured copy made from them, and CloseBits must follow to
 * unlock the same block. The blocks are purgeable, so a lock that yields null leads to the block
 * being built again.
 */
#include "engine/Xtexture.h"

#include "engine/XApex.h"
#include "engine/XCircle.h"
#include "engine/XDownload.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "engine/XTrace.h"
#include "engine/Xdib.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

// A null slot is free for reuse. Textures hold an index into this table, so an entry must not move
// while it is in use.
vlarray_dyn<TiledFilmstrip*> XTexture::s_TiledFilmstrips;
// Counts the live entries, not the slots of the table.
int XTexture::s_NumTiledFilmstrips = 0;

// Each value is from 0 to 9, so a remapped pixel stays inside a group of ten colours. Row 4
// changes nothing.
const int XTextureLookup::mSingleColorLookup[10][10] = {
    {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}, {0, 1, 1, 2, 3, 3, 4, 5, 5, 6}, {0, 1, 2, 2, 3, 4, 5, 6, 6, 7},
    {0, 1, 2, 3, 4, 5, 5, 6, 7, 8}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 5, 6, 7, 8, 9},
    {2, 3, 4, 4, 5, 6, 7, 7, 8, 9}, {3, 4, 4, 5, 6, 6, 7, 8, 8, 9}, {4, 5, 5, 6, 6, 7, 7, 8, 8, 9},
    {5, 5, 6, 6, 7, 7, 8, 8, 9, 9},
};

const int XTextureLookup::mMultiColorLookup[10][10] = {
    {0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 1, 2, 2, 3, 3, 4, 4}, {2, 2, 2, 2, 2, 3, 4, 4, 5, 6},
    {3, 3, 3, 3, 4, 5, 5, 6, 7, 8}, {4, 4, 4, 4, 4, 5, 6, 7, 8, 9}, {5, 6, 6, 7, 7, 8, 8, 8, 9, 9},
    {5, 5, 6, 6, 7, 7, 8, 8, 9, 9}, {6, 6, 6, 7, 7, 7, 8, 8, 9, 9}, {6, 5, 5, 6, 6, 7, 7, 8, 8, 9},
    {7, 7, 7, 8, 8, 8, 8, 9, 9, 9},
};

namespace {

// An index before translation: CreateBase passes it through ColorIndexTranslate before comparing
// it with pixels.
constexpr int kCropIndex = 250;
constexpr int kSlotStep = 20;

// The smallest rectangle of the picture holding every pixel that is not the crop index;
// empty when there is nothing but border.
XTRect<int> CroppedRect(XDrawPort& picture, unsigned char crop) {
    XTRect<int> bounds = picture.GetBounds();
    int width = bounds.Width();
    // The limits start inside out, so the first row with a kept pixel sets all four. left and
    // right are offsets within a row, while top and bottom are picture coordinates; that is why
    // only the former get bounds.left added at the end.
    int left = width, right = 0, top = bounds.bottom, bottom = bounds.top;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        const unsigned char* row = picture.PixelRow(y);
        int first = 0;
        while (first < width && row[first] == crop)
            ++first;
        if (first == width)
            continue;
        int last = width;
        // Needs no lower limit: the scan from the left has already found a pixel that stops it.
        while (row[last - 1] == crop)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
    }
    if (top >= bottom)
        return XTRect<int>(0, 0, 0, 0);
    return XTRect<int>(bounds.left + left, top, bounds.left + right, bottom);
}

// The tile distance along one axis: half the texture's tiles when a whole number of them
// (more than one) fits exactly, otherwise half the texture.
int TileDistance(const char* name, int texture, int picture, const char* axis) {
    // picture must not be zero, which CreateBase ensures by refusing an empty crop. A texture of
    // 96 with a picture of 32 holds 3 tiles and gives 32, not 48; a texture of 100 does not fit
    // exactly and gives 50.
    int tiles = texture / picture;
    if (tiles > 1 && tiles * picture == texture)
        return picture * (tiles / 2);
    XTrace("#### WARNING: %s can't tile exactly in given %s bounds (%d in %d)", name, axis, picture,
           texture);
    return texture / 2;
}

// Unlocks a block when it goes out of scope.
struct Unlocker {
    XMemory* block;
    // Unlocks on an exception too; a null block is allowed.
    ~Unlocker() {
        if (block)
            block->XUnlock();
    }
};

} // namespace

// ---- TextureSpec -------------------------------------------------------------------------

TextureSpec::TextureSpec(const char* name, int width, int height) : itsBounds(0, 0, width, height) {
    if (name) {
        std::strncpy(itsName, name, kNameSize - 1);
        // strncpy writes no terminator when the name fills the buffer.
        itsName[kNameSize - 1] = '\0';
    }
    // Rows are padded to a multiple of 4 bytes, so a width of 13 takes 16. A size out of range is
    // not refused here but in CreateBase.
    if (HasSaneSize())
        itsRowBytes = (width + 3) & ~3;
}

bool TextureSpec::operator==(const TextureSpec& other) const {
    // Case is ignored in the name, but the size must agree: the same picture at another size needs
    // its own tiles.
    return strcasecmp(itsName, other.itsName) == 0 && itsBounds == other.itsBounds;
}

bool TextureSpec::HasSaneSize() const {
    return itsBounds.right > 0 && itsBounds.right <= kMaxSide && itsBounds.bottom > 0 &&
           itsBounds.bottom <= kMaxSide;
}

// ---- TiledFilmstrip ----------------------------------------------------------------------

TiledFilmstrip::~TiledFilmstrip() {
    delete itsBase;
    for (XMemory* copy : itsRemaps)
        delete copy;
}

// ---- XTexture ----------------------------------------------------------------------------

XTexture::XTexture(const char* name, int width, int height, vlbool cantMatch,
                   const XLibraryList* modules)
    : TextureSpec(name, width, height) {
    // A copy of its own, because the picture is loaded at the first lock, perhaps long after the
    // constructor returns.
    if (modules)
        itsModules = std::make_unique<XLibraryList>(*modules);
    // Must come before Share, which tests for a match and copies this spec into a new entry.
    if (cantMatch)
        SetCantMatch();
    Share(*this);
}

XTexture::XTexture(const XTexture& other)
    : XAbstractDraw(), TextureSpec(other), itsRemapType(other.itsRemapType),
      itsRemapColor(other.itsRemapColor), itsShade(other.itsShade), itsGroup(other.itsGroup) {
    if (other.itsModules)
        itsModules = std::make_unique<XLibraryList>(*other.itsModules);
    // Joins the other texture's entry directly, without a search, so even a texture marked as
    // unable to match shares its tiles with its copies.
    if (other.itsTiledIndex >= 0) {
        itsTiledIndex = other.itsTiledIndex;
        s_TiledFilmstrips[itsTiledIndex]->AddUse();
    } else {
        Share(*this);
    }
}

XTexture::~XTexture() {
    RemoveTileRef();
}

void XTexture::Share(const TextureSpec& spec) {
    if (s_TiledFilmstrips.GetSize() == 0)
        s_TiledFilmstrips.SetSize(kSlotStep);
    // Remembers the first free slot while the search for a match goes on to the end of the table.
    int free = -1;
    for (int i = 0; i < s_TiledFilmstrips.GetSize(); ++i) {
        TiledFilmstrip* tiles = s_TiledFilmstrips[i];
        if (!tiles) {
            if (free < 0)
                free = i;
            continue;
        }
        if (*tiles == spec && !tiles->CantMatch(spec)) {
            itsTiledIndex = i;
            tiles->AddUse();
            return;
        }
    }
    if (free < 0) {
        // Grown by a step, keeping every slot where it is: textures hold their index.
        free = s_TiledFilmstrips.GetSize();
        vlarray_dyn<TiledFilmstrip*> grown(free + kSlotStep);
        std::copy(s_TiledFilmstrips.begin(), s_TiledFilmstrips.end(), grown.begin());
        s_TiledFilmstrips = grown;
    }
    auto* tiles = new TiledFilmstrip(spec);
    tiles->AddUse();
    // Stored once the entry exists, so a failed allocation leaves the slot free.
    s_TiledFilmstrips[free] = tiles;
    ++s_NumTiledFilmstrips;
    itsTiledIndex = free;
}

void XTexture::RemoveTileRef() {
    if (itsTiledIndex < 0)
        return;
    // A reference to the slot itself, so that clearing it after the last use lets Share fill it
    // again.
    TiledFilmstrip*& tiles = s_TiledFilmstrips[itsTiledIndex];
    if (tiles->RemoveUse() <= 0) {
        delete tiles;
        tiles = nullptr;
        --s_NumTiledFilmstrips;
    }
    itsTiledIndex = -1;
}

TiledFilmstrip* XTexture::GetTiledFilmstrip() const {
    return itsTiledIndex < 0 ? nullptr : s_TiledFilmstrips[itsTiledIndex];
}

int XTexture::GetXTileDist() const {
    TiledFilmstrip* tiles = GetTiledFilmstrip();
    // CreateBase works the distance out, so lock the bits once before relying on it; it is -1
    // after a failed load.
    return tiles ? tiles->itsXTileDist : -1;
}

int XTexture::GetYTileDist() const {
    TiledFilmstrip* tiles = GetTiledFilmstrip();
    return tiles ? tiles->itsYTileDist : -1;
}

unsigned char* XTexture::GetBaseBits() {
    TiledFilmstrip* tiles = GetTiledFilmstrip();
    if (!tiles)
        return nullptr;
    void* bits = tiles->itsBase ? tiles->itsBase->XLock() : nullptr;
    if (!bits) { // never made, or purged
        CreateBase(*tiles);
        bits = tiles->itsBase->XLock();
    }
    return static_cast<unsigned char*>(bits);
}

void XTexture::CloseBaseBits() {
    TiledFilmstrip* tiles = GetTiledFilmstrip();
    if (tiles && tiles->itsBase)
        tiles->itsBase->XUnlock();
}

void XTexture::CreateBase(TiledFilmstrip& tiles) {
    const char* name = GetSpecName();
    XTrace("NOW I'M ACTUALLY GETTING THE REAL BITMAP %s", name);
    // Cleared first, so a failure below leaves no stale distances or block behind.
    tiles.itsXTileDist = -1;
    tiles.itsYTileDist = -1;
    delete tiles.itsBase;
    tiles.itsBase = nullptr;
    if (!HasSaneSize()) {
        XTrace("#### texture %s: a size of %d x %d", name, GetSpecBounds().right,
               GetSpecBounds().bottom);
        XTHROW(ErrDataCorruption, name);
    }

    std::unique_ptr<XMemory> dib(LoadDIBFile(name, itsModules.get(), true));
    std::unique_ptr<XDrawPort> picture(XMemoryDIBToBitmap(dib.get()));
    dib.reset();
    XTRect<int> kept = picture ? CroppedRect(*picture, XDrawPort::ColorIndexTranslate(kCropIndex))
                               : XTRect<int>(0, 0, 0, 0);
    // A picture of nothing but border would tile forever without moving.
    if (kept.Width() <= 0 || kept.Height() <= 0) {
        XTrace("#### texture %s holds nothing but its border", name);
        XTHROW(ErrDataCorruption, name);
    }

    int width = GetSpecBounds().right;
    int height = GetSpecBounds().bottom;
    int rowBytes = GetSpecRowBytes();
    auto base = std::make_unique<XMemory>();
    base->XAllocate(rowBytes * height, XMemoryFlag::Purgeable);
    auto* bits = static_cast<unsigned char*>(base->XLock());
    bool topDown = XDrawPort::IsTopDown();
    int pictureWidth = kept.Width();
    int pictureHeight = kept.Height();
    for (int y = 0; y < height; ++y) {
        // Rows repeat by remainder: with a picture 24 high, row 30 comes from its row 6.
        const unsigned char* from = picture->PixelRow(kept.top + y % pictureHeight) + kept.left;
        // For a bottom-up port the rows are stored in reverse, so with a height of 64 row 0 goes
        // to row 63.
        unsigned char* to = bits + static_cast<size_t>(topDown ? y : height - 1 - y) * rowBytes;
        // The last copy is cut at the edge: a width of 100 with a picture of 32 copies 32 bytes
        // three times, then 4.
        for (int x = 0; x < width; x += pictureWidth)
            std::memcpy(to + x, from, static_cast<size_t>(std::min(pictureWidth, width - x)));
    }
    base->XUnlock();
    tiles.itsXTileDist = TileDistance(name, width, pictureWidth, "x");
    tiles.itsYTileDist = TileDistance(name, height, pictureHeight, "y");
    // Handed over as the last step, so after any earlier exception itsBase is still null and the
    // next lock tries again.
    tiles.itsBase = base.release();
}

void XTexture::CreateRemap(TiledFilmstrip& tiles, int slot) {
    delete tiles.itsRemaps[slot];
    tiles.itsRemaps[slot] = nullptr;
    int bytes = GetSpecRowBytes() * GetSpecBounds().bottom;
    auto copy = std::make_unique<XMemory>();
    copy->XAllocate(bytes, XMemoryFlag::Purgeable);
    const unsigned char* from = GetBaseBits();
    // Must follow GetBaseBits, which may replace itsBase with a new block.
    Unlocker baseLock{tiles.itsBase};
    auto* to = static_cast<unsigned char*>(copy->XLock());
    int type = slot / 10;
    int shade = slot % 10;
    int base = XDrawPort::theirBaseColorOffset;
    int top = XDrawPort::theirTopRampColor;
    for (int i = 0; i < bytes; ++i) {
        int p = from[i];
        // Pixels outside the colour ramp keep their colour under both kinds of remap.
        if (p < base || p >= top) {
            to[i] = static_cast<unsigned char>(p);
            continue;
        }
        int texel = (p - base) % 10;
        // A single-colour remap puts every ramp pixel in the first group, and the texture offset
        // later selects the real one; a multi-colour remap keeps each pixel's group. For pixel
        // base + 35 and shade 5, the first gives base + 5 and the second base + 38.
        to[i] = static_cast<unsigned char>(
            type == kSingleColorRemap
                ? base + XTextureLookup::SingleColorLookup(shade, texel)
                : base + (p - base) / 10 * 10 + XTextureLookup::MultiColorLookup(shade, texel));
    }
    copy->XUnlock();
    tiles.itsRemaps[slot] = copy.release();
}

unsigned char* XTexture::GetBits() {
    TiledFilmstrip* tiles = GetTiledFilmstrip();
    // While itsBusy is set, a nested call gets the plain tiles instead of starting another remap.
    if (itsRemapType == kNoRemap || itsBusy || !tiles) {
        itsLockedSlot = -1;
        return GetBaseBits();
    }
    // CreateRemap splits this number again into type and shade, which requires a shade below 10.
    int slot = itsRemapType * 10 + itsShade;
    itsBusy = 1;
    try {
        void* bits = tiles->itsRemaps[slot] ? tiles->itsRemaps[slot]->XLock() : nullptr;
        if (!bits) {
            CreateRemap(*tiles, slot);
            bits = tiles->itsRemaps[slot]->XLock();
        }
        itsBusy = 0;
        itsLockedSlot = slot;
        return static_cast<unsigned char*>(bits);
    } catch (ErrorType) {
        // Drops the slot so that a later call starts afresh, and clears itsBusy, which would
        // otherwise keep this texture on its plain tiles.
        delete tiles->itsRemaps[slot];
        tiles->itsRemaps[slot] = nullptr;
        itsBusy = 0;
        throw;
    }
}

void XTexture::CloseBits() {
    TiledFilmstrip* tiles = GetTiledFilmstrip();
    if (!tiles)
        return;
    if (itsLockedSlot < 0) {
        CloseBaseBits();
        return;
    }
    // Uses the slot recorded by GetBits, since SetRemap may have chosen another since. Just one
    // slot is recorded, so close the bits before locking them under a different remap.
    if (XMemory* copy = tiles->itsRemaps[itsLockedSlot])
        copy->XUnlock();
}

void XTexture::SetRemap(TextureRemapType type, int colour) {
    // A colour outside the ramp or another type leaves the earlier remap in force.
    if (!XDrawPort::IsInColorRamp(colour) ||
        (type != kSingleColorRemap && type != kMultiColorRemap))
        return;
    int base = XDrawPort::theirBaseColorOffset;
    int size = XDrawPort::theirColorGroupSize;
    itsRemapType = type;
    itsRemapColor = colour;
    // With groups of 10, colour base + 37 gives shade 7 and group 3, hence a texture offset of 30.
    // A multi-colour remap has group 0, because its pixels already carry their own groups.
    itsShade = (colour - base) % size;
    itsGroup = type == kSingleColorRemap ? (colour - base) / size : 0;
}

unsigned char XTexture::GetTextureOffset() const {
    return static_cast<unsigned char>(std::max(itsGroup, 0) * XDrawPort::theirColorGroupSize);
}

vlbool XTexture::SetTextureOffsetAndRemap(RenderBlock& block, XTexture* texture,
                                          vlbool singleColor) {
    if (!texture || !XDrawPort::IsInColorRamp(block.colour)) {
        block.texture = nullptr;
        block.textureOffset = 0;
        return false;
    }
    // The remap belongs to the texture, not the block: preparing a second block with the same
    // texture also changes what GetBits returns for the first, though each block keeps its own
    // offset.
    texture->SetRemap(singleColor ? kSingleColorRemap : kMultiColorRemap, block.colour);
    block.texture = texture;
    block.textureOffset = texture->GetTextureOffset();
    return true;
}

vlbool XTexture::VerifyActualLoad() {
    try {
        // Does the real work, including any remap, and leaves the blocks cached for later locks.
        GetBits();
        CloseBits();
        return true;
    } catch (ErrorType error) {
        // The error is kept for inquiry, but the current one is reset, so the caller can carry on
        // without this texture.
        XApex::lastClearedError = error;
        XApex::theirError = ErrNone;
        return false;
    }
}
