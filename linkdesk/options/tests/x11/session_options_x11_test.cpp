// The Session Options dialog's Connection page (both lists), its Logon Actions page and the
// expect/send pair dialog on the tests' own X server, compared in 8 x 8 blocks with reviewed
// images (screenshots/NAME.png).
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/options/pages/expect_send_dialog.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/session_test_protocols.h"

using namespace platform;
using namespace dialogtest;

namespace session_options_x11_test {

class SessionOptionsOnX11Test : public X11DialogTest<FixtureConfigTest> {
protected:
    // The base goes first, because the steps after it use the sample session and the test's own
    // folder.
    void SetUp() override {
        X11DialogTest::SetUp();
        // Page states remembered from an earlier dialog could otherwise change what is painted.
        SessionOptionsDialog::DeleteStateMap();
        // Calling this for each test is harmless: the rows are added once in the process.
        sessiontest::AddTestProtocolRows();
        sessiontest::InstallPrograms(Native("programs"), {"Ondrel", "Quelltern", "Ferrowin"});
        sampleSession->SetTerminalProtocol(u"SSH2");
        sampleSession->SetTransferProtocol(u"SFTP");
        sampleSession->Option(opt::Description).SetText(u"Build server\r\nRack 4");
        sampleSession->Set(opt::UseLoginScript, true);
        // The second pair has the same values as the one the expect/send dialog test paints.
        sampleSession->SetExpectSendScript(
            {{false, u"login:", u"builder"}, {true, u"Password:", YUnicodeString(u"s3cret")}});
    }
    void TearDown() override {
        // An empty list clears the folder and runs the detection again, so the three programs
        // don't stay detected for later tests.
        sessiontest::InstallPrograms(Native("programs"), {});
        FixtureConfigTest::TearDown();
    }
};

TEST_F(SessionOptionsOnX11Test, TheConnectionPageIsPainted) {
    auto config = GetGlobalConfig();
    // Only the fifth argument differs from the dialog of the Logon Actions test: true here, false
    // there.
    SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, true, false, 132,
                                false, 500, true);
    ExpectPainted(dialog, "session_connection");
}

TEST_F(SessionOptionsOnX11Test, TheLogonActionsPageIsPainted) {
    auto config = GetGlobalConfig();
    SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, false, false, 132,
                                false, 500, true);
    ExpectPainted(dialog, "session_logon_actions", [&] {
        // The Logon Actions page is taken as the Connection page's first child, so a child page
        // placed before it would be painted instead. The session uses SSH2, whose test
        // configuration offers no logon panel.
        SelectPage(dialog, *dialog.GetConnectionPage()->GetChildPages().front());
    });
}

TEST_F(SessionOptionsOnX11Test, TheExpectSendDialogIsPainted) {
    // The dialog is built on this local pair alone, with no session or options dialog around it.
    ExpectSendItem pair{true, u"Password:", YUnicodeString(u"s3cret")};
    ExpectSendPropertiesDialog dialog(pair);
    ExpectPainted(dialog, "expect_send_properties");
}

}  // namespace session_options_x11_test
