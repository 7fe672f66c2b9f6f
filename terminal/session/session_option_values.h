// Typed reads of a session's options by their stored names ("Idle Check", "Emulation"),
// and of the global options the session consults. A name that is not an option of the
// expected kind reads as off, 0 or empty.
#pragma once

#include "foundation/strings.h"

class SessionConfig;

bool SessionFlag(const SessionConfig& config, const char16_t* name);
int SessionNumber(const SessionConfig& config, const char16_t* name);
YUnicodeString SessionText(const SessionConfig& config, const char16_t* name);
// Changes a text option's current value (nothing for an unknown name).
void SetSessionText(SessionConfig& config, const char16_t* name, const YUnicodeString& value);
void SetSessionFlag(SessionConfig& config, const char16_t* name, bool value);
void SetSessionNumber(SessionConfig& config, const char16_t* name, int value);

// A global switch, stored as a flag or as a number (non-zero: on).
bool GlobalFlag(const char16_t* name);
int GlobalNumber(const char16_t* name);
