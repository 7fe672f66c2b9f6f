// WyseDispatcher: the Wyse 60's pages (ESC w, ESC -) and function-key programming (ESC z,
// ESC Z). Programmed keys change the session's run-time key map only.
#include <algorithm>
#include <string>

#include "platform/window/virtual_keys.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/wyse_dispatcher.h"

namespace {

using namespace control_bytes;

using namespace platform;

// Key indexes.
constexpr int kShift = IKeymap::kShift;
constexpr int kExtended = IKeymap::kExtended;

struct WyseKey {
    char identifier;
    int keyCode;
};

// The keys other than F1-F16 and Shift+F1-F16, by the identifier that names them.
constexpr WyseKey kWyseKeys[] = {
    {' ', VK_ESCAPE},
    {'%', kShift | VK_ESCAPE},
    {'!', VK_TAB},
    {'&', kShift | VK_TAB},
    {'"', VK_BACK},
    {'\'', kShift | VK_BACK},
    {'#', kExtended | VK_DELETE},
    {'(', kShift | kExtended | VK_DELETE},
    {'$', VK_RETURN},
    {')', kShift | VK_RETURN},
    {'*', kExtended | VK_HOME},
    {'/', kShift | kExtended | VK_HOME},
    {'+', kExtended | VK_UP},
    {'0', kShift | kExtended | VK_UP},
    {',', kExtended | VK_DOWN},
    {'1', kShift | kExtended | VK_DOWN},
    {'-', kExtended | VK_LEFT},
    {'2', kShift | kExtended | VK_LEFT},
    {'.', kExtended | VK_RIGHT},
    {'3', kShift | kExtended | VK_RIGHT},
    {'s', kExtended | VK_RETURN},
    {'4', kShift | kExtended | VK_RETURN},
    {'q', kExtended | VK_INSERT},
    {'p', kShift | kExtended | VK_INSERT},
    {'r', kExtended | VK_NEXT},
    {'w', kExtended | VK_PRIOR},
};

// The key code a Wyse key identifier names, or -1.
int WyseKeyCode(char identifier) {
    if (identifier >= '@' && identifier <= 'O') {
        return VK_F1 + (identifier - '@');
    }
    if (identifier >= '`' && identifier <= 'o') {
        return kShift | (VK_F1 + (identifier - '`'));
    }
    for (const WyseKey& key : kWyseKeys) {
        if (key.identifier == identifier) {
            return key.keyCode;
        }
    }
    return -1;
}

// The page a page byte names from the current page: a digit 0-7, 'B' the previous page,
// 'C' the next; -1 for any other byte (the model has eight pages, so 8 and 9 name none).
int PageOf(int x, int current) {
    if (x >= '0' && x < '0' + TERM_PAGE_COUNT) {
        return x - '0';
    }
    if (x == 'B') {
        return (current + TERM_PAGE_COUNT - 1) % TERM_PAGE_COUNT;
    }
    if (x == 'C') {
        return (current + 1) % TERM_PAGE_COUNT;
    }
    return -1;
}

}  // namespace

// ESC w p shows page p; ESC - p r c shows page p and addresses the cursor on it. Each page
// keeps its own rendition.
void WyseDispatcher::Page(std::string_view arguments) {
    const int page = PageOf(static_cast<unsigned char>(arguments[0]), screen_.GetCurrentPage());
    if (page < 0) {
        return;
    }
    SwitchPage(page);
    if (arguments.size() == 3) {
        screen_.SetCursorRow(static_cast<unsigned char>(arguments[1]) - kBias);
        screen_.SetCursorColumn(static_cast<unsigned char>(arguments[2]) - kBias, true);
    }
}

void WyseDispatcher::SwitchPage(int page) {
    const int current = screen_.GetCurrentPage();
    if (page == current) {
        return;
    }
    core_.FlushPending();
    pageRenditions_[static_cast<std::size_t>(current)] = state_.rendition;
    state_.rendition = pageRenditions_[static_cast<std::size_t>(page)];
    screen_.SwitchPage(page);
}

// ESC z text DEL programs a key; ESC z text CR is a key label, which is not kept; a text
// too long for a key is dropped. ESC Z x: '0', '1' and '2' program a key with the text up to
// DEL; '~' and one more byte, and other x, are ignored.
void WyseDispatcher::FunctionKey(std::string_view arguments) {
    if (arguments.back() == DEL) {
        ProgramKey(arguments.substr(0, arguments.size() - 1));
    }
}

void WyseDispatcher::EscapeZ(std::string_view arguments) {
    if (arguments[0] >= '0' && arguments[0] <= '2' && arguments.size() > 1) {
        FunctionKey(arguments.substr(1));
    }
}

// The first byte names the key; the rest is what it sends (nothing when it is empty). An
// unknown key changes nothing.
void WyseDispatcher::ProgramKey(std::string_view text) {
    if (text.empty()) {
        return;
    }
    const int keyCode = WyseKeyCode(text.front());
    if (keyCode < 0) {
        return;
    }
    IKeymap& keymap = session_.keymaps.GetRuntimeKeymap();
    const std::string_view value = text.substr(1);
    keymap.SetKeyCode(keyCode, value.empty() ? IKeymap::kFunctionNone : IKeymap::kFunctionSend);
    keymap.SetKeyValue(keyCode, KeymapTextFromBytes(value));
}
