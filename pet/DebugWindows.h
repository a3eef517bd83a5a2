#pragma once
// The developer windows a pet opens when the shell's debug switches are on: a watch window
// of eleven text lines (the goal list) and a window of drive sliders. The pet writes into
// them; the shell's debug windows show them.

#include <array>
#include <cstdint>
#include <string>

class XBrain;

class WatchWindow {
public:
    static constexpr int kLines = 11;

    WatchWindow() = default;
    virtual ~WatchWindow() = default;

    // The pet's unique id, and the window to place this one after (0 for none).
    void InitWatchWindow(int16_t petID, int after) {
        itsPetID = petID;
        itsAfter = after;
    }
    // Lines outside 0..10 are ignored.
    void SetLine(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    const std::string& GetLine(int line) const;
    int16_t GetPetID() const { return itsPetID; }
    int GetAfter() const { return itsAfter; }

private:
    std::array<std::string, kLines> itsLines;
    int16_t itsPetID = -1;
    int itsAfter = 0;
};

class SliderWindow {
public:
    SliderWindow() = default;
    virtual ~SliderWindow() = default;

    // count drives starting at brains, for the pet id, under title.
    void InitSliderWindow(int id, int count, XBrain* brains, const char* title);
    // Reads the drives again.
    void UpdateSliders();

    int GetID() const { return itsID; }
    int GetCount() const { return itsCount; }
    const std::string& GetTitle() const { return itsTitle; }
    int GetValue(int index) const;

private:
    static constexpr int kMaxSliders = 32;

    int itsID = -1;
    int itsCount = 0;
    XBrain* itsBrains = nullptr;
    std::string itsTitle;
    std::array<int, kMaxSliders> itsValues{};
};
