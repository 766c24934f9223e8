// The line reader: line ends, the end of the file, lines longer than the
// buffer, the five forms of a text file, and a failed read, each across
// reads of every size.
#include "../textfile/textfile.h"
#include "double/platform_double.h"

#include <gtest/gtest.h>

namespace {

// The lines of a file of these bytes, as Windows-1250, with reads of at
// most chunk bytes; "<failed N>" for a failed read with error N.
std::vector<std::string> Lines(const std::string &file, unsigned long chunk = 1ul << 30,
                               long failAt = -1) {
  ResetDouble();
  DoubleFileExists = true;
  DoubleFileContent = file;
  DoubleReadChunk = chunk;
  DoubleFailAt = failAt;
  DoubleReadError = 21;
  std::vector<std::string> lines;
  EXPECT_TRUE(OpenSharedRead("DIAR.TXT"));
  unsigned long error = 0;
  if (!StartTextFile(error))
    return {"<failed " + std::to_string(error) + ">"};
  for (;;) {
    const char *text = nullptr;
    size_t size = 0;
    const LineResult result = ReadTextLine(text, size, error);
    if (result == FileEnded)
      break;
    if (result == ReadFailed) {
      lines.push_back("<failed " + std::to_string(error) + ">");
      break;
    }
    std::string line;
    TakeCp1250Line(0, line);
    lines.push_back(line);
  }
  CloseFile();
  return lines;
}

std::string Le(const std::u16string &text) { return "\xFF\xFE" + Utf16Of(text, false); }
const char Utf8Mark[] = "\xEF\xBB\xBF";

struct FileCase {
  const char *what;
  std::string file;
  std::vector<std::string> lines;
};

TEST(ReadTextLine, EndsLinesAndTheFileAsEditorsWriteThem) {
  const FileCase cases[] = {
      {"CR LF, LF, CR, none", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"empty lines", "a\r\rb\n\nc\r\n\r\n", {"a", "", "b", "", "c", ""}},
      {"Ctrl-Z at a line start ends the file",
       "a\n\x1A"
       "b\n",
       {"a"}},
      {"Ctrl-Z first",
       "\x1A"
       "a\n",
       {}},
      {"Ctrl-Z inside a line is a character",
       "a\x1A"
       "b\nc",
       {"a\x1A"
        "b",
        "c"}},
      {"Ctrl-Z after a blank is text",
       "a\n \x1A"
       "b",
       {"a", " \x1A"
             "b"}},
      {"a zero byte stays", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"an empty file", "", {}},
  };
  // A read of 5 bytes ends "PO a\r" with its CR, whose LF the next read
  // brings.
  for (unsigned long chunk : {1ul << 30, 1ul, 2ul, 5ul, 7ul})
    for (const FileCase &c : cases)
      EXPECT_EQ(Lines(c.file, chunk), c.lines) << c.what << ", reads of " << chunk;
}

TEST(ReadTextLine, ReadsEachFormToItsOwnRules) {
  const FileCase cases[] = {
      {"UTF-16 line ends", Le(u"a\r\nb\nc\rd\r\r\ne"), {"a", "b", "c", "d", "", "e"}},
      {"UTF-16 big-endian",
       "\xFE\xFF" + Utf16Of(u"PO \u010D\r\n\u0161", true),
       {"PO \xE8", "\x9A"}},
      {"UTF-16 Ctrl-Z at a line start", Le(u"x\x1A\r\n\x1Ay\r\nz"), {"x\x1A"}},
      {"UTF-16 zero unit",
       Le(std::u16string(u"x\0b\r\nz", 6)),
       {std::string("x\0b", 3), "z"}},
      {"UTF-16 surrogates",
       Le(u"x\U0001F382b\r\n\xD83D\r\nz\xDC00\xD83Dy"),
       {"x?b", "?", "z??y"}},
      {"UTF-16 odd last byte", Le(u"x\r\nb") + "x", {"x", "b?"}},
      {"UTF-16 odd byte alone", Le(u"x\r\n") + "x", {"x", "?"}},
      {"UTF-16 mark alone", Le(u""), {}},
      {"UTF-16 units of CR and LF in others",
       Le(u"\u0D0A\u0A0D\u010A\u1A1A\r\n\u1A00x"),
       {"????", "?x"}},
      // With the UTF-8 mark every line is UTF-8, a faulty byte a "?".
      {"UTF-8 mark, faulty bytes",
       Utf8Mark + std::string("a\xE8\xED\r\n\xC3\xA1"),
       {"a??", "\xE1"}},
      {"UTF-8 mark alone", Utf8Mark, {}},
      {"UTF-8 mark, Ctrl-Z", Utf8Mark + std::string("\x1Ay"), {}},
      // Without a mark, a line that is no valid UTF-8 is Windows-1250.
      {"a faulty line", "\xC4\x8Dist\xE9\r\n\xC4\x8D", {"\xC4\x8Dist\xE9", "\xE8"}},
      {"ASCII and Windows-1250 lines", "a\r\n\x8A\xE8\r\n", {"a", "\x8A\xE8"}},
      // Only the first bytes are a mark.
      {"a mark on a later line",
       "x\n\xEF\xBB\xBFPO b\n\xFF\xFEPO c",
       {"x", "?PO b", "\xFF\xFEPO c"}},
      {"part of a mark", "\xFF", {"\xFF"}},
  };
  for (unsigned long chunk : {1ul << 30, 1ul, 2ul, 3ul, 17ul})
    for (const FileCase &c : cases)
      EXPECT_EQ(Lines(c.file, chunk), c.lines) << c.what << ", reads of " << chunk;
}

TEST(ReadTextLine, ReadsALineLongerThanTheBuffer) {
  const std::string z(200000, 'z');
  const std::u16string u(100000, u'\u017E'); // ž
  const FileCase cases[] = {
      {"bytes", "a\n" + z + "\nb\n", {"a", z, "b"}},
      {"UTF-16", Le(u"a\n" + u + u"\nb"), {"a", std::string(u.size(), '\x9E'), "b"}},
  };
  for (const FileCase &c : cases) {
    EXPECT_EQ(Lines(c.file), c.lines) << c.what;
    // Read through a buffer of at least 64 KiB, not byte by byte.
    EXPECT_GE(DoubleLargestRead, 65536u) << c.what;
  }
}

TEST(ReadTextLine, KeepsTheFirst256KiBOfALine) {
  // The rest of the line is read past; the next line is read whole.  A
  // cut inside a UTF-8 sequence ends the line before it, which keeps the
  // line UTF-8.
  const size_t kept = LongestLineKept;
  const std::string z(kept + 100000, 'z');
  std::string zhe = "x";
  for (int i = 0; i < 200000; i++)
    zhe += "\xC5\xBE"; // ž
  const FileCase cases[] = {
      {"bytes", "a\n" + z + "\nb\n", {"a", z.substr(0, kept), "b"}},
      {"bytes, the last line", z, {z.substr(0, kept)}},
      {"UTF-16",
       Le(u"a\n" + std::u16string(kept + 100000, u'\u017E') + u"\r\nb"),
       {"a", std::string(kept, '\x9E'), "b"}},
      {"UTF-8 cut in a sequence",
       zhe + "\r\nb",
       {"x" + std::string(kept / 2 - 1, '\x9E'), "b"}},
      {"UTF-8 cut after one",
       "y" + zhe + "\nb",
       {"yx" + std::string(kept / 2 - 1, '\x9E'), "b"}},
      {"Windows-1250 cut",
       std::string(kept + 5, '\xE8') + "\nb",
       {std::string(kept, '\xE8'), "b"}},
  };
  for (unsigned long chunk : {1ul << 30, 4093ul})
    for (const FileCase &c : cases) {
      std::vector<std::string> lines = Lines(c.file, chunk);
      ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
      for (size_t i = 0; i < lines.size(); i++)
        EXPECT_TRUE(lines[i] == c.lines[i])
            << c.what << ", reads of " << chunk << ", line " << i << ": "
            << lines[i].size() << " bytes";
    }
}

TEST(ReadTextLine, TellsUtf8OnTheWholeLineWhereTheBufferCutsIt) {
  // The 64 KiB buffer ends inside a sequence: of a line that begins near
  // its end, and of one that runs past it from its start.  A byte that is
  // no UTF-8 after the cut makes the whole line Windows-1250.
  const size_t buffer = 65536;
  const auto comment = [](size_t size) {
    return "; " + std::string(size - 4, 'x') + "\r\n";
  };
  const std::string x(buffer - 1, 'x');
  const struct {
    const char *what;
    std::string file;
    std::string last; // the last line
  } cases[] = {
      {"the first sequence cut", comment(buffer - 1) + "\xC4\x8CT a\xC5\xAF\r\n",
       "\xC8T a\xF9"},
      {"the last sequence cut", comment(buffer - 6) + "\xC4\x8CT a\xC5\xAF\r\n",
       "\xC8T a\xF9"},
      {"no UTF-8 after the cut", comment(buffer - 6) + "\xC4\x8CT a\xC5\xAF \xE9\r\n",
       "\xC4\x8CT a\xC5\xAF \xE9"},
      {"a long line cut", x + "\xC5\xAF", x + "\xF9"},
      {"a long line, no UTF-8 after the cut", x + "\xC5\xAF\xE9", x + "\xC5\xAF\xE9"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> lines = Lines(c.file);
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_TRUE(lines.back() == c.last)
        << c.what << ": " << lines.back().size() << " bytes";
  }
}

TEST(TakeCp1250Line, TakesTheLineFromTheByteGiven) {
  const std::string z(100000, 'z');
  for (const std::string &file : {std::string("   PO \xC5\xA1"), "  " + z}) {
    ResetDouble();
    DoubleFileExists = true;
    DoubleFileContent = file;
    ASSERT_TRUE(OpenSharedRead("DIAR.TXT"));
    unsigned long error = 0;
    ASSERT_TRUE(StartTextFile(error));
    const char *text = nullptr;
    size_t size = 0;
    ASSERT_EQ(ReadTextLine(text, size, error), LineRead);
    std::string line = "old";
    TakeCp1250Line(2, line);
    EXPECT_TRUE(line == (file.size() > 10 ? z : " PO \x9A")) << line.size();
    CloseFile();
  }
}

TEST(ReadTextLine, GivesTheLinesBeforeAFailedRead) {
  const struct {
    const char *what;
    std::string file;
    long failAt;
    std::vector<std::string> lines;
  } cases[] = {
      // The first three bytes are read before any line: they tell the form.
      {"the first read", "ab\ncd\n", 0, {"<failed 21>"}},
      {"in the first three bytes", "ab\ncd\n", 2, {"<failed 21>"}},
      {"in the UTF-8 mark", Utf8Mark + std::string("a\nb"), 2, {"<failed 21>"}},
      {"after a line", "ab\ncd\n", 3, {"ab", "<failed 21>"}},
      {"inside a line", "ab\ncd\n", 4, {"ab", "<failed 21>"}},
      {"between CR and LF", "ab\r\ncd", 3, {"<failed 21>"}},
      {"at the end of the file", "ab\ncd", 5, {"ab", "<failed 21>"}},
      {"inside a UTF-16 unit", Le(u"a\nb"), 7, {"a", "<failed 21>"}},
  };
  for (unsigned long chunk : {1ul << 30, 1ul, 2ul})
    for (const auto &c : cases)
      EXPECT_EQ(Lines(c.file, chunk, c.failAt), c.lines)
          << c.what << ", reads of " << chunk;
}

} // namespace
