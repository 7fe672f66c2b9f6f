// The hyperlink control: opening only allowed addresses, beeping on failure, copying the
// address, its colours, its notify style and its hand cursor.
#include <gtest/gtest.h>

#include "foundation_ui/static_url.h"
#include "platform/framework/clipboard.h"
#include "platform/framework/cursor.h"
#include "platform/framework/device_context.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/framework_resources.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/shell_execute.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_test_hooks.h"

namespace {

// Puts a YStaticURL on a plain child window and watches what it does to the outside: calls to the
// shell, beeps, the clipboard, a device context and the cursor. The fixture replaces the shell and
// the beep with handlers that record into opened_ and beeps_, so no program is started. Messages
// are sent either to the parent, as a control's notifications are, or straight to the control. A
// link is subclassed onto the one shared control and taken off again before the next link uses it.
constexpr platform::UINT kLinkId = 1398;

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WNDCLASSW windowClass{};
        // The class has no behaviour beyond the default procedure, so whatever the tests see comes
        // from the subclassing link.
        windowClass.lpfnWndProc = platform::DefWindowProcW;
        windowClass.lpszClassName = u"Link Test Static";
        platform::RegisterClassW(&windowClass);
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"about", platform::WS_OVERLAPPED,
                                     platform::RECT{0, 0, 200, 100}, nullptr, 0));
        // For a child window the menu argument carries the control id, which Click sends back in
        // its WM_COMMAND.
        control_ = platform::CreateWindowExW(
            0, u"Link Test Static", u"Web site", platform::WS_CHILD | platform::WS_VISIBLE, 0, 0,
            80, 10, parent_.GetSafeHwnd(),
            reinterpret_cast<platform::HMENU>(platform::UINT_PTR{kLinkId}), nullptr, nullptr);
        // Records the verb and the address as one string and returns what the test has set.
        // ShellExecute reports success with a value above 32, so the default of 42 is a success
        // and SE_ERR_FNF a failure.
        platform::SetShellExecuteHandler(
            [this](const std::u16string& verb, const std::u16string& file) -> platform::LONG_PTR {
                opened_.push_back(verb + u" " + file);
                return shellResult_;
            });
        platform::SetBeepHandler([this](platform::UINT type) { beeps_.push_back(type); });
    }
    void TearDown() override {
        // Both handlers capture this fixture, so they must be gone before it is destroyed.
        platform::SetShellExecuteHandler({});
        platform::SetBeepHandler({});
        parent_.DestroyWindow();
    }
    // Sends the parent the notification a static control with SS_NOTIFY gives when clicked; the
    // link has to get it from there.
    void Click() {
        parent_.SendMessage(platform::WM_COMMAND,
                            platform::MAKEWPARAM(kLinkId, platform::STN_CLICKED),
                            reinterpret_cast<platform::LPARAM>(control_));
    }

    platform::Wnd parent_;
    platform::HWND control_ = nullptr;
    platform::LONG_PTR shellResult_ = 42;
    std::vector<std::u16string> opened_;
    std::vector<platform::UINT> beeps_;
};

TEST_F(LinkFixture, AClickOpensOnlyAllowedAddressesAndAFailureBeeps) {
    const struct {
        const char16_t* url;
        platform::LONG_PTR shellResult;
        bool opened;
        bool beeped;
    } cases[] = {
        {u"https://example.org/support", 42, true, false},
        {u"HTTP://example.org", 42, true, false},
        {u"mailto:support@example.org", 42, true, false},
        {u"https://example.org", platform::SE_ERR_FNF, true, true},  // the shell failed
        {u"file:///etc/passwd", 42, false, true},
        {u"/usr/bin/xterm", 42, false, true},
        {u"https://", 42, false, true},
    };
    for (const auto& testCase : cases) {
        YStaticURL link(testCase.url, 0);
        ASSERT_TRUE(link.SubclassWindow(control_));
        shellResult_ = testCase.shellResult;
        Click();
        // The loop variable is a reference into the array, so the subtraction gives the number of
        // the failing case.
        EXPECT_EQ(opened_.size(), testCase.opened ? 1u : 0u) << &testCase - cases;
        if (testCase.opened) {
            EXPECT_EQ(opened_.front(), u"open " + std::u16string(testCase.url));
        }
        EXPECT_EQ(beeps_, testCase.beeped ? std::vector<platform::UINT>{platform::MB_ICONWARNING}
                                          : std::vector<platform::UINT>{})
            << &testCase - cases;
        // The records belong to the fixture, so a case would otherwise see the calls of the one
        // before it.
        opened_.clear();
        beeps_.clear();
        link.UnsubclassWindow();
    }
}

