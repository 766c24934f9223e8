// The reminder file.  (Reading it comes with the reminders work.)
#include "reminders.h"

#include "../app/driver.h"

const char ReminderFile[] = "DIAR.TXT";
const char WeekdayCodes[] = "NE PO UT ST CT PA SO ";
const char *const WeekdayNames[7] = {"Neděle",  "Pondělí", "Úterý", "Středa",
                                     "Čtvrtek", "Pátek",   "Sobota"};

uint16_t ReadWeekday(std::string &) { return NoValue; }

void ShowReminders() {}
