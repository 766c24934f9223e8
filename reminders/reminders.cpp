// The reminder file DIAR.TXT: plain lines that the user keeps by hand,
// each shown in a box of its own when it matches the day.
#include "reminders.h"

#include "../app/runstate.h"
#include "../platform/cp1250.h"

#include <algorithm>
#include <cstring>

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

// The file is read through one buffer.  A line that lies whole in it is
// looked at where it lies; one that runs past its end is gathered in a
// string that grows with the longest line, never with the file.
static char Buffer[64 * 1024];
static size_t BufferPos, BufferEnd;
// Where the next carriage return and line feed were found in the buffer,
// or NotKnown after a read.  A found place stays good for every line that
// starts before it, so that each byte is searched once for each, however
// the lines end.
static const size_t NotKnown = ~static_cast<size_t>(0);
static size_t NextCr, NextLf;

// How the file is written, told by its first bytes.  A byte-order mark
// makes it UTF-16 or UTF-8, as Notepad saves "Unicode" and "UTF-8 with
// BOM".  Without one, each line is UTF-8 when it is valid UTF-8 with a
// byte above 0x7F, as editors write it today, and Windows-1250 otherwise,
// as the program's users wrote it for years; a line of ASCII is the same
// in both.  Whatever the form, a line is Windows-1250 before it is looked
// at, so that weekday codes, dates and texts work alike in all of them.
enum TextForm { PlainBytes, Utf8Marked, Utf16Little, Utf16Big };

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

// The next byte, or -1 at the end of the file.
static int PeekByte() {
  if (BufferPos == BufferEnd) {
    unsigned long error = 0;
    long count = ReadBytes(Buffer, sizeof Buffer, error);
    if (count < 0)
      FailRead(error);
    BufferPos = 0;
    BufferEnd = static_cast<size_t>(count);
    NextCr = NextLf = NotKnown;
    if (count == 0)
      return -1;
  }
  return static_cast<unsigned char>(Buffer[BufferPos]);
}

// Reads the first bytes of the file, three unless it is shorter, tells
// its form by them and steps over the mark.  Reads of any size may bring
// them, a byte at a time if need be.
static TextForm ReadMark() {
  BufferPos = BufferEnd = 0;
  NextCr = NextLf = NotKnown;
  while (BufferEnd < 3) {
    unsigned long error = 0;
    long count = ReadBytes(Buffer + BufferEnd, sizeof Buffer - BufferEnd, error);
    if (count < 0)
      FailRead(error);
    if (count == 0)
      break;
    BufferEnd += static_cast<size_t>(count);
  }
  const auto starts = [](const char *mark, size_t size) {
    return BufferEnd >= size && std::memcmp(Buffer, mark, size) == 0;
  };
  TextForm form = PlainBytes;
  if (starts("\xFF\xFE", 2))
    form = Utf16Little;
  else if (starts("\xFE\xFF", 2))
    form = Utf16Big;
  else if (starts("\xEF\xBB\xBF", 3))
    form = Utf8Marked;
  BufferPos = form == PlainBytes ? 0 : form == Utf8Marked ? 3 : 2;
  return form;
}

// The place of the next byte c from BufferPos on, or BufferEnd.
static size_t NextInBuffer(char c, size_t &found) {
  if (found == NotKnown || found < BufferPos) {
    const void *at = std::memchr(Buffer + BufferPos, c, BufferEnd - BufferPos);
    found = at != nullptr ? static_cast<size_t>(static_cast<const char *>(at) - Buffer)
                          : BufferEnd;
  }
  return found;
}

// Reads one line without its end (CR LF, LF or a lone CR) and points text
// and size at its bytes: in the buffer, good until the next read, or in
// gathered.  False at the end of the file, which a Ctrl-Z at the start of
// a line also marks.
static bool ReadLine(const char *&text, size_t &size, std::string &gathered) {
  int next = PeekByte();
  if (next < 0 || next == 0x1A)
    return false;
  gathered.clear();
  bool whole = true; // the line lies whole in the buffer
  for (;;) {
    const size_t start = BufferPos;
    const size_t stop = std::min(NextInBuffer('\r', NextCr), NextInBuffer('\n', NextLf));
    const bool ends = stop < BufferEnd;
    // The LF after a CR that ends the buffer comes with the next read,
    // which overwrites the line: it is gathered first.
    if (!whole || !ends || (Buffer[stop] == '\r' && stop + 1 == BufferEnd)) {
      gathered.append(Buffer + start, stop - start);
      whole = false;
    }
    if (ends) {
      const char end = Buffer[stop];
      BufferPos = stop + 1;
      if (end == '\r' && PeekByte() == '\n')
        BufferPos++;
      text = whole ? Buffer + start : gathered.data();
      size = whole ? stop - start : gathered.size();
      return true;
    }
    BufferPos = stop;
    if (PeekByte() < 0) {
      text = gathered.data();
      size = gathered.size();
      return true;
    }
  }
}

