// The operating-system services the program uses, and nothing more.
//
// The program's logic calls only these functions, and this layer knows
// none of its rules: it includes nothing outside platform/.  The build
// picks one implementation at link time: win32.cpp for RV3.EXE;
// posix.cpp (files, clock, processes) with terminal.cpp (standard output)
// and terminal_boxes.cpp (boxes printed) for the terminal program rv3, or
// with gtk.cpp (boxes as GTK dialogs) for the desktop program rv3-gtk;
// the unit tests' double.  No function
// throws; failures come back as return values, in the Windows codes
// below whatever the system.
#pragma once

#include "cp1250_table.h"

#include <cstdint>
#include <string>
#include <vector>

// A date as the clock gives it, or as a date parameter overwrote it.
struct DateWords {
  uint16_t year;
  uint16_t month;   // 1-12 from the clock
  uint16_t day;     // 1-31 from the clock
  uint16_t weekday; // 0 = Sunday ... 6 = Saturday
};

// Message box styles and their answers, with the values of the Windows
// API, which the portable code uses as they are.
const unsigned BoxOk = 0x00;            // MB_OK
const unsigned BoxExclamation = 0x30;   // MB_OK | MB_ICONEXCLAMATION
const unsigned BoxQuestionYesNo = 0x24; // MB_YESNO | MB_ICONQUESTION
const int AnswerOk = 1;                 // IDOK
const int AnswerYes = 6;                // IDYES
const int AnswerNo = 7;                 // IDNO

// The longest program path the program takes.
const unsigned MaxPathLength = 254;

// Called first by main(); the terminal build keeps argc/argv for
// CommandLine(), the Windows build reads its own command line.  Both take
// the hand-over mark (WasHandedOver()) out of the environment.
void PlatformStart(int argc, char **argv);

// Called last by main(), when the run has ended: the exit status.  0, but
// in the terminal build a failure to write to standard output (a full
// disk, a closed output), which it then tells on standard error.
int PlatformEnd();

// The local date and weekday.
DateWords LocalDate();

// The command line as the system hands it over.  Windows gives a program
// one string, the program's name first, which the program cuts into
// parameters by its own rules: then line holds it and the result is
// true.  A POSIX system gives the argument vector, already cut: then
// arguments holds the arguments after the program's name, whole, in
// UTF-8 whatever the locale's character set, and the result is false.
bool CommandLine(std::string &line, std::vector<std::string> &arguments);

// The full path of the running program file.  False when there is none or
// it does not fit MaxPathLength: a cut path could name another program.
bool ProgramPath(std::string &path);

// The name under which this system keeps the program file of base name
// base ("RV4"): "RV4.EXE" on Windows, "rv4" on a POSIX system's terminal,
// "rv4-gtk" on its desktop.
std::string ProgramFileName(const std::string &base);

// The desktop shell window (class "Progman"), or 0 where there is none.
uint32_t FindShellWindow();

// One modal message box; owner 0 means none.  Text and caption are
// Windows-1250 bytes, shown as their characters (cp1250_table.h) whatever
// code page the system uses, up to a zero byte.  Returns the button
// pressed (AnswerYes for Yes).
int ShowBox(uint32_t owner, const std::string &text, const std::string &caption,
            unsigned style);

// A box as ShowBox shows it, that tells the user the program was started
// with parameters it does not take.  Windows shows it like any other
// box; a terminal writes it on standard error, where a tool's complaint
// about its parameters goes.  The exit status is the caller's to choose.
void ShowUsageError(uint32_t owner, const std::string &text, const std::string &caption,
                    unsigned style);

// Hands the run over to the program file at path: another edition.  It
// is given the parameters of this run, paramText on Windows, and, when
// marked, a mark that its WasHandedOver() finds; no parameter shows the
// mark.  Windows starts it with the command line of the path in double
// quotes, one blank and paramText, and does not wait for it: true when
// the process was created.  A POSIX system replaces this process with it,
// no shell between, so that its output, its errors and its exit status
// are the run's; standard output is flushed first.  Its argument vector
// is the arguments that this process was given, as it got them (their
// reading in Windows-1250 may have lost characters), unless arguments,
// the run's parameters, is empty: then it has none.  Only a failure
// returns there, false.
bool StartProgram(const std::string &path, const std::string &paramText,
                  const std::vector<std::string> &arguments, bool marked);

// The environment variable that carries the mark, "1" when set.
const char HandOverVariable[] = "RANOVKA_HANDED_OVER";

// Whether this run was started by StartProgram() with its mark.  The mark
// is taken out of the environment when the platform starts, so that no
// program that this run starts inherits it.
bool WasHandedOver();

// Opens a web address through the desktop.  True when the system took it
// (the shell found a program for it, or the opener was started).
bool OpenAddress(const std::string &address);

// The one file the program reads: opened for reading, sharing reading but
// not writing with other programs.  Only a regular file is opened, never
// a directory, a device or a pipe, and the opening does not wait (for a
// pipe's writer, say): anything else counts as no file.  False when
// there is none.  The file is read up to the size it had when it was
// opened, even when it grows while it is read.  A POSIX system looks in
// the current folder and, when that holds no regular file of the name, in
// the user's folder for the program, $XDG_CONFIG_HOME/ranovka
// (~/.config/ranovka).
bool OpenSharedRead(const char *name);

// Windows error codes (winerror.h) that the program tells apart.  The
// logic sees a system's failures in these alone: the terminal build turns
// errno into the Windows code that stands for it (posix_errors.h).
const unsigned long ErrorFileNotFound = 2;      // ERROR_FILE_NOT_FOUND
const unsigned long ErrorAccessDenied = 5;      // ERROR_ACCESS_DENIED
const unsigned long ErrorWriteProtect = 19;     // ERROR_WRITE_PROTECT, first disk error
const unsigned long ErrorGenFailure = 31;       // ERROR_GEN_FAILURE, the last one
const unsigned long ErrorSharingViolation = 32; // ERROR_SHARING_VIOLATION

// Reads up to size bytes of the open file.  Returns the count read, 0 at
// the end of the file (or of the size it had when opened), or -1 on a
// read error with its Windows error code in error.
long ReadBytes(char *buffer, unsigned long size, unsigned long &error);

void CloseFile();

// Return addresses of the calling function and its callers, innermost
// first, each cut to 32 bits.  Returns how many were stored.
int CaptureTrace(uint32_t *frames, int max);

// Ends the process at once with the given status; open files are left for
// the system to close.
[[noreturn]] void EndProcess(int status);
