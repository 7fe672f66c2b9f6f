// RegExp over PCRE2's 16-bit library.
#include "platform/scripting/runtime_regexp.h"

// Must be defined before pcre2.h is included: it makes the generic pcre2_ names mean the 16-bit
// functions, whose code units match char16_t.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/counted_interfaces.h"
#include "platform/automation/type_info_binding.h"
#include "platform/automation/variant.h"
#include "platform/scripting/runtime_list.h"
#include "platform/scripting/runtime_objects.h"

namespace platform {
namespace {

constexpr IID kRegExpIid = {
    0x62A8D4F1, 0x1B37, 0x4C9E, {0xA5, 0x40, 0x7E, 0x2D, 0x91, 0x0B, 0x6C, 0x18}};
constexpr IID kMatchIid = {
    0x62A8D4F2, 0x1B37, 0x4C9E, {0xA5, 0x40, 0x7E, 0x2D, 0x91, 0x0B, 0x6C, 0x18}};

// A null BSTR is a valid empty string in Automation, so it becomes empty text. The length comes
// from SysStringLen rather than a terminator, which keeps embedded NULs.
std::u16string TextOfBstr(BSTR text) {
    return std::u16string(text != nullptr ? text : u"", text != nullptr ? SysStringLen(text) : 0);
}

// One match: where it is in the subject and its groups (an unset group reads Empty).
struct MatchFound {
    // Offsets count UTF-16 units from the start of the subject, and end is one past the last unit,
    // so an empty match has start equal to end.
    std::size_t start = 0;
    std::size_t end = 0;
    // Group 1 is at index 0, because the whole match is described by start and end instead.
    std::vector<std::optional<std::u16string>> groups;
};

// The variant owns a new BSTR, so whoever receives it must call VariantClear.
VARIANT TextVariant(const std::u16string& text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = NewRuntimeText(text);
    return value;
}

// A result of Execute. It holds copies of the matched text and groups and no link to the RegExp,
// so a script can keep it after changing the pattern or dropping the RegExp. Its fields are const,
// so later reads give the same answers.
class Match final : public TableDispatch<Match, IDispatch> {
public:
    Match(std::u16string value, LONG firstIndex, std::vector<std::optional<std::u16string>> groups)
        : TableDispatch(Table()),
          value_(std::move(value)),
          firstIndex_(firstIndex),
          groups_(std::move(groups)) {}

    HRESULT get_Value(BSTR* value) {
        *value = NewRuntimeText(value_);
        return S_OK;
    }
    HRESULT get_FirstIndex(LONG* index) {
        *index = firstIndex_;
        return S_OK;
    }
    HRESULT get_Length(LONG* length) {
        *length = static_cast<LONG>(value_.size());
        return S_OK;
    }
    // Builds a new list on each call, in group order. A group that took no part stays in the list
    // as Empty, so Item(n) still belongs to group n + 1.
    HRESULT get_SubMatches(IDispatch** list) {
        std::vector<VARIANT> values;
        for (const std::optional<std::u16string>& group : groups_) {
            VARIANT value;
            VariantInit(&value);
            if (group) {
                value = TextVariant(*group);
            }
            values.push_back(value);
        }
        *list = CreateRuntimeList(values);
        // The list holds its own copies, so the BSTRs made here have to be freed or they would
        // leak.
        for (VARIANT& value : values) {
            VariantClear(&value);
        }
        return S_OK;
    }

private:
    ~Match() override = default;

    static DispInterfaceDesc Table() {
        return {kMatchIid,
                u"Match",
                {
                    DispPropertyGet<&Match::get_Value>(DISPID_VALUE, u"Value"),
                    DispPropertyGet<&Match::get_FirstIndex>(1, u"FirstIndex"),
                    DispPropertyGet<&Match::get_Length>(2, u"Length"),
                    DispPropertyGet<&Match::get_SubMatches>(3, u"SubMatches"),
                }};
    }

