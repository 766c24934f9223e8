// Windows-1250 and Unicode: the reading of text that a file holds in
// Unicode (UTF-8, UTF-16) as the Windows-1250 of the program's texts.
//
// The code page's table is the platform's (platform/cp1250_table.h),
// since every platform shows its boxes in Unicode; this is its inverse,
// made from it by the compiler, and the decoding of UTF-8 and UTF-16.
// Plain tables, the same on every platform: the reader gives the same
// bytes wherever it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Windows-1250 byte of a Unicode character, "?" when the code page
// lacks it.
char Cp1250OfUnicode(uint32_t code);

// The character of the UTF-8 sequence at the front of text (size > 0),
// with the bytes it takes in length; or -1 when the bytes begin no valid
// sequence (overlong, a surrogate, beyond U+10FFFF, cut short), with
// length the bytes that stand for that one fault: the longest start of a
// valid sequence, at least one byte.
long ReadUtf8(const char *text, size_t size, size_t &length);

// Whether text is valid UTF-8 and holds a byte above 0x7F: text that an
// editor wrote as UTF-8, not plain ASCII and, but for rare chance, not
// Windows-1250.
bool IsUtf8Text(const char *text, size_t size);

// UTF-8 text turned into Windows-1250 in place (it never grows): a
// character that the code page lacks, and each fault that ReadUtf8 finds,
// becomes "?".
void Cp1250FromUtf8(std::string &text);

// Decodes units whole UTF-16 units of in, in the byte order bigEndian, as
// Windows-1250 into out, one byte a unit at most, and returns the bytes
// written; out does not overlap in.  Sixteen units at a time where the
// processor has SSE2: a file of 100 MB takes little more than reading it.
// A character that the code page lacks becomes "?", and so do a
// character outside the Basic Multilingual Plane (its surrogate pair
// gives one "?") and a surrogate without its partner.  afterHigh carries
// from one piece of a text to the next whether the last unit was a high
// surrogate, whose low partner then adds nothing; false at the start.
size_t Cp1250FromUtf16(const char *in, size_t units, bool bigEndian, bool &afterHigh,
                       char *out);
