// Fuzz target: the reminder file.  Input: a first line of numbers
//   day month year weekday chunk
// (the date shown, today's weekday, and the most bytes one read returns),
// then the bytes of DIAR.TXT.
//
// Besides running clean under the sanitizers, every caption must be one
// the program gives (a dated line's its date, whole), every text within
// its cut, and the boxes must not depend on how the reads cut the file;
// the file must give the same boxes as its lines do one by one: no state
// leaks from one line to the next.  The
// input is also read as Windows-1250 text and saved as UTF-16 (both byte
// orders) and as UTF-8 with the mark, which must all give the same boxes;
// and those of the input itself, unless a mark or a UTF-8 line in it
// makes it read otherwise.
#include "../../app/driver.h"
#include "../../platform/platform.h"
#include "../../reminders/reminders.h"
#include "../../textfile/codec.h"
#include "../double/platform_double.h"
#include "fuzz_input.h"

static std::vector<BoxRecord> Run(const std::string &file, unsigned long chunk) {
  ResetDouble(); // the date and owner are the driver's: they stay
  DoubleFileExists = true;
  DoubleFileContent = file;
  DoubleReadChunk = chunk;
  ShowReminders();
  FUZZ_CHECK(!DoubleFileOpen);
  return DoubleBoxes;
}

static bool SameBoxes(const std::vector<BoxRecord> &a, const std::vector<BoxRecord> &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].owner != b[i].owner || a[i].caption != b[i].caption ||
        a[i].text != b[i].text || a[i].style != b[i].style)
      return false;
  return true;
}

// Today's weekday name or the undated caption, whole; or a dated line's
// date as written: only digits, blanks and points, from a digit on, and
// read again they give the date shown.  Whatever the line's length.
static bool IsCaption(const std::string &caption) {
  if (caption == WeekdayNames[CalendarDate.weekday] || caption == "[uzel na kapesníku]")
    return true;
  if (caption.empty() || caption[0] < '0' || caption[0] > '9' ||
      caption.find_first_not_of("0123456789 .") != std::string::npos)
    return false;
  std::string date = caption;
  uint16_t day, month, year;
  ReadDate(date, day, month, year);
  return day == CalendarDate.day && month == CalendarDate.month &&
         year == CalendarDate.year;
}

// A weekly or dated line shows at most 255 characters of text, an undated
// one 65536.
static bool FitsItsText(const BoxRecord &box) {
  const bool undated = box.caption == "[uzel na kapesníku]";
  return box.text.size() <= (undated ? 65536u : 255u);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  std::vector<unsigned long> h = TakeHeader(input, {20, 3, 2003, 4, 0});
  // A date that the driver lets through: a day or month read as NoValue
  // never reaches the reminders.
  CalendarDate.day = static_cast<uint16_t>(h[0] % 255);
  CalendarDate.month = static_cast<uint16_t>(h[1] % 255);
  CalendarDate.year = static_cast<uint16_t>(h[2]);
  CalendarDate.weekday = static_cast<uint16_t>(h[3] % 7);
  OwnerWindow = 0x4D2;
  unsigned long chunk = 1 + h[4] % 70000;

  std::vector<BoxRecord> boxes = Run(input, chunk);
  FUZZ_CHECK(SameBoxes(boxes, Run(input, 1ul << 30)));

  std::vector<BoxRecord> oneByOne;
  for (const std::string &line : ReferenceLineFiles(input)) {
    std::vector<BoxRecord> shown = Run(line, 1ul << 30);
    oneByOne.insert(oneByOne.end(), shown.begin(), shown.end());
  }
  FUZZ_CHECK(SameBoxes(boxes, oneByOne));

  // A byte without character is "?" in the other forms.
  std::string plain = input;
  std::u16string text;
  for (char &c : plain) {
    text += static_cast<char16_t>(UnicodeOfCp1250(static_cast<unsigned char>(c)));
    if (text.back() == u'?')
      c = '?';
  }
  std::vector<BoxRecord> little = Run("\xFF\xFE" + Utf16Of(text, false), chunk);
  FUZZ_CHECK(SameBoxes(little, Run("\xFE\xFF" + Utf16Of(text, true), chunk)));
  FUZZ_CHECK(SameBoxes(little, Run("\xEF\xBB\xBF" + Utf8Of(text), chunk)));
  bool readOtherwise = plain.compare(0, 2, "\xFF\xFE") == 0 ||
                       plain.compare(0, 2, "\xFE\xFF") == 0 ||
                       plain.compare(0, 3, "\xEF\xBB\xBF") == 0;
  for (const std::string &line : ReferenceLines(plain))
    readOtherwise = readOtherwise || IsUtf8Text(line.data(), line.size());
  if (!readOtherwise)
    FUZZ_CHECK(SameBoxes(little, Run(plain, chunk)));

  for (const BoxRecord &box : boxes) {
    FUZZ_CHECK(box.owner == 0x4D2 && box.style == BoxOk);
    FUZZ_CHECK(IsCaption(box.caption));
    FUZZ_CHECK(FitsItsText(box));
    FUZZ_CHECK(box.text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    FUZZ_CHECK(box.caption.find('\0') == std::string::npos);
  }
  return 0;
}
