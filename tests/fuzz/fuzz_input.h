// Helpers shared by the fuzz targets: their inputs are plain text, so
// that the seed corpus can be written and read by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The numbers of the input's first line, separated by blanks; the line
// and its line feed are cut off the input.  There are as many numbers as
// defaults, and a field that is missing or holds no digit takes its
// default.  Numbers stop growing at nine digits.
inline std::vector<unsigned long> TakeHeader(std::string &input,
                                             std::vector<unsigned long> numbers) {
  size_t end = input.find('\n');
  std::string line = input.substr(0, end);
  input.erase(0, end == std::string::npos ? input.size() : end + 1);
  size_t pos = 0;
  for (unsigned long &number : numbers) {
    while (pos < line.size() && line[pos] == ' ')
      pos++;
    if (pos >= line.size())
      break;
    unsigned long value = 0;
    bool digits = false;
    for (; pos < line.size() && line[pos] != ' '; pos++) {
      if (line[pos] >= '0' && line[pos] <= '9' && value < 100000000ul) {
        value = value * 10 + static_cast<unsigned long>(line[pos] - '0');
        digits = true;
      }
    }
    if (digits)
      number = value;
  }
  return numbers;
}

// Aborts with a message when a property the program promises is broken;
// libFuzzer keeps the input that did it.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
