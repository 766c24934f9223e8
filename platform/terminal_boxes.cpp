// The terminal program's boxes: each is printed on standard output
// (terminal.cpp), wrapped at the width of a terminal, a usage error on
// standard error; a Yes/No box asks on the terminal, and a web address
// goes to xdg-open.  The rest of the platform is posix.cpp's.
#include "platform.h"
#include "posix.h"
#include "terminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/ioctl.h>
#include <unistd.h>

extern char **environ;

const char ProgramFileSuffix[] = "";

// The column after size bytes at data written from column: each byte is
// one character, a tab goes on to the next multiple of 8.
static size_t ColumnAfter(const char *data, size_t size, size_t column) {
  const size_t TabWidth = 8;
  for (size_t i = 0; i < size; i++)
    column = data[i] == '\t' ? (column / TabWidth + 1) * TabWidth : column + 1;
  return column;
}

// Writes one line of a box, without its line end, broken into lines of
// at most width characters where it has ordinary blanks, which are
// dropped at the break.  The no-break space (0xA0) is no place to break,
// so a reference stays whole; a word longer than width stands alone on
// a line of its own.  A line that fits goes out as it is.
static void WriteWrapped(std::FILE *out, const char *line, size_t size, size_t width) {
  size_t column = 0;
  for (size_t pos = 0; pos < size;) {
    size_t word = pos;
    while (word < size && line[word] == ' ')
      word++;
    size_t next = word;
    while (next < size && line[next] != ' ')
      next++;
    const size_t after = ColumnAfter(line + word, next - word, column + (word - pos));
    if (column > 0 && after > width) {
      if (word == next)
        return; // blanks that end the line would only make an empty one
      std::fputc('\n', out);
      WriteRun(out, line + word, next - word);
      column = ColumnAfter(line + word, next - word, 0);
    } else {
      WriteRun(out, line + pos, next - pos);
      column = after;
    }
    pos = next;
  }
}

// Writes text as a box shows it: up to a zero byte, with a carriage
// return (or CR LF) starting a new line, each line wrapped at width, or
// as it is when width is 0.
static void WriteText(std::FILE *out, const std::string &text, size_t width) {
  const char *data = text.data();
  const size_t size = std::min(text.size(), text.find('\0'));
  for (size_t start = 0; start < size;) {
    size_t end = start;
    while (end < size && data[end] != '\r' && data[end] != '\n')
      end++;
    if (width == 0)
      WriteRun(out, data + start, end - start);
    else
      WriteWrapped(out, data + start, end - start, width);
    if (end == size)
      break;
    std::fputc('\n', out);
    const bool crlf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
}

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
