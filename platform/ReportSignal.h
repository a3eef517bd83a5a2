#pragma once
// SIGUSR1 asks the running program where its pets are: the next frame writes their places
// into the behaviour trace. Scripts that drive the program from outside take a pet up at the
// place it gives, not where a screenshot seemed to show one: a pet walks on between the
// picture and the press, and a toy it pushed looks like a pet in a picture.

namespace platform {

// Installs the handler once per process. Before it, the signal ends the program.
void WatchReportSignal();

// True when the signal arrived since the last call.
bool TakeReportRequest();

} // namespace platform
