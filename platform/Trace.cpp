/*
 * Filters trace lines by category, formats them and hands each one to an installed sink, or to
 * standard error when there is none. The mask and the sink live in function-local statics, so each
 * is set up at its first use, even during another file's static initialisation. Later calls can
 * add categories to the mask but not remove them.
 */
#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

struct CategoryName {
    const char* name;
    TraceCategory category;
};
constexpr CategoryName kCategoryNames[] = {
    {"general", TraceCategory::General}, {"files", TraceCategory::Files},
    {"modules", TraceCategory::Modules}, {"sound", TraceCategory::Sound},
    {"drawing", TraceCategory::Drawing}, {"behaviour", TraceCategory::Behaviour},
};

// Words must match a name exactly, so "files,sound" gives 0x02 | 0x08 = 0x0A, while a space after
// the comma would lose "sound". Unknown and empty words add nothing.
unsigned MaskFromEnvironment() {
    const char* value = std::getenv("KIBO_TRACE");
    if (!value || !*value)
        return 0;
    std::string list = value;
    if (list == "all" || list == "1")
        return kAllTraceCategories;
    unsigned mask = 0;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        std::string_view word(list.data() + start, end - start);
        for (const auto& entry : kCategoryNames)
            if (word == entry.name)
                mask |= static_cast<unsigned>(entry.category);
        start = end + 1;
    }
    return mask;
}

unsigned& EnabledMask() {
    static unsigned mask = MaskFromEnvironment();
    return mask;
}

TraceSink& Sink() {
    static TraceSink sink;
    return sink;
}

const char* NameOf(TraceCategory category) {
    for (const auto& entry : kCategoryNames)
        if (entry.category == category)
            return entry.name;
    return "?";
}

} // namespace

bool TraceEnabled(TraceCategory category) {
    // An installed sink turns on every category, whatever the mask holds.
    return Sink() || (EnabledMask() & static_cast<unsigned>(category)) != 0;
}

void EnableTraceCategories(unsigned mask) {
    EnabledMask() |= mask;
}

void TraceLineV(TraceCategory category, const char* format, va_list args) {
    if (!TraceEnabled(category))
        return;
    // Formatting consumes a va_list, so the sizing pass works on a copy and leaves args for the
    // real pass.
    va_list sizing;
    va_copy(sizing, args);
    int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length < 0)
        return;
    std::string line(static_cast<size_t>(length), '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    // The output below adds its own line end, so the caller's are dropped.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (Sink())
        Sink()(category, line);
    else
        std::fprintf(stderr, "[%s] %s\n", NameOf(category), line.c_str());
}

void TraceLine(TraceCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceLineV(category, format, args);
    va_end(args);
}

void SetTraceSink(TraceSink sink) {
    Sink() = std::move(sink);
}

} // namespace platform
