// Windows-1250 and Unicode: the tables both ways, checked against the
// compiler's own conversion of the same letters, and the reading of UTF-8.
#include "../platform/cp1250.h"

#include <gtest/gtest.h>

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

} // namespace
