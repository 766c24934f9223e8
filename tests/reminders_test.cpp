// The reminder file: kinds of line, their captions and texts, the same
// boxes from every form of the file, and the fatal read error.  How the
// lines are read is textfile_test.cpp's.
#include "fixtures.h"

namespace {

struct Shown {
  std::string caption;
  std::string text;
};

// The reminders' boxes of a file on a date, with reads of chunk bytes.
std::vector<Shown> Reminders(const std::string &file, DateWords date,
                             long chunk = 1 << 30) {
  std::vector<Shown> shown;
  for (const BoxRecord &box : RunReminders(file, date, static_cast<unsigned long>(chunk)))
    shown.push_back(Shown{box.caption, box.text});
  return shown;
}

struct LineCase {
  std::string line;
  DateWords date;
  std::vector<Shown> shown;
};

TEST(ShowReminders, ChoosesCaptionAndTextByKindOfLine) {
  const DateWords sunday = {2003, 3, 15, 0}, wednesday = {2003, 3, 15, 3},
                  friday = {2003, 3, 15, 5}, christmasEve = {2003, 12, 24, 1},
                  third = {2003, 7, 3, 1}, tuesday = {2003, 3, 15, 2};
  const std::string x300(300, 'x'), zeros(300, '0'), points(300, '.');
  const LineCase cases[] = {
      {"", Monday15March, {}},
      {"  ; note", Monday15March, {}},
      {"PO Trash out", Monday15March, {{MondayName, "Trash out"}}},
      {"po Trash out", Monday15March, {{MondayName, "Trash out"}}},
      {"   PO Trash out", Monday15March, {{MondayName, "Trash out"}}},
      {"PO Trash out", tuesday, {}},
      {"UT Gym", tuesday, {{"\xDAter\xFD", "Gym"}}},
      {"PO", Monday15March, {{MondayName, ""}}},
      {"POZOR", Monday15March, {{Undated, "POZOR"}}},
      {"E Post", sunday, {{"Ned\xECle", "ost"}}},
      {"S",
       wednesday,
       {{"St\xF8"
         "eda",
         ""}}},
      {"A", friday, {{"P\xE1tek", ""}}},
      {"a sice", friday, {{"P\xE1tek", "ice"}}},
      {"SO x", {2003, 3, 15, 6}, {{"Sobota", "x"}}},
      {"CT x", {2003, 3, 15, 4}, {{"\xC8tvrtek", "x"}}},
      {"15 Rent", Monday15March, {{"15 ", "Rent"}}},
      {"15.3. Birthday", Monday15March, {{"15.3. ", "Birthday"}}},
      {"15.3.2003 Visit", Monday15March, {{"15.3.2003 ", "Visit"}}},
      {"15.3.2004 Visit", Monday15March, {}},
      {"16.3. Birthday", Monday15March, {}},
      {"15.3.", Monday15March, {{"15.3", "."}}}, // the final point stays
      {"3 kg flour", third, {{"3 ", "kg flour"}}},
      {"24.12. 3 d\xE1rky", christmasEve, {{"24.12. 3 ", "d\xE1rky"}}},
      {"15.3. 2 tickets", Monday15March, {}}, // the year 2002
      {"\tPO Trash out", Monday15March, {{Undated, "\tPO Trash out"}}},
      {"\t; note", Monday15March, {{Undated, "\t; note"}}},
      {"255 x", Monday15March, {{Undated, "x"}}},
      {"511 x", Monday15March, {{Undated, "x"}}},
      {"271 x", Monday15March, {{"271 ", "x"}}},     // 271 leaves 15 modulo 256
      {"65551 x", Monday15March, {{"65551 ", "x"}}}, // so does 65551
      {"15.4. x", Monday15March, {}},
      {std::string("PO a\0b", 6), Monday15March, {{MondayName, "a"}}},
      // A long text: 255 characters of it after a code or a date, whatever
      // the length of the line; the caption is the date as written.
      {"PO " + x300, Monday15March, {{MondayName, std::string(255, 'x')}}},
      {"15 " + x300, Monday15March, {{"15 ", std::string(255, 'x')}}},
      {"15.3.2003 " + x300, Monday15March, {{"15.3.2003 ", std::string(255, 'x')}}},
      {"15.3.2003 " + std::string(1 << 20, 'x'),
       Monday15March,
       {{"15.3.2003 ", std::string(255, 'x')}}},
      {"255 " + x300, Monday15March, {{Undated, std::string(255, 'x')}}},
      {"Call " + x300, Monday15March, {{Undated, "Call " + x300}}},
      // Very long runs of digits or separators in a date are read like
      // any other; the caption is all that the readers took.
      {zeros + "15.3.2003 Visit", Monday15March, {{zeros + "15.3.2003 ", "Visit"}}},
      // What follows the day is cut to 255 characters before the month is
      // read: the year beyond the cut is the text's.
      {"15" + points + "3" + points + "2003 Visit",
       Monday15March,
       {{"15" + points + "3" + std::string(253, '.'),
         std::string(47, '.') + "2003 Visit"}}},
      {zeros + "16.3. x", Monday15March, {}},
      {std::string(300, '5') + " x", Monday15March, {}}, // some day, not the 15th
  };
  for (const LineCase &c : cases) {
    std::vector<Shown> shown = Reminders(c.line + "\r\n", c.date);
    ASSERT_EQ(shown.size(), c.shown.size()) << "line: " << c.line << "\n"
                                            << DoubleTranscript();
    for (size_t i = 0; i < shown.size(); i++) {
      EXPECT_EQ(shown[i].caption, c.shown[i].caption) << "line: " << c.line;
      EXPECT_EQ(shown[i].text, c.shown[i].text) << "line: " << c.line;
    }
  }
}

TEST(ShowReminders, CutsAnUndatedLineTo65536Characters) {
  // In every form: 70,000 characters of UTF-8 take 140,000 bytes.
  const struct {
    const char *form;
    std::string line;
    std::string text;
  } cases[] = {
      {"Windows-1250", std::string(70000, 'x'), std::string(65536, 'x')},
      {"UTF-8", Utf8Of(std::u16string(70000, u'\u010D')), std::string(65536, '\xE8')},
      {"UTF-16", "\xFF\xFE" + Utf16Of(std::u16string(70000, u'\u010D'), false),
       std::string(65536, '\xE8')},
  };
  for (const auto &c : cases) {
    std::vector<Shown> shown = Reminders(c.line + "\n", Monday15March);
    ASSERT_EQ(shown.size(), 1u) << c.form;
    EXPECT_EQ(shown[0].caption, Undated) << c.form;
    EXPECT_TRUE(shown[0].text == c.text) << c.form << ": " << shown[0].text.size();
  }
}

std::vector<std::string> Texts(const std::vector<Shown> &shown) {
  std::vector<std::string> texts;
  for (const Shown &s : shown)
    texts.push_back(s.text);
  return texts;
}

TEST(ShowReminders, ShowsTheDatedLinesOfTheDayWhateverTheReadSizes) {
  // Lines of other days are passed over before they are taken; 271 is 15
  // modulo 256.
  for (long chunk : {1L << 30, 1L, 2L, 5L, 7L})
    EXPECT_EQ(
        Texts(Reminders("16 a\n15 b\r\n  16 c\r15 d\r\n271 e", Monday15March, chunk)),
        (std::vector<std::string>{"b", "d", "e"}))
        << "chunk " << chunk;
}

TEST(ShowReminders, MatchesDatesToTheDateShownAndWeekdaysToTheClock) {
  // A date parameter of 20 March on a Monday: dated lines against 20 March,
  // weekly lines against Monday.
  std::vector<Shown> shown =
      Reminders("20.3. Birthday\nPO Trash out\nCall home\nCT Choir\n", {2003, 3, 20, 1});
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].caption, "20.3. ");
  EXPECT_EQ(shown[1].caption, MondayName);
  EXPECT_EQ(shown[2].caption, Undated);
  EXPECT_EQ(shown[2].text, "Call home");
}

