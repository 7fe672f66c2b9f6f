// Message boxes as a person meets them: their buttons, icon and default button, Enter and
// Escape, and the owner disabled while the box is open.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs_test_support.h"
#include "platform/controls/static_control.h"
#include "platform/dialogs/message_box_dialog.h"
#include "platform/framework/message_box.h"
#include "platform/framework/monitors.h"
#include "platform/framework/wnd.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_styles.h"

namespace platform {
namespace {

using dialogs::MessageBoxDialog;
using dialogtest::DialogDriver;
using dialogtest::ItemText;
using dialogtest::PressKey;

// Opens real message boxes with MessageBoxW and answers them from a DialogDriver callback that
// runs while the box is up. The callback records what the box shows into locals, then either
// returns the id of the button to press or sends keys itself and returns nullopt. MessageBoxW
// returns the chosen id only after the box has closed, so most checks on the recorded values come
// after it. The last test installs a modal responder as well, and shows that it answers before a
// box reaches the driver.
TEST(MessageBoxDialogTest, ButtonSetsDefaultsAndKeys) {
    const struct {
        const char* name;
        UINT type;
        std::vector<std::u16string> buttons;  // in their order
        // A default beyond the last button falls back to the first: MB_DEFBUTTON3 on a box with
        // only OK still focuses IDOK.
        int focused;                          // the default button, with the focus
        int onEnter;
        int onEscape;  // 0: Escape does nothing (Enter then ends the box)
    } cases[] = {
        {"ok", MB_OK, {u"OK"}, IDOK, IDOK, IDOK},
        {"ok cancel", MB_OKCANCEL, {u"OK", u"Cancel"}, IDOK, IDOK, IDCANCEL},
        {"yes no", MB_YESNO | MB_ICONQUESTION, {u"&Yes", u"&No"}, IDYES, IDYES, 0},
        {"yes no, second default", MB_YESNO | MB_DEFBUTTON2, {u"&Yes", u"&No"}, IDNO, IDNO, 0},
        {"yes no cancel, third default",
         MB_YESNOCANCEL | MB_DEFBUTTON3,
         {u"&Yes", u"&No", u"Cancel"},
         IDCANCEL,
         IDCANCEL,
         IDCANCEL},
        {"abort retry ignore",
         MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_DEFBUTTON2,
         {u"&Abort", u"&Retry", u"&Ignore"},
         IDRETRY,
         IDRETRY,
         0},
        {"retry cancel",
         MB_RETRYCANCEL | MB_ICONWARNING,
         {u"&Retry", u"Cancel"},
         IDRETRY,
         IDRETRY,
         IDCANCEL},
        {"a default past the last button", MB_OK | MB_DEFBUTTON3, {u"OK"}, IDOK, IDOK, IDOK},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each row runs once with Enter alone and once with Escape first, with a new owner each
        // time so that no enabled state carries over.
        for (const bool escape : {false, true}) {
            Wnd owner;
            ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       RECT{0, 0, 300, 200}, nullptr, 0));
            std::vector<std::u16string> shown;
            // Starts as the opposite of what is expected, so the check fails if the callback never
            // ran.
            bool ownerEnabled = true;
            bool hasIcon = false;
            int focused = 0;
            DialogDriver driver([&](HWND box, int) -> std::optional<int> {
                // The ids and their order come from MessageBoxButtons, but the captions are read
                // from the open box, so the comparison covers both.
                for (const auto& button : dialogs::MessageBoxButtons(testCase.type)) {
                    shown.push_back(ItemText(box, button.id));
                }
                ownerEnabled = IsWindowEnabled(owner.GetSafeHwnd()) != FALSE;
                // The control is looked up first, because a box without an icon need not have one.
                hasIcon = GetDlgItem(box, MessageBoxDialog::kIconId) != nullptr &&
                          SendMessageW(GetDlgItem(box, MessageBoxDialog::kIconId), STM_GETICON, 0,
                                       0) != 0;
                focused = static_cast<int>(GetWindowLongPtrW(GetFocus(), GWLP_ID));
                if (escape) {
                    PressKey(VK_ESCAPE);
                }
                // Sent in both passes. A yes/no box ignores Escape, so this Enter ends it with
                // IDYES; with OK and Cancel, Escape has already chosen IDCANCEL.
                PressKey(VK_RETURN);
                return std::nullopt;
            });
            const int result = MessageBoxW(owner.GetSafeHwnd(), u"Save the changes to the session?",
                                           u"Ondrel", testCase.type);
            EXPECT_EQ(shown, testCase.buttons);
            EXPECT_FALSE(ownerEnabled);
            // Closing the box must give the owner back its input, or its window would stay dead to
            // the user.
            EXPECT_TRUE(IsWindowEnabled(owner.GetSafeHwnd()));
            EXPECT_EQ(hasIcon, (testCase.type & MB_ICONMASK) != 0);
            EXPECT_EQ(focused, testCase.focused);
            EXPECT_EQ(result,
                      escape && testCase.onEscape != 0 ? testCase.onEscape : testCase.onEnter)
                << (escape ? "Escape" : "Enter");
            owner.DestroyWindow();
        }
    }
}

