// The terminal build's platform: boxes are printed, the clock is the
// process's local time, and programs are started by file and arguments.
#include "platform.h"
#include "usage.h"

#include "cp1250.h"
#include "posix_errors.h"

#include <algorithm>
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
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

extern char **environ;

static int ArgCount;
static char **ArgValues;
static int OpenFile = -1;
static bool Utf8Terminal;
// The errno of the first write of standard output that failed, 0 while
// none has: the boxes go out one by one, the failure is told at the end.
static int OutputError;

// Whether a locale name gives UTF-8 as its character set, written in any
// of the ways the C library takes ("C.UTF-8", "cs_CZ.utf8").
static bool NamesUtf8(const char *name) {
  const char *dot = std::strchr(name, '.');
  if (dot == nullptr)
    return false;
  std::string codeset;
  for (const char *p = dot + 1; *p != '\0' && *p != '@'; p++)
    if (*p != '-' && *p != '_')
      codeset += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
  return codeset == "utf8";
}

static void PrintTerminal(const std::string &text);

void PlatformStart(int argc, char **argv) {
  ArgCount = argc;
  ArgValues = argv;
  // The terminal's character set is all the program takes from the
  // locale.  A locale named for UTF-8 is taken at its word: loading it
  // would cost a tenth of a run.  Any other is loaded and asked.
  const char *name = nullptr;
  for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0')
      break;
  }
  Utf8Terminal = name != nullptr && NamesUtf8(name);
  if (!Utf8Terminal)
    std::setlocale(LC_CTYPE, "");

  // --help, -h and --version print their text and end the run, with the
  // status of PlatformEnd(): a text that could not be written (a full
  // disk, a closed output) is said once on standard error.
  const std::string text = argc > 1 ? OptionText(argv[1]) : std::string();
  if (text.empty())
    return;
  PrintTerminal(text);
  _exit(PlatformEnd());
}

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

std::vector<std::string> CommandParameters() {
  std::vector<std::string> params;
  for (int i = 1; i < ArgCount; i++) {
    std::string token = ArgValues[i];
    if (token.size() > MaxTokenLength)
      token.resize(MaxTokenLength);
    params.push_back(token);
  }
  return params;
}

bool ProgramPath(std::string &path) {
  char buffer[MaxPathLength + 2];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n <= 0 || static_cast<size_t>(n) > MaxPathLength)
    return false;
  path.assign(buffer, static_cast<size_t>(n));
  return true;
}

uint32_t FindShellWindow() { return 0; }

// Puts the UTF-8 of one Windows-1250 byte at out and returns its length:
// "?" for a byte without character, as the iconv path prints it.
static size_t PutUtf8(unsigned char byte, char *out) {
  const unsigned code = UnicodeOfCp1250(byte);
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | code >> 6);
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | code >> 12);
  out[1] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
  out[2] = static_cast<char>(0x80 | (code & 0x3F));
  return 3;
}

// Prints Windows-1250 text in the terminal's character set, as a box
// shows it: up to a zero byte, with a carriage return (or CR LF) starting
// a new line.  Bytes iconv cannot convert are shown as "?" rather than
// dropping the rest of the text.  The text goes out a piece at a time, so
// that a long reminder line costs no copy of itself.
static void PrintTerminal(const std::string &text) {
  // A UTF-8 terminal, the usual one, is served from the code page's table:
  // iconv would first load a converter module, which takes longer than
  // all the rest of a run.
  const char *codeset = nl_langinfo(CODESET);
  const bool utf8 = Utf8Terminal || std::strcmp(codeset, "UTF-8") == 0;
  iconv_t cd = utf8 ? reinterpret_cast<iconv_t>(-1) : iconv_open(codeset, "CP1250");
  const size_t size = std::min(text.size(), text.find('\0'));
  char piece[4096];
  size_t i = 0;
  while (i < size) {
    size_t n = 0;
    for (; i < size && n < sizeof piece; i++) {
      if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
        continue;
      piece[n++] = text[i] == '\r' ? '\n' : text[i];
    }
    if (utf8) {
      char buffer[3 * sizeof piece];
      size_t length = 0;
      for (size_t k = 0; k < n; k++)
        length += PutUtf8(static_cast<unsigned char>(piece[k]), buffer + length);
      std::fwrite(buffer, 1, length, stdout);
      continue;
    }
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      std::fwrite(piece, 1, n, stdout);
      continue;
    }
    char *in = piece;
    size_t inLeft = n;
    while (inLeft > 0) {
      char buffer[4096];
      char *outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
      std::fwrite(buffer, 1, static_cast<size_t>(outPtr - buffer), stdout);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        std::fputc('?', stdout);
        in++;
        inLeft--;
      }
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1))
    iconv_close(cd);
}

static void FlushOutput() {
  if (std::fflush(stdout) != 0 && OutputError == 0)
    OutputError = errno;
}

// Whether every box reached standard output; when one did not, the user
// is told on standard error, where the boxes cannot say it.
static bool OutputWritten() {
  FlushOutput();
  if (!std::ferror(stdout))
    return true;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n",
               program_invocation_short_name,
               OutputError != 0 ? std::strerror(OutputError) : "write error");
  return false;
}

int PlatformEnd() {
  const int OutputFailedStatus = 1;
  return OutputWritten() ? 0 : OutputFailedStatus;
}

int ShowBox(uint32_t, const std::string &text, const std::string &caption,
            unsigned style) {
  PrintTerminal(caption);
  std::fputc('\n', stdout);
  PrintTerminal(text);
  std::fputs("\n\n", stdout);
  FlushOutput();
  if (style != BoxQuestionYesNo)
    return AnswerOk;
  if (!isatty(STDIN_FILENO))
    return AnswerNo; // nobody there to answer
  for (;;) {
    PrintTerminal("[a = ano, n = ne] ");
    FlushOutput();
    char answer[64];
    if (std::fgets(answer, sizeof answer, stdin) == nullptr)
      return AnswerNo;
    if (answer[0] == 'a' || answer[0] == 'A')
      return AnswerYes;
    if (answer[0] == 'n' || answer[0] == 'N')
      return AnswerNo;
  }
}

bool StartProgram(const std::string &path, const std::string &commandLine) {
  // The command line's first token is the program itself; the others are
  // its arguments, passed as a vector so that no shell reads them.
  std::vector<std::string> tokens = SplitCommandLine(commandLine);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(path.c_str()));
  for (size_t i = 1; i < tokens.size(); i++)
    argv.push_back(const_cast<char *>(tokens[i].c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  return posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

intptr_t OpenAddress(const std::string &address) {
  char opener[] = "xdg-open";
  char *argv[] = {opener, const_cast<char *>(address.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0)
    return ErrorFileNotFound; // as the shell says for no handler
  return OpenAddressDone;
}

bool OpenSharedRead(const char *name) {
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  // Linux opens a directory for reading, and then fails every read;
  // CreateFileA does not open one, and neither does this.  A shared lock
  // keeps out only writers that take an exclusive lock.
  struct stat status;
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode) ||
      flock(fd, LOCK_SH | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  OpenFile = fd;
  return true;
}

long ReadBytes(char *buffer, unsigned long size, unsigned long &error) {
  for (;;) {
    ssize_t n = read(OpenFile, buffer, size);
    if (n >= 0)
      return static_cast<long>(n);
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

void EndProcess(int status) {
  OutputWritten(); // the status of the error that ends the run stands
  _exit(status);
}
