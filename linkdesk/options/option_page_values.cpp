// An option page's values: read from and written to the options by kind, and exchanged with
// the rows' controls.
#include "linkdesk/options/option_page_values.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/option_key.h"
#include "linkdesk/options/control_helpers.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/up_down.h"
#include "platform/framework/dialog.h"
#include "platform/framework/dialog_controls.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// A static downcast with no run-time check, so K must match the option's real type; a wrong kind
// is undefined behaviour, not an error. Rows built by the typed row functions take their kind from
// the option key, which keeps the two in step.
template <OptionKind K>
const typename OptionKindTraits<K>::Option& As(const YProfileData& option) {
    return static_cast<const typename OptionKindTraits<K>::Option&>(option);
}
// The writable counterpart, under the same precondition.
template <OptionKind K>
typename OptionKindTraits<K>::Option& As(YProfileData& option) {
    return static_cast<typename OptionKindTraits<K>::Option&>(option);
}

// Sets a number-like option when the value differs.
template <OptionKind K>
void WriteNumber(YProfileData& option, std::int64_t number) {
    using Value = typename OptionKindTraits<K>::Value;
    auto& typed = As<K>(option);
    // Converted before the comparison, so both sides have the option's own type and an unchanged
    // value does not reach SetValue.
    const auto value = static_cast<Value>(number);
    if (typed.GetValue() != value) {
        typed.SetValue(value);
    }
}

// The controls exchange plain ints while values are held in 64 bits. Out-of-range values saturate
// instead of wrapping: 4294967295 becomes 2147483647, not -1.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The range a number edit keeps: the page row's, else the table's, else the kind's.
void RangeOf(const PageRow& row, const OptionRow& tableRow, int& minimum, int& maximum) {
    // The first range found wins as a whole; the page row's range is not intersected with the
    // table's, so a page may be wider or narrower than the table.
    if (row.ranged) {
        minimum = ClampToInt(row.minimum);
        maximum = ClampToInt(row.maximum);
    } else if (tableRow.ranged) {
        minimum = ClampToInt(tableRow.minimum);
        maximum = ClampToInt(tableRow.maximum);
    } else {
        // With no range anywhere, an unsigned option takes 0 to 2147483647 and a signed one takes
        // every int.
        minimum = row.kind == OptionKind::Unsigned ? 0 : std::numeric_limits<int>::min();
        maximum = std::numeric_limits<int>::max();
    }
}

// Works in both directions: the local is loaded from the value, the DDX call either shows it or
// overwrites it from the box, and the result goes back into the value.
void ExchangeCheck(DataExchange* exchange, const PageRow& row, PageValue& value) {
    if (row.kind == OptionKind::Flag) {
        bool checked = value.number != 0;
        DDX_CheckBool(exchange, row.controlId, checked);
        value.number = checked ? 1 : 0;
        return;
    }
    int state = ClampToInt(value.number);
    DDX_CheckValue(exchange, row.controlId, state);
    // A number that a two-state box shows keeps its own non-zero value while the box stays
    // checked (any value but 0 means on).
    const bool keptOn = row.kind != OptionKind::TriState && state != 0 && value.number != 0;
    // On saving, a stored 5 stays 5 while the box is checked and becomes 0 once it is unchecked; a
    // stored 0 becomes 1 when checked. A tri-state takes the box's state as it is, since there
    // each number has its own meaning.
    if (!keptOn) {
        value.number = state;
    }
}

void ExchangeNumber(DataExchange* exchange, const PageRow& row, const OptionRow& tableRow,
                    PageValue& value) {
    int number = ClampToInt(value.number);
    DDX_Text(exchange, row.controlId, number);
    int minimum = 0;
    int maximum = 0;
    RangeOf(row, tableRow, minimum, maximum);
    DDV_MinMaxInt(exchange, number, minimum, maximum);
    // The edit is read into a local, so text that does not parse or a number out of range leaves
    // the held value as it was.
    if (exchange->saveAndValidate && !exchange->failed) {
        value.number = number;
    }
}

void ExchangeNumberSpin(DataExchange* exchange, const PageRow& row, const OptionRow& tableRow,
                        const PageValue& value) {
    // The up-down is only set up on loading. On saving, the number comes from the edit alone.
    if (row.spinId == 0 || exchange->saveAndValidate) {
        return;
    }
    const HWND spin = exchange->dialog->GetDlgItem(row.spinId);
    int minimum = 0;
    int maximum = 0;
    RangeOf(row, tableRow, minimum, maximum);
    // The range must be set before the position below, because the control limits a new position
    // to the range it has at that moment.
    SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
    if (!row.spinSteps.empty()) {
        std::vector<UDACCEL> steps;
        for (const PageSpinStep& step : row.spinSteps) {
            steps.push_back(UDACCEL{step.seconds, step.increment});
        }
        // SendMessageW returns only after the control has handled the array, so the local vector
        // lives long enough.
        SendMessageW(spin, UDM_SETACCEL, steps.size(), reinterpret_cast<LPARAM>(steps.data()));
    }
    SendMessageW(spin, UDM_SETPOS32, 0, static_cast<LPARAM>(ClampToInt(value.number)));
}

