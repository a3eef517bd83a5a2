#pragma once
// Text for the 8-bit ports: TrueType faces opened through SDL2_ttf, measured and rendered
// as a coverage mask that the engine writes into a port in a palette index. Texts are the
// program's single-byte ANSI (Windows-1252) strings; they become UTF-8 only in here.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FontFace { Sans, Serif };

// An open face at one size and style; shared, and closed with its last owner.
class Font;

// Opens face so that a line of its text is about pixelHeight pixels high; null with the
// reason when the font file can't be opened. Italic uses an italic file when the folder
// has one and slants the upright face otherwise.
std::shared_ptr<Font> OpenFont(FontFace face, int pixelHeight, bool bold, bool italic,
                               std::string* error = nullptr);

// Where the faces are looked for (the DejaVu folder unless changed); changing it forgets
// the faces opened so far.
void SetFontFolder(const std::filesystem::path& folder);
std::filesystem::path FontFolder();

struct TextExtent {
    int width = 0;
    int height = 0;
};

// The advance width of one line of text and the font's line height.
TextExtent Measure(const Font& font, std::string_view text);

// One line of text as width x height bytes, top row first: 1 where ink falls, else 0.
struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> ink;
};
TextMask Render(const Font& font, std::string_view text);

// The UTF-8 form of a Windows-1252 text (the five bytes it leaves unassigned keep their
// Latin-1 code points, as Windows converts them).
std::string AnsiToUtf8(std::string_view text);

// The Windows-1252 byte of a Unicode code point; nothing when the code page lacks it.
std::optional<char> AnsiOf(char32_t code);
// The Windows-1252 form of a UTF-8 text: a character the code page lacks, or a broken
// sequence, becomes '?', which no pet name may hold, so nothing unknown passes silently.
std::string Utf8ToAnsi(std::string_view text);

} // namespace platform
