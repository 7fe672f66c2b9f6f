// The built-in key maps written as tables: Default, VT100, VT220, Linux and Xterm.
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/keymap/keymap_builtin_table.h"

namespace keymap_builtin {
namespace {

// Builds five of the built-in maps by writing tables over one another: a loader applies the map it
// starts from, then its own changes, and the last write to an index wins. VT220 and Linux start
// from VT100, and Xterm starts from VT220. The default map stands alone and also serves as the
// parent when a loader is asked for one. The doubled backslashes keep the escape notation as
// characters, so \010 is stored as four characters and not as one byte.
constexpr KeymapBuiltinEntry kDefaultEntries[] = {
    {N | VK_BACK, SEND, u"\\010"},
    {N | VK_PRIOR, SB_PAGE_UP},
    {N | VK_NEXT, SB_PAGE_DOWN},
    {N | VK_END, SB_END},
    {N | VK_LEFT, VT_CURSOR_LEFT},
    {N | VK_UP, VT_CURSOR_UP},
    {N | VK_RIGHT, VT_CURSOR_RIGHT},
    {N | VK_DOWN, VT_CURSOR_DOWN},
    {N | VK_DELETE, SEND, u"\\177"},
    {N | VK_F1, VT_PF1},
    {N | VK_F2, VT_PF2},
    {N | VK_F3, VT_PF3},
    {N | VK_F4, VT_PF4},
    {E | VK_PRIOR, SB_PAGE_UP},
    {E | VK_NEXT, SB_PAGE_DOWN},
    {E | VK_END, SB_END},
    {E | VK_LEFT, VT_CURSOR_LEFT},
    {E | VK_UP, VT_CURSOR_UP},
    {E | VK_RIGHT, VT_CURSOR_RIGHT},
    {E | VK_DOWN, VT_CURSOR_DOWN},
    {E | VK_DELETE, SEND, u"\\177"},
    {C | VK_BACK, SEND, u"\\177"},
    {C | VK_TAB, MENU_TAB_NEXT},
    {C | VK_PAUSE, TN_BREAK},
    {C | VK_SPACE, SEND, u"\\000"},
    {C | VK_PRIOR, SB_LINE_UP},
    {C | VK_NEXT, SB_LINE_DOWN},
    {C | VK_2, SEND, u"\\000"},
    {C | VK_6, SEND, u"\\036"},
    {C | VK_F4, MENU_TAB_CLOSE},
    {C | 0xBF, SEND, u"\\037"},
    {C | 0xDC, SEND, u"\\034"},
    {C | E | VK_PRIOR, SB_LINE_UP},
    {C | E | VK_NEXT, SB_LINE_DOWN},
    {S | VK_BACK, SEND, u"\\010"},
    {S | VK_DELETE, SEND, u"\\177"},
    {S | E | VK_DELETE, SEND, u"\\177"},
    {C | S | VK_TAB, MENU_TAB_PREV},
    {C | S | VK_2, SEND, u"\\000"},
    {C | S | VK_6, SEND, u"\\036"},
    {C | S | 0xBD, SEND, u"\\037"},
    {C | S | 0xBF, SEND, u"\\037"},
    {A | VK_RETURN, MENU_TOGGLE_FULL_SCREEN},
    {A | VK_0, MENU_TAB_10},
    {A | VK_1, MENU_TAB_1},
    {A | VK_2, MENU_TAB_2},
    {A | VK_3, MENU_TAB_3},
    {A | VK_4, MENU_TAB_4},
    {A | VK_5, MENU_TAB_5},
    {A | VK_6, MENU_TAB_6},
    {A | VK_7, MENU_TAB_7},
    {A | VK_8, MENU_TAB_8},
    {A | VK_9, MENU_TAB_9},
};

// With Num Lock off the number pad reports navigation keys without the extended bit, so both
// states are listed: pad 9 arrives as VK_PRIOR or VK_NUMPAD9 and gives VT_KEYPAD_9 either way. The
// separate arrow keys carry the extended bit and stay cursor keys.
constexpr KeymapBuiltinEntry kVT100Entries[] = {
    {N | VK_CLEAR, VT_KEYPAD_5},        {N | VK_PRIOR, VT_KEYPAD_9},
    {N | VK_NEXT, VT_KEYPAD_3},         {N | VK_END, VT_KEYPAD_1},
    {N | VK_HOME, VT_KEYPAD_7},         {N | VK_LEFT, VT_KEYPAD_4},
    {N | VK_UP, VT_KEYPAD_8},           {N | VK_RIGHT, VT_KEYPAD_6},
    {N | VK_DOWN, VT_KEYPAD_2},         {N | VK_INSERT, VT_KEYPAD_0},
    {N | VK_DELETE, VT_KEYPAD_PERIOD},  {N | VK_NUMPAD0, VT_KEYPAD_0},
    {N | VK_NUMPAD1, VT_KEYPAD_1},      {N | VK_NUMPAD2, VT_KEYPAD_2},
    {N | VK_NUMPAD3, VT_KEYPAD_3},      {N | VK_NUMPAD4, VT_KEYPAD_4},
    {N | VK_NUMPAD5, VT_KEYPAD_5},      {N | VK_NUMPAD6, VT_KEYPAD_6},
    {N | VK_NUMPAD7, VT_KEYPAD_7},      {N | VK_NUMPAD8, VT_KEYPAD_8},
    {N | VK_NUMPAD9, VT_KEYPAD_9},      {N | VK_ADD, VT_KEYPAD_COMMA},
    {N | VK_DECIMAL, VT_KEYPAD_PERIOD}, {E | VK_RETURN, VT_KEYPAD_ENTER},
    {E | VK_LEFT, VT_CURSOR_LEFT},      {E | VK_UP, VT_CURSOR_UP},
    {E | VK_RIGHT, VT_CURSOR_RIGHT},    {E | VK_DOWN, VT_CURSOR_DOWN},
    {E | VK_ADD, VT_KEYPAD_COMMA},      {C | VK_ADD, VT_KEYPAD_MINUS},
    {C | E | VK_PAUSE, VT_PF1},         {C | E | VK_ADD, VT_KEYPAD_MINUS},
    {S | E | VK_NUMLOCK, VT_PF1},       {C | S | E | VK_NUMLOCK, VT_PF1},
};

// Set only with the keypad argument.
constexpr KeymapBuiltinEntry kVT100KeypadEntries[] = {
    {N | VK_MULTIPLY, VT_PF3},
    {N | VK_SUBTRACT, VT_PF4},
    {E | VK_DIVIDE, VT_PF2},
    {E | VK_NUMLOCK, VT_PF1},
};

// The six extended editing keys follow their place on the VT220 keyboard, not their labels:
// Insert, Home and Page Up become Find, Insert Here and Remove, while Delete, End and Page Down
// become Select, Previous Screen and Next Screen. Shift adds ten to F1 to F10, so Shift+F3 is
// VT_F13, but Shift+F11 and Shift+F12 keep their own numbers.
constexpr KeymapBuiltinEntry kVT220Changes[] = {
    {N | VK_F1, VT_HOLD_SCREEN},
    {N | VK_F2, VT_PRINT_SCREEN},
    {N | VK_F3, NONE},
    {N | VK_F4, NONE},
    {N | VK_F5, TN_BREAK},
    {N | VK_F6, VT_F6},
    {N | VK_F7, VT_F7},
    {N | VK_F8, VT_F8},
    {N | VK_F9, VT_F9},
    {N | VK_F10, VT_F10},
    {N | VK_F11, VT_F11},
    {N | VK_F12, VT_F12},
    {E | VK_PRIOR, VT_REMOVE},
    {E | VK_NEXT, VT_NEXT_SCREEN},
    {E | VK_END, VT_PREV_SCREEN},
    {E | VK_HOME, VT_INSERT_HERE},
    {E | VK_INSERT, VT_FIND},
    {E | VK_DELETE, VT_SELECT},
    {C | VK_F2, VT_AUTO_PRINT},
    {S | VK_F1, VT_F11},
    {S | VK_F2, VT_F12},
    {S | VK_F3, VT_F13},
    {S | VK_F4, VT_F14},
    {S | VK_F5, VT_F15},
    {S | VK_F6, VT_F16},
    {S | VK_F7, VT_F17},
    {S | VK_F8, VT_F18},
    {S | VK_F9, VT_F19},
    {S | VK_F10, VT_F20},
    {S | VK_F11, VT_F11},
    {S | VK_F12, VT_F12},
};

// F1 to F5 send texts of their own (F1 is \e[[A), and the VT function codes begin at F6. Here the
// extended editing keys go by their labels, such as Insert to VT_INSERT_HERE and Delete to
// VT_REMOVE. Page Up and Page Down become VT functions too, so scrolling moves to Shift with those
// keys.
constexpr KeymapBuiltinEntry kLinuxChanges[] = {
    {N | VK_ADD, SEND, u"+"},
    {N | VK_F1, SEND, u"\\e[[A"},
    {N | VK_F2, SEND, u"\\e[[B"},
    {N | VK_F3, SEND, u"\\e[[C"},
    {N | VK_F4, SEND, u"\\e[[D"},
    {N | VK_F5, SEND, u"\\e[[E"},
    {N | VK_F6, VT_F6},
    {N | VK_F7, VT_F7},
    {N | VK_F8, VT_F8},
    {N | VK_F9, VT_F9},
    {N | VK_F10, VT_F10},
    {N | VK_F11, VT_F11},
    {N | VK_F12, VT_F12},
    {N | VK_F13, VT_F13},
    {N | VK_F14, VT_F14},
    {N | VK_F15, VT_F15},
    {N | VK_F16, VT_F16},
    {N | VK_F17, VT_F17},
    {N | VK_F18, VT_F18},
    {N | VK_F19, VT_F19},
    {N | VK_F20, VT_F20},
    {E | VK_PRIOR, VT_PREV_SCREEN},
    {E | VK_NEXT, VT_NEXT_SCREEN},
    {E | VK_END, VT_SELECT},
    {E | VK_HOME, VT_FIND},
    {E | VK_INSERT, VT_INSERT_HERE},
    {E | VK_DELETE, VT_REMOVE},
    {S | VK_PRIOR, SB_PAGE_UP},
    {S | VK_NEXT, SB_PAGE_DOWN},
    {S | E | VK_PRIOR, SB_PAGE_UP},
    {S | E | VK_NEXT, SB_PAGE_DOWN},
};

// F1 to F4 return to VT_PF1 to VT_PF4 after the VT220 changes, and extended Num Lock gets
// DISABLED, a nonzero code, so that no parent is asked. The numbers in the function-key texts have
// gaps (F5 is 15 but F6 is 17, F10 is 21 but F11 is 23), so they are listed and not counted up
// from F5.
constexpr KeymapBuiltinEntry kXtermChanges[] = {
    {N | VK_CLEAR, SEND, u"\\e[E"},
    {N | VK_PRIOR, SEND, u"\\e[5~"},
    {N | VK_NEXT, SEND, u"\\e[6~"},
    {N | VK_END, SEND, u"\\e[4~"},
    {N | VK_HOME, SEND, u"\\e[1~"},
    {N | VK_LEFT, SEND, u"\\e[D"},
    {N | VK_UP, SEND, u"\\e[A"},
    {N | VK_RIGHT, SEND, u"\\e[C"},
    {N | VK_DOWN, SEND, u"\\e[B"},
    {N | VK_INSERT, SEND, u"\\e[2~"},
    {N | VK_DELETE, SEND, u"\\e[3~"},
    {N | VK_MULTIPLY, SEND, u"*"},
    {N | VK_ADD, SEND, u"+"},
    {N | VK_SUBTRACT, SEND, u"-"},
    {N | VK_F1, VT_PF1},
    {N | VK_F2, VT_PF2},
    {N | VK_F3, VT_PF3},
    {N | VK_F4, VT_PF4},
    {N | VK_F5, SEND, u"\\e[15~"},
    {N | VK_F6, SEND, u"\\e[17~"},
    {N | VK_F7, SEND, u"\\e[18~"},
    {N | VK_F8, SEND, u"\\e[19~"},
    {N | VK_F9, SEND, u"\\e[20~"},
    {N | VK_F10, SEND, u"\\e[21~"},
    {N | VK_F11, SEND, u"\\e[23~"},
    {N | VK_F12, SEND, u"\\e[24~"},
    {N | VK_F13, VT_F13},
    {N | VK_F14, VT_F14},
    {N | VK_F15, VT_F15},
    {N | VK_F16, VT_F16},
    {N | VK_F17, VT_F17},
    {N | VK_F18, VT_F18},
    {N | VK_F19, VT_F19},
    {N | VK_F20, VT_F20},
    {E | VK_PRIOR, SEND, u"\\e[5~"},
    {E | VK_NEXT, SEND, u"\\e[6~"},
    {E | VK_END, SEND, u"\\e[4~"},
    {E | VK_HOME, SEND, u"\\e[1~"},
    {E | VK_INSERT, SEND, u"\\e[2~"},
    {E | VK_DELETE, SEND, u"\\e[3~"},
    {E | VK_DIVIDE, SEND, u"/"},
    {E | VK_NUMLOCK, DISABLED},
    {A | VK_F1, SEND, u""},
};

}  // namespace
}  // namespace keymap_builtin

