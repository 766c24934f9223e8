/*
 * Stands in for the platform layer, so that the driver runs without a system, a screen or a disk.
 * A test calls ResetDouble, sets the Double variables that script the input, and runs the driver.
 * The platform functions below answer from those variables and record boxes, starts and opened
 * addresses for the test to read back. All of this is global state, so settings last until the
 * next reset. The Reference functions and the two encoders build expected results and input bytes
 * without calling the codec.
 */
#include "platform_double.h"

#include "../../app/driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

DateWords DoubleDate;
std::vector<std::string> DoubleParameters;
bool DoubleWholeLine;
std::string DoubleCommandText;
std::string DoubleProgramPath;
bool DoubleProgramPathFits;
uint32_t DoubleShellWindow;
std::vector<int> DoubleAnswers;
bool DoubleStartSucceeds;
bool DoubleHandedOver;
bool DoubleOpenSucceeds;
bool DoubleFileExists;
std::string DoubleFileContent;
unsigned long DoubleReadChunk;
long DoubleFailAt;
unsigned long DoubleReadError;

std::vector<BoxRecord> DoubleBoxes;
std::vector<StartRecord> DoubleStarts;
std::vector<std::string> DoubleOpened;
std::string DoubleOpenedName;
bool DoubleFileOpen;
unsigned long DoubleLargestRead;

// Next entry of DoubleAnswers to hand out; it and ReadOffset are the progress of a run, which
// ResetDouble must put back to 0.
static size_t AnswerIndex;
static size_t ReadOffset;

// What a run sees unless a test sets it otherwise.
void ResetDouble() {
  DoubleDate = DateWords{2003, 3, 20, 4}; // Thursday 20 March 2003
  DoubleParameters.clear();
  DoubleWholeLine = false;
  DoubleCommandText.clear();
  DoubleProgramPath = "C:\\Bible\\RV3.EXE";
  DoubleProgramPathFits = true;
  DoubleShellWindow = 0;
  DoubleAnswers.clear();
  DoubleStartSucceeds = false;
  DoubleHandedOver = false;
  DoubleOpenSucceeds = true;
  DoubleFileExists = false; // no reminder file
  DoubleFileContent.clear();
  DoubleReadChunk = 1ul << 30; // all of it at once
  DoubleFailAt = -1;           // no read fails
  DoubleReadError = ErrorAccessDenied;
  DoubleBoxes.clear();
  DoubleStarts.clear();
  DoubleOpened.clear();
  DoubleOpenedName.clear();
  DoubleFileOpen = false;
  DoubleLargestRead = 0;
  AnswerIndex = 0;
  ReadOffset = 0;
}

// Resets first, so whatever a test set beforehand is lost; a test that needs other settings must
// call ResetDouble and RunDriver itself.
std::vector<BoxRecord> RunWithParameters(const std::vector<std::string> &params,
                                         uint32_t shell) {
  ResetDouble();
  DoubleParameters = params;
  DoubleShellWindow = shell;
  RunDriver();
  return DoubleBoxes;
}

// Cuts at CR, LF or CR LF and stops at a 0x1A that begins a line; "a\r\nb\n\nc" gives "a", "b", ""
// and "c". A line end at the very end of the file adds no empty line.
std::vector<std::string> ReferenceLines(const std::string &file) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < file.size() && file[pos] != '\x1A') {
    // With no line end left the search gives npos, which min turns into the file's size.
    size_t end = std::min(file.find_first_of("\r\n", pos), file.size());
    lines.push_back(file.substr(pos, end - pos));
    pos = end;
    if (pos < file.size() && file[pos++] == '\r' && pos < file.size() &&
        file[pos] == '\n')
      pos++;
  }
  return lines;
}

// Makes one small file per line, in the same encoding as the whole, so that a line can be run
// alone and compared with its part in the full run.
std::vector<std::string> ReferenceLineFiles(const std::string &file) {
  std::vector<std::string> files;
  const bool little = file.compare(0, 2, "\xFF\xFE") == 0;
  const bool big = file.compare(0, 2, "\xFE\xFF") == 0;
  if (!little && !big) {
    const bool marked = file.compare(0, 3, "\xEF\xBB\xBF") == 0;
    // Without a mark the line goes behind a line feed, so that its own first bytes can't stand at
    // the file's start and pass for a mark.
    const std::string head = marked ? "\xEF\xBB\xBF" : "\n";
    for (const std::string &line : ReferenceLines(file.substr(marked ? 3 : 0)))
      files.push_back(head + line + "\n");
    return files;
  }
  const std::string mark = file.substr(0, 2);
  // The length is given because a plain literal would end at the zero byte.
  const std::string lineFeed = little ? std::string("\n\0", 2) : std::string("\0\n", 2);
  const auto unit = [&](size_t at) {
    const unsigned first = static_cast<unsigned char>(file[at]);
    const unsigned second = static_cast<unsigned char>(file[at + 1]);
    return little ? second << 8 | first : first << 8 | second;
  };
  const size_t units = file.size() - file.size() % 2; // the end of the last whole unit
  size_t pos = 2;
  // Runs to the file's size, not to units, so a single odd byte at the end still makes a last
  // file; only a whole unit can be the 0x1A.
  while (pos < file.size() && !(pos < units && unit(pos) == 0x1A)) {
    size_t end = pos;
    while (end < units && unit(end) != '\r' && unit(end) != '\n')
      end += 2;
    // The last line has no line end: it is copied with any odd byte and gets no line feed, which
    // would otherwise pair up wrongly with that byte.
    if (end == units) {
      files.push_back(mark + file.substr(pos));
      break;
    }
    files.push_back(mark + file.substr(pos, end - pos) + lineFeed);
    pos = end + 2;
    if (unit(end) == '\r' && pos < units && unit(pos) == '\n')
      pos += 2;
  }
  return files;
}

