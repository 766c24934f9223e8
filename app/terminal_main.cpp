// Entry point of the terminal program rv3: its own options (options.h),
// which only the first parameter gives, and otherwise the run.
#include "../platform/platform.h"
#include "../platform/terminal.h"
#include "cmdline.h"
#include "driver.h"
#include "options.h"

int main(int argc, char **argv) {
  PlatformStart(argc, argv);
  const std::vector<std::string> params = CommandParameters();
  const std::string text = params.empty() ? std::string() : OptionText(params[0]);
  if (text.empty())
    RunDriver();
  else
    PrintText(text);
  return PlatformEnd();
}
