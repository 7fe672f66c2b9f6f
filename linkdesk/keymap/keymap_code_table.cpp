// The key-function table and its lookups.
#include "linkdesk/keymap/keymap_code_table.h"

#include <array>
#include <string_view>

namespace {

// Gives each key-function code its name and finds one from the other. A name's position in this
// list is its code: NONE is 0, SEND is 1 and VT_NEXT_SCREEN is 164. The list becomes table rows at
// compile time, and both lookups walk the rows from the start, so the first match wins. A name
// inserted in the middle would shift the later codes away from the numbers in
// KeymapBuiltinFunction, whose static_assert checks only its own values.
constexpr std::array<const char16_t*, 165> kKeymapFunctionNames = {
    u"NONE",
    u"SEND",
    u"RUN",
    u"LAUNCH",
    u"DISABLED",
    u"SB_LINE_UP",
    u"SB_LINE_DOWN",
    u"SB_PAGE_UP",
    u"SB_PAGE_DOWN",
    u"SB_HALF_PAGE_UP",
    u"SB_HALF_PAGE_DOWN",
    u"SB_BEGIN",
    u"SB_END",
    u"SB_COLUMN_LEFT",
    u"SB_COLUMN_RIGHT",
    u"SB_PAGE_LEFT",
    u"SB_PAGE_RIGHT",
    u"MENU_NEW_WINDOW",
    u"MENU_CONNECT",
    u"MENU_QUICK_CONNECT",
    u"MENU_DISCONNECT",
    u"MENU_DISCONNECT_ALL",
    u"MENU_RECONNECT",
    u"MENU_RECONNECT_ALL",
    u"MENU_PRINT_AUTO",
    u"MENU_PRINT_SCREEN",
    u"MENU_PRINT_SELECTION",
    u"MENU_PRINT_EJECT_PAGE",
    u"MENU_PRINT_CANCEL",
    u"MENU_LOG_SESSION",
    u"MENU_DEBUG_LOG",
    u"MENU_TRACE_OPTIONS",
    u"MENU_RECENT_1",
    u"MENU_RECENT_2",
    u"MENU_RECENT_3",
    u"MENU_RECENT_4",
    u"MENU_EXIT",
    u"MENU_COPY",
    u"MENU_PASTE",
    u"MENU_COPY_PASTE",
    u"MENU_SELECT_ALL",
    u"MENU_FIND",
    u"MENU_GOTO_CHAT_SESSION_WINDOW",
    u"MENU_CLEAR_SCREEN",
    u"MENU_CLEAR_SCROLLBACK",
    u"MENU_CLEAR_SCREEN_AND_SCROLLBACK",
    u"MENU_RESET",
    u"MENU_TOGGLE_MENU_BAR",
    u"MENU_TOGGLE_TOOLBAR",
    u"MENU_TOGGLE_SESSION_TABS",
    u"MENU_TOGGLE_STATUS_BAR",
    u"MENU_TOGGLE_CHAT_WINDOW",
    u"MENU_TOGGLE_ALPHA_TRANSPARENCY",
    u"MENU_TOGGLE_HORZ_SCROLLBAR",
    u"MENU_TOGGLE_VERT_SCROLLBAR",
    u"MENU_TOGGLE_FULL_SCREEN",
    u"MENU_THEMES_SHADED",
    u"MENU_THEMES_OFFICE2000",
    u"MENU_THEMES_OFFICE2003",
    u"MENU_THEMES_OFFICE2007",
    u"MENU_TAB_NEW",
    u"MENU_TAB_CLONE",
    u"MENU_TAB_CLONE_IN_NEW_WINDOW",
    u"MENU_TAB_SEND_TO_NEW_WINDOW",
    u"MENU_TAB_FERROWIN",
    u"MENU_TAB_NEW_SFTP",
    u"MENU_TAB_LOCK",
    u"MENU_TAB_NEXT",
    u"MENU_TAB_PREV",
    u"MENU_TAB_CLOSE",
    u"MENU_TAB_RENAME",
    u"MENU_TAB_1",
    u"MENU_TAB_2",
    u"MENU_TAB_3",
    u"MENU_TAB_4",
    u"MENU_TAB_5",
    u"MENU_TAB_6",
    u"MENU_TAB_7",
    u"MENU_TAB_8",
    u"MENU_TAB_9",
    u"MENU_TAB_10",
    u"MENU_SAVE_SETTINGS_NOW",
    u"MENU_SEND_ASCII",
    u"MENU_RECEIVE_ASCII",
    u"MENU_SEND_XMODEM",
    u"MENU_RECEIVE_XMODEM",
    u"MENU_SEND_YMODEM",
    u"MENU_RECEIVE_YMODEM",
    u"MENU_ZMODEM_ADD_FILE",
    u"MENU_SEND_ZMODEM",
    u"MENU_SCRIPT_CANCEL",
    u"MENU_SCRIPT_START_RECORDING",
    u"MENU_SCRIPT_STOP_RECORDING",
    u"MENU_SCRIPT_CANCEL_RECORDING",
    u"MENU_TOGGLE_BUTTON_BAR",
    u"MENU_WINDOW_NEXT",
    u"MENU_WINDOW_PREV",
    u"MENU_WINDOW_1",
    u"MENU_WINDOW_2",
    u"MENU_WINDOW_3",
    u"MENU_WINDOW_4",
    u"MENU_WINDOW_5",
    u"MENU_WINDOW_6",
    u"MENU_WINDOW_7",
    u"MENU_WINDOW_8",
    u"MENU_WINDOW_9",
    u"MENU_WINDOW_0",
    u"TN_ABORT_OUTPUT",
    u"TN_ARE_YOU_THERE",
    u"TN_BREAK",
    u"TN_INTERRUPT_PROCESS",
    u"TN_SYNCH",
    u"SSH_NEW_SESSION",
    u"SSH_NEXT_SESSION",
    u"SSH_PREV_SESSION",
    u"SSH_CLOSE_SESSION",
    u"SSH_BREAK",
    u"SSH_FLUSH_AGENT",
    u"SSH_TOGGLE_MONITOR_SERVER",
    u"VT_PF1",
    u"VT_PF2",
    u"VT_PF3",
    u"VT_PF4",
    u"VT_KEYPAD_0",
    u"VT_KEYPAD_1",
    u"VT_KEYPAD_2",
    u"VT_KEYPAD_3",
    u"VT_KEYPAD_4",
    u"VT_KEYPAD_5",
    u"VT_KEYPAD_6",
    u"VT_KEYPAD_7",
    u"VT_KEYPAD_8",
    u"VT_KEYPAD_9",
    u"VT_KEYPAD_MINUS",
    u"VT_KEYPAD_COMMA",
    u"VT_KEYPAD_PERIOD",
    u"VT_KEYPAD_ENTER",
    u"VT_CURSOR_UP",
    u"VT_CURSOR_DOWN",
    u"VT_CURSOR_LEFT",
    u"VT_CURSOR_RIGHT",
    u"VT_HOLD_SCREEN",
    u"VT_PRINT_SCREEN",
    u"VT_AUTO_PRINT",
    u"VT_F6",
    u"VT_F7",
    u"VT_F8",
    u"VT_F9",
    u"VT_F10",
    u"VT_F11",
    u"VT_F12",
    u"VT_F13",
    u"VT_F14",
    u"VT_F15",
    u"VT_F16",
    u"VT_F17",
    u"VT_F18",
    u"VT_F19",
    u"VT_F20",
    u"VT_FIND",
    u"VT_INSERT_HERE",
    u"VT_REMOVE",
    u"VT_SELECT",
    u"VT_PREV_SCREEN",
    u"VT_NEXT_SCREEN",
};

// The table is one row longer than the list: 165 names fill rows 0 to 164, and row 165 is set
// after the loop. A list with fewer names would still compile but leave null pointers, which
// KeymapLookupCodeByName must not compare.
constexpr std::array<KeymapCodeTuple, 166> KeymapBuildCodeTable() {
    std::array<KeymapCodeTuple, 166> table{};
    for (std::size_t i = 0; i < kKeymapFunctionNames.size(); ++i) {
        table[i] = {static_cast<int>(i), kKeymapFunctionNames[i]};
    }
    // Shares code 0 with NONE but stands last, so a search for code 0 stops at NONE.
    table.back() = {0, u""};
    return table;
}

// Being constexpr, the table is ready before any static initializer runs.
constexpr std::array<KeymapCodeTuple, 166> kKeymapCodeTable = KeymapBuildCodeTable();

}  // namespace

