// The Emulation, Modes, Emacs and Advanced pages of the Session Options dialog: their rows,
// the emulation and keyboard choice, the screen size, and the radio pairs.
#include "linkdesk/options/pages/session_emulation_pages.h"

#include <string>

#include "foundation/report.h"
#include "foundation_ui/file_dialog.h"
#include "linkdesk/config/emulation_lists.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/messages.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/page_control_state.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/files.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;
using page_controls::IsChecked;
using page_controls::SetChecked;

namespace {

// Describes four pages as tables of option rows and adds custom controls for what a row cannot
// express: values that depend on each other, non-adjacent radio buttons and transient modes. Each
// custom control works in the same steps: Take copies from the configuration into members,
// Exchange moves the members to or from the page's controls, and Store writes them back. OnCommand
// keeps the page consistent while the user edits. The controls hold references into the session's
// configuration, so the session must outlive them. The Emulation page is the parent of the other
// three.
constexpr char16_t kCustomKeyboard[] = u"Custom";

// Compares first, so that storing an untouched page does not call Set on the option.
template <class Record, class Key, class Value>
void SetIfChanged(Record& record, Key key, const Value& value) {
    if (!(record.Get(key) == value)) {
        record.Set(key, value);
    }
}

// `keyboard` is an index into the keyboard-name list, the default for this emulation when no
// alternate keyboard applies.
struct EmulationEntry {
    std::u16string name;
    int keyboard;
};

// The emulation list, with a stored emulation it does not offer as an extra entry (with the
// VT100 keyboard, as the termcap entries have).
std::vector<EmulationEntry> EmulationEntries(const std::u16string& stored) {
    std::vector<EmulationEntry> entries;
    bool offered = false;
    const YArray<EmulationListEntry>& list = GetEmulationList();
    for (int i = 0; i < list.GetSize(); ++i) {
        entries.push_back({ToU16String(list[i].name), list[i].keyboard});
        offered = offered || entries.back().name == stored;
    }
    // An empty stored name adds no entry, so the list then simply shows no selection. The match is
    // exact, so a name that differs only in case is added as an entry of its own.
    if (!offered && !stored.empty()) {
        entries.push_back({stored, 1});
    }
    return entries;
}

// The order must stay that of the key-map list, because an emulation's default keyboard is a
// position in it.
std::vector<std::u16string> KeyboardNames() {
    std::vector<std::u16string> names;
    const YStringArray& list = GetKeymapNameList();
    for (int i = 0; i < list.GetSize(); ++i) {
        names.push_back(ToU16String(list[i]));
    }
    return names;
}

// Serves both lists of the page. A `selected` of -1 leaves the list without a selection.
void FillEmulationList(HWND combo, const std::vector<std::u16string>& texts, int selected) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& text : texts) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The emulation list (1117), the keyboard list (1088) and the key-map file (1086 with its
// browse button 1041): the emulation, "Keymap Name" and "Keymap Filename". A "Custom"
// keyboard needs a key-map file that exists.
class EmulationControl : public PageCustomControl {
public:
    EmulationControl(SessionConfig& session)
        : session_(session), terminal_(session.GetTerminalConfig()) {}

    void Take() override {
        emulation_ = ToU16String(terminal_.Get(opt::Emulation));
        keymapName_ = ToU16String(terminal_.Get(opt::KeymapName));
        keymapFile_ = ToU16String(terminal_.Get(opt::KeymapFilename));
    }
    void Exchange(DataExchange* exchange) override {
        Wnd& page = *exchange->dialog;
        if (!exchange->saveAndValidate) {
            // The entries are rebuilt at each load because the extra one depends on the stored
            // emulation. ReadControls later uses the list position as an index into `entries_`, so
            // the control must be filled in this same order.
            entries_ = EmulationEntries(emulation_);
            keyboards_ = KeyboardNames();
            std::vector<std::u16string> names;
            int selected = -1;
            for (const EmulationEntry& entry : entries_) {
                if (entry.name == emulation_) {
                    // The size before the push is the index this entry is about to get.
                    selected = static_cast<int>(names.size());
                }
                names.push_back(entry.name);
            }
            FillEmulationList(page.GetDlgItem(IDC_SEMU_TERMINAL), names, selected);
            // Filled without a selection: ShowKeyboard chooses it below, once the emulation, the
            // names and the alternate box can be weighed together.
            FillEmulationList(page.GetDlgItem(IDC_SEMU_KEYBOARD), keyboards_, -1);
            SetWindowTextW(page.GetDlgItem(IDC_SEMU_KEYMAP_FILE), keymapFile_.c_str());
            ShowKeyboard(page);
            return;
        }
        // The keymap name is not read here. OnCommand takes it when the user picks one, because
        // the keyboard list may be showing the emulation's default instead of the user's own
        // choice.
        ReadControls(page);
        if (KeyboardIsCustom()) {
            CheckKeymapFile(exchange);
        }
    }
    void Store() override {
        // The keymap name and file are stored even while the alternate keyboard is off, so the
        // choice is still there when the box is ticked again.
        SetIfChanged(terminal_, opt::Emulation, ToYUnicodeString(emulation_));
        SetIfChanged(terminal_, opt::KeymapName, ToYUnicodeString(keymapName_));
        SetIfChanged(terminal_, opt::KeymapFilename, ToYUnicodeString(keymapFile_));
    }
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        const UINT id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (id == IDC_SEMU_TERMINAL && code == CBN_SELCHANGE) {
            // The new emulation has to be read first: the ANSI colour box and the default keyboard
            // both follow from it. The colour box is overwritten at each change of emulation,
            // whatever the user had set.
            ReadControls(page);
            SetChecked(page, IDC_SEMU_ANSI_COLOR, EmulationUsesAnsiColor(emulation_));
            ShowKeyboard(page);
        } else if (id == IDC_SEMU_KEYBOARD && code == CBN_SELCHANGE) {
            const LRESULT chosen = SendMessageW(page.GetDlgItem(id), CB_GETCURSEL, 0, 0);
            if (chosen >= 0) {
                // Only a pick by the user changes the name. The selection ShowKeyboard makes by
                // message sends no notification, so a default shown in the list never replaces the
                // stored name.
                keymapName_ = ComboItemText(page.GetDlgItem(id), static_cast<int>(chosen));
            }
            ShowKeyboard(page);
        } else if (id == IDC_SEMU_ALTERNATE_KEYBOARD && code == BN_CLICKED) {
            ShowKeyboard(page);
        } else if (id == IDC_SEMU_KEYMAP_FILE && code == EN_KILLFOCUS) {
            keymapFile_ = WindowText(page.GetDlgItem(id));
        } else if (id == IDC_SEMU_KEYMAP_BROWSE && code == BN_CLICKED) {
            BrowseForFile(page.GetDlgItem(IDC_SEMU_KEYMAP_FILE), &page, true,
                          YUnicodeString(u"*.key"), YUnicodeString(u"Select Keymap File"),
                          YUnicodeString(), YUnicodeString(), 0x1014,
                          YUnicodeString(u"Keymap Files (*.key)|*.key|All Files (*.*)|*.*||"));
            // The browse dialog writes to the edit control, so the text is read back from there;
            // after a cancel this yields what the control already held.
            keymapFile_ = WindowText(page.GetDlgItem(IDC_SEMU_KEYMAP_FILE));
            return true;
        }
        // The other commands return false although they were acted on. The alternate keyboard box,
        // for one, is also a table row of this page.
        return false;
    }

private:
    // The chosen emulation and the key-map file as the controls hold them now.
    void ReadControls(const Wnd& page) {
        const LRESULT chosen = SendMessageW(page.GetDlgItem(IDC_SEMU_TERMINAL), CB_GETCURSEL, 0, 0);
        // With nothing selected CB_GETCURSEL gives -1, and the emulation known so far is kept.
        // This preserves a value the list cannot show.
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < entries_.size()) {
            emulation_ = entries_[static_cast<std::size_t>(chosen)].name;
        }
        keymapFile_ = WindowText(page.GetDlgItem(IDC_SEMU_KEYMAP_FILE));
    }
    int EmulationKeyboard() const {
        for (const EmulationEntry& entry : entries_) {
            if (entry.name == emulation_) {
                return entry.keyboard;
            }
        }
        // An emulation without an entry, such as an empty one, gets the same keyboard as the extra
        // entries do.
        return 1;
    }
    bool KeyboardIsCustom() const {
        // `keyboard_` starts at -1 and may hold an emulation's default that lies outside the
        // names, so both ends are tested before it is used as an index.
        return keyboard_ >= 0 && static_cast<std::size_t>(keyboard_) < keyboards_.size() &&
               keyboards_[static_cast<std::size_t>(keyboard_)] == kCustomKeyboard;
    }
    // Selects the keyboard the choices give and enables what goes with it.
    void ShowKeyboard(const Wnd& page) {
        const bool alternate = IsChecked(page, IDC_SEMU_ALTERNATE_KEYBOARD);
        // Must be set before KeyboardIsCustom is asked below. With a default of 1 and "Custom" at
        // 5, ticking the alternate box gives 5 and enables the file controls; clearing it gives 1
        // and disables them, while `keymapName_` remains "Custom".
        keyboard_ = ChooseKeyboard(EmulationKeyboard(), alternate, keymapName_, keyboards_);
        SendMessageW(page.GetDlgItem(IDC_SEMU_KEYBOARD), CB_SETCURSEL,
                     static_cast<WPARAM>(keyboard_), 0);
        EnableWindow(page.GetDlgItem(IDC_SEMU_KEYBOARD), alternate ? TRUE : FALSE);
        const BOOL file = alternate && KeyboardIsCustom() ? TRUE : FALSE;
        EnableWindow(page.GetDlgItem(IDC_SEMU_KEYMAP_FILE), file);
        EnableWindow(page.GetDlgItem(IDC_SEMU_KEYMAP_BROWSE), file);
    }
    void CheckKeymapFile(DataExchange* exchange) const {
        const char16_t* problem = nullptr;
        if (keymapFile_.empty()) {
            problem = u"Custom keymap filename cannot be empty.";
        } else if (GetFileAttributesW(session_.ExpandPath(ToYUnicodeString(keymapFile_))) ==
                   INVALID_FILE_ATTRIBUTES) {
            problem = u"Keymap filename not found.";
        }
        if (problem == nullptr) {
            return;
        }
        // The message has its own title and icon, so it is shown here and not through Fail. For
        // that reason the focus and the `failed` flag are set by hand.
        const HWND edit = exchange->PrepareCtrl(IDC_SEMU_KEYMAP_FILE);
        MessageBoxW(exchange->dialog->GetSafeHwnd(), problem, u"Keymap Error",
                    MB_OK | MB_ICONEXCLAMATION);
        SetFocus(edit);
        exchange->failed = true;
    }

    SessionConfig& session_;
    TerminalConfig& terminal_;
    std::u16string emulation_;
    std::u16string keymapName_;
    std::u16string keymapFile_;
    std::vector<EmulationEntry> entries_;
    std::vector<std::u16string> keyboards_;
    int keyboard_ = -1;
};

