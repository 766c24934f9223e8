// The Windows platform of RV3.EXE: each operation is one or two calls of
// the Win32 interface.  Paths and command lines go through the ANSI
// interface as the bytes the program holds; message boxes go through the
// Unicode one, their Windows-1250 text converted, since the ANSI
// interface reads bytes in the system's code page, which is 1250 only on
// a Czech (or other Central European) Windows.  A call that fails hands
// its failure back as platform.h says; none is retried and none is
// hidden.
#include "platform.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <objbase.h>
#include <shellapi.h>
#include <vector>

// The reminder file while it is open, and how much of it is left to read
// of the size it had when it was opened.
static HANDLE ReadHandle = INVALID_HANDLE_VALUE;
static ULONGLONG LeftToRead;
static bool HandedOver; // the mark found at the start

// Windows gives every program its command line as one string, read by
// CommandLine() below; argc and argv are the C runtime's cut of it.
void PlatformStart(int, char **) {
  char mark[2];
  HandedOver =
      GetEnvironmentVariableA(HandOverVariable, mark, sizeof mark) == 1 && mark[0] == '1';
  SetEnvironmentVariableA(HandOverVariable, NULL);
}

bool WasHandedOver() { return HandedOver; }

// Every box was shown, or failed where the user could see it.
int PlatformEnd() { return 0; }

DateWords LocalDate() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  DateWords date;
  date.year = now.wYear;
  date.month = now.wMonth;
  date.day = now.wDay;
  date.weekday = now.wDayOfWeek; // 0 = Sunday, as DateWords counts
  return date;
}

bool CommandLine(std::string &line, std::vector<std::string> &) {
  const char *text = GetCommandLineA();
  line = text != NULL ? text : "";
  return true;
}

bool ProgramPath(std::string &path) {
  char buffer[MaxPathLength + 1];
  DWORD length = GetModuleFileNameA(NULL, buffer, sizeof buffer);
  // A path that fills the buffer was cut (Windows XP neither terminates it
  // nor sets ERROR_INSUFFICIENT_BUFFER, later systems do both).
  if (length == 0 || length >= sizeof buffer)
    return false;
  path.assign(buffer, length);
  return true;
}

std::string ProgramFileName(const std::string &base) { return base + ".EXE"; }

uint32_t FindShellWindow() {
  HWND shell = FindWindowA("Progman", NULL);
  // A window handle is 32 bits wide even in a 64-bit process.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(shell));
}

// Windows-1250 text up to its first zero byte, if it has one, as the
// zero-terminated UTF-16 of the Unicode interface.
static std::vector<wchar_t> WideText(const std::string &text) {
  const int size = static_cast<int>(std::strlen(text.c_str()));
  std::vector<wchar_t> wide;
  int count = 0;
  if (size > 0) {
    count = MultiByteToWideChar(1250, 0, text.data(), size, NULL, 0);
    if (count > 0) {
      wide.resize(static_cast<size_t>(count));
      count = MultiByteToWideChar(1250, 0, text.data(), size, wide.data(), count);
    }
    // Windows without the code page's table (it can be left out of an
    // installation) fails the call; the program's own table serves then.
    if (count <= 0) {
      wide.resize(static_cast<size_t>(size));
      for (size_t i = 0; i < wide.size(); i++)
        wide[i] =
            static_cast<wchar_t>(UnicodeOfCp1250(static_cast<unsigned char>(text[i])));
    }
  }
  wide.push_back(L'\0');
  return wide;
}

int ShowBox(uint32_t owner, const std::string &text, const std::string &caption,
            unsigned style) {
  HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(owner));
  const std::vector<wchar_t> wideText = WideText(text), wideCaption = WideText(caption);
  // 0 when the box could not be shown, which is no answer the program
  // asks about.
  int answer = MessageBoxW(window, wideText.data(), wideCaption.data(), style);
  // Windows refuses a box whose owner is no window, as an "@" number of a
  // window that has closed may be: the user would see nothing.  Such a
  // box is shown without owner.  Windows returns 0 then, Wine -1.
  if (answer <= 0 && window != NULL && GetLastError() == ERROR_INVALID_WINDOW_HANDLE)
    answer = MessageBoxW(NULL, wideText.data(), wideCaption.data(), style);
  return answer;
}

void ShowUsageError(uint32_t owner, const std::string &text, const std::string &caption,
                    unsigned style) {
  ShowBox(owner, text, caption, style);
}