    const std::u16string value_;
    const LONG firstIndex_;
    const std::vector<std::optional<std::u16string>> groups_;
};

// Setters store the pattern and flags and drop the compiled code; Test, Execute and Replace all go
// through Find, which has Compiled build it again when needed. No search position is kept between
// calls, so each search starts at the beginning of its subject.
class RegExp final : public TableDispatch<RegExp, IDispatch> {
public:
    RegExp() : TableDispatch(Table()) {}

    HRESULT get_Pattern(BSTR* pattern) {
        *pattern = NewRuntimeText(pattern_);
        return S_OK;
    }
    // The pattern is not checked here. A syntax error appears at the next Test, Execute or
    // Replace, when the pattern is compiled.
    HRESULT put_Pattern(BSTR pattern) {
        pattern_ = TextOfBstr(pattern);
        Forget();
        return S_OK;
    }
    HRESULT get_Global(VARIANT_BOOL* flag) { return Get(global_, flag); }
    HRESULT put_Global(VARIANT_BOOL flag) { return Set(global_, flag); }
    HRESULT get_IgnoreCase(VARIANT_BOOL* flag) { return Get(ignoreCase_, flag); }
    HRESULT put_IgnoreCase(VARIANT_BOOL flag) { return Set(ignoreCase_, flag); }
    HRESULT get_Multiline(VARIANT_BOOL* flag) { return Get(multiline_, flag); }
    HRESULT put_Multiline(VARIANT_BOOL flag) { return Set(multiline_, flag); }

