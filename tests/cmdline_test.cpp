// The command-line tokenizer.
#include "../platform/platform.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char *line;
  std::vector<std::string> tokens;
};

const SplitCase SplitCases[] = {
    {"RV3.EXE 15.3.", {"RV3.EXE", "15.3."}},
    {"\"C:\\Program Files\\RV3.EXE\"  20.3.   +  ",
     {"C:\\Program Files\\RV3.EXE", "20.3.", "+"}},
    {"rv3 \"\" 15.3.", {"rv3", "", "15.3."}},           // an empty pair is a token
    {"rv3 \"a b\"c", {"rv3", "a b", "c"}},              // a token may follow a quote
    {"rv3 'x y", {"rv3", "x y"}},                       // unclosed quote runs to the end
    {"rv3 a\"b c\"", {"rv3", "a\"b", "c\""}},           // inner quotes are ordinary
    {"rv3 'it\"s' \"it's\"", {"rv3", "it\"s", "it's"}}, // the other quote is ordinary
    {"rv3\ta\rb\nc", {"rv3", "a", "b\nc"}},             // line feed is no separator
    {"rv3 \\\"x\\\"", {"rv3", "\\\"x\\\""}},            // no escape character
    {"", {}},
    {" \t\r", {}},
};

TEST(SplitCommandLine, CutsTokensByTheProgramsOwnRules) {
  for (const SplitCase &c : SplitCases)
    EXPECT_EQ(SplitCommandLine(c.line), c.tokens) << "line: " << c.line;
}

TEST(SplitCommandLine, CutsLongTokens) {
  std::string longToken(300, '7');
  std::vector<std::string> tokens =
      SplitCommandLine("rv3 " + longToken + " \"" + longToken + "\" next");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[1], std::string(254, '7'));
  EXPECT_EQ(tokens[2], std::string(254, '7'));
  EXPECT_EQ(tokens[3], "next");
}

} // namespace