// UTF-16 is read a 16-bit unit at a time, in the byte order of its mark.
// One unit may be read ahead.  An odd byte at the end of the file is a
// unit of its own, HalfUnit, which is no character.
static const long EndOfFile = -1, HalfUnit = -2, NoUnit = -3;
static long AheadUnit = NoUnit;

static int TakeByte() {
  const int byte = PeekByte();
  if (byte >= 0)
    BufferPos++;
  return byte;
}

static long TakeUnit(bool bigEndian) {
  if (AheadUnit != NoUnit) {
    const long unit = AheadUnit;
    AheadUnit = NoUnit;
    return unit;
  }
  const int first = TakeByte();
  if (first < 0)
    return EndOfFile;
  const int second = TakeByte();
  if (second < 0)
    return HalfUnit;
  return bigEndian ? first << 8 | second : second << 8 | first;
}

static long PeekUnit(bool bigEndian) {
  if (AheadUnit == NoUnit)
    AheadUnit = TakeUnit(bigEndian);
  return AheadUnit;
}

// Adds to gathered, as Windows-1250, the units that lie whole in the
// buffer up to the next line end or surrogate, which TakeUnit reads one at
// a time: most of a line, taken here at a fraction of the cost.
static void TakeUtf16Run(bool bigEndian, std::string &gathered) {
  if (AheadUnit != NoUnit)
    return;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(Buffer);
  const size_t high = bigEndian ? 0 : 1; // the place of the high byte in a unit
  char run[256];
  size_t count = 0, pos = BufferPos;
  for (; pos + 1 < BufferEnd; pos += 2) {
    const unsigned unit = bytes[pos + high] << 8 | bytes[pos + 1 - high];
    if (unit == '\r' || unit == '\n' || (unit >= 0xD800 && unit <= 0xDFFF))
      break;
    run[count++] = unit < 0x80 ? static_cast<char>(unit) : Cp1250OfUnicode(unit);
    if (count == sizeof run) {
      gathered.append(run, count);
      count = 0;
    }
  }
  gathered.append(run, count);
  BufferPos = pos;
}

// ReadLine for a UTF-16 file: the line, turned into Windows-1250, always
// in gathered.  The units CR LF, LF and CR end a line, and a Ctrl-Z unit
// at its start ends the file, as those bytes do in a file of bytes.  A
// character outside the Basic Multilingual Plane (a surrogate pair), which
// Windows-1250 lacks as it lacks most others, becomes one "?"; so do a
// surrogate without its partner and an odd last byte.  A zero unit
// becomes a zero byte, where the box text ends.
static bool ReadUtf16Line(bool bigEndian, const char *&text, size_t &size,
                          std::string &gathered) {
  long unit = PeekUnit(bigEndian);
  if (unit == EndOfFile || unit == 0x1A)
    return false;
  gathered.clear();
  for (;;) {
    TakeUtf16Run(bigEndian, gathered);
    unit = TakeUnit(bigEndian);
    if (unit == EndOfFile || unit == '\n')
      break;
    if (unit == '\r') {
      if (PeekUnit(bigEndian) == '\n')
        TakeUnit(bigEndian);
      break;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const long next = PeekUnit(bigEndian);
      if (next >= 0xDC00 && next <= 0xDFFF)
        TakeUnit(bigEndian);
      unit = '?';
    }
    // HalfUnit and a lone low surrogate are in no code page either.
    gathered += unit < 0 ? '?' : Cp1250OfUnicode(static_cast<uint32_t>(unit));
  }
  text = gathered.data();
  size = gathered.size();
  return true;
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
  const TextForm form = ReadMark();
  const bool utf16 = form == Utf16Little || form == Utf16Big;
  AheadUnit = NoUnit;
  std::string gathered, line;
  const char *text = nullptr;
  size_t size = 0;
  while (utf16 ? ReadUtf16Line(form == Utf16Big, text, size, gathered)
               : ReadLine(text, size, gathered)) {
    // Blanks, semicolons and digits are the same bytes in UTF-8 as in
    // Windows-1250, so a UTF-8 line is passed over, or not, as read.
    size_t first = 0;
    while (first < size && text[first] == ' ')
      first++;
    if (first == size || text[first] == ';' || OtherDay(text + first, size - first))
      continue;
    if (text == gathered.data()) { // a long line is not copied again
      line.swap(gathered);
      line.erase(0, first);
    } else {
      line.assign(text + first, size - first);
    }
    // Told on the whole line, wherever the reads cut it.
    if (form == Utf8Marked ||
        (form == PlainBytes && IsUtf8Text(line.data(), line.size())))
      Cp1250FromUtf8(line);
    ShowReminderLine(line);
  }
  CloseFile();
}
