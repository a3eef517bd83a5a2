#pragma once
// The frame driver: every 30 ms tick that may run a frame records the frame's mouse input,
// works out the stage rectangle, has the application module run the frame and then carries
// out at most one shell action that a sprite asked for during it.

#include "engine/CShlGlobals.h"

#include <cstdint>

constexpr uint32_t kFrameTimer = 1003;
constexpr uint32_t kFramePeriod = 30; // milliseconds

// Frame reasons (besides the ordinary tick's -1).
namespace FrameReason {
constexpr int Tick = -1;
constexpr int NewWindowRect = 0;
constexpr int ActiveBackgroundRepaint = 1;
constexpr int ScreenSaverSwitch = 5;
constexpr int ReloadBackground = 6;
constexpr int CopySaveBuffer = 7;
constexpr int ClipToPlaypen = 9;
} // namespace FrameReason

// Pending shell actions a sprite may store during a frame.
namespace ShellActionNumber {
constexpr int Help = 1;
constexpr int PopupMenu = 2;
constexpr int ToPlaypen = 3;
constexpr int ToFullScreen = 4;
constexpr int ToAdoption = 5;
constexpr int ToToyBox = 6;
constexpr int ShelfWebLink = 7;
constexpr int AdoptionWebLink = 8;
constexpr int ToyBoxWebLink = 9;
constexpr int AdoptCertificate = 10;
constexpr int AdoptionKit = 16;
constexpr int Camera = 17;
constexpr int DeferredError = ShellAction::DeferredError;
constexpr int RequestedPopupMenu = ShellAction::RequestedPopupMenu;
constexpr int DeferredWarning = ShellAction::DeferredWarning;
} // namespace ShellActionNumber

constexpr uint32_t kCreateAdoptionKitCommand = 20002;

// What the window procedure does with a tick of the frame timer.
void ShlTimerTick();
// Runs one frame for the reason.
void DoShlFrame(int reason);
// Carries out a pending shell action.
void DoPendingShellAction(int action);
