// The main frame on an X server as a person sees it: its menu bar, toolbar and status bar,
// and the tab bar with three sessions (two connected, one of them with new output, one not
// connected), compared with a reviewed image in 8 x 8 blocks; then a tab chosen with a real
// click and a tab dragged to another place with the real mouse. A frame whose menu bar and
// toolbar come from a definition file, with its user button bar, compared the same way; and
// one whose toolbar shows the pictures of the file's image files (their magenta background
// transparent, a larger picture scaled down, a disabled command's picture greyed) and a
// button without a picture its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../bitmap_file_writer.h"
#include "../frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/user_button_map.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/framework_messages.h"
#include "platform/tests/temp_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/x11/x11_backend.h"
#include "profile/ini_file_store.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kBlockTolerance = 24;
const std::string kReviewed = ONDREL_FRAME_X11_FIXTURES;

class FrameOnX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
    }
    void TearDown() override {
        if (window_ != nullptr && IsWindow(window_) != FALSE) {
            DestroyWindow(window_);
        }
        x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        ResetGlobalConfig();
    }

    // Shows a frame of one session whose bars come from the definition file, and compares
    // what the server shows with the reviewed image `name`.png: the difference, 256 when
    // the frame never showed.
    int ShowFrameOfDefinitionFile(const std::string& menuFile, const std::string& name) {
        document_.AddSession(u"web-01.example", true);
        MainFrame::StartOptions options;
        options.menuToolbarFile = std::u16string(menuFile.begin(), menuFile.end());
        MainFrame* frame = MakeFrame(document_, options);
        if (frame == nullptr) {
            return 256;
        }
        window_ = frame->GetSafeHwnd();
        SetWindowTextW(window_, u"web-01.example - Ondrel");
        frame->GetTabs().AddTab(document_.Token(0), u"web-01.example");
        document_.SetActiveSession(document_.Token(0));
        frame->GetTabs().SelectTab(document_.Token(0));
        ShowWindow(window_, SW_SHOWNORMAL);
        SendMessageW(window_, WM_IDLEUPDATECMDUI, TRUE, 0);
        UpdateWindow(window_);
        const unsigned long xid = X11WindowOf(window_);
        if (!x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); })) {
            return 256;
        }
        return x11test::CompareWithReviewedImage(window_, kReviewed + "/" + name + ".png",
                                                 ::testing::TempDir() + name + ".png",
                                                 kBlockTolerance);
    }

    FrameTestDocument document_;
    HWND window_ = nullptr;
};

