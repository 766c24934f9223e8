// Fuzz target: the whole run.  Input: a first line of numbers
//   year month day weekday shell answer starts open dirlength chunk file
// (the clock, the desktop shell window, the answer to a Yes/No box,
// whether a start succeeds, whether opening the home page fails, the
// length of the program's directory, the most bytes one read returns,
// whether DIAR.TXT exists), then the command line after the program
// name, given as Windows gives it, then a line "%%" and the bytes of
// DIAR.TXT.
#include "../../app/driver.h"
#include "../../editions/editions.h"
#include "../double/platform_double.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string input(reinterpret_cast<const char *>(data), size);
  std::vector<unsigned long> h =
      TakeHeader(input, {2003, 3, 20, 4, 0x5678, 7, 0, 0, 0, 1ul << 20, 1});
  size_t marker = input.find("\n%%\n");
  std::string commandLine = input.substr(0, marker);
  std::string file = marker == std::string::npos ? "" : input.substr(marker + 4);

  ResetDouble();
  // The clock gives months 1-12, days 1-31 and weekdays 0-6.
  DoubleDate.year = static_cast<uint16_t>(h[0]);
  DoubleDate.month = static_cast<uint16_t>(1 + (h[1] + 11) % 12);
  DoubleDate.day = static_cast<uint16_t>(1 + (h[2] + 30) % 31);
  DoubleDate.weekday = static_cast<uint16_t>(h[3] % 7);
  DoubleShellWindow = static_cast<uint32_t>(h[4]);
  DoubleAnswers = {static_cast<int>(h[5] % 10)};
  DoubleStartSucceeds = h[6] % 2 == 1;
  DoubleOpenSucceeds = h[7] % 2 == 0; // 0: it opens, 1: it fails
  if (h[8] > 0) {
    DoubleProgramPath = "C:\\" + std::string(h[8] % 300, 'd') + "\\RV3.EXE";
    DoubleProgramPathFits = DoubleProgramPath.size() <= MaxPathLength;
  }
  DoubleReadChunk = 1 + h[9] % (1ul << 20);
  DoubleFileExists = h[10] % 2 == 1;
  DoubleFileContent = file;
  DoubleWholeLine = true;
  DoubleCommandText = "RV3.EXE " + commandLine;

  const bool taken = RunDriver();

  FUZZ_CHECK(!DoubleFileOpen);
  FUZZ_CHECK(DoubleStarts.size() <= 1);
  if (!DoubleStarts.empty()) {
    const StartRecord &start = DoubleStarts[0];
    FUZZ_CHECK(CalendarDate.year > 2000 && CalendarDate.year != EditionYear);
    FUZZ_CHECK(start.path.size() <= 255);
    FUZZ_CHECK(start.paramText == ParamText);
    FUZZ_CHECK(start.path ==
               ProgramDirectory(DoubleProgramPath) + EditionFileName(CalendarDate.year));
    if (DoubleStartSucceeds)
      FUZZ_CHECK(DoubleBoxes.empty() && DoubleOpenedName.empty());
  }
  for (const BoxRecord &box : DoubleBoxes) {
    FUZZ_CHECK(box.owner == OwnerWindow);
    FUZZ_CHECK(box.style == BoxOk || box.style == BoxExclamation ||
               box.style == BoxQuestionYesNo);
  }
  // The invalid-parameter box is the run's only box, and comes exactly
  // when the run refuses its parameters; a run that takes a date shows a
  // day of the calendar.
  for (size_t i = 0; i < DoubleBoxes.size(); i++)
    if (DoubleBoxes[i].usageError)
      FUZZ_CHECK(DoubleBoxes.size() == 1 && DoubleBoxes[i].style == BoxExclamation &&
                 DoubleBoxes[i].text.rfind("Neplatn", 0) == 0);
  FUZZ_CHECK(taken == !(DoubleBoxes.size() == 1 && DoubleBoxes[0].usageError));
  if (taken && !ParamText.empty()) {
    const unsigned year = CalendarDate.year, month = CalendarDate.month;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    const unsigned last = month == 2 ? 28 + leap : 30 + ((month + month / 8) % 2);
    FUZZ_CHECK(month >= 1 && month <= 12 && CalendarDate.day >= 1 &&
               CalendarDate.day <= last);
  }
  return 0;
}
