// The monitor queries used when windows are placed, and the folder picker with the path as
// a YUnicodeString.
#pragma once

#include "foundation/strings.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/monitors.h"

// True when some monitor's rectangle has a negative left or top (a monitor left of or
// above the primary one), so that negative window positions are legitimate; false when
// there is none or the enumeration fails.
bool HasMonitorAtNegativeOrigin();

// The work area of the monitor nearest to the window's position; when no monitor can be
// asked, the whole primary screen (0, 0, screen width, screen height).
void GetWindowMonitorWorkArea(platform::HWND window, platform::RECT& area);

// The folder picker, rooted at the top of the file system, starting at `path`. True when
// the user picked a folder: `path` becomes it, or, when the pick has no file-system path,
// a warning ("Failed to retrieve a valid path.") is shown and `path` is emptied. False
// when the picker was cancelled.
bool BrowseForFolder(platform::HWND owner, const YUnicodeString& title, YUnicodeString& path,
                     platform::UINT flags);
bool BrowseForFolder(platform::HWND owner, const YUnicodeString& title, YUnicodeString& path);