// Rows and columns (stored together, so that the size as loaded follows) and the
// scrollback, within the global maximums.
class ScreenSizeControl : public PageCustomControl {
public:
    ScreenSizeControl(const PageRecords& records)
        : terminal_(records.session->GetTerminalConfig()), global_(records.global) {
        // A positive limit in the records wins, then the global option, then 132 when there is no
        // global configuration.
        maxColumns_ = records.maxColumns > 0
                          ? records.maxColumns
                          : (global_ != nullptr ? global_->Get(opt::global::MaxColumns) : 132);
    }

    void Take() override {
        rows_ = terminal_.Get(opt::Rows);
        columns_ = terminal_.Get(opt::Cols);
        scrollback_ = terminal_.Get(opt::Scrollback);
    }
    void Exchange(DataExchange* exchange) override {
        const int maxScrollback =
            global_ != nullptr ? global_->Get(opt::global::MaxScrollbackBufferSize) : 128000;
        // The values are edited in local copies and reach the members only after all of them have
        // passed, so a refused entry never leaves half a new size behind.
        int scrollback = scrollback_;
        DDX_Text(exchange, IDC_SEMU_SCROLLBACK, scrollback);
        DDV_MinMaxInt(exchange, scrollback, 0, maxScrollback);
        int rows = rows_;
        DDX_Text(exchange, IDC_SEMU_ROWS, rows);
        DDV_MinMaxInt(exchange, rows, 5, 200);
        int columns = columns_;
        DDX_Text(exchange, IDC_SEMU_COLUMNS, columns);
        // Loading ends here as well: only a save that has not failed so far goes on to the column
        // check.
        if (!exchange->saveAndValidate || exchange->failed) {
            return;
        }
        // Columns have their own check because the message names the current maximum. With a
        // maximum of 132, 20 and 132 pass, while 19 and 133 are refused.
        if (columns < 20 || columns > maxColumns_) {
            YReportMessageParams text(LDK_E_COLUMNS_OUT_OF_RANGE, GetLinkdeskModule());
            text.AddFormattedInsert(u"%1!d!", static_cast<DWORD>(maxColumns_));
            exchange->Fail(text.GetText());
            return;
        }
        scrollback_ = scrollback;
        rows_ = rows;
        columns_ = columns;
    }
    void Store() override {
        // A change to either one stores both through a single call. For 24 by 80 changed to 24 by
        // 132, SetRowsCols gets 24 and 132.
        if (terminal_.Get(opt::Rows) != rows_ || terminal_.Get(opt::Cols) != columns_) {
            terminal_.SetRowsCols(rows_, columns_);
        }
        SetIfChanged(terminal_, opt::Scrollback, scrollback_);
    }

private:
    TerminalConfig& terminal_;
    GlobalConfig* global_;
    int maxColumns_ = 132;
    int rows_ = 0;
    int columns_ = 0;
    int scrollback_ = 0;
};

