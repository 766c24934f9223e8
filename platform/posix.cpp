// The services of a POSIX system that every build for one uses alike,
// whatever shows its boxes: the clock, the argument vector, the program's
// path, handing the run over to another program, the one file read, and
// the trace of the runtime error box.
#include "posix.h"
#include "platform.h"

#include "posix_errors.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static int ArgCount;
static char **ArgValues;
static bool HandedOver; // the mark found at the start
// The reminder file while it is open, and how much of it is left to read
// of the size it had when it was opened.
static int OpenFile = -1;
static off_t LeftToRead;

void KeepArguments(int argc, char **argv) {
  ArgCount = argc;
  ArgValues = argv;
  const char *mark = std::getenv(HandOverVariable);
  HandedOver = mark != nullptr && std::strcmp(mark, "1") == 0;
  unsetenv(HandOverVariable);
}

bool WasHandedOver() { return HandedOver; }

DateWords LocalDate() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  DateWords date;
  date.year = static_cast<uint16_t>(local.tm_year + 1900);
  date.month = static_cast<uint16_t>(local.tm_mon + 1);
  date.day = static_cast<uint16_t>(local.tm_mday);
  date.weekday = static_cast<uint16_t>(local.tm_wday);
  return date;
}

// The UTF-8 of an argument, which comes in the locale's character set.
// An argument of ASCII alone is the same in every one, and needs no
// locale loaded.  A UTF-8 locale's bytes are taken as they are, and so
// are those of the C or POSIX locale, whose character set is ASCII: what
// lies beyond it there is UTF-8 in practice, as the terminal's output
// takes it too.  Any other character set is converted; a byte that it
// does not read becomes "?".
static std::string Utf8Argument(const char *argument) {
  const char *p = argument;
  while (*p != '\0' && static_cast<unsigned char>(*p) < 0x80)
    p++;
  if (*p == '\0')
    return argument;
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  iconv_t cd =
      std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0
          ? reinterpret_cast<iconv_t>(-1)
          : iconv_open("UTF-8", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return argument;
  std::string utf8;
  char *in = const_cast<char *>(argument);
  size_t inLeft = std::strlen(argument);
  while (inLeft > 0) {
    char buffer[1024];
    char *out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, static_cast<size_t>(out - buffer));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      utf8 += '?';
      in++;
      inLeft--;
    }
  }
  iconv_close(cd);
  return utf8;
}

bool CommandLine(std::string &, std::vector<std::string> &arguments) {
  arguments.clear();
  for (int i = 1; i < ArgCount; i++)
    arguments.push_back(Utf8Argument(ArgValues[i]));
  return false;
}

bool ProgramPath(std::string &path) {
  char buffer[MaxPathLength + 2];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || static_cast<size_t>(n) > MaxPathLength)
    return false;
  path.assign(buffer, static_cast<size_t>(n));
  return true;
}

std::string ProgramFileName(const std::string &base) {
  std::string name = base;
  for (char &c : name)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return name + ProgramFileSuffix;
}

uint32_t FindShellWindow() { return 0; }

bool StartProgram(const std::string &path, const std::string &,
                  const std::vector<std::string> &arguments, bool marked) {
  // The arguments as this process got them, in the locale's character
  // set: the run's parameters are their reading in Windows-1250, which
  // has lost what the code page lacks.  None when the run's parameters
  // were emptied (a lone "+").  A vector, so that no shell reads them.
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(path.c_str()));
  if (!arguments.empty() && ArgCount > 1)
    argv.insert(argv.end(), ArgValues + 1, ArgValues + ArgCount);
  argv.push_back(nullptr);
  // What this run printed goes out before the other edition prints.
  std::fflush(nullptr);
  if (marked && setenv(HandOverVariable, "1", 1) != 0)
    return false;
  execv(path.c_str(), argv.data());
  unsetenv(HandOverVariable); // not replaced: the run goes on without it
  return false;
}

// Where the user keeps the program's files: $XDG_CONFIG_HOME/ranovka/, or
// ~/.config/ranovka/ when the variable is unset, empty or not an absolute
// path, as the XDG base directory rules say; empty without a home folder.
static std::string UserConfigFolder() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/')
    return std::string(config) + "/ranovka/";
  const char *home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/')
    return std::string();
  return std::string(home) + "/.config/ranovka/";
}

// Opens name and takes the shared lock; see OpenSharedRead().
static bool OpenLocked(const char *name) {
  // Without waiting: opening a pipe for reading would wait for a writer.
  int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return false;
  // Only a regular file has an end to read to: a pipe may never give one,
  // a device such as /dev/zero has none, and a directory is read by no
  // read (nor opened by CreateFileA).  A shared lock keeps out only
  // writers that take an exclusive lock.
  struct stat status;
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || flock(fd, LOCK_SH | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  OpenFile = fd;
  LeftToRead = status.st_size;
  return true;
}

bool OpenSharedRead(const char *name) {
  // A desktop starts its login and menu entries in the home folder, and
  // its user keeps the program's file in the configuration folder: when
  // the current folder holds no regular file of the name, that one is
  // read.  One that is there but cannot be opened is not passed over.
  struct stat status;
  if (stat(name, &status) == 0 && S_ISREG(status.st_mode))
    return OpenLocked(name);
  const std::string folder = UserConfigFolder();
  return !folder.empty() && OpenLocked((folder + name).c_str());
}

long ReadBytes(char *buffer, unsigned long size, unsigned long &error) {
  // What is written to the file while it is read is not read: a file
  // that grows as fast as it is read would have no end.
  if (static_cast<off_t>(size) > LeftToRead)
    size = static_cast<unsigned long>(LeftToRead);
  for (;;) {
    ssize_t n = size > 0 ? read(OpenFile, buffer, size) : 0;
    if (n >= 0) {
      LeftToRead -= n;
      return static_cast<long>(n);
    }
    if (errno != EINTR) {
      error = WindowsErrorOfErrno(errno);
      return -1;
    }
  }
}

void CloseFile() {
  if (OpenFile >= 0)
    close(OpenFile);
  OpenFile = -1;
}

int CaptureTrace(uint32_t *frames, int max) {
  void *addresses[64];
  int n = backtrace(addresses, max + 1 < 64 ? max + 1 : 64);
  // Frame 0 is this function; the caller's return address comes next.
  // Addresses are given as offsets into their file, which fit 32 bits and
  // which addr2line -e rv3 turns back into source lines.
  int stored = 0;
  for (int i = 1; i < n && stored < max; i++) {
    uintptr_t address = reinterpret_cast<uintptr_t>(addresses[i]);
    Dl_info info;
    if (dladdr(addresses[i], &info) != 0 && info.dli_fbase != nullptr)
      address -= reinterpret_cast<uintptr_t>(info.dli_fbase);
    frames[stored++] = static_cast<uint32_t>(address);
  }
  return stored;
}
