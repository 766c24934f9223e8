// The editions of other years, and the offer of the home page.
#pragma once

#include <string>

extern const char HomePageAddress[]; // set when the program is built

// The leading part of path up to and including its last ":" or "\".
std::string ProgramDirectory(const std::string &path);

// Starts the edition of CalendarDate's year with ParamText.  True when a
// program was started.
bool StartOtherEdition();

// Offers to open the home page, and opens it when the user agrees.
void OfferHomePage();
