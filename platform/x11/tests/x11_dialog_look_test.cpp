// A dialog made from a template on the X server, as a person sees and uses it: the dialog's
// face behind its labels and check boxes, sunken edges around its boxes, group boxes that
// show the controls and the dialog's own drawing inside them; its picture is compared with
// a reviewed image, and clicks on check boxes inside group boxes reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/dialog.h"
#include "platform/framework/resources.h"
#include "platform/window/top_level_windows.h"
#include "platform/x11/tests/test_dialog_look.h"
#include "platform/x11/x11_backend.h"
// Xlib comes after the framework, whose names its macros (MapNotify) would take.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

const std::string kDialogLookImage = std::string(ONDREL_X11_FIXTURES) + "/dialog_look.png";
const std::string kInactiveDefaultImage =
    std::string(ONDREL_X11_FIXTURES) + "/dialog_inactive_default.png";
constexpr int kLookTolerance = 24;

// The page: it fills its list box and list view, draws a preview inside its "Preview" group
// box and gives the label there white text on no background of its own.
class LookPage : public Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    LookPage() : Dialog(IDD_LOOK_PAGE) {}

    bool OnInitDialog() override {
        for (const char16_t* name : {u"vt100", u"xterm", u"linux"}) {
            SendMessageW(GetDlgItem(IDC_LOOK_LIST), LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(name));
        }
        std::u16string title = u"Session";
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 120, title.data(), 0, 0};
        SendMessageW(GetDlgItem(IDC_LOOK_VIEW), LVM_INSERTCOLUMNW, 0,
                     reinterpret_cast<LPARAM>(&column));
        std::u16string row = u"router";
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.pszText = row.data();
        SendMessageW(GetDlgItem(IDC_LOOK_VIEW), LVM_INSERTITEMW, 0,
                     reinterpret_cast<LPARAM>(&item));
        SetWindowTextW(GetDlgItem(IDC_LOOK_HOST), u"mail.example");
        SetWindowTextW(GetDlgItem(IDC_LOOK_PORT), u"1080");
        Dialog::OnInitDialog();
        return false;  // no focus: nothing blinks in the picture
    }

private:
    LRESULT OnPaint(WPARAM, LPARAM) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd_, &paint);
        RECT preview{};
        ::platform::GetWindowRect(GetDlgItem(IDC_LOOK_PREVIEW), &preview);
        POINT corner{preview.left, preview.top};
        ScreenToClient(hwnd_, &corner);
        const RECT inside{corner.x + 8, corner.y + 16,
                          corner.x + (preview.right - preview.left) - 8,
                          corner.y + (preview.bottom - preview.top) - 8};
        HBRUSH blue = CreateSolidBrush(RGB(20, 40, 120));
        FillRect(dc, &inside, blue);
        DeleteObject(blue);
        EndPaint(hwnd_, &paint);
        return 0;
    }

    LRESULT OnControlColor(WPARAM dc, LPARAM control) {
        if (reinterpret_cast<HWND>(control) != GetDlgItem(IDC_LOOK_SAMPLE)) {
            return Default();
        }
        SetTextColor(reinterpret_cast<HDC>(dc), RGB(255, 255, 255));
        SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
};

const MessageMap* LookPage::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapMessage<&LookPage::OnPaint>(WM_PAINT),
        MapMessage<&LookPage::OnControlColor>(WM_CTLCOLORSTATIC),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

