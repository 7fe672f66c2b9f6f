// Error information: the source and description that a failing member leaves for its
// caller on the calling thread, beside the HRESULT it returns.
//
// A member makes a record with CreateErrorInfo, fills it through ICreateErrorInfo (the
// interface that raised the error, the source, the description, and a help file and
// context), hands it to SetErrorInfo and returns its failure. Each thread keeps at most one record
// (a newer one replaces it); GetErrorInfo takes it, leaving the thread without one. Dispatch from
// type info (type_info.h) turns the record and the failure into the caller's EXCEPINFO.
#pragma once

#include "platform/automation/variant.h"
#include "platform/unknown.h"

namespace platform {

inline constexpr IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ICreateErrorInfo = {
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

class IErrorInfo : public IUnknown {
public:
    // The interface that raised the error (IID_NULL when not set).
    virtual HRESULT GetGUID(GUID* guid) = 0;
    // New BSTRs for the caller to free (empty ones when not set).
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

class ICreateErrorInfo : public IUnknown {
public:
    virtual HRESULT SetGUID(REFIID guid) = 0;
    // The texts are copied; null sets the empty text.
    virtual HRESULT SetSource(const OLECHAR* source) = 0;
    virtual HRESULT SetDescription(const OLECHAR* description) = 0;
    virtual HRESULT SetHelpFile(const OLECHAR* helpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD helpContext) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

// A new, empty record with a reference for the caller; it also answers IErrorInfo.
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
// Makes the record (may be null, to clear) the calling thread's error information, adding
// a reference; releases the one it replaces. `reserved` must be 0.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Takes the calling thread's record: S_OK with the reference handed to the caller, or
// S_FALSE with null when the thread has none. `reserved` must be 0.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

}  // namespace platform
