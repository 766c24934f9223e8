// Lookup and display of a day's two texts.
#include "daytexts.h"

#include "../app/runstate.h"

#include <cstring>

static int SlotNumber(uint16_t month, uint16_t day) { return month * 31 + day - 32; }

bool HasDaySlot(uint16_t month, uint16_t day) {
  int slot = SlotNumber(month, day);
  return slot >= 0 && slot < static_cast<int>(DaySlotCount);
}

// The table has no index: the strings are walked from the start, once per
// run, which costs a few microseconds and keeps the block plain data.
// The walk never leaves the block, whatever it is asked for.
static const char *SkipStrings(const char *p, unsigned count) {
  const char *end = DailyTextTable + DailyTextTableSize;
  while (count-- > 0) {
    const void *zero = std::memchr(p, 0, static_cast<size_t>(end - p));
    if (zero == nullptr)
      return end;
    p = static_cast<const char *>(zero) + 1;
  }
  return p;
}

static std::string StringAt(const char *p) {
  const char *end = DailyTextTable + DailyTextTableSize;
  const void *zero = std::memchr(p, 0, static_cast<size_t>(end - p));
  return std::string(p, zero ? static_cast<const char *>(zero) : end);
}

DayTexts LoadDayTexts(uint16_t month, uint16_t day) {
  uint16_t before = static_cast<uint16_t>(SlotNumber(month, day) * 2);
  const char *p = SkipStrings(DailyTextTable, before);
  DayTexts texts;
  texts.oldText = StringAt(p);
  texts.newText = StringAt(SkipStrings(p, 1));
  return texts;
}

void ShowDayTexts() {
  // The year shows only when a date was given: today needs no year.
  std::string label =
      NumberText(CalendarDate.day) + "." + NumberText(CalendarDate.month) + ".";
  if (!ParamText.empty())
    label += NumberText(CalendarDate.year);

  DayTexts texts = LoadDayTexts(CalendarDate.month, CalendarDate.day);
  std::string caption = "Tarvo " + label;
  if (OneBoxMode) {
    ShowBox(OwnerWindow, texts.oldText + "\r\r" + texts.newText, caption, BoxOk);
  } else {
    ShowBox(OwnerWindow, texts.oldText, caption + " SZ", BoxOk);
    ShowBox(OwnerWindow, texts.newText, caption + " NZ", BoxOk);
  }
}
