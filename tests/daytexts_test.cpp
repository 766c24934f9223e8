// The daily text table and its lookup.
#include "../texts/daytexts.h"

#include <gtest/gtest.h>

namespace {

// The block cut into its strings independently of the lookup.
std::vector<std::string> TableStrings() {
  std::vector<std::string> strings;
  const char *p = DailyTextTable;
  const char *end = DailyTextTable + DailyTextTableSize;
  while (p < end) {
    std::string s(p);
    strings.push_back(s);
    p += s.size() + 1;
  }
  return strings;
}

TEST(DailyTextTable, HoldsOnePairForEveryDaySlot) {
  std::vector<std::string> strings = TableStrings();
  ASSERT_EQ(strings.size(), 744u);
  EXPECT_EQ(DailyTextTable[DailyTextTableSize - 1], '\0');
  const int monthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; m++)
    for (int d = 1; d <= 31; d++) {
      size_t slot = static_cast<size_t>((m - 1) * 31 + d - 1);
      for (size_t k : {2 * slot, 2 * slot + 1}) {
        const std::string &s = strings[k];
        if (d > monthLength[m - 1]) {
          EXPECT_TRUE(s.empty()) << d << "." << m << ".";
          continue;
        }
        EXPECT_GE(s.size(), 29u) << d << "." << m << ".";
        EXPECT_LE(s.size(), 364u) << d << "." << m << ".";
        EXPECT_EQ(s.find_first_of("\r\n"), std::string::npos) << d << "." << m << ".";
        // Closed by a reference whose blanks are no-break spaces.
        size_t open = s.rfind('(');
        ASSERT_NE(open, std::string::npos) << s;
        EXPECT_EQ(s.back(), ')') << s;
        EXPECT_EQ(s.find(' ', open), std::string::npos) << s;
        EXPECT_NE(s.find('\xA0', open), std::string::npos) << s;
        EXPECT_EQ(s[open - 1], ' ') << s;
      }
    }
}

struct LookupCase {
  uint16_t month, day;
  size_t firstString; // index of the old text in the block
};

TEST(LoadDayTexts, WalksToTheSlotsStrings) {
  std::vector<std::string> strings = TableStrings();
  const LookupCase cases[] = {
      {1, 1, 0},    {3, 1, 124}, {12, 31, 742},
      {2, 28, 116}, {1, 32, 62}, // day 32 of January is 1 February
      {3, 0, 122},               // day 0 of March is the empty 31 February
      {3, 44, 210},              // day 44 of March is 13 April
      {0, 32, 0},                // month 0 day 32 is the first slot
      {13, 0, 742},              // month 13 day 0 is the last one
  };
  for (const LookupCase &c : cases) {
    DayTexts texts = LoadDayTexts(c.month, c.day);
    EXPECT_EQ(texts.oldText, strings[c.firstString]) << c.day << "." << c.month << ".";
    EXPECT_EQ(texts.newText, strings[c.firstString + 1])
        << c.day << "." << c.month << ".";
  }
  EXPECT_EQ(LoadDayTexts(4, 13).oldText, LoadDayTexts(3, 44).oldText);
  for (uint16_t d : {29, 30, 31}) {
    EXPECT_TRUE(LoadDayTexts(2, d).oldText.empty());
    EXPECT_TRUE(LoadDayTexts(2, d).newText.empty());
  }
  EXPECT_TRUE(LoadDayTexts(4, 31).oldText.empty());
}

TEST(HasDaySlot, AcceptsExactlyTheTablesSlots) {
  const struct {
    uint16_t month, day;
    bool inside;
  } cases[] = {
      {1, 1, true},   {12, 31, true}, {1, 0, false}, {12, 32, false}, {13, 1, false},
      {0, 31, false}, {0, 32, true},  {13, 0, true}, {2, 31, true},   {254, 254, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(HasDaySlot(c.month, c.day), c.inside) << c.day << "." << c.month << ".";
}

} // namespace
