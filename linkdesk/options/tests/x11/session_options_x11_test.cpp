// The Session Options dialog's Connection page (both lists), its Logon Actions page and the
// expect/send pair dialog on the tests' own X server, compared in 8 x 8 blocks with reviewed
// images (screenshots/NAME.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "linkdesk/options/pages/expect_send_dialog.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/session_test_protocols.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;
using namespace dialogtest;

namespace session_options_x11_test {

class SessionOptionsOnX11Test : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        SessionOptionsDialog::DeleteStateMap();
        sessiontest::AddTestProtocolRows();
        sessiontest::InstallPrograms(Native("programs"), {"Ondrel", "Quelltern", "Ferrowin"});
        sampleSession->SetTerminalProtocol(u"SSH2");
        sampleSession->SetTransferProtocol(u"SFTP");
        sampleSession->Option(opt::Description).SetText(u"Build server\r\nRack 4");
        sampleSession->Set(opt::UseLoginScript, true);
        sampleSession->SetExpectSendScript(
            {{false, u"login:", u"builder"}, {true, u"Password:", YUnicodeString(u"s3cret")}});
    }
    void TearDown() override {
        sessiontest::InstallPrograms(Native("programs"), {});
        FixtureConfigTest::TearDown();
    }
    void Capture(
        Dialog& dialog, const std::string& name, const std::function<void()>& prepare = [] {}) {
        const std::string reviewed =
            (std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "screenshots" / (name + ".png"))
                .string();
        const std::string file = "linkdesk_options_" + name + ".png";
        EXPECT_LE(CaptureDialog(dialog, reviewed, file, prepare), kBlockTolerance)
            << "compare " << ::testing::TempDir() + file << " with " << reviewed;
    }
};

TEST_F(SessionOptionsOnX11Test, TheConnectionPageIsPainted) {
    auto config = GetGlobalConfig();
    SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, true, false, 132,
                                false, 500, true);
    Capture(dialog, "session_connection");
}

TEST_F(SessionOptionsOnX11Test, TheLogonActionsPageIsPainted) {
    auto config = GetGlobalConfig();
    SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, false, false, 132,
                                false, 500, true);
    Capture(dialog, "session_logon_actions",
            [&] { SelectPage(dialog, *dialog.GetConnectionPage()->GetChildPages().front()); });
}

TEST_F(SessionOptionsOnX11Test, TheExpectSendDialogIsPainted) {
    ExpectSendItem pair{true, u"Password:", YUnicodeString(u"s3cret")};
    ExpectSendPropertiesDialog dialog(pair);
    Capture(dialog, "expect_send_properties");
}

}  // namespace session_options_x11_test
