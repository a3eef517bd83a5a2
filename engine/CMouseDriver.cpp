/*
 * Forwards pointer-speed requests to the platform's one mouse-speed device. Open has to succeed
 * before a call reaches the device; until then only the wanted factor is remembered. The query and
 * the speed call record their failure in itsLastCallFailed, while Activate and Deactivate leave it
 * unchanged.
 */
#include "engine/CMouseDriver.h"

#include "engine/XTrace.h"
#include "platform/MouseDevice.h"

#include <string>

namespace Code = platform::MouseSpeedCode;

void CMouseDriver::Init() {
    itsOpen = false;
    itsLastCallFailed = false;
    itsQueryAnswer = 0;
    itsFullSpeed = kFullSpeed;
    itsFactor = 1.0f;
}

vlbool CMouseDriver::Open(const char* name) {
    std::string cause;
    platform::MouseSpeedDevice& device = platform::TheMouseSpeedDevice();
    if (!device.Open(name ? name : kDriverName, &cause)) {
        XTrace("CMouseDriver: %s", cause.c_str());
        itsOpen = false;
        return false;
    }
    itsOpen = true;
    // A failed query leaves the driver open: Open answers for the device alone, and the failure
    // shows through LastCallFailed.
    itsLastCallFailed =
        !device.Control(Code::Query, nullptr, 0, &itsQueryAnswer, sizeof itsQueryAnswer);
    return true;
}

vlbool CMouseDriver::SetSpeedFactor(const float* factor) {
    if (factor && *factor <= 1.0f)
        itsFactor = *factor;
    // Null, like a factor above 1.0, sends nothing and returns the earlier call's result.
    if (!itsOpen || !factor)
        return itsLastCallFailed;
    if (*factor <= 1.0f) {
        // The cast drops the fraction: 65535 x 0.5 is sent as 32767.
        uint32_t speed = static_cast<uint32_t>(static_cast<float>(itsFullSpeed) * *factor);
        itsLastCallFailed = !platform::TheMouseSpeedDevice().Control(Code::SetSpeed, &speed,
                                                                     sizeof speed, nullptr, 0);
    }
    return itsLastCallFailed;
}

void CMouseDriver::Activate() {
    if (itsOpen)
        platform::TheMouseSpeedDevice().Control(Code::Activate, nullptr, 0, nullptr, 0);
}

void CMouseDriver::Deactivate() {
    if (itsOpen)
        platform::TheMouseSpeedDevice().Control(Code::Deactivate, nullptr, 0, nullptr, 0);
}

void CMouseDriver::Close() {
    if (!itsOpen)
        return;
    std::string cause;
    if (!platform::TheMouseSpeedDevice().Close(&cause))
        XTrace("CMouseDriver: %s", cause.c_str());
    itsOpen = false;
}
