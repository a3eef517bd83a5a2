/*
 * Keeps the one device in use, the built-in PointerSlowing unless another is installed, behind a
 * pointer that is never null.
 */
#include "platform/MouseDevice.h"

#include "platform/PointerSlowing.h"

namespace platform {
namespace {

PointerSlowing s_system;
MouseSpeedDevice* s_device = &s_system;

} // namespace

MouseSpeedDevice& TheMouseSpeedDevice() {
    return *s_device;
}

void SetMouseSpeedDevice(MouseSpeedDevice* device) {
    s_device = device ? device : &s_system;
}

} // namespace platform
