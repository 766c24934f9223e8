// The limits of the input: very long numbers, runs of separators, many
// and long parameters, and edition paths at the length limit.
#include "../app/driver.h"
#include "fixtures.h"

#include <algorithm>

namespace {

// A run of digits as ReadNumber reads it: value x 10 + digit, modulo 65536.
uint16_t Modulo65536(const std::string &digits) {
  unsigned value = 0;
  for (char c : digits)
    value = (value * 10 + static_cast<unsigned>(c - '0')) % 65536;
  return static_cast<uint16_t>(value);
}

TEST(ReadNumber, ReadsEveryDigitAndSkipsEverySeparatorOfALongRun) {
  const std::string digits300 = std::string(150, '9') + std::string(150, '7');
  const struct {
    std::string text;
    uint16_t value;
    std::string rest;
  } cases[] = {
      {digits300 + "x", Modulo65536(digits300), "x"},
      {std::string(298, '0') + "15.3.", 15, "3."},
      {std::string(255, '9'), Modulo65536(std::string(255, '9')), ""},
      {"5" + std::string(400, ' ') + "x", 5, "x"},
      {"5" + std::string(300, '.') + std::string(300, 'y'), 5, std::string(255, 'y')},
      {"5" + std::string(300, ' '), 5, " "}, // the last blank stays
  };
  for (const auto &c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReadNumber(text), c.value) << "text of " << c.text.size();
    EXPECT_EQ(text, c.rest) << "text of " << c.text.size();
  }
}

