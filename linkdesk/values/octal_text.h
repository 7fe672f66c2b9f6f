// ValidateOctalText: checks a file-creation mask typed as octal digits.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"

class IReportMessageParams;

// True for an empty text, a text of zeros only, and octal digits whose value is at most
// the maximum. Otherwise false with the report reset to 0xE104006C (a character other
// than 0-7), 0xE104006E (the value does not fit 32 bits) or 0xE104006D (above the
// maximum).
bool ValidateOctalText(const YUnicodeString& text, platform::DWORD maximum,
                       IReportMessageParams& report);
