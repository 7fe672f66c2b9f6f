// HostnamePromptDialog: "Enter Hostname" (template 5014) asks for the host name a session
// lacks, showing the session's name. OK is enabled while the edit holds at least one
// character; nothing is trimmed, so a single blank is a host name.
#pragma once

#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"

class HostnamePromptDialog : public YPluginDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    explicit HostnamePromptDialog(const YUnicodeString& sessionName,
                                  platform::Wnd* parent = nullptr);

    // The host name entered; empty until the dialog ends with OK.
    const YUnicodeString& GetHostname() const { return hostname_; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnHostnameChanged();

    YUnicodeString sessionName_;
    YUnicodeString hostname_;
};

// The host-name prompt with no session name: on OK the host name goes into `hostname` and
// the result is 1; otherwise the dialog's result.
int LaunchHostnamePromptDialog(IString* hostname);
