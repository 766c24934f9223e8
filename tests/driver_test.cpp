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

// A run of digits as ReadNumber reads it: value x 10 + digit, modulo 65536.
uint16_t Modulo65536(const std::string &digits) {
  unsigned value = 0;
  for (char c : digits)
    value = (value * 10 + static_cast<unsigned>(c - '0')) % 65536;
  return static_cast<uint16_t>(value);
}

TEST(ReadNumber, ReadsDigitsAndSkipsBlanksAndPoints) {
  const std::string digits300 = std::string(150, '9') + std::string(150, '7');
  const NumberCase cases[] = {
      {"15.3.", 15, "3."},
      {"15", 15, ""},
      {"15 ", 15, " "}, // a blank that ends the text stays
      {"15.", 15, "."},
      {"15. .3", 15, "3"},
      {"007x", 7, "x"},
      {"65536", 0, ""}, // 16-bit arithmetic
      {"65545", 9, ""},
      {"abc", NoValue, "abc"},
      {" 15", NoValue, " 15"},
      {"", NoValue, ""},
      // Every digit of a long run is read, every separator skipped, and
      // at most 255 characters of the rest are kept.
      {digits300 + "x", Modulo65536(digits300), "x"},
      {std::string(298, '0') + "15.3.", 15, "3."},
      {std::string(255, '9'), Modulo65536(std::string(255, '9')), ""},
      {"5" + std::string(400, ' ') + "x", 5, "x"},
      {"5" + std::string(300, '.') + std::string(300, 'y'), 5, std::string(255, 'y')},
      {"5" + std::string(300, ' '), 5, " "}, // the last blank stays
      {"1 " + std::string(300, 'x'), 1, std::string(255, 'x')},
  };
  for (const NumberCase &c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReadNumber(text), c.value)
        << "text of " << c.text.size() << ": " << c.text.substr(0, 40);
    EXPECT_EQ(text, c.rest) << "text of " << c.text.size() << ": "
                            << c.text.substr(0, 40);
  }
}

struct DateCase {
  std::string text;
  uint16_t day, month, year;
  std::string rest;
};

