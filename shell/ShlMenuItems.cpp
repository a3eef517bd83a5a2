/*
 * Measures and paints the menu rows of pets and decodes the small bitmaps shown on them. The menus
 * get one shared drawer, whose first Draw loads the pictures; measuring needs none, so it may come
 * earlier. Each bitmap becomes an array of pixels in which 0 is see-through, and later draws reuse
 * it. A picture that can't be loaded keeps a width of 0 and is left out, so it costs the row its
 * picture and nothing else.
 */
#include "shell/ShlMenuItems.h"

#include "engine/CShlGlobals.h"
#include "engine/XApex.h"
#include "engine/XDrawPort.h"
#include "engine/XMemory.h"
#include "platform/SystemColors.h"

#include <algorithm>

using platform::MenuCanvas;
using platform::MenuImage;
using platform::MenuItem;
using platform::MenuItemSize;
using platform::MenuPicture;
using platform::PresentRect;

namespace {

constexpr int kRunAwayMark = 507;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr int kIconLeft = 2;
constexpr int kTextGap = 3; // between the check mark's room and the text
// The text starts kTextGap after the check mark's room, so 7 of these 10 pixels remain at its
// right.
constexpr int kMeasureExtra = 10;

uint32_t Colour(ESysColor which) {
    const platform::SystemColor c = platform::GetSystemColor(which);
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
}

// Reads the low byte first, as bitmap files store it. The top byte is widened before the shift,
// since a value of 128 or more would run into the sign bit of an int. The caller must know that
// all four bytes lie inside the span.
uint32_t Read32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t Read16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Null both for an item without a species and for a picture that failed to load, so the caller has
// one test to make.
const MenuImage* SpeciesIcon(const MenuItem& item, const PetItemPictures& pictures) {
    const MenuImage* icon = item.picture == MenuPicture::Dog     ? &pictures.dog
                            : item.picture == MenuPicture::Cat   ? &pictures.cat
                            : item.picture == MenuPicture::Mouse ? &pictures.mouse
                                                                 : nullptr;
    return icon && icon->width > 0 ? icon : nullptr;
}

} // namespace

// Pixels that are kept get 0xFF in the top byte, which tells opaque black, 0xFF000000, from
// see-through, 0. The rows come out top first whichever way the file stores them.
std::optional<MenuImage> MenuImageFromBmp(std::span<const uint8_t> file, uint32_t seeThrough) {
    constexpr size_t kFileHeader = 14;
    // 54 bytes hold both headers, so the fixed fields read below, the last ending at byte 49, are
    // inside the file.
    if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const uint32_t offset = Read32(file, 10);
    const uint32_t infoSize = Read32(file, 14);
    const int32_t width = static_cast<int32_t>(Read32(file, 18));
    const int32_t rawHeight = static_cast<int32_t>(Read32(file, 22));
    const int bits = Read16(file, 28);
    const uint32_t compression = Read32(file, 30);
    // The height is bounded before it is negated, because the lowest 32-bit value has no positive
    // counterpart. The limit of 256 also keeps the sizes worked out below small.
    if (infoSize < 40 || width <= 0 || width > 256 || rawHeight == 0 || rawHeight < -256 ||
        rawHeight > 256 || compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    // The colour table follows the info header; an 8-bit one may be shorter than 256.
    uint32_t colours = bits <= 8 ? Read32(file, 46) : 0;
    // A count of 0 stands for the full table, 16 entries at 4 bits. A count above what the bits
    // can index is cut to the same number.
    if (bits <= 8 && (colours == 0 || colours > (1u << bits)))
        colours = 1u << bits;
    const size_t table = kFileHeader + infoSize;
    // Rows are padded to whole groups of 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 groups, so 16 bytes for 15 of data.
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The table must end before the pixels begin and the last row must end inside the file; the
    // loops below rely on this and don't check their reads.
    if (table + colours * 4 > file.size() || offset < table + colours * 4 ||
        offset + rowBytes * height > file.size())
        return std::nullopt;
    MenuImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, y 0 reads stored
        // row 2.
        const size_t row = offset + rowBytes * (topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            if (bits == 24) {
                const size_t at = row + static_cast<size_t>(x) * 3;
                rgb = (uint32_t(file[at + 2]) << 16) | (uint32_t(file[at + 1]) << 8) | file[at];
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint8_t byte = file[row + bit / 8];
                // The leftmost pixel is in the highest bits. At 4 bits, x 0 shifts by 4 and takes
                // the upper half of the byte; x 1 shifts by 0 and takes the lower half.
                const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // With a short table a pixel can name an entry past its end, and then the whole
                // picture is refused.
                if (index >= colours)
                    return std::nullopt;
                // The entry's fourth byte is masked off, so that it can't spoil the comparison
                // with the see-through colour.
                rgb = Read32(file, table + index * 4) & 0xFFFFFF;
            }
            image.pixels[static_cast<size_t>(y) * width + x] =
                rgb == seeThrough ? 0 : (0xFF000000u | rgb);
        }
    }
    return image;
}

