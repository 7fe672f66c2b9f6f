// The terminal program's small dialogs on an X server as a person sees them, each compared
// with a reviewed image in 8 x 8 blocks: the About box, the lock and unlock dialogs, a
// prompt grown for three lines, the right-button question and the upload list below the
// file dialog; the Quick Connect dialog with a protocol's page; and the chat window at the
// bottom of a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../dialog_responder.h"
#include "../quick_connect_fixture.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/config/user_button_map.h"
#include "platform/dialogs/install_dialogs.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"
#include "terminal/frame/bars/button_bar_dialog.h"
#include "terminal/frame/chat/chat_dialog_bar.h"
#include "terminal/frame/chat/chat_host.h"
#include "terminal/frame/dialogs/about_dialog.h"
#include "terminal/frame/dialogs/prompt_dialog.h"
#include "terminal/frame/dialogs/quick_connect_dialog.h"
#include "terminal/frame/dialogs/right_click_popup.h"
#include "terminal/frame/dialogs/session_lock_dialogs.h"
#include "terminal/frame/dialogs/transfer_file_list_dialog.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;

namespace {

// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kBlockTolerance = 24;
const std::string kReviewed = ONDREL_FRAME_DIALOGS_X11_FIXTURES;

class FrameDialogsOnX11Test : public ConfigFolderTest {
protected:
    void SetUp() override {
        ONDREL_REQUIRE_XSERVER();
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        InstallStandardDialogs();
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // Shows the dialog of the template with `run`, compares it with the reviewed image of
    // that name and cancels it.
    void ExpectLooksReviewed(UINT templateId, const std::string& name,
                             const std::function<void()>& run) {
        SCOPED_TRACE(name);
        bool shown = false;
        responder.dialogs[templateId] = [&](HWND dialog, int) -> std::optional<int> {
            shown = true;
            const unsigned long xid = X11WindowOf(dialog);
            EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
            const std::string written = ::testing::TempDir() + "frame_" + name + ".png";
            EXPECT_LE(x11test::CompareWithReviewedImage(dialog, kReviewed + "/" + name + ".png",
                                                        written, kBlockTolerance),
                      kBlockTolerance)
                << "compare " << written << " with the reviewed " << kReviewed << "/" << name
                << ".png";
            return IDCANCEL;
        };
        run();
        EXPECT_TRUE(shown);
        responder.dialogs.erase(templateId);
    }

    DialogResponder responder;
};

TEST_F(FrameDialogsOnX11Test, TheSmallDialogsLookAsReviewed) {
    ExpectLooksReviewed(AboutDialog::kTemplateId, "about", [] {
        AboutDialog dialog(u"9.1.2 (build 345)");
        dialog.DoModal();
    });
    ExpectLooksReviewed(LockSessionDialog::kTemplateId, "lock_session", [] {
        LockSessionDialog dialog(true);
        dialog.DoModal();
    });
    ExpectLooksReviewed(UnlockSessionDialog::kTemplateId, "unlock_session", [] {
        UnlockSessionDialog dialog(false);
        dialog.DoModal();
    });
    ExpectLooksReviewed(PromptDialog::kTemplateId, "prompt", [] {
        PromptDialog dialog(
            u"Enter the name of the log file.\nIt is written to the session's "
            u"log folder, which the session options name.\nExisting files are "
            u"replaced.",
            u"Log file", u"session.log", false);
        dialog.DoModal();
    });
    ExpectLooksReviewed(RightClickPopup::kTemplateId, "right_click", [] {
        RightClickPopup dialog;
        dialog.DoModal();
    });
}

TEST_F(FrameDialogsOnX11Test, TheMapButtonDialogLooksAsReviewed) {
    // A button that sends two lines, as the editor opens it.
    SessionDatabase database;
    YUnknownPointer<ProfileUserButtonMap> bar(database.GetButtonMap(u"Default"), true);
    ProfileUserButtonMap::Item button;
    button.functionCode = 1;
    button.editText = u"uptime\r\nwho";
    button.runText = u"uptimewho";
    button.label = u"Load";
    bar->SetItem(0, button);
    ExpectLooksReviewed(ButtonBarDialog::kTemplateId, "map_button", [&] {
        ButtonBarDialog dialog(bar.Get(), 0);
        dialog.DoModal();
    });
}

TEST_F(FrameDialogsOnX11Test, TheUploadListLooksAsReviewed) {
    // A folder of a fixed name, so that the paths the dialog shows are the same in every run.
    const std::filesystem::path folder = "/tmp/ondrel-upload-list";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"notes.txt", "image.gif", "build.zip"}) {
        std::ofstream(folder / name) << "data";
    }
    const std::u16string path = ToUtf16(folder.string(), CP_UTF8);
    std::vector<std::u16string> uploads{path + u"/notes.txt", path + u"/build.zip"};
    TransferFileListDialog dialog(u"Select Files to Send using Zmodem", path, uploads);
    ExpectLooksReviewed(0, "upload_list", [&] { dialog.DoModal(); });
    std::filesystem::remove_all(folder);
}

