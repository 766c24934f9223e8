// The driver: the one pass that every run makes, from the command line
// to the texts, the reminders or another edition.  The run state it
// writes and the readers it uses are in runstate.h.
#pragma once

#include "runstate.h"

// Shows the invalid-parameter box for ParamText.
void ShowInvalidParameter();

// The whole run.  Returns when the run is over, or ends the process on
// the one fatal error (a failed read of the reminder file); on a POSIX
// system a hand-over to another edition makes this process that edition.
// False when the parameters were refused with the invalid-parameter box:
// RV3.EXE ends with status 0 all the same, the Linux programs as a tool
// does for a bad parameter.
bool RunDriver();
