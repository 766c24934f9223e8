// The lines of the reminder file, in whatever form it is written.
//
// The file, opened by OpenSharedRead(), is read through one 64 KiB buffer.
// A read error ends the run with the runtime error box and its exit
// status; it never comes back to the caller.
#pragma once

#include <cstddef>
#include <string>

// How the file is written, told by its first bytes.  A byte-order mark
// makes it UTF-16 or UTF-8, as Notepad saves "Unicode" and "UTF-8 with
// BOM".  Without one, each line is UTF-8 when it is valid UTF-8 with a
// byte above 0x7F, as editors write it today, and Windows-1250 otherwise,
// as the program's users wrote it for years; a line of ASCII is the same
// in both.  Whatever the form, a line is Windows-1250 before it is looked
// at, so that weekday codes, dates and texts work alike in all of them.
enum TextForm { PlainBytes, Utf8Marked, Utf16Little, Utf16Big };

// Reads the first bytes of the file just opened, tells its form by them
// and steps over the mark.
TextForm ReadMark();

// Reads one line without its end (CR LF, LF or a lone CR) and points text
// and size at it: in the buffer, good until the next read, or in
// gathered.  A UTF-16 line comes as Windows-1250, in gathered; any other
// as its bytes, which may be UTF-8.  False at the end of the file, which
// a Ctrl-Z at the start of a line also marks.
bool ReadReminderLine(TextForm form, const char *&text, size_t &size,
                      std::string &gathered);
