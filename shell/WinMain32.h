#pragma once
// The program's entry: the roots, one copy per user, then the run. Returns the process exit
// code.

#include "platform/MainWindow.h"

int KiboMain(int argc, char** argv);
// The same with the main window made by makeWindow (tests give a fake one).
int KiboMain(int argc, char** argv, const platform::MainWindowMaker& makeWindow);
