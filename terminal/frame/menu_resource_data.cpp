// The command name table and the frame's built-in rows: every command a definition file
// may name, the window-manager commands and the four action commands.
#include "terminal/frame/menu_resource_data.h"

#include <array>

namespace {

using Row = YMenuResourceData::CmdData;

// Holds a command id, the name a definition file uses for it, and an image number, with -1 where
// the command has none. The image numbers 0 to 13 are each used once here, so a new image must not
// reuse one of them by accident. The lookups below stop at the first row that matches, so a second
// row with the same id or name would be hidden behind the first. The array takes its size from the
// list, and rows can be added without changing a count.
constexpr std::array kBuiltinRows{
    Row{32816, u"MENU_CONNECT", 0},
    Row{32897, u"MENU_QUICK_CONNECT", 1},
    Row{32949, u"MENU_TAB_NEW", 2},
    Row{32950, u"MENU_TAB_NEW_SFTP", -1},
    Row{32962, u"MENU_TAB_CLONE", -1},
    Row{33025, u"MENU_TAB_CLONE_IN_NEW_WINDOW", -1},
    Row{33026, u"MENU_TAB_SEND_TO_NEW_WINDOW", -1},
    Row{33019, u"MENU_TAB_LOCK", -1},
    Row{32937, u"MENU_TAB_FERROWIN", -1},
    Row{32877, u"MENU_RECONNECT", 3},
    Row{33039, u"MENU_RECONNECT_ALL", -1},
    Row{32817, u"MENU_DISCONNECT", 4},
    Row{33040, u"MENU_DISCONNECT_ALL", -1},
    Row{32803, u"MENU_PRINT_SCREEN", 8},
    Row{32804, u"MENU_PRINT_SELECTION", 9},
    Row{32811, u"MENU_PRINT_AUTO", 10},
    Row{32930, u"MENU_PRINT_EJECT_PAGE", -1},
    Row{32902, u"MENU_PRINT_CANCEL", -1},
    Row{57606, u"MENU_PRINT_SETUP", -1},
    Row{32818, u"MENU_LOG_SESSION", -1},
    Row{32904, u"MENU_DEBUG_LOG", -1},
    Row{32806, u"MENU_TRACE_OPTIONS", -1},
    Row{57665, u"MENU_EXIT", -1},
    Row{32953, u"MENU_TAB_CLOSE", -1},
    Row{32951, u"MENU_TAB_NEXT", -1},
    Row{32952, u"MENU_TAB_PREV", -1},
    Row{32945, u"MENU_TOGGLE_SESSION_TABS", -1},
    Row{32948, u"MENU_TAB_RENAME", -1},
    Row{59000, u"MENU_TAB_1", -1},
    Row{59001, u"MENU_TAB_2", -1},
    Row{59002, u"MENU_TAB_3", -1},
    Row{59003, u"MENU_TAB_4", -1},
    Row{59004, u"MENU_TAB_5", -1},
    Row{59005, u"MENU_TAB_6", -1},
    Row{59006, u"MENU_TAB_7", -1},
    Row{59007, u"MENU_TAB_8", -1},
    Row{59008, u"MENU_TAB_9", -1},
    Row{59009, u"MENU_TAB_10", -1},
    Row{57616, u"MENU_MRU_FILE1", -1},
    Row{57634, u"MENU_COPY", 5},
    Row{57637, u"MENU_PASTE", 6},
    Row{32800, u"MENU_COPY_PASTE", -1},
    Row{32871, u"MENU_EDIT_PASTE_AS_QUOTATION", -1},
    Row{32825, u"MENU_SELECT_ALL", -1},
    Row{57636, u"MENU_FIND", 7},
    Row{32973, u"MENU_GOTO_CHAT_SESSION_WINDOW", -1},
    Row{32796, u"MENU_CLEAR_SCREEN", -1},
    Row{32797, u"MENU_CLEAR_SCROLLBACK", -1},
    Row{32946, u"MENU_CLEAR_SCREEN_AND_SCROLLBACK", -1},
    Row{32798, u"MENU_RESET", -1},
    Row{32911, u"MENU_TOGGLE_MENU_BAR", -1},
    Row{32912, u"MENU_TOGGLE_TOOLBAR", -1},
    Row{32914, u"MENU_TOGGLE_STATUS_BAR", -1},
    Row{32913, u"MENU_TOGGLE_CHAT_WINDOW", -1},
    Row{32999, u"MENU_TOGGLE_BUTTON_BAR", -1},
    Row{33038, u"MENU_TOGGLE_ALPHA_TRANSPARENCY", -1},
    Row{32830, u"MENU_TOGGLE_HORZ_SCROLLBAR", -1},
    Row{32828, u"MENU_TOGGLE_VERT_SCROLLBAR", -1},
    Row{32903, u"MENU_ALWAYS_ON_TOP", -1},
    Row{32928, u"MENU_TOGGLE_FULL_SCREEN", -1},
    Row{33021, u"MENU_THEMES_SHADED", -1},
    Row{33022, u"MENU_THEMES_OFFICE2000", -1},
    Row{33023, u"MENU_THEMES_OFFICE2003", -1},
    Row{33024, u"MENU_THEMES_OFFICE2007", -1},
    Row{32814, u"MENU_SESSION_OPTIONS", 11},
    Row{32820, u"MENU_GLOBAL_OPTIONS", -1},
    Row{32822, u"MENU_AUTO_SAVE", -1},
    Row{32794, u"MENU_SAVE_NOW", -1},
    Row{32900, u"MENU_SEND_ASCII", -1},
    Row{32901, u"MENU_RECEIVE_ASCII", -1},
    Row{32932, u"MENU_SEND_XMODEM", -1},
    Row{32933, u"MENU_RECEIVE_XMODEM", -1},
    Row{33027, u"MENU_SEND_YMODEM", -1},
    Row{33028, u"MENU_RECEIVE_YMODEM", -1},
    Row{32809, u"MENU_ZMODEM_ADD_FILE", -1},
    Row{32812, u"MENU_SEND_ZMODEM", -1},
    Row{32878, u"MENU_SCRIPT_RUN", -1},
    Row{32879, u"MENU_SCRIPT_CANCEL", -1},
    Row{32975, u"MENU_SCRIPT_START_RECORDING", -1},
    Row{32976, u"MENU_SCRIPT_STOP_RECORDING", -1},
    Row{32977, u"MENU_SCRIPT_CANCEL_RECORDING", -1},
    Row{32880, u"MENU_SCRIPT_MRU_FILE1", -1},
    Row{32849, u"TOOLS_MENU_KEYMAP_EDITOR", 12},
    Row{32974, u"TOOLS_MENU_TERMCAP_EMULATION", -1},
    Row{32875, u"MENU_WINDOW_NEXT", -1},
    Row{32905, u"MENU_WINDOW_PREV", -1},
    Row{32848, u"MENU_WINDOW_CLOSE_ALL", -1},
    Row{32832, u"MENU_WINDOW_LIST1", -1},
    Row{32978, u"MENU_TAB_LIST1", -1},
    Row{32934, u"MENU_HELP_WEBPAGE", -1},
    Row{32947, u"MENU_HELP_UPDATE", -1},
    Row{32954, u"MENU_FORUMS_WEBPAGE", -1},
    Row{57664, u"MENU_APP_ABOUT", -1},
    Row{32876, u"MENU_OPEN_URL", -1},
    Row{57667, u"MENU_HELP_FINDER", 13},
    Row{32939, u"TOOLS_LOAD_DEFAULT_MAIN_MENU", -1},
    Row{32940, u"TOOLS_LOAD_DEFAULT_SYS_MENU", -1},
    Row{32941, u"TOOLS_LOAD_DEFAULT_CONTEXT_MENU", -1},
    Row{32942, u"TOOLS_LOAD_DEFAULT_TOOLBAR", -1},
    Row{61728, u"SYS_MENU_RESTORE", -1},
    Row{61440, u"SYS_MENU_SIZE", -1},
    Row{61456, u"SYS_MENU_MOVE", -1},
    Row{61472, u"SYS_MENU_MINIMIZE", -1},
    Row{61488, u"SYS_MENU_MAXIMIZE", -1},
    Row{61536, u"SYS_MENU_CLOSE", -1},
    Row{33034, u"OPEN_SESSION", -1},
    Row{33035, u"OPEN_SESSION_TAB", -1},
    Row{33036, u"RUN", -1},
    Row{33037, u"SEND", -1},
};

}  // namespace

