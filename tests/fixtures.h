// What several test files expect alike: the program's captions and texts
// as the bytes the boxes get, a clock of the reminder cases, and a run of
// the reminders over a file.  Written apart from the program, so that a
// wrong string in it shows.
#pragma once

#include "../app/runstate.h"
#include "../reminders/reminders.h"
#include "double/platform_double.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The captions of an undated reminder line, of a weekly one on Mondays
// and of the program's own boxes; the invalid-parameter box's text up to
// the parameter text.
const char Undated[] = "[uzel na kapesn\xEDku]";
const char MondayName[] = "Pond\xECl\xED";
const char Caption2003[] = "Ranovka 2003";
const char InvalidParameter[] = "Neplatn\xFD parametr:  ";

// 15 March 2003 on a clock that says Monday: weekly lines follow the
// clock's weekday, dated ones the date.
const DateWords Monday15March{2003, 3, 15, 1};

// The owner that RunReminders gives the boxes.
const uint32_t ReminderOwner = 0x4D2;

// Runs the reminders over a file of these bytes on date, reads of at most
// chunk bytes, and returns the boxes.  Every box must have ReminderOwner
// and an OK button, and the file must be closed at the end.
inline std::vector<BoxRecord> RunReminders(const std::string &file,
                                           DateWords date = Monday15March,
                                           unsigned long chunk = 1ul << 30) {
  ResetDouble();
  DoubleFileExists = true;
  DoubleFileContent = file;
  DoubleReadChunk = chunk;
  CalendarDate = date;
  OwnerWindow = ReminderOwner;
  ShowReminders();
  for (const BoxRecord &box : DoubleBoxes) {
    EXPECT_EQ(box.owner, ReminderOwner);
    EXPECT_EQ(box.style, BoxOk);
  }
  EXPECT_FALSE(DoubleFileOpen) << "the file is closed at the end";
  return DoubleBoxes;
}