    // One match settles the answer, so the search stops at the first whatever Global says.
    HRESULT Test(BSTR subject, VARIANT_BOOL* found) {
        std::vector<MatchFound> matches;
        RUNTIME_TRY(Find(TextOfBstr(subject), false, &matches));
        *found = matches.empty() ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    // Without Global the list has at most one Match; with no match it is an empty list rather than
    // an error.
    HRESULT Execute(BSTR subject, IDispatch** list) {
        const std::u16string text = TextOfBstr(subject);
        std::vector<MatchFound> matches;
        RUNTIME_TRY(Find(text, global_, &matches));
        std::vector<VARIANT> values;
        for (const MatchFound& match : matches) {
            VARIANT value;
            VariantInit(&value);
            value.vt = VT_DISPATCH;
            // A new Match starts with one reference, which the variant now owns.
            value.pdispVal = new Match(text.substr(match.start, match.end - match.start),
                                       static_cast<LONG>(match.start), match.groups);
            values.push_back(value);
        }
        *list = CreateRuntimeList(values);
        // Releases the references held by these variants, leaving the list's own to keep the
        // matches alive.
        for (VARIANT& value : values) {
            VariantClear(&value);
        }
        return S_OK;
    }
    // Copies the text between matches unchanged and puts the substituted text in place of each
    // match. With Global, pattern \d and replacement "#", "a1b2" has matches at 1 to 2 and 3 to 4,
    // and the pieces "a", "#", "b", "#" give "a#b#". Without a match the result equals the
    // subject.
    HRESULT Replace(BSTR subject, VARIANT replacement, BSTR* result) {
        const std::u16string text = TextOfBstr(subject);
        std::u16string with;
        VARIANT converted;
        VariantInit(&converted);
        // A replacement that cannot be converted to text counts as empty, so the matches are
        // removed.
        if (SUCCEEDED(VariantChangeType(&converted, &replacement, 0, VT_BSTR))) {
            with = TextOfBstr(converted.bstrVal);
        }
        VariantClear(&converted);
        std::vector<MatchFound> matches;
        RUNTIME_TRY(Find(text, global_, &matches));
        std::u16string replaced;
        std::size_t copied = 0;
        for (const MatchFound& match : matches) {
            replaced += text.substr(copied, match.start - copied);
            replaced += Substituted(with, text, match);
            // The next piece of unchanged text starts where this match ended; Find returns matches
            // in order and without overlap, so copied never passes the next start.
            copied = match.end;
        }
        replaced += text.substr(copied);
        *result = NewRuntimeText(replaced);
        return S_OK;
    }

private:
    ~RegExp() override { Forget(); }

    static DispInterfaceDesc Table() {
        return {kRegExpIid,
                u"RegExp",
                {
                    DispPropertyGet<&RegExp::get_Pattern>(1, u"Pattern"),
                    DispPropertyPut<&RegExp::put_Pattern>(1, u"Pattern"),
                    DispPropertyGet<&RegExp::get_Global>(2, u"Global"),
                    DispPropertyPut<&RegExp::put_Global>(2, u"Global"),
                    DispPropertyGet<&RegExp::get_IgnoreCase>(3, u"IgnoreCase"),
                    DispPropertyPut<&RegExp::put_IgnoreCase>(3, u"IgnoreCase"),
                    DispPropertyGet<&RegExp::get_Multiline>(4, u"Multiline"),
                    DispPropertyPut<&RegExp::put_Multiline>(4, u"Multiline"),
                    DispMethod<&RegExp::Test>(5, u"Test", u"text"),
                    DispMethod<&RegExp::Execute>(6, u"Execute", u"text"),
                    DispMethod<&RegExp::Replace>(7, u"Replace", u"text", u"replacement"),
                }};
    }

    static HRESULT Get(bool flag, VARIANT_BOOL* value) {
        *value = flag ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Any nonzero value counts as true, not just VARIANT_TRUE. The compiled code is dropped even
    // when the flag keeps its value, which costs a new compilation but leaves results unchanged.
    HRESULT Set(bool& flag, VARIANT_BOOL value) {
        flag = value != VARIANT_FALSE;
        Forget();
        return S_OK;
    }

    // Must follow each change to the pattern or to a flag that Compiled reads, or searches would
    // go on with the old code. Resetting the pointer prevents a second free.
    void Forget() {
        if (code_ != nullptr) {
            pcre2_code_free(code_);
            code_ = nullptr;
        }
    }

    // The compiled pattern for the current flags; null when PCRE2 cannot read it.
    pcre2_code* Compiled() {
        // Compilation waits for the first search, so setting several properties in a row compiles
        // once. A failed compilation leaves code_ null, so the next search tries again and reports
        // the same error.
        if (code_ == nullptr) {
            // The languages' syntax: $ only at the very end (or a line's end with
            // Multiline), \uXXXX and \xXX as escapes.
            uint32_t options = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_BSUX;
            if (ignoreCase_) {
                options |= PCRE2_CASELESS;
            }
            if (multiline_) {
                options |= PCRE2_MULTILINE;
            }
            int error = 0;
            PCRE2_SIZE offset = 0;
            // The length is given explicitly, so the pattern may contain NULs. PCRE2 insists on
            // the error and offset arguments even though the caller reports one fixed error.
            code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(),
                                  options, &error, &offset, nullptr);
        }
        // The code still belongs to this object; the caller must not free it or keep it past a
        // call to Forget.
        return code_;
    }

    // The matches in the subject: the first, or every one with `all` (an empty match moves
    // on by one character).
    HRESULT Find(const std::u16string& subject, bool all, std::vector<MatchFound>* matches) {
        pcre2_code* code = Compiled();
        if (code == nullptr) {
            return RaiseRuntimeError(kRuntimeRegExpSyntax);
        }
        // Sized from the pattern, so there is room for the offsets of every group.
        pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
        if (data == nullptr) {
            return E_OUTOFMEMORY;
        }
        const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
        std::size_t from = 0;
        // The end of the subject is itself a valid starting point: a pattern such as x* can match
        // there, and an empty subject gets one attempt.
        while (from <= subject.size()) {
            // The whole subject is passed with a starting offset instead of a shortened copy, so
            // lookbehind, \b and ^ still see the text before the offset, and the offsets returned
            // count from the subject's start.
            const int found = pcre2_match(code, text, subject.size(), from, 0, data, nullptr);
            // PCRE2 answers with a negative number when there is no further match; matches already
            // collected stay in the result.
            if (found < 0) {
                break;
            }
            const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data);
            MatchFound match;
            match.start = vector[0];
            match.end = vector[1];
            // The count includes the whole match as pair 0, so a pattern with two groups gives 3
            // and the loop visits 1 and 2.
            const uint32_t groups = pcre2_get_ovector_count(data);
            for (uint32_t group = 1; group < groups; ++group) {
                // The return value is one more than the highest group that was set, and a lower
                // group can still be unset. For (a)|(b), "a" returns 2, so group 2 fails the first
                // test; "b" returns 3, and group 1 is caught by PCRE2_UNSET.
                if (static_cast<int>(group) < found && vector[2 * group] != PCRE2_UNSET) {
                    match.groups.emplace_back(subject.substr(
                        vector[2 * group], vector[2 * group + 1] - vector[2 * group]));
                } else {
                    match.groups.emplace_back(std::nullopt);
                }
            }
            matches->push_back(std::move(match));
            if (!all) {
                break;
            }
            // Without the extra step an empty match would be found again at the same place
            // forever. For x* over "ab", the matches are at 0, 1 and 2, then from becomes 3 and
            // the loop ends.
            from = vector[1] > vector[0] ? vector[1] : vector[1] + 1;
        }
        // Both ways out of the loop lead here, so the match data is freed once whether or not
        // anything matched.
        pcre2_match_data_free(data);
        return S_OK;
    }

