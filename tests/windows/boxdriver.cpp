// boxdriver: runs one program as a user would, reads each message box it
// shows and presses the button it is told to, and reports what it saw.
// It runs under Wine for the end-to-end tests of RV3.EXE.
//
// Usage: boxdriver [OPTION...] -c COMMAND-FILE
//
//   -c FILE      the program's whole command line, the bytes of FILE as
//                they stand (ANSI code page, no line end)
//   -d DIR       the program's working directory (default: the driver's)
//   -t SECONDS   time limit of the whole run (default 30)
//   -a ANSWERS   the buttons to press, one per box in order, separated by
//                commas: OK, Yes, No; boxes past the list get OK
//   -owner       makes a top-level window and puts the low 16 bits of its
//                handle, in decimal, for each "{owner}" of the command line
//   -progman     makes a hidden top-level window of class "Progman", the
//                class of the desktop shell window, unless one exists
//   -lock FILE   holds FILE open for writing while the program runs
//   -probe FILE  tries to open FILE for reading and for writing, sharing
//                both, while each box is shown
//   -follow      once the program has ended, waits for a program that it
//                started and drives that one's boxes too
//   -gate N FILE before answering box N, makes FILE and waits until
//                something else removes it: the test changes what it will
//                while the program waits on that box
//
// or: boxdriver -hold [-t SECONDS]
//
//   runs no program, but stays until it is ended or the time limit has
//   passed, a user of the desktop: Wine ends the desktop a second after
//   its last user, and the next program to start then waits for it.
//
// The report goes to standard output in UTF-8, one "name: value" line
// each, carriage return, line feed, tab and backslash written as \r, \n,
// \t and \\, other control characters as \xNN:
//
//   window: NUMBER           (with -owner: what "{owner}" became)
//   box: 1
//   owner: window            (or progman, none, or the handle 0x........)
//   caption: CAPTION
//   text: TEXT
//   icon: none               (or hand, question, exclamation, asterisk,
//                             unknown)
//   buttons: OK              (or "Yes No", ...)
//   probe: read ok, write error 32     (with -probe)
//   answer: OK
//   ...
//   exit: STATUS
//   started: NAME            (with -follow: the program it started, its
//   box: ...                  file name; its boxes, numbered on, and its
//   exit: STATUS              exit status; "started: none" if none came)
//
// The owner is the box's owner window, named by the low 16 bits of its
// handle, which is all a 16-bit handle number keeps.  The icon is told
// by its pixels on the screen, compared with the system's icons.
//
// Returns 0 when the program ended by itself.  A program still running
// at the time limit is ended, "timeout: SECONDS" is reported and the
// driver returns 2; a box without the button it is to press is reported
// as "error: ...", the program is ended and the driver returns 3.  Any
// other failure, reported on standard error, returns 1 and ends the
// program if it had been started.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <tlhelp32.h>
#include <vector>

#include "findbox.h"

// How long -follow waits for the started program to appear.
const DWORD FollowMillis = 10000;

// The static control that holds a message box's text.
const int BoxTextId = 0xFFFF;

struct Button {
  int id;
  const char *name;
};

// In the order in which a message box shows them.
const Button Buttons[] = {
    {IDOK, "OK"},         {IDYES, "Yes"},      {IDNO, "No"},
    {IDABORT, "Abort"},   {IDRETRY, "Retry"},  {IDIGNORE, "Ignore"},
    {IDCANCEL, "Cancel"}, {IDTRYAGAIN, "Try"}, {IDCONTINUE, "Continue"}};

struct SystemIcon {
  LPCSTR id;
  const char *name;
};

const SystemIcon SystemIcons[] = {{IDI_HAND, "hand"},
                                  {IDI_QUESTION, "question"},
                                  {IDI_EXCLAMATION, "exclamation"},
                                  {IDI_ASTERISK, "asterisk"}};

// A reply to a sent message may take this long; a box that does not
// answer in time is stuck.
const UINT ReplyMillis = 5000;

// How long a box may take to paint its icon.
const DWORD PaintMillis = 3000;

static HANDLE Program = NULL; // the started program, ended on a failure
static DWORD Started;         // tick count at the start
static DWORD Allowed;         // milliseconds the run may take

static void EndProgram() {
  if (Program == NULL)
    return;
  if (TerminateProcess(Program, 255))
    WaitForSingleObject(Program, 5000);
  CloseHandle(Program);
  Program = NULL;
}