// What follows a number is cut to 255 characters before the next number
// is read: a long first run is read whole, a long later one cuts off what
// comes after it.
TEST(ReadDate, ReadsOnlyWhatTheCutsLeave) {
  CalendarDate = DateWords{2026, 12, 22, 2};
  const struct {
    std::string text;
    uint16_t day, month, year;
    std::string rest;
  } cases[] = {
      {std::string(300, '0') + "15" + std::string(300, '.') + "3.2003 x", 15, 3, 2003,
       "x"},
      {"15.3" + std::string(300, ' ') + "2003 x", 15, 3, 2026, " "},
  };
  for (const auto &c : cases) {
    std::string text = c.text;
    uint16_t day = 0, month = 0, year = 0;
    ReadDate(text, day, month, year);
    EXPECT_EQ(day, c.day) << c.text;
    EXPECT_EQ(month, c.month) << c.text;
    EXPECT_EQ(year, c.year) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

struct Expected {
  uint32_t owner;
  std::vector<std::string> captions;
};

void ExpectBoxes(const std::vector<BoxRecord> &boxes, const Expected &expected,
                 const std::string &what) {
  ASSERT_EQ(boxes.size(), expected.captions.size()) << what << "\n" << DoubleTranscript();
  for (size_t i = 0; i < boxes.size(); i++) {
    EXPECT_EQ(boxes[i].owner, expected.owner) << what;
    EXPECT_EQ(boxes[i].caption, expected.captions[i]) << what;
  }
}

// Every parameter is taken, however many there are, and a long one is
// cut to 254 characters before anything reads it.  The clock of the
// double says 20 March 2003.
TEST(Driver, TakesEveryParameterAndCutsLongOnes) {
  const std::vector<std::string> march15 = {"Tarvo 15.3.2003 SZ", "Tarvo 15.3.2003 NZ"};
  std::vector<std::string> many(200, "x");
  many.front() = "15.3.";
  many.back() = "@1234";
  std::vector<std::string> separators(300, ".");
  separators.front() = "15";
  separators.back() = "3";
  const struct {
    const char *what;
    std::vector<std::string> params;
    Expected boxes;
  } cases[] = {
      {"the owner in parameter 200", many, {1234, march15}},
      {"300 parameters of one date", separators, {0x5678, march15}},
      {"a \"+\" past the cut",
       {"15.3." + std::string(249, 'x') + "+"},
       {0x5678, march15}},
      {"a \"+\" within the cut",
       {"15.3." + std::string(248, 'x') + "+"},
       {0x5678, {"Tarvo 20.3."}}},
      {"an \"@\" past the cut",
       {"15.3.", std::string(254, 'x') + "@1234"},
       {0x5678, march15}},
  };
  for (const auto &c : cases)
    ExpectBoxes(RunWithParameters(c.params), c.boxes, c.what);
}

TEST(Driver, ShowsALongInvalidParameterCut) {
  std::vector<BoxRecord> boxes = RunWithParameters({std::string(300, 'x'), "y"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, InvalidParameter + std::string(254, 'x') + " y");
}

TEST(SplitCommandLine, CutsTokensAt254Characters) {
  for (size_t length : {253u, 254u, 255u, 1000u}) {
    std::string token(length, 'a');
    for (const std::string &line :
         {"rv3 " + token + " z", "rv3 \"" + token + "\" z", "rv3 '" + token + "' z"}) {
      std::vector<std::string> tokens = SplitCommandLine(line);
      ASSERT_EQ(tokens.size(), 3u) << length;
      EXPECT_EQ(tokens[1], std::string(std::min<size_t>(length, 254), 'a')) << length;
      EXPECT_EQ(tokens[2], "z") << length;
    }
  }
}

// The program path is at most 254 characters; directory and edition file
// name together may be 255, and a longer path is not started at all.
TEST(StartOtherEdition, StartsPathsOfUpTo255Characters) {
  const std::string dir = "C:\\" + std::string(247, 'd') + "\\"; // 251 characters
  const struct {
    const char *date;
    size_t length; // of the edition's path; 0 when nothing is started
  } cases[] = {
      {"1.1.2004", 254}, // rv4 (the terminal's names)
      {"1.1.2010", 255}, // rv10
      {"1.1.2100", 0},   // rv100 would make 256
      {"1.1.65535", 0},  // rv63535
  };
  for (const auto &c : cases) {
    ResetDouble();
    DoubleProgramPath = dir + "rv3";
    ASSERT_EQ(DoubleProgramPath.size(), MaxPathLength);
    DoubleParameters = {c.date};
    RunDriver();
    if (c.length == 0) {
      EXPECT_TRUE(DoubleStarts.empty()) << c.date;
      ASSERT_EQ(DoubleBoxes.size(), 1u) << c.date;
      EXPECT_EQ(DoubleBoxes[0].style, BoxQuestionYesNo) << "the home-page offer";
      continue;
    }
    ASSERT_EQ(DoubleStarts.size(), 1u) << c.date;
    EXPECT_EQ(DoubleStarts[0].path.size(), c.length) << c.date;
    EXPECT_EQ(DoubleStarts[0].path.substr(0, dir.size()), dir);
  }
}

// A reminder line whose date has very long runs of digits or separators
// is read like any other; the caption is its prefix as written.
TEST(ShowReminders, ReadsLongRunsInADatedLine) {
  const std::string zeros(300, '0'), points(300, '.');
  const struct {
    std::string line;
    std::string caption, text; // caption empty: no box
  } cases[] = {
      {zeros + "15.3.2003 Visit", zeros + "15.3.2003 ", "Visit"},
      // The year is cut off; the caption is all that the readers took.
      {"15" + points + "3" + points + "2003 Visit",
       "15" + points + "3" + points + "2003 Visi", "."},
      {zeros + "16.3. x", "", ""},
      {std::string(300, '5') + " x", "", ""}, // some day, not the 15th
      {"15 " + std::string(300, 'y'), "15 " + std::string(45, 'y'),
       std::string(255, 'y')},
  };
  for (const auto &c : cases) {
    std::vector<BoxRecord> boxes = RunReminders(c.line + "\n");
    if (c.caption.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.line << "\n" << DoubleTranscript();
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.line;
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.text);
  }
}

} // namespace
