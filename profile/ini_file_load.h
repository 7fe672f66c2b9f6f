// Reading an INI values file from disk.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"
#include "profile/ini_values_file.h"

// Reads the values file at `path` into the list (see ReadIniValues). ERROR_SUCCESS when the
// whole file was read; ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when there is no file;
// any other error when there is one that cannot be read, the list then holding whatever
// was read before the failure. Only a regular file (or a link to one) is read: a folder, a
// pipe, a socket or a device at that name fails with ERROR_ACCESS_DENIED, at once.
// The text is read by its byte-order mark; a file without one is UTF-8 when its bytes are
// UTF-8 holding more than ASCII (as other tools write it), else the ANSI code page.
platform::DWORD ReadIniValuesFile(const YUnicodeString& path, YIniFileValues& values);

// True for the errors of ReadIniValuesFile that mean there is no values file.
bool IsMissingIniValuesFile(platform::DWORD error);