MenuItemSize MeasureShlMenuItem(const MenuItem& item, const MenuCanvas& canvas) {
    return {canvas.TextWidth(platform::MenuLabel(item.text)) + canvas.CheckWidth() + kMeasureExtra,
            canvas.RowHeight()};
}

void DrawShlMenuItem(const MenuItem& item, MenuCanvas& canvas, MenuItemSize size, bool selected,
                     const PetItemPictures& pictures) {
    const PresentRect whole{0, 0, size.width, size.height};
    canvas.Fill(whole, Colour(selected ? Highlight : Menu));
    // The icon and text are centred in one menu row, even when the area is taller.
    const int row = std::min(canvas.RowHeight(), size.height);
    // A greyed item is drawn in the disabled state unless it is pointed at, where it is
    // shaded instead.
    const bool disabledLook = item.greyed && !selected;
    if (const MenuImage* icon = SpeciesIcon(item, pictures))
        canvas.Picture(kIconLeft, (row - icon->height) / 2, *icon,
                       disabledLook ? std::optional<uint32_t>(Colour(GrayText)) : std::nullopt);
    const uint32_t textColour =
        disabledLook ? Colour(GrayText) : Colour(selected ? HighlightText : MenuText);
    canvas.Text(canvas.CheckWidth() + kTextGap, (row - canvas.TextHeight()) / 2,
                platform::MenuLabel(item.text), textColour);
    if (item.greyed && selected)
        canvas.Shade(whole);
    // Drawn after the shading, so the mark on a greyed item is not shaded with it.
    if (selected && item.runAway && pictures.runAway.width > 0)
        canvas.Picture(0, 0, pictures.runAway, kRed);
}

namespace {

// Reads a bitmap of the program's resources; empty when it is missing or unreadable, and
// the item goes without it.
MenuImage LoadPicture(XMemory* memory, uint32_t seeThrough) {
    if (!memory || memory->GetSize() <= 0)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(memory->XLock(true));
    if (!bytes)
        return {};
    std::optional<MenuImage> image =
        MenuImageFromBmp({bytes, static_cast<size_t>(memory->GetSize())}, seeThrough);
    // The decoded image has its own pixels, so the memory can be unlocked here, whether or not the
    // decoding worked.
    memory->XUnlock();
    return image.value_or(MenuImage{});
}

class ProgramPetItemDrawer final : public platform::MenuItemDrawer {
public:
    MenuItemSize Measure(const MenuItem& item, const MenuCanvas& canvas) override {
        return MeasureShlMenuItem(item, canvas);
    }
    void Draw(const MenuItem& item, MenuCanvas& canvas, MenuItemSize size, bool selected) override {
        if (!itsLoaded)
            Load();
        DrawShlMenuItem(item, canvas, size, selected, itsPictures);
    }

private:
    void Load() {
        // Set before the loading, so a missing picture is not looked for again at every draw.
        itsLoaded = true;
        // The icons are drawn AND-wise on the item: their white lets it show through. The
        // run-away mark's white is what turns red.
        if (g_ShlGlobals) {
            itsPictures.dog = LoadPicture(g_ShlGlobals->checkMarkBitmaps[0], kWhite);
            itsPictures.cat = LoadPicture(g_ShlGlobals->checkMarkBitmaps[1], kWhite);
            itsPictures.mouse = LoadPicture(g_ShlGlobals->checkMarkBitmaps[2], kWhite);
        }
        XMemory mark;
        if (mark.XLoadResource("BMP", kRunAwayMark, 0, false) == ErrNone)
            itsPictures.runAway = LoadPicture(&mark, kBlack);
        // A missing picture is no reason to stop: an error left here would be shown as fatal at
        // shut-down.
        XApex::theirError = ErrNone;
    }

    bool itsLoaded = false;
    PetItemPictures itsPictures;
};

} // namespace

platform::MenuItemDrawer& PetItemDrawer() {
    // Built at the first call and kept until the program exits, so menus may hold on to the
    // reference.
    static ProgramPetItemDrawer drawer;
    return drawer;
}
