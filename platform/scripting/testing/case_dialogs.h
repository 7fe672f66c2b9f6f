// CaseDialogs: the dialogs a test lends a script's thread (script_dialogs.h). Each dialog
// goes into the test host's call log, and is answered without a user, the same way every
// time:
//   MsgBox   logs "MsgBox TITLE [TYPE] owned: TEXT" ("unowned" without an owner) and presses
//            the default button of its set (vbDefaultButton2 of vbYesNo: vbNo);
//   InputBox logs "InputBox TITLE owned: PROMPT [DEFAULT]" and answers DEFAULT with "!"
//            added, or cancels when DEFAULT is "cancel".
// It is lent for its life.
#pragma once

#include "platform/scripting/script_dialogs.h"
#include "platform/scripting/testing/test_host.h"

namespace scripting_testing {

class CaseDialogs final : public platform::IScriptDialogs {
public:
    explicit CaseDialogs(TestHost& host);
    ~CaseDialogs();
    CaseDialogs(const CaseDialogs&) = delete;
    CaseDialogs& operator=(const CaseDialogs&) = delete;

    int MessageBox(platform::HWND owner, const std::u16string& text, const std::u16string& title,
                   platform::UINT type) override;
    std::optional<std::u16string> InputBox(platform::HWND owner, const std::u16string& prompt,
                                           const std::u16string& title,
                                           const std::u16string& answer) override;

private:
    TestHost& host_;
    platform::IScriptDialogs* previous_;
};

}  // namespace scripting_testing
