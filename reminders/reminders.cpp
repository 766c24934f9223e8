// The reminder file DIAR.TXT: plain lines that the user keeps by hand,
// each shown in a box of its own when it matches the day.
#include "reminders.h"

#include "../app/driver.h"

#include <cstdio>

const char ReminderFile[] = "DIAR.TXT";
const char WeekdayCodes[] = "NE PO UT ST CT PA SO ";
const char *const WeekdayNames[7] = {"Neděle",  "Pondělí", "Úterý", "Středa",
                                     "Čtvrtek", "Pátek",   "Sobota"};

static const char UndatedCaption[] = "[uzel na kapesníku]";

uint16_t ReadWeekday(std::string &text) {
  std::string t = text.substr(0, 3);
  for (char &c : t)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  size_t found = t.empty() ? std::string::npos : std::string(WeekdayCodes).find(t);
  if (found == std::string::npos)
    return NoValue;
  text = text.substr(text.size() < 3 ? text.size() : 3, 255);
  // Codes stand at positions 1, 4, ... 19; a match that starts inside a
  // code group ("E P", "S", "A") counts for that group's day.
  return static_cast<uint16_t>((found + 1) / 3);
}

// The file is read through one buffer; a line is gathered in a string
// that grows with the longest line, never with the file.
static char Buffer[64 * 1024];
static size_t BufferPos, BufferEnd;

static std::string Hex8(uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
  return digits;
}

// A read error after the file was opened ends the run with the runtime
// error box, in the form users of the program know it.  The file stays
// open for the system to close.  Not inlined, so that the first return
// address of the trace is the failed check itself.
[[noreturn]] __attribute__((noinline)) static void FailRead(unsigned long code) {
  uint32_t frames[16];
  int count = CaptureTrace(frames, 16);
  unsigned long number = code;
  if (code == 32) // a sharing violation reads as "access denied"
    number = 5;
  else if (code >= 19 && code <= 31) // the disk errors 150-162
    number = code + 131;
  std::string text = "Runtime error " + NumberText(static_cast<unsigned>(number)) +
                     " at 0x" + Hex8(count > 0 ? frames[0] : 0) + "\r\n";
  for (int i = 0; i < count; i++)
    text += "  0x" + Hex8(frames[i]) + "\r\n";
  text += "\r\n";
  ShowBox(0, text, "Error", BoxOk);
  EndProcess(static_cast<int>(number % 256));
}

// The next byte, or -1 at the end of the file.
static int PeekByte() {
  if (BufferPos == BufferEnd) {
    unsigned long error = 0;
    long count = ReadBytes(Buffer, sizeof Buffer, error);
    if (count < 0)
      FailRead(error);
    BufferPos = 0;
    BufferEnd = static_cast<size_t>(count);
    if (count == 0)
      return -1;
  }
  return static_cast<unsigned char>(Buffer[BufferPos]);
}

// Reads one line without its end (CR LF, LF or a lone CR).  False at the
// end of the file, which a Ctrl-Z at the start of a line also marks.
static bool ReadLine(std::string &line) {
  line.clear();
  int next = PeekByte();
  if (next < 0 || next == 0x1A)
    return false;
  for (;;) {
    size_t start = BufferPos;
    while (BufferPos < BufferEnd && Buffer[BufferPos] != '\r' &&
           Buffer[BufferPos] != '\n')
      BufferPos++;
    line.append(Buffer + start, BufferPos - start);
    if (BufferPos < BufferEnd) {
      char end = Buffer[BufferPos++];
      if (end == '\r' && PeekByte() == '\n')
        BufferPos++;
      return true;
    }
    if (PeekByte() < 0)
      return true;
  }
}

// Message boxes end a text at a zero byte; so do the reminders, whatever
// box shows them.
static void CutAtZero(std::string &text) {
  size_t zero = text.find('\0');
  if (zero != std::string::npos)
    text.resize(zero);
}

// Shows the line if it matches, consuming it.  A line may be as long as
// the file: it is worked on in place, and copied only when it begins with
// a date, whose prefix as written the caption needs.
static void ShowReminderLine(std::string &line) {
  const size_t length = line.size();
  std::string dated; // the whole line, when the date reader may take some
  uint16_t weekday = ReadWeekday(line);
  uint16_t day = NoValue, month = 0, year = 0;
  if (weekday == NoValue) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9')
      dated = line;
    ReadDate(line, day, month, year);
  }

  std::string caption;
  if (weekday != NoValue) {
    // Weekly lines follow the clock's weekday, even for a given date.
    if (weekday != CalendarDate.weekday)
      return;
    caption = WeekdayNames[weekday];
  } else if (day == CalendarDate.day && month == CalendarDate.month &&
             year == CalendarDate.year) {
    dated.resize(length - line.size()); // the date as written
    caption.swap(dated);
  } else if (day == NoValue) {
    caption = UndatedCaption;
  } else {
    return;
  }
  CutAtZero(line);
  CutAtZero(caption);
  ShowBox(OwnerWindow, line, caption, BoxOk);
}

void ShowReminders() {
  if (!OpenSharedRead(ReminderFile))
    return; // no file, or one that is being written: nothing to show
  BufferPos = BufferEnd = 0;
  std::string line;
  while (ReadLine(line)) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == ';')
      continue;
    line.erase(0, first);
    ShowReminderLine(line);
  }
  CloseFile();
}
