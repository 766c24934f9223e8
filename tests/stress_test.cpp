// Input far beyond what a person writes: reminder files of many
// megabytes, one line or a million, random bytes; thousands of
// parameters, and one of 100,000 characters.
#include "../app/driver.h"
#include "fixtures.h"

#include <random>

namespace {

TEST(Stress, ShowsA50MegabyteLineCut) {
  // Of a line, its first LongestLineKept bytes are read: a date within
  // them is read like any other, one beyond them is not.
  const size_t size = 50u << 20;
  const std::string body(size, 'x');
  const std::string digits = std::string(200000, '0') + "15";
  const struct {
    const char *what;
    std::string line;
    std::string caption; // empty: no box
    std::string text;
  } cases[] = {
      {"undated, cut to 65536", body, Undated, body.substr(0, 65536)},
      {"dated, its text cut to 255", "15.3.2003 " + body, "15.3.2003 ",
       std::string(255, 'x')},
      {"weekly, its text cut to 255", "PO " + body, MondayName, std::string(255, 'x')},
      {"a day of 200,000 digits", digits + ".3. Rent", digits + ".3. ", "Rent"},
      {"a day of 50 MB of digits", std::string(size, '0') + "15.3. Rent", "", ""},
  };
  for (const auto &c : cases) {
    std::vector<BoxRecord> boxes = RunReminders(c.line + "\r\nCall home");
    ASSERT_EQ(boxes.size(), c.caption.empty() ? 1u : 2u) << c.what;
    EXPECT_EQ(boxes.back().text, "Call home") << c.what << ": the next line";
    if (c.caption.empty())
      continue;
    EXPECT_TRUE(boxes[0].caption == c.caption) << c.what;
    EXPECT_TRUE(boxes[0].text == c.text) << c.what << ": " << boxes[0].text.size();
  }
}

TEST(Stress, ShowsTheMatchesAmongAMillionLines) {
  // Every thousandth line matches; the others are lines of every kind
  // that do not, with every kind of line end.
  const char *const misses[] = {"16.3. no", "UT no", "; no", "", "   ", "15.4. no"};
  const char *const ends[] = {"\r\n", "\n", "\r"};
  std::string file;
  std::vector<std::string> expected;
  for (int i = 0; i < 1000000; i++) {
    if (i % 1000 == 0) {
      std::string text = "hit " + std::to_string(i);
      file += "15.3. " + text;
      expected.push_back(text);
    } else {
      file += misses[i % 6];
    }
    file += ends[i % 3];
  }
  std::vector<BoxRecord> boxes = RunReminders(file);
  ASSERT_EQ(boxes.size(), expected.size());
  for (size_t i = 0; i < boxes.size(); i++) {
    ASSERT_EQ(boxes[i].caption, "15.3. ") << i;
    ASSERT_EQ(boxes[i].text, expected[i]) << i;
  }
}

TEST(Stress, ReadsRandomBytesAsTheirLinesOneByOne) {
  // Random bytes over the full range, and without Ctrl-Z, which ends the
  // file at the start of a line and would leave most of it unread.
  std::mt19937 random(2003);
  for (bool ctrlZ : {true, false}) {
    std::string file(1u << 20, '\0');
    for (char &c : file) {
      do
        c = static_cast<char>(random() & 0xFF);
      while (!ctrlZ && c == '\x1A');
    }
    std::vector<BoxRecord> expected;
    for (const std::string &line : ReferenceLineFiles(file)) {
      std::vector<BoxRecord> shown = RunReminders(line);
      expected.insert(expected.end(), shown.begin(), shown.end());
    }
    ASSERT_FALSE(expected.empty());
    for (unsigned long chunk : {1ul << 30, 4093ul}) {
      std::vector<BoxRecord> boxes = RunReminders(file, Monday15March, chunk);
      ASSERT_EQ(boxes.size(), expected.size()) << "chunk " << chunk;
      for (size_t i = 0; i < boxes.size(); i++) {
        ASSERT_EQ(boxes[i].caption, expected[i].caption) << i;
        ASSERT_EQ(boxes[i].text, expected[i].text) << i;
      }
    }
  }
}

TEST(Stress, ShowsNothingForAnEmptyFileOrCtrlZAlone) {
  for (const char *file : {"", "\x1A"})
    EXPECT_TRUE(RunReminders(file).empty()) << DoubleTranscript();
}

TEST(Stress, TakesTenThousandParameters) {
  std::vector<std::string> params(10000, "x");
  params.front() = "15.3.";
  params.back() = "@1234";
  std::vector<BoxRecord> boxes = RunWithParameters(params);
  ASSERT_EQ(boxes.size(), 2u) << DoubleTranscript();
  EXPECT_EQ(boxes[0].caption, "Tarvo 15.3.2003 SZ");
  EXPECT_EQ(boxes[1].caption, "Tarvo 15.3.2003 NZ");
  EXPECT_EQ(boxes[0].owner, 1234u);

  params.front() = "x"; // no date: the whole text in the invalid-parameter box
  boxes = RunWithParameters(params);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(ParamText.size(), 9999u * 2 + 5);
  EXPECT_EQ(boxes[0].text, InvalidParameter + ParamText);
  EXPECT_EQ(boxes[0].owner, 1234u);
}

TEST(Stress, CutsAParameterOf100000Characters) {
  std::string param = "15.3." + std::string(249, 'x') + std::string(99746, '+');
  ASSERT_EQ(param.size(), 100000u);
  // The "+" lies past the cut: two boxes, not one.
  std::vector<BoxRecord> boxes = RunWithParameters({param});
  ASSERT_EQ(boxes.size(), 2u) << DoubleTranscript();
  EXPECT_EQ(boxes[0].caption, "Tarvo 15.3.2003 SZ");
  EXPECT_EQ(ParamText, param.substr(0, 254));
}

} // namespace
