#pragma once
// SIGTERM and SIGINT as a descriptor the frame loop can sleep on. SDL turns them into its quit
// event only when its events are pumped, and a loop that sleeps in poll on the X connection
// pumps only when something arrives: a signal that came while a frame was being made would
// then wait for the next X event, which on a still window never comes. The handler installed
// here hands the signal on to the one it replaced (SDL's) and makes the descriptor readable.

namespace platform {

// Installs the handlers once per process, over whatever SDL put there, and gives the
// descriptor that turns readable when either signal arrives; -1 when no pipe could be made.
int QuitSignalDescriptor();

// True when a quit signal arrived since the last call; the descriptor is emptied.
bool TakeQuitSignal();

} // namespace platform
