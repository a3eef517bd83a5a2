#pragma once
// The one trace facility. Silent unless enabled: by the KIBO_TRACE environment variable
// ("all" or a comma list of category names), by the developer settings, or by a test
// that installs a sink to read the lines.

#include <cstdarg>
#include <functional>
#include <string_view>

namespace platform {

enum class TraceCategory : unsigned {
    General = 1u << 0, // the engine's untagged trace lines
    Files = 1u << 1,   // which file or pack a path resolved to
    Modules = 1u << 2,
    Sound = 1u << 3,
    Drawing = 1u << 4,
    Behaviour = 1u << 5,
};
constexpr unsigned kAllTraceCategories = 0x3F;

bool TraceEnabled(TraceCategory category);
// Adds categories to the ones KIBO_TRACE enabled (the developer settings call this).
void EnableTraceCategories(unsigned mask);
void TraceLine(TraceCategory category, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void TraceLineV(TraceCategory category, const char* format, va_list args);

// A sink receives every line of every category; an empty sink restores standard error.
using TraceSink = std::function<void(TraceCategory, std::string_view)>;
void SetTraceSink(TraceSink sink);

} // namespace platform
