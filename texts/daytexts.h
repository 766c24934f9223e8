// The daily texts of the edition year and the boxes that show them.
#pragma once

#include <cstdint>
#include <string>

// 744 zero-terminated Windows-1250 strings: 12 months x 31 day slots x
// (Old Testament text, New Testament text).  Days the year lacks keep
// their slots with empty strings.  Generated from texts/data at build time.
extern const char DailyTextTable[];
extern const unsigned DailyTextTableSize; // bytes, terminators included

const unsigned DaySlotCount = 372; // 12 x 31

struct DayTexts {
  std::string oldText;
  std::string newText;
};

// True when month and day fall in one of the table's 372 slots.  Days 0
// and 32 or more run on into the neighbouring slots, as the lookup does.
bool HasDaySlot(uint16_t month, uint16_t day);

// The texts of month and day; month and day must satisfy HasDaySlot().
DayTexts LoadDayTexts(uint16_t month, uint16_t day);

// Shows the texts of CalendarDate in one box or in two, by OneBoxMode.
void ShowDayTexts();
