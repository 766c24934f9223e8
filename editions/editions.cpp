// Editions of other years: each carries one year's texts and lies beside
// this program under a name made from its year.  When none can be
// started, the user is offered the home page, where they can be had.
#include "editions.h"

#include "../app/runstate.h"

const char HomePageAddress[] = RV3_HOME_PAGE;

std::string ProgramDirectory(const std::string &path) {
  // "/" counts as well as "\": Windows takes both, and the terminal
  // build has nothing else.
  size_t cut = path.find_last_of(":\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string EditionFileName(uint16_t year) {
  const uint16_t FirstYear = 2001; // the edition named "RV" alone
  return ProgramFileName(year == FirstYear ? "RV" : "RV" + NumberText(year - 2000u));
}

bool StartOtherEdition() {
  uint16_t year = CalendarDate.year;
  if (year <= 2000)
    return false; // no edition before 2001
  // An edition that was handed the run does not hand it on: the file of
  // that year's name may be this program again (a link, a copy), which
  // would hand it over to itself for ever.  It offers the home page.
  if (WasHandedOver())
    return false;
  std::string path;
  if (!ProgramPath(path))
    return false;
  std::string file = ProgramDirectory(path) + EditionFileName(year);
  // A longer path would be cut in the program's strings, naming another
  // file.
  if (file.size() > StringCapacity)
    return false;
  // The parameters as they stood, so that the other edition sees the
  // same date, mode and owner.
  return StartProgram(file, ParamText, Parameters, true);
}

void OfferHomePage() {
  std::string offer = "Tato verze programu obsahuje pouze texty pro rok " +
                      NumberText(EditionYear) + ". Podívejte se prosím na stránku " +
                      HomePageAddress + " po aktuálnější verzi…\r\r" +
                      "Mám zkusit stránku rovnou otevřít?";
  if (ShowBox(OwnerWindow, offer, ProgramCaption(), BoxQuestionYesNo) != AnswerYes)
    return;
  if (!OpenAddress(std::string(HomePageAddress) + "#download"))
    ShowBox(OwnerWindow, "Webovou stránku programu se bohužel nepovedlo otevřít…",
            ProgramCaption(), BoxExclamation);
}
