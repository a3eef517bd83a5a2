/*
 * Cuts a banner file's text into lines and each line into tab-separated fields, and appends one
 * Banner per non-empty line. AddBannerLines walks the text and hands each line to ParseLine, which
 * copies two text fields and converts the rest with Number. A number that is missing or unreadable
 * becomes -1 and does not reject the line.
 */
#include "orbo/Banner.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t kMaxLine = 2047;

// Copies a field, cut to what the banner's text fields hold.
void CopyField(std::string_view field, char* out) {
    const size_t n = std::min(field.size(), static_cast<size_t>(Banner::kTextSize - 1));
    std::memcpy(out, field.data(), n);
    out[n] = 0;
}

// Text after the digits is ignored, so "12abc" gives 12; a field without digits or beyond 32 bits
// gives -1.
int32_t Number(std::string_view field) {
    std::string text(field);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return -1;
    return static_cast<int32_t>(v);
}

Banner ParseLine(std::string_view line) {
    Banner b;
    std::string_view fields[16];
    int count = 0;
    while (count < 16) {
        const size_t tab = line.find('\t');
        fields[count++] = line.substr(0, tab);
        if (tab == std::string_view::npos)
            break;
        line.remove_prefix(tab + 1);
    }
    // A line with a text, a module and one number has count 3, so only kind is read from it.
    CopyField(fields[0], b.text);
    CopyField(count > 1 ? fields[1] : std::string_view(), b.module);
    int32_t* numbers[14] = {&b.kind,     &b.edition,  &b.species, &b.mode,      &b.startMonth,
                            &b.endMonth, &b.startDay, &b.endDay,  &b.startYear, &b.endYear,
                            &b.pets,     &b.rarity,   &b.frames,  &b.always};
    // Numbers the line lacks are -1.
    for (int i = 0; i < 14; ++i)
        *numbers[i] = 2 + i < count ? Number(fields[2 + i]) : -1;
    return b;
}

} // namespace

void AddBannerLines(const char* text, vlvector<Banner>& list) {
    if (!text)
        return;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("\r\n");
        if (end == std::string_view::npos)
            break; // a last line without its line break is not read
        std::string_view line = rest.substr(0, std::min(end, kMaxLine));
        // Skips the whole line even when it was cut to kMaxLine, so its tail is not taken for
        // another line.
        rest.remove_prefix(end);
        while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n'))
            rest.remove_prefix(1);
        if (!line.empty())
            list.Append(ParseLine(line));
    }
}
