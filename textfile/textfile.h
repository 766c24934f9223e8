// Reading a text file line by line, in whichever of the forms Windows
// editors save text it comes: Windows-1250 ("ANSI" on a Czech Windows),
// UTF-8 with or without a byte-order mark, and UTF-16 ("Unicode") in
// either byte order behind its mark.  Every line comes out as
// Windows-1250, the bytes of the program's own texts.
//
// The file is the one the platform holds open (OpenSharedRead); it is
// read through one buffer, and a line that lies whole in it costs no copy
// of itself.  One file at a time; the caller closes it.
#pragma once

#include <cstddef>
#include <string>

// The most bytes of a line that are kept: 256 KiB, which hold 65536
// characters in every form (one of UTF-8 takes up to four bytes).  The
// rest of a longer line is read past, not kept, so that no line costs
// more memory than this, however long it is.
const size_t LongestLineKept = 256 * 1024;

// Tells the form of the open file by its first bytes and steps over its
// mark.  False on a read error, with its Windows error code in error.
//
// A byte-order mark makes the file UTF-16 or UTF-8, as Notepad saves
// "Unicode" and "UTF-8 with BOM".  Without one, each line is UTF-8 when it
// is valid UTF-8 with a byte above 0x7F, as editors write it today, and
// Windows-1250 otherwise; a line of ASCII is the same in both.
bool StartTextFile(unsigned long &error);

enum LineResult { LineRead, FileEnded, ReadFailed };

// Reads the next line without its end (CR LF, LF or a lone CR; in UTF-16
// the units) and points text and size at it, good until the next call.
// A line longer than LongestLineKept is its first LongestLineKept bytes,
// less the bytes of a UTF-8 sequence that the cut leaves unfinished.
// Every ASCII character stands in it as itself, whatever the file's form,
// so that blanks, digits and semicolons can be looked at before the line
// is taken (TakeCp1250Line).  FileEnded at the end of the file, which a
// Ctrl-Z at the start of a line also marks; ReadFailed on a read error,
// with its Windows error code in error, the line begun lost.
//
// In UTF-16 a zero unit is a zero byte, and a surrogate pair, a surrogate
// alone and an odd last byte are each a "?".
LineResult ReadTextLine(const char *&text, size_t &size, unsigned long &error);

// The line that ReadTextLine read last, from its byte first on, into line
// as Windows-1250: a character that the code page lacks, and a fault in
// a UTF-8 line, is "?".  Once a line: a long line that the reader
// gathered is moved into line, not copied.
void TakeCp1250Line(size_t first, std::string &line);
