// The reminder file DIAR.TXT: the user's own lines, shown after the texts.
#pragma once

#include <cstdint>
#include <string>

extern const char ReminderFile[]; // "DIAR.TXT", in the current directory
extern const char WeekdayCodes[]; // "NE PO UT ST CT PA SO "
extern const char *const WeekdayNames[7];

// Reads a weekday code from the front of text and cuts it off: 0 (Sunday)
// to 6 (Saturday), or NoValue with text untouched.  The Czech "ÚT" and
// "ČT" are read as UT and CT.
uint16_t ReadWeekday(std::string &text);

// Shows every line of the reminder file that matches CalendarDate.  The
// file may be Windows-1250, UTF-8 (with or without a byte-order mark) or
// UTF-16 with its mark; every line is shown as Windows-1250.
void ShowReminders();
