#include "platform_double.h"

#include "../../app/driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

DateWords DoubleDate;
std::vector<std::string> DoubleParameters;
std::string DoubleProgramPath;
bool DoubleProgramPathFits;
uint32_t DoubleShellWindow;
std::vector<int> DoubleAnswers;
bool DoubleStartSucceeds;
intptr_t DoubleOpenResult;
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

static size_t AnswerIndex;
static size_t ReadOffset;

void ResetDouble() {
  DoubleDate = DateWords{2003, 3, 20, 4};
  DoubleParameters.clear();
  DoubleProgramPath = "C:\\Bible\\RV3.EXE";
  DoubleProgramPathFits = true;
  DoubleShellWindow = 0;
  DoubleAnswers.clear();
  DoubleStartSucceeds = false;
  DoubleOpenResult = 42;
  DoubleFileExists = false;
  DoubleFileContent.clear();
  DoubleReadChunk = 1ul << 30;
  DoubleFailAt = -1;
  DoubleReadError = 5;
  DoubleBoxes.clear();
  DoubleStarts.clear();
  DoubleOpened.clear();
  DoubleOpenedName.clear();
  DoubleFileOpen = false;
  DoubleLargestRead = 0;
  AnswerIndex = 0;
  ReadOffset = 0;
}

std::vector<BoxRecord> RunWithParameters(const std::vector<std::string> &params,
                                         uint32_t shell) {
  ResetDouble();
  DoubleParameters = params;
  DoubleShellWindow = shell;
  RunDriver();
  return DoubleBoxes;
}

std::vector<std::string> ReferenceLines(const std::string &file) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < file.size() && file[pos] != '\x1A') {
    size_t end = std::min(file.find_first_of("\r\n", pos), file.size());
    lines.push_back(file.substr(pos, end - pos));
    pos = end;
    if (pos < file.size() && file[pos++] == '\r' && pos < file.size() &&
        file[pos] == '\n')
      pos++;
  }
  return lines;
}

void PlatformStart(int, char **) {}

DateWords LocalDate() { return DoubleDate; }

std::vector<std::string> CommandParameters() {
  std::vector<std::string> params = DoubleParameters;
  for (std::string &p : params)
    if (p.size() > MaxTokenLength)
      p.resize(MaxTokenLength);
  return params;
}

bool ProgramPath(std::string &path) {
  if (!DoubleProgramPathFits)
    return false;
  path = DoubleProgramPath;
  return true;
}

uint32_t FindShellWindow() { return DoubleShellWindow; }

int ShowBox(uint32_t owner, const std::string &text, const std::string &caption,
            unsigned style) {
  DoubleBoxes.push_back(BoxRecord{owner, caption, text, style});
  if (AnswerIndex < DoubleAnswers.size())
    return DoubleAnswers[AnswerIndex++];
  return style == BoxQuestionYesNo ? 7 : 1;
}

bool StartProgram(const std::string &path, const std::string &commandLine) {
  DoubleStarts.push_back(StartRecord{path, commandLine});
  return DoubleStartSucceeds;
}

intptr_t OpenAddress(const std::string &address) {
  DoubleOpened.push_back(address);
  return DoubleOpenResult;
}

bool OpenSharedRead(const char *name) {
  DoubleOpenedName = name;
  if (!DoubleFileExists)
    return false;
  DoubleFileOpen = true;
  ReadOffset = 0;
  return true;
}

long ReadBytes(char *buffer, unsigned long size, unsigned long &error) {
  DoubleLargestRead = std::max(DoubleLargestRead, size);
  if (DoubleFailAt >= 0 && ReadOffset >= static_cast<size_t>(DoubleFailAt)) {
    error = DoubleReadError;
    return -1;
  }
  size_t left = DoubleFileContent.size() - ReadOffset;
  size_t n = std::min<size_t>({left, size, DoubleReadChunk});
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
  _exit(status);
}