std::unique_ptr<PageCustomControl> MakeEmulation(const PageRecords& records, const CustomRow&) {
    return std::make_unique<EmulationControl>(*records.session);
}

std::unique_ptr<PageCustomControl> MakeScreenSize(const PageRecords& records, const CustomRow&) {
    return std::make_unique<ScreenSizeControl>(records);
}

constexpr PageRowOf<TerminalScope> kEmulationRows[] = {
    CheckRow(IDC_SEMU_ANSI_COLOR, opt::AnsiColor),
    CheckRow(IDC_SEMU_USE_SCHEME, opt::ColorSchemeOverridesAnsiColor)
        .EnabledBy(IDC_SEMU_ANSI_COLOR),
    CheckRow(IDC_SEMU_ALTERNATE_KEYBOARD, opt::UseAlternateKeyboard),
    RadioRow(IDC_SEMU_RESIZE_SYNC, opt::ResizeMode, 3),
};

// Each row names one control and one option, but the object behind it handles more: the first also
// the keymap name and file, the second also the columns and the scrollback.
constexpr CustomRow kEmulationCustomRows[] = {
    CustomRow{IDC_SEMU_TERMINAL, opt::Emulation.index, &MakeEmulation},
    CustomRow{IDC_SEMU_ROWS, opt::Rows.index, &MakeScreenSize},
};

