/*
 * Both printf-style entry points pass their arguments to one helper, which hands nothing on for
 * formatting unless the General category is enabled.
 */
#include "engine/XTrace.h"

#include "platform/Trace.h"

#include <cstdarg>

namespace {
void TraceGeneral(const char* format, va_list args) {
    if (platform::TraceEnabled(platform::TraceCategory::General))
        platform::TraceLineV(platform::TraceCategory::General, format, args);
}
} // namespace

void XTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceGeneral(format, args);
    va_end(args);
}

// The level is ignored: a message traces alike at any value.
void XTraceLevel(int, const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceGeneral(format, args);
    va_end(args);
}
