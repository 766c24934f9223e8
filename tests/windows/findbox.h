// Finding the message box of a started program, for the Windows programs
// of the test suite and the benchmarks.
#pragma once

#include <windows.h>

#include <cstring>

struct BoxSearch {
  DWORD process;
  HWND box;
};

static BOOL CALLBACK CheckWindow(HWND window, LPARAM data) {
  BoxSearch *search = reinterpret_cast<BoxSearch *>(data);
  DWORD process = 0;
  char name[16];
  if (GetWindowThreadProcessId(window, &process) != 0 && process == search->process &&
      IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) > 0 &&
      std::strcmp(name, "#32770") == 0) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

// A visible dialog of the process, which for the programs under test is
// a message box; NULL when there is none.
static HWND FindBox(DWORD process) {
  BoxSearch search = {process, NULL};
  // EnumWindows reports the callback's stop as a failure.
  EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
  return search.box;
}