constexpr PageRowGroup kEmulationGroups[] = {RowsOf<kEmulationRows>()};

// --- Modes, Emacs and Advanced pages --------------------------------------------------------

// Two radio buttons that are not neighbours: the first means `firstValue`, the second the
// other of 0 and 1.
struct RadioPair {
    UINT first;
    UINT second;
    int firstValue;

    // A stored value other than `firstValue` shows as the second button, so one of the two is
    // ticked even for a value outside 0 and 1.
    void Show(const Wnd& page, int value) const {
        SetChecked(page, first, value == firstValue);
        SetChecked(page, second, value != firstValue);
    }
    // With neither button ticked the value passed in is kept. Otherwise the second button means 1
    // - firstValue: 0 for a pair whose first is 1, and 1 for a pair whose first is 0.
    int Read(const Wnd& page, int value) const {
        if (IsChecked(page, first)) {
            return firstValue;
        }
        return IsChecked(page, second) ? 1 - firstValue : value;
    }
};

// An option of 0 and 1 shown as a radio pair.
class RadioPairControl : public PageCustomControl {
public:
    // The kind tells the page-value helpers how to read and write the option, which lets one class
    // serve both a number and a flag.
    RadioPairControl(YProfileData& option, OptionKind kind, RadioPair pair)
        : option_(option), kind_(kind), pair_(pair) {}