class QuickConnectOnX11Test : public QuickConnectFixture {
protected:
    void SetUp() override {
        ONDREL_REQUIRE_XSERVER();
        QuickConnectFixture::SetUp();
    }
    DialogResponder responder;
};

TEST_F(QuickConnectOnX11Test, TheDialogWithAProtocolsPageLooksAsReviewed) {
    GetGlobalConfig()->Set(opt::global::SaveNewConnectEntries, 1);
    bool shown = false;
    responder.dialogs[QuickConnectDialog::kTemplateId] = [&](HWND dialog,
                                                             int) -> std::optional<int> {
        shown = true;
        const unsigned long xid = X11WindowOf(dialog);
        EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
        TypeHost(dialog, u"build.example");
        const std::string written = ::testing::TempDir() + "frame_quick_connect.png";
        EXPECT_LE(x11test::CompareWithReviewedImage(dialog, kReviewed + "/quick_connect.png",
                                                    written, kBlockTolerance),
                  kBlockTolerance)
            << "compare " << written << " with the reviewed " << kReviewed << "/quick_connect.png";
        return IDCANCEL;
    };
    QuickConnectDialog dialog(u"");
    dialog.DoModal();
    EXPECT_TRUE(shown);
}

// A window of one tab for the chat window; nothing is sent in this test.
class SilentChatWindow : public IChatHost {
public:
    int GetChatTabCount() override { return 1; }
    int GetActiveChatTab() override { return 0; }
    bool IsChatTabOpen(int) override { return true; }
    bool StartChatSend(int, std::u16string_view) override { return true; }
    void AddChatHistory(int, std::u16string_view) override {}
    bool GetOlderChatHistory(int, std::u16string&) override { return false; }
    bool GetNewerChatHistory(int, std::u16string&) override { return false; }
    bool IsChatHistoryReset(int) override { return true; }
    bool GetMappedKeyText(int, std::u16string&) override { return false; }
    void SetFocusToSessionOrChat() override {}
    void HideMousePointer() override {}
    void OnChatEditLostFocus(platform::HWND) override {}
};

class ChatHostView : public View {};

TEST_F(FrameDialogsOnX11Test, TheChatWindowInAllTabsModeLooksAsReviewed) {
    SilentChatWindow window;
    ChatDialogBar bar(window);
    auto* frame = new FrameWnd;
    CreateContext context{RuntimeClass::Of<ChatHostView>(), nullptr, nullptr};
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &context));
    ASSERT_TRUE(bar.Create(frame, true));
    MoveWindow(frame->GetSafeHwnd(), 40, 40, 560, 200, TRUE);
    ShowWindow(frame->GetSafeHwnd(), SW_SHOW);
    frame->RecalcLayout();
    bar.GetEdit().SetChatText(u"uptime");
    bar.GetEdit().SetAllTabsMode(true);
    bar.FocusEdit();
    const unsigned long xid = X11WindowOf(frame->GetSafeHwnd());
    EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    const std::string written = ::testing::TempDir() + "frame_chat_window.png";
    EXPECT_LE(x11test::CompareWithReviewedImage(
                  frame->GetSafeHwnd(), kReviewed + "/chat_window.png", written, kBlockTolerance),
              kBlockTolerance)
        << "compare " << written << " with the reviewed " << kReviewed << "/chat_window.png";
    frame->DestroyWindow();  // the frame deletes itself
}

}  // namespace
