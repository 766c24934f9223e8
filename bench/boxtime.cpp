// boxtime: times programs from their start to their first message box.
//
// Usage: boxtime RUNS COMMAND-LINE ...
//
// Starts each command line RUNS times, the command lines taking turns
// (in one round order, in the next the reverse, so that neither always
// runs first), and prints one line per start:
//
//   run INDEX MICROSECONDS
//
// INDEX counts the command lines from 0.  The time runs from just before
// CreateProcess to the moment the box watcher first meets a visible
// dialog window (class #32770) of the started process.  The program is
// then ended and waited for, so that each start begins on a quiet system:
// closing a box would cost Wine two seconds on a display without window
// manager, which waits in vain for the window to be withdrawn.  A program
// that shows no box within 30 s, or ends without one, is reported as
// "nobox INDEX" and boxtime returns 2.
//
// The watcher polls the window list with a pause of about a millisecond:
// polling without a pause would take the window server, which the
// started program needs for its own start, from it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/windows/findbox.h"

// Microseconds to the first box, or -1 when none came.
static long long TimeOneStart(const char *commandLine, LARGE_INTEGER frequency) {
  std::vector<char> line(commandLine, commandLine + std::strlen(commandLine) + 1);
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  LARGE_INTEGER start, seen;
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                      &process)) {
    std::fprintf(stderr, "boxtime: cannot start %s (error %lu)\n", commandLine,
                 static_cast<unsigned long>(GetLastError()));
    std::exit(1);
  }
  CloseHandle(process.hThread);

  long long micros = -1;
  const DWORD began = GetTickCount();
  while (GetTickCount() - began < 30000) {
    if (FindBox(process.dwProcessId) != NULL) {
      QueryPerformanceCounter(&seen);
      micros = (seen.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart;
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
      break;
  }
  TerminateProcess(process.hProcess, 255);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  return micros;
}

int main(int argc, char **argv) {
  int runs = argc > 2 ? std::atoi(argv[1]) : 0;
  if (runs <= 0) {
    std::fprintf(stderr, "usage: boxtime RUNS COMMAND-LINE ...\n");
    return 1;
  }
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const int programs = argc - 2;
  for (int round = 0; round < runs; round++) {
    for (int k = 0; k < programs; k++) {
      int index = round % 2 == 0 ? k : programs - 1 - k;
      long long micros = TimeOneStart(argv[2 + index], frequency);
      if (micros < 0) {
        std::printf("nobox %d\n", index);
        return 2;
      }
      std::printf("run %d %lld\n", index, micros);
      std::fflush(stdout);
    }
  }
  return 0;
}
