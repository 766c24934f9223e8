// Entry point of RV3.EXE.  MinGW calls main() for GUI-subsystem programs
// too, so the program needs no WinMain.
#include "../platform/platform.h"
#include "driver.h"

int main(int argc, char **argv) {
  PlatformStart(argc, argv);
  RunDriver();
  return PlatformEnd();
}
