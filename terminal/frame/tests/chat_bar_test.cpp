// The chat window in a frame, typed into with injected keys, against a recording window
// whose tabs keep real chat histories: sending to the active tab and to all tabs (locked
// tabs left out), a refused line kept, recalling lines with Up and Down, the history's
// limit, function keys typed from the key map, the focus keys and the context menu with
// and without the administrator's policy.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "dialog_responder.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/controls/edit.h"
#include "platform/framework/app_state.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/framework/win_thread.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/threads.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/chat/chat_dialog_bar.h"
#include "terminal/frame/chat/chat_host.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/window/chat_history.h"

using namespace platform;

namespace {

// A window of tabs whose sessions write down what they are sent; a tab may be locked or
// still busy with earlier text.
class RecordingChatWindow : public IChatHost {
public:
    // The two flags differ in effect: a locked tab is passed over when sending to all tabs, while
    // a busy one is tried and refuses the text.
    struct Tab {
        bool locked = false;
        bool busy = false;
        ChatHistory history;
    };

    // The parentheses choose the vector's count constructor, giving that many default tabs,
    // neither locked nor busy.
    explicit RecordingChatWindow(int tabs) : tabs(static_cast<std::size_t>(tabs)) {}

    int GetChatTabCount() override { return static_cast<int>(tabs.size()); }
    int GetActiveChatTab() override { return active; }
    bool IsChatTabOpen(int tab) override { return !tabs.at(static_cast<std::size_t>(tab)).locked; }
    // A refusal leaves no entry in the record. Accepted text is noted with its tab, so "ls -l" and
    // a line end sent to tab 1 become "1: ls -l\r\n".
    bool StartChatSend(int tab, std::u16string_view text) override {
        if (tabs.at(static_cast<std::size_t>(tab)).busy) {
            return false;
        }
        sent.push_back(std::to_string(tab) + ": " + FrameText(std::u16string(text)));
        return true;
    }
    void AddChatHistory(int tab, std::u16string_view text) override {
        At(tab).Add(text, Maximum());
    }
    bool GetOlderChatHistory(int tab, std::u16string& text) override {
        return At(tab).GetOlder(text, Maximum());
    }
    bool GetNewerChatHistory(int tab, std::u16string& text) override {
        return At(tab).GetNewer(text, Maximum());
    }
    bool IsChatHistoryReset(int tab) override { return At(tab).IsReset(); }
    // The key code includes the modifier bits, so F2 and Ctrl+F2 are separate entries. For a key
    // without an entry, text is left untouched.
    bool GetMappedKeyText(int keyCode, std::u16string& text) override {
        const auto found = keys.find(keyCode);
        if (found == keys.end()) {
            return false;
        }
        text = found->second;
        return true;
    }
    void SetFocusToSessionOrChat() override { ++focusSwitches; }
    void OnChatEditLostFocus(HWND) override {}
    void HideMousePointer() override { ++pointerHides; }

