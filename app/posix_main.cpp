// Entry point of the Linux programs, rv3 for the terminal and rv3-gtk for
// the desktop: their own options (options.h), which only the first
// parameter gives, and otherwise the run.
#include "../platform/platform.h"
#include "../platform/terminal.h"
#include "cmdline.h"
#include "driver.h"
#include "options.h"

int main(int argc, char **argv) {
  // A bad parameter ends the run with 2, as a Linux tool's does, so that
  // a script that calls the program can tell.
  const int BadParameterStatus = 2;
  PlatformStart(argc, argv);
  const std::vector<std::string> params = CommandParameters();
  const std::string text = params.empty() ? std::string() : OptionText(params[0]);
  bool taken = true;
  if (text.empty())
    taken = RunDriver();
  else
    PrintText(text);
  const int status = PlatformEnd();
  return status == 0 && !taken ? BadParameterStatus : status;
}
