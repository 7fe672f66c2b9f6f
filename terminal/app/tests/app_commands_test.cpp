// The program's own commands as every window's frame reaches them when nothing in the
// window takes them: Auto Save Options, and the enabling of Save Settings Now (the
// window's command), with and without "/NOSAVE"; the Window menu's list of windows, stepping
// through them and Close All; the web pages the program opens in the browser.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/list.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/app/app_web_pages.h"
#include "terminal/app/term_app.h"
#include "terminal/frame/main/frame_window_list.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

class AppCommandsTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // The update of the command's menu item as the frame asks for it.
    static platform::CmdUI Updated(TermApp& app, platform::UINT id) {
        platform::CmdUI ui(id);
        EXPECT_TRUE(ui.DoUpdate(app, true));
        return ui;
    }
    static bool Run(TermApp& app, platform::UINT id) {
        platform::CommandRequest command;
        command.id = id;
        return app.OnCmdMsg(command);
    }
    static bool AutoSave() { return GetGlobalConfig()->Get(opt::global::AutoSaveOptions); }
};

TEST_F(AppCommandsTest, SavingCommandsShowTheOptionAndAreOffAfterNoSave) {
    const struct {
        const char* name;
        bool noSave;
        bool autoSave;
        bool autoSaveEnabled;
        int autoSaveCheck;
        bool saveNowEnabled;
    } cases[] = {
        {"auto save on", false, true, true, 1, true},
        {"auto save off", false, false, true, 0, true},
        // Nothing of a "/NOSAVE" run is saved: both are disabled, and the option shows no
        // check mark even when something turned it on again.
        {"/NOSAVE", true, false, false, 0, false},
        {"/NOSAVE, option on", true, true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermApp app;
        if (c.noSave) {
            YList<YUnicodeString> arguments;
            arguments.AddTail(YUnicodeString(u"/NOSAVE"));
            TermCommandLine::ParsedOptions parsed;
            app.GetCommandLine().ParseOptions(arguments, GetGlobalConfig().Get(), parsed);
            ASSERT_TRUE(app.GetCommandLine().IsNoSave());
            EXPECT_FALSE(AutoSave());
        }
        GetGlobalConfig()->Set(opt::global::AutoSaveOptions, c.autoSave);
        const platform::CmdUI autoSave = Updated(app, IDM_FRAME_OPTIONS_AUTO_SAVE);
        EXPECT_EQ(autoSave.enabled, c.autoSaveEnabled);
        EXPECT_EQ(autoSave.check, c.autoSaveCheck);
        EXPECT_EQ(Updated(app, IDM_FRAME_OPTIONS_SAVE_NOW).enabled, c.saveNowEnabled);
    }
}

TEST_F(AppCommandsTest, AutoSaveOptionsTurnsTheGlobalOptionOver) {
    TermApp app;
    platform::CommandRequest command;
    command.id = IDM_FRAME_OPTIONS_AUTO_SAVE;
    ASSERT_TRUE(AutoSave());
    ASSERT_TRUE(app.OnCmdMsg(command));
    EXPECT_FALSE(AutoSave());
    EXPECT_EQ(Updated(app, IDM_FRAME_OPTIONS_AUTO_SAVE).check, 0);
    ASSERT_TRUE(app.OnCmdMsg(command));
    EXPECT_TRUE(AutoSave());
    EXPECT_EQ(Updated(app, IDM_FRAME_OPTIONS_AUTO_SAVE).check, 1);
    // Save Settings Now itself is the window's: the program has no command of that id.
    command.id = IDM_FRAME_OPTIONS_SAVE_NOW;
    EXPECT_FALSE(app.OnCmdMsg(command));
}

// Windows of the frame's class on this thread, as the program's windows are: each made
// "later" than the one before (their user data) and raised on top of it, so that the list's
// order (by creation) is the reverse of the stacking order.
class WindowListTest : public AppCommandsTest {
protected:
    void SetUp() override {
        AppCommandsTest::SetUp();
        platform::WNDCLASSW frameClass{};
        frameClass.lpfnWndProc = &platform::DefWindowProcW;
        frameClass.lpszClassName = MainFrame::kWindowClassName;
        platform::RegisterClassW(&frameClass);  // a class made earlier serves as well
    }
    void TearDown() override {
        DestroyFrames();
        AppCommandsTest::TearDown();
    }
    void DestroyFrames() {
        asking_.Detach();
        for (platform::HWND window : frames_) {
            if (platform::IsWindow(window) != platform::FALSE) {
                platform::DestroyWindow(window);
            }
        }
        frames_.clear();
    }

    void MakeFrames(int count) {
        for (int made = 0; made < count; ++made) {
            const std::u16string title = u"Ondrel - Session " + Number(made + 1);
            platform::HWND frame =
                platform::CreateWindowExW(0, MainFrame::kWindowClassName, title.c_str(),
                                          platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE, 0,
                                          0, 300, 200, nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(frame, nullptr);
            platform::SetWindowLongPtrW(frame, platform::GWLP_USERDATA, 1000 + made);
            platform::BringWindowToTop(frame);
            frames_.push_back(frame);
        }
    }
    // The window whose menu asks: the thread's main window.
    void AskFrom(TermApp& app, platform::HWND frame) {
        asking_.Detach();
        asking_.Attach(frame);
        app.SetMainWnd(&asking_);
    }
    platform::HWND Topmost() const {
        return platform::GetWindow(frames_.front(), platform::GW_HWNDFIRST);
    }
    static std::u16string Number(int value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }

    std::vector<platform::HWND> frames_;
    platform::Wnd asking_;
};

TEST_F(WindowListTest, TheWindowMenuNamesTheFirstTenWindowsAndChecksTheAskingOne) {
    for (const int count : {3, 12, 17}) {
        SCOPED_TRACE(count);
        TermApp app;
        MakeFrames(count);
        AskFrom(app, frames_[2]);
        ASSERT_EQ(BuildWindowList(frames_[0]), frames_);
        for (int entry = 0; entry < 10; ++entry) {
            SCOPED_TRACE(entry);
            const platform::CmdUI ui = Updated(app, IDM_FRAME_WINDOW_LIST + entry);
            EXPECT_EQ(ui.shown, entry < count);
            EXPECT_EQ(ui.enabled, entry < count);
            if (entry < count) {
                // 1 to 9, then 0; the program's name is left off the title.
                EXPECT_EQ(ui.text,
                          u"&" + Number((entry + 1) % 10) + u" Session " + Number(entry + 1));
                EXPECT_EQ(ui.check, entry == 2 ? 1 : 0);
            }
        }
        DestroyFrames();
    }
}

TEST_F(WindowListTest, EntriesAndNeighboursReachEveryWindowUpToTheSeventeenth) {
    TermApp app;
    MakeFrames(17);
    AskFrom(app, frames_[0]);
    ASSERT_TRUE(Run(app, IDM_FRAME_WINDOW_LIST + 4));
    EXPECT_EQ(Topmost(), frames_[4]);
    // A minimized window comes back.
    platform::ShowWindow(frames_[9], platform::SW_MINIMIZE);
    ASSERT_TRUE(Run(app, IDM_FRAME_WINDOW_LIST + 9));
    EXPECT_EQ(platform::IsIconic(frames_[9]), platform::FALSE);
    // Next from the sixteenth is the seventeenth, which Next leaves for the first, and
    // Previous from the first goes round to the seventeenth.
    EXPECT_EQ(ActivateNeighbourWindow(1, frames_[15]), frames_[16]);
    EXPECT_EQ(Topmost(), frames_[16]);
    EXPECT_EQ(ActivateNeighbourWindow(1, frames_[16]), frames_[0]);
    EXPECT_EQ(ActivateNeighbourWindow(-1, frames_[0]), frames_[16]);
    EXPECT_EQ(Topmost(), frames_[16]);
}

TEST_F(WindowListTest, CloseAllAsksEveryWindowToCloseHiddenOnesToo) {
    TermApp app;
    MakeFrames(17);
    AskFrom(app, frames_[5]);
    // One window sits in the notification area: hidden, not in the menu, but still open.
    platform::ShowWindow(frames_[3], platform::SW_HIDE);
    ASSERT_TRUE(Run(app, IDM_FRAME_WINDOW_CLOSE_ALL));
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) !=
           platform::FALSE) {
        platform::DispatchMessageW(&message);
    }
    for (platform::HWND frame : frames_) {
        EXPECT_EQ(platform::IsWindow(frame), platform::FALSE);
    }
}

