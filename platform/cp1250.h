// Windows-1250, the character set of every text the program holds, and
// Unicode, which the reminder file may come in (UTF-8, UTF-16) and which
// the Windows boxes and a UTF-8 terminal show.
//
// Plain tables both ways, the same on every platform: RV3.EXE needs no
// iconv, and the reader gives the same bytes wherever it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Unicode character of a Windows-1250 byte; "?" for the five bytes
// (0x81, 0x83, 0x88, 0x90, 0x98) that the code page leaves without one.
uint16_t UnicodeOfCp1250(unsigned char byte);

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
