// The run state and the readers of numbers and dates.
#include "runstate.h"

DateWords CalendarDate;
std::string ParamText;
std::vector<std::string> Parameters;
uint16_t OwnerWindow;
bool OneBoxMode;

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ReadNumber, which also adds to taken the characters that it cuts off
// the front of text as read, the number with its blanks and points (not
// those that the cut to StringCapacity drops).
static uint16_t ReadNumberTaken(std::string &text, size_t &taken) {
  size_t pos = 0;
  uint16_t value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    value = static_cast<uint16_t>(value * 10 + (text[pos] - '0'));
    pos++;
  }
  if (pos == 0)
    return NoValue;
  // A blank or point that ends the text stays: "15.3." keeps its final
  // point, which reminder captions show as written.
  while (pos + 1 < text.size() && (text[pos] == ' ' || text[pos] == '.'))
    pos++;
  text.erase(0, pos); // in place: a reminder line may be long
  taken += pos;
  if (text.size() > StringCapacity)
    text.resize(StringCapacity);
  return value;
}

uint16_t ReadNumber(std::string &text) {
  size_t taken = 0;
  return ReadNumberTaken(text, taken);
}

// Two-digit years: 0-90 are 2000-2090, 91-99 are 1991-1999.
static uint16_t WidenedYear(uint16_t year) {
  if (year <= 90)
    year += 2000;
  if (year <= 99)
    year += 1900;
  return year;
}

size_t ReadDate(std::string &text, uint16_t &day, uint16_t &month, uint16_t &year) {
  size_t taken = 0;
  uint16_t d = ReadNumberTaken(text, taken) % DayMonthModulus;
  uint16_t m = ReadNumberTaken(text, taken) % DayMonthModulus;
  uint16_t y = ReadNumberTaken(text, taken);
  // NoValue is tested after the reduction, so 255 and 511 read as nothing.
  day = d;
  month = m == NoValue ? CalendarDate.month : m;
  year = WidenedYear(y == NoValue ? CalendarDate.year : y);
  return taken;
}

// Whether the number that text begins with is below 65536, so that
// ReadNumber gives it as it is written.
static bool NumberFits(const std::string &text) {
  unsigned long value = 0;
  for (size_t i = 0; i < text.size() && IsDigit(text[i]); i++) {
    value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    if (value > 0xFFFF)
      return false;
  }
  return true;
}

static bool IsLeapYear(unsigned year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

static unsigned DaysInMonth(unsigned month, unsigned year) {
  static const unsigned char days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool ReadDateParameter(std::string &text, uint16_t &day, uint16_t &month,
                       uint16_t &year) {
  // As ReadDate: a missing month or year is CalendarDate's, and once one
  // number is missing so are those after it.
  uint16_t numbers[3] = {NoValue, CalendarDate.month, CalendarDate.year};
  for (uint16_t &number : numbers) {
    if (text.empty() || !IsDigit(text[0]))
      break;
    if (!NumberFits(text))
      return false;
    number = ReadNumber(text);
  }
  day = numbers[0];
  month = numbers[1];
  year = WidenedYear(numbers[2]);
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

std::string NumberText(unsigned n) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
    n /= 10;
  } while (n != 0);
  return digits;
}

static int DigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return 99;
}

uint16_t ReadOwnerNumber(const std::string &chars) {
  size_t pos = 0;
  while (pos < chars.size() && (chars[pos] == ' ' || chars[pos] == '\t'))
    pos++;
  if (pos < chars.size() && chars[pos] == '+')
    pos++;
  unsigned base = 10;
  if (pos < chars.size() && chars[pos] == '$') {
    base = 16;
    pos++;
  } else if (pos < chars.size() && chars[pos] == '%') {
    base = 2;
    pos++;
  }
  if (pos == chars.size())
    return 0;
  // Five characters hold at most "99999" or "$FFFF": no overflow to fear.
  unsigned value = 0;
  for (; pos < chars.size(); pos++) {
    int digit = DigitValue(chars[pos]);
    if (digit >= static_cast<int>(base))
      return 0; // a stray character, a "-" sign, a digit base lacks
    value = value * base + static_cast<unsigned>(digit);
  }
  return static_cast<uint16_t>(value);
}

std::string ProgramCaption() { return "Ranovka " + NumberText(EditionYear); }
