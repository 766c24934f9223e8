// The command-line tokenizer, and the parameters it gives.
#include "cmdline.h"

#include "../platform/platform.h"
#include "../textfile/codec.h"

static bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Each pass skips separators, takes one token at pos and moves pos past it. Blanks at the end of
// the line add no token, whereas an empty pair of quotes adds an empty one.
std::vector<std::string> SplitCommandLine(const std::string &line) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  const size_t end = line.size();
  for (;;) {
    while (pos < end && IsSeparator(line[pos]))
      pos++;
    if (pos >= end)
      break;
    std::string token;
    char quote = line[pos];
    if (quote == '"' || quote == '\'') {
      size_t close = line.find(quote, pos + 1);
      if (close == std::string::npos)
        close = end;
      // For "a b"c the closing quote is at 4: three characters from 1 are taken, and pos goes to
      // 5, where c starts a token.
      token = line.substr(pos + 1, close - pos - 1);
      pos = close < end ? close + 1 : end;
    } else {
      size_t start = pos;
      while (pos < end && !IsSeparator(line[pos]))
        pos++;
      token = line.substr(start, pos - start);
    }
    if (token.size() > MaxTokenLength)
      token.resize(MaxTokenLength);
    tokens.push_back(token);
  }
  return tokens;
}

std::vector<std::string> CommandParameters() {
  std::string line;
  std::vector<std::string> params;
  if (CommandLine(line, params)) {
    params = SplitCommandLine(line);
    // The first token names the program.
    if (!params.empty())
      params.erase(params.begin());
  } else {
    // A POSIX system's arguments come in UTF-8.
    for (std::string &param : params)
      Cp1250FromUtf8(param);
  }
  // The cut comes after the recoding, so that it counts Windows-1250 characters and cannot split a
  // UTF-8 sequence. Tokens from SplitCommandLine fit already.
  for (std::string &param : params)
    if (param.size() > MaxTokenLength)
      param.resize(MaxTokenLength);
  return params;
}
