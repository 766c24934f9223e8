// The readers and the driver's run, against the test double.
#include "../app/driver.h"
#include "../texts/daytexts.h"
#include "fixtures.h"

namespace {

struct NumberCase {
  std::string text;
  uint16_t value;
  std::string rest;
};

TEST(ReadNumber, ReadsDigitsAndSkipsBlanksAndPoints) {
  const NumberCase cases[] = {
      {"15.3.", 15, "3."},     {"15", 15, ""},
      {"15 ", 15, " "}, // a blank that ends the text stays
      {"15.", 15, "."},        {"15. .3", 15, "3"},
      {"007x", 7, "x"},        {"65536", 0, ""}, // 16-bit arithmetic
      {"65545", 9, ""},        {"abc", NoValue, "abc"},
      {" 15", NoValue, " 15"}, {"", NoValue, ""},
  };
  for (const NumberCase &c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReadNumber(text), c.value) << "text: " << c.text;
    EXPECT_EQ(text, c.rest) << "text: " << c.text;
  }
}

TEST(ReadNumber, KeepsAtMost255CharactersOfTheRest) {
  std::string text = "1 " + std::string(300, 'x');
  EXPECT_EQ(ReadNumber(text), 1);
  EXPECT_EQ(text, std::string(255, 'x'));
}

struct DateCase {
  std::string text;
  uint16_t day, month, year;
};

TEST(ReadDate, FillsDefaultsAndWidensShortYears) {
  CalendarDate = DateWords{2026, 12, 22, 2};
  const DateCase cases[] = {
      {"15", 15, 12, 2026},         {"15.3", 15, 3, 2026},     {"15.3.2003", 15, 3, 2003},
      {"15 3 2003", 15, 3, 2003},   {"15.3.04", 15, 3, 2004},  {"15.3.0", 15, 3, 2000},
      {"15.3.90", 15, 3, 2090},     {"15.3.91", 15, 3, 1991},  {"15.3.99", 15, 3, 1999},
      {"15.3.100", 15, 3, 100},     {"15.3.255", 15, 3, 2026}, // 255 is no year
      {"511.3.", NoValue, 3, 2026}, // 511 % 256 = 255 is no day
      {"15.511.", 15, 12, 2026},    // nor a month
      {"300.3.", 44, 3, 2026},      {"x", NoValue, 12, 2026},
  };
  for (const DateCase &c : cases) {
    std::string text = c.text;
    uint16_t day = 0, month = 0, year = 0;
    ReadDate(text, day, month, year);
    EXPECT_EQ(day, c.day) << "text: " << c.text;
    EXPECT_EQ(month, c.month) << "text: " << c.text;
    EXPECT_EQ(year, c.year) << "text: " << c.text;
  }
}

TEST(NumberText, GivesPlainDigits) {
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(5), "5");
  EXPECT_EQ(NumberText(2003), "2003");
  EXPECT_EQ(NumberText(4294967295u), "4294967295");
}

