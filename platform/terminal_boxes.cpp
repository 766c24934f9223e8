// The terminal program's boxes: each is printed on standard output
// (terminal.cpp), a Yes/No box asks on the terminal, and a web address
// goes to xdg-open.  The rest of the platform is posix.cpp's.
#include "platform.h"
#include "posix.h"
#include "terminal.h"

#include <cstdio>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

const char ProgramFileSuffix[] = "";

int ShowBox(uint32_t, const std::string &text, const std::string &caption,
            unsigned style) {
  PrintText(caption);
  std::fputc('\n', stdout);
  PrintText(text);
  std::fputs("\n\n", stdout);
  FlushOutput();
  if (style != BoxQuestionYesNo)
    return AnswerOk;
  if (!isatty(STDIN_FILENO))
    return AnswerNo; // nobody there to answer
  for (;;) {
    PrintText("[a = ano, n = ne] ");
    FlushOutput();
    char answer[64];
    if (std::fgets(answer, sizeof answer, stdin) == nullptr)
      return AnswerNo;
    if (answer[0] == 'a' || answer[0] == 'A')
      return AnswerYes;
    if (answer[0] == 'n' || answer[0] == 'N')
      return AnswerNo;
  }
}

bool OpenAddress(const std::string &address) {
  char opener[] = "xdg-open";
  char *argv[] = {opener, const_cast<char *>(address.c_str()), nullptr};
  pid_t pid;
  return posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0;
}