[[noreturn]] static void Fail(const char *what) {
  DWORD error = GetLastError();
  std::fprintf(stderr, "boxdriver: %s (error %lu)\n", what,
               static_cast<unsigned long>(error));
  EndProgram();
  std::exit(1);
}

[[noreturn]] static void Usage(const char *why) {
  std::fprintf(stderr,
               "boxdriver: %s\nusage: boxdriver [-d DIR] [-t SECONDS] [-a "
               "ANSWERS] [-owner] [-progman] [-lock FILE] [-probe FILE] [-follow] "
               "[-gate N FILE] -c COMMAND-FILE\n       boxdriver -hold [-t SECONDS]\n",
               why);
  std::exit(1);
}

static void Report(const char *name, const std::string &value) {
  std::string line = name;
  line += ": ";
  for (unsigned char c : value) {
    if (c == '\r')
      line += "\\r";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\t')
      line += "\\t";
    else if (c == '\\')
      line += "\\\\";
    else if (c < 0x20 || c == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      line += code;
    } else
      line += static_cast<char>(c);
  }
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
      std::fflush(stdout) != 0)
    Fail("cannot write the report");
}

static std::string Utf8(const std::wstring &text) {
  if (text.empty())
    return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                 NULL, 0, NULL, NULL);
  if (size <= 0)
    Fail("WideCharToMultiByte");
  std::string bytes(static_cast<size_t>(size), '\0');
  if (WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                          &bytes[0], size, NULL, NULL) != size)
    Fail("WideCharToMultiByte");
  return bytes;
}

static bool TimeLeft() { return GetTickCount() - Started <= Allowed; }

// Handles the messages of the driver's own windows.  They must be
// handled: a box owned by one of them disables it, which waits for the
// window's thread, this one.
static void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Waits for the program's end or for a message, at most millis.  True
// when the program has ended.
static bool WaitAWhile(DWORD millis) {
  DWORD woke = MsgWaitForMultipleObjects(1, &Program, FALSE, millis, QS_ALLINPUT);
  if (woke == WAIT_FAILED)
    Fail("MsgWaitForMultipleObjects");
  PumpMessages();
  return woke == WAIT_OBJECT_0;
}

static std::wstring WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, ReplyMillis,
                           &length))
    Fail("WM_GETTEXTLENGTH");
  std::vector<wchar_t> buffer(length + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1,
                           reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG,
                           ReplyMillis, &got))
    Fail("WM_GETTEXT");
  return std::wstring(buffer.data(), got <= length ? got : length);
}

static BOOL CALLBACK CheckIconControl(HWND control, LPARAM data) {
  char name[16];
  LONG style = GetWindowLongA(control, GWL_STYLE);
  if (GetClassNameA(control, name, sizeof name) > 0 && lstrcmpiA(name, "Static") == 0 &&
      (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(control)) {
    *reinterpret_cast<HWND *>(data) = control;
    return FALSE;
  }
  return TRUE;
}

// The pixels of a bitmap that no device context holds, 32 bits each as
// 0x00RRGGBB, top row first.
static std::vector<DWORD> BitmapPixels(HBITMAP bitmap, int width, int height) {
  HDC screen = GetDC(NULL);
  if (screen == NULL)
    Fail("GetDC");
  BITMAPINFO info;
  ZeroMemory(&info, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
  if (GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS) !=
      height)
    Fail("GetDIBits");
  ReleaseDC(NULL, screen);
  // The fourth byte is left over from drawing, not a colour.
  for (DWORD &pixel : pixels)
    pixel &= 0xFFFFFF;
  return pixels;
}

// Either copies a rectangle of the screen (icon NULL) or draws a system
// icon as a static control does, on the given background colour.
static std::vector<DWORD> Pixels(const RECT &place, HICON icon, COLORREF background) {
  int width = place.right - place.left, height = place.bottom - place.top;
  HDC screen = GetDC(NULL);
  if (screen == NULL)
    Fail("GetDC");
  HDC memory = CreateCompatibleDC(screen);
  if (memory == NULL)
    Fail("CreateCompatibleDC");
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  if (bitmap == NULL)
    Fail("CreateCompatibleBitmap");
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (old == NULL)
    Fail("SelectObject");
  if (icon == NULL) {
    if (!BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY))
      Fail("BitBlt");
  } else {
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, width, height};
    if (brush == NULL || !FillRect(memory, &all, brush) ||
        !DrawIconEx(memory, 0, 0, icon, width, height, 0, NULL, DI_NORMAL))
      Fail("drawing an icon");
    DeleteObject(brush);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(NULL, screen);
  std::vector<DWORD> pixels = BitmapPixels(bitmap, width, height);
  DeleteObject(bitmap);
  return pixels;
}

