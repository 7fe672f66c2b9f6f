// The rows of an option page: which control shows which option, and how. A page declares
// its rows as data, bound by the options' typed keys (option_key.h), so a misspelt option or
// one of the wrong kind does not compile:
//
//     constexpr PageRowOf<GlobalScope> kRows[] = {
//         CheckRow(IDC_AUTO_SAVE, opt::global::AutoSaveOptions),
//         NumberRow(IDC_TAB_WIDTH, opt::global::MinTabWidth),
//         ValueListRow(IDC_ACTION, opt::global::DoubleClickAction, kDoubleClickActions),
//         TextRow(IDC_NAME, opt::global::AutoSessionName).EnabledBy(IDC_USE_AUTO),
//     };
//
// What each control does with its option (option_page.h runs them):
//   check       a flag (checked is true), a number (0 or 1) or a tri-state (three-state box,
//               indeterminate meaning "use the global setting");
//   number      an edit of a whole number, within the row's range (by default the option
//               table's range; unsigned options start at 0); with Spin, its up-down buddy
//               gets the same range and the row's acceleration;
//   text        an edit of a text, optionally limited in length; a multi-line option
//               ("Description") shows its lines in a multi-line edit;
//   path        a text edit with a Browse button that picks a file or a folder through the
//               common dialogs; with FolderWritable, saving proves the folder writable
//               (a disabled path is not checked);
//   text list   a drop-down list of texts whose chosen text is the option's value;
//   run-time list  a drop-down list whose entries a function gives when the page is
//               created or refilled (emulations, printers, time zones); an entry may show
//               a text other than the one it stores (a time zone's display name);
//               RefilledBy names a button that fills it again;
//   value list  a drop-down list of an option's named values (option_value_sets.h): the
//               entries are the values' names from the string table, bound by value;
//   radio       consecutive radio buttons from the row's control id, the first meaning 0,
//               or meaning the values of a named set in its order.
// Lists match the stored text exactly, or ignoring case with IgnoringCase. A stored value
// that is none of a list's entries is shown as an extra entry and kept (an empty one leaves
// the list without a selection).
// A row enabled by a check box is enabled exactly while that box is checked (or, with
// EnabledBy(id, false), unchecked).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "linkdesk/config/option_key.h"
#include "linkdesk/options/option_value_sets.h"
#include "platform/types.h"

enum class PageControl : std::uint8_t {
    Check,
    Number,
    Text,
    TextList,
    ValueList,
    Radio,
    Path,
    RunTimeList,
};

// One step of an up-down's acceleration: after `seconds` held, steps of `increment`.
struct PageSpinStep {
    platform::UINT seconds;
    platform::UINT increment;
};

// What a path's Browse button picks.
enum class PathBrowse : std::uint8_t {
    File,
    Folder,
};

// An entry of a run-time list: the text shown and the text stored.
struct PageListEntry {
    std::u16string shown;
    std::u16string stored;

    friend bool operator==(const PageListEntry&, const PageListEntry&) = default;
};
using PageListSource = std::vector<PageListEntry> (*)();

struct PageRow {
    platform::UINT controlId = 0;
    PageControl control = PageControl::Check;
    int option = 0;  // the row of the scope's option table
    OptionKind kind = OptionKind::Flag;
    // Numbers: the range of an edit; 0 means no range of the row's own.
    bool ranged = false;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    int maxChars = 0;                          // texts: 0 means no limit
    std::span<const char16_t* const> entries;  // text lists: the entries in order
    NamedValueSet named;                       // value lists and radio: the named values
    int radioCount = 0;                        // radio: the buttons in the group
    platform::UINT enabledBy = 0;              // a check box, or 0
    bool enabledWhenChecked = true;
    platform::UINT spinId = 0;                // numbers: the up-down buddy, or 0
    std::span<const PageSpinStep> spinSteps;  // its acceleration (none: the control's)
    platform::UINT browseId = 0;              // paths: the Browse button
    PathBrowse browse = PathBrowse::File;
    bool folderWritable = false;   // paths: the folder must be writable
    platform::DWORD deniedId = 0;  // the messages of a folder refused or failing
    platform::DWORD failedId = 0;
    bool ignoreCase = false;          // lists: match the stored text ignoring case
    PageListSource source = nullptr;  // run-time lists: the entries
    platform::UINT refillId = 0;      // run-time lists: a button that refills

    constexpr PageRow Range(std::int64_t low, std::int64_t high) const {
        PageRow row = *this;
        row.ranged = true;
        row.minimum = low;
        row.maximum = high;
        return row;
    }
    constexpr PageRow MaxChars(int count) const {
        PageRow row = *this;
        row.maxChars = count;
        return row;
    }
    constexpr PageRow EnabledBy(platform::UINT checkBox, bool whenChecked = true) const {
        PageRow row = *this;
        row.enabledBy = checkBox;
        row.enabledWhenChecked = whenChecked;
        return row;
    }
    constexpr PageRow Spin(platform::UINT upDown, std::span<const PageSpinStep> steps = {}) const {
        PageRow row = *this;
        row.spinId = upDown;
        row.spinSteps = steps;
        return row;
    }
    constexpr PageRow FolderWritable(platform::DWORD denied, platform::DWORD failed) const {
        PageRow row = *this;
        row.folderWritable = true;
        row.deniedId = denied;
        row.failedId = failed;
        return row;
    }
    constexpr PageRow IgnoringCase() const {
        PageRow row = *this;
        row.ignoreCase = true;
        return row;
    }
    constexpr PageRow RefilledBy(platform::UINT button) const {
        PageRow row = *this;
        row.refillId = button;
        return row;
    }
};

