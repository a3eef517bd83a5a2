#pragma once
// The viewer's window: the creature on the real stage over a plain wallpaper, a text panel
// with the action list, what plays and the keys, and the keys and clicks that drive it.

#include <filesystem>
#include <optional>

class CreaturePair;
class ViewedCreature;
struct ActionNames;

struct WindowRequest {
    int seconds = 0;                // 0: until the window is closed
    int fps = 14;                   // the pet's frame rate
    std::optional<int> action;      // the action chosen at the start
    std::filesystem::path userRoot; // where the plain wallpaper is written
    CreaturePair* pair = nullptr;   // a paired move played over and over instead
};

// With a pair, the creature is its master and the partner stands beside it.
// 0 when the window was closed or the time ran out; 1 with a message when there is no
// window.
int RunViewerWindow(ViewedCreature& creature, const ActionNames& names,
                    const WindowRequest& request);