// The popup row goes in before anything else, so it stays the first match for its id whatever rows
// are added later.
YMenuResourceData::YMenuResourceData() : rows_{{kPopupId, u"", -1}} {}

// Appends without looking for duplicates: a row whose id or name is already present is kept, but a
// lookup by that id or name still finds the earlier one. The row is built from the bare pointer,
// so the text should live as long as the table.
void YMenuResourceData::AddRow(platform::DWORD id, const char16_t* name, int image) {
    rows_.push_back({id, name, image});
}

// Copies the rows in their order behind those already present. The source must not lie inside
// rows_ itself, since the insertion may move that storage while it is being read. A count of 0
// adds nothing.
void YMenuResourceData::AddRows(const CmdData* rows, std::size_t count) {
    rows_.insert(rows_.end(), rows, rows + count);
}

void YMenuResourceData::AddBuiltinRows() {
    // The name of kConnectId stands for the whole built-in set: once it is found, the set counts
    // as present and is not added a second time. A caller that adds its own named row for that id
    // beforehand therefore keeps the built-in rows out.
    if (NameOf(kConnectId).empty()) {
        AddRows(kBuiltinRows.data(), kBuiltinRows.size());
    }
}

// Compares names exactly, letter case included. With the built-in rows added, "MENU_COPY" gives
// 57634, while "menu_copy" matches none of them. The answer 0 means that no row has the name, so 0
// cannot serve as the id of a real command.
platform::DWORD YMenuResourceData::IdOf(std::u16string_view name) const {
    for (const CmdData& row : rows_) {
        if (name == row.name) {
            return row.id;
        }
    }
    return 0;
}

// The reverse of IdOf, again by the first matching row. An id without a row gives an empty text:
// 57634 gives "MENU_COPY", but 57617 has no built-in row. AddBuiltinRows relies on that empty
// answer.
std::u16string YMenuResourceData::NameOf(platform::DWORD id) const {
    for (const CmdData& row : rows_) {
        if (row.id == id) {
            return row.name;
        }
    }
    return {};
}

// The answer -1 covers two cases, an unknown name and a known command without an image, so callers
// cannot tell them apart by it. Among the built-in rows "MENU_PASTE" gives 6 and "MENU_EXIT" gives
// -1.
int YMenuResourceData::ImageOf(std::u16string_view name) const {
    for (const CmdData& row : rows_) {
        if (name == row.name) {
            return row.image;
        }
    }
    return -1;
}