TEST_F(FrameOnX11Test, AFrameWithThreeTabsLooksReviewed) {
    document_.AddSession(u"web-01.example", true);
    document_.AddSession(u"db-01.example", true);
    document_.AddSession(u"router", false);
    MainFrame* frame = MakeFrame(document_);
    ASSERT_NE(frame, nullptr);
    window_ = frame->GetSafeHwnd();
    SetWindowTextW(window_, u"web-01.example - Ondrel");
    for (int i = 0; i < 3; ++i) {
        frame->GetTabs().AddTab(document_.Token(i), document_.StateOf(i).title);
    }
    document_.SetActiveSession(document_.Token(0));
    frame->GetTabs().MarkTabConnected(document_.Token(0));
    frame->GetTabs().MarkTabActivity(document_.Token(1));
    frame->GetTabs().SelectTab(document_.Token(0));
    frame->GetStatusBar().SetStatusWindowSize(24, 80);
    frame->GetStatusBar().SetStatusCursorPosition(0, 0);
    frame->GetStatusBar().SetStatusPaneText(IDM_FRAME_PANE_CONNECTION, u"Telnet");
    frame->GetStatusBar().SetStatusPaneText(IDM_FRAME_PANE_EMULATION, u"VT100");
    ShowWindow(window_, SW_SHOWNORMAL);
    // The idle update the thread's loop makes fills the panes.
    SendMessageW(window_, WM_IDLEUPDATECMDUI, TRUE, 0);
    UpdateWindow(window_);

    const unsigned long xid = X11WindowOf(window_);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    const std::string written = ::testing::TempDir() + "frame_three_tabs.png";
    EXPECT_LE(x11test::CompareWithReviewedImage(window_, kReviewed + "/frame_three_tabs.png",
                                                written, kBlockTolerance),
              kBlockTolerance);

    // A real click on the third tab makes its session the active one.
    RECT third{};
    frame->GetTabs().GetTabStrip().SendMessage(TCM_GETITEMRECT, 2,
                                               reinterpret_cast<LPARAM>(&third));
    POINT point{(third.left + third.right) / 2, (third.top + third.bottom) / 2};
    ClientToScreen(frame->GetTabs().GetTabStrip().GetSafeHwnd(), &point);
    document_.TakeCalls();
    x11test::MovePointer(point.x, point.y);
    x11test::PressButton(1, true);
    x11test::PressButton(1, false);
    EXPECT_TRUE(x11test::PumpUntil([&] { return frame->GetTabs().GetTabBar().GetCurSel() == 2; }));
    EXPECT_EQ(document_.GetActiveSession(), &document_.Token(2));

    // The first tab dragged onto the right half of the last one goes to the end.
    RECT first{};
    frame->GetTabs().GetTabStrip().SendMessage(TCM_GETITEMRECT, 0,
                                               reinterpret_cast<LPARAM>(&first));
    POINT from{first.left + 8, (first.top + first.bottom) / 2};
    POINT to{third.right - 4, from.y};
    ClientToScreen(frame->GetTabs().GetTabStrip().GetSafeHwnd(), &from);
    ClientToScreen(frame->GetTabs().GetTabStrip().GetSafeHwnd(), &to);
    // The whole gesture goes to the server first: the drag runs inside the handling of the
    // press, on this thread, and reads the moves and the release from the queue.
    x11test::MovePointer(from.x, from.y);
    x11test::PressButton(1, true);
    for (int x = from.x; x <= to.x; x += 20) {
        x11test::MovePointer(x, from.y);
    }
    x11test::MovePointer(to.x, to.y);
    x11test::PressButton(1, false);
    EXPECT_TRUE(x11test::PumpUntil(
        [&] { return frame->GetTabs().GetTabBar().GetTabText(2) == u"web-01.example"; }));
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetTabText(0), u"db-01.example");
}

YIniFileStoreFactory* buttonBarStore = nullptr;

TEST_F(FrameOnX11Test, AFrameFromADefinitionFileWithItsButtonBarLooksReviewed) {
    TempFolder folder("frame-bars");
    const std::u16string path(folder.Path().begin(), folder.Path().end());
    YIniFileStoreFactory store(ToYUnicodeString(path));
    buttonBarStore = &store;
    SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return buttonBarStore; });
    {
        SessionDatabase database;
        YUnknownPointer<ProfileUserButtonMap> bar(database.GetButtonMap(u"Default"), true);
        const char16_t* labels[] = {u"uptime", u"Logs", u"Deploy"};
        for (int i = 0; i < 3; ++i) {
            ProfileUserButtonMap::Item button;
            button.functionCode = 1;
            button.runText = labels[i];
            button.editText = labels[i];
            button.label = labels[i];
            bar->SetItem(i, button);
        }
        ASSERT_TRUE(database.SaveButtonMap(bar.Get()));
    }
    const std::string menuFile = folder.Path() + "/bars.mnu";
    std::ofstream(menuFile) << "MENU \"[main]\"\n"
                               "  POPUPMENU \"&Session\"\n"
                               "    MENUITEM \"&Connect...\", \"MENU_CONNECT\"\n"
                               "  END\n"
                               "  MENUITEM \"&Uptime\", \"SEND\", \"uptime\\r\"\n"
                               "END\n"
                               "TOOLBAR \"[toolbar]\"\n"
                               "  TOOLBARITEM \"MENU_CONNECT\", \"MENU_CONNECT\"\n"
                               "  SEPARATOR\n"
                               "  TOOLBARITEM \"MENU_COPY\", \"MENU_COPY\"\n"
                               "  TOOLBARITEM \"MENU_PASTE\", \"MENU_PASTE\"\n"
                               "END\n";
    GetGlobalConfig()->Set(opt::global::UserButtonBar, true);
    EXPECT_LE(ShowFrameOfDefinitionFile(menuFile, "frame_definition_bars"), kBlockTolerance)
        << "compare " << ::testing::TempDir() << "frame_definition_bars.png";
    DestroyWindow(window_);
    SetProfileStoreFactoryGetter(nullptr);
    buttonBarStore = nullptr;
}

