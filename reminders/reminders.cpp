// The reminder file DIAR.TXT: plain lines that the user keeps by hand,
// each shown in a box of its own when it matches the day.  The file is
// read, in whichever form an editor saved it, by textfile/.
#include "reminders.h"

#include "../app/runstate.h"
#include "../textfile/textfile.h"

#include <algorithm>

const char ReminderFile[] = "DIAR.TXT";
const char WeekdayCodes[] = "NE PO UT ST CT PA SO ";
const char *const WeekdayNames[7] = {"Neděle",  "Pondělí", "Úterý", "Středa",
                                     "Čtvrtek", "Pátek",   "Sobota"};

static const char UndatedCaption[] = "[uzel na kapesníku]";
// A weekday code and its blank, "PO ": the characters that are looked up
// in WeekdayCodes and cut off a weekly line.
static const size_t CodeGroupLength = 3;

uint16_t ReadWeekday(std::string &text) {
  std::string t = text.substr(0, CodeGroupLength);
  for (char &c : t)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  // Czech writes Tuesday and Thursday "ÚT" and "ČT": these two, in either
  // case, count as UT and CT when a blank follows or the line ends there.
  // Only they do: a lone "Č", or "O Úterý", still finds no code.
  if (t.size() >= 2 && t[1] == 'T' && (t.size() == 2 || t[2] == ' ')) {
    if (t[0] == '\xDA' || t[0] == '\xFA') // Ú, ú
      t[0] = 'U';
    else if (t[0] == '\xC8' || t[0] == '\xE8') // Č, č
      t[0] = 'C';
  }
  size_t found = t.empty() ? std::string::npos : std::string(WeekdayCodes).find(t);
  if (found == std::string::npos)
    return NoValue;
  text = text.substr(std::min(text.size(), CodeGroupLength), StringCapacity);
  // Codes stand at positions 1, 4, ... 19; a match that starts inside a
  // code group ("E P", "S", "A") counts for that group's day.
  return static_cast<uint16_t>((found + 1) / CodeGroupLength);
}

static std::string Hex8(uint32_t value) {
  std::string digits(8, '0');
  for (int i = 7; i >= 0; i--, value >>= 4)
    digits[static_cast<size_t>(i)] = "0123456789ABCDEF"[value & 15];
  return digits;
}

// The runtime error number of a failed read, from its Windows error code:
// the code itself, except that a sharing violation reads as "access
// denied" and the disk errors, write protection to general failure, as
// the runtime's 150 to 162.
static unsigned long RuntimeErrorNumber(unsigned long code) {
  const unsigned long FirstDiskError = 150;
  if (code == ErrorSharingViolation)
    return ErrorAccessDenied;
  if (code >= ErrorWriteProtect && code <= ErrorGenFailure)
    return code - ErrorWriteProtect + FirstDiskError;
  return code;
}

// A read error after the file was opened ends the run with the runtime
// error box, in the form users of the program know it.  The file stays
// open for the system to close.  Not inlined, so that the first return
// address of the trace is the failed check itself.
[[noreturn]] __attribute__((noinline)) static void FailRead(unsigned long code) {
  const int TraceDepth = 16; // calls named, the failed check first
  uint32_t frames[TraceDepth];
  int count = CaptureTrace(frames, TraceDepth);
  const unsigned long number = RuntimeErrorNumber(code);
  std::string text = "Runtime error " + NumberText(static_cast<unsigned>(number)) +
                     " at 0x" + Hex8(count > 0 ? frames[0] : 0) + "\r\n";
  for (int i = 0; i < count; i++)
    text += "  0x" + Hex8(frames[i]) + "\r\n";
  text += "\r\n";
  ShowBox(0, text, "Error", BoxOk);
  const unsigned long StatusModulus = 256; // an exit status keeps 8 bits
  EndProcess(static_cast<int>(number % StatusModulus));
}

// A line that begins with a day other than the one shown, and other than
// one that reads as no day (255, 511 ...), shows no box: a digit is found
// in no weekday code, and only a line without day is undated.  Most lines
// of a long file are such, and are passed over here without the copies
// that reading the whole date takes.  The day counts modulo
// DayMonthModulus, as ReadDate takes it.
static bool OtherDay(const char *text, size_t size) {
  unsigned day = 0;
  size_t i = 0;
  for (; i < size && text[i] >= '0' && text[i] <= '9'; i++)
    day = (day * 10 + static_cast<unsigned>(text[i] - '0')) % DayMonthModulus;
  return i > 0 && day != CalendarDate.day && day != NoValue;
}

// Message boxes end a text at a zero byte; so do the reminders, whatever
// box shows them.
static void CutAtZero(std::string &text) {
  size_t zero = text.find('\0');
  if (zero != std::string::npos)
    text.resize(zero);
}

// The most characters of an undated line's text that a box shows.  The
// line reader keeps room for as many in any form of the file.
static const size_t LongestUndatedText = 64 * 1024;
static_assert(LongestUndatedText * 4 <= LongestLineKept,
              "an undated text fits the reader");

// Cuts text to its first size characters.
static void CutTo(std::string &text, size_t size) {
  if (text.size() > size)
    text.resize(size);
}

// Shows the line if it matches, consuming it.  A weekly or dated line
// shows at most StringCapacity characters after its code or date, as the
// readers cut what they leave, an undated line up to LongestUndatedText.
static void ShowReminderLine(std::string &line) {
  std::string caption;
  const uint16_t weekday = ReadWeekday(line);
  if (weekday != NoValue) {
    // Weekly lines follow the clock's weekday, even for a given date.
    if (weekday != CalendarDate.weekday)
      return;
    caption = WeekdayNames[weekday];
  } else if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
    // The date as the readers took it, and what follows it, however long
    // that is: the readers' own cuts of what they leave would take from
    // the text and give to the caption.
    std::string rest = line;
    uint16_t day, month, year;
    const size_t taken = ReadDate(rest, day, month, year);
    if (day == NoValue)
      caption = UndatedCaption; // 255 x: no day, the number consumed
    else if (day == CalendarDate.day && month == CalendarDate.month &&
             year == CalendarDate.year)
      caption = line.substr(0, taken);
    else
      return;
    line.erase(0, taken);
    CutTo(line, StringCapacity);
  } else {
    caption = UndatedCaption;
    CutTo(line, LongestUndatedText);
  }
  CutAtZero(line);
  CutAtZero(caption);
  ShowBox(OwnerWindow, line, caption, BoxOk);
}

void ShowReminders() {
  if (!OpenSharedRead(ReminderFile))
    return; // no file, or one that is being written: nothing to show
  unsigned long error = 0;
  if (!StartTextFile(error))
    FailRead(error);
  std::string line;
  for (;;) {
    const char *text = nullptr;
    size_t size = 0;
    const LineResult result = ReadTextLine(text, size, error);
    if (result == ReadFailed)
      FailRead(error);
    if (result == FileEnded)
      break;
    // Blanks, semicolons and digits stand as themselves in every form of
    // the file, so a line is passed over, or not, as read.
    size_t first = 0;
    while (first < size && text[first] == ' ')
      first++;
    if (first == size || text[first] == ';' || OtherDay(text + first, size - first))
      continue;
    TakeCp1250Line(first, line);
    ShowReminderLine(line);
  }
  CloseFile();
}
