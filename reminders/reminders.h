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

// Shows every line of the reminder file that matches CalendarDate, in
// file order.  The file may be in any form textfile.h reads; every line is
// looked at and shown as Windows-1250.  A weekly or dated line shows at
// most 255 characters of text after its code or date, an undated line
// 65536.  A read error after the file was
// opened ends the run with the runtime error box.
void ShowReminders();