    void Take() override { value_ = ReadPageValue(option_, kind_); }
    void Exchange(DataExchange* exchange) override {
        if (exchange->saveAndValidate) {
            // The number member carries the value for both kinds, flags included, as 0 or 1.
            value_.number = pair_.Read(*exchange->dialog, static_cast<int>(value_.number));
        } else {
            pair_.Show(*exchange->dialog, static_cast<int>(value_.number));
        }
    }
    void Store() override { WritePageValue(option_, kind_, value_); }

private:
    YProfileData& option_;
    OptionKind kind_;
    RadioPair pair_;
    PageValue value_;
};

// The first button here stands for 0, so numeric is stored as 0 and application as 1.
std::unique_ptr<PageCustomControl> MakeKeypadMode(const PageRecords& records,
                                                  const CustomRow& row) {
    return std::make_unique<RadioPairControl>(
        records.session->GetTerminalConfig().RowOption(row.option), OptionKind::Number,
        RadioPair{IDC_SMODES_NUMERIC, IDC_SMODES_APPLICATION, 0});
}

// The order is reversed against the keypad pair: the first button stands for 1, so the flag is set
// for the eighth bit and clear for escape.
std::unique_ptr<PageCustomControl> MakeEightBitMeta(const PageRecords& records,
                                                    const CustomRow& row) {
    return std::make_unique<RadioPairControl>(
        records.session->GetTerminalConfig().RowOption(row.option), OptionKind::Flag,
        RadioPair{IDC_SEMACS_EIGHTH_BIT, IDC_SEMACS_ESCAPE, 1});
}

// The running session's current modes: shown and taken back into the session's transient
// values, editable only when the dialog was opened to edit them.
class CurrentModesControl : public PageCustomControl {
public:
    CurrentModesControl(TerminalConfig& terminal, bool editable)
        : terminal_(terminal), editable_(editable) {}

