// Small helpers of the library's dialogs and option pages: a folder's validation during data
// exchange, check boxes exchanged with an integer or a bool, a filled combo box, a static
// text grown to fit its text, ampersands doubled for control texts, and a path shortened to
// a control's width.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/framework_messages.h"
#include "platform/types.h"

// While saving: creates the folder (and the folders above it), proves that a file can be
// made in it (a "TEST<n>.tmp" file, created exclusively and gone when closed) and replaces
// the text with the folder's full path. Any failure shows `deniedId` (access refused) or
// `failedId` (anything else) from the library's messages, with the folder as "%1", and
// fails the exchange with the focus on the control. Loading does nothing. A folder made
// here stays even when the dialog is cancelled afterwards.
void DDV_FolderWritable(platform::DataExchange* exchange, YUnicodeString& folder,
                        platform::UINT controlId, platform::DWORD deniedId,
                        platform::DWORD failedId);

// A check box and an integer: 0 unchecked, 1 checked, 2 indeterminate (the member changes
// only when saving).
void DDX_CheckValue(platform::DataExchange* exchange, platform::UINT controlId, int& value);
// A check box and a bool: checked for true; any state but unchecked saves true.
void DDX_CheckBool(platform::DataExchange* exchange, platform::UINT controlId, bool& value);

// Fills the combo box with the entries in order and selects the last one equal to `current`
// (case-sensitive). A current text that is none of them is added as a last, extra entry and
// selected, so that a stored value is shown and kept rather than replaced by the first
// entry. Returns the index selected.
int FillComboBox(platform::HWND combo, std::span<const std::u16string> entries,
                 const std::u16string& current);

// Makes the word-wrapped static text `staticId` as tall as `text` needs in the control's
// font (keeping its width), moves the controls of `below` down by the change of height and
// grows the dialog's window by it; the change may be negative.
void FitStaticText(platform::HWND dialog, platform::UINT staticId,
                   std::span<const platform::UINT> below, const std::u16string& text);

// The text with every '&' doubled, so that a control shows the ampersands themselves.
YUnicodeString EscapeAmpersands(const YUnicodeString& text);

// Draws an owner-drawn colour button: its raised (or, pushed, sunken) edge filled with the
// colour when `entire`, and the focus rectangle when it has the focus.
void DrawColorButton(const platform::DRAWITEMSTRUCT& item, platform::COLORREF color, bool entire);

// The window's rectangle in its parent's client coordinates.
platform::RECT WindowRectInParent(platform::HWND window);

// The path shortened to the width of the control's client area in the control's font.
YUnicodeString CompactPathToControl(platform::HWND control, const YUnicodeString& path);

// The notification that `message` carries from the control `controlId` (a WM_NOTIFY with
// its NMHDR in lParam); null for another message or another control's notification.
const platform::NMHDR* NotificationFrom(platform::UINT message, platform::LPARAM lParam,
                                        platform::UINT controlId);

// The first selected item of a list view; -1 for none.
int ListViewSelectedItem(platform::HWND list);
// Sets the item's selected and focused states (both, or neither when `selected` is false);
// a selected item is scrolled into view.
void ListViewSelectItem(platform::HWND list, int item, bool selected = true);
