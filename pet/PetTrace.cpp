/*
 * Sends printf-style notes about pet behaviour to the platform trace, either bare, led by frame
 * count and pet id, or once per pet and operation.
 */
#include "pet/PetTrace.h"

#include "engine/CShlGlobals.h"
#include "pet/PetSprite.h"
#include "platform/Trace.h"

#include <cstdarg>
#include <cstdio>

using platform::TraceCategory;

void PetTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    platform::TraceLineV(TraceCategory::Behaviour, format, args);
    va_end(args);
}

void PetTraceAbout(const PetSprite* pet, const char* format, ...) {
    if (!platform::TraceEnabled(TraceCategory::Behaviour))
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    platform::TraceLine(TraceCategory::Behaviour, "f%d pet %d %s",
                        g_ShlGlobals ? g_ShlGlobals->frameCount : 0, pet ? pet->GetUniqueID() : -1,
                        text);
}

void PendingBehaviour(PetSprite* pet, const char* operation) {
    // The insert reports false when this pet has already named the operation, which ends the call;
    // without a pet nothing is remembered.
    if (pet && !pet->pendingSaid.insert(operation).second)
        return;
    PetTraceAbout(pet, "pending: %s does nothing yet", operation);
}
