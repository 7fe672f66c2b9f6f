// The Err object: the number, source and description of the last error a script handled
// (under On Error Resume Next) or raised, as an automation object whose members come from a
// type-info table: Number (its default member), Source, Description, Clear and Raise.
// Raise fails with the number's scode and the texts as error information, so that the
// interpreter raises it like any failing call.
#pragma once

#include <atomic>
#include <string>

#include "platform/automation/type_info.h"

namespace platform::vbscript {

class ErrObject final : public IDispatch {
public:
    // A new object with one reference for the caller; null when its type info cannot be
    // made.
    static ErrObject* Create();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID locale,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;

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
    explicit ErrObject(ITypeInfo* info) : info_(info) {}
    ~ErrObject();

    std::atomic<ULONG> count_{1};
    ITypeInfo* info_;
    LONG number_ = 0;
    std::u16string source_;
    std::u16string description_;
};

}  // namespace platform::vbscript
