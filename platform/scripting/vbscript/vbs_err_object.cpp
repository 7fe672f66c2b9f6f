// The Err object's members and its dispatch through its type-info table.
#include "platform/scripting/vbscript/vbs_err_object.h"

#include "platform/automation/error_info.h"
#include "platform/automation/type_info_binding.h"
#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

namespace {

// Keeps the script's current error as a number, a source and a description, and offers them to
// scripts through a table of dispatch members. Number sits at DISPID_VALUE, so reading or setting
// the object itself reads or sets the number. Raise and Clear both store through Set, which
// replaces all three fields together. Raise then publishes the error as the thread's error info
// and returns the matching scode, so the call itself ends with that error.
constexpr IID kErrObjectIid = {
    0x6D3A5E21, 0x4C1B, 0x4F0A, {0x9B, 0x2E, 0x51, 0x7C, 0x8D, 0x30, 0x12, 0x4E}};

// A getter and its setter share one dispatch number, and the kind of call tells them apart. Only
// Raise's number is required.
DispInterfaceDesc ErrObjectTable() {
    return {kErrObjectIid,
            u"ErrObject",
            {
                DispPropertyGet<&ErrObject::get_Number>(DISPID_VALUE, u"Number"),
                DispPropertyPut<&ErrObject::put_Number>(DISPID_VALUE, u"Number"),
                DispPropertyGet<&ErrObject::get_Source>(1, u"Source"),
                DispPropertyPut<&ErrObject::put_Source>(1, u"Source"),
                DispPropertyGet<&ErrObject::get_Description>(2, u"Description"),
                DispPropertyPut<&ErrObject::put_Description>(2, u"Description"),
                DispMethod<&ErrObject::Clear>(3, u"Clear"),
                DispMethod<&ErrObject::Raise>(4, u"Raise", u"number", Optional(u"source"),
                                              Optional(u"description"), Optional(u"helpFile"),
                                              Optional(u"helpContext")),
            }};
}

// The text of an optional argument, when it was given as text or a number.
bool GivenText(const VARIANT& value, std::u16string* text) {
    // An argument left out arrives as VT_ERROR. On every false return `text` is untouched, so a
    // default the caller put there stands.
    if (value.vt == VT_ERROR || value.vt == VT_EMPTY) {
        return false;
    }
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &value, VARIANT_ALPHABOOL, VT_BSTR))) {
        return false;
    }
    *text = std::u16string(TextOf(converted.bstrVal));
    // The text has been copied out by now; clearing frees the converted string.
    VariantClear(&converted);
    return true;
}

}  // namespace

ErrObject::ErrObject() : TableDispatch(ErrObjectTable()) {}

ErrObject* ErrObject::Create() {
    return new ErrObject;
}

HRESULT ErrObject::get_Number(LONG* number) {
    *number = number_;
    return S_OK;
}

HRESULT ErrObject::put_Number(LONG number) {
    number_ = number;
    return S_OK;
}

// Hands out a new string, which the caller frees; put_Source likewise copies its argument, because
// the incoming BSTR remains the caller's.
HRESULT ErrObject::get_Source(BSTR* source) {
    *source = NewBstr(source_);
    return S_OK;
}

HRESULT ErrObject::put_Source(BSTR source) {
    source_ = std::u16string(TextOf(source));
    return S_OK;
}

HRESULT ErrObject::get_Description(BSTR* description) {
    *description = NewBstr(description_);
    return S_OK;
}

HRESULT ErrObject::put_Description(BSTR description) {
    description_ = std::u16string(TextOf(description));
    return S_OK;
}

HRESULT ErrObject::Clear() {
    Set(0, u"", u"");
    return S_OK;
}

HRESULT ErrObject::Raise(LONG number, VARIANT source, VARIANT description, VARIANT, VARIANT) {
    // The language's numbers run from 1 to 65535; a negative number is an HRESULT.
    if (number == 0 || number > 0xFFFF) {
        number = kInvalidProcedureCall;
    }
    // The default is set first and GivenText overwrites it only when the argument was given, and
    // the description works the same way. The last two arguments are accepted but not stored.
    std::u16string sourceText(kRuntimeErrorSource);
    GivenText(source, &sourceText);
    std::u16string descriptionText(ErrorText(number));
    GivenText(description, &descriptionText);
    Set(number, sourceText, descriptionText);
    // Publishing is best effort: if the error info cannot be made, the fields are already set and
    // the scode is still returned.
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetSource(sourceText.c_str());
        create->SetDescription(descriptionText.c_str());
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            // SetErrorInfo takes its own reference, so the local one is given up here.
            info->Release();
        }
        create->Release();
    }
    return ScodeOfNumber(number);
}

void ErrObject::Set(LONG number, const std::u16string& source, const std::u16string& description) {
    number_ = number;
    source_ = source;
    description_ = description;
}

}  // namespace platform::vbscript