TEST_F(LinkFixture, TheMenuCommandsOpenAndCopyAndTheTextIsBlueOnNothing) {
    YStaticURL link(u"https://example.org/a b", 0);
    ASSERT_TRUE(link.SubclassWindow(control_));
    // The control was created without SS_NOTIFY, so the link must have added it. A static control
    // without that style sends no click notifications.
    EXPECT_NE(platform::GetWindowLongPtrW(control_, platform::GWL_STYLE) &
                  static_cast<platform::LONG_PTR>(platform::SS_NOTIFY),
              0);

    link.SendMessage(platform::WM_COMMAND, YStaticURL::kOpenCommand, 0);
    EXPECT_EQ(opened_, std::vector<std::u16string>{u"open https://example.org/a b"});
    // A known text beforehand proves that the copy command changed the clipboard.
    platform::SetClipboardText(u"before");
    link.SendMessage(platform::WM_COMMAND, YStaticURL::kCopyCommand, 0);
    EXPECT_EQ(platform::GetClipboardText(),
              std::optional<std::u16string>(u"https://example.org/a b"));

    platform::DeviceContext context;
    // Ties a handle to a local context, so that the colours set through the handle can be read
    // from its fields.
    platform::HDC dc = platform::BindDeviceContext(&context);
    // A control's parent is asked for its colours, so the message goes to the parent and the
    // link's answer comes back as the result. The null brush leaves the background unpainted.
    const platform::LRESULT brush =
        parent_.SendMessage(platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc),
                            reinterpret_cast<platform::LPARAM>(control_));
    EXPECT_EQ(brush,
              reinterpret_cast<platform::LRESULT>(platform::GetStockObject(platform::NULL_BRUSH)));
    // A COLORREF holds blue in its third byte: 0x00EE0000 is blue 238 with no red or green.
    EXPECT_EQ(context.textColor, 0x00EE0000u);
    EXPECT_EQ(context.backgroundMode, platform::TRANSPARENT);
    platform::UnbindDeviceContext(dc);
    link.UnsubclassWindow();
}

TEST_F(LinkFixture, ARightClickOrTheMenuKeyOffersOpenAndCopyShortcut) {
    YStaticURL link(u"https://example.org/help", 0);
    ASSERT_TRUE(link.SubclassWindow(control_));
    std::vector<platform::ModalPrompt> prompts;
    // The responder holds this by reference, so a case picks the menu command by assigning it
    // before the message is sent.
    int answer = 0;
    platform::ModalResponder previous =
        platform::SetModalResponder([&](const platform::ModalPrompt& prompt) {
            prompts.push_back(prompt);
            return std::optional<int>(answer);
        });
    const struct {
        const char* how;
        platform::UINT message;
        platform::WPARAM wParam;
        int answer;
    } cases[] = {
        {"a right click, then Copy Shortcut", platform::WM_RBUTTONUP, 0, YStaticURL::kCopyCommand},
        {"the menu key, then Open", platform::WM_KEYUP, platform::VK_APPS,
         YStaticURL::kOpenCommand},
    };
    platform::SetClipboardText(u"before");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.how);
        prompts.clear();
        answer = testCase.answer;
        platform::SendMessageW(control_, testCase.message, testCase.wParam,
                               platform::MAKELPARAM(5, 5));
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].kind, platform::ModalPrompt::Kind::PopupMenu);
        EXPECT_EQ(prompts[0].window, control_);
        // One line per menu item, its command id and then its caption.
        EXPECT_EQ(prompts[0].text, u"32800 Open\n32801 Copy Shortcut\n");
        platform::PumpUntilIdle();  // the command comes back to the control
    }
    // Checked after both cases: one copied and the other opened, and the single entry in opened_
    // shows that Copy Shortcut did not open anything.
    EXPECT_EQ(platform::GetClipboardText(),
              std::optional<std::u16string>(u"https://example.org/help"));
    EXPECT_EQ(opened_, std::vector<std::u16string>{u"open https://example.org/help"});
    platform::SetModalResponder(previous);
    link.UnsubclassWindow();
}

TEST_F(LinkFixture, OverItsTextTheLinkShowsTheHandCursorOfTheResources) {
    constexpr platform::WORD kOverText = 1;     // HTCLIENT
    constexpr platform::WORD kOverBorder = 18;  // HTBORDER
    const platform::HCURSOR hand =
        platform::LoadCursorW(nullptr, platform::MAKEINTRESOURCEW(AFX_IDC_HAND));
    // With a null hand the comparison below could not tell a shown cursor from none.
    ASSERT_NE(hand, nullptr);
    const struct {
        const char* name;
        platform::UINT cursorId;
        platform::WORD hitTest;
        bool shown;
    } cases[] = {
        {"over the text", AFX_IDC_HAND, kOverText, true},
        {"over the border", AFX_IDC_HAND, kOverBorder, false},
        {"no such cursor", 4711, kOverText, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Clears the hand a previous case may have left, so that a null cursor afterwards means
        // the link set none.
        platform::SetCursor(nullptr);
        YStaticURL link(u"https://example.org", testCase.cursorId);
        ASSERT_TRUE(link.SubclassWindow(control_));
        // The low word of the last argument is the hit-test code and the high word the mouse
        // message.
        const platform::LRESULT handled = platform::SendMessageW(
            control_, platform::WM_SETCURSOR, reinterpret_cast<platform::WPARAM>(control_),
            platform::MAKELPARAM(testCase.hitTest, platform::WM_MOUSEMOVE));
        // A nonzero result says the message was handled. Over the border, or when the cursor id
        // cannot be loaded, the link leaves it unhandled.
        EXPECT_EQ(handled != 0, testCase.shown);
        EXPECT_EQ(platform::GetCursor(), testCase.shown ? hand : nullptr);
        link.UnsubclassWindow();
    }
}

}  // namespace