    std::vector<Tab> tabs;
    int active = 0;
    std::vector<std::string> sent;
    std::map<int, std::u16string> keys;
    int focusSwitches = 0;
    int pointerHides = 0;

private:
    ChatHistory& At(int tab) { return tabs.at(static_cast<std::size_t>(tab)).history; }
    // Read from the configuration at each call, so a limit changed in the middle of a test applies
    // to the next history access.
    static int Maximum() { return GetGlobalConfig()->Get(opt::global::MaxChatWindowHistory); }
};

// Adds nothing to View; it gives the frame a class to create its view from.
class ChatHostView : public View {};

class ChatBarTest : public ConfigFolderTest {
protected:
    // The configuration folder comes first, then the reset of the global configuration, then the
    // windows; TearDown goes through these in reverse. The bar is created before the resize and
    // RecalcLayout, so that the layout includes it.
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        frame_ = new FrameWnd;
        CreateContext context{RuntimeClass::Of<ChatHostView>(), nullptr, nullptr};
        ASSERT_TRUE(frame_->LoadFrame(0, WS_OVERLAPPED | WS_VISIBLE, nullptr, &context));
        ASSERT_TRUE(bar_.Create(frame_, true));
        MoveWindow(frame_->GetSafeHwnd(), 0, 0, 640, 480, TRUE);
        frame_->RecalcLayout();
        // Injected keys go to the window with the focus, so the edit must have it before a test
        // presses one.
        bar_.FocusEdit();
        Pump();
    }
    void TearDown() override {
        frame_->DestroyWindow();  // the frame deletes itself
        // Empties the thread's queue, so that messages left from this frame do not reach the next
        // test.
        Pump();
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // Dispatches what is queued as a user-interface thread does, pre-translation first.
    static void Pump() {
        MSG message{};
        // Returns as soon as the queue is empty and does not wait for more. The characters
        // TranslateMessage posts for a key press are picked up by later rounds of the same loop.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            // A message taken by pre-translation is finished and must not be dispatched too, or
            // the key would act twice.
            if (!AfxPreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    // Presses a key with the modifiers held.
    static void Press(int key, std::initializer_list<int> modifiers = {}) {
        // The modifiers go down before the key and up after it. All of it is queued first and
        // handled in order by the one Pump at the end, so the key is processed with the modifiers
        // held.
        for (int modifier : modifiers) {
            InjectKeyInput(GetCurrentThreadId(), modifier, true);
        }
        InjectKeyInput(GetCurrentThreadId(), key, true);
        InjectKeyInput(GetCurrentThreadId(), key, false);
        for (int modifier : modifiers) {
            InjectKeyInput(GetCurrentThreadId(), modifier, false);
        }
        Pump();
    }
    // Sends the characters directly to the edit, past the queue and pre-translation. Keys that
    // need pre-translation or a key-down message, such as Enter and the arrows, go through Press.
    void Type(const std::u16string& text) {
        for (char16_t c : text) {
            SendMessageW(bar_.GetEditWindow(), WM_CHAR, c, 0);
        }
    }
    std::string Shown() const { return FrameText(WindowText(bar_.GetEditWindow())); }
    static void SetMaximum(int maximum) {
        GetGlobalConfig()->Set(opt::global::MaxChatWindowHistory, maximum);
    }

    // Declared before the bar because the bar is constructed with a reference to it.
    RecordingChatWindow window_{3};
    ChatDialogBar bar_{window_};
    FrameWnd* frame_ = nullptr;
    DialogResponder responder_;
};

TEST_F(ChatBarTest, EnterSendsTheLineToTheActiveTabAndKeepsItInItsHistory) {
    // Not the first tab, so that sending to tab 0 by default would be noticed.
    window_.active = 1;
    Type(u"ls -l");
    Press(VK_RETURN);
    EXPECT_EQ(Shown(), "");
    // An empty line sends a line end alone and adds nothing to the history.
    Press(VK_RETURN);
    EXPECT_EQ(window_.sent, (std::vector<std::string>{"1: ls -l\r\n", "1: \r\n"}));
    std::u16string newest;
    EXPECT_TRUE(window_.tabs[1].history.GetOlder(newest, 10));
    EXPECT_EQ(FrameText(newest), "ls -l");
    EXPECT_TRUE(window_.tabs[1].history.GetOlder(newest, 10));
    EXPECT_EQ(FrameText(newest), "ls -l");  // the only entry: the oldest stays
    // Tab 0 was not active, so the line must not have entered its history.
    EXPECT_TRUE(window_.tabs[0].history.IsReset());
}

TEST_F(ChatBarTest, AllTabsModeShowsItsMarkerAndSkipsLockedTabs) {
    window_.tabs[1].locked = true;
    Type(u"date");
    // Switched on from the context menu; the menu lists every item.
    std::vector<std::string> menus;
    // The context menu reaches the responder as a prompt whose text lists the items, one "id name"
    // per line; the id returned is the item chosen.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        menus.push_back(FrameText(prompt.text));
        return ID_CHAT_ALL_TABS;
    });
    SendMessageW(bar_.GetEditWindow(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(bar_.GetEditWindow()), 0);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0],
              "32965 Undo\n32966 Cut\n32967 Copy\n32968 Paste\n32969 Delete\n32970 Select "
              "All\n32971 Send Chat to All Tabs\n");
    EXPECT_EQ(Shown(), "<Send chat to all tabs>\r\ndate");
    // The marker has 23 characters and its line end 2, so the text starts at 25 and the caret
    // after "date" moves from 4 to 29.
    DWORD start = 0;
    SendMessageW(bar_.GetEditWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    EXPECT_EQ(start, 29u);  // the caret moved with the text
    Press(VK_RETURN);
    // Tab 1 is locked and left out, and the marker is not part of what is sent.
    EXPECT_EQ(window_.sent, (std::vector<std::string>{"0: date\r\n", "2: date\r\n"}));
    // Sending clears the typed line but keeps the mode, so the marker stays.
    EXPECT_EQ(Shown(), "<Send chat to all tabs>\r\n");
    EXPECT_TRUE(window_.tabs[1].history.IsReset());

    // Off again: the marker goes.
    Type(u"w");
    // The responder from above is still installed and picks the same item again, which now
    // switches the mode off.
    SendMessageW(bar_.GetEditWindow(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(bar_.GetEditWindow()), 0);
    EXPECT_EQ(Shown(), "w");
    EXPECT_FALSE(bar_.GetEdit().IsAllTabsMode());
}

TEST_F(ChatBarTest, ALineASessionRefusesStaysInTheChatWindow) {
    // Tab 0 is the active one, so the send is refused and the line has to stay: nothing recorded,
    // nothing added to the history.
    window_.tabs[0].busy = true;
    Type(u"make install");
    Press(VK_RETURN);
    EXPECT_TRUE(window_.sent.empty());
    EXPECT_EQ(Shown(), "make install");
    ASSERT_EQ(responder_.boxes.size(), 1u);
    // The message counts the refusing sessions, here the single active one.
    EXPECT_NE(responder_.boxes[0].find("1 session(s) are still sending earlier text"),
              std::string::npos);
    EXPECT_TRUE(window_.tabs[0].history.IsReset());
    // Once the session is free the same Enter sends it.
    window_.tabs[0].busy = false;
    // No retyping is needed, since the refused line is still in the edit.
    Press(VK_RETURN);
    EXPECT_EQ(window_.sent, (std::vector<std::string>{"0: make install\r\n"}));
}

TEST_F(ChatBarTest, UpAndDownRecallLinesAndBringBackThePartialLine) {
    for (const char16_t* line : {u"one", u"two"}) {
        Type(line);
        Press(VK_RETURN);
    }
    // Never sent, so it is not in the history; the chat must set it aside at the first Up and
    // restore it when Down goes past the newest entry.
    Type(u"par");
    Press(VK_UP);
    EXPECT_EQ(Shown(), "two");
    Press(VK_UP);
    EXPECT_EQ(Shown(), "one");
    Press(VK_UP);  // the oldest stays
    EXPECT_EQ(Shown(), "one");
    Press(VK_DOWN);
    EXPECT_EQ(Shown(), "two");
    Press(VK_DOWN);
    EXPECT_EQ(Shown(), "par");

    // Up recalls only from the first line, Down only on the last, and not over a selection.
    SetWindowTextW(bar_.GetEditWindow(), u"a\r\nb");
    // Position 4 is behind "b": "a" is at 0, the line end at 1 and 2, "b" at 3. The caret is thus
    // on the second line, where Up must not recall.
    SendMessageW(bar_.GetEditWindow(), EM_SETSEL, 4, 4);
    Press(VK_UP);
    EXPECT_EQ(Shown(), "a\r\nb");
    // Now on the first line, but with "a" selected, which is enough to stop the recall.
    SendMessageW(bar_.GetEditWindow(), EM_SETSEL, 0, 1);
    Press(VK_UP);
    EXPECT_EQ(Shown(), "a\r\nb");
}

TEST_F(ChatBarTest, InAllTabsModeUpRecallsFromTheLineBelowTheMarker) {
    Type(u"first");
    Press(VK_RETURN);
    // Set only after "first" was sent, so the line went to the active tab alone and not to all
    // three.
    bar_.GetEdit().SetAllTabsMode(true);
    SendMessageW(bar_.GetEditWindow(), EM_SETSEL, 0, 0);  // on the marker's line
    Press(VK_UP);
    EXPECT_EQ(Shown(), "<Send chat to all tabs>\r\n");
    // 25 is the first position below the marker, after its 23 characters and the line end; from
    // there Up recalls and leaves the marker in place.
    SendMessageW(bar_.GetEditWindow(), EM_SETSEL, 25, 25);
    Press(VK_UP);
    EXPECT_EQ(Shown(), "<Send chat to all tabs>\r\nfirst");
}

TEST_F(ChatBarTest, TheHistoryKeepsItsLimitAndAZeroLimitMakesUpInert) {
    // With room for two, sending "a", "b" and "c" leaves "b" and "c". Three presses of Up then
    // show "c", "b" and "b" again.
    SetMaximum(2);
    for (const char16_t* line : {u"a", u"b", u"c"}) {
        Type(line);
        Press(VK_RETURN);
    }
    Press(VK_UP);
    Press(VK_UP);
    Press(VK_UP);
    EXPECT_EQ(Shown(), "b");  // "a" was dropped, oldest first

    // Lines are stored already, but with a limit of zero Up must neither show them nor disturb
    // what is typed.
    SetMaximum(0);
    SetWindowTextW(bar_.GetEditWindow(), u"typed");
    Press(VK_UP);
    EXPECT_EQ(Shown(), "typed");
}

TEST_F(ChatBarTest, FunctionKeysTypeTheirMappedTextAndACarriageReturnSends) {
    // The mapped text holds a backslash followed by "r", not a carriage return; the chat has to
    // interpret the escape and treat it as Enter.
    window_.keys[VK_F1] = u"uptime\\r";
    // Ctrl is looked up as the bit 0x200 beside the key code. The two backslashes of the mapped
    // text are an escape for one.
    window_.keys[VK_F2 | 0x200] = u"\u00fcber \\\\";
    Press(VK_F2, {VK_CONTROL});
    EXPECT_EQ(Shown(), "\u00fcber \\");
    // Clears the text F2 typed, so that the line sent by F1 consists of its mapped text alone.
    SetWindowTextW(bar_.GetEditWindow(), u"");
    Press(VK_F1);
    EXPECT_EQ(window_.sent, (std::vector<std::string>{"0: uptime\r\n"}));
    Press(VK_F3);  // not mapped
    EXPECT_EQ(Shown(), "");
}

TEST_F(ChatBarTest, FocusKeysSwitchToTheSessionAndModifiersAloneAreSwallowed) {
    GetGlobalConfig()->Set(opt::global::HideMousePointerOnKeypress, 1);
    Press(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(window_.focusSwitches, 1);
    // Sent directly with no Alt key pressed, so the character alone must not switch the focus.
    SendMessageW(bar_.GetEditWindow(), WM_SYSCHAR, u'g', 0);
    EXPECT_EQ(window_.focusSwitches, 1);  // Alt is not down
    // Pumped before the character is sent, because SendMessageW passes the queue by and Alt would
    // otherwise not yet count as held.
    InjectKeyInput(GetCurrentThreadId(), VK_MENU, true);
    Pump();
    SendMessageW(bar_.GetEditWindow(), WM_SYSCHAR, u'G', 0);
    InjectKeyInput(GetCurrentThreadId(), VK_MENU, false);
    Pump();
    EXPECT_EQ(window_.focusSwitches, 2);
    // Ctrl+Shift+Tab and the plain keys hide the pointer; Shift, Ctrl and Alt alone do not.
    const int hides = window_.pointerHides;
    Press(VK_SHIFT);
    EXPECT_EQ(window_.pointerHides, hides);
    // Typed characters arrive here without a key-down and do not hide the pointer; the one step up
    // comes from the Left key.
    Type(u"x");
    Press(VK_LEFT);
    EXPECT_EQ(window_.pointerHides, hides + 1);
    GetGlobalConfig()->Set(opt::global::HideMousePointerOnKeypress, 0);
    Press(VK_LEFT);
    EXPECT_EQ(window_.pointerHides, hides + 1);
}

TEST_F(ChatBarTest, ThePolicyTakesAllTabsModeOutOfTheMenu) {
    const PrivateRegistry registry;
    // A value of zero for the policy forbids the mode. It is written before the menu opens, so the
    // menu is built with it in force.
    ASSERT_TRUE(registry.WriteHiveFile(HKEY_CURRENT_USER,
                                       "ONDREL REGISTRY 1\n[Software\\Policies\\Yorlith]\n"
                                       "\"Send Chat to All Tabs\"=dword:00000000\n"));
    std::vector<std::string> menus;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        menus.push_back(FrameText(prompt.text));
        // Choosing another item shows that the rest of the menu still works; the selection checked
        // below is its result.
        return ID_CHAT_SELECT_ALL;
    });
    Type(u"abc");
    SendMessageW(bar_.GetEditWindow(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(bar_.GetEditWindow()), 0);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].find("32971"), std::string::npos);
    // Start values that differ from the expected 0 and 3, so a message that wrote nothing would
    // fail the test.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(bar_.GetEditWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
}

