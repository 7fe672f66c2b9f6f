// Small shared routines of the library: the default anonymous FTP password, the periodic
// reminder to check for updates, the clean-up of an outdated toolbar customisation file,
// the check box that needs the tray launcher, the colour picker with custom colours and
// the list of remote file-system names.
#pragma once

#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "platform/window/stored_records.h"

namespace platform {
class DataExchange;
}

// The global option "Anonymous Password", or when it is empty the user's name followed by
// "@" ("vorbe@" when the name cannot be read).
YUnicodeString GetDefaultAnonymousPassword();

// Whether the user wants to check for updates now. Asks (OptionalMessageBox) only when
// reminders are on and at least 30 whole days have passed since the last question; then
// the date of the question and the reminder switch are saved at once.
bool CheckPeriodicUpdate();

// Whether a menu and toolbar customisation file of an earlier release is to be used: true
// when the product's marker says the file was already looked at; false when the file
// cannot be read; otherwise the marker is set (saved with the global options) and the
// file is used, since no default file of an earlier release is known to replace.
bool CustomizeToolbarXMLFileFixUp(const char16_t* file, unsigned int productId);

// While data are saved with the check box on: when the tray launcher "Kindrow" is missing
// from the program's folder, the box is cleared and the exchange fails with a message.
void DDV_KindrowInstalled(platform::DataExchange* exchange, int& value);

// The custom colours that are not white, in their order, then white up to 16.
void CompactCustomColors(platform::COLORREF customColors[16]);
// The colour dialog on the initial colour: the chosen colour, with the custom colours
// compacted; the initial colour, with the custom colours unchanged, on Cancel.
platform::COLORREF ChooseColorWithCustomColors(platform::COLORREF initial,
                                               platform::COLORREF customColors[16]);

// "Automatic detect", "UNIX", "VMS", "Windows NT", "MSDOS", "MacOS", "pSOS", "MVS",
// "NetWare", "VOS", "VM", "OS/400", appended in this order.
void GetRemoteFileSystemNames(YStringArray& names);
