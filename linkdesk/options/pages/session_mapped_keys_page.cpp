// The Mapped Keys page: the list of the session key map's assignments and its buttons, and
// the three keyboard check boxes.
#include "linkdesk/options/pages/session_mapped_keys_page.h"

#include <memory>
#include <vector>

#include "linkdesk/keyboard/keyboard_button.h"
#include "linkdesk/keyboard/next_key_dialog.h"
#include "linkdesk/keyboard/selected_key_dialog.h"
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/session_emulation_pages.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/button.h"
#include "platform/controls/list_view.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Lists the keys that have an assignment in the session's key map and lets the user add, change or
// delete them. MappedKeysControl fills the list when the page loads, storing each key's index in
// its row, and the buttons lead from there to the dialogs. Changes go straight into the key map
// through a reference, so nothing is left for Store; only MapAKey keeps the old assignment, to put
// it back if the user declines a replacement. A key index joins modifier bits (0xF00) with a
// virtual key (0xFF), and MappedKeyRowOf turns it into the row's texts.
constexpr char16_t kCuaWarning[] =
    u"Warning: Turning on CUA copy and paste will disable your ability to send ctrl-a, "
    u"ctrl-c, ctrl-f, and ctrl-v to the remote host.  Most UNIX users should leave this "
    u"option off.";

// The caption of the page's message boxes: the running application's name.
std::u16string MappedKeysCaption() {
    // Converted anew on each call and returned by value, so the caller's temporary must last until
    // the message box closes; as an argument of that call it does.
    return ToU16String(GetLibraryApplicationName());
}

// The on-screen key of a virtual key for the assignment dialog: where the key sits (its scan
// code) and what it is; a key whose scan code names another virtual key (a keypad digit
// sits where a navigation key does) keeps its own. Null for no key.
std::unique_ptr<KeyboardButton> KeyButtonOf(int virtualKey, int scanCode, bool extended) {
    if (virtualKey <= 0) {
        return nullptr;
    }
    const std::u16string label = LookupVirtualKeyName(virtualKey);
    auto button = std::make_unique<KeyboardButton>(scanCode, extended, label, 0);
    // Keypad 7, for example, shares scan code 0x47 with Home. If the button takes itself for Home,
    // the keys differ and the keypad button below is made with the virtual key given.
    if (button->VirtualKey() == virtualKey) {
        return button;
    }
    return std::make_unique<NumpadButton>(scanCode, extended, label, 0, virtualKey);
}

// The list view of the assignments with its three buttons.
class MappedKeysControl : public PageCustomControl {
public:
    // Binds to the terminal configuration's own key map rather than copying it, so that
    // configuration must outlive the control.
    MappedKeysControl(TerminalConfig& terminal, GlobalConfig* global)
        : keymap_(terminal.Option(opt::KeymapV2)), global_(global) {}

    void Take() override {}
    void Exchange(DataExchange* exchange) override {
        // Only loading does any work. On a save the key map already holds the changes.
        if (!exchange->saveAndValidate) {
            Fill(*exchange->dialog);
        }
    }
    void Store() override {}

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        switch (LOWORD(wParam)) {
            case IDC_SKEYS_MAP:
                MapAKey(page);
                return true;
            case IDC_SKEYS_EDIT:
                EditSelected(page);
                return true;
            case IDC_SKEYS_DELETE:
                DeleteSelected(page);
                return true;
            case IDC_SKEYS_CUA:
                // The box has already switched when its click is reported, so this reads the new
                // state and the warning appears only on turning the option on.
                if (SendMessageW(page.GetDlgItem(IDC_SKEYS_CUA), BM_GETCHECK, 0, 0) ==
                    BST_CHECKED) {
                    MessageBoxW(page.GetSafeHwnd(), kCuaWarning, MappedKeysCaption().c_str(),
                                MB_OK | MB_ICONWARNING);
                }
                // Reported as not handled, because the check box is also an ordinary row of the
                // page and its click must go on to the normal handling.
                return false;
            default:
                return false;
        }
    }
    bool OnMessage(YOptionPage& page, UINT message, WPARAM, LPARAM lParam,
                   LRESULT* result) override {
        const NMHDR* header = NotificationFrom(message, lParam, IDC_SKEYS_LIST);
        // Of the list's notifications only item changes matter here; the rest are left to the
        // page.
        if (header == nullptr || header->code != LVN_ITEMCHANGED) {
            return false;
        }
        UpdateButtons(page);
        *result = 0;
        return true;
    }

