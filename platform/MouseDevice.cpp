#include "platform/MouseDevice.h"

namespace platform {
namespace {

class AbsentDevice final : public MouseSpeedDevice {
public:
    bool Open(const std::string& name, std::string* cause) override {
        if (cause)
            *cause = "no mouse-speed driver \"" + name + "\" on this system";
        return false;
    }
    bool Control(int, const void*, size_t, void*, size_t) override { return false; }
    bool Close(std::string*) override { return true; }
};

AbsentDevice s_absent;
MouseSpeedDevice* s_device = &s_absent;

} // namespace

MouseSpeedDevice& TheMouseSpeedDevice() {
    return *s_device;
}

void SetMouseSpeedDevice(MouseSpeedDevice* device) {
    s_device = device ? device : &s_absent;
}

} // namespace platform
