// Texts and values between Duktape and automation.
#include "platform/scripting/jscript/js_values.h"

#include <duktape.h>

#include <cmath>
#include <vector>

#include "platform/scripting/jscript/js_host_objects.h"

namespace platform::jscript {

namespace {

// Lists nest at most this deep when passed to a host object, so that an array holding
// itself cannot loop.
constexpr int kMaxListDepth = 32;

// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDay = 25569.0;
constexpr double kMillisecondsPerDay = 86400000.0;

// Encodes one UTF-16 unit by itself, so the halves of a surrogate pair become three bytes each,
// the form Duktape uses for characters beyond the basic plane. U+1F600 is D83D DE00 and gives ED
// A0 BD ED B8 80.
void AppendUnit(std::string& bytes, char16_t unit) {
    if (unit < 0x80) {
        bytes.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

// Declared ahead because lists and their elements convert each other in turn.
bool GetVariantAt(duk_context* ctx, duk_idx_t index, VARIANT* out, int depth);

// Converts an array to a one-dimensional SAFEARRAY of VARIANTs, and writes to out only on success.
// The outermost array has depth 0, so 32 further levels may lie inside it; the next one fails the
// whole conversion.
bool GetList(duk_context* ctx, duk_idx_t index, VARIANT* out, int depth) {
    if (depth > kMaxListDepth) {
        return false;
    }
    const duk_size_t length = duk_get_length(ctx, index);
    if (length > 0xFFFFFF) {
        return false;
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(length));
    if (array == nullptr) {
        return false;
    }
    auto* elements = static_cast<VARIANT*>(array->pvData);
    // The new array's elements start as VT_EMPTY, which is what a hole or an undefined element
    // stays.
    for (duk_size_t i = 0; i < length; ++i) {
        duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
        const bool converted = GetVariantAt(ctx, -1, &elements[i], depth + 1);
        duk_pop(ctx);
        if (!converted) {
            // Destroying the array also clears the elements converted so far, with their strings
            // and references.
            SafeArrayDestroy(array);
            return false;
        }
    }
    out->vt = VT_ARRAY | VT_VARIANT;
    out->parray = array;
    return true;
}

bool GetVariantAt(duk_context* ctx, duk_idx_t index, VARIANT* out, int depth) {
    // A negative index would point at another value once something is pushed below.
    index = duk_normalize_index(ctx, index);
    switch (duk_get_type(ctx, index)) {
        case DUK_TYPE_UNDEFINED:
        case DUK_TYPE_NONE:
            // Leaves out untouched, so undefined arrives as VT_EMPTY only if the caller
            // initialised it.
            return true;
        case DUK_TYPE_NULL:
            out->vt = VT_NULL;
            return true;
        case DUK_TYPE_BOOLEAN:
            out->vt = VT_BOOL;
            out->boolVal = duk_get_boolean(ctx, index) ? VARIANT_TRUE : VARIANT_FALSE;
            return true;
        case DUK_TYPE_NUMBER: {
            const double number = duk_get_number(ctx, index);
            // Whole numbers in the range of a LONG go as VT_I4, so 3 is an integer while
            // 2147483648 and 0.5 are VT_R8. NaN fails the first comparison and the infinities the
            // range; negative zero stays a double to keep its sign.
            if (number == std::trunc(number) && number >= -2147483648.0 && number <= 2147483647.0 &&
                !(number == 0.0 && std::signbit(number))) {
                out->vt = VT_I4;
                out->lVal = static_cast<LONG>(number);
            } else {
                out->vt = VT_R8;
                out->dblVal = number;
            }
            return true;
        }
        case DUK_TYPE_STRING: {
            const std::u16string text = GetText(ctx, index);
            out->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            out->vt = VT_BSTR;
            return out->bstrVal != nullptr;
        }
        case DUK_TYPE_OBJECT:
            // Host objects are tried first, and the VARIANT gets a reference of its own, which
            // VariantClear later gives back.
            if (IDispatch* object = DispatchOf(ctx, index)) {
                object->AddRef();
                out->vt = VT_DISPATCH;
                out->pdispVal = object;
                return true;
            }
            if (duk_is_array(ctx, index)) {
                return GetList(ctx, index, out, depth);
            }
            duk_get_global_string(ctx, "Date");
            if (duk_instanceof(ctx, index, -1)) {
                duk_pop(ctx);
                duk_get_prop_string(ctx, index, "getTime");
                // duk_call_method expects the function and then its this value, and replaces both
                // with the result.
                duk_dup(ctx, index);
                duk_call_method(ctx, 0);
                const double milliseconds = duk_get_number(ctx, -1);
                duk_pop(ctx);
                out->vt = VT_DATE;
                // Turns milliseconds since 1970 into days since 30 December 1899: 129600000 is 1.5
                // days and gives 25570.5.
                out->date = milliseconds / kMillisecondsPerDay + kUnixEpochDay;
                // An invalid Date has NaN as its time and is refused here.
                return std::isfinite(out->date);
            }
            duk_pop(ctx);
            return false;
        default:
            return false;
    }
}

}  // namespace

// Decodes the bytes to UTF-16, taking four-byte sequences as well as surrogate halves of three
// bytes each. A malformed byte becomes U+FFFD and decoding resumes at the very next byte, so one
// bad lead does not swallow the good text after it.
std::u16string TextFromDuktape(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte tells the sequence's length; 0 marks a byte that cannot start one, such as
        // a stray continuation byte.
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC0 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF8 ? 4
                                           : 0;
        if (length == 0 || i + length > bytes.size()) {
            text.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // The shift keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF) {
            text.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // Splits the character into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving D83D
        // and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return text;
}

std::string TextToDuktape(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) {
        AppendUnit(bytes, unit);
    }
    return bytes;
}

// The coercion happens in place: a value that is not a string is replaced on the stack by its
// text.
std::u16string GetText(duk_context* ctx, int index) {
    duk_size_t length = 0;
    const char* bytes = duk_safe_to_lstring(ctx, index, &length);
    return TextFromDuktape(std::string_view(bytes != nullptr ? bytes : "", length));
}

void PushText(duk_context* ctx, std::u16string_view text) {
    const std::string bytes = TextToDuktape(text);
    duk_push_lstring(ctx, bytes.data(), bytes.size());
}

// Pushes exactly one value when it returns, whatever the type, so callers can count on the stack's
// layout. A VARIANT passed by reference is followed one level.
void PushVariant(duk_context* ctx, const VARIANT& given) {
    const VARIANT& value =
        given.vt == (VT_BYREF | VT_VARIANT) && given.pvarVal != nullptr ? *given.pvarVal : given;
    switch (value.vt) {
        case VT_NULL:
            duk_push_null(ctx);
            return;
        case VT_I2:
            duk_push_number(ctx, value.iVal);
            return;
        case VT_I4:
        case VT_INT:
            duk_push_number(ctx, value.lVal);
            return;
        case VT_UI4:
        case VT_UINT:
            duk_push_number(ctx, value.ulVal);
            return;
        case VT_R8:
            duk_push_number(ctx, value.dblVal);
            return;
        case VT_BOOL:
            duk_push_boolean(ctx, value.boolVal != VARIANT_FALSE);
            return;
        case VT_BSTR:
            // The length comes from the BSTR, so embedded nulls survive; a null BSTR has length 0
            // and reads as empty text.
            PushText(ctx, std::u16string_view(value.bstrVal != nullptr ? value.bstrVal : u"",
                                              SysStringLen(value.bstrVal)));
            return;
        case VT_DATE:
            duk_get_global_string(ctx, "Date");
            // The reverse of the conversion in GetVariantAt: 25570.5 gives 129600000 milliseconds.
            duk_push_number(ctx, (value.date - kUnixEpochDay) * kMillisecondsPerDay);
            duk_new(ctx, 1);
            return;
        case VT_DISPATCH:
            PushDispatch(ctx, value.pdispVal);
            return;
        case VT_UNKNOWN: {
            void* found = nullptr;
            if (value.punkVal != nullptr &&
                SUCCEEDED(value.punkVal->QueryInterface(IID_IDispatch, &found))) {
                PushDispatch(ctx, static_cast<IDispatch*>(found));
                // Gives back the reference QueryInterface added; the proxy keeps its own.
                static_cast<IDispatch*>(found)->Release();
            } else {
                duk_push_null(ctx);
            }
            return;
        }
        case VT_ARRAY | VT_VARIANT: {
            duk_push_array(ctx);
            const SAFEARRAY* array = value.parray;
            // Several dimensions are flattened into one script array in storage order: bounds of 2
            // and 3 give six elements.
            std::size_t count = array != nullptr ? 1 : 0;
            for (UINT i = 0; array != nullptr && i < array->cDims; ++i) {
                count *= array->rgsabound[i].cElements;
            }
            const auto* elements =
                array != nullptr ? static_cast<const VARIANT*>(array->pvData) : nullptr;
            for (std::size_t i = 0; i < count; ++i) {
                PushVariant(ctx, elements[i]);
                duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
            }
            return;
        }
        default:
            // VT_EMPTY ends here as undefined, as does a type not listed above.
            duk_push_undefined(ctx);
            return;
    }
}

// The caller must pass an initialised VARIANT and clear it afterwards; false means the value has
// no automation form or could not be allocated.
bool GetVariant(duk_context* ctx, int index, VARIANT* out) {
    return GetVariantAt(ctx, index, out, 0);
}

}  // namespace platform::jscript
