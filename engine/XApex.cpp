/*
 * Holds the program-wide error state and the functions that raise numbered errors. The overloads
 * with parameters store their texts first and then hand over to the plain one, which records the
 * number, traces it and throws. The state outlives the throw, so a catcher can still read number
 * and texts from XApex.
 */
#include "engine/XApex.h"

#include "engine/XTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

ErrorType XApex::theirError = ErrNone;
ErrorType XApex::lastClearedError = ErrNone;
char XApex::theirErrorParamString1[XApex::kParamSize] = "<<NULL>>";
char XApex::theirErrorParamString2[XApex::kParamSize] = "<<NULL>>";

namespace {
// Never allocates: it runs while raising error 1, when the heap may be empty.
void CopyParam(char (&out)[XApex::kParamSize], std::string_view text) {
    // Longer texts are cut to 1022 characters, which leaves room for the terminator.
    size_t length = text.size() < XApex::kParamSize - 1 ? text.size() : XApex::kParamSize - 2;
    // memmove, unlike memcpy, allows text to be a view of the same parameter buffer.
    std::memmove(out, text.data(), length);
    out[length] = '\0';
}
} // namespace

void XApex::SetParam1(std::string_view text) {
    CopyParam(theirErrorParamString1, text);
}

void XApex::SetParam2(std::string_view text) {
    CopyParam(theirErrorParamString2, text);
}

void XApex::Reset() {
    theirError = ErrNone;
    lastClearedError = ErrNone;
    SetParam1("<<NULL>>");
    SetParam2("<<NULL>>");
}

void XRaiseError(ErrorType error, const char* sourceFile, int line) {
    XApex::theirError = error;
    XTrace("Exception %d thrown at %s(%d)", static_cast<int>(error), sourceFile, line);
    throw error;
}

void XRaiseError(ErrorType error, std::string_view param1, const char* sourceFile, int line) {
    // The second parameter keeps whatever an earlier error put there.
    XApex::SetParam1(param1);
    XRaiseError(error, sourceFile, line);
}

void XRaiseError(ErrorType error, std::string_view param1, std::string_view param2,
                 const char* sourceFile, int line) {
    XApex::SetParam1(param1);
    XApex::SetParam2(param2);
    XRaiseError(error, sourceFile, line);
}

BadSound::BadSound(const char* sourceFile, int line, const char* format, ...) {
    std::snprintf(itsLineText, sizeof itsLineText, "%d", line);
    va_list args;
    va_start(args, format);
    std::vsnprintf(itsMessage, sizeof itsMessage, format, args);
    va_end(args);
    // Comes last because it joins the two texts built above; snprintf cuts what does not fit.
    std::snprintf(itsFullText, sizeof itsFullText, "%s File: %s Line: %s\n", itsMessage, sourceFile,
                  itsLineText);
}
