// BSTR allocation and the VARIANT life-cycle calls.
#include "platform/variant.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace platform {

namespace {

// The byte-length prefix stored before the characters of a BSTR.
using BstrPrefix = std::uint32_t;

// The prefix sits immediately before the characters, so this is valid only for a non-null BSTR;
// callers check for null first.
BstrPrefix* PrefixOf(BSTR text) {
    return reinterpret_cast<BstrPrefix*>(reinterpret_cast<unsigned char*>(text) -
                                         sizeof(BstrPrefix));
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    // Checked before the cast to UINT, which would otherwise drop the high bits and copy only part
    // of the text.
    if (length > std::numeric_limits<UINT>::max()) {
        return nullptr;
    }
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // Multiplied in 64 bits so that a length of 0x80000000 gives 0x100000000 bytes and is refused
    // below, instead of wrapping to 0. For "abc" this is 6 bytes, in a block of 4 + 6 + 2 = 12.
    const std::uint64_t bytes = std::uint64_t{length} * sizeof(OLECHAR);
    if (bytes > std::numeric_limits<BstrPrefix>::max() - sizeof(BstrPrefix) - sizeof(OLECHAR)) {
        return nullptr;
    }
    void* block = ::operator new(sizeof(BstrPrefix) + bytes + sizeof(OLECHAR), std::nothrow);
    if (block == nullptr) {
        return nullptr;
    }
    *static_cast<BstrPrefix*>(block) = static_cast<BstrPrefix>(bytes);
    BSTR characters =
        reinterpret_cast<BSTR>(static_cast<unsigned char*>(block) + sizeof(BstrPrefix));
    if (text != nullptr) {
        std::memcpy(characters, text, bytes);
    } else {
        std::memset(characters, 0, bytes);
    }
    // The terminator lies outside the stored byte length, in the extra character allocated for it.
    characters[length] = 0;
    return characters;
}

UINT SysStringByteLen(BSTR text) {
    return text != nullptr ? *PrefixOf(text) : 0;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

void SysFreeString(BSTR text) {
    // The allocation begins at the prefix, so that address, not the character pointer, must go to
    // operator delete.
    if (text != nullptr) {
        ::operator delete(PrefixOf(text));
    }
}

void VariantInit(VARIANT* variant) {
    if (variant != nullptr) {
        variant->vt = VT_EMPTY;
        variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
    }
}

HRESULT VariantClear(VARIANT* variant) {
    if (variant == nullptr) {
        return E_POINTER;
    }
    switch (variant->vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I4:
        case VT_UI4:
            break;
        case VT_BSTR:
            SysFreeString(variant->bstrVal);
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    // The union keeps its old bits, so VT_EMPTY is what stops a second VariantClear from freeing
    // the same string again.
    variant->vt = VT_EMPTY;
    return S_OK;
}

}  // namespace platform