// The icon of a box, told by its pixels: the icon handle belongs to the
// other process, which is all that Wine lets it be used in.  A box that
// has just appeared may not have painted yet, so the screen is read
// again until it matches an icon or PaintMillis have passed.
static std::string IconName(HWND box) {
  HWND control = NULL;
  EnumChildWindows(box, CheckIconControl, reinterpret_cast<LPARAM>(&control));
  if (control == NULL)
    return "none";
  DWORD_PTR icon = 0;
  if (!SendMessageTimeoutW(control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, ReplyMillis,
                           &icon))
    Fail("STM_GETICON");
  if (icon == 0)
    return "none";
  RECT place;
  if (!GetWindowRect(control, &place))
    Fail("GetWindowRect");
  if (place.right <= place.left || place.bottom <= place.top)
    return "none";
  DWORD since = GetTickCount();
  for (;;) {
    std::vector<DWORD> shown = Pixels(place, NULL, 0);
    // The corner is background in every system icon.  COLORREF is
    // 0x00BBGGRR.
    DWORD corner = shown[0];
    COLORREF background = RGB((corner >> 16) & 0xFF, (corner >> 8) & 0xFF, corner & 0xFF);
    for (const SystemIcon &candidate : SystemIcons) {
      HICON icon = LoadIconA(NULL, candidate.id);
      if (icon == NULL)
        Fail("LoadIconA");
      if (Pixels(place, icon, background) == shown)
        return candidate.name;
    }
    if (GetTickCount() - since > PaintMillis || !TimeLeft())
      return "unknown";
    WaitAWhile(50);
  }
}

static std::string OwnerName(HWND box, HWND ownWindow) {
  HWND owner = GetWindow(box, GW_OWNER);
  if (owner == NULL)
    return "none";
  uintptr_t low = reinterpret_cast<uintptr_t>(owner) & 0xFFFF;
  if (ownWindow != NULL && low == (reinterpret_cast<uintptr_t>(ownWindow) & 0xFFFF))
    return "window";
  HWND shell = FindWindowA("Progman", NULL);
  if (shell != NULL && low == (reinterpret_cast<uintptr_t>(shell) & 0xFFFF))
    return "progman";
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lX",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(owner)));
  return number;
}

