#pragma once
// The program's entry: start-up, the run and shut-down. Returns the process exit code.

int KiboMain(int argc, char** argv);
