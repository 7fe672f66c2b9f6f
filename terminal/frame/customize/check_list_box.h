// CheckListBox: a list box whose items carry a check mark, drawn before each item's text.
// A click on an item's check mark, or Space on the item with the caret, turns the mark
// over; the parent then hears WM_COMMAND with CLBN_CHKCHANGE and the list's id.
//
// It takes over a list box of a dialog (SubclassDlgItem) made with LBS_OWNERDRAWFIXED and
// LBS_HASSTRINGS.
#pragma once

#include <string>

#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

constexpr platform::UINT CLBN_CHKCHANGE = 40;

class CheckListBox : public platform::Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The new item's index.
    int AddItem(const std::u16string& text, bool checked);
    int GetCount() const;
    std::u16string GetText(int index) const;
    bool GetCheck(int index) const;
    void SetCheck(int index, bool checked);
    int GetCurSel() const;

private:
    platform::LRESULT OnDrawItem(platform::WPARAM, platform::LPARAM lParam);
    platform::LRESULT OnLButtonDown(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnKeyDown(platform::WPARAM wParam, platform::LPARAM lParam);
    void Toggle(int index);
    int ItemHeight() const;
};