    // Takes a copy of the whole structure, so members without a control on this page go back
    // unchanged in Store.
    void Take() override { modes_ = terminal_.GetCurrentModes(); }
    void Exchange(DataExchange* exchange) override {
        const Wnd& page = *exchange->dialog;
        constexpr RadioPair keypad{IDC_SMODES_CURRENT_NUMERIC, IDC_SMODES_CURRENT_APPLICATION, 0};
        // Saving reads the boxes even when they are disabled. They then still show what was
        // loaded, so the values come back as they were.
        if (exchange->saveAndValidate) {
            modes_.cursorKeyMode = IsChecked(page, IDC_SMODES_CURRENT_CURSOR_KEY) ? 1 : 0;
            modes_.lineWrap = IsChecked(page, IDC_SMODES_CURRENT_LINE_WRAP) ? 1 : 0;
            modes_.newlineMode = IsChecked(page, IDC_SMODES_CURRENT_NEW_LINE) ? 1 : 0;
            modes_.keypadMode = keypad.Read(page, modes_.keypadMode);
            return;
        }
        SetChecked(page, IDC_SMODES_CURRENT_CURSOR_KEY, modes_.cursorKeyMode != 0);
        SetChecked(page, IDC_SMODES_CURRENT_LINE_WRAP, modes_.lineWrap != 0);
        SetChecked(page, IDC_SMODES_CURRENT_NEW_LINE, modes_.newlineMode != 0);
        keypad.Show(page, modes_.keypadMode);
        for (UINT id : {IDC_SMODES_CURRENT_CURSOR_KEY, IDC_SMODES_CURRENT_LINE_WRAP,
                        IDC_SMODES_CURRENT_NEW_LINE, IDC_SMODES_CURRENT_NUMERIC,
                        IDC_SMODES_CURRENT_APPLICATION}) {
            EnableWindow(page.GetDlgItem(id), editable_ ? TRUE : FALSE);
        }
    }
    // GetCurrentModes gives a reference here, so the assignment changes the configuration's own
    // structure.
    void Store() override { terminal_.GetCurrentModes() = modes_; }

private:
    TerminalConfig& terminal_;
    bool editable_;
    TerminalConfig::CurrentModes modes_;
};

std::unique_ptr<PageCustomControl> MakeCurrentModes(const PageRecords& records, const CustomRow&) {
    const bool editable = records.editCurrentModes;
    return std::make_unique<CurrentModesControl>(records.session->GetTerminalConfig(), editable);
}

constexpr PageRowOf<TerminalScope> kModesRows[] = {
    CheckRow(IDC_SMODES_CURSOR_KEY, opt::CursorKeyMode),
    CheckRow(IDC_SMODES_LINE_WRAP, opt::LineWrap),
    CheckRow(IDC_SMODES_NEW_LINE, opt::NewlineMode),
    CheckRow(IDC_SMODES_SWITCH_COLUMNS, opt::Enable80132ColumnSwitching),
    CheckRow(IDC_SMODES_SWITCH_CURSOR_KEY, opt::EnableCursorKeyModeSwitching),
    CheckRow(IDC_SMODES_SWITCH_KEYPAD, opt::EnableKeypadModeSwitching),
    CheckRow(IDC_SMODES_SWITCH_LINE_WRAP, opt::EnableLineWrapModeSwitching),
};

// MakeCurrentModes ignores its row, so the option index in the second entry plays no part in what
// that control shows or stores.
constexpr CustomRow kModesCustomRows[] = {
    CustomRow{IDC_SMODES_NUMERIC, opt::KeypadMode.index, &MakeKeypadMode},
    CustomRow{IDC_SMODES_CURRENT_CURSOR_KEY, opt::KeypadMode.index, &MakeCurrentModes},
};

constexpr PageRowGroup kModesGroups[] = {RowsOf<kModesRows>()};

// Turning Alt as meta off also turns off keeping AltGr.
class AltAsMetaControl : public PageCustomControl {
public:
    // The two boxes are loaded and stored by the table rows of this page. This control holds no
    // value and exists only for its OnCommand.
    void Take() override {}
    void Exchange(DataExchange*) override {}
    void Store() override {}
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        // The box has already changed when the click is reported, so "not checked" means that it
        // was just turned off. Ticking it again does not bring the AltGr box back.
        if (LOWORD(wParam) == IDC_SEMACS_ALT_AS_META && HIWORD(wParam) == BN_CLICKED &&
            !IsChecked(page, IDC_SEMACS_ALT_AS_META)) {
            SetChecked(page, IDC_SEMACS_PRESERVE_ALTGR, false);
        }
        return false;
    }
};

std::unique_ptr<PageCustomControl> MakeAltAsMeta(const PageRecords&, const CustomRow&) {
    return std::make_unique<AltAsMetaControl>();
}

