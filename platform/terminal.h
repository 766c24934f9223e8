// What the terminal build offers beyond platform.h: its standard output,
// where it prints its boxes (terminal.cpp).  The terminal program's own
// options (app/options.h) print their texts through it.
#pragma once

#include <string>

// Prints Windows-1250 text on standard output in the terminal's character
// set, as the boxes are printed but with its lines as they are, never
// wrapped.  A failure to write is told once, at PlatformEnd() or
// EndProcess().
void PrintText(const std::string &text);
