#pragma once

#include "platform/MouseDevice.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

// A mouse-speed device that records every control code with its 32-bit input; installs
// itself for its lifetime.
class FakeMouseDevice final : public MouseSpeedDevice {
public:
    static constexpr int kSetSpeed = 3;
    static constexpr double kFullSpeed = 65535.0;

    FakeMouseDevice() { SetMouseSpeedDevice(this); }
    ~FakeMouseDevice() override { SetMouseSpeedDevice(nullptr); }
    FakeMouseDevice(const FakeMouseDevice&) = delete;
    FakeMouseDevice& operator=(const FakeMouseDevice&) = delete;

    bool Open(const std::string& name, std::string* cause) override {
        if (!present) {
            if (cause)
                *cause = "no device \"" + name + "\"";
            return false;
        }
        opened = name;
        return true;
    }
    bool Control(int code, const void* input, size_t inputSize, void*, size_t) override {
        uint32_t value = 0;
        if (input && inputSize == 4)
            std::memcpy(&value, input, 4);
        sent.emplace_back(code, value);
        return true;
    }
    bool Close(std::string*) override {
        closed = true;
        return true;
    }
    // The speed factors sent, in order (1.0 is full speed).
    std::vector<double> Factors() const {
        std::vector<double> factors;
        for (const auto& [code, value] : sent)
            if (code == kSetSpeed)
                factors.push_back(value / kFullSpeed);
        return factors;
    }

    bool present = true; // a device that is not there refuses to open
    std::string opened;
    std::vector<std::pair<int, uint32_t>> sent;
    bool closed = false;
};

} // namespace platform::testing