TEST(ReadOwnerNumber, ReadsWholeNumbersOrNothing) {
  const struct {
    std::string chars;
    uint16_t owner;
  } cases[] = {
      {"1234", 1234}, {"+1234", 1234}, {" \t12", 12},    {"$4D2", 1234},
      {"$4d2", 1234}, {"%1011", 11},   {"$FFFF", 65535}, {"99999", 34463},
      {"1234 ", 0},   {"-5", 0},       {"12a", 0},       {"%12", 0},
      {"$", 0},       {"+", 0},        {"", 0},          {"1 2", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ReadOwnerNumber(c.chars), c.owner) << "chars: " << c.chars;
}

struct Box {
  uint32_t owner;
  std::string caption;
};

// The caption of the invalid-parameter box.
const char *const Invalid = Caption2003;

struct RunCase {
  std::vector<std::string> params;
  std::vector<Box> boxes;
};

// The clock of the double says Thursday 20 March 2003.
TEST(Driver, ChoosesDateModeAndOwner) {
  const RunCase cases[] = {
      {{}, {{0x5678, "Tarvo 20.3. SZ"}, {0x5678, "Tarvo 20.3. NZ"}}},
      {{"20.3.2003"}, {{0x5678, "Tarvo 20.3.2003 SZ"}, {0x5678, "Tarvo 20.3.2003 NZ"}}},
      {{"15"}, {{0x5678, "Tarvo 15.3.2003 SZ"}, {0x5678, "Tarvo 15.3.2003 NZ"}}},
      {{"15.3"}, {{0x5678, "Tarvo 15.3.2003 SZ"}, {0x5678, "Tarvo 15.3.2003 NZ"}}},
      {{"15", "3", "03"},
       {{0x5678, "Tarvo 15.3.2003 SZ"}, {0x5678, "Tarvo 15.3.2003 NZ"}}},
      {{"+"}, {{0x5678, "Tarvo 20.3."}}},
      {{"+@1234"}, {{1234, "Tarvo 20.3."}}},
      {{"15.3.+"}, {{0x5678, "Tarvo 20.3."}}}, // the lone parameter's date is dropped
      {{"15.3.", "+"}, {{0x5678, "Tarvo 15.3.2003"}}},
      {{"+", "15.3."}, {{0x5678, Invalid}}},
      {{"15.3.", "@1234"}, {{1234, "Tarvo 15.3.2003 SZ"}, {1234, "Tarvo 15.3.2003 NZ"}}},
      {{"15.3.", "@$4D2"}, {{1234, "Tarvo 15.3.2003 SZ"}, {1234, "Tarvo 15.3.2003 NZ"}}},
      {{"15.3.", "@-5"}, {{0, "Tarvo 15.3.2003 SZ"}, {0, "Tarvo 15.3.2003 NZ"}}},
      {{"@1234", "15.3."}, {{0, Invalid}}}, // "1234 " is no number
      {{"@1234"}, {{1234, Invalid}}},
      {{"511.3."}, {{0x5678, Invalid}}},
      {{"", "15.3."}, {{0x5678, Invalid}}},
      {{"300.3."}, {{0x5678, "Tarvo 44.3.2003 SZ"}, {0x5678, "Tarvo 44.3.2003 NZ"}}},
      {{"31.2."}, {{0x5678, "Tarvo 31.2.2003 SZ"}, {0x5678, "Tarvo 31.2.2003 NZ"}}},
      // Days that fall outside the table are refused.
      {{"0.1."}, {{0x5678, Invalid}}},
      {{"32.12."}, {{0x5678, Invalid}}},
      {{"1.13."}, {{0x5678, Invalid}}},
  };
  for (const RunCase &c : cases) {
    std::vector<BoxRecord> boxes = RunWithParameters(c.params);
    std::string params;
    for (const std::string &p : c.params)
      params += "[" + p + "]";
    ASSERT_EQ(boxes.size(), c.boxes.size()) << params << "\n" << DoubleTranscript();
    for (size_t i = 0; i < boxes.size(); i++) {
      EXPECT_EQ(boxes[i].owner, c.boxes[i].owner) << params;
      EXPECT_EQ(boxes[i].caption, c.boxes[i].caption) << params;
    }
  }
}

TEST(Driver, NoShellWindowMeansNoOwner) {
  std::vector<BoxRecord> boxes = RunWithParameters({}, 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, 0u);
  // Only the low 16 bits of the shell window's handle are kept.
  boxes = RunWithParameters({}, 0x12345678);
  EXPECT_EQ(boxes[0].owner, 0x5678u);
}

TEST(Driver, InvalidParameterBoxIsExact) {
  std::vector<BoxRecord> boxes = RunWithParameters({"", "15.3."});
  ASSERT_EQ(boxes.size(), 1u);
  // The parameter text, which here begins with the blank that joined the
  // empty parameter.
  EXPECT_EQ(boxes[0].text, InvalidParameter + std::string(" 15.3."));
  EXPECT_EQ(boxes[0].caption, Caption2003);
  EXPECT_EQ(boxes[0].style, 0x30u);

  boxes = RunWithParameters({"+", "15.3."});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, InvalidParameter + std::string("+ 15.3."));
}

TEST(Driver, ShowsTheTextsOfTheDayRead) {
  std::vector<BoxRecord> boxes = RunWithParameters({"300.3."}); // day 44 of March
  DayTexts april13 = LoadDayTexts(4, 13);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_FALSE(april13.oldText.empty());
  EXPECT_EQ(boxes[0].text, april13.oldText);
  EXPECT_EQ(boxes[1].text, april13.newText);
  EXPECT_EQ(boxes[0].style, 0u);
  EXPECT_EQ(boxes[1].style, 0u);

  boxes = RunWithParameters({"15.3.", "+"});
  DayTexts march15 = LoadDayTexts(3, 15);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, march15.oldText + "\r\r" + march15.newText);
}

TEST(Driver, KeepsTodaysWeekdayForAGivenDate) {
  RunWithParameters({"1.1.2003"});
  EXPECT_EQ(CalendarDate.day, 1);
  EXPECT_EQ(CalendarDate.month, 1);
  EXPECT_EQ(CalendarDate.weekday, 4); // the clock's Thursday
  EXPECT_EQ(ParamText, "1.1.2003");
}

} // namespace
