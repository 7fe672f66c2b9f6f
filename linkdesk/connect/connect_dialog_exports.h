// The library's entry points to the connect dialog, for the programs that load it.
//
// ShowConnectDialog runs the dialog to choose sessions; the sessions chosen go into the
// library's hand-out list, which the program reads with GetConnectDialogSessionConfigCount
// and GetConnectDialogSessionConfig (each call hands out a reference of its own) and
// empties with CleanupConnectDialogSessionConfigs. The list is emptied at the start of
// every ShowConnectDialog. The browse forms give session paths back. All run on the
// calling program's user-interface thread, on the process's global configuration.
#pragma once

#include "foundation/string_array.h"
#include "foundation/strings.h"

class ISessionConfig;

// `hideFilters` leaves the session filters out of the context menu; `hideOpenInTab` hides
// the check box "Open in a tab". The dialog's result (IDOK when sessions were chosen).
int ShowConnectDialog(const char16_t* caption, bool hideFilters, bool hideOpenInTab);
unsigned int GetConnectDialogSessionConfigCount();
// Chosen session i with one reference more, which the caller releases; null past the end.
ISessionConfig* GetConnectDialogSessionConfig(unsigned int index);
void CleanupConnectDialogSessionConfigs();

// One session path picked, starting on `path`; on IDOK `path` is the picked session's.
int ShowConnectDialogBrowseMode(const char16_t* caption, YUnicodeString& path);
// Several paths picked (sessions and folders); on IDOK they are appended to `paths`.
int ShowConnectDialogMultiSelectBrowseMode(const char16_t* caption, YStringArray& paths);
