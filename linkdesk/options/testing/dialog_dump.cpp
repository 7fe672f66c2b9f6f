// The headless dump of a dialog's windows and of the configuration lines it changed.
#include "linkdesk/options/testing/dialog_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/list_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/static_control.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tree_view.h"
#include "platform/controls/up_down.h"
#include "platform/drawing/bitmap_files.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/framework/device_context.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/wnd.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace dialogtest {
namespace {

// Turns a live dialog into text, holds such text against golden files, and reports which options
// or configuration lines changed. DumpDialog starts DumpWindow at depth 0, which writes one line
// per window and then either hands a list-like control to its own dump function or recurses into
// the child windows. They append to one string passed by reference, so the output follows the
// order of the walk. Control texts pass through Utf8, which escapes carriage returns, line feeds
// and tabs so that an entry stays on one line. ConfigSnapshot works apart from this: it is taken
// before a change, and Changes reads the folder again to compare.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char c : FromUtf16(text.c_str(), CP_UTF8)) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string ClassOf(HWND window) {
    char16_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// With nothing selected CB_GETCURSEL gives -1, which no index equals, so no entry gets the mark.
// The list box and tab dumps rely on the same.
void DumpComboEntries(HWND combo, const std::string& indent, std::string& out) {
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    const auto selected = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    for (int index = 0; index < count; ++index) {
        out += indent + (index == selected ? "* " : "  ") + "\"" +
               Utf8(ComboItemText(combo, index)) + "\"\n";
    }
}

void DumpListBoxEntries(HWND list, const std::string& indent, std::string& out) {
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    const auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    for (int index = 0; index < count; ++index) {
        // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra unit: a
        // text of 4 characters needs a buffer of 5.
        std::vector<char16_t> buffer(static_cast<std::size_t>(SendMessageW(
                                         list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0)) +
                                     1);
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer.data()));
        out += indent + (index == selected ? "* " : "  ") + "\"" + Utf8(buffer.data()) + "\"\n";
    }
}

// The columns' headings, then each row's cells separated by " | ", selected rows marked.
void DumpListView(HWND list, const std::string& indent, std::string& out) {
    std::string headings;
    int columns = 0;
    // Columns are counted by asking for them until the control refuses: with two columns, 0 and 1
    // succeed, 2 fails, and `columns` stays at 2 for the row loop below.
    for (;; ++columns) {
        char16_t text[256] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = 256;
        if (SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(columns),
                         reinterpret_cast<LPARAM>(&column)) == FALSE) {
            break;
        }
        headings += (columns == 0 ? "" : " | ") + Utf8(text);
    }
    out += indent + "columns: " + headings + "\n";
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        std::string cells;
        // A list without columns still has a label for each row, so at least cell 0 is read.
        for (int column = 0; column < std::max(columns, 1); ++column) {
            char16_t text[256] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 256;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
            cells += (column == 0 ? "" : " | ") + Utf8(text);
        }
        const bool selected =
            (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
             LVIS_SELECTED) != 0;
        out += indent + (selected ? "* " : "  ") + cells + "\n";
    }
}