class X11DialogLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            return;
        }
        static const bool registered = [] {
            InitCommonControls();
            RegisterResources(nullptr, &kDialogLookTestResources);
            return true;
        }();
        (void)registered;
        ASSERT_TRUE(page_.Create(IDD_LOOK_PAGE));
        SetWindowPos(page_.GetSafeHwnd(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(page_.GetSafeHwnd(), SW_SHOW);
        xid_ = X11WindowOf(page_.GetSafeHwnd());
        ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid_); }));
    }
    void TearDown() override {
        if (page_.GetSafeHwnd() != nullptr) {
            page_.DestroyWindow();
        }
    }

    void ClickOn(UINT id) {
        RECT rect{};
        ::platform::GetWindowRect(page_.GetDlgItem(id), &rect);
        x11test::MovePointer(rect.left + 4, (rect.top + rect.bottom) / 2);
        x11test::PressButton(Button1, true);
        x11test::PressButton(Button1, false);
    }
    bool Checked(UINT id) {
        return SendMessageW(page_.GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    LookPage page_;
    unsigned long xid_ = 0;
};

TEST_F(X11DialogLookTest, ATemplateDialogLooksAsReviewed) {
    ONDREL_REQUIRE_XSERVER();
    // The reviewed look is of a dialog without the keyboard. A window manager gives the
    // keyboard to the dialog as it shows (its field then shows its text selected): another
    // program's window takes it back.
    ::Window other = 0;
    if (x11test::Server().windowManager) {
        ASSERT_TRUE(
            x11test::PumpUntil([&] { return GetForegroundWindow() == page_.GetSafeHwnd(); }));
        other = x11test::ShowPeerWindow(RECT{900, 650, 1000, 750});
        ASSERT_NE(other, 0u);
        XSetInputFocus(x11test::Server().peer, other, RevertToParent, CurrentTime);
        XFlush(x11test::Server().peer);
        ASSERT_TRUE(x11test::PumpUntil([&] { return GetForegroundWindow() == nullptr; }));
    }
    RECT client{};
    GetClientRect(page_.GetSafeHwnd(), &client);
    EXPECT_LE(x11test::CompareWithReviewed(xid_, SIZE{client.right, client.bottom},
                                           kDialogLookImage, "dialog_look.png", kLookTolerance),
              kLookTolerance)
        << "compare " << ::testing::TempDir() << "dialog_look.png with " << kDialogLookImage;
    if (other != 0) {
        XDestroyWindow(x11test::Server().peer, other);
        XFlush(x11test::Server().peer);
    }
}

TEST_F(X11DialogLookTest, ClicksReachCheckBoxesInsideAndOnGroupBoxes) {
    ONDREL_REQUIRE_XSERVER();
    ClickOn(IDC_LOOK_SAVE);
    EXPECT_TRUE(x11test::PumpUntil([&] { return Checked(IDC_LOOK_SAVE); }));
    ClickOn(IDC_LOOK_PROXY);
    EXPECT_TRUE(x11test::PumpUntil([&] { return Checked(IDC_LOOK_PROXY); }));
}

// The dialog makes Cancel its default button (as a wizard's last page makes Finish, or a
// box whose second answer is the default): Cancel takes the default button's dark edge from
// OK, and keeps it while another window has the keyboard.
TEST_F(X11DialogLookTest, TheDefaultButtonKeepsItsDarkEdgeWhileAnotherWindowIsActive) {
    ONDREL_REQUIRE_XSERVER();
    SetForegroundWindow(page_.GetSafeHwnd());
    SendMessageW(page_.GetSafeHwnd(), DM_SETDEFID, IDCANCEL, 0);
    HWND other = CreateWindowExW(0, u"Static", u"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 520, 320,
                                 240, 160, nullptr, nullptr, nullptr, nullptr);
    const unsigned long otherXid = X11WindowOf(other);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(otherXid); }));
    XSetInputFocus(x11test::Server().peer, otherXid, RevertToPointerRoot, CurrentTime);
    XSync(x11test::Server().peer, False);
    ASSERT_TRUE(x11test::PumpUntil([&] { return GetForegroundWindow() == other; }));

    RECT client{};
    GetClientRect(page_.GetSafeHwnd(), &client);
    EXPECT_LE(
        x11test::CompareWithReviewed(xid_, SIZE{client.right, client.bottom}, kInactiveDefaultImage,
                                     "dialog_inactive_default.png", kLookTolerance),
        kLookTolerance)
        << "compare " << ::testing::TempDir() << "dialog_inactive_default.png with "
        << kInactiveDefaultImage;
    // The edge is one pixel wide: each button's left edge, half-way down, says which has it.
    const std::vector<DWORD> pixels =
        x11test::CaptureWindowPixels(xid_, client.right, client.bottom);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(client.right * client.bottom));
    const DWORD frame = GetSysColor(COLOR_WINDOWFRAME);
    // The colour (0x00BBGGRR) as the captured pixels hold it (0xAARRGGBB).
    const DWORD dark =
        0xFF000000u | ((frame & 0xFFu) << 16) | (frame & 0xFF00u) | ((frame >> 16) & 0xFFu);
    const struct {
        UINT id;
        bool darkEdge;
    } buttons[] = {{IDOK, false}, {IDCANCEL, true}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.id);
        RECT rect{};
        ::platform::GetWindowRect(page_.GetDlgItem(button.id), &rect);
        POINT edge{rect.left, (rect.top + rect.bottom) / 2};
        ScreenToClient(page_.GetSafeHwnd(), &edge);
        EXPECT_EQ(pixels[static_cast<std::size_t>(edge.y * client.right + edge.x)] == dark,
                  button.darkEdge);
    }
    DestroyWindow(other);
}

}  // namespace
}  // namespace platform