constexpr PageRowOf<TerminalScope> kEmacsRows[] = {
    CheckRow(IDC_SEMACS_ALT_AS_META, opt::EmacsMode),
    CheckRow(IDC_SEMACS_PRESERVE_ALTGR, opt::PreserveAltGr).EnabledBy(IDC_SEMACS_ALT_AS_META),
};

// The two buttons belong to a custom control, not to table rows, so they cannot use EnabledBy and
// need rules of their own.
constexpr EnableRule kEmacsRules[] = {
    EnabledWhenChecked(IDC_SEMACS_EIGHTH_BIT, IDC_SEMACS_ALT_AS_META),
    EnabledWhenChecked(IDC_SEMACS_ESCAPE, IDC_SEMACS_ALT_AS_META),
};

constexpr CustomRow kEmacsCustomRows[] = {
    CustomRow{IDC_SEMACS_ALT_AS_META, opt::EmacsMode.index, &MakeAltAsMeta},
    CustomRow{IDC_SEMACS_EIGHTH_BIT, opt::EmacsMode8Bit.index, &MakeEightBitMeta},
};

constexpr PageRowGroup kEmacsGroups[] = {RowsOf<kEmacsRows>()};

// The terminal type is shown and stored only while its box is checked.
class TerminalTypeControl : public PageCustomControl {
public:
    explicit TerminalTypeControl(TerminalConfig& terminal) : terminal_(terminal) {}

    void Take() override {
        // With the option off the edit is shown empty, although the configuration may still hold a
        // type.
        type_ = terminal_.Get(opt::UseTerminalType) ? ToU16String(terminal_.Get(opt::TerminalType))
                                                    : std::u16string();
    }
    void Exchange(DataExchange* exchange) override {
        const Wnd& page = *exchange->dialog;
        const HWND edit = page.GetDlgItem(IDC_SADV_TERMINAL_TYPE);
        if (!exchange->saveAndValidate) {
            SetWindowTextW(edit, type_.c_str());
            return;
        }
        // Remembers the box's state for Store. The box's own option is stored by its table row.
        used_ = IsChecked(page, IDC_SADV_USE_TERMINAL_TYPE);
        type_ = WindowText(edit);
    }
    void Store() override {
        // Without this test, leaving the page with the box clear would overwrite the stored type
        // with the empty text shown. A stored "xterm" with the option off shows as empty and is
        // still "xterm" afterwards.
        if (used_) {
            SetIfChanged(terminal_, opt::TerminalType, ToYUnicodeString(type_));
        }
    }

private:
    TerminalConfig& terminal_;
    std::u16string type_;
    bool used_ = false;
};

std::unique_ptr<PageCustomControl> MakeTerminalType(const PageRecords& records, const CustomRow&) {
    return std::make_unique<TerminalTypeControl>(records.session->GetTerminalConfig());
}

// The terminal type itself is absent here on purpose of its custom control, while the answerback
// and tab texts are plain rows that are stored whether or not their box is ticked.
constexpr PageRowOf<TerminalScope> kAdvancedRows[] = {
    CheckRow(IDC_SADV_USE_ANSWERBACK, opt::UseAnswerback),
    TextRow(IDC_SADV_ANSWERBACK, opt::Answerback).EnabledBy(IDC_SADV_USE_ANSWERBACK),
    CheckRow(IDC_SADV_USE_TERMINAL_TYPE, opt::UseTerminalType),
    CheckRow(IDC_SADV_DISPLAY_TAB, opt::DisplayTab),
    TextRow(IDC_SADV_TAB_STRING, opt::DisplayTabString).EnabledBy(IDC_SADV_DISPLAY_TAB),
    CheckRow(IDC_SADV_LOCAL_ECHO, opt::LocalEcho),
    CheckRow(IDC_SADV_STRIP_8TH_BIT, opt::Strip8thBit),
    CheckRow(IDC_SADV_SHIFT_MOUSE, opt::ShiftForcesLocalMouseOperations),
    CheckRow(IDC_SADV_IGNORE_TITLE, opt::IgnoreWindowTitleChangeRequests),
    CheckRow(IDC_SADV_COPY_LINE_DRAWING, opt::CopyTranslatesAnsiLineDrawingCharacters),
    CheckRow(IDC_SADV_CR_TO_CRLF, opt::TranslateIncomingCrToCrlf),
};

