// The least a Windows program can do before its first message box: the
// same C runtime start-up as RV3.EXE, then one MessageBoxA.  The start-up
// bench times RV3.EXE against it.
#include <windows.h>

int main() {
  MessageBoxA(NULL, "bare", "bare", MB_OK);
  return 0;
}
