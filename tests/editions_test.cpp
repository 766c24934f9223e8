// Starting the edition of another year, and the home-page offer.
#include "../app/driver.h"
#include "../editions/editions.h"
#include "fixtures.h"

namespace {

// A run of the driver on a clock of the given year.
void RunOn(uint16_t year, const std::vector<std::string> &params) {
  ResetDouble();
  DoubleDate = DateWords{year, 12, 22, 1};
  DoubleParameters = params;
  RunDriver();
}

// The logic under test is built for the terminal, which names the
// editions rv, rv4, rv27; RV3.EXE's names (RV.EXE, RV4.EXE, RV27.EXE)
// are checked under Wine (tests/windows/wine_cases.py).
TEST(StartOtherEdition, NamesTheEditionByYear) {
  const struct {
    const char *date;
    const char *commandLine; // nullptr: nothing is started
  } cases[] = {
      {"1.1.2004", "\"C:\\Bible\\rv4\" 1.1.2004"},
      {"1.1.2001", "\"C:\\Bible\\rv\" 1.1.2001"},
      {"1.1.2002", "\"C:\\Bible\\rv2\" 1.1.2002"},
      {"1.1.2010", "\"C:\\Bible\\rv10\" 1.1.2010"},
      {"1.1.2027", "\"C:\\Bible\\rv27\" 1.1.2027"},
      {"1.1.2099", "\"C:\\Bible\\rv99\" 1.1.2099"},
      {"1.1.04", "\"C:\\Bible\\rv4\" 1.1.04"},
      {"1.1.65535", "\"C:\\Bible\\rv63535\" 1.1.65535"},
      {"1.1.2000", nullptr},
      {"1.1.99", nullptr}, // 1999
      {"1.1.100", nullptr},
  };
  for (const auto &c : cases) {
    RunOn(2003, {c.date});
    if (c.commandLine == nullptr) {
      EXPECT_TRUE(DoubleStarts.empty()) << c.date;
      continue;
    }
    ASSERT_EQ(DoubleStarts.size(), 1u) << c.date;
    EXPECT_EQ(DoubleStarts[0].commandLine, c.commandLine) << c.date;
    // The file started is the quoted one.
    std::string line = c.commandLine;
    EXPECT_EQ("\"" + DoubleStarts[0].path + "\"", line.substr(0, line.find(' ')));
  }
}

TEST(StartOtherEdition, PassesTheParameterTextAsItStands) {
  const struct {
    std::vector<std::string> params;
    const char *commandLine;
  } cases[] = {
      {{}, "\"C:\\Bible\\rv4\" "},
      {{"+"}, "\"C:\\Bible\\rv4\" "}, // the lone "+" was dropped
      {{"15.3.", "+", "@1234"}, "\"C:\\Bible\\rv4\" 15.3. + @1234"},
  };
  for (const auto &c : cases) {
    RunOn(2004, c.params);
    ASSERT_EQ(DoubleStarts.size(), 1u);
    EXPECT_EQ(DoubleStarts[0].commandLine, c.commandLine);
  }
}

TEST(StartOtherEdition, LooksBesideTheProgram) {
  const struct {
    const char *programPath;
    const char *editionPath;
  } cases[] = {
      {"C:RV3.EXE", "C:rv4"},
      {"RV3.EXE", "rv4"}, // found the way the system finds programs
      {"C:/Bible/RV3.EXE", "C:/Bible/rv4"},
      {"/usr/local/bin/rv3", "/usr/local/bin/rv4"},
  };
  for (const auto &c : cases) {
    ResetDouble();
    DoubleDate = DateWords{2004, 1, 1, 4};
    DoubleProgramPath = c.programPath;
    RunDriver();
    ASSERT_EQ(DoubleStarts.size(), 1u);
    EXPECT_EQ(DoubleStarts[0].path, c.editionPath);
  }
  EXPECT_EQ(ProgramDirectory("C:\\Bible\\RV3.EXE"), "C:\\Bible\\");
  EXPECT_EQ(ProgramDirectory("C:RV3.EXE"), "C:");
  EXPECT_EQ(ProgramDirectory("RV3.EXE"), "");
}

TEST(StartOtherEdition, StartsNothingFromAPathThatMayBeCut) {
  // The program's path did not fit: the directory is unknown.
  ResetDouble();
  DoubleDate = DateWords{2004, 1, 1, 4};
  DoubleProgramPathFits = false;
  RunDriver();
  EXPECT_TRUE(DoubleStarts.empty());
  ASSERT_EQ(DoubleBoxes.size(), 1u); // the offer

  // Directory and edition name together too long.
  ResetDouble();
  DoubleDate = DateWords{2004, 1, 1, 4};
  DoubleProgramPath = "C:\\" + std::string(249, 'd') + "\\RV3.EXE";
  RunDriver();
  EXPECT_TRUE(DoubleStarts.empty());
  ASSERT_EQ(DoubleBoxes.size(), 1u);
}

TEST(StartOtherEdition, AStartedEditionEndsTheRun) {
  ResetDouble();
  DoubleDate = DateWords{2004, 1, 1, 4};
  DoubleStartSucceeds = true;
  DoubleFileExists = true;
  DoubleFileContent = "Call home\n";
  RunDriver();
  EXPECT_EQ(DoubleStarts.size(), 1u);
  EXPECT_TRUE(DoubleBoxes.empty()) << DoubleTranscript();
  EXPECT_TRUE(DoubleOpenedName.empty()) << "no reminders after a start";
}

std::string Offer() {
  return std::string("Tato verze programu obsahuje pouze texty pro rok 2003. "
                     "Pod\xEDvejte se pros\xEDm na str\xE1nku ") +
         HomePageAddress +
         " po aktu\xE1ln\xECj\x9A\xED verzi\x85\r\r"
         "M\xE1m zkusit str\xE1nku rovnou otev\xF8\xEDt?";
}

TEST(OfferHomePage, AsksThenOpensThePageAndShowsReminders) {
  const struct {
    int answer;
    intptr_t shellResult;
    bool opened, warned;
  } cases[] = {
      {7, 42, false, false},                      // No
      {6, 42, true, false},                       // Yes
      {6, 33, true, false},  {6, 32, true, true}, // the shell's failures are 32 or less
      {6, 2, true, true},    {6, 0, true, true},
  };
  for (const auto &c : cases) {
    ResetDouble();
    DoubleDate = DateWords{2026, 12, 22, 2};
    DoubleParameters = {"22.12.", "@77"};
    DoubleAnswers = {c.answer};
    DoubleOpenResult = c.shellResult;
    DoubleFileExists = true;
    DoubleFileContent = "Call home\n";
    RunDriver();
    std::string what =
        "answer " + std::to_string(c.answer) + " shell " + std::to_string(c.shellResult);
    ASSERT_EQ(DoubleBoxes.size(), c.warned ? 3u : 2u) << what << DoubleTranscript();
    EXPECT_EQ(DoubleBoxes[0].owner, 77u);
    EXPECT_EQ(DoubleBoxes[0].caption, Caption2003);
    EXPECT_EQ(DoubleBoxes[0].style, 0x24u);
    EXPECT_EQ(DoubleBoxes[0].text, Offer());
    EXPECT_EQ(DoubleOpened.size(), c.opened ? 1u : 0u) << what;
    if (c.opened) {
      EXPECT_EQ(DoubleOpened[0], std::string(HomePageAddress) + "#download");
    }
    if (c.warned) {
      EXPECT_EQ(DoubleBoxes[1].text, "Webovou str\xE1nku programu se bohu\x9E"
                                     "el nepovedlo otev\xF8\xEDt\x85");
      EXPECT_EQ(DoubleBoxes[1].caption, Caption2003);
      EXPECT_EQ(DoubleBoxes[1].style, 0x30u);
      EXPECT_EQ(DoubleBoxes[1].owner, 77u);
    }
    EXPECT_EQ(DoubleBoxes.back().caption, Undated) << what;
  }
}

TEST(OfferHomePage, AddressIsAPlainWebAddress) {
  std::string address = HomePageAddress;
  EXPECT_TRUE(address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0);
  EXPECT_EQ(address.find('#'), std::string::npos);
}

} // namespace
