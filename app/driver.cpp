// The driver: one straight pass from the command line to the boxes.
#include "driver.h"

#include "cmdline.h"

#include "../editions/editions.h"
#include "../reminders/reminders.h"
#include "../texts/daytexts.h"

void ShowInvalidParameter() {
  ShowUsageError(OwnerWindow, "Neplatný parametr:  " + ParamText, ProgramCaption(),
                 BoxExclamation);
}

bool RunDriver() {
  Parameters = CommandParameters();

  ParamText.clear();
  for (size_t i = 0; i < Parameters.size(); i++) {
    if (i > 0)
      ParamText += ' ';
    ParamText += Parameters[i];
  }

  size_t at = ParamText.find('@');
  if (at != std::string::npos)
    OwnerWindow = ReadOwnerNumber(ParamText.substr(at + 1, 5));
  else
    OwnerWindow = static_cast<uint16_t>(FindShellWindow());

  // A lone "+" (or "+@1234") asks for today's texts in one box; the date
  // of a lone "15.3.+" is dropped with it.
  OneBoxMode = ParamText.find('+') != std::string::npos;
  if (OneBoxMode && Parameters.size() == 1) {
    ParamText.clear();
    Parameters.clear();
  }

  CalendarDate = LocalDate();

  if (!ParamText.empty()) {
    std::string rest = ParamText;
    // The weekday stays today's: weekly reminders follow the clock.  A
    // date that names no day (31.2., 0.1., 257.1.) has no texts to show
    // and no edition to hand it to: it is refused here, in every edition
    // alike.
    if (!ReadDateParameter(rest, CalendarDate.day, CalendarDate.month,
                           CalendarDate.year)) {
      ShowInvalidParameter();
      return false;
    }
  }

  if (CalendarDate.year == EditionYear) {
    ShowDayTexts();
    ShowReminders();
  } else if (!StartOtherEdition()) {
    OfferHomePage();
    ShowReminders();
  }
  return true;
}
