// The rows of an option page: which control shows which option, and how. A page declares
// its rows as data, bound by the options' typed keys (option_key.h), so a misspelt option or
// one of the wrong kind does not compile:
//
//     constexpr const char16_t* kActions[] = {u"Open session", u"Close tab"};
//     constexpr PageRowOf<GlobalScope> kRows[] = {
//         CheckRow(IDC_AUTO_SAVE, opt::global::AutoSaveOptions),
//         NumberRow(IDC_TAB_WIDTH, opt::global::MinTabWidth),
//         IndexListRow(IDC_ACTION, opt::global::DoubleClickAction, kActions),
//         TextRow(IDC_NAME, opt::global::AutoSessionName).EnabledBy(IDC_USE_AUTO),
//     };
//
// What each control does with its option (option_page.h runs them):
//   check       a flag (checked is true), a number (0 or 1) or a tri-state (three-state box,
//               indeterminate meaning "use the global setting");
//   number      an edit of a whole number, within the row's range (by default the option
//               table's range; unsigned options start at 0);
//   text        an edit of a text, optionally limited in length;
//   text list   a drop-down list of texts whose chosen text is the option's value;
//   index list  a drop-down list whose position (or the value given for it) is the value;
//   radio       consecutive radio buttons from the row's control id, the first meaning 0.
// A stored value that is none of a list's entries is shown as an extra entry and kept.
// A row enabled by a check box is enabled exactly while that box is checked (or, with
// EnabledBy(id, false), unchecked).
#pragma once

#include <cstdint>
#include <span>

#include "linkdesk/config/option_key.h"
#include "platform/types.h"

enum class PageControl : std::uint8_t {
    Check,
    Number,
    Text,
    TextList,
    IndexList,
    Radio,
};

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
    std::span<const char16_t* const> entries;  // lists: the entries in order
    std::span<const int> values;               // index lists: the value of each entry
    int radioCount = 0;                        // radio: the buttons in the group
    platform::UINT enabledBy = 0;              // a check box, or 0
    bool enabledWhenChecked = true;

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
    constexpr PageRow Values(std::span<const int> entryValues) const {
        PageRow row = *this;
        row.values = entryValues;
        return row;
    }
    constexpr PageRow EnabledBy(platform::UINT checkBox, bool whenChecked = true) const {
        PageRow row = *this;
        row.enabledBy = checkBox;
        row.enabledWhenChecked = whenChecked;
        return row;
    }
};

// A row of a page that edits options of one scope.
template <class Scope>
struct PageRowOf : PageRow {
    constexpr PageRowOf(const PageRow& row) : PageRow(row) {}
    constexpr PageRowOf Range(std::int64_t low, std::int64_t high) const {
        return PageRow::Range(low, high);
    }
    constexpr PageRowOf MaxChars(int count) const { return PageRow::MaxChars(count); }
    constexpr PageRowOf Values(std::span<const int> entryValues) const {
        return PageRow::Values(entryValues);
    }
    constexpr PageRowOf EnabledBy(platform::UINT checkBox, bool whenChecked = true) const {
        return PageRow::EnabledBy(checkBox, whenChecked);
    }
};

namespace page_rows_detail {

template <OptionKind K>
constexpr bool kIsNumber = K == OptionKind::Number || K == OptionKind::Unsigned;
template <OptionKind K>
constexpr bool kIsText =
    K == OptionKind::Text || K == OptionKind::SecureText || K == OptionKind::ControlText;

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
    static_assert(page_rows_detail::kIsText<K>, "a text edit shows a text");
    return page_rows_detail::Make(id, PageControl::Text, key);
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
constexpr PageRowOf<Scope> IndexListRow(platform::UINT id, OptionKey<Scope, K> key,
                                        std::span<const char16_t* const> entries) {
    static_assert(page_rows_detail::kIsNumber<K>, "a list of positions shows a number");
    PageRow row = page_rows_detail::Make(id, PageControl::IndexList, key);
    row.entries = entries;
    return row;
}

template <class Scope, OptionKind K>
constexpr PageRowOf<Scope> RadioRow(platform::UINT firstId, OptionKey<Scope, K> key, int count) {
    static_assert(page_rows_detail::kIsNumber<K>, "radio buttons show a number");
    PageRow row = page_rows_detail::Make(firstId, PageControl::Radio, key);
    row.radioCount = count;
    return row;
}
