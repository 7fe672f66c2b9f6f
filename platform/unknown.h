// The counted-interface base of the platform: IUnknown and the interface identifiers.
//
// Every counted interface derives from IUnknown. AddRef and Release return the new count;
// QueryInterface asks an object for another interface by its identifier and writes the
// interface pointer only when it succeeds. The destructor is protected and not virtual:
// objects behind an interface end through Release, never through delete on the interface.
#pragma once

#include "platform/types.h"

namespace platform {

// A 16-byte interface or class identifier.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);

constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}

using IID = GUID;
using REFIID = const IID&;
using CLSID = GUID;
using REFCLSID = const CLSID&;

// The interface identifier of IUnknown itself, and the null identifier.
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

}  // namespace platform
