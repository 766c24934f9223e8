// The Linux programs' own options, which a user at a terminal tries
// first: "--help" (or "-h") and "--version".
//
// They count only as the first parameter, where no date begins with "-":
// "rv3 20.3. --help" shows 20 March, and any other parameter that begins
// with "-" is refused by the driver as an invalid parameter.  The Windows
// program has none of them, and its command line is the driver's alone:
// this file is built into the Linux programs only, terminal and desktop,
// whose main() (posix_main.cpp) prints the text through the platform.
#pragma once

#include <string>

// The text that option asks for, Windows-1250 with LF line ends, or an
// empty text when option is none of the program's options.
std::string OptionText(const std::string &option);
