// The key buttons and the key-mapping dialogs on an X server, as a person sees and uses
// them: each shown, compared with a reviewed image in 8 x 8 blocks (the image of the run
// is written beside the test's temporary files; ONDREL_WRITE_PAINT_LOG=1 replaces the
// reviewed one), then answered with XTest keys and clicks.
#include <gtest/gtest.h>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/keyboard/keyboard_button.h"
#include "linkdesk/keyboard/next_key_dialog.h"
#include "linkdesk/keyboard/selected_key_dialog.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;

namespace {

const std::string kReviewed = ONDREL_KEYBOARD_FIXTURES;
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

POINT CentreOnScreen(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    RECT rect{};
    GetClientRect(item, &rect);
    POINT point{rect.right / 2, rect.bottom / 2};
    ClientToScreen(item, &point);
    return point;
}

void ClickOnScreen(POINT point) {
    x11test::MovePointer(point.x, point.y);
    x11test::PressButton(1, true);
    x11test::PressButton(1, false);
}

class KeyDialogsOnX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
    }
    void TearDown() override { SetModalResponder({}); }
};

// Keys as the key-map editor lays them out, drawn with Ctrl+Shift held in the editor: a
// cap with nothing under the combination shows the Shift cap in white; Q is pressed.
TEST_F(KeyDialogsOnX11Test, KeyButtonsShowTheirCaps) {
    Wnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                RECT{100, 100, 100 + 420, 100 + 110}, nullptr, 0));
    struct KeySpec {
        int scanCode;
        bool extended;
        std::u16string label;
        int fontKind;
        int width;
    };
    const KeySpec keys[] = {
        {0x01, false, u"Esc", KeyboardButton::SmallModern, 30},
        {0x3B, false, u"F1", KeyboardButton::SmallModern, 30},
        {0x02, false, u"1", KeyboardButton::Modern, 26},
        {0x10, false, u"Q", KeyboardButton::Modern, 26},
        {0x1E, false, u"A", KeyboardButton::Modern, 26},
        {0x0F, false, u"\u00DE", KeyboardButton::Symbol, 36},
        {0x1C, false, u"\u00BF", KeyboardButton::Symbol, 44},
        {0x0E, false, u"\u00AC", KeyboardButton::Symbol, 44},
        {0x48, true, u"\u00AD", KeyboardButton::Symbol, 26},
        {0x4B, true, u"\u00AC", KeyboardButton::Symbol, 26},
        {0x35, true, u"/", KeyboardButton::Modern, 26},
    };
    std::vector<std::unique_ptr<KeyboardButton>> buttons;
    auto place = [&](std::unique_ptr<KeyboardButton> button, int x, int y, int width, DWORD style) {
        const RECT rect{x, y, x + width, y + 32};
        ASSERT_TRUE(button->Create(WS_CHILD | WS_VISIBLE | style, rect, &window,
                                   static_cast<UINT>(20480 + buttons.size())));
        buttons.push_back(std::move(button));
    };
    int x = 8;
    for (const KeySpec& key : keys) {
        place(std::make_unique<KeyboardButton>(key.scanCode, key.extended, key.label, key.fontKind),
              x, 8, key.width, 0);
        x += key.width + 4;
    }
    // The second row: keys of the numeric pad, which show their labels whatever the
    // combination, and a key with the disabled look.
    place(std::make_unique<NumpadButton>(0x47, false, u"7", KeyboardButton::Modern, VK_NUMPAD0 + 7),
          8, 48, 26, 0);
    place(std::make_unique<NumpadButton>(0x4E, false, u"+", KeyboardButton::Modern, VK_ADD), 38, 48,
          26, 0);
    place(std::make_unique<KeyboardButton>(0x11, false, u"W", KeyboardButton::Modern), 68, 48, 26,
          WS_DISABLED);
    buttons[3]->SetState(1);
    KeyboardButton::SetModifier(KeyboardButton::Ctrl | KeyboardButton::Shift);
    InvalidateRect(window.GetSafeHwnd(), nullptr, TRUE);
    ExpectLooksReviewed(window.GetSafeHwnd(), "key_buttons");
    KeyboardButton::SetModifier(0);
    window.DestroyWindow();
}

// The mouse presses a key, drags out of it (releasing it) and back, and lets go inside; a
// press on another key releases the first.
TEST_F(KeyDialogsOnX11Test, TheMousePressesOneKey) {
    Wnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                RECT{100, 300, 100 + 200, 300 + 80}, nullptr, 0));
    KeyboardButton q(0x10, false, u"Q", KeyboardButton::Modern);
    KeyboardButton w(0x11, false, u"W", KeyboardButton::Modern);
    ASSERT_TRUE(q.Create(WS_CHILD | WS_VISIBLE, RECT{8, 8, 38, 40}, &window, 20480));
    ASSERT_TRUE(w.Create(WS_CHILD | WS_VISIBLE, RECT{60, 8, 90, 40}, &window, 20481));
    const unsigned long xid = X11WindowOf(window.GetSafeHwnd());
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    auto centre = [](const KeyboardButton& button) {
        POINT point{15, 16};
        ClientToScreen(button.GetSafeHwnd(), &point);
        return point;
    };
    const POINT onQ = centre(q);
    const POINT onW = centre(w);

    x11test::MovePointer(onQ.x, onQ.y);
    x11test::PressButton(1, true);
    EXPECT_TRUE(x11test::PumpUntil([&] { return q.state() == 1; }));
    x11test::MovePointer(onQ.x + 100, onQ.y);
    EXPECT_TRUE(x11test::PumpUntil([&] { return q.state() == 0; }));
    x11test::MovePointer(onQ.x, onQ.y);
    EXPECT_TRUE(x11test::PumpUntil([&] { return q.state() == 1; }));
    x11test::PressButton(1, false);
    x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(q.state(), 1);
    EXPECT_EQ(KeyboardButton::PressedButton(), &q);

    ClickOnScreen(onW);
    EXPECT_TRUE(x11test::PumpUntil([&] { return w.state() == 1; }));
    EXPECT_EQ(q.state(), 0);
    window.DestroyWindow();
}

TEST_F(KeyDialogsOnX11Test, MapSelectedKeyIsShownAndCancelledWithAClick) {
    Keymap keymap;
    keymap.SetKeyCode(IKeymap::kCtrl | IKeymap::kShift | 'M', 153);
    KeyboardButton m(0x32, false, u"M", KeyboardButton::Modern);
    SelectedKeyDialog dialog(nullptr, &keymap, &m, IKeymap::kCtrl | IKeymap::kShift);
    SetModalResponder([](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::Dialog) {
            ExpectLooksReviewed(prompt.window, "map_selected_key");
            ClickOnScreen(CentreOnScreen(prompt.window, IDCANCEL));
        }
        return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(keymap.GetKeyCode(IKeymap::kCtrl | IKeymap::kShift | 'M'), 153);
}

TEST_F(KeyDialogsOnX11Test, MapKeyTakesAKeyFromTheKeyboard) {
    NextKeyDialog dialog;
    SetModalResponder([](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::Dialog) {
            ExpectLooksReviewed(prompt.window, "map_key");
            x11test::PressKeysym(XK_Shift_L, true);
            x11test::PressKeysym(XK_F5, true);
            x11test::PressKeysym(XK_F5, false);
            x11test::PressKeysym(XK_Shift_L, false);
        }
        return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetScanCode(), 0x3F);
    EXPECT_EQ(dialog.GetModifiers(), IKeymap::kShift);
}

}  // namespace
