// Fuzz target: the command-line tokenizer, against a plain character-by-
// character reading of the same rules.
#include "../../app/cmdline.h"
#include "fuzz_input.h"

static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

static std::vector<std::string> ReferenceSplit(const std::string &line) {
  std::vector<std::string> tokens;
  enum { Between, Plain, Quoted } state = Between;
  char quote = 0;
  std::string token;
  for (char c : line) {
    if (state == Between) {
      if (IsSeparator(c))
        continue;
      token.clear();
      // A quote opens a quoted token only at a token's start; later it is an ordinary character,
      // so a"b c" gives a"b and c".
      if (c == '"' || c == '\'') {
        quote = c;
        state = Quoted;
      } else {
        token += c;
        state = Plain;
      }
    } else if (state == Plain ? IsSeparator(c) : c == quote) {
      // The ending character is dropped, and after a closing quote the next token needs no
      // separator: "a"b gives a and b.
      tokens.push_back(token);
      state = Between;
    } else {
      token += c;
    }
  }
  // The line's end also ends an unclosed quote, so a lone " gives one empty token.
  if (state != Between)
    tokens.push_back(token);
  // Cut only after splitting, so the excess never becomes another token.
  for (std::string &t : tokens)
    if (t.size() > MaxTokenLength)
      t.resize(MaxTokenLength);
  return tokens;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string line(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> tokens = SplitCommandLine(line);
  FUZZ_CHECK(tokens == ReferenceSplit(line));
  return 0;
}