    // The replacement text for one match, with its $ references filled in.
    static std::u16string Substituted(const std::u16string& with, const std::u16string& subject,
                                      const MatchFound& match) {
        std::u16string out;
        for (std::size_t i = 0; i < with.size(); ++i) {
            // A '$' as the last character has nothing to refer to and is copied as it is.
            if (with[i] != u'$' || i + 1 >= with.size()) {
                out += with[i];
                continue;
            }
            const char16_t next = with[i + 1];
            if (next == u'$') {
                out += u'$';
                ++i;
            } else if (next == u'&') {
                out += subject.substr(match.start, match.end - match.start);
                ++i;
            } else if (next == u'`') {
                out += subject.substr(0, match.start);
                ++i;
            } else if (next == u'\'') {
                out += subject.substr(match.end);
                ++i;
            } else if (next >= u'0' && next <= u'9') {
                std::size_t number = next - u'0';
                std::size_t used = 1;
                // A second digit is taken only if the two-digit number is an existing group. With
                // one group, "$12" is group 1 followed by a literal "2"; with twelve groups it is
                // group 12. "$05" reads as group 5 when there are at least five.
                if (i + 2 < with.size() && with[i + 2] >= u'0' && with[i + 2] <= u'9' &&
                    number * 10 + (with[i + 2] - u'0') <= match.groups.size()) {
                    number = number * 10 + (with[i + 2] - u'0');
                    used = 2;
                }
                if (number >= 1 && number <= match.groups.size()) {
                    // A group that took no part in the match adds nothing.
                    out += match.groups[number - 1].value_or(u"");
                    // Skips the digits used; the loop's own increment accounts for the '$'.
                    i += used;
                } else {
                    // "$0" or a number beyond the last group is not a reference. Only the '$' is
                    // written here, and the following rounds copy the digits as ordinary text.
                    out += u'$';
                }
            } else {
                out += u'$';
            }
        }
        return out;
    }

    std::u16string pattern_;
    bool global_ = false;
    bool ignoreCase_ = false;
    bool multiline_ = false;
    // Owned cache of the compiled pattern; null means it has to be compiled before the next
    // search.
    pcre2_code* code_ = nullptr;
};

}  // namespace

IDispatch* CreateRuntimeRegExp() {
    return new RegExp;
}

}  // namespace platform
