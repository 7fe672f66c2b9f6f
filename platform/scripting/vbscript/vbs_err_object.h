// The Err object: the number, source and description of the last error a script handled
// (under On Error Resume Next) or raised, as an automation object whose members come from a
// type-info table: Number (its default member), Source, Description, Clear and Raise.
// Raise fails with the number's scode and the texts as error information, so that the
// interpreter raises it like any failing call.
#pragma once

#include <string>

#include "platform/automation/counted_interfaces.h"

namespace platform::vbscript {

class ErrObject final : public TableDispatch<ErrObject, IDispatch> {
public:
    // A new object with one reference for the caller.
    static ErrObject* Create();

    // The members.
    HRESULT get_Number(LONG* number);
    HRESULT put_Number(LONG number);
    HRESULT get_Source(BSTR* source);
    HRESULT put_Source(BSTR source);
    HRESULT get_Description(BSTR* description);
    HRESULT put_Description(BSTR description);
    HRESULT Clear();
    HRESULT Raise(LONG number, VARIANT source, VARIANT description, VARIANT helpFile,
                  VARIANT helpContext);

    // What the interpreter records when a script handles an error.
    void Set(LONG number, const std::u16string& source, const std::u16string& description);

private:
    ErrObject();
    ~ErrObject() override = default;

    LONG number_ = 0;
    std::u16string source_;
    std::u16string description_;
};

}  // namespace platform::vbscript
