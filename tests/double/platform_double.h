// The unit tests' platform: a scripted clock, command line, program path,
// answers and reminder file, and a transcript of every box and start.  It
// names program files as Windows does (RV4.EXE).
#pragma once

#include "../../platform/platform.h"

#include <string>
#include <vector>

struct BoxRecord {
  uint32_t owner;
  std::string caption;
  std::string text;
  unsigned style;
  bool usageError; // shown by ShowUsageError
};

struct StartRecord {
  std::string path;
  std::string paramText;
  std::vector<std::string> arguments;
  bool marked;
};

// What the next run sees.  ResetDouble() gives each its default, which
// platform_double.cpp lists.
extern DateWords DoubleDate;                      // the clock
extern std::vector<std::string> DoubleParameters; // the arguments after the name,
extern bool DoubleWholeLine;                      // or, when this is true,
extern std::string DoubleCommandText;             // a Windows command line
extern std::string DoubleProgramPath;             // the program's own path,
extern bool DoubleProgramPathFits;                // or none when this is false
extern uint32_t DoubleShellWindow;                // the desktop's, or 0
extern std::vector<int> DoubleAnswers;            // answers to boxes, in order;
                                                  // when used up: OK, or No
extern bool DoubleStartSucceeds;                  // StartProgram's result
extern bool DoubleHandedOver;                     // WasHandedOver's result
extern bool DoubleOpenSucceeds;                   // OpenAddress's result
extern bool DoubleFileExists;                     // the reminder file opens
extern std::string DoubleFileContent;             // the reminder file's bytes
extern unsigned long DoubleReadChunk;             // at most this many bytes a read
extern long DoubleFailAt;                         // -1, or the offset where a read
                                                  // fails with DoubleReadError
extern unsigned long DoubleReadError;             // a Windows error code

// What the run did.
extern std::vector<BoxRecord> DoubleBoxes;
extern std::vector<StartRecord> DoubleStarts;
extern std::vector<std::string> DoubleOpened; // addresses opened
extern std::string DoubleOpenedName;          // file name passed to open
extern bool DoubleFileOpen;                   // between open and close
extern unsigned long DoubleLargestRead;       // largest size asked of a read

void ResetDouble();

// Runs the driver afresh on the defaults with these parameters and a
// shell window; returns the boxes it showed.
std::vector<BoxRecord> RunWithParameters(const std::vector<std::string> &params,
                                         uint32_t shell = 0x5678);

// A file's lines as the reminder reading is to split them, written apart
// from it as the tests' reference: CR LF, LF or a lone CR end a line, the
// last needs none, and a Ctrl-Z at the start of a line ends the file.
std::vector<std::string> ReferenceLines(const std::string &file);

// Each line of a reminder file as a file of its own, which the reading
// is to show the same boxes for: in the file's form, behind its
// byte-order mark; a file without one gets an empty line first, so that
// a later line that begins with the bytes of a mark is not taken for one.
// UTF-16 lines are split at the units CR LF, LF and CR, and end at a
// Ctrl-Z unit at the start of a line; an odd last byte stays with the
// last line.
std::vector<std::string> ReferenceLineFiles(const std::string &file);

// Text written as UTF-16 by the compiler (u"..."), in the forms that a
// reminder file may come in; without byte-order mark.
std::string Utf8Of(const std::u16string &text);
std::string Utf16Of(const std::u16string &text, bool bigEndian);

// The boxes as readable lines, for failure messages and death tests.
std::string DoubleTranscript();
