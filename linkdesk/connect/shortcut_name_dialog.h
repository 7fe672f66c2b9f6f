// ShortcutNameDialog: "Shortcut Name" (template 255) asks for the label of a desktop
// shortcut to one session (the label proposed is the session's name, its path shown
// shortened to fit) or to several (the label proposed is "<application> sessions"). The
// label is trimmed; an empty label, or one that cannot name a file (one of the nine
// characters \ / : * ? " < > |, a reserved device name), is refused with a message and the
// dialog stays open with the focus in the edit.
#pragma once

#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"

class ShortcutNameDialog : public YPluginDialog {
public:
    ShortcutNameDialog(const YUnicodeString& firstSessionPath, bool severalSessions,
                       platform::Wnd* parent = nullptr);

    // The label, trimmed once the dialog ended with OK.
    const YUnicodeString& GetLabel() const { return label_; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    YUnicodeString label_;
    YUnicodeString sessionPath_;
    YUnicodeString explanation_;
};