private:
    HWND List(const Wnd& page) const { return page.GetDlgItem(IDC_SKEYS_LIST); }

    void Fill(const Wnd& page) {
        const HWND list = List(page);
        // A page can be loaded more than once. The rows are rebuilt each time, but inserting the
        // columns again would double them.
        if (!columnsMade_) {
            RECT client{};
            GetClientRect(list, &client);
            // Rounded up so that the last column takes what is left and the three fill the list
            // exactly: a width of 300 gives 101, 101 and 98.
            const int third = (client.right - client.left) / 3 + 1;
            const char16_t* titles[] = {u"Key Combination", u"Function", u"Argument"};
            const int widths[] = {third, third, (client.right - client.left) - 2 * third};
            for (int column = 0; column < 3; ++column) {
                LVCOLUMNW record{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, LVCFMT_LEFT, widths[column],
                                 const_cast<char16_t*>(titles[column]), 0,           column};
                SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                             reinterpret_cast<LPARAM>(&record));
            }
            columnsMade_ = true;
        }
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        for (int index = 0; index < IKeymap::kKeyCount; ++index) {
            // Code 0 marks a key without an assignment; such keys get no row. The walk over the
            // indexes also sets the order of the rows at load.
            if (keymap_.GetKeyCode(index) != 0) {
                InsertRow(list, RowCount(list), index);
            }
        }
        if (RowCount(list) > 0) {
            Select(list, 0);
        }
        UpdateButtons(page);
    }

    static int RowCount(HWND list) {
        return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    }
    static int SelectedRow(HWND list) {
        // Anything but exactly one selected row counts as none, so Edit and Delete never have to
        // choose among several.
        if (SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) != 1) {
            return -1;
        }
        return static_cast<int>(
            SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // Reads back the key index that InsertRow stored with the row. Row numbers shift when rows are
    // added or removed, so the key is identified by this value and not by its position.
    static int KeyIndexAt(HWND list, int row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return static_cast<int>(item.lParam);
    }
    static int RowOfKey(HWND list, int keyIndex) {
        for (int row = 0; row < RowCount(list); ++row) {
            if (KeyIndexAt(list, row) == keyIndex) {
                return row;
            }
        }
        // Tells MapAKey that the key is not listed yet.
        return -1;
    }
    static void Select(HWND list, int row) {
        LVITEMW clear{};
        clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Row -1 addresses all rows. The state is zero under a set mask, which clears the old
        // selection; otherwise a second selected row would make SelectedRow return -1.
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&clear));
        LVITEMW item{};
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }

    void InsertRow(HWND list, int row, int keyIndex) const {
        const MappedKeyRow texts = MappedKeyRowOf(keymap_, keyIndex);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        item.pszText = const_cast<char16_t*>(texts.combination.c_str());
        item.lParam = keyIndex;
        // The list reports where it really put the row, and the other two columns are written
        // there rather than at the requested position.
        const auto inserted = static_cast<int>(
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        SetRowTexts(list, inserted, texts);
    }
    static void SetRowTexts(HWND list, int row, const MappedKeyRow& texts) {
        const std::u16string* columns[] = {&texts.function, &texts.argument};
        // Column 0, the key combination, is set at insertion and does not change for a given key,
        // so only columns 1 and 2 are written, from entries 0 and 1 of the array.
        for (int column = 1; column <= 2; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = const_cast<char16_t*>(columns[column - 1]->c_str());
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
        }
    }

    void UpdateButtons(const Wnd& page) const {
        const BOOL one = SelectedRow(List(page)) >= 0 ? TRUE : FALSE;
        EnableWindow(page.GetDlgItem(IDC_SKEYS_EDIT), one);
        EnableWindow(page.GetDlgItem(IDC_SKEYS_DELETE), one);
    }

    // Runs the assignment dialog on the key; true when the key map was changed.
    bool Assign(Wnd& page, KeyboardButton& button, int bits) {
        // The dialog gets the key map itself, so by the time it returns an accepted assignment is
        // already in it.
        SelectedKeyDialog dialog(global_, &keymap_, &button, bits, &page);
        const LONG_PTR result = dialog.DoModal();
        // Both parts are needed: OK without a change must not lead to a question or a redraw.
        return result == IDOK && dialog.keymapWasModified();
    }

    void MapAKey(YOptionPage& page) {
        NextKeyDialog next(&page);
        if (next.DoModal() != IDOK) {
            return;
        }
        const int bits = next.GetModifiers();
        const int virtualKey = next.GetVirtualKey();
        const std::unique_ptr<KeyboardButton> button =
            KeyButtonOf(virtualKey, next.GetScanCode(), (bits & IKeymap::kExtended) != 0);
        // No usable virtual key was caught, so there is nothing to assign.
        if (button == nullptr) {
            return;
        }
        // Keeps only the modifier bits and adds the virtual key: bits 0x200 with key 0x41 give
        // index 0x241. Other bits would point to a different entry.
        const int keyIndex = (bits & 0xF00) | virtualKey;
        // Code and value are read before the dialog runs, because it overwrites them in the key
        // map and a declined replacement needs them back.
        const int oldCode = keymap_.GetKeyCode(keyIndex);
        const std::u16string oldValue = keymap_.GetKeyValue(keyIndex);
        if (!Assign(page, *button, bits & 0xF00)) {
            return;
        }
        const HWND list = List(page);
        const bool assigned = keymap_.GetKeyCode(keyIndex) != 0;
        const int row = RowOfKey(list, keyIndex);
        // A key without a row had nothing to replace, so it is added without a question, and only
        // if the dialog really left it with a function.
        if (row < 0) {
            if (assigned) {
                InsertRow(list, RowCount(list), keyIndex);
                Select(list, RowCount(list) - 1);
            }
            UpdateButtons(page);
            return;
        }
        const std::u16string question =
            MappedKeyRowOf(keymap_, keyIndex).combination +
            u" is already mapped\n\nDo you want to replace that mapping?";
        // The question comes after the key map has changed. Yes therefore only brings the list
        // into line with it, while No has to undo the change.
        if (MessageBoxW(page.GetSafeHwnd(), question.c_str(), u"", MB_YESNO | MB_ICONQUESTION) ==
            IDYES) {
            if (assigned) {
                SetRowTexts(list, row, MappedKeyRowOf(keymap_, keyIndex));
                Select(list, row);
            } else {
                // The accepted change left the key without a function, so its row goes, in keeping
                // with Fill, which lists assigned keys only.
                RemoveRow(page, row);
            }
        } else {
            // Both halves are restored, since the value belongs to the code. The row still shows
            // the old texts and needs no redraw.
            keymap_.SetKeyCode(keyIndex, oldCode);
            keymap_.SetKeyValue(keyIndex, oldValue);
            Select(list, row);
        }
        UpdateButtons(page);
    }

    void EditSelected(YOptionPage& page) {
        const HWND list = List(page);
        const int row = SelectedRow(list);
        if (row < 0) {
            return;
        }
        const int keyIndex = KeyIndexAt(list, row);
        // Takes the index apart again: 0x241 gives key 0x41, and the modifiers 0x200 go to the
        // dialog below.
        const int virtualKey = keyIndex & 0xFF;
        const bool extended = (keyIndex & IKeymap::kExtended) != 0;
        // The index holds no scan code, so it is looked up from the virtual key; when a key is
        // caught in MapAKey, the dialog supplies it.
        const auto scanCode =
            static_cast<int>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
        const std::unique_ptr<KeyboardButton> button = KeyButtonOf(virtualKey, scanCode, extended);
        if (button == nullptr || !Assign(page, *button, keyIndex & 0xF00)) {
            return;
        }
        // The edited row is the key's own, so no replacement is asked about, and its combination
        // stays the same.
        SetRowTexts(list, row, MappedKeyRowOf(keymap_, keyIndex));
    }

    void DeleteSelected(YOptionPage& page) {
        const HWND list = List(page);
        const int row = SelectedRow(list);
        if (row < 0) {
            return;
        }
        // Read before the row is removed, since the key index is stored only in the row.
        const int keyIndex = KeyIndexAt(list, row);
        // A zero code is what marks a key as unassigned, so the next Fill leaves it out. The value
        // is emptied with it, so that no old argument stays behind.
        keymap_.SetKeyCode(keyIndex, 0);
        keymap_.SetKeyValue(keyIndex, u"");
        RemoveRow(page, row);
    }

    // Removes the row and selects the one now in its place (the last one when it was last).
    void RemoveRow(const Wnd& page, int row) const {
        const HWND list = List(page);
        SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        const int count = RowCount(list);
        // When the last row is gone there is nothing to select, and UpdateButtons then turns Edit
        // and Delete off.
        if (count > 0) {
            Select(list, row < count ? row : count - 1);
            SetFocus(list);
        }
        UpdateButtons(page);
    }

    Keymap& keymap_;
    GlobalConfig* global_;
    // Set once the list has its columns, so that later loads replace only the rows.
    bool columnsMade_ = false;
};

