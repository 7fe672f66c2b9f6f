// VariantChangeType: coercion of a VARIANT's value to another kind, with fixed,
// locale-independent text forms.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"
#include "platform/automation/variant_internal.h"
#include "platform/hex_digits.h"
#include "platform/text.h"

namespace platform {

namespace {

// VT_INT and VT_UINT hold their 32 bits where VT_I4 and VT_UI4 hold theirs.
static_assert(sizeof(INT) == sizeof(LONG) && sizeof(UINT) == sizeof(ULONG));

using variant_internal::kFirstInvalidDateAfter;
using variant_internal::kFirstInvalidDateBefore;
using variant_internal::TrimWhite;

// A null BSTR gives an empty view, never a view of a null pointer. The length comes from
// SysStringLen and not from a search for the terminator, so zero characters inside the text stay
// in view. The view borrows the variant's characters and is valid only as long as that string is.
std::u16string_view TextOf(const VARIANT& value) {
    return {value.bstrVal != nullptr ? value.bstrVal : u"", SysStringLen(value.bstrVal)};
}

// Accepts ASCII digits alone, so the narrowing to char in CopyDigits loses nothing; digits of
// other scripts are refused.
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Appends the digits at `text[*position]` onward to `ascii`; false when there are none.
bool CopyDigits(std::u16string_view text, std::size_t* position, std::string* ascii) {
    const std::size_t start = *position;
    // `*position` is left at the first character that is no digit, from which ParseNumber goes on
    // reading.
    while (*position < text.size() && IsDigit(text[*position])) {
        ascii->push_back(static_cast<char>(text[(*position)++]));
    }
    return *position != start;
}

// A digit's value; above any radix for a character that is no digit.
int DigitValue(char16_t c) {
    const int value = HexDigitValue(c);
    // 99 exceeds both radices, so one `>= radix` test in ParseRadixNumber refuses a letter such as
    // 'G' as well as an '8' in octal text.
    return value < 0 ? 99 : value;
}

// "&H" and hexadecimal digits, or "&O" and octal digits (the marker already checked): a
// 32-bit pattern read as a signed number.
HRESULT ParseRadixNumber(std::u16string_view text, double* number) {
    const bool hex = text[1] == u'H' || text[1] == u'h';
    const int radix = hex ? 16 : 8;
    const std::size_t maxDigits = hex ? 8 : 11;
    const std::u16string_view digits = text.substr(2);
    if (digits.empty()) {
        return DISP_E_TYPEMISMATCH;
    }
    unsigned long long value = 0;
    for (char16_t c : digits) {
        // Each digit is checked before any size limit applies, so a bad character is a type
        // mismatch even in text that is also too long.
        if (DigitValue(c) >= radix) {
            return DISP_E_TYPEMISMATCH;
        }
        value = value * radix + DigitValue(c);
    }
    // The count is tested as well as the value because a long run of digits could wrap the 64-bit
    // sum; leading zeros count too, so "&H000000001" overflows. The value test matters for octal,
    // where 11 digits carry 33 bits: "&O37777777777" is 0xFFFFFFFF and becomes -1, while
    // "&O77777777777" overflows.
    if (digits.size() > maxDigits || value > 0xFFFFFFFFull) {
        return DISP_E_OVERFLOW;
    }
    *number = static_cast<LONG>(static_cast<ULONG>(value));
    return S_OK;
}

// The number written as [white][sign]digits[.digits][(e|E)[sign]digits][white] (a leading
// or trailing '.' with digits on its other side is accepted too), or in hexadecimal or
// octal after "&H" or "&O".
HRESULT ParseNumber(std::u16string_view text, double* number) {
    text = TrimWhite(text);
    // The marker must come first after the white space: with a sign before it, as in "-&H10", the
    // text falls to the decimal path and is refused there, since '&' is no digit.
    if (text.size() >= 2 && text[0] == u'&' &&
        (text[1] == u'H' || text[1] == u'h' || text[1] == u'O' || text[1] == u'o')) {
        return ParseRadixNumber(text, number);
    }
    // std::from_chars reads char, not char16_t, so the checked characters are gathered here in
    // narrow form. The grammar is enforced while copying, which keeps out forms such as "inf" and
    // "nan" that from_chars would take.
    std::string ascii;
    std::size_t position = 0;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
        // A '+' is skipped but not copied, because from_chars accepts no leading plus sign.
        if (text[position] == u'-') {
            ascii.push_back('-');
        }
        ++position;
    }
    bool digits = CopyDigits(text, &position, &ascii);
    if (position < text.size() && text[position] == u'.') {
        ascii.push_back('.');
        ++position;
        // CopyDigits has to stand left of `||`: the other way round, digits before the point would
        // short-circuit the call and leave the fraction unread. "5." and ".5" both pass; a lone
        // "." does not.
        digits = CopyDigits(text, &position, &ascii) || digits;
    }
    if (!digits) {
        return DISP_E_TYPEMISMATCH;
    }
    // Remembered because from_chars reports a number too small and one too large by the same error
    // code. With it, "1e-400" becomes 0.0 and "1e400" is an overflow.
    bool negativeExponent = false;
    if (position < text.size() && (text[position] == u'e' || text[position] == u'E')) {
        ascii.push_back('e');
        ++position;
        if (position < text.size() && (text[position] == u'+' || text[position] == u'-')) {
            negativeExponent = text[position] == u'-';
            ascii.push_back(static_cast<char>(text[position++]));
        }
        if (!CopyDigits(text, &position, &ascii)) {
            return DISP_E_TYPEMISMATCH;
        }
    }
    // Whatever is left over, such as a second point, a blank between digits or a unit, refuses the
    // whole text; no leading part is converted on its own.
    if (position != text.size()) {
        return DISP_E_TYPEMISMATCH;
    }
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), *number);
    if (error == std::errc::result_out_of_range) {
        // Too small to tell from 0, or too large for any kind.
        if (negativeExponent) {
            *number = 0.0;
            return S_OK;
        }
        return DISP_E_OVERFLOW;
    }
    return error == std::errc{} && end == ascii.data() + ascii.size() ? S_OK : DISP_E_TYPEMISMATCH;
}

