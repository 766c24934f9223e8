// Entry point of RV3.EXE and of the terminal program rv3.  MinGW calls
// main() for GUI-subsystem programs too, so one entry serves both.
#include "../platform/platform.h"
#include "driver.h"

int main(int argc, char **argv) {
  PlatformStart(argc, argv);
  RunDriver();
  return PlatformEnd();
}
