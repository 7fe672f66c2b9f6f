// The keymap editor and the customisation sheet on an X server, as a person sees and uses
// them: shown, clicked with XTest, and compared with a reviewed image in 8 x 8 blocks (the image of
// the run is written beside the test's temporary files; ONDREL_WRITE_PAINT_LOG=1 replaces the
// reviewed one).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "customize_test_frame.h"
#include "linkdesk/keyboard/keyboard_button.h"
#include "platform/controls/list_box.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resources.h"
#include "platform/framework/wnd.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_styles.h"
#include "platform/x11/x11_backend.h"
#include "terminal/frame/keymap_editor/keymap_editor_dialog.h"
#include "terminal/frame/keymap_editor/keymap_editor_layout.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;

namespace {

const std::string kReviewed = ONDREL_FRAME_FIXTURES;
// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kBlockTolerance = 24;

// Compares the window, once shown, with its reviewed image.
void ExpectLooksReviewed(HWND window, const std::string& name) {
    EXPECT_LE(x11test::CompareShownWindowWithReviewed(window, kReviewed, name, kBlockTolerance),
              kBlockTolerance)
        << "compare " << ::testing::TempDir() << name << ".png with the reviewed " << kReviewed
        << "/" << name << ".png";
}

void ClickOnScreen(HWND item) {
    RECT rect{};
    GetClientRect(item, &rect);
    POINT point{rect.right / 2, rect.bottom / 2};
    ClientToScreen(item, &point);
    x11test::MovePointer(point.x, point.y);
    x11test::PressButton(1, true);
    x11test::PressButton(1, false);
}

class FrameDialogsOnX11Test : public ::testing::Test {
protected:
    void SetUp() override { ONDREL_REQUIRE_XSERVER(); }
    void TearDown() override { SetModalResponder({}); }
};

// The VT100 map with Ctrl and Shift held and the keypad's digits shown: the typing keys
// show what they type under Ctrl+Shift, "Q" is the selected key, its mapping below.
TEST_F(FrameDialogsOnX11Test, TheKeymapEditorShowsTheKeyboard) {
    KeymapEditorDialog editor(u"VT100", u"", nullptr);
    std::u16string mapping;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind != ModalPrompt::Kind::Dialog) {
            return IDCANCEL;
        }
        const HWND window = prompt.window;
        const HWND q = GetDlgItem(window, static_cast<int>(kFirstKeyButtonId) + 47);
        ExpectLooksReviewed(window, "keymap_editor_plain");
        ClickOnScreen(GetDlgItem(window, 1005));
        ClickOnScreen(GetDlgItem(window, 1004));
        ClickOnScreen(GetDlgItem(window, 1267));
        ClickOnScreen(q);
        EXPECT_TRUE(x11test::PumpUntil([&] {
            return KeyboardButton::PressedButton() != nullptr &&
                   KeyboardButton::PressedButton()->GetSafeHwnd() == q;
        }));
        mapping = WindowText(GetDlgItem(window, 1252));
        ExpectLooksReviewed(window, "keymap_editor");
        ClickOnScreen(GetDlgItem(window, IDCANCEL));
        return std::nullopt;
    });
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_EQ(mapping, u"\"\\021\"");
}

// The sheet's pages: the bars with their check marks (the menu bar and "Tools" shown, the
// main toolbar hidden), the commands of "Edit" with the main toolbar's buttons, and the
// shortcuts of "Connect...".
TEST_F(FrameDialogsOnX11Test, TheCustomizationSheetShowsItsPages) {
    CustomizeTestFrame frame;
    frame.GetCommandBars().FindCommandBar(kTestMainToolbar)->visible = false;
    frame.GetCommandBars().AddAccelerator(FVIRTKEY | FALT, 'C', 32816);
    frame.GetCommandBars().AddAccelerator(FVIRTKEY | FCONTROL | FSHIFT, VK_F2, 32816);
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind != ModalPrompt::Kind::Dialog) {
            return IDCANCEL;
        }
        const HWND sheet = prompt.window;
        ExpectLooksReviewed(sheet, "customize_toolbars");
        HWND tabs = nullptr;
        HWND categories = nullptr;
        auto clickTab = [&tabs](int index) {
            RECT tab{};
            SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&tab));
            POINT point{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
            ClientToScreen(tabs, &point);
            x11test::MovePointer(point.x, point.y);
            x11test::PressButton(1, true);
            x11test::PressButton(1, false);
        };
        for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetWindowLongPtrW(child, GWLP_ID) == CustomizationDialog::kTabsId) {
                tabs = child;
            }
        }
        EXPECT_NE(tabs, nullptr);
        clickTab(1);
        EXPECT_TRUE(x11test::PumpUntil([&] {
            for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                if (GetDlgItem(child, 9312) != nullptr && IsWindowVisible(child)) {
                    categories = GetDlgItem(child, 9312);
                }
            }
            return categories != nullptr;
        }));
        RECT edit{};
        SendMessageW(categories, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&edit));
        ClickOnScreen(categories);  // focus; then the second entry
        POINT onEdit{edit.left + 20, (edit.top + edit.bottom) / 2};
        ClientToScreen(categories, &onEdit);
        x11test::MovePointer(onEdit.x, onEdit.y);
        x11test::PressButton(1, true);
        x11test::PressButton(1, false);
        EXPECT_TRUE(
            x11test::PumpUntil([&] { return SendMessageW(categories, LB_GETCURSEL, 0, 0) == 1; }));
        ExpectLooksReviewed(sheet, "customize_commands");
        clickTab(2);
        EXPECT_TRUE(x11test::PumpUntil([&] { return !IsWindowVisible(categories); }));
        ExpectLooksReviewed(sheet, "customize_keyboard");
        ClickOnScreen(GetDlgItem(sheet, IDOK));
        return std::nullopt;
    });
    EXPECT_EQ(ShowCustomizationSheet(frame, kTestMainMenu, false, false), IDOK);
}

}  // namespace
