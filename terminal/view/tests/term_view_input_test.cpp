// Keys and the mouse through the view's window, as the program's message loop hands them
// on: typed keys reach the shown session with their characters, each reading the session's
// key map once, the built-in Alt shortcuts reach the frame, and left and right pressed
// together act as the middle button, timed on the message clock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "linkdesk/config/global_config.h"
#include "platform/framework/clipboard.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/term_session.h"
#include "terminal/view/key_decision.h"
#include "terminal/view/tests/view_fixture.h"

namespace {

class TermViewInputTest : public ViewFixture {
protected:
    void Press(int key, bool extended = false) {
        platform::InjectKeyInput(platform::GetCurrentThreadId(), key, true, extended);
        platform::InjectKeyInput(platform::GetCurrentThreadId(), key, false, extended);
        Pump();
    }
    void Hold(int key, bool down) {
        platform::InjectKeyInput(platform::GetCurrentThreadId(), key, down);
        Pump();
    }
    void Mouse(platform::UINT message, int x, int y) {
        platform::InjectMouseInput(view_->GetSafeHwnd(), message, x, y);
    }
};

TEST_F(TermViewInputTest, ATypedKeyReachesTheShownSessionWithItsCharacter) {
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    platform::SetFocus(view_->GetSafeHwnd());
    Pump();
    Press('A');
    Press(platform::VK_RETURN);
    EXPECT_EQ(stream.written, "a\r");
}

// A key map that counts the reads of each of its entries.
class CountingKeymap final : public Keymap {
public:
    int GetKeyCode(int keyIndex) const override {
        ++codeReads[keyIndex];
        return Keymap::GetKeyCode(keyIndex);
    }
    std::u16string GetKeyValue(int keyIndex) const override {
        ++textReads[keyIndex];
        return Keymap::GetKeyValue(keyIndex);
    }

    mutable std::map<int, int> codeReads;
    mutable std::map<int, int> textReads;
};

struct KeyReadCase {
    const char* what;
    int key;
    bool ctrl;
    int keyIndex;
    std::string sent;
    int textReads;
};

TEST_F(TermViewInputTest, AKeyPressReadsTheKeyMapOnce) {
    // The view decides where the key goes by the key map; the session's key handling then
    // acts on the entry the view found instead of reading it again.
    const KeyReadCase cases[] = {
        {"a key mapped to a text", platform::VK_F2, false, 0x71, "f2", 1},
        {"a key mapped with Ctrl held", platform::VK_F2, true, 0x271, "ctrl-f2", 1},
        {"an unmapped letter", 'A', false, 0x41, "a", 0},
        {"print screen, which acts at its key-up", platform::VK_SNAPSHOT, false, 0x2C, "ps", 1},
    };
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    auto owned = std::make_unique<CountingKeymap>();
    CountingKeymap& keymap = *owned;
    keymap.SetKeyCode(0x71, IKeymap::kFunctionSend);
    keymap.SetKeyValue(0x71, u"f2");
    keymap.SetKeyCode(0x271, IKeymap::kFunctionSend);
    keymap.SetKeyValue(0x271, u"ctrl-f2");
    keymap.SetKeyCode(0x2C, IKeymap::kFunctionSend);
    keymap.SetKeyValue(0x2C, u"ps");
    session_->Keymaps().SetEmulationKeymap(std::move(owned));
    platform::SetFocus(view_->GetSafeHwnd());
    Pump();
    for (const KeyReadCase& row : cases) {
        SCOPED_TRACE(row.what);
        stream.written.clear();
        keymap.codeReads.clear();
        keymap.textReads.clear();
        if (row.ctrl) {
            Hold(platform::VK_CONTROL, true);
        }
        Press(row.key);
        if (row.ctrl) {
            Hold(platform::VK_CONTROL, false);
        }
        EXPECT_EQ(stream.written, row.sent);
        EXPECT_EQ(keymap.codeReads[row.keyIndex], 1);
        EXPECT_EQ(keymap.textReads[row.keyIndex], row.textReads);
    }
}

TEST_F(TermViewInputTest, AltAloneWithAnUnmappedKeyPostsItsShortcutToTheFrame) {
    OpenView(document_);
    ShowNewSession();
    platform::SetFocus(view_->GetSafeHwnd());
    Pump();
    Hold(platform::VK_MENU, true);
    Press('G');
    Hold(platform::VK_CONTROL, true);
    Press('G');
    Hold(platform::VK_CONTROL, false);
    Hold(platform::VK_MENU, false);
    EXPECT_EQ(frame_->commands, std::vector<platform::UINT>{IDM_FRAME_EDIT_GO_TO_CHAT});
}

struct ChordCase {
    const char* what;
    platform::UINT first;
    platform::UINT second;
    platform::ULONGLONG gap;
    // The first button is let go before the second goes down.
    bool firstLetGo;
    bool pasted;
};

TEST_F(TermViewInputTest, LeftAndRightPressedTogetherActAsTheMiddleButton) {
    const ChordCase cases[] = {
        {"left then right within the chord time", platform::WM_LBUTTONDOWN,
         platform::WM_RBUTTONDOWN, 100, false, true},
        {"right then left within the chord time", platform::WM_RBUTTONDOWN,
         platform::WM_LBUTTONDOWN, 150, false, true},
        {"left then right too late", platform::WM_LBUTTONDOWN, platform::WM_RBUTTONDOWN, 151, false,
         false},
        // A click ends the wait for the other button: the two were never held together.
        {"left clicked, then right within the chord time", platform::WM_LBUTTONDOWN,
         platform::WM_RBUTTONDOWN, 20, true, false},
        {"right clicked, then left within the chord time", platform::WM_RBUTTONDOWN,
         platform::WM_LBUTTONDOWN, 20, true, false},
    };
    platform::VirtualClock clock;
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    // The middle button pastes; the right one alone does not.
    GetGlobalConfig()->Set(opt::global::PasteOnMiddleButton, 1);
    GetGlobalConfig()->Set(opt::global::PasteOnRightButton, 0);
    GetGlobalConfig()->Set(opt::global::RightClickPopupShown, true);
    ASSERT_TRUE(platform::SetClipboardText(u"chord"));
    for (const ChordCase& row : cases) {
        SCOPED_TRACE(row.what);
        stream.written.clear();
        clock.Advance(1000);
        Mouse(row.first, 40, 40);
        if (row.firstLetGo) {
            Mouse(row.first == platform::WM_LBUTTONDOWN ? platform::WM_LBUTTONUP
                                                        : platform::WM_RBUTTONUP,
                  40, 40);
        }
        clock.Advance(row.gap);
        Mouse(row.second, 40, 40);
        Pump();
        Mouse(platform::WM_LBUTTONUP, 40, 40);
        Mouse(platform::WM_RBUTTONUP, 40, 40);
        Pump();
        Idle();
        EXPECT_EQ(stream.written, row.pasted ? "chord" : "");
    }
}

}  // namespace
