// Reading and setting the items of the connect dialog's dialogs: check boxes, texts and the
// selection of drop-down lists.
#pragma once

#include <string>
#include <vector>

#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

bool IsItemChecked(platform::HWND dialog, int id);
void SetItemChecked(platform::HWND dialog, int id, bool checked);
YUnicodeString GetDialogItemText(platform::HWND dialog, int id);
void SetDialogItemText(platform::HWND dialog, int id, const YUnicodeString& text);
void EnableItem(platform::HWND dialog, int id, bool enabled);
void ShowItem(platform::HWND dialog, int id, bool shown);

// A drop-down list: its entries replaced, its selection (-1: none) and the selected text.
void FillList(platform::HWND dialog, int id, const std::vector<YUnicodeString>& entries);
int GetListSelection(platform::HWND dialog, int id);
void SetListSelection(platform::HWND dialog, int id, int index);
YUnicodeString GetListText(platform::HWND dialog, int id, int index);

// A message box owned by `owner` under the application's name; the pressed button's id.
int ShowMessage(platform::HWND owner, const YUnicodeString& text, platform::UINT type);
