// The reminder file DIAR.TXT: the user's own lines, shown after the texts.
#pragma once

#include <cstdint>
#include <string>

extern const char ReminderFile[]; // "DIAR.TXT", in the current directory
extern const char WeekdayCodes[]; // "NE PO UT ST CT PA SO "
extern const char *const WeekdayNames[7];

// Reads a weekday code from the front of text and cuts it off: 0 (Sunday)
// to 6 (Saturday), or NoValue with text untouched.
uint16_t ReadWeekday(std::string &text);

// Shows every line of the reminder file that matches CalendarDate.
void ShowReminders();