// A row of a page that edits options of one scope.
template <class S>
struct PageRowOf : PageRow {
    using Scope = S;
    constexpr PageRowOf(const PageRow& row) : PageRow(row) {}
    constexpr PageRowOf Range(std::int64_t low, std::int64_t high) const {
        return PageRow::Range(low, high);
    }
    constexpr PageRowOf MaxChars(int count) const { return PageRow::MaxChars(count); }
    constexpr PageRowOf EnabledBy(platform::UINT checkBox, bool whenChecked = true) const {
        return PageRow::EnabledBy(checkBox, whenChecked);
    }
    constexpr PageRowOf Spin(platform::UINT upDown,
                             std::span<const PageSpinStep> steps = {}) const {
        return PageRow::Spin(upDown, steps);
    }
    constexpr PageRowOf FolderWritable(platform::DWORD denied, platform::DWORD failed) const {
        return PageRow::FolderWritable(denied, failed);
    }
    constexpr PageRowOf IgnoringCase() const { return PageRow::IgnoringCase(); }
    constexpr PageRowOf RefilledBy(platform::UINT button) const {
        return PageRow::RefilledBy(button);
    }
};

namespace page_rows_detail {

template <OptionKind K>
constexpr bool kIsNumber = K == OptionKind::Number || K == OptionKind::Unsigned;
template <OptionKind K>
constexpr bool kIsText =
    K == OptionKind::Text || K == OptionKind::SecureText || K == OptionKind::ControlText;
template <OptionKind K>
constexpr bool kIsEditText = kIsText<K> || K == OptionKind::MultiLine;

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> Make(platform::UINT id, PageControl control, OptionKey<Scope, K> key) {
    PageRow row;
    row.controlId = id;
    row.control = control;
    row.option = key.index;
    row.kind = K;
    return row;
}

}  // namespace page_rows_detail

// A check box of a flag, a number (0 or 1) or a tri-state.
template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> CheckRow(platform::UINT id, OptionKey<Scope, K> key) {
    static_assert(
        K == OptionKind::Flag || K == OptionKind::TriState || page_rows_detail::kIsNumber<K>,
        "a check box shows a flag, a number or a tri-state");
    return page_rows_detail::Make(id, PageControl::Check, key);
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> NumberRow(platform::UINT id, OptionKey<Scope, K> key) {
    static_assert(page_rows_detail::kIsNumber<K>, "a number edit shows a number");
    return page_rows_detail::Make(id, PageControl::Number, key);
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> TextRow(platform::UINT id, OptionKey<Scope, K> key) {
    static_assert(page_rows_detail::kIsEditText<K>, "a text edit shows a text");
    return page_rows_detail::Make(id, PageControl::Text, key);
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> PathRow(platform::UINT id, OptionKey<Scope, K> key,
                                   platform::UINT browseId, PathBrowse browse) {
    static_assert(page_rows_detail::kIsText<K>, "a path edit shows a text");
    PageRow row = page_rows_detail::Make(id, PageControl::Path, key);
    row.browseId = browseId;
    row.browse = browse;
    return row;
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> RunTimeListRow(platform::UINT id, OptionKey<Scope, K> key,
                                          PageListSource source) {
    static_assert(page_rows_detail::kIsText<K>, "a list of texts shows a text");
    PageRow row = page_rows_detail::Make(id, PageControl::RunTimeList, key);
    row.source = source;
    return row;
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> TextListRow(platform::UINT id, OptionKey<Scope, K> key,
                                       std::span<const char16_t* const> entries) {
    static_assert(page_rows_detail::kIsText<K>, "a list of texts shows a text");
    PageRow row = page_rows_detail::Make(id, PageControl::TextList, key);
    row.entries = entries;
    return row;
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> ValueListRow(platform::UINT id, OptionKey<Scope, K> key,
                                        NamedValueSet values) {
    static_assert(page_rows_detail::kIsNumber<K>, "a list of named values shows a number");
    PageRow row = page_rows_detail::Make(id, PageControl::ValueList, key);
    row.named = values;
    return row;
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> RadioRow(platform::UINT firstId, OptionKey<Scope, K> key, int count) {
    static_assert(page_rows_detail::kIsNumber<K>, "radio buttons show a number");
    PageRow row = page_rows_detail::Make(firstId, PageControl::Radio, key);
    row.radioCount = count;
    return row;
}

// One radio button for each named value, in the set's order.
template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> RadioRow(platform::UINT firstId, OptionKey<Scope, K> key,
                                    NamedValueSet values) {
    PageRow row = RadioRow(firstId, key, static_cast<int>(values.size()));
    row.named = values;
    return row;
}