// The rows live as long as the program, so a caller may keep the span. It includes the extra last
// row, hence the 166 rows that GetCodeByIndex accepts.
std::span<const KeymapCodeTuple> KeymapCodeTable() {
    return kKeymapCodeTable;
}

int KeymapLookupCodeByName(const char16_t* name) {
    // A view must not be built from a null pointer, so null is replaced first. The comparison
    // below is case-sensitive.
    const std::u16string_view wanted = name ? name : u"";
    for (const KeymapCodeTuple& row : kKeymapCodeTable) {
        if (wanted == row.name) {
            return row.code;
        }
    }
    // VT_HELP and VT_DO are second names for codes the table already has: 153 is VT_F15 and 154 is
    // VT_F16. Since they have no rows, the lookup by code gives the VT_F names.
    if (wanted == u"VT_HELP") {
        return 153;
    }
    if (wanted == u"VT_DO") {
        return 154;
    }
    // A failed lookup cannot return 0, because that is the code of NONE.
    return -1;
}

// Searches instead of indexing, so any number may be passed, even the -1 of a failed name lookup.
// The result is never null, which lets Keymap::LookupNameByCode build a string from it directly.
const char16_t* KeymapLookupNameByCode(int code) {
    for (const KeymapCodeTuple& row : kKeymapCodeTable) {
        if (row.code == code) {
            return row.name;
        }
    }
    return u"";
}
