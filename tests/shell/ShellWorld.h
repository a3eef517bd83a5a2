#pragma once
// Runs the whole program in a test: the program root with the installation's packs, empty
// user and settings folders, a fake clock, a fake main window whose events are scripted by
// time, a presenter that keeps the last picture, and the trace kept line by line.

#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeMainWindow.h"
#include "platform/testing/FakePresenter.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

class ShellWorld {
public:
    ShellWorld();
    ~ShellWorld();

    // Runs kibo2 with the arguments; prepare scripts each main window it makes. Returns the
    // exit code.
    int Run(const std::vector<std::string>& arguments = {},
            const std::function<void(platform::testing::FakeMainWindow&)>& prepare = {});

    bool TraceHas(const std::string& text) const;
    // A stored setting's raw bytes, read afresh from the settings file; empty when missing.
    std::vector<uint8_t> Setting(const std::string& name) const;

    TestWorld world;
    platform::testing::FakeClock clock;
    platform::testing::FakePresenter presenter;
    // The last main window as it was when it closed.
    std::string title;
    platform::PresentRect rect;
    bool systemPosition = false;
    std::vector<std::string> calls;
    platform::PresentRect limits;
    std::vector<std::string> trace;
};