// The browser is a stand-in that writes the address it was given into "address".
class WebPagesTest : public AppCommandsTest {
protected:
    void SetUp() override {
        AppCommandsTest::SetUp();
        WriteBytes("browser",
                   "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\"\n"
                   "mv \"$0.part\" \"$(dirname \"$0\")/address\"\n");
        ::chmod(Native("browser").c_str(), 0755);
        GetGlobalConfig()->Set(opt::global::HttpUseRegistryEntry, 0);
        GetGlobalConfig()->Set(opt::global::HttpBrowserApplication, Path("browser"));
        platform::SetModalResponder(
            [](const platform::ModalPrompt&) { return std::optional<int>(platform::IDOK); });
    }
    void TearDown() override {
        platform::SetModalResponder({});
        AppCommandsTest::TearDown();
    }
    // The address the browser got, once it ran (empty when it never did).
    std::string OpenedAddress() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(Native("address")) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string address = ReadBytes("address");
        std::filesystem::remove(Native("address"));
        return address;
    }
};

TEST_F(WebPagesTest, ThePagesOpenInTheBrowserAndTheUpdateCheckNotesTheDay) {
    constexpr char kUpdatePage[] =
        "https://www.yorlith.com/cgi-bin/check_updates.php?version=6.1.4&build=489";
    TermApp app;
    const struct {
        const char* name;
        std::function<void()> open;
        const char* address;
        bool notesTheDay;
    } cases[] = {
        {"forum page", [&] { ASSERT_TRUE(Run(app, 32954)); }, "https://www.yorlith.com/forums/",
         false},
        {"Check for Updates", [&] { ASSERT_TRUE(Run(app, 32947)); }, kUpdatePage, true},
        // A window's start, a month after the last reminder: the user agrees.
        {"the reminder at start-up", [] { OfferPeriodicUpdateCheck(); }, kUpdatePage, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetGlobalConfig()->Set(opt::global::UpdatePromptDate, 1000UL);
        c.open();
        EXPECT_EQ(OpenedAddress(), c.address);
        EXPECT_EQ(GetGlobalConfig()->Get(opt::global::UpdatePromptDate) > 1000UL, c.notesTheDay);
    }
}

}  // namespace
