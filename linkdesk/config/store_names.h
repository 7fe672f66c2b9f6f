// The check of names that become names in the configuration store (colour schemes here;
// sessions and folders use it too): such a name is a key or value name, and for the INI
// store a file or folder name.
#pragma once

#include "foundation/report.h"
#include "foundation/strings.h"
#include "linkdesk/messages.h"

// False, with LDK_E_INVALID_STORE_NAME and the name as insert in the report (when given), for a
// name that is empty or holds '"', CR, LF or '/', or a ".." part between backslashes; with
// LDK_E_STORE_NAME_TOO_LONG for a part longer than a file name can hold.
bool CheckStoreName(const YUnicodeString& name, IReportMessageParams* report);
