// What the parts of a POSIX platform share: posix.cpp, the services every
// POSIX build uses alike (files, clock, processes); terminal.cpp, the
// standard output of the terminal it is started from; and the part that
// shows the boxes, terminal_boxes.cpp for the terminal program rv3 and
// gtk.cpp for the desktop program rv3-gtk.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Keeps the argument vector that main() was given, for CommandLine(), and
// takes the hand-over mark out of the environment (WasHandedOver()).
// Called first by the box part's PlatformStart().
void KeepArguments(int argc, char **argv);

// Writes size Windows-1250 bytes at data, which hold no line end, to out
// (standard output or standard error) in the terminal's character set,
// which the C and POSIX locales make UTF-8 (terminal.cpp).
void WriteRun(std::FILE *out, const char *data, size_t size);

// Writes text as a box shows it: up to a zero byte, with a carriage
// return (or CR LF) starting a new line, each line wrapped at width
// characters at its ordinary blanks, or as it is when width is 0
// (terminal.cpp).
void WriteText(std::FILE *out, const std::string &text, size_t width);

// Writes out what standard output holds, noting a failure for
// PlatformEnd() (terminal.cpp).
void FlushOutput();

// What the box part puts after the name of a program file ("rv4"), so
// that each build finds its own kind of edition: "" for the terminal's
// rv4, "-gtk" for the desktop's rv4-gtk.
extern const char ProgramFileSuffix[];
