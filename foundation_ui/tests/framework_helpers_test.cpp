// The framework helpers: the file dialog's fix-up of its initial name, the browse action
// of an edit box, data exchange of YUnicodeString, the monitor queries, the folder picker
// and the dialog base.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "foundation_ui/file_dialog.h"
#include "foundation_ui/framework_strings.h"
#include "foundation_ui/monitor_helpers.h"
#include "foundation_ui/y_dialog.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resources.h"
#include "platform/framework/standard_dialogs.h"

namespace {

using platform::ModalPrompt;

// Runs dialogs without a user by putting a responder, or a whole set of dialogs, in the place of
// the real ones. Tests record what a prompt shows, supply an answer and then check the result and
// the controls. Responder, dialogs, monitor layout and resource handle are process-wide, so tests
// set them back before they end. Variables that a responder captures by reference are declared
// before its guard, so that they outlive it.
class ResponderGuard {
public:
    explicit ResponderGuard(platform::ModalResponder responder) {
        platform::SetModalResponder(std::move(responder));
    }
    // Installs an empty responder instead of the previous one, so guards are not meant to be
    // nested.
    ~ResponderGuard() { platform::SetModalResponder({}); }
};

// A top-level window with an edit-like child that keeps its text.
class EditHost {
public:
    EditHost() {
        host.CreateEx(0, nullptr, u"host", platform::WS_OVERLAPPED, platform::RECT{0, 0, 100, 100},
                      nullptr, 0);
        edit.CreateEx(0, nullptr, u"", platform::WS_CHILD, platform::RECT{0, 0, 50, 10}, &host,
                      1001);
    }
    // Destroying the host also destroys its child window, so the edit needs no call of its own.
    ~EditHost() { host.DestroyWindow(); }
    platform::Wnd host;
    platform::Wnd edit;
};

// A name ending in a separator is a folder: the default name is appended, or, without one, the
// trailing separators go, so "/logs//" becomes "/logs". A bare "C:" gives way to the default name,
// and a name that already has a file part is kept.
TEST(FileDialogTest, TheInitialFileNameIsFixedUp) {
    const struct {
        const char16_t* fileName;
        const char16_t* defaultName;
        const char16_t* fixed;
    } cases[] = {
        {u"/logs/", u"session.log", u"/logs/session.log"},
        {u"/logs/", u"", u"/logs"},
        {u"/logs//", u"", u"/logs"},
        {u"C:", u"session.log", u"session.log"},  // a drive as the design writes it
        {u"C:\\logs\\", u"session.log", u"C:\\logs\\session.log"},
        {u"C:\\logs\\", u"", u"C:\\logs"},
        {u"/", u"", u""},
        {u"", u"session.log", u"session.log"},
        {u"/logs/a.log", u"session.log", u"/logs/a.log"},
    };
    for (const auto& testCase : cases) {
        YFileDialog dialog(false, testCase.defaultName, u"Title", u"Save", u"log",
                           testCase.fileName, 0, u"", nullptr);
        // The pointer difference prints the row's index when a check fails.
        EXPECT_EQ(dialog.GetPathName(), testCase.fixed) << &testCase - cases;
        EXPECT_NE(dialog.flags & platform::OFN_ENABLESIZING, 0u);
        EXPECT_EQ(dialog.title, u"Title");
    }
    // A folder path far longer than any fixed buffer of the design keeps all of it.
    const std::u16string longFolder = u"/" + std::u16string(5000, u'd') + u"/";
    YFileDialog dialog(false, u"session.log", u"", u"", u"", longFolder.c_str(), 0, u"", nullptr);
    EXPECT_EQ(dialog.GetPathName(), longFolder + u"session.log");
}

// The dialog a person sees, as far as this test needs it: what its OK button says once
// the dialog is made.
class OkButtonDialogs : public platform::StandardDialogs {
public:
    int MessageBox(platform::HWND, const std::u16string&, const std::u16string&,
                   platform::UINT) override {
        return 0;
    }
    platform::LONG_PTR ChooseFile(platform::FileDialog& dialog) override {
        // Called here because no real dialog exists to announce that it is ready. It must come
        // before the read, as the button's text is expected to be set by then. When no text was
        // set, value_or supplies the marker that the second row looks for.
        dialog.OnInitDone();
        okText = dialog.GetControlText(platform::IDOK).value_or(u"(the button's own)");
        return platform::IDCANCEL;
    }
    bool BrowseForFolder(platform::HWND, const std::u16string&, std::u16string&,
                         platform::UINT) override {
        return false;
    }
    platform::BOOL ChooseColor(platform::CHOOSECOLORW&) override { return 0; }
    platform::BOOL ChooseFont(platform::CHOOSEFONTW&) override { return 0; }
    platform::BOOL PrintSetup(platform::PrintSetupRecord&) override { return 0; }
    platform::HWND FindText(platform::FINDREPLACEW&) override { return nullptr; }

