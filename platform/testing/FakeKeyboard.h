#pragma once

#include "platform/Keyboard.h"

#include <set>

namespace platform::testing {

// A keyboard whose keys and focus a test sets; installs itself for its lifetime.
class FakeKeyboard final : public Keyboard {
public:
    FakeKeyboard() { SetKeyboard(this); }
    ~FakeKeyboard() override { SetKeyboard(nullptr); }
    FakeKeyboard(const FakeKeyboard&) = delete;
    FakeKeyboard& operator=(const FakeKeyboard&) = delete;

    bool IsKeyDown(int virtualKey) override { return down.count(virtualKey) != 0; }
    bool ProgramHasFocus() override { return focused; }

    std::set<int> down;
    bool focused = true;
};

} // namespace platform::testing
