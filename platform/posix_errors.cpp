// errno as Windows error codes, for the failures that read(2) reports on
// a file that is open.
#include "posix_errors.h"

#include "platform.h"

#include <cerrno>

// The Windows codes that the table gives, besides platform.h's.
const unsigned long ErrorInvalidHandle = 6;     // ERROR_INVALID_HANDLE
const unsigned long ErrorNotEnoughMemory = 8;   // ERROR_NOT_ENOUGH_MEMORY
const unsigned long ErrorNotReady = 21;         // ERROR_NOT_READY
const unsigned long ErrorReadFault = 30;        // ERROR_READ_FAULT
const unsigned long ErrorLockViolation = 33;    // ERROR_LOCK_VIOLATION
const unsigned long ErrorInvalidParameter = 87; // ERROR_INVALID_PARAMETER
const unsigned long ErrorNoAccess = 998;        // ERROR_NOACCESS

static const struct {
  int code;
  unsigned long windowsError;
} Table[] = {
    {EIO, ErrorReadFault}, // the device could not read the data
    // Refused by a security module, or by the server of a network file.
    {EACCES, ErrorAccessDenied},
    {EPERM, ErrorAccessDenied},
    // A region locked by another program, as ReadFile says for a range
    // that LockFile holds.
    {EAGAIN, ErrorLockViolation},
    {EBADF, ErrorInvalidHandle},
    {EFAULT, ErrorNoAccess}, // the buffer is not the program's memory
    {EINVAL, ErrorInvalidParameter},
    {ENOMEM, ErrorNotEnoughMemory},
    // The device is gone, as a drive whose medium was taken out.
    {ENXIO, ErrorNotReady},
    {ENODEV, ErrorNotReady},
};

unsigned long WindowsErrorOfErrno(int code) {
  for (const auto &entry : Table)
    if (entry.code == code)
      return entry.windowsError;
  return ErrorReadFault;
}
