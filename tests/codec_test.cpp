// Windows-1250 and Unicode: the tables both ways, checked against the
// compiler's own conversion of the same letters, and the reading of UTF-8
// and UTF-16.
#include "../platform/platform.h"
#include "../textfile/codec.h"
#include "double/platform_double.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The same text twice, converted by the compiler: to Windows-1250 (the
// narrow literal, -fexec-charset) and to UTF-16 (the u literal).  Every
// character Windows-1250 has above 0x7F but the no-break space and the
// soft hyphen, which are written as escapes.
const char Narrow[] = "€‚„…†‡‰Š‹ŚŤŽŹ‘’“”•–—™š›śťžź\xA0ˇ˘Ł¤Ą¦§¨©Ş«¬\xAD®Ż°±˛ł´µ¶·¸ąş»Ľ˝ľż"
                      "ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙";
const char16_t Wide[] =
    u"€‚„…†‡‰Š‹ŚŤŽŹ‘’“”•–—™š›śťžź\u00A0ˇ˘Ł¤Ą¦§¨©Ş«¬\u00AD®Ż°±˛ł´µ¶·¸ąş»Ľ˝ľż"
    u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙";

TEST(Cp1250, MapsEveryCharacterBothWaysAsTheCompilerDoes) {
  const std::string narrow = Narrow;
  const std::u16string wide = Wide;
  ASSERT_EQ(narrow.size(), 123u); // 128 less the five bytes without character
  ASSERT_EQ(wide.size(), narrow.size());
  for (size_t i = 0; i < narrow.size(); i++) {
    const unsigned char byte = static_cast<unsigned char>(narrow[i]);
    EXPECT_EQ(UnicodeOfCp1250(byte), wide[i]) << "byte " << std::hex << +byte;
    EXPECT_EQ(Cp1250OfUnicode(wide[i]), narrow[i]) << "U+" << std::hex << +wide[i];
  }
  for (unsigned byte = 0; byte < 0x80; byte++) {
    EXPECT_EQ(UnicodeOfCp1250(static_cast<unsigned char>(byte)), byte);
    EXPECT_EQ(Cp1250OfUnicode(byte), static_cast<char>(byte));
  }
  for (unsigned char byte : {0x81, 0x83, 0x88, 0x90, 0x98})
    EXPECT_EQ(UnicodeOfCp1250(byte), u'?') << "byte " << std::hex << +byte;
}

TEST(Cp1250, GivesAQuestionMarkForWhatItLacks) {
  // Around the code page's characters, C1 controls, the byte-order mark,
  // an arrow, a French letter, Cyrillic, and beyond the BMP.
  for (uint32_t code :
       {0x80u, 0x81u, 0x9Fu, 0xA1u, 0xC0u, 0xEAu, 0x100u, 0x17Fu, 0x2C6u, 0x2012u,
        0x20ABu, 0x2123u, 0x2192u, 0x0416u, 0xFEFFu, 0xFFFDu, 0x1F382u, 0x10FFFFu})
    EXPECT_EQ(Cp1250OfUnicode(code), '?') << "U+" << std::hex << code;
}

