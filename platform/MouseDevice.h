#pragma once
// The mouse-speed device the program slows the pointer with while a pet is held or stroked.
// On Linux the system's device is the pointer over the program's own window, slowed through
// SDL (PointerSlowing.h). Tests install a fake that records the control codes.

#include <cstddef>
#include <string>

namespace platform {

class MouseSpeedDevice {
public:
    virtual ~MouseSpeedDevice() = default;
    // Opens the device; false with the cause when it is not there.
    virtual bool Open(const std::string& name, std::string* cause) = 0;
    // Sends one control code; false when the device refused it.
    virtual bool Control(int code, const void* input, size_t inputSize, void* output,
                         size_t outputSize) = 0;
    // False with the cause when closing failed.
    virtual bool Close(std::string* cause) = 0;
};

// The control codes of the device.
namespace MouseSpeedCode {
constexpr int Query = 1;
constexpr int SetSpeed = 3; // 4 bytes: the speed, 0xFFFF being full speed
constexpr int Activate = 6;
constexpr int Deactivate = 7;
} // namespace MouseSpeedCode

MouseSpeedDevice& TheMouseSpeedDevice();
// Installs a device (not owned); null restores the system's.
void SetMouseSpeedDevice(MouseSpeedDevice* device);

} // namespace platform