// "ok", or "error" and the system's error code.
static std::string TryOpen(const char *file, DWORD access) {
  HANDLE handle = CreateFileA(file, access, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (handle == INVALID_HANDLE_VALUE)
    return "error " + std::to_string(GetLastError());
  CloseHandle(handle);
  return "ok";
}

static HWND MakeWindow(const char *className, const char *title, DWORD style) {
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(NULL);
  windowClass.lpszClassName = className;
  if (RegisterClassA(&windowClass) == 0)
    Fail("RegisterClassA");
  // Not shown, so that it covers no box on the screen; as large as the
  // screen, as the desktop shell window is, so that a box centred on it
  // lies on the screen.
  HWND window = CreateWindowExA(
      0, className, title, style, 0, 0, GetSystemMetrics(SM_CXSCREEN),
      GetSystemMetrics(SM_CYSCREEN), NULL, NULL, windowClass.hInstance, NULL);
  if (window == NULL)
    Fail("CreateWindowExA");
  return window;
}

static std::string ReadCommandFile(const char *file) {
  HANDLE handle = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
  if (handle == INVALID_HANDLE_VALUE)
    Fail("cannot open the command file");
  std::string line;
  char buffer[4096];
  DWORD got = 0;
  do {
    if (!ReadFile(handle, buffer, sizeof buffer, &got, NULL))
      Fail("cannot read the command file");
    line.append(buffer, got);
  } while (got > 0);
  CloseHandle(handle);
  return line;
}

static int ButtonId(const std::string &name) {
  for (const Button &button : Buttons)
    if (name == button.name)
      return button.id;
  return 0;
}

// Reads and answers the boxes of the process until it has ended; boxes
// counts them on from earlier programs.  0, or the driver's status after
// a time-out (2) or a box without the button to press (3).
// The -gate option: the box it holds, and the file that holds it.
static size_t GateBox;
static const char *GateFile = NULL;

// Makes GateFile and waits, as long as the time limit allows, until it is
// gone.  False when the time ran out.
static bool PassGate() {
  HANDLE gate = CreateFileA(GateFile, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (gate == INVALID_HANDLE_VALUE)
    Fail("cannot make the gate file");
  CloseHandle(gate);
  while (GetFileAttributesA(GateFile) != INVALID_FILE_ATTRIBUTES)
    if (!TimeLeft() || WaitAWhile(10))
      return TimeLeft();
  return true;
}

static int DriveBoxes(DWORD processId, HWND ownWindow, const std::vector<int> &answers,
                      const char *probeFile, long seconds, size_t &boxes) {
  for (;;) {
    if (!TimeLeft()) {
      EndProgram();
      Report("timeout", std::to_string(seconds));
      return 2;
    }
    HWND box = FindBox(processId);
    if (box == NULL) {
      if (WaitAWhile(20))
        break;
      continue;
    }
    boxes++;
    Report("box", std::to_string(boxes));
    Report("owner", OwnerName(box, ownWindow));
    Report("caption", Utf8(WindowText(box)));
    HWND textControl = GetDlgItem(box, BoxTextId);
    Report("text", textControl != NULL ? Utf8(WindowText(textControl)) : "");
    Report("icon", IconName(box));
    std::string names;
    for (const Button &button : Buttons) {
      HWND control = GetDlgItem(box, button.id);
      if (control == NULL || !IsWindowVisible(control))
        continue;
      if (!names.empty())
        names += ' ';
      names += button.name;
    }
    Report("buttons", names);
    if (probeFile != NULL)
      Report("probe", "read " + TryOpen(probeFile, GENERIC_READ) + ", write " +
                          TryOpen(probeFile, GENERIC_WRITE));

    if (GateFile != NULL && boxes == GateBox && !PassGate()) {
      EndProgram();
      Report("timeout", std::to_string(seconds));
      return 2;
    }
    int answer = boxes <= answers.size() ? answers[boxes - 1] : IDOK;
    HWND button = GetDlgItem(box, answer);
    const char *answerName = "";
    for (const Button &known : Buttons)
      if (known.id == answer)
        answerName = known.name;
    if (button == NULL || !IsWindowVisible(button)) {
      Report("error", std::string("the box has no button ") + answerName);
      EndProgram();
      return 3;
    }
    Report("answer", answerName);
    // As if the button were clicked: the box ends with that answer.
    if (!PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button)))
      Fail("PostMessageA");
    // The next search must not meet this box again.
    while (IsWindow(box) && TimeLeft())
      WaitAWhile(10);
  }

  return 0;
}

// A process that the process parent started and that still runs, and its
// file name; 0 when there is none.
static DWORD StartedBy(DWORD parent, std::string &name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    Fail("CreateToolhelp32Snapshot");
  PROCESSENTRY32 entry;
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
       more = Process32Next(snapshot, &entry)) {
    if (entry.th32ParentProcessID == parent && entry.th32ProcessID != parent) {
      found = entry.th32ProcessID;
      name = entry.szExeFile;
    }
  }
  CloseHandle(snapshot);
  return found;
}