void DumpTabs(HWND tabs, const std::string& indent, std::string& out) {
    const auto count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    const auto selected = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
    for (int index = 0; index < count; ++index) {
        char16_t text[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        out += indent + (index == selected ? "* " : "  ") + "\"" + Utf8(text) + "\"\n";
    }
}

// What the owner draws on an owner-drawn button: the colour of its face and its texts,
// drawn into a recording context.
std::string OwnerDrawing(HWND button) {
    RECT client{};
    GetClientRect(button, &client);
    // The log belongs to this call alone, so only what the owner draws for this button is read
    // back, whatever factory other windows draw with.
    auto log = std::make_shared<DrawingLog>();
    std::unique_ptr<DeviceContext> context =
        MakeRecordingContext(log, SIZE{client.right, client.bottom});
    // The request is made by hand instead of waiting for a paint. itemState stays 0, so the owner
    // draws the button as neither pushed, focused nor disabled.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetWindowLongPtrW(button, GWLP_ID));
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = button;
    // The structure carries a handle, not an object, so the context is bound to one for the length
    // of the message and unbound before the context is destroyed.
    item.hDC = BindDeviceContext(context.get());
    item.rcItem = client;
    SendMessageW(GetParent(button), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    UnbindDeviceContext(item.hDC);
    // The last fill is the face (the edge comes first).
    std::string colour;
    std::string texts;
    for (const std::string& line : log->lines) {
        if (line.rfind("fill ", 0) == 0) {
            // The colour is the word after the last space of the line; each later fill overwrites
            // it, which leaves the face's.
            colour = line.substr(line.rfind(' ') + 1);
        } else if (line.rfind("text ", 0) == 0) {
            const std::size_t open = line.find('"');
            // The length takes in both quotation marks: with quotes at positions 9 and 12 it is 12
            // - 9 + 1 = 4, as for "OK" with its quotes.
            texts += " text " + line.substr(open, line.find('"', open + 1) - open + 1);
        }
    }
    return (colour.empty() ? std::string() : " colour " + colour) + texts;
}

// Walks an item and its following siblings in the loop and their children by recursion. A null
// item, as a leaf's child or an empty tree's root is, writes nothing.
void DumpTreeItems(HWND tree, HTREEITEM item, const std::string& indent, std::string& out) {
    const auto caret =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    for (; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        char16_t text[256] = {};
        TVITEMW data{};
        data.mask = TVIF_TEXT | TVIF_STATE;
        data.hItem = item;
        data.stateMask = TVIS_EXPANDED;
        data.pszText = text;
        data.cchTextMax = 256;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        out += indent + (item == caret ? "* " : "  ") + "\"" + Utf8(text) + "\"" +
               ((data.state & TVIS_EXPANDED) != 0 ? " expanded" : "") + "\n";
        const auto child = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        // Children are listed even under a collapsed item; the "expanded" mark alone tells the two
        // states apart.
        DumpTreeItems(tree, child, indent + "    ", out);
    }
}

// " icon ID" for an icon of the resources, " icon made" for one made at run time, " no icon".
std::string IconOf(HANDLE icon) {
    if (icon == nullptr) {
        return " no icon";
    }
    const ImageTemplate* image = ImageOfHandle(icon);
    return image != nullptr ? " icon " + std::to_string(image->id) : " icon made";
}

// Golden files are compared byte for byte, so the order and wording of the parts added to `line`
// are a format: changing either changes every golden file that contains such a window. A button
// "OK" with id 1 at depth 1 starts with two spaces, then 1, its class and its quoted text.
void DumpWindow(HWND window, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const std::u16string className = ClassOf(window);
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    // The cast keeps the id signed, so 0xFFFFFFFF, the usual id of controls nobody addresses,
    // prints as -1.
    const auto id = static_cast<std::int32_t>(GetWindowLongPtrW(window, GWLP_ID));
    std::string line = indent + std::to_string(id) + " " + Utf8(className);
    const std::u16string text = WindowText(window);
    // A password contributes its length in UTF-16 units, never its text. A combo box gets no text
    // on this line, as its entries follow below with the selected one marked.
    if (className == WC_EDIT && (style & ES_PASSWORD) != 0) {
        line += " (" + std::to_string(text.size()) + " hidden characters)";
    } else if (className != WC_COMBOBOX) {
        line += " \"" + Utf8(text) + "\"";
    }
    // Button types are numbers in the low style bits, not separate flags: BS_OWNERDRAW (0xB) also
    // contains the bit of BS_DEFPUSHBUTTON (1). The type must therefore be masked out and compared
    // whole.
    if (className == WC_BUTTON && (style & BS_TYPEMASK) == BS_OWNERDRAW) {
        line += " owner-drawn" + OwnerDrawing(window);
    }
    if (className == WC_STATIC && (style & SS_TYPEMASK) == SS_ICON) {
        line += IconOf(reinterpret_cast<HANDLE>(SendMessageW(window, STM_GETICON, 0, 0)));
    }
    if (className == WC_BUTTON) {
        // A push button shows an icon given to it with or without BS_ICON.
        const auto icon =
            reinterpret_cast<HANDLE>(SendMessageW(window, BM_GETIMAGE, IMAGE_ICON, 0));
        // BS_ICON without an icon is reported as "no icon", while a button with neither adds
        // nothing to its line.
        if (icon != nullptr || (style & BS_ICON) != 0) {
            line += IconOf(icon);
        }
    }
    if (className == UPDOWN_CLASS) {
        int low = 0;
        int high = 0;
        SendMessageW(window, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        line += " range " + std::to_string(low) + ".." + std::to_string(high) + " position " +
                std::to_string(SendMessageW(window, UDM_GETPOS32, 0, 0));
    }
    if (className == WC_BUTTON) {
        const DWORD kind = style & BS_TYPEMASK;
        // These four kinds have no check state to report. For the remaining ones an unchecked
        // button adds nothing, so only "checked" and "mixed" appear.
        if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON && kind != BS_GROUPBOX &&
            kind != BS_OWNERDRAW) {
            const auto state = SendMessageW(window, BM_GETCHECK, 0, 0);
            line += state == BST_CHECKED ? " checked" : state == BST_INDETERMINATE ? " mixed" : "";
        }
    }
    if (!IsWindowEnabled(window)) {
        line += " disabled";
    }
    // The window's own style bit is read because IsWindowVisible also fails when a parent is
    // hidden, which would mark every control of an unshown dialog.
    if ((style & WS_VISIBLE) == 0) {
        line += " hidden";
    }
    out += line + "\n";
    // The line goes out before the entries so that they stand beneath it. Each of these branches
    // returns, so the controls' inner windows, such as a list view's header, are not dumped.
    if (className == WC_COMBOBOX) {
        DumpComboEntries(window, indent + "    ", out);
        return;
    }
    if (className == WC_LISTBOX) {
        DumpListBoxEntries(window, indent + "    ", out);
        return;
    }
    if (className == WC_LISTVIEW) {
        DumpListView(window, indent + "    ", out);
        return;
    }
    if (className == WC_TABCONTROL) {
        DumpTabs(window, indent + "    ", out);
        return;
    }
    if (className == WC_TREEVIEW) {
        const auto root =
            reinterpret_cast<HTREEITEM>(SendMessageW(window, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        DumpTreeItems(window, root, indent + "    ", out);
        return;
    }
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        DumpWindow(child, depth + 1, out);
    }
}

// Sorting is what std::set_difference in Changes requires. It also means that a line moved within
// its file is no change. Dropping the trailing carriage return makes CRLF and LF endings compare
// equal, and repeated lines are kept.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

std::string DumpDialog(HWND dialog) {
    std::string out;
    DumpWindow(dialog, 0, out);
    return out;
}

// The factory replaced here is put back by the destructor, so nested objects have to end in
// reverse order of their creation.
RecordedDrawing::RecordedDrawing()
    : previous_(SetDeviceContextFactory(RecordingContextFactory(std::make_shared<DrawingLog>()))) {}

RecordedDrawing::~RecordedDrawing() {
    SetDeviceContextFactory(previous_);
}

void ExpectGolden(const std::filesystem::path& file, const std::string& dump) {
    // The variable's presence counts, not its value. After writing, the function still reads the
    // file back and compares.
    if (std::getenv("ONDREL_UPDATE_FIXTURES") != nullptr) {
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the read below sees
        // the whole file.
        std::ofstream(file, std::ios::binary) << dump;
    }
    std::ifstream in(file, std::ios::binary);
    // A missing file ends only this function; the calling test goes on.
    ASSERT_TRUE(in) << file;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), dump);
}

std::string ModifiedOptions(const std::string& label, const OptionRecord& record) {
    std::string out;
    for (std::size_t index = 0; index < record.Rows().size(); ++index) {
        // The same index addresses the row's name and its option, so both must keep the table's
        // order.
        if (record.RowOption(static_cast<int>(index)).IsModified()) {
            out += label + ": " + Utf8(record.Rows()[index].name) + "\n";
        }
    }
    return out;
}

ConfigSnapshot::ConfigSnapshot(std::filesystem::path folder) : folder_(std::move(folder)) {
    // The loop reads folder_, since the parameter has been moved from by now.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // Paths relative to the folder are the keys by which Changes pairs the files of two
            // snapshots.
            files_[std::filesystem::relative(entry.path(), folder_).string()] =
                std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
}

std::string ConfigSnapshot::Changes() const {
    // The stored files are not updated, so every call reports against the moment this object was
    // built.
    const ConfigSnapshot now(folder_);
    std::set<std::string> names;
    for (const auto& [name, bytes] : files_) {
        names.insert(name);
    }
    for (const auto& [name, bytes] : now.files_) {
        names.insert(name);
    }
    std::string out;
    for (const std::string& name : names) {
        const auto before = files_.find(name);
        const auto after = now.files_.find(name);
        // A file missing on one side counts as empty: a new file shows all its lines as added, a
        // deleted one all as gone.
        const std::vector<std::string> old =
            before != files_.end() ? LinesOf(before->second) : std::vector<std::string>{};
        const std::vector<std::string> current =
            after != now.files_.end() ? LinesOf(after->second) : std::vector<std::string>{};
        std::vector<std::string> gone;
        std::vector<std::string> added;
        // An edited line shows as a pair: a=1 turned into a=2 gives "- file: a=1" and "+ file:
        // a=2". Repeats are counted, so a line present twice before and once after is reported
        // gone once.
        std::set_difference(old.begin(), old.end(), current.begin(), current.end(),
                            std::back_inserter(gone));
        std::set_difference(current.begin(), current.end(), old.begin(), old.end(),
                            std::back_inserter(added));
        for (const std::string& line : gone) {
            out += "- " + name + ": " + line + "\n";
        }
        for (const std::string& line : added) {
            out += "+ " + name + ": " + line + "\n";
        }
    }
    return out;
}

}  // namespace dialogtest
