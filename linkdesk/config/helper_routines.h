// Small shared routines of the library: the default anonymous FTP password, the periodic
// reminder to check for updates, the clean-up of an outdated toolbar customisation file
// and the list of remote file-system names. (The option pages' own helpers are in
// linkdesk/options/option_page_checks.h.)
#pragma once

#include "foundation/string_array.h"
#include "foundation/strings.h"

// The global option "Anonymous Password", or when it is empty the user's name followed by
// "@" ("vorbe@" when the name cannot be read).
YUnicodeString GetDefaultAnonymousPassword();

// Whether the user wants to check for updates now. Asks (the optional box of the user
// prompts, user_prompts.h) only when reminders are on and at least 30 whole days have
// passed since the last question; then the date of the question and the reminder switch
// are saved at once.
bool CheckPeriodicUpdate();

// Whether a menu and toolbar customisation file of an earlier release is to be used: true
// when the product's marker says the file was already looked at; false when the file
// cannot be read; otherwise the marker is set (saved with the global options) and the
// file is used, since no default file of an earlier release is known to replace.
bool CustomizeToolbarXMLFileFixUp(const char16_t* file, unsigned int productId);

// "Automatic detect", "UNIX", "VMS", "Windows NT", "MSDOS", "MacOS", "pSOS", "MVS",
// "NetWare", "VOS", "VM", "OS/400", appended in this order.
void GetRemoteFileSystemNames(YStringArray& names);