void ExchangeText(DataExchange* exchange, const PageRow& row, PageValue& value) {
    // A copy, so a failed check further down leaves the held text unchanged.
    YUnicodeString text = value.text;
    DDX_Text(exchange, row.controlId, text);
    if (row.maxChars > 0) {
        DDV_MaxChars(exchange, ToU16String(text), row.maxChars);
    }
    // A path the user cannot change is not the user's to prove.
    if (row.folderWritable && IsWindowEnabled(exchange->dialog->GetDlgItem(row.controlId)) &&
        !text.IsEmpty()) {
        DDV_FolderWritable(exchange, text, row.controlId, row.deniedId, row.failedId);
    }
    // Loading never changes the value, and saving does so only after the length and folder checks
    // have passed.
    if (exchange->saveAndValidate && !exchange->failed) {
        value.text = text;
    }
}

bool SameListText(const PageRow& row, const std::u16string& a, const std::u16string& b) {
    return row.ignoreCase ? CompareNoCase(a, b) == 0 : a == b;
}

// Loading fills the list from the row's entries and selects the stored text (the last entry
// that matches), adding it as an extra entry when none does (an empty text no entry offers
// selects nothing); saving takes the selected entry's stored text.
void ExchangeTextList(DataExchange* exchange, const PageRow& row, PageValue& value) {
    const HWND combo = exchange->PrepareCtrl(row.controlId);
    if (exchange->saveAndValidate) {
        const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        // Covers CB_ERR (-1) when nothing is selected, and entries that were never filled; the
        // stored text is then kept. The combo's index is used directly as an index into
        // value.entries, so the list must keep the order in which entries were added.
        if (selected < 0 || static_cast<std::size_t>(selected) >= value.entries.size()) {
            return;
        }
        // An entry matched ignoring case keeps the stored spelling.
        const std::u16string& chosen = value.entries[static_cast<std::size_t>(selected)].stored;
        // With IgnoringCase, a stored "abc" shown by the entry "ABC" is saved as "abc" again, so
        // opening and saving a page does not alter the option.
        if (!SameListText(row, chosen, ToU16String(value.text))) {
            value.text = ToYUnicodeString(chosen);
        }
        return;
    }
    // Asked for again on each load, so a run-time list shows what its source gives now. The
    // entries are kept in the value because saving needs them to turn the selection back into
    // stored text.
    value.entries = ListEntriesOf(row);
    const std::u16string current = ToU16String(value.text);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    LRESULT selected = -1;
    for (const PageListEntry& entry : value.entries) {
        const LRESULT index =
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.shown.c_str()));
        if (SameListText(row, entry.stored, current)) {
            selected = index;
        }
    }
    if (selected < 0 && !current.empty()) {
        // Added to the entries as well as to the combo, so that indexes in the two still agree
        // when saving.
        value.entries.push_back(PageListEntry{current, current});
        selected = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(current.c_str()));
    }
    // An index of -1 clears the selection.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The value a list entry or radio button stands for: its named value, else its position.
std::int64_t ValueAt(const PageRow& row, std::size_t position) {
    // For kTransferTypes position 0 gives 1, the first named value; with no named set, position 2
    // gives 2.
    return position < row.named.size() ? row.named[position].value
                                       : static_cast<std::int64_t>(position);
}

