// The least a Windows program can do before its first message box: the
// same C runtime start-up as RV3.EXE, then one box through MessageBoxW, as
// RV3.EXE shows its boxes, with a caption and a Czech text of the length
// of a day's.  The start-up bench times RV3.EXE against it.
#include <windows.h>

int main() {
  MessageBoxW(NULL,
              L"Hospodin je blízko všem, kdo ho volají, všem, kdo ho volají "
              L"opravdově. Splní přání těch, kdo se ho bojí. (Ž 145,18-19)",
              L"Tarvo 20.3.2003 SZ", MB_OK);
  return 0;
}
