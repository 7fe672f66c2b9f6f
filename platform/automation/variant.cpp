// BSTR allocation and the VARIANT life-cycle calls (init, clear, copy).
#include "platform/automation/variant.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "platform/automation/allocation_meter.h"
#include "platform/automation/dispatch.h"
#include "platform/automation/variant_internal.h"

namespace platform {

namespace {

// The byte-length prefix stored before the characters of a BSTR.
using BstrPrefix = std::uint32_t;

// A BSTR points at its first character, and the allocated block begins one prefix earlier. Valid
// only for a non-null string made by SysAllocStringLen.
BstrPrefix* PrefixOf(BSTR text) {
    return reinterpret_cast<BstrPrefix*>(reinterpret_cast<unsigned char*>(text) -
                                         sizeof(BstrPrefix));
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) {
        return nullptr;
    }
    // Counting stops at the first zero, so text with embedded zeros needs SysAllocStringLen.
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    if (length > std::numeric_limits<UINT>::max()) {
        return nullptr;
    }
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

// The block holds prefix, characters and a terminating zero. For length 3 that is 4 + 6 + 2 = 12
// bytes, with 6 in the prefix. Null text gives a string of that many zero characters.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // Computed in 64 bits because doubling a large UINT length would wrap in 32. The check below
    // keeps the whole block size, not just the characters, within the prefix's range.
    const std::uint64_t bytes = std::uint64_t{length} * sizeof(OLECHAR);
    if (bytes > std::numeric_limits<BstrPrefix>::max() - sizeof(BstrPrefix) - sizeof(OLECHAR)) {
        return nullptr;
    }
    // Counted against the thread's allocation meter: a script's strings are bounded.
    void* block = NewMeteredBlock(sizeof(BstrPrefix) + bytes + sizeof(OLECHAR));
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
    // The terminator is not counted in the prefix, and zeros inside the text are kept.
    characters[length] = 0;
    return characters;
}

// A null BSTR reads as an empty string.
UINT SysStringByteLen(BSTR text) {
    return text != nullptr ? *PrefixOf(text) : 0;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

void SysFreeString(BSTR text) {
    if (text != nullptr) {
        // The block is freed from its prefix, the address the allocator returned, not from the
        // character pointer.
        FreeMeteredBlock(PrefixOf(text));
    }
}

// The kinds VariantClear and VariantCopy accept. VT_BYREF is known only together with VT_VARIANT,
// and VT_ARRAY likewise.
bool variant_internal::IsKnownKind(VARTYPE type) {
    switch (type) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R8:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_ARRAY | VT_VARIANT:
        case VT_BYREF | VT_VARIANT:
            return true;
        default:
            return false;
    }
}

// Null means either that the kind holds no object or that its object pointer is null; callers
// treat both as nothing to count.
IUnknown* variant_internal::ObjectOf(const VARIANT& value) {
    if (value.vt == VT_DISPATCH) {
        return value.pdispVal;
    }
    return value.vt == VT_UNKNOWN ? value.punkVal : nullptr;
}

// Frees nothing and ignores the old contents, so it suits raw storage; a variant that owns a value
// needs VariantClear.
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
        case VT_BSTR:
            SysFreeString(variant->bstrVal);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (IUnknown* object = variant_internal::ObjectOf(*variant)) {
                object->Release();
            }
            break;
        case VT_ARRAY | VT_VARIANT: {
            // On failure the variant keeps its kind and array, so it still owns them.
            const HRESULT result = SafeArrayDestroy(variant->parray);
            if (FAILED(result)) {
                return result;
            }
            break;
        }
        // Plain values own nothing. A VT_BYREF | VT_VARIANT reference is borrowed, so its target
        // is not touched.
        default:
            if (!variant_internal::IsKnownKind(variant->vt)) {
                return DISP_E_BADVARTYPE;
            }
            break;
    }
    variant->vt = VT_EMPTY;
    return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
    if (destination == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    if (destination == source) {
        return S_OK;
    }
    // Both kinds are checked before anything is allocated or counted, so a refusal here has
    // nothing to undo.
    if (!variant_internal::IsKnownKind(source->vt) ||
        !variant_internal::IsKnownKind(destination->vt)) {
        return DISP_E_BADVARTYPE;
    }
    // The copy is made aside first, so that a failure leaves the destination as it was.
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (copy.bstrVal == nullptr) {
            return E_OUTOFMEMORY;
        }
    } else if (source->vt == (VT_ARRAY | VT_VARIANT) && source->parray != nullptr) {
        const HRESULT result = SafeArrayCopy(source->parray, &copy.parray);
        if (FAILED(result)) {
            return result;
        }
    } else if (IUnknown* object = variant_internal::ObjectOf(*source)) {
        // The reference is added before ReplaceVariant releases the old value, so an object held
        // by both variants cannot drop to zero in between.
        object->AddRef();
    }
    return variant_internal::ReplaceVariant(destination, &copy);
}

// Takes over value in both outcomes: it is moved into the destination, or cleared when the
// destination cannot be. The caller must not clear it afterwards.
HRESULT variant_internal::ReplaceVariant(VARIANT* destination, VARIANT* value) {
    const HRESULT cleared = VariantClear(destination);
    if (FAILED(cleared)) {
        VariantClear(value);
        return cleared;
    }
    *destination = *value;
    return S_OK;
}

}  // namespace platform
