// The failures of host object calls.
#include "platform/scripting/call_failure.h"

namespace platform {

namespace {

// The run-time errors the languages share, with their numbers' scodes (0x800A0000 + n).
struct SharedError {
    HRESULT scode;
    std::u16string_view text;
};

constexpr SharedError kNoSuchMember{static_cast<HRESULT>(0x800A01B6u),
                                    u"Object doesn't support this property or method"};
constexpr SharedError kWrongArguments{static_cast<HRESULT>(0x800A01C2u),
                                      u"Wrong number of arguments or invalid property assignment"};
constexpr SharedError kTypeMismatch{static_cast<HRESULT>(0x800A000Du), u"Type mismatch"};
constexpr SharedError kOverflow{static_cast<HRESULT>(0x800A0006u), u"Overflow"};

// Builds a shared error and puts the member in quotes after its text, so "Add" gives "Object
// doesn't support this property or method: 'Add'". An empty member leaves the text bare.
CallFailure Shared(const SharedError& error, std::u16string_view member,
                   std::u16string_view runtimeSource) {
    CallFailure failure;
    failure.scode = error.scode;
    failure.source = runtimeSource;
    failure.description = error.text;
    if (!member.empty()) {
        failure.description += u": '";
        failure.description += member;
        failure.description += u"'";
    }
    return failure;
}

// Copies by the BSTR's stored length, so a text with a null character inside is kept whole. A null
// BSTR has length 0 and becomes an empty text.
std::u16string TextOf(BSTR text) {
    return std::u16string(text != nullptr ? text : u"", SysStringLen(text));
}

}  // namespace

CallFailure UnknownMember(std::u16string_view member, std::u16string_view runtimeSource) {
    return Shared(kNoSuchMember, member, runtimeSource);
}

CallFailure FailureOfCall(HRESULT result, EXCEPINFO& exception, std::u16string_view member,
                          std::u16string_view runtimeSource) {
    switch (result) {
        case DISP_E_EXCEPTION: {
            // An object may put off filling its record; the callback must run before any field
            // below is read, or the script would see an unfilled error.
            if (exception.pfnDeferredFillIn != nullptr) {
                exception.pfnDeferredFillIn(&exception);
            }
            CallFailure failure;
            // A full scode wins; with none, the 16-bit code goes into the low word, so a wCode of
            // 1000 (0x3E8) becomes 0x800A03E8.
            failure.scode = exception.scode != 0
                                ? exception.scode
                                : static_cast<HRESULT>(0x800A0000u | exception.wCode);
            failure.source = TextOf(exception.bstrSource);
            failure.description = TextOf(exception.bstrDescription);
            // Only the source has a fallback; a description the object left empty stays empty.
            if (failure.source.empty()) {
                failure.source = runtimeSource;
            }
            return failure;
        }
        case DISP_E_UNKNOWNNAME:
        case DISP_E_MEMBERNOTFOUND:
            return Shared(kNoSuchMember, member, runtimeSource);
        case DISP_E_BADPARAMCOUNT:
        case DISP_E_PARAMNOTOPTIONAL:
        case DISP_E_PARAMNOTFOUND:
        case DISP_E_NONAMEDARGS:
            return Shared(kWrongArguments, member, runtimeSource);
        case DISP_E_TYPEMISMATCH:
            return Shared(kTypeMismatch, u"", runtimeSource);
        case DISP_E_OVERFLOW:
            return Shared(kOverflow, u"", runtimeSource);
        // Any other result keeps its own number as the scode, with no description; the exception
        // record is not read here.
        default: {
            CallFailure failure;
            failure.scode = result;
            failure.source = runtimeSource;
            return failure;
        }
    }
}

}  // namespace platform