TEST(ShowReminders, MissingFileShowsNothing) {
  ResetDouble();
  CalendarDate = Monday15March;
  ShowReminders();
  EXPECT_EQ(DoubleOpenedName, "DIAR.TXT");
  EXPECT_TRUE(DoubleBoxes.empty());
}

TEST(ShowRemindersDeathTest, ReadErrorEndsTheRunWithTheRuntimeErrorBox) {
  const struct {
    unsigned long systemError;
    int number;
  } cases[] = {{21, 152}, {19, 150}, {31, 162}, {32, 5},
               {5, 5},    {18, 18},  {33, 33},  {300, 300}};
  for (const auto &c : cases) {
    std::string number = std::to_string(c.number);
    // The box of the line before the failure, then the error box without
    // owner; every line of its text ends in CR LF, the empty last one too.
    std::string expected = "\\[owner 1234 style 0x00\\] Pond.l. \\| a\n"
                           "\\[owner 0 style 0x00\\] Error \\| Runtime error " +
                           number +
                           " at 0x00401A2B\r\n  0x00401A2B\r\n  0x00402C3D\r\n"
                           "  0x00403E4F\r\n\r\n\n$";
    EXPECT_EXIT(
        {
          ResetDouble();
          DoubleFileExists = true;
          DoubleFileContent = "PO a\nPO b\n";
          DoubleReadChunk = 5;
          DoubleFailAt = 5;
          DoubleReadError = c.systemError;
          CalendarDate = Monday15March;
          OwnerWindow = 1234;
          ShowReminders();
        },
        ::testing::ExitedWithCode(c.number % 256), expected)
        << "system error " << c.systemError;
  }
}

