// Where a key goes before it is dispatched, as one table: the message, the key and its
// data, the modifiers held, Emacs mode, the connection, an SFTP tab, CUA keys and the code
// the key map gives the key's index, against the route, the index looked up and the
// command posted.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/window/virtual_keys.h"
#include "platform/window/window_messages.h"
#include "terminal/view/key_decision.h"

namespace {

// A key map with one mapped index.
class OneKeyKeymap final : public IKeymap {
public:
    OneKeyKeymap(int index, int code) : index_(index), code_(code) {}
    int GetKeyCode(int keyIndex) const override { return keyIndex == index_ ? code_ : 0; }
    std::u16string GetKeyValue(int) const override { return {}; }
    void SetKeyCode(int, int) override {}
    void SetKeyValue(int, std::u16string_view) override {}

private:
    int index_;
    int code_;
};

constexpr platform::UINT kDown = platform::WM_KEYDOWN;
constexpr platform::UINT kSysDown = platform::WM_SYSKEYDOWN;
constexpr platform::UINT kSysUp = platform::WM_SYSKEYUP;
constexpr platform::LPARAM kPlain = 0x00010001;
constexpr platform::LPARAM kKeypadPlus = 0x014E0001;  // scan 0x4E, extended
constexpr int kF6 = 0x75;

struct KeyCase {
    const char* what;
    platform::UINT message;
    int key;
    platform::LPARAM data;
    bool ctrl, shift, alt;
    bool emacs, connected, sftp, cua;
    int mappedIndex;  // the index the key map maps (-1: none)
    int code;         // ... to this code
    KeyRoute route;
    int index;  // the index looked up (-1: none)
    platform::UINT command;
};

constexpr int kSend = IKeymap::kFunctionSend;
constexpr int kRun = IKeymap::kFunctionRun;
using R = KeyRoute;

const KeyCase kCases[] = {
    // A mapped key goes to the terminal, whatever its code.
    {"mapped SEND", kDown, 'D', kPlain, true, false, false, false, true, false, false, 0x244, kSend,
     R::Deliver, 0x244, 0},
    {"mapped function", kDown, 'D', kPlain, true, false, false, false, true, false, false, 0x244,
     kRun, R::Deliver, 0x244, 0},
    // CUA keys mapped to SEND leave to the accelerators; other SEND keys stay delivered.
    {"CUA Ctrl+C", kDown, 'C', kPlain, true, false, false, false, true, false, true, 0x243, kSend,
     R::Framework, 0x243, 0},
    {"CUA Ctrl+V", kDown, 'V', kPlain, true, false, false, false, true, false, true, 0x256, kSend,
     R::Framework, 0x256, 0},
    {"CUA Ctrl+D", kDown, 'D', kPlain, true, false, false, false, true, false, true, 0x244, kSend,
     R::Deliver, 0x244, 0},
    {"Ctrl+C without CUA", kDown, 'C', kPlain, true, false, false, false, true, false, false, 0x243,
     kSend, R::Deliver, 0x243, 0},
    {"CUA Ctrl+C as a function", kDown, 'C', kPlain, true, false, false, false, true, false, true,
     0x243, kRun, R::Deliver, 0x243, 0},
    // The rewrites: Ctrl+Break as Ctrl+Pause, Alt+F6 as a plain key down, the keypad plus.
    {"Ctrl+Break", kDown, platform::VK_CANCEL, 0x01460001, true, false, false, false, true, false,
     false, 0x213, 4, R::Deliver, 0x213, 0},
    {"Alt+F6", kSysDown, kF6, kPlain, false, false, true, false, true, false, false, 0x875, 4,
     R::Deliver, 0x875, 0},
    {"keypad plus", kDown, 0xFF, kKeypadPlus, false, false, false, false, true, false, false, 0x16B,
     4, R::Deliver, 0x16B, 0},
    // Unmapped keys: Alt alone posts the built-in shortcuts.
    {"Alt+G", kSysDown, 'G', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x847, 32973},
    {"Alt+C", kSysDown, 'C', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x843, 32816},
    {"Alt+N", kSysDown, 'N', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x84E, 32816},
    {"Alt+Q", kSysDown, 'Q', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x851, 32897},
    {"Alt+B", kSysDown, 'B', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x842, 32949},
    {"Alt+P", kSysDown, 'P', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x850, 32950},
    {"Alt+1", kSysDown, '1', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x831, 59000},
    {"Alt+9", kSysDown, '9', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x839, 59008},
    {"Alt+0", kSysDown, '0', kPlain, false, false, true, false, true, false, false, -1, 0, R::Post,
     0x830, 59009},
    {"Alt+X", kSysDown, 'X', kPlain, false, false, true, false, true, false, false, -1, 0,
     R::Framework, 0x858, 0},
    {"Ctrl+Alt+G", kSysDown, 'G', kPlain, true, false, true, false, true, false, false, -1, 0,
     R::Framework, 0xA47, 0},
    {"Shift+Alt+G", kSysDown, 'G', kPlain, false, true, true, false, true, false, false, -1, 0,
     R::Framework, 0xC47, 0},
    {"unmapped plain key", kDown, 'A', kPlain, false, false, false, false, true, false, false, -1,
     0, R::Framework, 0x41, 0},
    // Emacs mode: unmapped Alt keys go to the terminal, except Alt+F4 and Alt+Tab.
    {"Emacs Alt+X", kSysDown, 'X', kPlain, false, false, true, true, true, false, false, -1, 0,
     R::Deliver, 0x858, 0},
    {"Emacs Alt+G", kSysDown, 'G', kPlain, false, false, true, true, true, false, false, -1, 0,
     R::Deliver, 0x847, 0},
    {"Emacs Alt+F4", kSysDown, platform::VK_F4, kPlain, false, false, true, true, true, false,
     false, -1, 0, R::Framework, 0x873, 0},
    {"Emacs Alt+Tab", kSysDown, platform::VK_TAB, kPlain, false, false, true, true, true, false,
     false, -1, 0, R::Framework, 0x809, 0},
    {"Emacs plain key", kDown, 'A', kPlain, false, false, false, true, true, false, false, -1, 0,
     R::Framework, 0x41, 0},
    {"Emacs Alt released", kSysUp, platform::VK_MENU, kPlain, false, false, false, true, true,
     false, false, -1, 0, R::Consume, -1, 0},
    // Emacs mode off line: everything to the framework, even mapped keys.
    {"Emacs offline mapped", kDown, 'D', kPlain, true, false, false, true, false, false, false,
     0x244, kSend, R::Framework, -1, 0},
    // An SFTP tab ignores Emacs mode for the terminal, and posts no shortcut under it.
    {"SFTP Emacs Alt+X", kSysDown, 'X', kPlain, false, false, true, true, true, true, false, -1, 0,
     R::Framework, 0x858, 0},
    {"SFTP Emacs Alt+G", kSysDown, 'G', kPlain, false, false, true, true, true, true, false, -1, 0,
     R::Framework, 0x847, 0},
    {"SFTP Emacs offline mapped", kDown, 'D', kPlain, true, false, false, true, false, true, false,
     0x244, kSend, R::Deliver, 0x244, 0},
    {"SFTP Emacs Alt released", kSysUp, platform::VK_MENU, kPlain, false, false, false, true, true,
     true, false, -1, 0, R::Framework, -1, 0},
    // Other messages and Alt itself are the framework's.
    {"key up", platform::WM_KEYUP, 'D', kPlain, true, false, false, false, true, false, false,
     0x244, kSend, R::Framework, -1, 0},
    {"Alt pressed", kSysDown, platform::VK_MENU, kPlain, false, false, true, false, true, false,
     false, -1, 0, R::Framework, -1, 0},
    {"character", platform::WM_CHAR, 'd', kPlain, false, false, false, false, true, false, false,
     -1, 0, R::Framework, -1, 0},
};

TEST(KeyDecisionTest, EveryKeyTakesTheRouteOfItsRow) {
    for (const KeyCase& row : kCases) {
        SCOPED_TRACE(row.what);
        KeyContext context;
        context.ctrl = row.ctrl;
        context.shift = row.shift;
        context.alt = row.alt;
        context.emacsMode = row.emacs;
        context.connected = row.connected;
        context.sftpTab = row.sftp;
        context.cuaCopyPaste = row.cua;
        context.altSelectsMenu = false;
        const OneKeyKeymap keymap(row.mappedIndex, row.code);
        const KeyDecision decision = DecideKey(row.message, row.key, row.data, context, keymap);
        EXPECT_EQ(decision.route, row.route);
        EXPECT_EQ(decision.entry.keyIndex, row.index);
        EXPECT_EQ(decision.command, row.command);
    }
}

TEST(KeyDecisionTest, RewrittenKeysAreDeliveredAsTheirRewrittenMessage) {
    KeyContext context;
    context.connected = true;
    context.ctrl = true;
    const KeyDecision brk =
        DecideKey(kDown, platform::VK_CANCEL, 0x01460001, context, OneKeyKeymap(0x213, 4));
    EXPECT_EQ(brk.virtualKey, platform::VK_PAUSE);
    EXPECT_EQ(brk.keyData, kPauseKeyData);

    context.ctrl = false;
    context.alt = true;
    const KeyDecision f6 = DecideKey(kSysDown, kF6, kPlain, context, OneKeyKeymap(0x875, 4));
    EXPECT_EQ(f6.message, platform::WM_KEYDOWN);
}

TEST(KeyDecisionTest, ReleasingAltOpensTheMenuInEmacsModeWhenAltSelectsIt) {
    KeyContext context;
    context.connected = true;
    context.emacsMode = true;
    context.altSelectsMenu = true;
    EXPECT_EQ(DecideKey(kSysUp, platform::VK_MENU, kPlain, context, OneKeyKeymap(-1, 0)).route,
              KeyRoute::Framework);
}

}  // namespace
