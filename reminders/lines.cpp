// The lines of the reminder file, read through one buffer in the form
// the file is written in; and the runtime error that a failed read ends
// the run with.
#include "lines.h"

#include "../app/driver.h"
#include "../platform/cp1250.h"

#include <algorithm>
#include <cstring>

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

// UTF-16 is read a 16-bit unit at a time, in the byte order of its mark.
// One unit may be read ahead.  An odd byte at the end of the file is a
// unit of its own, HalfUnit, which is no character.
static const long EndOfFile = -1, HalfUnit = -2, NoUnit = -3;
static long AheadUnit = NoUnit;

static std::string Hex8(uint32_t value) {
  std::string digits(8, '0');
  for (int i = 7; i >= 0; i--, value >>= 4)
    digits[static_cast<size_t>(i)] = "0123456789ABCDEF"[value & 15];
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
    NextCr = NextLf = NotKnown;
    if (count == 0)
      return -1;
  }
  return static_cast<unsigned char>(Buffer[BufferPos]);
}

// Reads of any size may bring the first three bytes, a byte at a time if
// need be.
TextForm ReadMark() {
  BufferPos = BufferEnd = 0;
  NextCr = NextLf = NotKnown;
  AheadUnit = NoUnit;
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

// ReadReminderLine for a file of bytes, Windows-1250 or UTF-8.
static bool ReadByteLine(const char *&text, size_t &size, std::string &gathered) {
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

// ReadReminderLine for a UTF-16 file: the line, turned into Windows-1250,
// always in gathered.  The units CR LF, LF and CR end a line, and a Ctrl-Z unit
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

bool ReadReminderLine(TextForm form, const char *&text, size_t &size,
                      std::string &gathered) {
  if (form == Utf16Little || form == Utf16Big)
    return ReadUtf16Line(form == Utf16Big, text, size, gathered);
  return ReadByteLine(text, size, gathered);
}