    std::u16string okText;
};

TEST(FileDialogTest, TheOkTextIsPutOnTheOkButton) {
    // The test shares ownership of the object, so it can read okText after each run. Every run
    // overwrites that text, which is why it is checked inside the loop.
    auto dialogs = std::make_shared<OkButtonDialogs>();
    platform::SetStandardDialogs(dialogs);
    const struct {
        const char16_t* okText;
        const char16_t* shown;
    } cases[] = {{u"Run", u"Run"}, {u"", u"(the button's own)"}};
    for (const auto& testCase : cases) {
        YFileDialog dialog(true, u"", u"Select Script to Run", testCase.okText, u"*.vbs",
                           u"script.vbs", platform::OFN_FILEMUSTEXIST, u"", nullptr);
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        EXPECT_EQ(dialogs->okText, testCase.shown);
    }
    platform::SetStandardDialogs(nullptr);
}

// The edit holds a path with an environment variable, and the prompt must show it expanded. Only a
// different path that was confirmed is written back. In the last row the user confirms the
// expanded form of the same path, so the edit keeps its "%ONDREL_HELPER_LOGS%" spelling.
TEST(FileDialogTest, BrowseForFileShowsTheExpandedPathAndWritesOnlyAChosenOne) {
    setenv("ONDREL_HELPER_LOGS", "/var/log/ondrel", 1);
    EditHost window;
    const struct {
        const char* name;
        std::optional<int> answer;
        const char16_t* chosen;
        platform::LONG_PTR result;
        const char16_t* editAfter;
    } cases[] = {
        {"chosen", platform::IDOK, u"/tmp/other.log", platform::IDOK, u"/tmp/other.log"},
        {"cancelled", platform::IDCANCEL, u"/tmp/other.log", platform::IDCANCEL,
         u"%ONDREL_HELPER_LOGS%/a.log"},
        {"the same path", platform::IDOK, u"/var/log/ondrel/a.log", platform::IDOK,
         u"%ONDREL_HELPER_LOGS%/a.log"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Set again for each row, because the first one leaves "/tmp/other.log" in the edit.
        platform::SetWindowTextW(window.edit.GetSafeHwnd(), u"%ONDREL_HELPER_LOGS%/a.log");
        std::u16string shown;
        ResponderGuard guard([&](const ModalPrompt& prompt) -> std::optional<int> {
            shown = prompt.text;
            *prompt.reply = testCase.chosen;
            return testCase.answer;
        });
        EXPECT_EQ(BrowseForFile(window.edit.GetSafeHwnd(), &window.host, true, u"", u"Log", u"",
                                u"", 0, u""),
                  testCase.result);
        EXPECT_EQ(shown, u"/var/log/ondrel/a.log");
        EXPECT_EQ(window.edit.GetWindowText(), testCase.editAfter);
    }
}

// Exchanges one string with control 1001. The test expects IsSecure() still to hold after new text
// has been read from the control, so the exchange must not lose that property.
class SecretDialog : public YDialog {
public:
    void DoDataExchange(platform::DataExchange* exchange) override {
        DDX_Text(exchange, 1001, secret);
    }
    YUnicodeString secret{u"hidden", -1, true};
};

TEST(FrameworkStringsTest, DataExchangeCopiesTheWholeTextBothWays) {
    EXPECT_EQ(ToU16String(ToYUnicodeString(u"a\u00e9b")), u"a\u00e9b");
    // The explicit length is needed: built from the pointer alone, the string would end at the
    // embedded zero with one character instead of three.
    const std::u16string withZero(u"a\0b", 3);
    EXPECT_EQ(ToYUnicodeString(withZero).GetLength(), 3);

    SecretDialog dialog;
    EditHost window;
    // The template contains no controls, so the edit is made by hand afterwards, with the id that
    // DoDataExchange expects.
    ASSERT_TRUE(dialog.CreateIndirect(platform::DialogTemplate{1, platform::WS_POPUP, 0, 0, 0, 100,
                                                               50, u"", nullptr, 0, nullptr, 0},
                                      nullptr));
    platform::Wnd edit;
    ASSERT_TRUE(edit.CreateEx(0, nullptr, u"", platform::WS_CHILD, platform::RECT{0, 0, 10, 10},
                              &dialog, 1001));
    // False copies from the member to the control, true from the control to the member. Both
    // directions are run, the second with 3000 characters to show that long text is not cut.
    EXPECT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(edit.GetWindowText(), u"hidden");
    const std::u16string longText(3000, u'x');
    edit.SetWindowText(longText);
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(ToU16String(dialog.secret), longText);
    EXPECT_TRUE(dialog.secret.IsSecure());
    dialog.DestroyWindow();
}

TEST(MonitorHelpersTest, NegativeOriginsAndTheWorkAreaOfAWindow) {
    // A second monitor to the right starts at left 800 and does not count as negative. One above
    // the primary has top -600 and does. The last row's layout stays in force for the window
    // checks below.
    const struct {
        std::vector<platform::MonitorLayout> layout;
        bool negative;
    } cases[] = {
        {{}, false},
        {{{platform::RECT{0, 0, 800, 600}, platform::RECT{0, 0, 800, 560}},
          {platform::RECT{800, 0, 1600, 600}, platform::RECT{800, 0, 1600, 600}}},
         false},
        {{{platform::RECT{0, 0, 800, 600}, platform::RECT{0, 0, 800, 560}},
          {platform::RECT{0, -600, 800, 0}, platform::RECT{0, -600, 800, 0}}},
         true},
    };
    for (const auto& testCase : cases) {
        platform::SetMonitorLayout(testCase.layout);
        EXPECT_EQ(HasMonitorAtNegativeOrigin(), testCase.negative);
    }
    EditHost window;
    // The window covers -400 to -300 vertically, which lies within the upper monitor's range of
    // -600 to 0.
    platform::MoveWindow(window.host.GetSafeHwnd(), 10, -400, 100, 100, platform::FALSE);
    platform::RECT area{};
    GetWindowMonitorWorkArea(window.host.GetSafeHwnd(), area);
    EXPECT_EQ(area.top, -600);
    platform::MoveWindow(window.host.GetSafeHwnd(), 5000, 5000, 100, 100, platform::FALSE);
    GetWindowMonitorWorkArea(window.host.GetSafeHwnd(), area);  // nearest: the primary
    // The primary's work area ends at 560 while its full rectangle ends at 600, so this also shows
    // that the work area is the one returned.
    EXPECT_EQ(area.bottom, 560);
    platform::SetMonitorLayout({});
}

// The middle row confirms the picker with an empty reply: the result is true, the path is emptied
// and the warning appears. The last row also supplies a reply, "/x", but cancels, so "/start" must
// remain.
TEST(MonitorHelpersTest, TheFolderPickerWarnsWhenAPickHasNoPath) {
    const struct {
        const char* name;
        int answer;
        const char16_t* reply;
        bool result;
        const char16_t* path;
        bool warned;
    } cases[] = {
        {"picked", platform::IDOK, u"/srv/data", true, u"/srv/data", false},
        {"no file-system path", platform::IDOK, u"", true, u"", true},
        {"cancelled", platform::IDCANCEL, u"/x", false, u"/start", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        bool warned = false;
        // Answers two kinds of prompt. In the row without a path it is called twice, first for the
        // picker and then for the warning, and telling them apart by kind keeps the reply from
        // being written for the message box.
        ResponderGuard guard([&](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind == ModalPrompt::Kind::MessageBox) {
                warned = prompt.text == u"Failed to retrieve a valid path.";
                return platform::IDOK;
            }
            // Shows that the overload without flags passes this one on.
            EXPECT_EQ(prompt.type, platform::BIF_RETURNONLYFSDIRS);
            *prompt.reply = testCase.reply;
            return testCase.answer;
        });
        YUnicodeString path(u"/start");
        EXPECT_EQ(BrowseForFolder(nullptr, u"Folder", path), testCase.result);
        EXPECT_EQ(ToU16String(path), testCase.path);
        EXPECT_EQ(warned, testCase.warned);
    }
}

// Gives up the mouse capture only when WM_CANCELMODE arrives, so a lost capture in the test below
// shows that the message was sent.
class CaptureWindow : public platform::Wnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    platform::LRESULT OnCancelMode(platform::WPARAM, platform::LPARAM) {
        platform::ReleaseCapture();
        return 0;
    }
};

const platform::MessageMap* CaptureWindow::ThisMessageMap() {
    static const platform::MessageMapEntry entries[] = {
        platform::MapMessage<&CaptureWindow::OnCancelMode>(platform::WM_CANCELMODE),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::Wnd>(entries);
    return &map;
}

TEST(YDialogTest, AModalRunFirstCancelsTheMouseCaptureAndTheGuardRestoresTheModule) {
    // Static, as are the tables, because the registration is given a pointer to them and may use
    // it after this test has returned.
    static const platform::DialogTemplate plain{7001, platform::WS_POPUP, 0,       0, 0,       100,
                                                50,   u"Plain",           nullptr, 0, nullptr, 0};
    static const platform::ResourceTables tables{&plain,  1, nullptr, 0, nullptr, 0, nullptr, 0,
                                                 nullptr, 0, nullptr, 0, nullptr, 0};
    // An arbitrary number serves as the module handle, which works here as a key to the registered
    // tables.
    const auto module = reinterpret_cast<platform::HMODULE>(std::uintptr_t{0x5000});
    platform::RegisterResources(module, &tables);
    CaptureWindow pressed;
    ASSERT_TRUE(pressed.CreateEx(0, nullptr, u"", platform::WS_OVERLAPPED,
                                 platform::RECT{0, 0, 10, 10}, nullptr, 0));
    platform::SetCapture(pressed.GetSafeHwnd());
    // Cancels every prompt at once, so DoModal returns without waiting for input.
    ResponderGuard guard([](const ModalPrompt&) { return std::optional<int>(platform::IDCANCEL); });
    {
        // The block limits the guard's lifetime. Inside it the module is current, so template 7001
        // can be found; after it the handle must be null again.
        YResourceHandleGuard resources(module);
        EXPECT_EQ(platform::AfxGetResourceHandle(), module);
        YDialog dialog(7001);
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    }
    EXPECT_EQ(platform::AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(platform::GetCapture(), nullptr);
    pressed.DestroyWindow();
}

}  // namespace