std::string Utf8Of(const std::u16string &text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); i++) {
    uint32_t c = text[i];
    // Joins a surrogate pair: D83C DF82 gives 0x10000 + 0xF000 + 0x382 = U+1F382. The text must
    // have its pairs whole, since the second unit is taken as it comes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | c >> 6);
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | c >> 12);
      bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | c >> 18);
      bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

std::string Utf16Of(const std::u16string &text, bool bigEndian) {
  std::string bytes;
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

void PlatformStart(int, char **) {}

int PlatformEnd() { return 0; }

DateWords LocalDate() { return DoubleDate; }

// Fills only one of the two outputs, and the result tells which: true for the line, false for the
// arguments.
bool CommandLine(std::string &line, std::vector<std::string> &arguments) {
  if (DoubleWholeLine)
    line = DoubleCommandText;
  else
    arguments = DoubleParameters;
  return DoubleWholeLine;
}

bool ProgramPath(std::string &path) {
  if (!DoubleProgramPathFits)
    return false;
  path = DoubleProgramPath;
  return true;
}

std::string ProgramFileName(const std::string &base) { return base + ".EXE"; }

uint32_t FindShellWindow() { return DoubleShellWindow; }

// Every box shown here uses up one scripted answer, even a box that asks nothing. Once they run
// out, a yes/no question gets No and the rest get OK.
int ShowBox(uint32_t owner, const std::string &text, const std::string &caption,
            unsigned style) {
  DoubleBoxes.push_back(BoxRecord{owner, caption, text, style, false});
  if (AnswerIndex < DoubleAnswers.size())
    return DoubleAnswers[AnswerIndex++];
  return style == BoxQuestionYesNo ? AnswerNo : AnswerOk;
}

void ShowUsageError(uint32_t owner, const std::string &text, const std::string &caption,
                    unsigned style) {
  DoubleBoxes.push_back(BoxRecord{owner, caption, text, style, true});
}

bool StartProgram(const std::string &path, const std::string &paramText,
                  const std::vector<std::string> &arguments, bool marked) {
  DoubleStarts.push_back(StartRecord{path, paramText, arguments, marked});
  return DoubleStartSucceeds;
}

bool WasHandedOver() { return DoubleHandedOver; }

bool OpenAddress(const std::string &address) {
  DoubleOpened.push_back(address);
  return DoubleOpenSucceeds;
}

bool OpenSharedRead(const char *name) {
  DoubleOpenedName = name;
  if (!DoubleFileExists)
    return false;
  DoubleFileOpen = true;
  ReadOffset = 0;
  return true;
}

// Serves the content in pieces and returns 0 at its end. With DoubleFailAt 10 and DoubleReadChunk
// 4, a long file gives 4, 4 and 2 bytes, then -1.
long ReadBytes(char *buffer, unsigned long size, unsigned long &error) {
  DoubleLargestRead = std::max(DoubleLargestRead, size);
  if (DoubleFailAt >= 0 && ReadOffset >= static_cast<size_t>(DoubleFailAt)) {
    error = DoubleReadError;
    return -1;
  }
  size_t left = DoubleFileContent.size() - ReadOffset;
  size_t n = std::min<size_t>({left, size, DoubleReadChunk});
  // Stops the piece right at the failing offset; the test above has made sure that the difference
  // is positive.
  if (DoubleFailAt >= 0)
    n = std::min<size_t>(n, static_cast<size_t>(DoubleFailAt) - ReadOffset);
  std::memcpy(buffer, DoubleFileContent.data() + ReadOffset, n);
  ReadOffset += n;
  return static_cast<long>(n);
}

void CloseFile() { DoubleFileOpen = false; }

int CaptureTrace(uint32_t *frames, int max) {
  // Fixed addresses: the tests check the box's form, not real addresses.
  static const uint32_t trace[] = {0x00401A2Bu, 0x00402C3Du, 0x00403E4Fu};
  int n = std::min(max, 3);
  std::copy(trace, trace + n, frames);
  return n;
}

std::string DoubleTranscript() {
  std::string out;
  for (const BoxRecord &box : DoubleBoxes) {
    char head[64];
    std::snprintf(head, sizeof head, "[owner %u style 0x%02X] ", box.owner, box.style);
    out += head + box.caption + " | " + box.text + "\n";
  }
  return out;
}

// A death test's child: the transcript goes to stderr, where the test's
// expectation reads it, and the status is the one the program would end
// with.
void EndProcess(int status) {
  std::string transcript = DoubleTranscript();
  if (!transcript.empty())
    (void)!write(STDERR_FILENO, transcript.data(), transcript.size());
  // Leaves at once without flushing stdio, which is why the transcript goes out through write.
  _exit(status);
}
