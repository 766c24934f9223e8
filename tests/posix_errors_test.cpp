// The terminal build's errno as the Windows error codes of RV3.EXE.
#include "../platform/posix_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(WindowsErrorOfErrno, GivesTheWindowsCodeThatStandsForIt) {
  const struct {
    int code;
    unsigned long windowsError;
  } cases[] = {
      {EIO, 30},   // ERROR_READ_FAULT
      {EACCES, 5}, // ERROR_ACCESS_DENIED
      {EPERM, 5},
      {EAGAIN, 33}, // ERROR_LOCK_VIOLATION
      {EBADF, 6},   // ERROR_INVALID_HANDLE
      {EFAULT, 998},
      {EINVAL, 87},
      {ENOMEM, 8},
      {ENXIO, 21}, // ERROR_NOT_READY
      {ENODEV, 21},
      // Others are read faults.  EISDIR is 21 too, which in Windows'
      // numbers would be a drive not ready: errno never passes through.
      {EISDIR, 30},
      {EROFS, 30},
      {ESTALE, 30},
      {0, 30},
      {-1, 30},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WindowsErrorOfErrno(c.code), c.windowsError) << "errno " << c.code;
}

} // namespace
