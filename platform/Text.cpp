/*
 * Opens fonts by face, pixel height and style, and turns Windows-1252 text into sizes and
 * one-colour masks through SDL2_ttf. OpenFont looks in a cache of open fonts and on a miss has
 * Open pick a file and FitHeight choose its point size. Measure and Render take the resulting Font
 * and convert their text with AnsiToUtf8 first. The folder, the cache and the library calls in
 * these functions share s_textMutex, while the text conversions keep no state and need no lock.
 */
#include "platform/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

namespace platform {

namespace {

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

} // namespace

// Owns the library's handle and closes it when the last shared_ptr to the Font goes, whether that
// is the cache's or a caller's.
class Font {
public:
    explicit Font(TTF_Font* font) : itsFont(font) {}
    TTF_Font* Handle() const { return itsFont.get(); }

private:
    std::unique_ptr<TTF_Font, FontCloser> itsFont;
};

namespace {

using FontKey = std::tuple<FontFace, int, bool, bool>;

// SDL2_ttf and its glyph caches are not safe to share between threads; one lock serves
// every call into it.
std::mutex s_textMutex;
std::filesystem::path s_folder = "/usr/share/fonts/truetype/dejavu";
std::map<FontKey, std::shared_ptr<Font>> s_fonts;

// Windows-1252 from 0x80 to 0x9F; zero where the code page assigns nothing.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bold italic gives "DejaVuSerif-BoldItalic.ttf" for the serif face but
// "DejaVuSans-BoldOblique.ttf" for the other, and a plain style has no dash: "DejaVuSans.ttf".
std::string FileName(FontFace face, bool bold, bool italic) {
    std::string name = face == FontFace::Serif ? "DejaVuSerif" : "DejaVuSans";
    if (bold || italic)
        name += '-';
    if (bold)
        name += "Bold";
    if (italic)
        name += face == FontFace::Serif ? "Italic" : "Oblique";
    return name + ".ttf";
}

// The point size whose line height comes nearest to pixelHeight, not above it on a tie.
void FitHeight(TTF_Font* font, int pixelHeight) {
    // The font must come in opened at point size pixelHeight, since the estimate below takes this
    // height as the result of that size.
    int measured = TTF_FontHeight(font);
    if (measured <= 0 || measured == pixelHeight)
        return;
    // Line height grows nearly in step with point size, so one measurement gives an estimate: for
    // 16 pixels and a measured 19, 16 * 16 / 19 is 13.47, so 13. Rounding and hinting can shift
    // the result, hence the sizes 12, 13 and 14 are tried.
    int guess =
        std::max(1, static_cast<int>(std::lround(double(pixelHeight) * pixelHeight / measured)));
    int best = guess;
    int bestMiss = -1;
    for (int size = std::max(1, guess - 1); size <= guess + 1; ++size) {
        if (TTF_SetFontSize(font, size) != 0)
            continue;
        // Doubling the distance leaves room for the tie-break: for 16 wanted, a height of 15
        // scores 2 and one of 17 scores 3, so the lower wins.
        int miss = std::abs(TTF_FontHeight(font) - pixelHeight) * 2 +
                   (TTF_FontHeight(font) > pixelHeight ? 1 : 0);
        if (bestMiss < 0 || miss < bestMiss) {
            bestMiss = miss;
            best = size;
        }
    }
    // The loop leaves the font at the last size tried, so the best one has to be set again.
    TTF_SetFontSize(font, best);
}

// The caller must hold s_textMutex; locking it again in here would hang, as it is not recursive.
std::shared_ptr<Font> Open(FontFace face, int pixelHeight, bool bold, bool italic,
                           std::string* error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (error)
            *error = TTF_GetError();
        return nullptr;
    }
    // A style without its own file is made from the nearest file that exists.
    const std::array<std::pair<bool, bool>, 4> files = {
        {{bold, italic}, {bold, false}, {false, italic}, {false, false}}};
    std::string reason;
    // For bold italic the order is the exact file, bold with a made slant, italic with made
    // weight, then plain with both made. Simpler styles repeat some entries, which merely tries
    // the same file again.
    for (auto [fileBold, fileItalic] : files) {
        std::filesystem::path path = s_folder / FileName(face, fileBold, fileItalic);
        TTF_Font* font = TTF_OpenFont(path.c_str(), pixelHeight);
        if (!font) {
            // The first failure is kept because it names the file for the style that was asked
            // for, not a fallback.
            if (reason.empty())
                reason = path.string() + ": " + TTF_GetError();
            continue;
        }
        int style = TTF_STYLE_NORMAL;
        if (bold && !fileBold)
            style |= TTF_STYLE_BOLD;
        if (italic && !fileItalic)
            style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, style);
        TTF_SetFontHinting(font, TTF_HINTING_MONO); // the glyphs are drawn without shades
        FitHeight(font, pixelHeight);
        return std::make_shared<Font>(font);
    }
    if (error)
        *error = reason;
    return nullptr;
}

} // namespace

