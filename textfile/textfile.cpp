// The line reader: one buffer, read in pieces, in which lines are found
// with memchr.  A UTF-16 file is decoded into Windows-1250 a piece at a
// time, as it is read, so that its lines are found as those of a file of
// bytes: the units CR, LF and Ctrl-Z become those bytes, and no other
// unit does (a character above 0x7F becomes a byte above 0x7F or "?").
#include "textfile.h"

#include "../platform/platform.h"
#include "codec.h"

#include <algorithm>
#include <cstring>

enum TextForm { PlainBytes, Utf8Marked, Utf16Little, Utf16Big };

// The file's form, and the buffer: the bytes of the piece read, decoded
// when the file is UTF-16, between BufferPos and BufferEnd.  A line that
// runs past the end of the buffer is gathered in a string, up to
// LongestLineKept bytes; Cut when more of it was passed over.  UTF-16 is
// read into Raw first.
static TextForm Form;
static char Buffer[64 * 1024];
static char Raw[sizeof Buffer];
static size_t BufferPos, BufferEnd;
static std::string Gathered;
static bool Cut;
// Where the next carriage return and line feed were found in the buffer,
// or NotKnown after a read.  A found place stays good for every line that
// starts before it, so that each byte is searched once for each, however
// the lines end.
static const size_t NotKnown = ~static_cast<size_t>(0);
static size_t NextCr, NextLf;
// What a piece of UTF-16 leaves to the next: an odd byte (NoByte when
// there is none), and whether its last unit was a high surrogate.
static const int NoByte = -1;
static int OddByte;
static bool AfterHigh;
// A failed read ends the reading; its Windows error code.
static bool Failed;
static unsigned long ReadError;
// The line read last, for TakeCp1250Line.
static const char *LineText;
static size_t LineSize;

static bool IsUtf16() { return Form == Utf16Little || Form == Utf16Big; }

// Decodes the bytes Raw[0, raw) of a UTF-16 file into the buffer and
// keeps an odd last byte for the next piece.
static void DecodePiece(size_t raw) {
  OddByte = raw % 2 != 0 ? static_cast<unsigned char>(Raw[raw - 1]) : NoByte;
  BufferEnd = Cp1250FromUtf16(Raw, raw / 2, Form == Utf16Big, AfterHigh, Buffer);
}

// Reads the next piece of the file into the buffer.  False at the end of
// the file, and after a read error (Failed).  Not inlined: PeekByte, which
// runs for every line, stays small enough to be.
__attribute__((noinline)) static bool Fill() {
  BufferPos = BufferEnd = 0;
  NextCr = NextLf = NotKnown;
  while (!Failed) {
    if (!IsUtf16()) {
      const long count = ReadBytes(Buffer, sizeof Buffer, ReadError);
      Failed = count < 0;
      BufferEnd = count > 0 ? static_cast<size_t>(count) : 0;
      return count > 0;
    }
    // An odd byte left by the last piece comes first.
    const size_t start = OddByte != NoByte ? 1 : 0;
    if (start != 0)
      Raw[0] = static_cast<char>(OddByte);
    const long count = ReadBytes(Raw + start, sizeof Raw - start, ReadError);
    if (count < 0) {
      Failed = true;
      return false;
    }
    if (count == 0) {
      if (start == 0)
        return false;
      Buffer[0] = '?'; // an odd last byte, half a unit, is no character
      OddByte = NoByte;
      BufferEnd = 1;
      return true;
    }
    DecodePiece(start + static_cast<size_t>(count));
    if (BufferEnd > 0)
      return true;
    // A read of one byte gave no whole unit: read on.
  }
  return false;
}

// The next byte, or -1 at the end of the file or after a failed read.
static inline int PeekByte() {
  if (BufferPos == BufferEnd && !Fill())
    return -1;
  return static_cast<unsigned char>(Buffer[BufferPos]);
}