TEST(ReadDate, FillsDefaultsAndWidensShortYears) {
  CalendarDate = DateWords{2026, 12, 22, 2};
  const DateCase cases[] = {
      {"15", 15, 12, 2026, ""},
      {"15.3", 15, 3, 2026, ""},
      {"15.3.2003", 15, 3, 2003, ""},
      {"15 3 2003", 15, 3, 2003, ""},
      {"15.3.04", 15, 3, 2004, ""},
      {"15.3.0", 15, 3, 2000, ""},
      {"15.3.90", 15, 3, 2090, ""},
      {"15.3.91", 15, 3, 1991, ""},
      {"15.3.99", 15, 3, 1999, ""},
      {"15.3.100", 15, 3, 100, ""},
      {"15.3.255", 15, 3, 2026, ""},     // 255 is no year
      {"511.3.", NoValue, 3, 2026, "."}, // 511 % 256 = 255 is no day
      {"15.511.", 15, 12, 2026, "."},    // nor a month
      {"300.3.", 44, 3, 2026, "."},
      // Reminder lines take days and months that no calendar has.
      {"31.2.", 31, 2, 2026, "."},
      {"257.1.", 1, 1, 2026, "."},
      {"0.13.", 0, 13, 2026, "."},
      {"x", NoValue, 12, 2026, "x"},
      // What follows a number is cut to 255 characters before the next
      // number is read: a long first run is read whole, a long later one
      // cuts off what comes after it.
      {std::string(300, '0') + "15" + std::string(300, '.') + "3.2003 x", 15, 3, 2003,
       "x"},
      {"15.3" + std::string(300, ' ') + "2003 x", 15, 3, 2026, " "},
  };
  for (const DateCase &c : cases) {
    std::string text = c.text;
    uint16_t day = 0, month = 0, year = 0;
    ReadDate(text, day, month, year);
    EXPECT_EQ(day, c.day) << "text: " << c.text;
    EXPECT_EQ(month, c.month) << "text: " << c.text;
    EXPECT_EQ(year, c.year) << "text: " << c.text;
    EXPECT_EQ(text, c.rest) << "text: " << c.text;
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

// Stands in the tables for the invalid-parameter box: captioned
// Caption2003 and shown as a usage error, which a terminal writes on
// standard error.
const std::string Invalid = "(invalid parameter)";

// A box's caption, or Invalid for the invalid-parameter box.
std::string Seen(const BoxRecord &box) {
  return box.usageError && box.caption == Caption2003 ? Invalid : box.caption;
}

struct RunCase {
  std::vector<std::string> params;
  std::vector<Box> boxes;
};

// The parameters to show 15 March among many others: 200 with the owner
// in the last, or 300 of which all but the first and the last are points.
std::vector<std::string> Many(size_t count, const std::string &filler,
                              const std::string &last) {
  std::vector<std::string> params(count, filler);
  params.front() = "15";
  params.back() = last;
  return params;
}

// The clock of the double says Thursday 20 March 2003.
TEST(Driver, ChoosesDateModeAndOwner) {
  const std::vector<Box> march15{{0x5678, "Tarvo 15.3.2003 SZ"},
                                 {0x5678, "Tarvo 15.3.2003 NZ"}};
  const RunCase cases[] = {
      {{}, {{0x5678, "Tarvo 20.3. SZ"}, {0x5678, "Tarvo 20.3. NZ"}}},
      {{"20.3.2003"}, {{0x5678, "Tarvo 20.3.2003 SZ"}, {0x5678, "Tarvo 20.3.2003 NZ"}}},
      {{"15"}, march15},
      {{"15.3"}, march15},
      {{"15", "3", "03"}, march15},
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
      // A date that names no day in its year's calendar is refused, and
      // no number wraps into one that does: 300 is no day 44, 257 no
      // day 1, 65537 (65536 + 1) no 1, 2003-12-24 no day 211.
      {{"0.1."}, {{0x5678, Invalid}}},
      {{"0.3."}, {{0x5678, Invalid}}},
      {{"32.1."}, {{0x5678, Invalid}}},
      {{"32.12."}, {{0x5678, Invalid}}},
      {{"1.13."}, {{0x5678, Invalid}}},
      {{"15.0."}, {{0x5678, Invalid}}},
      {{"15.255."}, {{0x5678, Invalid}}}, // not the default month
      {{"31.2."}, {{0x5678, Invalid}}},
      {{"29.2."}, {{0x5678, Invalid}}},
      {{"31.4."}, {{0x5678, Invalid}}},
      {{"31.11.2003"}, {{0x5678, Invalid}}},
      {{"300.3."}, {{0x5678, Invalid}}},
      {{"257.1."}, {{0x5678, Invalid}}},
      {{"65537.1.2003"}, {{0x5678, Invalid}}},
      {{"1.65548.2003"}, {{0x5678, Invalid}}},
      {{"1.1.67539"}, {{0x5678, Invalid}}}, // 65536 + 2003
      {{"2003-12-24"}, {{0x5678, Invalid}}},
      {{"28.2."}, {{0x5678, "Tarvo 28.2.2003 SZ"}, {0x5678, "Tarvo 28.2.2003 NZ"}}},
      {{"30.4."}, {{0x5678, "Tarvo 30.4.2003 SZ"}, {0x5678, "Tarvo 30.4.2003 NZ"}}},
      {{"31"}, {{0x5678, "Tarvo 31.3.2003 SZ"}, {0x5678, "Tarvo 31.3.2003 NZ"}}},
      {{"0015.03.2003"}, march15},
      // Another year's calendar, by the Gregorian rule: its days go to
      // the other edition (here none, so the home-page offer comes), the
      // others are refused by this one.
      {{"29.2.2004"}, {{0x5678, Caption2003}}},
      {{"29.2.2000"}, {{0x5678, Caption2003}}},
      {{"29.2.96"}, {{0x5678, Caption2003}}}, // 1996
      {{"29.2.2027"}, {{0x5678, Invalid}}},
      {{"29.2.2100"}, {{0x5678, Invalid}}},
      {{"29.2.1900"}, {{0x5678, Invalid}}},
      {{"31.2.2027"}, {{0x5678, Invalid}}},
      {{"15.3.255"}, {{0x5678, Caption2003}}}, // the year 255, not this one
      // Every parameter is taken, however many there are, and a long one
      // is cut to 254 characters before anything reads it.
      {Many(200, "x", "@1234"),
       {{1234, "Tarvo 15.3.2003 SZ"}, {1234, "Tarvo 15.3.2003 NZ"}}},
      {Many(300, ".", "3"), march15},
      {{"15.3." + std::string(249, 'x') + "+"}, march15}, // the "+" past the cut
      {{"15.3." + std::string(248, 'x') + "+"}, {{0x5678, "Tarvo 20.3."}}},
      {{"15.3.", std::string(254, 'x') + "@1234"}, march15}, // the "@" past the cut
  };
  for (const RunCase &c : cases) {
    std::vector<BoxRecord> boxes = RunWithParameters(c.params);
    std::string params;
    for (const std::string &p : c.params)
      params += "[" + p.substr(0, 20) + (p.size() > 20 ? "..." : "") + "]";
    params = params.substr(0, 200);
    ASSERT_EQ(boxes.size(), c.boxes.size()) << params << "\n" << DoubleTranscript();
    for (size_t i = 0; i < boxes.size(); i++) {
      EXPECT_EQ(boxes[i].owner, c.boxes[i].owner) << params;
      EXPECT_EQ(Seen(boxes[i]), c.boxes[i].caption) << params;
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
  const struct {
    std::vector<std::string> params;
    std::string paramText; // as the box shows it
  } cases[] = {
      // The blank that joined the empty parameter stands first.
      {{"", "15.3."}, " 15.3."},
      {{"+", "15.3."}, "+ 15.3."},
      {{std::string(300, 'x'), "y"}, std::string(254, 'x') + " y"}, // cut at 254
      {{"31.2.2027", "+"}, "31.2.2027 +"},
  };
  for (const auto &c : cases) {
    std::vector<BoxRecord> boxes = RunWithParameters(c.params);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, InvalidParameter + c.paramText);
    EXPECT_EQ(boxes[0].caption, Caption2003);
    EXPECT_EQ(boxes[0].style, 0x30u);
    EXPECT_TRUE(boxes[0].usageError);
    ResetDouble();
    DoubleParameters = c.params;
    EXPECT_FALSE(RunDriver()) << "a refused run says so to main()";
  }
  ResetDouble();
  DoubleParameters = {"15.3."};
  EXPECT_TRUE(RunDriver());
}

TEST(Driver, ShowsTheTextsOfTheDayRead) {
  std::vector<BoxRecord> boxes = RunWithParameters({"13.4."});
  DayTexts april13 = LoadDayTexts(4, 13);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_FALSE(april13.oldText.empty());
  EXPECT_EQ(boxes[0].text, april13.oldText);
  EXPECT_EQ(boxes[1].text, april13.newText);
  EXPECT_FALSE(boxes[0].usageError);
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
