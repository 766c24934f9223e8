// What a POSIX build offers beyond platform.h: the standard output of the
// terminal it is started from (terminal.cpp), where the terminal program
// prints its boxes.  The programs' own options (app/options.h) print their
// texts through it, on the desktop too.
#pragma once

#include <string>

// Prints Windows-1250 text on standard output in the terminal's character
// set, as the boxes are printed but with its lines as they are, never
// wrapped.  A failure to write is told once, at PlatformEnd() or
// EndProcess().
void PrintText(const std::string &text);
