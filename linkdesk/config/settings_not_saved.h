// A save of settings that did not reach its file is told to the user: one report (0xE1090068)
// naming the file, raised through the calling thread's report routing, which shows it on
// the thread's window or the program's. A file is reported once while its saves keep
// failing (an auto-save after every change would otherwise repeat it), and again only after
// a save of it succeeded in between.
#pragma once

#include "foundation/strings.h"

// The file the installed store keeps the values of that key in: below the configuration
// folder for the INI store; any other store's key is named by its path.
YUnicodeString GetStoredFileOfKey(const YUnicodeString& keyPath);

// Raises the report for the key's file, unless it was raised since the file's last
// successful save. Call it with no lock held: early in start-up the report is shown at
// once, on the calling thread.
void ReportSettingsNotSaved(const YUnicodeString& keyPath);
// A save of the key succeeded: a later failure is reported again.
void NoteSettingsSaved(const YUnicodeString& keyPath);
