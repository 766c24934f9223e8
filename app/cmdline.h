// The program's parameters, from the command line the system hands over
// (CommandLine() of platform.h), by the program's own rules: Windows
// gives one string, which the program cuts itself rather than by the C
// runtime's rules, so that quotes and blanks mean the same wherever it
// runs.
#pragma once

#include <string>
#include <vector>

// The longest parameter token the program takes; longer ones are cut.
const size_t MaxTokenLength = 254;

// Cuts a command line into tokens, the program name first: tokens end at
// blanks, tabs and carriage returns (a line feed is an ordinary
// character); one that begins with a double or a single quote runs to the
// next such quote (or the end of the line), the quotes not included, and
// the next token begins right after it.  A quote inside a token that did
// not begin with one is an ordinary character; there is no escape
// character.  Each token is cut to MaxTokenLength.
std::vector<std::string> SplitCommandLine(const std::string &line);

// The parameter tokens after the program name, in order, in Windows-1250
// and each cut to MaxTokenLength: the command line's tokens after the
// first, or the arguments as the system gave them, turned from UTF-8
// into the code page (what it lacks becomes "?").
std::vector<std::string> CommandParameters();
