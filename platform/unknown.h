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

using IID = GUID;
using REFIID = const IID&;

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

}  // namespace platform
