// A frame on an X server whose toolbar comes from a definition file with image files: the
// buttons show the files' pictures (their magenta background transparent, a larger picture
// scaled down, a disabled command's picture greyed), and a button without a picture its
// text; compared with a reviewed image in 8 x 8 blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "../bitmap_file_writer.h"
#include "../frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/framework_messages.h"
#include "platform/tests/temp_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/x11/x11_backend.h"
#include "x11_test_support.h"

using namespace platform;

namespace {

constexpr int kPicturesTolerance = 24;
constexpr std::uint32_t kMask = 0xFF00FF;

// A play mark: a green triangle pointing right.
std::uint32_t PlayPicture(int x, int y) {
    const int reach = y < 8 ? y - 2 : 13 - y;
    return x >= 4 && y >= 2 && y <= 13 && x - 4 <= reach * 2 ? 0x1E9E3C : kMask;
}

// A page: white with a blue frame and three dark lines of text.
std::uint32_t PagePicture(int x, int y) {
    if (x < 3 || x > 12 || y < 1 || y > 14) {
        return kMask;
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
        return kMask;
    }
    return y >= 7 && y <= 8 && x >= 4 && x <= 11 ? 0xFFFFFF : 0xD02020;
}

// A 32 by 32 orange diamond, shown at half its size.
std::uint32_t DiamondPicture(int x, int y) {
    return std::abs(x - 15) + std::abs(y - 15) <= 14 ? 0xF08020 : kMask;
}

class ToolbarPicturesOnX11Test : public ::testing::Test {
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

    FrameTestDocument document_;
    HWND window_ = nullptr;
};

TEST_F(ToolbarPicturesOnX11Test, AToolbarWithPicturesFromImageFilesLooksReviewed) {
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
    document_.AddSession(u"web-01.example", true);
    MainFrame::StartOptions options;
    options.menuToolbarFile = std::u16string(menuFile.begin(), menuFile.end());
    MainFrame* frame = MakeFrame(document_, options);
    ASSERT_NE(frame, nullptr);
    window_ = frame->GetSafeHwnd();
    SetWindowTextW(window_, u"web-01.example - Ondrel");
    frame->AddTab(document_.Token(0), u"web-01.example");
    document_.SetActiveSession(document_.Token(0));
    frame->SelectTab(document_.Token(0));
    ShowWindow(window_, SW_SHOWNORMAL);
    SendMessageW(window_, WM_IDLEUPDATECMDUI, TRUE, 0);
    UpdateWindow(window_);

    const unsigned long xid = X11WindowOf(window_);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    const std::string written = ::testing::TempDir() + "frame_toolbar_pictures.png";
    EXPECT_LE(x11test::CompareWithReviewedImage(
                  window_, std::string(ONDREL_FRAME_X11_FIXTURES) + "/frame_toolbar_pictures.png",
                  written, kPicturesTolerance),
              kPicturesTolerance)
        << "compare " << written;
}

}  // namespace
