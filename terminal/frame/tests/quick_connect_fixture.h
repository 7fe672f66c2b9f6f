// What the Quick Connect dialog's tests share: protocol rows of the terminal program (one of
// them "None") and of another product, each with a page as a plug-in would place it in the
// dialog (a host name box, which keeps the host in the session and tells the dialog), in a
// configuration folder of the test's own; and ways to act on the page in a live dialog.
#pragma once

#include <vector>

#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/window/window_types.h"

class QuickConnectFixture : public ConfigFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A session stored at the path ("Folder\Name") with the Default session's settings.
    void AddStoredSession(const char16_t* path);
    // The pages made so far.
    static int PagesMade();

    // The visible page's host box in the live dialog, and typing into it.
    static platform::HWND HostBox(platform::HWND dialog);
    static void TypeHost(platform::HWND dialog, const char16_t* host);

private:
    void AddRow(const char16_t* name, int product, ConnectConfigFactory factory);

    std::vector<int> rows_;
};
