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

// The double names program files as Windows does; the terminal's names
// (rv, rv4, rv27) are checked on the terminal program
// (tests/terminal/terminal_test.py, tests/editions/build_test.py).
TEST(StartOtherEdition, NamesTheEditionByYear) {
  const struct {
    const char *date;
    const char *path; // nullptr: nothing is started
  } cases[] = {
      {"1.1.2004", "C:\\Bible\\RV4.EXE"},
      {"1.1.2001", "C:\\Bible\\RV.EXE"},
      {"1.1.2002", "C:\\Bible\\RV2.EXE"},
      {"1.1.2010", "C:\\Bible\\RV10.EXE"},
      {"1.1.2027", "C:\\Bible\\RV27.EXE"},
      {"1.1.2099", "C:\\Bible\\RV99.EXE"},
      {"1.1.04", "C:\\Bible\\RV4.EXE"},
      {"1.1.65535", "C:\\Bible\\RV63535.EXE"},
      {"1.1.2000", nullptr},
      {"1.1.99", nullptr}, // 1999
      {"1.1.100", nullptr},
      // Only a day of that year's calendar is handed over.
      {"29.2.2028", "C:\\Bible\\RV28.EXE"},
      {"29.2.2027", nullptr},
      {"31.2.2027", nullptr},
      {"1.1.65536", nullptr}, // no year 0, nor 2000
  };
  for (const auto &c : cases) {
    RunOn(2003, {c.date});
    if (c.path == nullptr) {
      EXPECT_TRUE(DoubleStarts.empty()) << c.date;
      continue;
    }
    ASSERT_EQ(DoubleStarts.size(), 1u) << c.date;
    EXPECT_EQ(DoubleStarts[0].path, c.path) << c.date;
    EXPECT_EQ(DoubleStarts[0].paramText, c.date);
  }
  for (uint16_t year : {2001, 2004, 2027})
    EXPECT_EQ(EditionFileName(year),
              year == 2001 ? "RV.EXE" : "RV" + std::to_string(year - 2000) + ".EXE");
}

TEST(StartOtherEdition, PassesTheParametersAsTheyStand) {
  // As one line for Windows, as the tokens themselves for a POSIX system,
  // blanks and quotes in them included; marked as handed over.
  const struct {
    std::vector<std::string> params;
    const char *paramText;
  } cases[] = {
      {{}, ""},
      {{"+"}, ""}, // the lone "+" was dropped
      {{"15.3.", "+", "@1234"}, "15.3. + @1234"},
      {{"1.1.", "", "a b"}, "1.1.  a b"},
      {{"1.1.", "\"x y\"", "a  b", "'c'"}, "1.1. \"x y\" a  b 'c'"},
  };
  for (const auto &c : cases) {
    RunOn(2004, c.params);
    ASSERT_EQ(DoubleStarts.size(), 1u);
    EXPECT_EQ(DoubleStarts[0].path, "C:\\Bible\\RV4.EXE");
    EXPECT_EQ(DoubleStarts[0].paramText, c.paramText);
    EXPECT_EQ(DoubleStarts[0].arguments, c.params.size() == 1 && c.params[0] == "+"
                                             ? std::vector<std::string>()
                                             : c.params);
    EXPECT_TRUE(DoubleStarts[0].marked);
  }
}

TEST(StartOtherEdition, AnEditionHandedTheRunDoesNotHandItOn) {
  // Its own year's file may be this program again: it offers the home
  // page and shows the reminders, as when there is no edition.  A date of
  // its own year shows its texts as ever.
  const struct {
    const char *date;
    const char *first; // the first box's caption
    size_t boxes;
  } cases[] = {
      {"1.1.2004", Caption2003, 2},
      {"20.3.2003", "Tarvo 20.3.2003 SZ", 3},
  };
  for (const auto &c : cases) {
    ResetDouble();
    DoubleHandedOver = true;
    DoubleStartSucceeds = true;
    DoubleParameters = {c.date};
    DoubleFileExists = true;
    DoubleFileContent = "Call home\n";
    RunDriver();
    EXPECT_TRUE(DoubleStarts.empty()) << c.date;
    ASSERT_EQ(DoubleBoxes.size(), c.boxes) << c.date << "\n" << DoubleTranscript();
    EXPECT_EQ(DoubleBoxes[0].caption, c.first);
    EXPECT_EQ(DoubleBoxes.back().text, "Call home");
  }
}

TEST(StartOtherEdition, LooksBesideTheProgram) {
  const struct {
    const char *programPath;
    const char *editionPath;
  } cases[] = {
      {"C:RV3.EXE", "C:RV4.EXE"},
      {"RV3.EXE", "RV4.EXE"}, // found the way the system finds programs
      {"C:/Bible/RV3.EXE", "C:/Bible/RV4.EXE"},
      {"/usr/local/bin/rv3", "/usr/local/bin/RV4.EXE"},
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

// The program path is at most 254 characters; directory and edition file
// name together may be 255, and a longer path, or a program path that did
// not fit, starts nothing: the offer comes instead.
TEST(StartOtherEdition, StartsPathsOfUpTo255Characters) {
  const std::string dir = "C:\\" + std::string(243, 'd') + "\\"; // 247 characters
  const struct {
    const char *date;
    bool pathFits;
    size_t length; // of the edition's path; 0 when nothing is started
  } cases[] = {
      {"1.1.2004", true, 254}, // RV4.EXE
      {"1.1.2010", true, 255}, // RV10.EXE
      {"1.1.2100", true, 0},   // RV100.EXE would make 256
      {"1.1.65535", true, 0},  // RV63535.EXE
      {"1.1.2004", false, 0},  // the directory is unknown
  };
  for (const auto &c : cases) {
    ResetDouble();
    DoubleProgramPath = dir + "RV3.EXE";
    ASSERT_EQ(DoubleProgramPath.size(), MaxPathLength);
    DoubleProgramPathFits = c.pathFits;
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
    bool opens; // what opening the page gives
    bool opened, warned;
  } cases[] = {
      {AnswerNo, true, false, false},
      {AnswerYes, true, true, false},
      {AnswerYes, false, true, true}, // no browser, or a failing shell
  };
  for (const auto &c : cases) {
    ResetDouble();
    DoubleDate = DateWords{2026, 12, 22, 2};
    DoubleParameters = {"22.12.", "@77"};
    DoubleAnswers = {c.answer};
    DoubleOpenSucceeds = c.opens;
    DoubleFileExists = true;
    DoubleFileContent = "Call home\n";
    RunDriver();
    std::string what =
        "answer " + std::to_string(c.answer) + (c.opens ? " opens" : " fails");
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

} // namespace
