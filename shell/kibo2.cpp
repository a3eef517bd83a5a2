/*
 * Hands the process arguments to KiboMain and returns its exit code.
 */
#include "shell/WinMain32.h"

int main(int argc, char** argv) {
    return KiboMain(argc, argv);
}