const char Utf8Mark[] = "\xEF\xBB\xBF";
const std::string Utf16LeMark("\xFF\xFE"), Utf16BeMark("\xFE\xFF");

TEST(ShowRemindersDeathTest, ReadErrorInAnyFormIsTheRuntimeErrorBox) {
  // On the first read, where the form is told, and within UTF-16 units.
  const struct {
    std::string file;
    long failAt;
    const char *before; // the boxes shown before the error box
  } cases[] = {
      {"PO a\nPO b\n", 0, ""},
      {Utf16LeMark + Utf16Of(u"PO a\nPO b", false), 13,
       "\\[owner 1234 style 0x00\\] Pond.l. \\| a\n"},
      {Utf8Mark + std::string("PO a\nPO b"), 2, ""},
  };
  for (const auto &c : cases)
    EXPECT_EXIT(
        {
          ResetDouble();
          DoubleFileExists = true;
          DoubleFileContent = c.file;
          DoubleReadChunk = 1;
          DoubleFailAt = c.failAt;
          DoubleReadError = 21;
          CalendarDate = Monday15March;
          OwnerWindow = 1234;
          ShowReminders();
        },
        ::testing::ExitedWithCode(152),
        std::string("^") + c.before +
            "\\[owner 0 style 0x00\\] Error \\| Runtime error 152 at ")
        << "fails at " << c.failAt;
}

// One line of each kind, as Windows-1250 and as Unicode.  A character
// that Windows-1250 lacks is "?" in the former.
const struct {
  std::string cp1250;
  std::u16string unicode;
} KindsOfLine[] = {
    {"; Pozn\xE1mka", u"; Poznámka"},
    {"  ; odsazen\xE1", u"  ; odsazená"},
    {"", u""},
    {"PO Vyn\xE9st ko\x9A", u"PO Vynést koš"},
    {"\xC8T Tr\xE9nink", u"ČT Trénink"},
    {"\xFAt Zkou\x9Aka sboru", u"út Zkouška sboru"},
    {"15.3. Narozeniny Ji\xF8\xEDho", u"15.3. Narozeniny Jiřího"},
    {"16.3. Z\xEDtra", u"16.3. Zítra"},
    {"Zavolat dom\xF9 \x84hned\x93", u"Zavolat domů „hned“"},
    {"\x8Aipka ? tady", u"Šipka → tady"},
    {"Dort ?", u"Dort 🎂"},
};