// The nearest whole number, halves to the even neighbour.
double RoundHalfEven(double number) {
    // Starting from floor keeps `rest` at 0 or above for negative numbers too. 2.5 has the even
    // floor 2 and stays 2; 3.5 has the odd floor 3 and becomes 4; -2.5 has floor -3 and rest 0.5,
    // and becomes -2. A NaN or an infinity comes out as it went in, for the caller's range check
    // to refuse.
    double whole = std::floor(number);
    const double rest = number - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    return whole;
}

// The value of a scalar as a number: a boolean is -1 or 0, text is read as a number.
HRESULT NumberOf(const VARIANT& value, double* number) {
    // A double holds every 32-bit integer exactly, so passing all kinds through one type loses
    // nothing. Objects and the remaining kinds end in the default branch.
    switch (value.vt) {
        case VT_EMPTY:
            *number = 0.0;
            return S_OK;
        case VT_I2:
            *number = value.iVal;
            return S_OK;
        case VT_I4:
        case VT_INT:
            *number = value.lVal;
            return S_OK;
        case VT_R8:
            *number = value.dblVal;
            return S_OK;
        case VT_UI4:
        case VT_UINT:
            *number = value.ulVal;
            return S_OK;
        case VT_BOOL:
            *number = value.boolVal;
            return S_OK;
        case VT_DATE:
            *number = value.date;
            return S_OK;
        case VT_BSTR:
            return ParseNumber(TextOf(value), number);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// The value as a whole number within [lowest, highest].
HRESULT WholeNumberOf(const VARIANT& value, double lowest, double highest, double* whole) {
    // The range is tested after rounding, so a fraction can decide whether a value fits. `*whole`
    // may have been written even when the result is DISP_E_OVERFLOW; callers use it on success
    // only.
    double number = 0.0;
    const HRESULT result = NumberOf(value, &number);
    if (FAILED(result)) {
        return result;
    }
    *whole = RoundHalfEven(number);
    // Written so that a NaN fails too.
    return *whole >= lowest && *whole <= highest ? S_OK : DISP_E_OVERFLOW;
}

// At the edges, 32767.4 rounds to 32767 and fits, 32767.5 rounds to 32768 and overflows, and
// -32768.5 rounds to the even -32768 and fits.
HRESULT ToShort(const VARIANT& value, SHORT* out) {
    double whole = 0.0;
    const HRESULT result = WholeNumberOf(value, std::numeric_limits<SHORT>::min(),
                                         std::numeric_limits<SHORT>::max(), &whole);
    if (SUCCEEDED(result)) {
        *out = static_cast<SHORT>(whole);
    }
    return result;
}

// Needs no range check and no rounding, as NumberOf already yields a double.
HRESULT ToDouble(const VARIANT& value, double* out) {
    double number = 0.0;
    const HRESULT result = NumberOf(value, &number);
    if (SUCCEEDED(result)) {
        *out = number;
    }
    return result;
}

// Both limits of a LONG are exact as doubles, so the comparison admits no value that the cast
// could not hold.
HRESULT ToSigned(const VARIANT& value, LONG* out) {
    double whole = 0.0;
    const HRESULT result = WholeNumberOf(value, std::numeric_limits<LONG>::min(),
                                         std::numeric_limits<LONG>::max(), &whole);
    if (SUCCEEDED(result)) {
        *out = static_cast<LONG>(whole);
    }
    return result;
}

HRESULT ToUnsigned(const VARIANT& value, ULONG* out) {
    // Handled ahead of the number path, where true would be -1 and fall below the lowest value 0.
    if (value.vt == VT_BOOL) {
        // A boolean keeps its bits: true is all ones.
        *out = static_cast<ULONG>(static_cast<LONG>(value.boolVal));
        return S_OK;
    }
    double whole = 0.0;
    // Text in radix form arrives here as a signed number, so "&HFFFFFFFF" is -1 and overflows,
    // while "4294967295" fits. A small negative such as -0.5 rounds to 0 and passes.
    const HRESULT result = WholeNumberOf(value, 0.0, std::numeric_limits<ULONG>::max(), &whole);
    if (SUCCEEDED(result)) {
        *out = static_cast<ULONG>(whole);
    }
    return result;
}

HRESULT ToBool(const VARIANT& value, VARIANT_BOOL* out) {
    // The words are tried first; other text falls through to NumberOf, so "2" is true, "0" is
    // false and "yes" is a type mismatch.
    if (value.vt == VT_BSTR) {
        const std::u16string_view text = TrimWhite(TextOf(value));
        const bool isTrue = CompareNoCase(text, u"True") == 0;
        if (isTrue || CompareNoCase(text, u"False") == 0) {
            *out = isTrue ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
    }
    // The number is compared without rounding, so 0.4 is true although it would convert to the
    // whole number 0.
    double number = 0.0;
    const HRESULT result = NumberOf(value, &number);
    if (SUCCEEDED(result)) {
        *out = number != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return result;
}

HRESULT ToDate(const VARIANT& value, DATE* out) {
    // Text is read by the date parser alone and does not pass through ParseNumber.
    if (value.vt == VT_BSTR) {
        return variant_internal::ParseDate(TextOf(value), out);
    }
    double number = 0.0;
    const HRESULT result = NumberOf(value, &number);
    if (FAILED(result)) {
        return result;
    }
    // Both limits are exclusive, and the negated form makes a NaN fail as well. The fraction is
    // kept as the time of day: 1.5 is 31 December 1899 12:00.
    if (!(number > kFirstInvalidDateBefore && number < kFirstInvalidDateAfter)) {
        return DISP_E_OVERFLOW;
    }
    *out = number;
    return S_OK;
}

// Used with 16-bit and 32-bit integers, whose longest text, "-2147483648", has 11 characters. The
// buffer therefore cannot run out, and `error` needs no test. to_chars writes no terminator, so
// `end` bounds the loop.
template <typename Number>
void AppendDecimal(Number number, std::u16string* text) {
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    for (const char* c = buffer; c != end; ++c) {
        text->push_back(static_cast<char16_t>(*c));
    }
}

// Up to 15 significant digits; the exponent form ("1.5E-07", "1E+20") below 1E-04 and
// from 1E+15 on.
HRESULT AppendDouble(double number, std::u16string* text) {
    if (!std::isfinite(number)) {
        return DISP_E_OVERFLOW;
    }
    if (number == 0.0) {
        text->push_back(u'0');  // no sign for -0
        return S_OK;
    }
    char buffer[32];
    // The general format with precision 15 chooses between plain and exponent form and drops
    // trailing zeros, so the sum of 0.1 and 0.2 is written "0.3". The buffer has room for 15
    // digits, sign, point, leading zeros and exponent.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
    for (const char* c = buffer; c != end; ++c) {
        text->push_back(*c == 'e' ? u'E' : static_cast<char16_t>(*c));
    }
    return S_OK;
}

HRESULT ToText(const VARIANT& value, USHORT flags, BSTR* out) {
    std::u16string text;
    switch (value.vt) {
        case VT_EMPTY:
            // The empty text still goes through SysAllocStringLen below and yields a BSTR of zero
            // characters, so a null `*out` remains the sign of failure.
            break;
        case VT_I2:
            AppendDecimal(value.iVal, &text);
            break;
        case VT_I4:
        case VT_INT:
            AppendDecimal(value.lVal, &text);
            break;
        case VT_R8: {
            const HRESULT result = AppendDouble(value.dblVal, &text);
            if (FAILED(result)) {
                return result;
            }
            break;
        }
        case VT_UI4:
        case VT_UINT:
            AppendDecimal(value.ulVal, &text);
            break;
        case VT_BOOL:
            if ((flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) != 0) {
                text = value.boolVal != VARIANT_FALSE ? u"True" : u"False";
            } else {
                // Any boolVal other than 0 is written as true, even one that is not VARIANT_TRUE.
                text = value.boolVal != VARIANT_FALSE ? u"-1" : u"0";
            }
            break;
        case VT_DATE: {
            const HRESULT result = variant_internal::FormatDate(value.date, &text);
            if (FAILED(result)) {
                return result;
            }
            break;
        }
        // Text itself is refused here: a value already of the wanted kind has to be copied by the
        // caller before the converters are reached.
        default:
            return DISP_E_TYPEMISMATCH;
    }
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// An object as the other object kind, through QueryInterface; null stays null.
HRESULT ToObject(const VARIANT& value, VARTYPE type, VARIANT* result) {
    IUnknown* object = variant_internal::ObjectOf(value);
    if (object == nullptr) {
        result->punkVal = nullptr;
    } else {
        void* found = nullptr;
        // A successful QueryInterface hands over one reference, which `result` then owns. On
        // failure `result` is still as the caller passed it, so there is nothing to release.
        if (FAILED(object->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                          &found))) {
            return DISP_E_TYPEMISMATCH;
        }
        // `found` is cast to exactly the interface that was asked for, because a cast from void*
        // adjusts no address.
        if (type == VT_DISPATCH) {
            result->pdispVal = static_cast<IDispatch*>(found);
        } else {
            result->punkVal = static_cast<IUnknown*>(found);
        }
    }
    result->vt = type;
    return S_OK;
}

// The default value of an object: Invoke of DISPID_VALUE as a property read. Not an object
// itself.
HRESULT DefaultValueOf(const VARIANT& value, VARIANT* result) {
    VARIANT dispatch;
    VariantInit(&dispatch);
    // Asking for IDispatch lets a VT_UNKNOWN value have a default value too. Neither early exit
    // leaves a reference behind: a failed ToObject stored nothing, and a null object holds none.
    if (FAILED(ToObject(value, VT_DISPATCH, &dispatch)) || dispatch.pdispVal == nullptr) {
        return DISP_E_TYPEMISMATCH;
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    const HRESULT read =
        dispatch.pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                  &none, result, nullptr, nullptr);
    // Releases the reference gained by ToObject, whether or not Invoke succeeded.
    VariantClear(&dispatch);
    // Refusing an object as default value keeps Convert from following a chain of objects. Every
    // failure of Invoke is reported as a type mismatch; its own code is dropped.
    if (FAILED(read) || result->vt == VT_DISPATCH || result->vt == VT_UNKNOWN) {
        VariantClear(result);
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// Converts a scalar of another kind into `result` (VT_EMPTY on entry).
HRESULT Convert(const VARIANT& value, USHORT flags, VARTYPE type, VARIANT* result) {
    // Comes first, so these kinds do not convert even to VT_EMPTY.
    if (value.vt == VT_NULL || value.vt == VT_ERROR || (value.vt & VT_ARRAY) != 0) {
        return DISP_E_TYPEMISMATCH;
    }
    const bool fromObject = value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN;
    if (type == VT_DISPATCH || type == VT_UNKNOWN) {
        return fromObject ? ToObject(value, type, result) : DISP_E_TYPEMISMATCH;
    }
    // VT_EMPTY as the target is left out so that an object becomes empty without being invoked,
    // even a null one or one without a default value.
    if (fromObject && type != VT_EMPTY) {
        VARIANT inner;
        VariantInit(&inner);
        HRESULT converted = DefaultValueOf(value, &inner);
        if (SUCCEEDED(converted)) {
            // A default value already of the wanted kind is copied, since the converters do not
            // all take their own kind. Otherwise Convert calls itself, one level deep at most,
            // because `inner` is not an object.
            converted = inner.vt == type ? VariantCopy(result, &inner)
                                         : Convert(inner, flags, type, result);
        }
        VariantClear(&inner);
        return converted;
    }
    HRESULT converted = DISP_E_TYPEMISMATCH;
    switch (type) {
        case VT_EMPTY:
            // `result` is VT_EMPTY on entry, so nothing is left to do.
            return S_OK;
        case VT_I2:
            converted = ToShort(value, &result->iVal);
            break;
        case VT_R8:
            converted = ToDouble(value, &result->dblVal);
            break;
        case VT_I4:
        case VT_INT:
            converted = ToSigned(value, &result->lVal);
            break;
        case VT_UI4:
        case VT_UINT:
            converted = ToUnsigned(value, &result->ulVal);
            break;
        case VT_BOOL:
            converted = ToBool(value, &result->boolVal);
            break;
        case VT_DATE:
            converted = ToDate(value, &result->date);
            break;
        case VT_BSTR:
            converted = ToText(value, flags, &result->bstrVal);
            break;
        default:
            return DISP_E_TYPEMISMATCH;
    }
    // The kind is set only once the value is in place. After a failure `result` is still VT_EMPTY
    // and owns nothing, whatever a converter left in the union.
    if (SUCCEEDED(converted)) {
        result->vt = type;
    }
    return converted;
}

}  // namespace

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, USHORT flags, VARTYPE type) {
    if (destination == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    const VARIANT* value = source;
    // The reference is followed before the kinds are checked, so the checks below see the variant
    // pointed at. With a reference as source, `value` may even be the destination itself.
    if (value->vt == (VT_BYREF | VT_VARIANT)) {
        value = value->pvarVal;
        if (value == nullptr) {
            return E_INVALIDARG;
        }
    }
    // The destination's kind is checked up front as well, before any conversion work, because its
    // old content has to be given up at the end.
    if (!variant_internal::IsKnownKind(value->vt) || !variant_internal::IsKnownKind(type) ||
        !variant_internal::IsKnownKind(destination->vt)) {
        return DISP_E_BADVARTYPE;
    }
    // A reference to a reference is not followed, and nothing converts to a reference.
    if (value->vt == (VT_BYREF | VT_VARIANT) || type == (VT_BYREF | VT_VARIANT)) {
        return DISP_E_TYPEMISMATCH;
    }
    // Compares the address after the reference was followed, so a reference to the destination is
    // caught too and the value is not copied onto itself.
    if (value->vt == type && value == destination) {
        return S_OK;
    }
    // The result is made aside, so that a failure leaves the destination as it was and the
    // destination may be the source.
    VARIANT result;
    VariantInit(&result);
    const HRESULT converted =
        value->vt == type ? VariantCopy(&result, value) : Convert(*value, flags, type, &result);
    // `result` needs no clearing here: both VariantCopy and Convert leave it VT_EMPTY when they
    // fail.
    if (FAILED(converted)) {
        return converted;
    }
    // Hands the finished value over; the destination is first touched here, when `value` is no
    // longer needed.
    return variant_internal::ReplaceVariant(destination, &result);
}

}  // namespace platform
