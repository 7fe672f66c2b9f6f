// The message box a person sees: the icon of its MB_ICON... flag beside the text (wrapped to
// at most about half the screen's width), and the buttons of its set in a row below,
// centred, the MB_DEFBUTTON... one the default with the focus. A button ends the box with
// its id; Escape and closing end it with IDCANCEL when the set has a Cancel button, with
// IDOK when OK is its only button, and do nothing otherwise.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/standard_dialog.h"

namespace platform::dialogs {

// The buttons of a message box's set (MB_TYPEMASK bits), in their order.
struct MessageBoxButton {
    int id;
    const char16_t* text;
};
std::vector<MessageBoxButton> MessageBoxButtons(UINT type);

class MessageBoxDialog : public StandardDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The ids of the text and the icon.
    static constexpr UINT kTextId = 0xFFFF;
    static constexpr UINT kIconId = 20;

    MessageBoxDialog(HWND owner, std::u16string text, std::u16string caption, UINT type);

    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnButton(UINT id);
    void Arrange();

    std::u16string text_;
    UINT type_;
    std::vector<MessageBoxButton> buttons_;
};

// Shows the box and returns the id of the pressed button (0 when it could not be shown).
int ShowMessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                   UINT type);

}  // namespace platform::dialogs