std::unique_ptr<PageCustomControl> MakeMappedKeys(const PageRecords& records, const CustomRow&) {
    // The control works on the terminal configuration of the session; the global configuration is
    // only handed on to the assignment dialog.
    return std::make_unique<MappedKeysControl>(records.session->GetTerminalConfig(),
                                               records.global);
}

constexpr PageRowOf<TerminalScope> kMappedKeysRows[] = {
    CheckRow(IDC_SKEYS_MAP_BACKSPACE, opt::MapBackspace),
    CheckRow(IDC_SKEYS_MAP_DELETE, opt::MapDelete),
    CheckRow(IDC_SKEYS_CUA, opt::CuaCopyPaste),
};

constexpr CustomRow kMappedKeysCustomRows[] = {
    CustomRow{IDC_SKEYS_LIST, opt::KeymapV2.index, &MakeMappedKeys},
};

constexpr PageRowGroup kMappedKeysGroups[] = {RowsOf<kMappedKeysRows>()};

}  // namespace

MappedKeyRow MappedKeyRowOf(const IKeymap& keymap, int keyIndex) {
    MappedKeyRow row;
    // Index 0x241 becomes the text for modifiers 0x200 followed by the name of key 0x41.
    row.combination = SelectedKeyDialog::mapModifiersToString(keyIndex & 0xF00) +
                      LookupVirtualKeyName(keyIndex & 0xFF);
    const int code = keymap.GetKeyCode(keyIndex);
    // Only these two functions show an argument. Other codes show just their name, and a key with
    // no function keeps both columns empty.
    if (code == IKeymap::kFunctionSend || code == IKeymap::kFunctionRun) {
        row.function = code == IKeymap::kFunctionSend ? u"SEND" : u"RUN";
        row.argument = keymap.GetKeyValue(keyIndex);
    } else if (code != IKeymap::kFunctionNone) {
        row.function = Keymap::LookupNameByCode(code);
    }
    return row;
}

const PageDescriptor kSessionMappedKeysPage{.templateId = IDD_SESSION_MAPPED_KEYS,
                                            .rows = kMappedKeysGroups,
                                            .customRows = kMappedKeysCustomRows,
                                            .parent = &kSessionEmulationPage};
