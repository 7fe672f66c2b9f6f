// The Global Options pages of the terminal branch: "Terminal" (its root: window state, auto
// reconnect and the mouse), "Appearance" (bars, scroll bars, margins, column limit, chat
// history, the status bar's indicators, the caret) and the branch's "Advanced" (execute
// escape sequence, resizing, sequential connections, the custom menu and toolbar file).
//
// What is special about them:
//   - the two paste options show as one check box "Paste on" with a list of the button
//     ("middle", "right"); the list is enabled while the box is checked, and a paste with the
//     middle button or no paste at all marks the right button's popup menu as shown;
//   - the scroll-bar boxes are disabled in the file-transfer program ("Ferrowin"), and the
//     font-smoothing box while the system does not smooth its fonts; their values are kept;
//   - "Never show seconds" follows "Show elapsed time" without reading the page (a value out
//     of range is reported only when the page is left);
//   - the menu and toolbar file's "..." browses for a ".mnu" file from the edit's expanded
//     text.
#pragma once

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kGlobalTerminalPage;
extern const PageDescriptor kGlobalAppearancePage;
extern const PageDescriptor kGlobalTerminalAdvancedPage;
