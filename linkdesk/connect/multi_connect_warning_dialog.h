// MultiConnectWarningDialog (template 11473): the warning before more sessions than the
// limit open at once, under the application's name with the system's warning icon.
// Continue (IDOK) writes the state of "Do not display this warning again" (1 or 0) into
// the option it was given; Cancel writes nothing.
#pragma once

#include "foundation_ui/y_dialog.h"
#include "linkdesk/values/profile_dword.h"

class MultiConnectWarningDialog : public YPluginDialog {
public:
    MultiConnectWarningDialog(YProfile<int>& option, int limit, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    YProfile<int>& option_;
    int limit_;
};
