// The name of the application that loaded the library, given once when the library is set
// up (LinkdeskDllInit): the configuration model reads it, never a global application object.
// Empty until it is given.
#pragma once

#include "foundation/strings.h"

void SetLibraryApplicationName(const YUnicodeString& name);
YUnicodeString GetLibraryApplicationName();
