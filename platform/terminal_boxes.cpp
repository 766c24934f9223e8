// The terminal program's boxes: each is printed on standard output
// (terminal.cpp), wrapped at the width of a terminal, a usage error on
// standard error; a Yes/No box asks on the terminal, and a web address
// goes to xdg-open.  The rest of the platform is posix.cpp's.
#include "platform.h"
#include "posix.h"
#include "terminal.h"

#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/ioctl.h>
#include <unistd.h>

extern char **environ;

const char ProgramFileSuffix[] = "";

// The width in characters of the terminal that fd is, or 0 when fd is
// no terminal, as a pipe or a file, which get the lines as they are.  A
// terminal that tells no width has the one COLUMNS gives, or 80.
static size_t TerminalWidth(int fd) {
  if (!isatty(fd))
    return 0;
  struct winsize size;
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    return size.ws_col;
  const size_t DefaultWidth = 80;
  const char *columns = std::getenv("COLUMNS");
  if (columns == nullptr || *columns < '1' || *columns > '9')
    return DefaultWidth;
  char *end = nullptr;
  const unsigned long width = std::strtoul(columns, &end, 10);
  const unsigned long MaxWidth = 10000; // no terminal is wider
  return *end == '\0' && width <= MaxWidth ? width : DefaultWidth;
}

// A box as the terminal shows it: the caption, the text and an empty line.
static void WriteBox(std::FILE *out, const std::string &text,
                     const std::string &caption) {
  const size_t width = TerminalWidth(fileno(out));
  WriteText(out, caption, width);
  std::fputc('\n', out);
  WriteText(out, text, width);
  std::fputs("\n\n", out);
}

int ShowBox(uint32_t, const std::string &text, const std::string &caption,
            unsigned style) {
  WriteBox(stdout, text, caption);
  FlushOutput();
  if (style != BoxQuestionYesNo)
    return AnswerOk;
  if (!isatty(STDIN_FILENO))
    return AnswerNo; // nobody there to answer
  for (;;) {
    PrintText("[a = ano, n = ne] ");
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

void ShowUsageError(uint32_t, const std::string &text, const std::string &caption,
                    unsigned) {
  WriteBox(stderr, text, caption);
  std::fflush(stderr);
}

bool OpenAddress(const std::string &address) {
  char opener[] = "xdg-open";
  char *argv[] = {opener, const_cast<char *>(address.c_str()), nullptr};
  pid_t pid;
  return posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0;
}
