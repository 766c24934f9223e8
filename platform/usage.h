// The terminal program's own options, which a user at a terminal tries
// first: "--help" (or "-h") and "--version".
//
// They count only as the first parameter.  There no date can begin with
// "-", so no run that showed texts before changes: "rv3 20.3. --help"
// still shows 20 March, and any other parameter that begins with "-" is
// still refused by the driver as an invalid parameter.  The Windows
// program has none of them; its command line is the driver's alone.
#pragma once

#include <string>

// The text that option asks for, Windows-1250 with LF line ends, or an
// empty text when option is none of the terminal program's options.
std::string OptionText(const std::string &option);
