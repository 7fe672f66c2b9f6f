// Dialog data exchange: DoDataExchange moves each member to its control (loading) or from
// its control back with validation (saving), one DDX_/DDV_ call per member.
//
// A failed conversion or validation shows its message box, gives the failing control the
// focus (selecting an edit control's text) and marks the exchange failed; the calls after
// it do nothing, and UpdateData returns false. DDV_ calls check the value of the DDX_ call
// just before them, only when saving; loading, DDV_MaxChars limits the edit control.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class Dialog;

class DataExchange {
public:
    DataExchange(Dialog* dialog, bool saveAndValidate)
        : dialog(dialog), saveAndValidate(saveAndValidate) {}

    // The control of `id` (remembered as the one a failure goes back to), or null.
    HWND PrepareCtrl(UINT id);
    HWND LastControl() const { return lastControl_; }
    // Shows the message, focuses the last prepared control, marks the exchange failed.
    void Fail(const std::u16string& message);

    Dialog* const dialog;
    const bool saveAndValidate;
    bool failed = false;

private:
    HWND lastControl_ = nullptr;
};

void DDX_Text(DataExchange* exchange, UINT id, std::u16string& value);
// A decimal integer, with optional sign and surrounding blanks.
void DDX_Text(DataExchange* exchange, UINT id, int& value);
// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(DataExchange* exchange, UINT id, int& value);
void DDV_MaxChars(DataExchange* exchange, const std::u16string& value, int maxChars);
void DDV_MinMaxInt(DataExchange* exchange, int value, int minimum, int maximum);

}  // namespace platform
