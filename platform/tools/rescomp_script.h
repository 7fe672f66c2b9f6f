// The resource compiler's records of a script (dialogs and their items, strings, menus,
// accelerators, icons, cursors and bitmaps, #define symbols) and the names scripts may use
// without defining them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rescomp {

// The platform's numbers of the style and id names that scripts use.
inline const std::map<std::string, std::int64_t>& KnownSymbols() {
    // A name listed here can't be defined by a script, so adding one breaks scripts that define it
    // themselves. Numbers repeat (BS_CHECKBOX and CBS_DROPDOWN are both 2), so the map can't be
    // turned round to find a name. 64-bit values keep WS_POPUP positive beside IDC_STATIC's -1.
    static const std::map<std::string, std::int64_t> symbols = {
        {"WS_OVERLAPPED", 0},
        {"WS_POPUP", 0x80000000},
        {"WS_CHILD", 0x40000000},
        {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x08000000},
        {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000},
        {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},
        {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_APPWINDOW", 0x40000},
        {"DS_SETFONT", 0x40},
        {"DS_MODALFRAME", 0x80},
        {"DS_CENTER", 0x800},
        {"DS_CONTROL", 0x400},
        {"DS_FIXEDSYS", 0x8},
        {"DS_SHELLFONT", 0x48},
        {"BS_PUSHBUTTON", 0},
        {"BS_DEFPUSHBUTTON", 1},
        {"BS_CHECKBOX", 2},
        {"BS_AUTOCHECKBOX", 3},
        {"BS_RADIOBUTTON", 4},
        {"BS_GROUPBOX", 7},
        {"BS_AUTORADIOBUTTON", 9},
        {"BS_AUTO3STATE", 6},
        {"BS_OWNERDRAW", 0xB},
        {"CBS_DROPDOWN", 2},
        {"CBS_DROPDOWNLIST", 3},
        {"CBS_SORT", 0x100},
        {"CBS_AUTOHSCROLL", 0x40},
        {"LBS_NOTIFY", 1},
        {"LBS_SORT", 2},
        {"LVS_REPORT", 1},
        {"LVS_SINGLESEL", 4},
        {"LVS_SHOWSELALWAYS", 8},
        {"LVS_NOCOLUMNHEADER", 0x4000},
        {"TVS_HASBUTTONS", 1},
        {"TVS_HASLINES", 2},
        {"TVS_LINESATROOT", 4},
        {"TVS_DISABLEDRAGDROP", 0x10},
        {"TVS_SHOWSELALWAYS", 0x20},
        {"UDS_SETBUDDYINT", 2},
        {"UDS_ALIGNRIGHT", 4},
        {"UDS_AUTOBUDDY", 0x10},
        {"UDS_ARROWKEYS", 0x20},
        {"UDS_NOTHOUSANDS", 0x80},
        {"SS_ETCHEDHORZ", 0x10},
        {"ES_LEFT", 0},
        {"ES_MULTILINE", 4},
        {"ES_PASSWORD", 0x20},
        {"ES_AUTOHSCROLL", 0x80},
        {"ES_AUTOVSCROLL", 0x40},
        {"ES_READONLY", 0x800},
        {"ES_NUMBER", 0x2000},
        {"ES_WANTRETURN", 0x1000},
        {"SS_LEFT", 0},
        {"SS_CENTER", 1},
        {"SS_RIGHT", 2},
        {"SS_NOTIFY", 0x100},
        {"SS_ICON", 3},
        {"IDOK", 1},
        {"IDCANCEL", 2},
        {"IDABORT", 3},
        {"IDRETRY", 4},
        {"IDIGNORE", 5},
        {"IDYES", 6},
        {"IDNO", 7},
        {"IDC_STATIC", -1},
        {"VK_BACK", 0x08},
        {"VK_TAB", 0x09},
        {"VK_RETURN", 0x0D},
        {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20},
        {"VK_PRIOR", 0x21},
        {"VK_NEXT", 0x22},
        {"VK_END", 0x23},
        {"VK_HOME", 0x24},
        {"VK_LEFT", 0x25},
        {"VK_UP", 0x26},
        {"VK_RIGHT", 0x27},
        {"VK_DOWN", 0x28},
        {"VK_INSERT", 0x2D},
        {"VK_DELETE", 0x2E},
        {"VK_MULTIPLY", 0x6A},
        {"VK_ADD", 0x6B},
        {"VK_SUBTRACT", 0x6D},
        {"VK_DIVIDE", 0x6F},
        {"VK_F1", 0x70},
        {"VK_F2", 0x71},
        {"VK_F3", 0x72},
        {"VK_F4", 0x73},
        {"VK_F5", 0x74},
        {"VK_F6", 0x75},
        {"VK_F7", 0x76},
        {"VK_F8", 0x77},
        {"VK_F9", 0x78},
        {"VK_F10", 0x79},
        {"VK_F11", 0x7A},
        {"VK_F12", 0x7B},
        {"VK_CANCEL", 0x03},
        {"VK_PAUSE", 0x13},
    };
    // The same map on every call, which lets Expression compare an iterator from one call with
    // end() from another.
    return symbols;
}

// One control of a dialog, filled by ParseItem. Text stays empty for a statement that has none,
// such as EDITTEXT.
struct Item {
    std::string className;
    std::string text;
    std::int64_t id = 0;
    // The finished style: the statement's default, WS_CHILD, WS_VISIBLE and the script's own bits,
    // less those after NOT. A plain EDITTEXT ends as 0x50810000.
    std::int64_t style = 0;
    std::int64_t exStyle = 0;
    std::int64_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogRecord {
    std::int64_t id = 0;
    // Holds only for a dialog without STYLE, which replaces the whole value. The literals are
    // unsigned, so the sum is a positive 0x80880000.
    std::int64_t style = 0x80000000 | 0x00800000 | 0x00080000;  // popup, border, system menu
    std::int64_t exStyle = 0;
    std::int64_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    std::string fontFace;
    // Stays 0, with fontFace empty, when the dialog has no FONT option.
    std::int64_t pointSize = 0;
    std::vector<Item> items;
};

// A menu is a flat list of these in script order; the children of a popup are the entries right
// after it with a greater depth.
struct MenuItem {
    std::string text;
    // 0 for popups and separators, which have no id in the script.
    std::int64_t id = 0;
    // The options' bits, plus 0x10 for a popup or 0x800 for a separator: a GRAYED popup has 0x11.
    std::int64_t flags = 0;
    int depth = 0;
};

struct Accelerator {
    std::int64_t flags = 0;
    // A virtual key when flags has 0x01, otherwise a character code. ParseAccelerators admits 1 to
    // 0xFFFF here and 0 to 0xFFFF for command; the wide type lets it see a value that is too
    // large.
    std::int64_t key = 0;
    std::int64_t command = 0;
};

// An icon, cursor or bitmap: the bytes of its PNG file and the size its header gives.
struct Image {
    // Binary data that may contain zero bytes, so take its length from size().
    std::string bytes;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Each kind has its own container, so an id must be unique within its kind only: a menu and a
// dialog may both be 100.
struct Script {
    std::vector<std::pair<std::string, std::int64_t>> defines;
    // Maps run in ascending id order, whereas defines and dialogs keep the order of the script.
    std::map<std::int64_t, std::string> strings;
    std::vector<DialogRecord> dialogs;
    std::map<std::int64_t, std::vector<MenuItem>> menus;
    std::map<std::int64_t, std::vector<Accelerator>> accelerators;
    std::map<std::int64_t, Image> icons;
    std::map<std::int64_t, Image> cursors;
    std::map<std::int64_t, Image> bitmaps;
    std::vector<std::string> files;  // the image files read, for the build's dependencies
};

// The statements of dialog items: class, default style, whether a text comes first.
struct ItemKind {
    const char* className;
    std::int64_t style;
    // False means the statement starts with the id, and ParseItem then expects no text.
    bool hasText;
};

inline const std::map<std::string, ItemKind>& ItemKinds() {
    // The same bits as WS_TABSTOP and WS_GROUP in KnownSymbols.
    constexpr std::int64_t tab = 0x00010000;
    constexpr std::int64_t group = 0x00020000;
    // RADIOBUTTON, AUTORADIOBUTTON and GROUPBOX get no tab stop by default, so a script that wants
    // one adds WS_TABSTOP. DEFPUSHBUTTON's default is 1 | 0x00010000 = 0x00010001.
    static const std::map<std::string, ItemKind> kinds = {
        {"LTEXT", {"Static", 0 | group, true}},    {"CTEXT", {"Static", 1 | group, true}},
        {"RTEXT", {"Static", 2 | group, true}},    {"EDITTEXT", {"Edit", 0x00800000 | tab, false}},
        {"PUSHBUTTON", {"Button", 0 | tab, true}}, {"DEFPUSHBUTTON", {"Button", 1 | tab, true}},
        {"CHECKBOX", {"Button", 2 | tab, true}},   {"AUTOCHECKBOX", {"Button", 3 | tab, true}},
        {"RADIOBUTTON", {"Button", 4, true}},      {"AUTORADIOBUTTON", {"Button", 9, true}},
        {"GROUPBOX", {"Button", 7, true}},
    };
    return kinds;
}

}  // namespace rescomp
