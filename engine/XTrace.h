#pragma once
// The engine's debug trace: silent unless tracing is switched on (KIBO_TRACE or the
// developer settings).

void XTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void XTraceLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
