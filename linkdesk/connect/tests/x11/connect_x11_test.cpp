// The connect dialog on an X server as a person sees it: a configuration folder of nested
// folders and sessions shown in alphabetical and in the user's order, with the other
// program's sessions filtered in, each compared with a reviewed image in 8 x 8 blocks; then
// sessions chosen with real Ctrl and Shift clicks and opened.
#include <gtest/gtest.h>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include <string>
#include <vector>

#include "../connect_test_support.h"
#include "connect_x11_support.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/find_session_dialog.h"
#include "linkdesk/connect/hostname_prompt_dialog.h"
#include "linkdesk/connect/multi_connect_warning_dialog.h"
#include "linkdesk/connect/new_session_wizard.h"
#include "linkdesk/connect/optional_message_box.h"
#include "linkdesk/connect/pass_through_settings_dialog.h"
#include "linkdesk/connect/shortcut_name_dialog.h"
#include "linkdesk/values/serial_device_config.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;
using connect_x11::ClickOnServer;
using connect_x11::WaitUntilShown;

namespace {

// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kBlockTolerance = 24;
// The folder comes from the build as a string macro. ExpectLooksReviewed puts "/" and the name
// plus ".png" behind it, so a new picture needs only a file of that name there.
const std::string kReviewed = ONDREL_CONNECT_X11_FIXTURES;

// Fills the configuration folder that the tree tests show. The entries are part of the pictures:
// adding, renaming or reordering one here means new reviewed images for connect_alphabetical,
// connect_user_arranged and connect_chosen.
class ConnectOnX11Test : public ConnectDialogTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so without a server neither the base fixture nor
        // the sessions are set up, and the test body does not run.
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        ConnectDialogTest::SetUp();
        InstallPrograms({"Ondrel", "Ferrowin"});
        // The entries are added out of alphabetical order (Production before Lab, web-01 before
        // db-01, mirror before build before archive). Added in sorted order, the two pictures
        // could look alike and a broken switch between the orders would go unseen.
        AddFolder(u"Production");
        AddSession(u"Production\\web-01", u"SSH2", u"web-01.example");
        AddSession(u"Production\\db-01", u"SSH2", u"db-01.example");
        AddFolder(u"Production\\Backup");
        AddSession(u"Production\\Backup\\vault", u"SSH2", u"vault.example");
        AddFolder(u"Lab");
        AddSession(u"Lab\\router", u"Telnet", u"192.0.2.1");
        AddSession(u"Lab\\console", u"Serial", u"");
        AddSession(u"mirror", u"None", u"mirror.example", u"SFTP");
        AddSession(u"build", u"SSH2", u"build.example");
        AddSession(u"archive", u"Telnet", u"archive.example");
        // The click test needs Production open: it clicks db-01 and web-01 inside it, and a tree
        // view has no rectangle to give for an item under a closed folder.
        Config().SetConnectExpandPath(u"Production\\web-01");
        // This concerns "mirror", the one session here with the protocol None and a transfer
        // protocol, SFTP.
        Config().SetShowTransferOnlySessions(true);
    }
};

// The dialog's client area as the server shows it, compared with the reviewed image of that
// name; the image of this run is written to the test's temporary folder.
void ExpectLooksReviewed(HWND dialog, const std::string& name) {
    // The picture is taken from the server, so the dialog has to be mapped first. The call also
    // gives it the focus, which keeps anything drawn differently with the focus the same from run
    // to run.
    WaitUntilShown(dialog);
    const std::string written = ::testing::TempDir() + name + ".png";
    // The tolerance is used twice, by the comparison itself and as the limit for its result: 24
    // still passes, 25 fails. The check is not fatal, so a test goes on to its next picture and
    // one run can report several differences.
    EXPECT_LE(x11test::CompareWithReviewedImage(dialog, kReviewed + "/" + name + ".png", written,
                                                kBlockTolerance),
              kBlockTolerance)
        << "compare " << written << " with the reviewed " << kReviewed << "/" << name << ".png";
}

TEST_F(ConnectOnX11Test, TheTreeLooksAsReviewedInBothOrders) {
    ConnectDialog dialog(u"Connect", Config(), false, false);
    Run(dialog, [&](ConnectDialog& live) {
        ExpectLooksReviewed(live.GetSafeHwnd(), "connect_alphabetical");
        // The same live dialog is switched over, so the second picture also covers rebuilding the
        // tree and not just opening it in the other order.
        SendCommand(live, ID_CONNECT_USER_ARRANGED);
        ExpectLooksReviewed(live.GetSafeHwnd(), "connect_user_arranged");
    });
}

