// The two dialogs of the user's session lock: LockSessionDialog (template 1548) asks for
// the password twice, UnlockSessionDialog (template 1549) once; each has a check box for
// all the window's sessions, which starts as the caller says (the document remembers the
// last choice).
//
// The passwords are secure strings, wiped when they are freed, and lose their leading
// white space. An empty password ("Invalid password.") and, when locking, two entries that
// differ ("Passwords do not match.") keep the dialog open with the focus on the first
// password box. What the password locks or unlocks is the caller's business.
#pragma once

#include "foundation/strings.h"
#include "platform/framework/dialog.h"

class LockSessionDialog : public platform::Dialog {
public:
    static constexpr platform::UINT kTemplateId = 1548;

    explicit LockSessionDialog(bool allSessions, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    const YUnicodeString& GetPassword() const { return password_; }
    bool GetLockFlag() const { return allSessions_; }

private:
    YUnicodeString password_{u"", 0, true};
    bool allSessions_;
};

class UnlockSessionDialog : public platform::Dialog {
public:
    static constexpr platform::UINT kTemplateId = 1549;

    explicit UnlockSessionDialog(bool allSessions, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    const YUnicodeString& GetPassword() const { return password_; }
    bool GetUnlockAll() const { return allSessions_; }

private:
    YUnicodeString password_{u"", 0, true};
    bool allSessions_;
};
