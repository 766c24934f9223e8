// The reminder file DIAR.TXT: plain lines that the user keeps by hand,
// each shown in a box of its own when it matches the day.
#include "reminders.h"

#include "../app/driver.h"
#include "../platform/cp1250.h"
#include "lines.h"

const char ReminderFile[] = "DIAR.TXT";
const char WeekdayCodes[] = "NE PO UT ST CT PA SO ";
const char *const WeekdayNames[7] = {"Neděle",  "Pondělí", "Úterý", "Středa",
                                     "Čtvrtek", "Pátek",   "Sobota"};

static const char UndatedCaption[] = "[uzel na kapesníku]";

uint16_t ReadWeekday(std::string &text) {
  std::string t = text.substr(0, 3);
  for (char &c : t)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  // Czech writes Tuesday and Thursday "ÚT" and "ČT": these two, in either
  // case, count as UT and CT when a blank follows or the line ends there.
  // Only they do: a lone "Č", or "O Úterý", still finds no code.
  if (t.size() >= 2 && t[1] == 'T' && (t.size() == 2 || t[2] == ' ')) {
    if (t[0] == '\xDA' || t[0] == '\xFA') // Ú, ú
      t[0] = 'U';
    else if (t[0] == '\xC8' || t[0] == '\xE8') // Č, č
      t[0] = 'C';
  }
  size_t found = t.empty() ? std::string::npos : std::string(WeekdayCodes).find(t);
  if (found == std::string::npos)
    return NoValue;
  text = text.substr(text.size() < 3 ? text.size() : 3, 255);
  // Codes stand at positions 1, 4, ... 19; a match that starts inside a
  // code group ("E P", "S", "A") counts for that group's day.
  return static_cast<uint16_t>((found + 1) / 3);
}

// A line that begins with a day other than the one shown, and other than
// one that reads as no day (255, 511 ...), shows no box: a digit is found
// in no weekday code, and only a line without day is undated.  Most lines
// of a long file are such, and are passed over here without the copies
// that reading the whole date takes.  The day counts modulo 256, as
// ReadDate takes it.
static bool OtherDay(const char *text, size_t size) {
  unsigned day = 0;
  size_t i = 0;
  for (; i < size && text[i] >= '0' && text[i] <= '9'; i++)
    day = (day * 10 + static_cast<unsigned>(text[i] - '0')) % 256;
  return i > 0 && day != CalendarDate.day && day != NoValue;
}

// Message boxes end a text at a zero byte; so do the reminders, whatever
// box shows them.
static void CutAtZero(std::string &text) {
  size_t zero = text.find('\0');
  if (zero != std::string::npos)
    text.resize(zero);
}

// Shows the line if it matches, consuming it.  A line may be as long as
// the file: it is worked on in place, and copied only when it begins with
// a date, whose prefix as written the caption needs.
static void ShowReminderLine(std::string &line) {
  const size_t length = line.size();
  std::string dated; // the whole line, when the date reader may take some
  uint16_t weekday = ReadWeekday(line);
  uint16_t day = NoValue, month = 0, year = 0;
  if (weekday == NoValue) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9')
      dated = line;
    ReadDate(line, day, month, year);
  }

  std::string caption;
  if (weekday != NoValue) {
    // Weekly lines follow the clock's weekday, even for a given date.
    if (weekday != CalendarDate.weekday)
      return;
    caption = WeekdayNames[weekday];
  } else if (day == CalendarDate.day && month == CalendarDate.month &&
             year == CalendarDate.year) {
    dated.resize(length - line.size()); // the date as written
    caption.swap(dated);
  } else if (day == NoValue) {
    caption = UndatedCaption;
  } else {
    return;
  }
  CutAtZero(line);
  CutAtZero(caption);
  ShowBox(OwnerWindow, line, caption, BoxOk);
}

void ShowReminders() {
  if (!OpenSharedRead(ReminderFile))
    return; // no file, or one that is being written: nothing to show
  const TextForm form = ReadMark();
  std::string gathered, line;
  const char *text = nullptr;
  size_t size = 0;
  while (ReadReminderLine(form, text, size, gathered)) {
    // Blanks, semicolons and digits are the same bytes in UTF-8 as in
    // Windows-1250, so a UTF-8 line is passed over, or not, as read.
    size_t first = 0;
    while (first < size && text[first] == ' ')
      first++;
    if (first == size || text[first] == ';' || OtherDay(text + first, size - first))
      continue;
    if (text == gathered.data()) { // a long line is not copied again
      line.swap(gathered);
      line.erase(0, first);
    } else {
      line.assign(text + first, size - first);
    }
    // Told on the whole line, wherever the reads cut it.
    if (form == Utf8Marked ||
        (form == PlainBytes && IsUtf8Text(line.data(), line.size())))
      Cp1250FromUtf8(line);
    ShowReminderLine(line);
  }
  CloseFile();
}