TEST_F(ChatBarTest, TheEditFillsTheBarAndTheEditCommandsNeedTheFocus) {
    RECT bar{};
    RECT edit{};
    GetClientRect(bar_.GetSafeHwnd(), &bar);
    GetWindowRect(bar_.GetEditWindow(), &edit);
    // The edit's rectangle is in screen coordinates, so only its width and height can be compared.
    // A client rectangle starts at zero, which makes its right and bottom the bar's size.
    EXPECT_EQ(edit.right - edit.left, bar.right);
    EXPECT_EQ(edit.bottom - edit.top, bar.bottom);
    EXPECT_EQ(SendMessageW(bar_.GetEditWindow(), EM_GETLIMITTEXT, 0, 0) > 30000, true);

    // Copy needs selected text as well as the focus. With everything selected, moving the focus to
    // the frame is the only change between the two checks.
    Type(u"abc");
    bar_.OnSelectAll();
    CmdUI copy(57634);
    bar_.OnUpdateEditCopy(copy);
    EXPECT_TRUE(copy.enabled);
    SetFocus(frame_->GetSafeHwnd());
    bar_.OnUpdateEditCopy(copy);
    EXPECT_FALSE(copy.enabled);
}

TEST(ChatFocusTest, TheFlagIsSetWhenTheChatLosesTheFocusToAnythingButTheView) {
    // Made-up handles: the function only compares them, so no windows are needed.
    const auto edit = reinterpret_cast<HWND>(1);
    const auto view = reinterpret_cast<HWND>(2);
    const auto other = reinterpret_cast<HWND>(3);
    const struct {
        HWND losing;
        HWND gaining;
        HWND activeView;
        bool flag;
    } cases[] = {
        {edit, other, view, true},    {edit, nullptr, view, true}, {edit, view, view, false},
        {edit, view, nullptr, true},  {view, edit, view, false},   {other, view, view, false},
        {nullptr, view, view, false},
    };
    // The flag is expected just when the edit loses the focus to something other than the active
    // view. A null gaining window counts as elsewhere, and with no active view even the view's own
    // handle does.
    for (const auto& c : cases) {
        EXPECT_EQ(ChatFocusAfter(c.losing, c.gaining, edit, c.activeView), c.flag);
    }
}

}  // namespace
