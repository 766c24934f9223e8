// The terminal that a POSIX program is started from: its standard output
// and standard error, in the terminal's character set, where the terminal
// program prints its boxes (terminal_boxes.cpp) and every POSIX program
// the texts of its options; a failure to write standard output, told on
// standard error at the end.
#include "terminal.h"
#include "platform.h"
#include "posix.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

// Whether the boxes are written as UTF-8, from the code page's table;
// when not, Converter turns Windows-1250 into the terminal's character
// set, or is -1 when iconv has no converter to it and the bytes go out as
// they are.  The converter lives as long as the process.
static bool Utf8Terminal;
static iconv_t Converter = reinterpret_cast<iconv_t>(-1);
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

// Whether a character set that nl_langinfo() names is ASCII, as in the C
// and POSIX locales (glibc calls it ANSI_X3.4-1968).
static bool IsAsciiCodeset(const char *codeset) {
  return std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
         std::strcmp(codeset, "ASCII") == 0 || std::strcmp(codeset, "US-ASCII") == 0;
}

void PlatformStart(int argc, char **argv) {
  KeepArguments(argc, argv);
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
  if (Utf8Terminal)
    return;
  std::setlocale(LC_CTYPE, "");
  const char *codeset = nl_langinfo(CODESET);
  // The C and POSIX locales give ASCII, which has no Czech letter: there
  // the boxes are written in UTF-8, which the terminals of today show, as
  // current runtimes write text there.  Any other character set is kept.
  Utf8Terminal = std::strcmp(codeset, "UTF-8") == 0 || IsAsciiCodeset(codeset);
  if (!Utf8Terminal)
    Converter = iconv_open(codeset, "CP1250");
}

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

// A UTF-8 terminal, the usual one, is served from the code page's table:
// iconv would first load a converter module, which takes longer than all
// the rest of a run.  Bytes iconv cannot convert are shown as "?" rather
// than dropping the rest of the text.  The bytes go out a piece at a time,
// so that a long reminder line costs no copy of itself.
void WriteRun(std::FILE *out, const char *data, size_t size) {
  char piece[4096];
  while (size > 0) {
    const size_t n = std::min(size, sizeof piece);
    std::memcpy(piece, data, n);
    data += n;
    size -= n;
    if (Utf8Terminal) {
      char buffer[3 * sizeof piece];
      size_t length = 0;
      for (size_t k = 0; k < n; k++)
        length += PutUtf8(static_cast<unsigned char>(piece[k]), buffer + length);
      std::fwrite(buffer, 1, length, out);
      continue;
    }
    if (Converter == reinterpret_cast<iconv_t>(-1)) {
      std::fwrite(piece, 1, n, out);
      continue;
    }
    char *in = piece;
    size_t inLeft = n;
    while (inLeft > 0) {
      char buffer[4096];
      char *outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(Converter, &in, &inLeft, &outPtr, &outLeft);
      std::fwrite(buffer, 1, static_cast<size_t>(outPtr - buffer), out);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        std::fputc('?', out);
        in++;
        inLeft--;
      }
    }
  }
}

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

void WriteText(std::FILE *out, const std::string &text, size_t width) {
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

void PrintText(const std::string &text) { WriteText(stdout, text, 0); }

void FlushOutput() {
  if (std::fflush(stdout) != 0 && OutputError == 0)
    OutputError = errno;
}

// Whether everything reached standard output; when something did not,
// the user is told on standard error, where the boxes cannot say it.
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

void EndProcess(int status) {
  OutputWritten(); // the status of the error that ends the run stands
  _exit(status);
}
