// The operating-system services the program uses, and nothing more.
//
// The program's logic calls only these functions.  Three implementations
// exist and the build picks one at link time: win32.cpp for RV3.EXE,
// posix.cpp for the terminal program rv3, and the unit tests' double.
// No function throws; failures come back as return values.
#pragma once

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

// How the system names the edition programs beside this one: the
// edition of year y is the prefix, y - 2000 and the suffix (RV4.EXE,
// RV27.EXE on Windows; rv4, rv27 on a terminal), that of 2001 the prefix
// and the suffix alone (RV.EXE, rv).  Literals, so that they join.
#ifdef _WIN32
#define EDITION_FILE_PREFIX "RV"
#define EDITION_FILE_SUFFIX ".EXE"
#else
#define EDITION_FILE_PREFIX "rv"
#define EDITION_FILE_SUFFIX ""
#endif

// The longest parameter token and program path the program takes.
const unsigned MaxTokenLength = 254;
const unsigned MaxPathLength = 254;

// Called first by main(); the terminal build keeps argc/argv for
// CommandParameters(), the Windows build reads its own command line.
void PlatformStart(int argc, char **argv);

// Called last by main(), when the run has ended: the exit status.  0, but
// in the terminal build a failure to write a box to standard output
// (a full disk, a closed output), which it then tells on standard error.
int PlatformEnd();

// The local date and weekday.
DateWords LocalDate();

// The parameter tokens after the program name, in order, each cut to
// MaxTokenLength characters.
std::vector<std::string> CommandParameters();

// The full path of the running program file.  False when there is none or
// it does not fit MaxPathLength: a cut path could name another program.
bool ProgramPath(std::string &path);

// The desktop shell window (class "Progman"), or 0.
uint32_t FindShellWindow();

// One modal message box; owner 0 means none.  Text and caption are
// Windows-1250 bytes, shown as their characters whatever code page the
// system uses.  Returns the button pressed (AnswerYes for Yes).
int ShowBox(uint32_t owner, const std::string &text, const std::string &caption,
            unsigned style);

// Starts a program without waiting for it.  commandLine is the whole
// Windows command line, the program's quoted path first; path is that
// program file alone, for platforms that start programs by file and
// argument vector.  True when the process was created.
bool StartProgram(const std::string &path, const std::string &commandLine);

// Opens a web address through the desktop.  Returns a value above
// OpenAddressFailed on success and one of OpenAddressFailed or less on
// failure, as ShellExecute does; a platform that is not Windows gives
// OpenAddressDone, or ErrorFileNotFound when it has no program to open it.
const intptr_t OpenAddressFailed = 32; // this and less: failures
const intptr_t OpenAddressDone = 42;   // a success, as ShellExecute may give
intptr_t OpenAddress(const std::string &address);

// The one file the program reads: opened for reading, sharing reading but
// not writing with other programs.  False when it cannot be opened, and
// for a directory, which Windows does not open as a file.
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
// the end of the file, or -1 on a read error with its Windows error code
// in error.
long ReadBytes(char *buffer, unsigned long size, unsigned long &error);

void CloseFile();

// Return addresses of the calling function and its callers, innermost
// first, each cut to 32 bits.  Returns how many were stored.
int CaptureTrace(uint32_t *frames, int max);

// Ends the process at once with the given status; open files are left for
// the system to close.
[[noreturn]] void EndProcess(int status);

// Cuts a command line into tokens, the program name first: tokens end at
// blanks, tabs and carriage returns; one that begins with a double or a
// single quote runs to the next such quote (or the end of the line), the
// quotes not included, and the next token begins right after it.  There
// is no escape character.  Each token is cut to MaxTokenLength.
std::vector<std::string> SplitCommandLine(const std::string &line);
