// The run state and the readers that every part of the program shares.
//
// The driver (driver.h) writes the run state once, before any box; the
// texts, the reminders and the other editions only read it, and use the
// readers of numbers and dates.  Including this header, not the driver's,
// keeps the features from depending on the driver that calls them.
#pragma once

#include "../platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

// The one year whose texts this edition carries, chosen when it is built.
const uint16_t EditionYear = RV_EDITION_YEAR;
const uint16_t NoValue = 255; // what the readers return for nothing

// The capacity of the program's strings, 255 characters: the readers cut
// what they leave of a text to this length, and an edition's path that
// is longer is not started, since cut it would name another file.
const size_t StringCapacity = 255;
// Days and months are read modulo this, as bytes.
const unsigned DayMonthModulus = 256;

// The run state: written by RunDriver() before any box, then only read.
extern DateWords CalendarDate; // date to show; weekday stays today's
extern std::string ParamText;  // the parameters joined by single blanks
extern uint16_t OwnerWindow;   // owner of every box, 0 for none
extern bool OneBoxMode;        // both texts in one box
// The parameters that ParamText joins, each as it was given; emptied
// with ParamText.
extern std::vector<std::string> Parameters;

// Reads a leading decimal number and cuts it, and the blanks and points
// after it, off the front of text.  NoValue and text untouched when text
// does not begin with a digit.
uint16_t ReadNumber(std::string &text);

// Reads day, month and year from the front of text, three numbers as
// ReadNumber reads them, each on what the one before left.  A missing
// month or year takes the one in CalendarDate; day is NoValue when text
// does not begin with a number.  Two-digit years are widened (0-90 to
// 2000-2090, 91-99 to 1991-1999).  Returns how many characters the
// numbers took off the front of text, with their blanks and points: the
// date as written, however long the text after it, of which at most
// StringCapacity characters are left in text.
size_t ReadDate(std::string &text, uint16_t &day, uint16_t &month, uint16_t &year);

// Reads a date parameter from the front of text as ReadDate does, but
// every number whole: true when day, month and year then name a day of
// the Gregorian calendar (month 1-12, day 1 to the month's last).  A
// number that ReadNumber or ReadDate would wrap names no day, so 257.1.
// is not 1 January, nor 2027-12-24 a day 235; a year of 255 is the year
// 255.  Reminder lines keep ReadDate's reading.
bool ReadDateParameter(std::string &text, uint16_t &day, uint16_t &month, uint16_t &year);

// The decimal digits of n, without sign, leading zeros or blanks.
std::string NumberText(unsigned n);

// The owner window number that follows an "@": at most five characters,
// read as a whole unsigned number or taken as 0.
uint16_t ReadOwnerNumber(const std::string &chars);

// "Ranovka " and EditionYear: the caption of the program's own boxes.
std::string ProgramCaption();