bool StartProgram(const std::string &path, const std::string &paramText,
                  const std::vector<std::string> &, bool marked) {
  // The path in double quotes, a blank and the parameters, even when there
  // are none: the system takes the program from the quoted first token.
  // CreateProcessA may write into the command line it is given.
  const std::string commandLine = "\"" + path + "\" " + paramText;
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  // The started program inherits the mark with this environment, which
  // keeps it no longer than the call: nothing else this run starts has it.
  if (marked && !SetEnvironmentVariableA(HandOverVariable, "1"))
    return false;
  const BOOL created =
      CreateProcessA(NULL,        // the program: the command line's first token
                     line.data(), // the command line
                     NULL, NULL,  // default security for process and thread
                     FALSE,       // no handles inherited
                     NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE,
                     NULL, // this environment
                     NULL, // this current directory
                     &startup, &process);
  SetEnvironmentVariableA(HandOverVariable, NULL);
  if (!created)
    return false;
  // The started program runs on its own; this run keeps nothing of it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool OpenAddress(const std::string &address) {
  // The shell may hand the address to a COM handler, which needs COM set
  // up on the calling thread; the shell works without it for most
  // handlers, so a failure here does not stop the attempt.
  HRESULT com = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  HINSTANCE result = ShellExecuteA(NULL,            // no owner window
                                   NULL,            // the default verb
                                   address.c_str(), // what to open
                                   NULL,            // no parameters
                                   NULL,            // no working directory
                                   SW_SHOWNORMAL);
  if (SUCCEEDED(com))
    CoUninitialize();
  // ShellExecute gives a value above 32 on success, an error code else.
  const intptr_t ShellExecuteFailed = 32;
  return reinterpret_cast<intptr_t>(result) > ShellExecuteFailed;
}

bool OpenSharedRead(const char *name) {
  // CreateFileA opens no directory without FILE_FLAG_BACKUP_SEMANTICS, and
  // a pipe or a device without waiting; those have no end to read to
  // (Wine opens a Unix pipe or /dev/zero as one), so only a file on a
  // disk is kept.
  HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION information;
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return false;
  }
  ReadHandle = file;
  LeftToRead = static_cast<ULONGLONG>(size.QuadPart);
  return true;
}

long ReadBytes(char *buffer, unsigned long size, unsigned long &error) {
  // What is written to the file while it is read is not read: a file
  // that grows as fast as it is read would have no end.
  if (size > LeftToRead)
    size = static_cast<unsigned long>(LeftToRead);
  if (size == 0)
    return 0;
  DWORD count = 0;
  if (!ReadFile(ReadHandle, buffer, size, &count, NULL)) {
    DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF)
      return 0;
    error = code;
    return -1;
  }
  LeftToRead -= count;
  return static_cast<long>(count);
}

void CloseFile() {
  if (ReadHandle != INVALID_HANDLE_VALUE)
    CloseHandle(ReadHandle);
  ReadHandle = INVALID_HANDLE_VALUE;
}

int CaptureTrace(uint32_t *frames, int max) {
  // Windows follows the chain of frame pointers, which is why RV3.EXE is
  // built with them.  Windows XP takes no more than 62 frames.
  const int Limit = 61;
  void *addresses[Limit + 1];
  if (max <= 0)
    return 0;
  DWORD wanted = static_cast<DWORD>(max < Limit ? max : Limit) + 1;
  int found = RtlCaptureStackBackTrace(0, wanted, addresses, NULL);
  // Windows puts the return address into this function first, Wine the
  // one into the caller: the trace begins at the latter either way.  When
  // the chain does not reach it, that address alone is the trace.
  void *caller = __builtin_return_address(0);
  int first = 0;
  while (first < found && addresses[first] != caller)
    first++;
  if (first == found) {
    frames[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(caller));
    return 1;
  }
  // The chain ends at a zero return address (Wine's thread start has one).
  int stored = 0;
  for (int i = first; i < found && stored < max && addresses[i] != NULL; i++)
    frames[stored++] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(addresses[i]));
  return stored;
}

void EndProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

// An exception that nothing catches (the program throws none; memory that
// runs out would) ends the program through abort(), with the C runtime's
// box.  The C++ runtime's own handler would first write the exception's
// name to standard error, which a GUI program has not, and it brings the
// C++ name demangler along, some 46 KB of the program's file.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
} // namespace __gnu_cxx
