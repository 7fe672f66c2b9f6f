// The modeless find dialog a person sees: the text to find, "Match whole word only", "Match
// case", the direction, "Find Next" and Cancel, each option hidden or disabled as the
// record's FR_HIDE... and FR_NO... flags ask. "Find Next" (enabled while there is text)
// copies the text into the record's buffer, sets its flags with FR_FINDNEXT and sends the
// owner the registered message FINDMSGSTRINGW; Cancel, Escape or closing sends it once
// more with FR_DIALOGTERM, and the dialog goes.
#pragma once

#include "platform/dialogs/standard_dialog.h"
#include "platform/framework/common_dialogs.h"

namespace platform::dialogs {

class FindDialog : public StandardDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kFindWhatId = 0x0480;
    static constexpr UINT kWholeWordId = 0x0410;
    static constexpr UINT kMatchCaseId = 0x0411;
    static constexpr UINT kUpId = 0x0420;
    static constexpr UINT kDownId = 0x0421;

    explicit FindDialog(FINDREPLACEW& record);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override { delete this; }

private:
    void OnTextChange();
    // The record's flags as the controls show them, with `report` added.
    void Report(DWORD report);

    FINDREPLACEW& record_;
    UINT message_;
};

// Makes and shows the dialog; its window, or null.
HWND ShowFindDialog(FINDREPLACEW& record);

}  // namespace platform::dialogs