TEST(ReadUtf8, ReadsOneSequenceOrTheExtentOfItsFault) {
  const struct {
    std::string bytes;
    long code;
    size_t length;
  } cases[] = {
      {"A", 'A', 1},
      {"\xC2\xA0", 0xA0, 2},
      {"\xC5\xAFx", 0x16F, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xE2\x80\x9E", 0x201E, 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},
      {"\xEF\xBB\xBF", 0xFEFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", -1, 1},     // a trail byte alone
      {"\xC0\x80", -1, 1}, // overlong forms
      {"\xC1\xBF", -1, 1},
      {"\xE0\x9F\xBF", -1, 1},
      {"\xF0\x8F\xBF\xBF", -1, 1},
      {"\xED\xA0\x80", -1, 1},     // a surrogate
      {"\xF4\x90\x80\x80", -1, 1}, // beyond U+10FFFF
      {"\xF5\x80\x80\x80", -1, 1},
      {"\xFF", -1, 1},
      {"\xC5", -1, 1}, // cut by the end of the text
      {"\xE2\x80", -1, 2},
      {"\xF0\x9F\x8E", -1, 3},
      {"\xE2\x80x", -1, 2}, // cut by another character
      {"\xC5\xC5\xAF", -1, 1},
  };
  for (const auto &c : cases) {
    size_t length = 0;
    EXPECT_EQ(ReadUtf8(c.bytes.data(), c.bytes.size(), length), c.code) << c.bytes;
    EXPECT_EQ(length, c.length) << c.bytes;
  }
}

TEST(Utf8Text, IsToldByTheWholeTextAndTurnedIntoCp1250) {
  const struct {
    std::string bytes;
    bool utf8;
    std::string cp1250; // Cp1250FromUtf8 of the bytes
  } cases[] = {
      {"", false, ""},
      {"plain ASCII", false, "plain ASCII"},
      {"Zkou\xC5\xA1ka sboru", true, "Zkou\x9Aka sboru"},
      {"\xC4\x8CT Tr\xC3\xA9nink", true, "\xC8T Tr\xE9nink"},
      {"\xE2\x80\x9Ex\xE2\x80\x9C \xE2\x80\x93 \xE2\x82\xAC", true,
       "\x84x\x93 \x96 \x80"},
      {"\xC5\xA0ipka \xE2\x86\x92 tady", true, "\x8Aipka ? tady"},
      {"Dort \xF0\x9F\x8E\x82", true, "Dort ?"},
      {std::string("a\0\xC3\xA1", 4), true, std::string("a\0\xE1", 3)},
      // Windows-1250 bytes, which are seldom valid UTF-8; a fault takes
      // the longest start of a sequence it cut.
      {"Zkou\x9Aka", false, "Zkou?ka"},
      {"\xE8\xED\x9A", false, "??"},
      {"\xE8x\xED", false, "?x?"},
      {"\xC3\xA1\xC3", false, "\xE1?"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsUtf8Text(c.bytes.data(), c.bytes.size()), c.utf8) << c.bytes;
    std::string text = c.bytes;
    Cp1250FromUtf8(text);
    EXPECT_EQ(text, c.cp1250) << c.bytes;
  }
}

// UTF-16 as a reference reads it, a unit at a time, written apart from
// the codec: Windows-1250 of each character, "?" for a surrogate pair, a
// surrogate alone and a character that the code page lacks.
std::string ReferenceUtf16(const std::u16string &units) {
  std::string inverse(0x10000, '?');
  for (unsigned b = 0; b < 256; b++)
    if (b < 0x80 || Cp1250Upper[b - 0x80] != 0)
      inverse[UnicodeOfCp1250(static_cast<unsigned char>(b))] = static_cast<char>(b);
  std::string out;
  for (size_t i = 0; i < units.size(); i++) {
    const char16_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
        units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      i++;
    out += inverse[unit];
  }
  return out;
}

// The codec over text cut into pieces of pieceUnits units.
std::string DecodeInPieces(const std::u16string &units, bool bigEndian,
                           size_t pieceUnits) {
  const std::string bytes = Utf16Of(units, bigEndian);
  std::string out;
  bool afterHigh = false;
  for (size_t i = 0; i < units.size(); i += pieceUnits) {
    const size_t count = std::min(pieceUnits, units.size() - i);
    std::string piece(count, '\0');
    piece.resize(
        Cp1250FromUtf16(bytes.data() + 2 * i, count, bigEndian, afterHigh, &piece[0]));
    out += piece;
  }
  return out;
}

TEST(Utf16, ReadsUnitsInBothByteOrdersWhereverThePiecesEnd) {
  const std::u16string ascii = u"15.3. Narozeniny, a long line of ASCII only";
  const struct {
    const char *what;
    std::u16string units;
    std::string cp1250;
  } cases[] = {
      {"ASCII", ascii, "15.3. Narozeniny, a long line of ASCII only"},
      {"Czech among ASCII", u"PO Vyn\u00E9st ko\u0161 a \u201Ehned\u201C \u2013 \u20AC",
       "PO Vyn\xE9st ko\x9A a \x84hned\x93 \x96 \x80"},
      {"control units", std::u16string(u"a\0b\r\n\x1A\x7F", 7),
       std::string("a\0b\r\n\x1A\x7F", 7)},
      {"what the code page lacks", u"\u0080\u00C0\u0416\u2192\uFEFF\uFFFF", "??????"},
      {"a surrogate pair", ascii + u"\U0001F382" + ascii,
       ReferenceUtf16(ascii) + "?" + ReferenceUtf16(ascii)},
      {"surrogates alone", u"x\xD83Dy\xDC00z\xDBFF\xDBFF\xDFFF", "x?y?z??"},
      {"a high surrogate last", u"x\xD83D", "x?"},
  };
  for (const auto &c : cases)
    for (bool big : {false, true})
      for (size_t piece : {1000, 1, 2, 15, 16, 17}) {
        EXPECT_EQ(DecodeInPieces(c.units, big, piece), c.cp1250)
            << c.what << (big ? ", big-endian" : ", little-endian") << ", pieces of "
            << piece;
      }
}

TEST(Utf16, ReadsRandomUnitsAsTheReferenceDoes) {
  // Units of every kind, weighted to ASCII as text is, so that blocks of
  // sixteen come both clean and mixed.
  std::mt19937 random(2003);
  const char16_t kinds[] = {u'a',  u' ',   u'\r', u'\n',  0,      0x1A,  0xE1,
                            0x161, 0x2026, 0x416, 0xD83D, 0xDC00, 0xFFFF};
  std::u16string units;
  for (int i = 0; i < 200000; i++) {
    const unsigned r = random() % 100;
    units += r < 80 ? static_cast<char16_t>(u'A' + r % 26) : kinds[r % 13];
  }
  const std::string expected = ReferenceUtf16(units);
  for (bool big : {false, true})
    for (size_t piece : {32768, 4093, 7})
      EXPECT_TRUE(DecodeInPieces(units, big, piece) == expected)
          << (big ? "big-endian" : "little-endian") << ", pieces of " << piece;
}

} // namespace
