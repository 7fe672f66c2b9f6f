// Helpers shared by the automation value calls (not part of the platform's interface):
// which kinds a VARIANT may have, white space, and the text forms of dates.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace platform::variant_internal {

// Valid dates lie strictly between these two: 1 January 100 is day -657434 (its times
// count down to -657434.99...), 1 January 10000 is day 2958466.
constexpr double kFirstInvalidDateBefore = -657435.0;
constexpr double kFirstInvalidDateAfter = 2958466.0;

// True for the kinds this layer knows (see VARENUM in variant.h).
bool IsKnownKind(VARTYPE type);

// The object of a VT_DISPATCH or VT_UNKNOWN value (null for other kinds and null objects).
IUnknown* ObjectOf(const VARIANT& value);

// Frees what `destination` holds and moves `value` (a result made aside) into it. When the
// destination cannot be cleared, `value` is freed instead and the destination is unchanged.
HRESULT ReplaceVariant(VARIANT* destination, VARIANT* value);

// The text without the white space (iswspace) at its start and end.
std::u16string_view TrimWhite(std::u16string_view text);

// The date written as "MM/dd/yyyy HH:mm:ss", the time alone on 30 December 1899, the date
// alone at midnight. E_INVALIDARG for a date out of range.
HRESULT FormatDate(DATE date, std::u16string* text);
// The date of a text in one of the forms VariantChangeType reads (variant.h).
// DISP_E_TYPEMISMATCH for any other text and for a day that does not exist.
HRESULT ParseDate(std::u16string_view text, DATE* date);

}  // namespace platform::variant_internal
