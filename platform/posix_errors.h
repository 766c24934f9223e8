// The terminal build's translation of errno into the Windows error code
// that stands for it.  posix.cpp hands the logic its failures in these
// codes alone (platform.h), as RV3.EXE gets them from Windows; the table
// stands apart so that the unit tests can check it.
#pragma once

// The Windows error code for a failed read that set errno to code.  Any
// code the table does not know is a read fault: the read failed, and that
// is all that is known.
unsigned long WindowsErrorOfErrno(int code);
