// A save of settings that did not reach its file is told to the user: one report (0xE1090068)
// naming the file, raised through the calling thread's report routing, which shows it on
// the thread's window or the program's and skips a repeat of the one just shown.
#pragma once

#include "foundation/strings.h"

// The file the installed store keeps the values of that key in: below the configuration
// folder for the INI store; any other store's key is named by its path.
YUnicodeString GetStoredFileOfKey(const YUnicodeString& keyPath);

// Raises the report for the key's file. Call it with no lock held: early in start-up the
// report is shown at once, on the calling thread.
void ReportSettingsNotSaved(const YUnicodeString& keyPath);
