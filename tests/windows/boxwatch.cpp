// boxwatch: starts a program, reports and answers each message box it
// shows, and waits for it to end.  It runs under Wine for the tests.
//
// Usage: boxwatch SECONDS COMMAND-LINE
//
// Everything after SECONDS is the program's command line, passed on as it
// stands.  Each box is reported in three lines,
//
//   caption: CAPTION
//   text: TEXT
//   buttons: OK            (or "Yes No", ...)
//
// in the bytes of the ANSI code page, with carriage return, line feed and
// backslash written as \r, \n and \\.  The box is then answered with No
// where it has that button, else with OK or the only button it has.  When
// the program ends, "exit: STATUS" follows and boxwatch returns 0.  A
// program still running after SECONDS is killed, "timeout" is printed and
// boxwatch returns 2; a bad command line or a failed start returns 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

// The static control that holds a message box's text.
const int BoxTextId = 0xFFFF;

struct Button {
  int id;
  const char *name;
};

// In the order a message box shows them.
const Button Buttons[] = {
    {IDOK, "OK"},         {IDYES, "Yes"},      {IDNO, "No"},
    {IDABORT, "Abort"},   {IDRETRY, "Retry"},  {IDIGNORE, "Ignore"},
    {IDCANCEL, "Cancel"}, {IDTRYAGAIN, "Try"}, {IDCONTINUE, "Continue"}};

static const char *SkipBlanks(const char *p) {
  while (*p == ' ' || *p == '\t')
    p++;
  return p;
}

// The first token of a command line, quoted or not, and what follows it.
static const char *SkipToken(const char *p, std::string &token) {
  const char *start = p;
  if (*p == '"') {
    start = ++p;
    while (*p != '\0' && *p != '"')
      p++;
    token.assign(start, p);
    return *p == '"' ? p + 1 : p;
  }
  while (*p != '\0' && *p != ' ' && *p != '\t')
    p++;
  token.assign(start, p);
  return p;
}

static void PrintField(const char *name, const std::string &value) {
  std::string line = name;
  line += ": ";
  for (char c : value) {
    if (c == '\r')
      line += "\\r";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\\')
      line += "\\\\";
    else
      line += c;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

static std::string WindowText(HWND window) {
  if (window == NULL)
    return std::string();
  int length = GetWindowTextLengthA(window);
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  int got = GetWindowTextA(window, buffer.data(), length + 1);
  return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

struct Search {
  DWORD process;
  HWND box;
};

static BOOL CALLBACK CheckWindow(HWND window, LPARAM data) {
  Search *search = reinterpret_cast<Search *>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char name[16];
  if (owner == search->process && IsWindowVisible(window) &&
      GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

// A visible dialog of the process, which for the programs under test is
// a message box; NULL when there is none.
static HWND FindBox(DWORD process) {
  Search search = {process, NULL};
  EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
  return search.box;
}

static void ReportAndAnswer(HWND box) {
  PrintField("caption", WindowText(box));
  PrintField("text", WindowText(GetDlgItem(box, BoxTextId)));
  std::string names;
  int answer = 0;
  for (const Button &button : Buttons) {
    HWND control = GetDlgItem(box, button.id);
    if (control == NULL || !IsWindowVisible(control))
      continue;
    if (!names.empty())
      names += ' ';
    names += button.name;
    if (answer == 0 || button.id == IDNO)
      answer = button.id;
  }
  PrintField("buttons", names);
  // As if the button were clicked: the box ends with that answer.
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  std::string name, seconds;
  const char *rest = SkipBlanks(SkipToken(GetCommandLineA(), name));
  rest = SkipBlanks(SkipToken(rest, seconds));
  char *end = NULL;
  long limit = std::strtol(seconds.c_str(), &end, 10);
  if (seconds.empty() || *end != '\0' || limit <= 0 || limit > 3600 || *rest == '\0') {
    std::fprintf(stderr, "usage: boxwatch SECONDS COMMAND-LINE\n");
    return 1;
  }

  std::vector<char> line(rest, rest + std::strlen(rest) + 1);
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                      &process)) {
    std::fprintf(stderr, "boxwatch: cannot start %s (error %lu)\n", rest,
                 static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  CloseHandle(process.hThread);

  const DWORD started = GetTickCount();
  const DWORD allowed = static_cast<DWORD>(limit) * 1000;
  for (;;) {
    if (GetTickCount() - started > allowed) {
      TerminateProcess(process.hProcess, 255);
      std::printf("timeout\n");
      return 2;
    }
    HWND box = FindBox(process.dwProcessId);
    if (box != NULL) {
      ReportAndAnswer(box);
      // The next search must not meet this box again.
      while (IsWindow(box) && GetTickCount() - started <= allowed)
        Sleep(20);
      continue;
    }
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
      break;
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  std::printf("exit: %lu\n", static_cast<unsigned long>(status));
  return 0;
}