TEST(MessageBoxDialogTest, ALongTextWrapsAndGrowsTheBox) {
    RECT small{};
    RECT large{};
    for (RECT* size : {&small, &large}) {
        DialogDriver driver([&](HWND box, int) -> std::optional<int> {
            GetClientRect(box, size);
            return IDOK;
        });
        // The long text is 400 characters with the one at index 100 turned into a space: a word of
        // 100 and a word of 299. The box has to grow in both directions against "Done.".
        const std::u16string text =
            size == &small ? u"Done." : std::u16string(400, u'x').replace(100, 1, u" ");
        EXPECT_EQ(MessageBoxW(nullptr, text.c_str(), u"", MB_OK), IDOK);
    }
    EXPECT_GT(large.bottom, small.bottom);
    EXPECT_GT(large.right, small.right);
}

// A name of thousands of characters without a space (a received file's, say) wraps like
// any text, and no box grows past the work area of its monitor.
TEST(MessageBoxDialogTest, NoBoxOutgrowsTheWorkAreaOfItsMonitor) {
    std::u16string manyLines;
    for (int line = 0; line < 300; ++line) {
        manyLines += u"A line of the report.\n";
    }
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"one long word", std::u16string(4000, u'n')},
        {"a long word among short ones",
         u"Cannot receive \"" + std::u16string(4000, u'n') + u"\": the name is too long."},
        {"more lines than the screen holds", manyLines},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RECT box{};
        RECT client{};
        RECT text{};
        RECT work{};
        std::u16string shown;
        DialogDriver driver([&](HWND dialog, int) -> std::optional<int> {
            GetWindowRect(dialog, &box);
            GetClientRect(dialog, &client);
            const HWND item = GetDlgItem(dialog, MessageBoxDialog::kTextId);
            GetWindowRect(item, &text);
            // A RECT is laid out as two POINTs, left/top and right/bottom, so two calls turn the
            // screen rectangle into client coordinates.
            ScreenToClient(dialog, reinterpret_cast<POINT*>(&text.left));
            ScreenToClient(dialog, reinterpret_cast<POINT*>(&text.right));
            shown = ItemText(dialog, MessageBoxDialog::kTextId);
            // The structure's size has to be filled in before GetMonitorInfoW is called, or the
            // call fails and the work area stays empty.
            MONITORINFO monitor{sizeof(MONITORINFO), {}, {}, 0};
            GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
            work = monitor.rcWork;
            return IDOK;
        });
        EXPECT_EQ(MessageBoxW(nullptr, testCase.text.c_str(), u"Ondrel", MB_OK | MB_ICONERROR),
                  IDOK);
        // The box and the work area are both in screen coordinates. The text is compared with the
        // client area instead, whose origin is 0,0, so right and bottom are its width and height.
        EXPECT_GE(box.left, work.left);
        EXPECT_GE(box.top, work.top);
        EXPECT_LE(box.right, work.right);
        EXPECT_LE(box.bottom, work.bottom);
        EXPECT_LE(text.right, client.right);
        EXPECT_LE(text.bottom, client.bottom);
        // Every character of the text is still there, only broken into lines.
        const auto withoutLineFeeds = [](std::u16string text) {
            // Applied to both sides, since the report has line feeds of its own besides those that
            // wrapping adds. Spaces are kept, so a wrap that replaced a space with a line feed
            // would fail.
            text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
            return text;
        };
        EXPECT_EQ(withoutLineFeeds(shown), withoutLineFeeds(testCase.text));
    }
}

TEST(MessageBoxDialogTest, TheResponderStillAnswersFirst) {
    int offered = 0;
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        ++offered;
        return IDOK;
    });
    // The responder says IDNO and the driver would say IDOK, so the result tells which of them
    // answered. The count of zero shows that the driver was not asked at all.
    SetModalResponder([](const ModalPrompt&) -> std::optional<int> { return IDNO; });
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_YESNO), IDNO);
    EXPECT_EQ(offered, 0);
}

}  // namespace
}  // namespace platform
