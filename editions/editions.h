// The editions of other years, and the offer of the home page.
#pragma once

#include <cstdint>
#include <string>

extern const char HomePageAddress[]; // set when the program is built

// The leading part of path up to and including its last ":" or "\" (or
// "/"), or an empty text when it has none.
std::string ProgramDirectory(const std::string &path);

// The file name of the edition of year, from 2001 on: RV.EXE for 2001,
// then RV and the year less 2000 (RV4.EXE, RV27.EXE), named as this
// system names program files (rv, rv4, rv27 on a terminal).
std::string EditionFileName(uint16_t year);

// Hands the run over to the edition of CalendarDate's year with the
// parameters as they stood (ParamText, Parameters), unless this run was
// handed over itself.  True when a program was started; on a POSIX
// system, which replaces this process with it, it returns only false.
bool StartOtherEdition();

// Offers to open the home page, and opens it when the user agrees.
void OfferHomePage();