// What a Thursday, 15 March, shows of them.
const std::vector<Shown> KindsShown = {
    {"\xC8tvrtek", "Tr\xE9nink"},
    {"15.3. ", "Narozeniny Ji\xF8\xEDho"},
    {Undated, "Zavolat dom\xF9 \x84hned\x93"},
    {Undated, "\x8Aipka ? tady"},
    {Undated, "Dort ?"},
};

TEST(ShowReminders, ShowsTheSameBoxesInEveryFormOfTheFile) {
  std::string cp1250, mixed;
  std::u16string unicode;
  bool odd = false;
  for (const auto &line : KindsOfLine) {
    cp1250 += line.cp1250 + "\r\n";
    unicode += line.unicode + u"\r\n";
    mixed += (odd ? Utf8Of(line.unicode) : line.cp1250) + "\r\n";
    odd = !odd;
  }
  const struct {
    const char *form;
    std::string file;
  } forms[] = {
      {"Windows-1250", cp1250},
      {"UTF-8", Utf8Of(unicode)},
      {"UTF-8 with mark", Utf8Mark + Utf8Of(unicode)},
      {"UTF-16 LE with mark", Utf16LeMark + Utf16Of(unicode, false)},
      {"UTF-16 BE with mark", Utf16BeMark + Utf16Of(unicode, true)},
      {"Windows-1250 and UTF-8 lines", mixed},
  };
  const DateWords thursday15March{2003, 3, 15, 4};
  for (const auto &form : forms)
    for (long chunk : {1L << 30, 1L, 2L, 3L, 7L}) {
      std::vector<Shown> shown = Reminders(form.file, thursday15March, chunk);
      ASSERT_EQ(shown.size(), KindsShown.size())
          << form.form << ", reads of " << chunk << "\n"
          << DoubleTranscript();
      for (size_t i = 0; i < shown.size(); i++) {
        EXPECT_EQ(shown[i].caption, KindsShown[i].caption) << form.form << " " << i;
        EXPECT_EQ(shown[i].text, KindsShown[i].text) << form.form << " " << i;
      }
    }
}

TEST(ReadWeekday, FindsTheCodeGroupOrNothing) {
  const struct {
    std::string text;
    uint16_t weekday;
    std::string rest;
  } cases[] = {
      {"NE x", 0, "x"},
      {"so", 6, ""},
      {"E P", 0, ""},
      {" PO", 1, ""}, // found at 3, in the group of PO
      {"POZ", NoValue, "POZ"},
      {"", NoValue, ""},
      {"X", NoValue, "X"},
      // The Czech codes of Tuesday and Thursday, in either case; no other
      // place of a "Ú" or "Č".
      {"\xDAT x", 2, "x"},
      {"\xFAt", 2, ""},
      {"\xDAt x", 2, "x"},
      {"\xC8T", 4, ""},
      {"\xE8t x", 4, "x"},
      {"\xC8Tx", NoValue, "\xC8Tx"},
      {"\xC8", NoValue, "\xC8"},
      {"\xDA x", NoValue, "\xDA x"},
      {"O \xDAter\xFD", NoValue, "O \xDAter\xFD"},
      {"T \xC8T", NoValue, "T \xC8T"},
      {"\xC8tvrtek", NoValue, "\xC8tvrtek"},
  };
  for (const auto &c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReadWeekday(text), c.weekday) << "text: " << c.text;
    EXPECT_EQ(text, c.rest) << "text: " << c.text;
  }
}

} // namespace
