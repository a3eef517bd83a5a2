#include "engine/XTrace.h"

#include "platform/Trace.h"

#include <cstdarg>

void XTrace(const char* format, ...) {
    if (!platform::TraceEnabled(platform::TraceCategory::General))
        return;
    va_list args;
    va_start(args, format);
    platform::TraceLineV(platform::TraceCategory::General, format, args);
    va_end(args);
}

void XTraceLevel(int level, const char* format, ...) {
    if (!platform::TraceEnabled(platform::TraceCategory::General))
        return;
    va_list args;
    va_start(args, format);
    platform::TraceLineV(platform::TraceCategory::General, format, args);
    va_end(args);
}