void ExchangeValueList(DataExchange* exchange, const PageRow& row, PageValue& value) {
    const HWND combo = exchange->PrepareCtrl(row.controlId);
    if (exchange->saveAndValidate) {
        const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        // Without a selection the held number stays.
        if (index >= 0) {
            value.number = static_cast<int>(
                SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
        }
        return;
    }
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    LRESULT selected = -1;
    auto add = [&](const std::u16string& text, std::int64_t data) {
        const LRESULT index =
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
        // The first entry with the stored value is selected, unlike the text lists, where the last
        // match wins.
        if (data == value.number && selected < 0) {
            selected = index;
        }
    };
    for (const NamedValue& named : row.named) {
        add(NameOfValue(named), named.value);
    }
    if (selected < 0) {
        // A stored value the list does not offer stays, shown as its number.
        const std::string digits = std::to_string(value.number);
        // For a set offering 0, 1 and 2, a stored 7 adds a fourth entry "7". Its item data is 7,
        // so add() selects it and saving returns 7. The digits are ASCII, so widening them one by
        // one is enough.
        add(std::u16string(digits.begin(), digits.end()), value.number);
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void ExchangeRadio(DataExchange* exchange, const PageRow& row, PageValue& value) {
    exchange->PrepareCtrl(row.controlId);
    for (int index = 0; index < row.radioCount; ++index) {
        const HWND button = exchange->dialog->GetDlgItem(row.controlId + static_cast<UINT>(index));
        const std::int64_t meaning = ValueAt(row, static_cast<std::size_t>(index));
        // Each button is set explicitly, since BM_SETCHECK does not clear the others in the group.
        // A stored value that no button means leaves them all unchecked, and saving then keeps
        // that value because no button reports checked.
        if (!exchange->saveAndValidate) {
            SendMessageW(button, BM_SETCHECK, meaning == value.number ? BST_CHECKED : BST_UNCHECKED,
                         0);
        } else if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            value.number = meaning;
        }
    }
}
}  // namespace

std::vector<PageListEntry> ListEntriesOf(const PageRow& row) {
    // A source function takes precedence over fixed texts.
    if (row.source != nullptr) {
        return row.source();
    }
    std::vector<PageListEntry> entries;
    for (const char16_t* text : row.entries) {
        entries.push_back(PageListEntry{text, text});
    }
    return entries;
}

// Fills either the number or the text, according to the kind. The list entries stay empty until
// the row is loaded into its control.
PageValue ReadPageValue(const YProfileData& option, OptionKind kind) {
    PageValue value;
    switch (kind) {
        case OptionKind::Flag:
            value.number = As<OptionKind::Flag>(option).GetValue() ? 1 : 0;
            break;
        case OptionKind::Number:
            value.number = As<OptionKind::Number>(option).GetValue();
            break;
        case OptionKind::Unsigned:
            value.number = As<OptionKind::Unsigned>(option).GetValue();
            break;
        case OptionKind::TriState:
            value.number = As<OptionKind::TriState>(option).GetValue();
            break;
        case OptionKind::Text:
        case OptionKind::SecureText:
        case OptionKind::ControlText:
            // All three text kinds are accessed through the Text option type, here and when
            // writing.
            value.text = As<OptionKind::Text>(option).GetValue();
            break;
        case OptionKind::MultiLine:
            value.text = As<OptionKind::MultiLine>(option).GetText(true);
            break;
        default:
            break;  // no row shows the other kinds
    }
    return value;
}

void WritePageValue(YProfileData& option, OptionKind kind, const PageValue& value) {
    switch (kind) {
        case OptionKind::Flag:
            // Any non-zero number is written as 1.
            WriteNumber<OptionKind::Flag>(option, value.number != 0 ? 1 : 0);
            break;
        case OptionKind::Number:
            WriteNumber<OptionKind::Number>(option, value.number);
            break;
        case OptionKind::Unsigned:
            WriteNumber<OptionKind::Unsigned>(option, value.number);
            break;
        case OptionKind::TriState:
            WriteNumber<OptionKind::TriState>(option, value.number);
            break;
        case OptionKind::Text:
        case OptionKind::SecureText:
        case OptionKind::ControlText:
            if (As<OptionKind::Text>(option).GetValue() != value.text) {
                As<OptionKind::Text>(option).SetValue(value.text);
            }
            break;
        case OptionKind::MultiLine:
            // Compared in the same form that ReadPageValue reads, with the same argument to
            // GetText, so an untouched text counts as equal and is not set again.
            if (As<OptionKind::MultiLine>(option).GetText(true) != value.text) {
                As<OptionKind::MultiLine>(option).SetText(value.text);
            }
            break;
        default:
            break;
    }
}

void ExchangePageRow(DataExchange* exchange, const PageRow& row, const OptionRow& tableRow,
                     PageValue& value) {
    // After one row fails, later rows do nothing, so their values and controls stay as they were.
    // Rows already saved have changed only their PageValue; the options themselves change in
    // WritePageValue.
    if (exchange->failed) {
        return;
    }
    switch (row.control) {
        case PageControl::Check:
            ExchangeCheck(exchange, row, value);
            break;
        case PageControl::Number:
            ExchangeNumber(exchange, row, tableRow, value);
            ExchangeNumberSpin(exchange, row, tableRow, value);
            break;
        case PageControl::Text:
        case PageControl::Path:
            ExchangeText(exchange, row, value);
            break;
        case PageControl::TextList:
        case PageControl::RunTimeList:
            ExchangeTextList(exchange, row, value);
            break;
        case PageControl::ValueList:
            ExchangeValueList(exchange, row, value);
            break;
        case PageControl::Radio:
            ExchangeRadio(exchange, row, value);
            break;
    }
}