TEST_F(ConnectOnX11Test, SessionsChosenWithCtrlAndShiftClicksOpen) {
    ConnectDialog dialog(u"Connect", Config(), false, false);
    YArray<ISessionConfig*> chosen;
    const LONG_PTR result = Run(dialog, [&](ConnectDialog& live) {
        WaitUntilShown(live.GetSafeHwnd());
        ClickOnServer(live, u"Production\\db-01");
        // Shift takes the range from the item clicked before, db-01, to this one. The two are
        // neighbours in the alphabetical order, so the range holds nothing else. Ctrl then adds
        // build from outside the folder without dropping them.
        ClickOnServer(live, u"Production\\web-01", XK_Shift_L);
        ClickOnServer(live, u"build", XK_Control_L);
        // The vectors are compared in order, so this checks the sequence of the paths as well as
        // which items are selected.
        EXPECT_EQ(SelectedPaths(live),
                  (std::vector<std::string>{"Production\\db-01", "Production\\web-01", "build"}));
        ExpectLooksReviewed(live.GetSafeHwnd(), "connect_chosen");
        SendCommand(live, IDC_CONNECT_BUTTON);
    });
    EXPECT_EQ(result, IDOK);
    // The sessions are asked for after the dialog has ended with IDOK, from the object that
    // outlives its window.
    dialog.GetChosenSessions(chosen);
    std::vector<std::string> paths;
    for (int i = 0; i < chosen.GetSize(); ++i) {
        paths.push_back(ConnectText(chosen[i]->GetSessionPath()));
        // The array hands over a reference with each session, which the caller gives back. The
        // path is read first, since the session may be gone after Release.
        chosen[i]->Release();
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Production\\db-01", "Production\\web-01", "build"}));
}

TEST_F(ConnectOnX11Test, TheSmallDialogsAndTheWizardLookAsReviewed) {
    // Registers an answer for the dialog and then runs it. DoModal blocks until that answer has
    // compared the picture and returned IDCANCEL, so each dialog is closed before the next is
    // built.
    const auto show = [&](UINT templateId, const std::string& name,
                          const std::function<platform::LONG_PTR()>& run) {
        SCOPED_TRACE(name);
        // The name is captured by value because the answer stays in the map after this call, when
        // the string passed in is gone.
        prompts.dialogs[templateId] = [name](HWND dialog) -> std::optional<int> {
            ExpectLooksReviewed(dialog, name);
            return IDCANCEL;
        };
        run();
    };
    show(IDD_HOSTNAME_PROMPT, "hostname_prompt", [] {
        HostnamePromptDialog dialog(u"build server");
        return dialog.DoModal();
    });
    // Shared by the multi-connect warning and the message box below, and declared outside both
    // because each keeps its dialog only for the length of its own call.
    YProfile<int> option;
    show(IDD_MULTI_CONNECT_WARNING, "multi_connect_warning", [&] {
        MultiConnectWarningDialog dialog(option, 20);
        return dialog.DoModal();
    });
    show(IDD_SHORTCUT_NAME, "shortcut_name", [] {
        // A single & in the text of a Win32 control marks a mnemonic and is not drawn, so "R&D"
        // lets the picture show how the dialog treats an ampersand in a name.
        ShortcutNameDialog dialog(u"Production\\R&D\\web-01", false);
        return dialog.DoModal();
    });
    show(IDD_OPTIONAL_MESSAGE_BOX, "optional_message_box", [&] {
        OptionalMessageBox box(
            u"The session \"web-01\" is still connected. Closing the window disconnects it "
            u"and ends every transfer that is running in it.",
            u"Do not ask again", option, u"&Close", true, MessageBoxIconName(MB_ICONWARNING), 256);
        return box.DoModal();
    });
    show(IDD_FIND_SESSION, "find_session", [] {
        // The values belong to the class and not to one dialog, so the text can be set before the
        // dialog is built.
        FindSessionDialog::Values().text = u"web";
        FindSessionDialog dialog;
        return dialog.DoModal();
    });
    YSerialDeviceConfig serial(nullptr, u"Printer ", u"Printer Port");
    show(IDD_PASS_THROUGH_SETTINGS, "pass_through_settings", [&] {
        PassThroughSettingsDialog dialog(&serial);
        return dialog.DoModal();
    });
    // The rows are stored under the same product that the wizard is given below, and before the
    // wizard is built.
    AddProtocolRows(kProductQuelltern, {u"SSH2", u"Telnet", u"None"});
    YUnknownPointer<ISessionConfig> session(CreateSessionConfig(u"New", nullptr), true);
    session->SetSessionPath(u"");
    // The wizard is answered under 0 and not under a template's id, unlike the dialogs above.
    show(0, "new_session_wizard", [&] {
        NewSessionWizard wizard(session.Get(), kProductQuelltern);
        return wizard.DoModal();
    });
}

}  // namespace
