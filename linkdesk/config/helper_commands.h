// Command lines and environment references in configured program texts: the program a
// command line starts, and %NAME% references replaced by the environment.
//
// Command lines are read as this platform runs programs (an argument vector, no shell):
// a quoted first token is the program as written, otherwise the program is the first
// token up to a blank. Programs have no required extension.
#pragma once

#include "foundation/strings.h"

// Cuts a command line down to its program. Blanks at both ends are trimmed; a leading
// double quote starts the program, which ends at the next double quote (or the end);
// otherwise the program ends at the first blank. False, with the text trimmed, when
// nothing is left.
bool TrimToExecutable(YUnicodeString& commandLine);
// The program of a command line as TrimToExecutable gives it; empty for a blank text.
YUnicodeString ExtractExecutablePath(const char16_t* commandLine);

// Replaces every %NAME% by the value of that environment variable, whatever its length.
// A reference to an undefined variable (and "%%") stays as it is; a '%' without a closing
// '%' stays with the rest of the text.
void ExpandEnvironmentVariables(YUnicodeString& text);