std::shared_ptr<Font> OpenFont(FontFace face, int pixelHeight, bool bold, bool italic,
                               std::string* error) {
    // Clamping comes before the key is built, so heights of 1, 0 and below share one cache entry.
    pixelHeight = std::max(pixelHeight, 1);
    std::lock_guard lock(s_textMutex);
    FontKey key{face, pixelHeight, bold, italic};
    auto found = s_fonts.find(key);
    if (found != s_fonts.end())
        return found->second;
    // A failure is not cached, so a later call with the same key tries the files again.
    std::shared_ptr<Font> font = Open(face, pixelHeight, bold, italic, error);
    // Text is drawn every frame with a handful of fonts, so they stay open.
    if (font)
        s_fonts.emplace(key, font);
    return font;
}

void SetFontFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(s_textMutex);
    s_folder = folder;
    // Cached fonts came from the old folder. Fonts that callers still hold stay valid through
    // their own shared_ptr.
    s_fonts.clear();
}

std::filesystem::path FontFolder() {
    std::lock_guard lock(s_textMutex);
    return s_folder;
}

TextExtent Measure(const Font& font, std::string_view text) {
    std::string utf8 = AnsiToUtf8(text);
    std::lock_guard lock(s_textMutex);
    TextExtent extent{0, TTF_FontHeight(font.Handle())};
    int width = 0;
    int height = 0;
    // Empty text, or text the library can't size, has width 0 but still the font's line height.
    if (!utf8.empty() && TTF_SizeUTF8(font.Handle(), utf8.c_str(), &width, &height) == 0)
        extent.width = width;
    return extent;
}

TextMask Render(const Font& font, std::string_view text) {
    std::string utf8 = AnsiToUtf8(text);
    std::lock_guard lock(s_textMutex);
    TextMask mask;
    // This height stands when there is nothing to draw or rendering fails; the width and ink then
    // stay empty. A rendered surface replaces it with its own height.
    mask.height = TTF_FontHeight(font.Handle());
    if (utf8.empty())
        return mask;
    // The solid renderer gives an 8-bit surface whose index 0 is the background.
    std::unique_ptr<SDL_Surface, SurfaceFreer> surface(
        TTF_RenderUTF8_Solid(font.Handle(), utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface || surface->format->BytesPerPixel != 1)
        return mask;
    if (SDL_LockSurface(surface.get()) != 0)
        return mask;
    mask.width = surface->w;
    mask.height = surface->h;
    mask.ink.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
    for (int y = 0; y < surface->h; ++y) {
        // Rows in the surface are pitch bytes apart, which can be more than its width; the mask is
        // packed with no gap between rows.
        const auto* row = static_cast<const unsigned char*>(surface->pixels) +
                          static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            mask.ink[static_cast<size_t>(y) * mask.width + x] = row[x] != 0;
    }
    SDL_UnlockSurface(surface.get());
    return mask;
}

std::string AnsiToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        unsigned code = byte;
        // Bytes the code page leaves unassigned keep their own number, so 0x81 becomes U+0081.
        if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
            code = kHighControls[byte - 0x80];
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Byte 0x80 maps to U+20AC and comes out as E2 82 AC. Three bytes are the longest form
            // needed, since the table holds 16-bit codes.
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::optional<char> AnsiOf(char32_t code) {
    // Codes 0x80 to 0x9F are left out because those bytes mean other characters in Windows-1252;
    // U+0081 gives no result, while U+20AC is found in the table and gives 0x80.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (size_t i = 0; i < std::size(kHighControls); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == code)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

std::string Utf8ToAnsi(std::string_view text) {
    std::string ansi;
    ansi.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that can't start one,
        // such as a stray continuation byte.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        bool whole = length != 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        const std::optional<char> byte = whole ? AnsiOf(code) : std::nullopt;
        ansi += byte.value_or('?');
        // A broken sequence advances by one byte, so the text after it is still read: E2 41 gives
        // "?A". A whole character outside the code page is skipped at once and gives a single "?".
        i += whole ? length : 1;
    }
    return ansi;
}

} // namespace platform