// The send delays belong to the session and not to its terminal configuration. A row table has one
// scope, so they form a table of their own, joined to the other in kAdvancedGroups.
constexpr PageRowOf<SessionScope> kAdvancedSessionRows[] = {
    NumberRow(IDC_SADV_LINE_DELAY, opt::LineSendDelay)
        .Range(0, 3000)
        .Spin(IDC_SADV_LINE_DELAY_SPIN),
    NumberRow(IDC_SADV_CHAR_DELAY, opt::CharacterSendDelay)
        .Range(0, 300)
        .Spin(IDC_SADV_CHAR_DELAY_SPIN),
};

constexpr EnableRule kAdvancedRules[] = {
    EnabledWhenChecked(IDC_SADV_TERMINAL_TYPE, IDC_SADV_USE_TERMINAL_TYPE),
};

constexpr CustomRow kAdvancedCustomRows[] = {
    CustomRow{IDC_SADV_TERMINAL_TYPE, opt::TerminalType.index, &MakeTerminalType},
};

constexpr PageRowGroup kAdvancedGroups[] = {RowsOf<kAdvancedRows>(),
                                            RowsOf<kAdvancedSessionRows>()};

}  // namespace

// "ANSI" may stand anywhere in the name, so "SCOANSI" counts, while "Linux" must be the whole
// name. Both tests respect case.
bool EmulationUsesAnsiColor(const std::u16string& emulation) {
    return emulation.find(u"ANSI") != std::u16string::npos || emulation == u"Linux";
}

int ChooseKeyboard(int emulationDefault, bool useAlternate, const std::u16string& keymapName,
                   const std::vector<std::u16string>& keyboards) {
    // The keymap name counts only while the alternate keyboard is on, and one that is not in the
    // list falls back to the default. With names {"A", "B", "C"}, default 1 and keymap "C", the
    // result is 2 with the box ticked and 1 without; keymap "D" gives 1 either way.
    if (useAlternate && !keymapName.empty()) {
        for (std::size_t i = 0; i < keyboards.size(); ++i) {
            if (keyboards[i] == keymapName) {
                return static_cast<int>(i);
            }
        }
    }
    // The default is returned without a range check, so callers must test it before using it as an
    // index.
    return emulationDefault;
}

// Only the parent's address is stored, so it does not matter whether that descriptor, defined in
// another source file, has been initialised yet.
const PageDescriptor kSessionEmulationPage{.templateId = IDD_SESSION_EMULATION,
                                           .rows = kEmulationGroups,
                                           .customRows = kEmulationCustomRows,
                                           .parent = &kSessionTerminalPage};

const PageDescriptor kSessionModesPage{.templateId = IDD_SESSION_MODES,
                                       .rows = kModesGroups,
                                       .customRows = kModesCustomRows,
                                       .parent = &kSessionEmulationPage};

const PageDescriptor kSessionEmacsPage{.templateId = IDD_SESSION_EMACS,
                                       .rows = kEmacsGroups,
                                       .rules = kEmacsRules,
                                       .customRows = kEmacsCustomRows,
                                       .parent = &kSessionEmulationPage};

const PageDescriptor kSessionEmulationAdvancedPage{.templateId = IDD_SESSION_EMULATION_ADVANCED,
                                                   .rows = kAdvancedGroups,
                                                   .rules = kAdvancedRules,
                                                   .customRows = kAdvancedCustomRows,
                                                   .parent = &kSessionEmulationPage};