// The pictures of the toolbar test: 16 by 16 on magenta, the colour a toolbar leaves out.
constexpr std::uint32_t kPictureMask = 0xFF00FF;

// A play mark: a green triangle pointing right.
std::uint32_t PlayPicture(int x, int y) {
    const int reach = y < 8 ? y - 2 : 13 - y;
    return x >= 4 && y >= 2 && y <= 13 && x - 4 <= reach * 2 ? 0x1E9E3C : kPictureMask;
}

// A page: white with a blue frame and three dark lines of text.
std::uint32_t PagePicture(int x, int y) {
    if (x < 3 || x > 12 || y < 1 || y > 14) {
        return kPictureMask;
    }
    if (x == 3 || x == 12 || y == 1 || y == 14) {
        return 0x2050C0;
    }
    return (y == 4 || y == 7 || y == 10) && x >= 5 && x <= 10 ? 0x303030 : 0xFFFFFF;
}

// A stop sign: a red disc with a white bar.
std::uint32_t StopPicture(int x, int y) {
    const int dx = 2 * x - 15;
    const int dy = 2 * y - 15;
    if (dx * dx + dy * dy > 14 * 14) {
        return kPictureMask;
    }
    return y >= 7 && y <= 8 && x >= 4 && x <= 11 ? 0xFFFFFF : 0xD02020;
}

// A 32 by 32 orange diamond, shown at half its size.
std::uint32_t DiamondPicture(int x, int y) {
    return std::abs(x - 15) + std::abs(y - 15) <= 14 ? 0xF08020 : kPictureMask;
}

TEST_F(FrameOnX11Test, AToolbarWithPicturesFromImageFilesLooksReviewed) {
    TempFolder folder("toolbar-pictures");
    frame_test::WriteBitmapFile(folder.Path() + "/play.bmp", 16, 16, PlayPicture);
    frame_test::WriteBitmapFile(folder.Path() + "/page.bmp", 16, 16, PagePicture);
    frame_test::WriteBitmapFile(folder.Path() + "/stop.bmp", 16, 16, StopPicture);
    frame_test::WriteBitmapFile(folder.Path() + "/diamond.bmp", 32, 32, DiamondPicture);
    const std::string menuFile = folder.Path() + "/pictures.mnu";
    std::ofstream(menuFile)
        << "STRINGTABLE\n"
           "  \"deploy\", \"Deploys the build\\nDeploy\"\n"
           "END\n"
           "MENU \"[main]\"\n"
           "  POPUPMENU \"&Session\"\n"
           "    MENUITEM \"&Connect...\", \"MENU_CONNECT\"\n"
           "  END\n"
           "END\n"
           "TOOLBAR \"[toolbar]\"\n"
           "  TOOLBARITEM \"play.bmp\", \"SEND\", \"make deploy\\r\", \"deploy\"\n"
           "  TOOLBARITEM \"stop.bmp\", \"SEND\", \"\\x03\"\n"
           "  SEPARATOR\n"
           "  TOOLBARITEM \"diamond.bmp\", \"SEND\", \"ls\\r\"\n"
           "  TOOLBARITEM \"page.bmp\", \"MENU_CONNECT\"\n"
           "  SEPARATOR\n"
           "  TOOLBARITEM \"MENU_FIND\", \"MENU_FIND\"\n"
           "END\n";
    EXPECT_LE(ShowFrameOfDefinitionFile(menuFile, "frame_toolbar_pictures"), kBlockTolerance)
        << "compare " << ::testing::TempDir() << "frame_toolbar_pictures.png";
}

}  // namespace
