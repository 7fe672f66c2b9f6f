// Built-ins that write numbers and dates as text: FormatNumber, FormatCurrency and
// FormatPercent (digits after the point, 2 by default; a leading zero, parentheses for
// negative numbers and grouping of thousands each on, off or the default: on, off, on), in
// the forms of the locale the program writes ("1,234.50", "$1,234.50", "12.50%"), and
// FormatDateTime in the date forms of vbs_date_text.h.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_date_text.h"

namespace platform::vbscript {
namespace {

constexpr LONG kUseDefault = -2;

struct NumberForm {
    LONG digits = 2;
    bool leadingZero = true;
    bool parentheses = false;
    bool grouping = true;
};

// A tristate argument (vbTrue, vbFalse, vbUseDefault): `fallback` for the default.
HRESULT TristateArg(const BuiltinCall& call, std::size_t index, bool fallback, bool* flag) {
    LONG value = kUseDefault;
    VBS_TRY(OptionalLong(call, index, kUseDefault, &value));
    *flag = value == kUseDefault ? fallback : value != 0;
    return S_OK;
}

HRESULT FormOf(const BuiltinCall& call, NumberForm* form) {
    LONG digits = -1;
    VBS_TRY(OptionalLong(call, 1, -1, &digits));
    if (digits < -1 || digits > 255) {
        return InvalidCall();
    }
    form->digits = digits == -1 ? 2 : digits;
    VBS_TRY(TristateArg(call, 2, true, &form->leadingZero));
    VBS_TRY(TristateArg(call, 3, false, &form->parentheses));
    VBS_TRY(TristateArg(call, 4, true, &form->grouping));
    return S_OK;
}

// The number written in the form, with `prefix` and `suffix` around its digits.
std::u16string Written(double number, const NumberForm& form, const char* prefix,
                       const char* suffix) {
    const bool negative = number < 0;
    std::string digits(static_cast<std::size_t>(form.digits) + 400, '\0');
    digits.resize(static_cast<std::size_t>(std::snprintf(
        digits.data(), digits.size(), "%.*f", static_cast<int>(form.digits), std::fabs(number))));
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : digits.substr(point);
    if (form.grouping) {
        for (std::size_t at = whole.size(); at > 3; at -= 3) {
            whole.insert(at - 3, ",");
        }
    }
    if (whole == "0" && !form.leadingZero && !fraction.empty()) {
        whole.clear();
    }
    const bool shownNegative = negative && digits.find_first_not_of("0.") != std::string::npos;
    std::string text = std::string(prefix) + whole + fraction + suffix;
    if (shownNegative) {
        text = form.parentheses ? "(" + text + ")" : "-" + text;
    }
    return std::u16string(text.begin(), text.end());
}

HRESULT FormatWith(BuiltinCall& call, double scale, const char* prefix, const char* suffix) {
    double number = 0;
    VBS_TRY(ToDouble(call.Arg(0), &number));
    NumberForm form;
    VBS_TRY(FormOf(call, &form));
    return ReturnText(call, Written(number * scale, form, prefix, suffix));
}

HRESULT FormatNumber(BuiltinCall& call) {
    return FormatWith(call, 1, "", "");
}

HRESULT FormatCurrency(BuiltinCall& call) {
    return FormatWith(call, 1, "$", "");
}

HRESULT FormatPercent(BuiltinCall& call) {
    return FormatWith(call, 100, "", "%");
}

// FormatDateTime(date[, form]): vbGeneralDate (0), vbLongDate, vbShortDate, vbLongTime,
// vbShortTime (4).
HRESULT FormatDateTime(BuiltinCall& call) {
    DATE date = 0;
    LONG form = 0;
    VBS_TRY(ToDate(call.Arg(0), &date));
    VBS_TRY(OptionalLong(call, 1, 0, &form));
    if (form < 0 || form > 4) {
        return InvalidCall();
    }
    std::u16string text;
    if (!DateText(date, static_cast<DateForm>(form), &text)) {
        return InvalidCall();
    }
    return ReturnText(call, text);
}

constexpr Builtin kFormatBuiltins[] = {
    {u"FormatNumber", 1, 5, FormatNumber},
    {u"FormatCurrency", 1, 5, FormatCurrency},
    {u"FormatPercent", 1, 5, FormatPercent},
    {u"FormatDateTime", 1, 2, FormatDateTime},
};

}  // namespace

std::span<const Builtin> FormatBuiltins() {
    return kFormatBuiltins;
}

}  // namespace platform::vbscript