// Must leave the parent alone: SetDefaultParent calls this on the new parent, and setting a parent
// here would recurse without end.
void Keymap::LoadDefault() {
    keymap_builtin::ApplyKeymapEntries(*this, keymap_builtin::kDefaultEntries);
}

void Keymap::LoadVT100(bool parent, bool keypad) {
    if (parent) {
        SetDefaultParent();
    }
    keymap_builtin::ApplyKeymapEntries(*this, keymap_builtin::kVT100Entries);
    // False only skips this table and removes nothing: a map that already had VK_SUBTRACT as
    // VT_PF4 keeps it.
    if (keypad) {
        keymap_builtin::ApplyKeymapEntries(*this, keymap_builtin::kVT100KeypadEntries);
    }
}

void Keymap::LoadVT220(bool parent) {
    // The keypad table is included because the VT220 changes write over F1 to F4; VT_PF1 to VT_PF4
    // stay reachable on the pad's Num Lock, Divide, Multiply and Subtract.
    LoadVT100(parent, true);
    keymap_builtin::ApplyKeymapEntries(*this, keymap_builtin::kVT220Changes);
}

void Keymap::LoadLinux(bool parent) {
    // Without the keypad table, a new map gives the pad's plain Multiply, Subtract, Divide and Num
    // Lock no function, and the default parent has none for them either.
    LoadVT100(parent, false);
    keymap_builtin::ApplyKeymapEntries(*this, keymap_builtin::kLinuxChanges);
}

void Keymap::LoadXterm(bool parent) {
    // The layers show on the pad's Left key without the extended bit: VT100 sets VT_KEYPAD_4,
    // VT220 leaves it, and Xterm makes it SEND with \e[D. VK_NUMPAD4 is in neither later table and
    // stays VT_KEYPAD_4.
    LoadVT220(parent);
    keymap_builtin::ApplyKeymapEntries(*this, keymap_builtin::kXtermChanges);
}
