// What the two halves of a POSIX platform share: posix.cpp, the services
// every POSIX build uses alike (files, clock, processes), and the half
// that shows the boxes (terminal.cpp for the terminal program).
#pragma once

// Keeps the argument vector that main() was given, for CommandLine(), and
// takes the hand-over mark out of the environment (WasHandedOver()).
// Called first by the box half's PlatformStart().
void KeepArguments(int argc, char **argv);
