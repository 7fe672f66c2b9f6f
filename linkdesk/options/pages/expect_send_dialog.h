// ExpectSendPropertiesDialog: the "Expect/Send Properties" dialog that edits one logon pair
// in place: its expect text, its send text and whether the send text is hidden. A hidden
// send text shows as "*" for each character; unticking "Hide" clears the send text before
// it is unmasked, so a hidden text is never shown in clear. Neither text may hold the unit
// separator (U+001F), which separates the fields of the stored list. OK writes the item
// (the send text as a secure string); Cancel leaves it as it was.
#pragma once

#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/expect_send.h"

class ExpectSendPropertiesDialog : public YPluginDialog {
public:
    ExpectSendPropertiesDialog(ExpectSendItem& item, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    // Masks the send edit, or clears and unmasks it.
    void ApplyHide(bool hide);

    ExpectSendItem& item_;
};