int main(int argc, char **argv) {
  if (_setmode(_fileno(stdout), _O_BINARY) == -1)
    Fail("_setmode");

  const char *commandFile = NULL, *directory = NULL, *lockFile = NULL, *probeFile = NULL;
  long seconds = 30;
  bool makeOwner = false, makeShell = false, hold = false, follow = false;
  std::vector<int> answers;
  for (int i = 1; i < argc; i++) {
    std::string option = argv[i];
    if (option == "-owner") {
      makeOwner = true;
      continue;
    }
    if (option == "-progman") {
      makeShell = true;
      continue;
    }
    if (option == "-hold") {
      hold = true;
      continue;
    }
    if (option == "-follow") {
      follow = true;
      continue;
    }
    if (i + 1 == argc)
      Usage("an option lacks its value");
    const char *value = argv[++i];
    if (option == "-c")
      commandFile = value;
    else if (option == "-d")
      directory = value;
    else if (option == "-lock")
      lockFile = value;
    else if (option == "-probe")
      probeFile = value;
    else if (option == "-gate") {
      char *end = NULL;
      long box = std::strtol(value, &end, 10);
      if (*end != '\0' || box <= 0 || i + 1 == argc)
        Usage("-gate takes a box number and a file");
      GateBox = static_cast<size_t>(box);
      GateFile = argv[++i];
    } else if (option == "-t") {
      char *end = NULL;
      seconds = std::strtol(value, &end, 10);
      if (*end != '\0' || seconds <= 0 || seconds > 3600)
        Usage("the time limit is not a number of seconds");
    } else if (option == "-a") {
      std::string list = value;
      size_t start = 0;
      for (;;) {
        size_t comma = list.find(',', start);
        int id = ButtonId(list.substr(start, comma - start));
        if (id == 0)
          Usage("an answer names no button (OK, Yes, No, ...)");
        answers.push_back(id);
        if (comma == std::string::npos)
          break;
        start = comma + 1;
      }
    } else
      Usage("unknown option");
  }
  Started = GetTickCount();
  Allowed = static_cast<DWORD>(seconds) * 1000;
  if (hold) {
    // The window makes the process a user of the desktop.
    MakeWindow("BoxDriverHold", "Hold", WS_POPUP);
    while (TimeLeft()) {
      if (MsgWaitForMultipleObjects(0, NULL, FALSE, 1000, QS_ALLINPUT) == WAIT_FAILED)
        Fail("MsgWaitForMultipleObjects");
      PumpMessages();
    }
    return 0;
  }
  if (commandFile == NULL)
    Usage("no command file");

  std::string line = ReadCommandFile(commandFile);
  HWND ownWindow = NULL;
  if (makeOwner) {
    ownWindow = MakeWindow("BoxDriverOwner", "Owner", WS_OVERLAPPEDWINDOW);
    std::string number = std::to_string(reinterpret_cast<uintptr_t>(ownWindow) & 0xFFFF);
    for (size_t at; (at = line.find("{owner}")) != std::string::npos;)
      line.replace(at, 7, number);
    Report("window", number);
  }
  if (line.find("{owner}") != std::string::npos)
    Usage("the command line names {owner}, but -owner is not given");
  if (makeShell) {
    if (FindWindowA("Progman", NULL) != NULL)
      std::fprintf(stderr, "boxdriver: a Progman window exists already\n");
    else
      MakeWindow("Progman", "Program Manager", WS_POPUP);
  }

  HANDLE lock = INVALID_HANDLE_VALUE;
  if (lockFile != NULL) {
    lock = CreateFileA(lockFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (lock == INVALID_HANDLE_VALUE)
      Fail("cannot open the file to hold for writing");
  }

  std::vector<char> writable(line.begin(), line.end());
  writable.push_back('\0');
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  Started = GetTickCount();
  if (!CreateProcessA(NULL, writable.data(), NULL, NULL, FALSE, 0, NULL, directory,
                      &startup, &process))
    Fail("cannot start the program");
  Program = process.hProcess;
  CloseHandle(process.hThread);

  size_t boxes = 0;
  int result =
      DriveBoxes(process.dwProcessId, ownWindow, answers, probeFile, seconds, boxes);
  if (result != 0)
    return result;
  DWORD status = 0;
  if (!GetExitCodeProcess(Program, &status))
    Fail("GetExitCodeProcess");
  CloseHandle(Program);
  Program = NULL;
  if (lock != INVALID_HANDLE_VALUE)
    CloseHandle(lock);
  Report("exit", std::to_string(status));
  if (!follow)
    return 0;

  // The program it started may take a moment to show up in the list; a
  // program that started none is given FollowMillis to show that.
  DWORD child = 0;
  std::string childName;
  for (DWORD since = GetTickCount();
       (child = StartedBy(process.dwProcessId, childName)) == 0 &&
       GetTickCount() - since < FollowMillis && TimeLeft();) {
    Sleep(50);
    PumpMessages();
  }
  Program = child != 0
                ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE,
                              FALSE, child)
                : NULL;
  if (Program == NULL) {
    Report("started", "none");
    return 0;
  }
  Report("started", childName);
  result = DriveBoxes(child, ownWindow, answers, probeFile, seconds, boxes);
  if (result != 0)
    return result;
  if (!GetExitCodeProcess(Program, &status))
    Fail("GetExitCodeProcess");
  CloseHandle(Program);
  Program = NULL;
  Report("exit", std::to_string(status));
  return 0;
}