bool StartTextFile(unsigned long &error) {
  Form = PlainBytes;
  BufferPos = BufferEnd = 0;
  NextCr = NextLf = NotKnown;
  OddByte = NoByte;
  AfterHigh = Failed = false;
  // The first three bytes, unless the file is shorter: reads of any size
  // may bring them, a byte at a time if need be.
  while (BufferEnd < 3) {
    const long count = ReadBytes(Buffer + BufferEnd, sizeof Buffer - BufferEnd, error);
    if (count < 0)
      return false;
    if (count == 0)
      break;
    BufferEnd += static_cast<size_t>(count);
  }
  const auto starts = [](const char *mark, size_t size) {
    return BufferEnd >= size && std::memcmp(Buffer, mark, size) == 0;
  };
  if (starts("\xFF\xFE", 2))
    Form = Utf16Little;
  else if (starts("\xFE\xFF", 2))
    Form = Utf16Big;
  else if (starts("\xEF\xBB\xBF", 3))
    Form = Utf8Marked;
  if (IsUtf16()) {
    const size_t raw = BufferEnd - 2;
    std::memcpy(Raw, Buffer + 2, raw);
    DecodePiece(raw);
  } else {
    BufferPos = Form == Utf8Marked ? 3 : 0;
  }
  return true;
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

// The end of the reading: the file's, or its failed read's.
static LineResult Ended(unsigned long &error) {
  if (!Failed)
    return FileEnded;
  error = ReadError;
  return ReadFailed;
}

// Adds size bytes at text to the gathered line, as many of them as it
// has room for.
static void Gather(const char *text, size_t size) {
  const size_t room = LongestLineKept - Gathered.size();
  if (size > room) {
    size = room;
    Cut = true;
  }
  Gathered.append(text, size);
}

// A UTF-8 sequence that the cut of a long line leaves unfinished would
// make a UTF-8 line no UTF-8, read as Windows-1250 whole: it goes with
// the rest of the line.  A line that is no UTF-8 before it keeps every
// byte.  UTF-16 was decoded into whole characters, one byte each.
static void EndCutLineAtCharacter() {
  if (!Cut || IsUtf16())
    return;
  const size_t size = Gathered.size();
  for (size_t back = 1; back <= 3 && back <= size; back++) {
    const unsigned char c = static_cast<unsigned char>(Gathered[size - back]);
    if ((c & 0xC0) == 0x80)
      continue; // a continuation byte: its lead lies further back
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const size_t before = size - back;
    const auto ascii = [](char b) { return static_cast<unsigned char>(b) < 0x80; };
    if (length > back &&
        (Form == Utf8Marked || IsUtf8Text(Gathered.data(), before) ||
         std::all_of(Gathered.begin(), Gathered.begin() + before, ascii)))
      Gathered.resize(before);
    return;
  }
}

// The line read, in the buffer or gathered.
static LineResult Read(const char *text, size_t size, const char *&lineText,
                       size_t &lineSize) {
  LineText = lineText = text;
  LineSize = lineSize = size;
  return LineRead;
}

LineResult ReadTextLine(const char *&text, size_t &size, unsigned long &error) {
  const int next = PeekByte();
  if (next < 0 || next == 0x1A)
    return Ended(error);
  Gathered.clear();
  Cut = false;
  bool whole = true; // the line lies whole in the buffer
  for (;;) {
    const size_t start = BufferPos;
    const size_t stop = std::min(NextInBuffer('\r', NextCr), NextInBuffer('\n', NextLf));
    const bool ends = stop < BufferEnd;
    // The LF after a CR that ends the buffer comes with the next read,
    // which overwrites the line: it is gathered first.
    if (!whole || !ends || (Buffer[stop] == '\r' && stop + 1 == BufferEnd)) {
      Gather(Buffer + start, stop - start);
      whole = false;
    }
    if (ends) {
      const char end = Buffer[stop];
      BufferPos = stop + 1;
      if (end == '\r' && PeekByte() == '\n')
        BufferPos++;
      if (Failed)
        return Ended(error);
      if (whole)
        return Read(Buffer + start, stop - start, text, size);
      EndCutLineAtCharacter();
      return Read(Gathered.data(), Gathered.size(), text, size);
    }
    BufferPos = stop;
    if (PeekByte() < 0) {
      if (Failed)
        return Ended(error);
      EndCutLineAtCharacter();
      return Read(Gathered.data(), Gathered.size(), text, size);
    }
  }
}

void TakeCp1250Line(size_t first, std::string &line) {
  if (LineText == Gathered.data()) {
    line.swap(Gathered);
    line.erase(0, first);
  } else {
    line.assign(LineText + first, LineSize - first);
  }
  // Told on the whole line, wherever the reads cut it.
  if (Form == Utf8Marked || (Form == PlainBytes && IsUtf8Text(line.data(), line.size())))
    Cp1250FromUtf8(line);
}
