// The command-line tokenizer, and the parameters it gives the driver.
#include "../app/cmdline.h"
#include "double/platform_double.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  std::string line;
  std::vector<std::string> tokens;
};

TEST(SplitCommandLine, CutsTokensByTheProgramsOwnRules) {
  const std::string a253(253, 'a'), a254(254, 'a'), a255(255, 'a'), a1000(1000, 'a');
  const std::string param100000 =
      "15.3." + std::string(249, 'x') + std::string(99746, '+');
  const SplitCase cases[] = {
      {"RV3.EXE 15.3.", {"RV3.EXE", "15.3."}},
      {"\"C:\\Program Files\\RV3.EXE\"  20.3.   +  ",
       {"C:\\Program Files\\RV3.EXE", "20.3.", "+"}},
      {"rv3 \"\" 15.3.", {"rv3", "", "15.3."}}, // an empty pair is a token
      {"rv3 \"a b\"c", {"rv3", "a b", "c"}},    // a token may follow a quote
      {"rv3 'x y", {"rv3", "x y"}},             // unclosed quote runs to the end
      {"rv3 a\"b c\"", {"rv3", "a\"b", "c\""}}, // inner quotes are ordinary
      {"rv3 'it\"s' \"it's\"", {"rv3", "it\"s", "it's"}}, // the other quote is ordinary
      {"rv3\ta\rb\nc", {"rv3", "a", "b\nc"}},             // line feed is no separator
      {"rv3 \\\"x\\\"", {"rv3", "\\\"x\\\""}},            // no escape character
      {"", {}},
      {" \t\r", {}},
      // Tokens are cut at 254 characters, quoted or not.
      {"rv3 " + a253 + " z", {"rv3", a253, "z"}},
      {"rv3 " + a254 + " z", {"rv3", a254, "z"}},
      {"rv3 " + a255 + " z", {"rv3", a254, "z"}},
      {"rv3 \"" + a1000 + "\" z", {"rv3", a254, "z"}},
      {"rv3 '" + a255 + "' z", {"rv3", a254, "z"}},
      {"rv3 " + param100000 + " next", {"rv3", param100000.substr(0, 254), "next"}},
  };
  for (const SplitCase &c : cases)
    EXPECT_EQ(SplitCommandLine(c.line), c.tokens)
        << "line of " << c.line.size() << ": " << c.line.substr(0, 60);
}

TEST(CommandParameters, TakesTheWindowsLineOrTheArgumentsAsTheyCome) {
  const std::string a300(300, 'a'), a254(254, 'a');
  std::string i300, i254(254, '\xED'); // "í" in UTF-8 and in Windows-1250
  for (int i = 0; i < 300; i++)
    i300 += u8"í";
  const struct {
    bool wholeLine;
    std::string line;                   // the Windows command line
    std::vector<std::string> arguments; // or the POSIX arguments
    std::vector<std::string> params;
  } cases[] = {
      {true, "\"C:\\Bible\\RV3.EXE\" 15.3. \"a b\"", {}, {"15.3.", "a b"}},
      {true, "RV3.EXE", {}, {}},
      {true, "", {}, {}},
      {true, "RV3.EXE " + a300, {}, {a254}},
      // Windows gives the code page's bytes, which stay as they are.
      {true, "RV3.EXE zítra", {}, {"zítra"}},
      // Arguments are taken whole, blanks and quotes and all, and cut.
      {false, "", {"15.3.", "a b", "\"q\"", ""}, {"15.3.", "a b", "\"q\"", ""}},
      {false, "", {a300, "x"}, {a254, "x"}},
      // POSIX arguments are UTF-8, read as Windows-1250: what the code
      // page lacks, and bytes that are no UTF-8, become "?"; the cut
      // counts the code page's characters.
      {false,
       "",
       {u8"zítra", u8"šipka → tady", "z\xEDtra"},
       {"zítra", "šipka ? tady", "z?tra"}},
      {false, "", {i300}, {i254}},
      {false, "", {}, {}},
  };
  for (const auto &c : cases) {
    ResetDouble();
    DoubleWholeLine = c.wholeLine;
    DoubleCommandText = c.line;
    DoubleParameters = c.arguments;
    EXPECT_EQ(CommandParameters(), c.params) << c.line.substr(0, 60);
  }
}

} // namespace
