// Keymap: the key map model and its built-in default map.
#include "terminal/emulation/keymap.h"

#include "platform/window/virtual_keys.h"

namespace {

using namespace platform;

// The digit keys are their characters.
constexpr int VK_0 = '0';
constexpr int VK_2 = '2';
constexpr int VK_6 = '6';

// Key-function codes of the default map.
constexpr int SEND = 1;
constexpr int SB_LINE_UP = 5;
constexpr int SB_LINE_DOWN = 6;
constexpr int SB_PAGE_UP = 7;
constexpr int SB_PAGE_DOWN = 8;
constexpr int SB_END = 12;
constexpr int MENU_TOGGLE_FULL_SCREEN = 55;
constexpr int MENU_TAB_NEXT = 67;
constexpr int MENU_TAB_PREV = 68;
constexpr int MENU_TAB_CLOSE = 69;
constexpr int MENU_TAB_1 = 71;
constexpr int MENU_TAB_10 = 80;
constexpr int TN_BREAK = 109;
// These five codes repeat values of VtKeyFunction in key_sequences.h and must stay equal to them,
// since MakeKeySequence picks the bytes by number.
constexpr int VT_PF1 = 119;
constexpr int VT_CURSOR_UP = 137;
constexpr int VT_CURSOR_DOWN = 138;
constexpr int VT_CURSOR_LEFT = 139;
constexpr int VT_CURSOR_RIGHT = 140;

// A key index is a virtual key combined by OR with these modifier bits, so each combination of
// modifiers has its own slot.
constexpr int N = 0;
constexpr int E = Keymap::kExtended;
constexpr int C = Keymap::kCtrl;
constexpr int S = Keymap::kShift;
constexpr int A = Keymap::kAlt;

// A key and its function, or (with code SEND) the text it sends in escape notation.
struct DefaultKey {
    int keyIndex;
    int code;
    const char* text;
};

// The plain and the extended index of a key are separate slots, so the paging, cursor and delete
// keys are listed once for each. F1 to F4 take consecutive codes from VT_PF1.
constexpr DefaultKey kDefaultKeys[] = {
    {N | VK_BACK, SEND, "\\010"},
    {N | VK_PRIOR, SB_PAGE_UP, nullptr},
    {N | VK_NEXT, SB_PAGE_DOWN, nullptr},
    {N | VK_END, SB_END, nullptr},
    {N | VK_LEFT, VT_CURSOR_LEFT, nullptr},
    {N | VK_UP, VT_CURSOR_UP, nullptr},
    {N | VK_RIGHT, VT_CURSOR_RIGHT, nullptr},
    {N | VK_DOWN, VT_CURSOR_DOWN, nullptr},
    {N | VK_DELETE, SEND, "\\177"},
    {N | VK_F1, VT_PF1, nullptr},
    {N | (VK_F1 + 1), VT_PF1 + 1, nullptr},
    {N | (VK_F1 + 2), VT_PF1 + 2, nullptr},
    {N | (VK_F1 + 3), VT_PF1 + 3, nullptr},
    {E | VK_PRIOR, SB_PAGE_UP, nullptr},
    {E | VK_NEXT, SB_PAGE_DOWN, nullptr},
    {E | VK_END, SB_END, nullptr},
    {E | VK_LEFT, VT_CURSOR_LEFT, nullptr},
    {E | VK_UP, VT_CURSOR_UP, nullptr},
    {E | VK_RIGHT, VT_CURSOR_RIGHT, nullptr},
    {E | VK_DOWN, VT_CURSOR_DOWN, nullptr},
    {E | VK_DELETE, SEND, "\\177"},
    {C | VK_BACK, SEND, "\\177"},
    {C | VK_TAB, MENU_TAB_NEXT, nullptr},
    {C | VK_PAUSE, TN_BREAK, nullptr},
    {C | VK_SPACE, SEND, "\\000"},
    {C | VK_PRIOR, SB_LINE_UP, nullptr},
    {C | VK_NEXT, SB_LINE_DOWN, nullptr},
    {C | VK_2, SEND, "\\000"},
    {C | VK_6, SEND, "\\036"},
    {C | (VK_F1 + 3), MENU_TAB_CLOSE, nullptr},
    {C | VK_OEM_2, SEND, "\\037"},
    {C | VK_OEM_5, SEND, "\\034"},
    {C | E | VK_PRIOR, SB_LINE_UP, nullptr},
    {C | E | VK_NEXT, SB_LINE_DOWN, nullptr},
    {S | VK_BACK, SEND, "\\010"},
    {S | VK_DELETE, SEND, "\\177"},
    {S | E | VK_DELETE, SEND, "\\177"},
    {C | S | VK_TAB, MENU_TAB_PREV, nullptr},
    {C | S | VK_2, SEND, "\\000"},
    {C | S | VK_6, SEND, "\\036"},
    {C | S | VK_OEM_MINUS, SEND, "\\037"},
    {C | S | VK_OEM_2, SEND, "\\037"},
    {A | VK_RETURN, MENU_TOGGLE_FULL_SCREEN, nullptr},
    {A | VK_0, MENU_TAB_10, nullptr},
};

// A static string, because GetKeyValue returns a reference that must outlive the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

Keymap::Keymap() = default;

// The parent is owned through a unique_ptr and is not copied: the copy holds only the keys set in
// the other map itself, and keys that map inherits are missing from it.
Keymap::Keymap(const Keymap& other) : codes_(other.codes_), values_(other.values_) {}

Keymap& Keymap::operator=(const Keymap& other) {
    // Without this test, assigning a map to itself would delete its parent below.
    if (this != &other) {
        codes_ = other.codes_;
        values_ = other.values_;
        // The target's former parent goes too, so that its keys do not show through the assigned
        // ones.
        parent_.reset();
    }
    return *this;
}

Keymap::~Keymap() = default;

// Code 0 means that the key is not set here, and the search goes on through the chain of parents.
// A map therefore cannot hide a parent's code by setting 0.
int Keymap::GetKeyCode(int keyIndex) const {
    if (!IsKeyIndex(keyIndex)) {
        return 0;
    }
    if (codes_[keyIndex] != 0 || parent_ == nullptr) {
        return codes_[keyIndex];
    }
    return parent_->GetKeyCode(keyIndex);
}

// The text is searched for apart from the code: a map that sets only a code for a key still
// returns the parent's text for it. The reference points into the map that holds the text and ends
// when that entry is erased.
const std::string& Keymap::GetKeyValue(int keyIndex) const {
    if (!IsKeyIndex(keyIndex)) {
        return EmptyText();
    }
    const auto found = values_.find(keyIndex);
    if (found != values_.end()) {
        return found->second;
    }
    return parent_ == nullptr ? EmptyText() : parent_->GetKeyValue(keyIndex);
}

void Keymap::SetKeyCode(int keyIndex, int functionCode) {
    if (IsKeyIndex(keyIndex)) {
        codes_[keyIndex] = functionCode;
    }
}

void Keymap::SetKeyValue(int keyIndex, std::string_view text) {
    if (!IsKeyIndex(keyIndex)) {
        return;
    }
    // An empty text removes the entry instead of storing it, which lets the parent's text be found
    // again.
    if (text.empty()) {
        values_.erase(keyIndex);
    } else {
        values_[keyIndex] = text;
    }
}

// Takes ownership and deletes the former parent; null leaves the map without one.
void Keymap::SetParent(std::unique_ptr<Keymap> parent) {
    parent_ = std::move(parent);
}

// Overwrites only the keys of the table and Alt+1 to Alt+9; other keys keep what they had, and a
// table key without a text keeps an earlier text.
void Keymap::LoadDefault() {
    for (const DefaultKey& key : kDefaultKeys) {
        // Written without the range check of SetKeyCode, so each index in the table must be a
        // valid key index.
        codes_[key.keyIndex] = key.code;
        if (key.text != nullptr) {
            // "\000" is four characters of notation, not a zero byte.
            SetKeyValue(key.keyIndex, key.text);
        }
    }
    // Alt+1 to Alt+9 switch to the tabs of their number.
    for (int digit = 1; digit <= 9; ++digit) {
        // Alt+3 gets 71 + 3 - 1 = 73. Alt+0 stands in the table with MENU_TAB_10, as its digit
        // does not follow 9.
        codes_[A | (VK_0 + digit)] = MENU_TAB_1 + digit - 1;
    }
}
