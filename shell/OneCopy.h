#pragma once
// One copy of the program per user: a second start asks the running copy to come to the
// front and ends; the running copy listens for that one request and nothing else.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class SingleInstance;
class MessageQueue;
} // namespace platform

// True when another copy runs; it has then been asked to come to the front (when it
// listened within 50 tries of 100 ms).
bool IsACopyOfKiboIIAlreadyRunning(const platform::SingleInstance& instance);

// The request a second copy sends: the come-to-the-front message as three little-endian
// 32-bit words (message, wparam, lparam).
std::vector<uint8_t> BringToFrontRequest();

// Listens for second copies on the main window's queue: the exact request posts the
// come-to-the-front message; anything else is dropped with a trace line.
void ListenForSecondCopies(platform::SingleInstance& instance, platform::MessageQueue& queue);
void StopListeningForSecondCopies(platform::SingleInstance& instance,
                                  platform::MessageQueue& queue);
