// Windows-1250 and Unicode: the code page's table, its inverse, and UTF-8.
#include "cp1250.h"

#include <algorithm>
#include <cstring>

// Windows-1250 bytes 0x80-0xFF as Unicode, 0 for the five bytes the code
// page leaves without a character.  The bytes below 0x80 are ASCII.
static constexpr uint16_t Cp1250Upper[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

uint16_t UnicodeOfCp1250(unsigned char byte) {
  if (byte < 0x80)
    return byte;
  uint16_t code = Cp1250Upper[byte - 0x80];
  return code != 0 ? code : '?';
}

// The inverse: the table's entries sorted by character, made by the
// compiler from the table above, so that the two cannot disagree.  The
// five empty entries sort first, where no search for a character above
// 0x7F stops.
struct Cp1250Entry {
  uint16_t code;
  unsigned char byte;
};

struct Cp1250Inverse {
  Cp1250Entry entries[128];
};

static constexpr Cp1250Inverse SortedByCharacter() {
  Cp1250Inverse inverse{};
  for (int i = 0; i < 128; i++) {
    Cp1250Entry entry{Cp1250Upper[i], static_cast<unsigned char>(0x80 + i)};
    int j = i;
    for (; j > 0 && inverse.entries[j - 1].code > entry.code; j--)
      inverse.entries[j] = inverse.entries[j - 1];
    inverse.entries[j] = entry;
  }
  return inverse;
}

static constexpr Cp1250Inverse ByCharacter = SortedByCharacter();

char Cp1250OfUnicode(uint32_t code) {
  if (code < 0x80)
    return static_cast<char>(code);
  const Cp1250Entry *end = ByCharacter.entries + 128;
  const Cp1250Entry *found =
      std::lower_bound(ByCharacter.entries, end, code,
                       [](const Cp1250Entry &e, uint32_t c) { return e.code < c; });
  if (found == end || found->code != code)
    return '?';
  return static_cast<char>(found->byte);
}

long ReadUtf8(const char *text, size_t size, size_t &length) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  length = 1;
  if (lead < 0x80)
    return lead;
  // The trail bytes that may follow, and the range that the first of them
  // keeps to: it is what rules out overlong forms (E0, F0), surrogates
  // (ED) and characters beyond U+10FFFF (F4).
  size_t trails = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    trails = 1;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    trails = 2;
    if (lead == 0xE0)
      low = 0xA0;
    else if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trails = 3;
    if (lead == 0xF0)
      low = 0x90;
    else if (lead == 0xF4)
      high = 0x8F;
  } else {
    return -1; // a trail byte, C0, C1 or F5-FF: no sequence begins so
  }
  long code = lead & (0x3F >> trails);
  for (size_t i = 1; i <= trails; i++) {
    const unsigned char trail = i < size ? static_cast<unsigned char>(text[i]) : 0;
    if (i >= size || trail < low || trail > high) {
      length = i;
      return -1;
    }
    code = code << 6 | (trail & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  length = trails + 1;
  return code;
}

// The length of the run of ASCII at the front of text.  Most reminder
// lines are mostly ASCII, and every line of a file without a mark is
// tested: the run is passed over eight bytes at a time.
static size_t AsciiRun(const char *text, size_t size) {
  size_t i = 0;
  for (uint64_t eight; i + 8 <= size; i += 8) {
    std::memcpy(&eight, text + i, 8);
    if ((eight & 0x8080808080808080u) != 0)
      break;
  }
  while (i < size && static_cast<unsigned char>(text[i]) < 0x80)
    i++;
  return i;
}

bool IsUtf8Text(const char *text, size_t size) {
  bool high = false;
  for (size_t i = AsciiRun(text, size); i < size; i += AsciiRun(text + i, size - i)) {
    size_t length = 0;
    if (ReadUtf8(text + i, size - i, length) < 0)
      return false;
    high = true;
    i += length;
  }
  return high;
}

void Cp1250FromUtf8(std::string &text) {
  size_t out = 0;
  for (size_t in = 0; in < text.size();) {
    size_t length = 0;
    const long code = ReadUtf8(text.data() + in, text.size() - in, length);
    text[out++] = code < 0 ? '?' : Cp1250OfUnicode(static_cast<uint32_t>(code));
    in += length;
  }
  text.resize(out);
}
