/*
 * Builds the world for a run of the program, calls KiboMain with a maker that hands it fake
 * windows, and reads back what the run stored. The program owns each window it is given, so the
 * window copies its last state into this object through onDestroy, where the test finds it after
 * Run returns. The trace sink set by the constructor holds this object's address, so the
 * destructor takes it out again.
 */
#include "tests/shell/ShellWorld.h"

#include "engine/CDataFile.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "shell/WinMain32.h"

#include <memory>

ShellWorld::ShellWorld() {
    world.InstallInstallationPacks();
    platform::SetTraceSink(
        [this](platform::TraceCategory, std::string_view line) { trace.emplace_back(line); });
}

ShellWorld::~ShellWorld() {
    platform::SetTraceSink({});
    platform::ForgetSettingsStore();
}

int ShellWorld::Run(const std::vector<std::string>& arguments,
                    const std::function<void(platform::testing::FakeMainWindow&)>& prepare) {
    std::vector<std::string> words{"kibo2"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, so words must not change from here on. The
    // closing null ends argv but is left out of the count passed to KiboMain.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    platform::ForgetSettingsStore(); // as a new process would find it
    auto maker = [&](const platform::MainWindowRequest& request, std::string*) {
        auto window = std::make_unique<platform::testing::FakeMainWindow>(clock, request);
        window->onDestroy = [this](const platform::testing::FakeMainWindow& w) {
            title = w.title;
            rect = w.rect;
            systemPosition = w.systemPosition;
            calls = w.calls;
            limits = w.limits;
        };
        if (prepare)
            prepare(*window);
        return std::unique_ptr<platform::MainWindow>(std::move(window));
    };
    return KiboMain(static_cast<int>(argv.size()) - 1, argv.data(), maker);
}

bool ShellWorld::TraceHas(const std::string& text) const {
    for (const std::string& line : trace)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

std::vector<uint8_t> ShellWorld::Setting(const std::string& name) const {
    platform::ReloadSettingsStore();
    const int size = g_DataFile.GetInstDataSize(name.c_str());
    if (size < 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    g_DataFile.GetInstData(name.c_str(), bytes.data(), size, CDataFile::kTypeBinary, false);
    return bytes;
}
