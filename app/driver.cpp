// The driver: one straight pass from the command line to the boxes.
#include "driver.h"

#include "cmdline.h"

#include "../editions/editions.h"
#include "../reminders/reminders.h"
#include "../texts/daytexts.h"

void ShowInvalidParameter() {
  ShowBox(OwnerWindow, "Neplatný parametr:  " + ParamText, ProgramCaption(),
          BoxExclamation);
}

void RunDriver() {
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
    ReadDate(rest, CalendarDate.day, CalendarDate.month, CalendarDate.year);
    // The weekday stays today's: weekly reminders follow the clock.
    if (CalendarDate.day == NoValue) {
      ShowInvalidParameter();
      return;
    }
  }

  if (CalendarDate.year == EditionYear) {
    // A day that lands outside the table (day 0 of January, month 13 ...)
    // has no texts to show; it is refused like any unreadable date.
    if (!HasDaySlot(CalendarDate.month, CalendarDate.day)) {
      ShowInvalidParameter();
      return;
    }
    ShowDayTexts();
    ShowReminders();
  } else if (!StartOtherEdition()) {
    OfferHomePage();
    ShowReminders();
  }
}
