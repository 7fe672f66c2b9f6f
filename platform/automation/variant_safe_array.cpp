// One-dimensional SAFEARRAYs of VARIANTs: making, copying, reading, writing and freeing
// them.
#include <cstdint>
#include <limits>
#include <new>

#include "platform/automation/variant.h"

namespace platform {

namespace {

// The data of an array never exceeds what a LONG can count in bytes.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<LONG>::max();

VARIANT* Elements(SAFEARRAY* array) {
    return static_cast<VARIANT*>(array->pvData);
}

// True when the array is one this layer made: one dimension of VARIANTs.
bool IsVariantVector(const SAFEARRAY* array) {
    return array->cDims == 1 && (array->fFeatures & FADF_VARIANT) != 0 &&
           array->cbElements == sizeof(VARIANT);
}

// The element at `indices[0]` for SafeArrayGetElement and SafeArrayPutElement.
HRESULT Slot(SAFEARRAY* array, const LONG* indices, const void* element, VARIANT** slot) {
    if (array == nullptr || indices == nullptr || element == nullptr || !IsVariantVector(array)) {
        return E_INVALIDARG;
    }
    const std::int64_t offset =
        std::int64_t{indices[0]} - std::int64_t{array->rgsabound[0].lLbound};
    if (offset < 0 || offset >= std::int64_t{array->rgsabound[0].cElements}) {
        return DISP_E_BADINDEX;
    }
    *slot = Elements(array) + offset;
    return S_OK;
}

void FreeArray(SAFEARRAY* array) {
    ::operator delete(array->pvData);
    delete array;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) {
    if (type != VT_VARIANT || dimensions != 1 || bounds == nullptr) {
        return nullptr;
    }
    const ULONG count = bounds[0].cElements;
    const LONG lower = bounds[0].lLbound;
    if (count != 0 &&
        std::int64_t{lower} + count - 1 > std::int64_t{std::numeric_limits<LONG>::max()}) {
        return nullptr;
    }
    const std::uint64_t bytes = std::uint64_t{count} * sizeof(VARIANT);
    if (bytes > kMaxDataBytes) {
        return nullptr;
    }
    auto* array = new (std::nothrow) SAFEARRAY{};
    if (array == nullptr) {
        return nullptr;
    }
    array->pvData = ::operator new(bytes == 0 ? 1 : bytes, std::nothrow);
    if (array->pvData == nullptr) {
        delete array;
        return nullptr;
    }
    array->cDims = 1;
    array->fFeatures = FADF_HAVEVARTYPE | FADF_VARIANT;
    array->cbElements = sizeof(VARIANT);
    array->cLocks = 0;
    array->rgsabound[0] = bounds[0];
    for (ULONG i = 0; i < count; ++i) {
        VARIANT* element = new (Elements(array) + i) VARIANT;
        VariantInit(element);
    }
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG elements) {
    SAFEARRAYBOUND bound{elements, lowerBound};
    return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (array == nullptr) {
        return S_OK;
    }
    if (array->cLocks != 0) {
        return DISP_E_ARRAYISLOCKED;
    }
    if (IsVariantVector(array)) {
        for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
            VariantClear(Elements(array) + i);
        }
    }
    FreeArray(array);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
    if (copy == nullptr) {
        return E_INVALIDARG;
    }
    *copy = nullptr;
    if (array == nullptr || !IsVariantVector(array)) {
        return E_INVALIDARG;
    }
    SAFEARRAY* result = SafeArrayCreate(VT_VARIANT, 1, array->rgsabound);
    if (result == nullptr) {
        return E_OUTOFMEMORY;
    }
    for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
        const HRESULT copied = VariantCopy(Elements(result) + i, Elements(array) + i);
        if (FAILED(copied)) {
            SafeArrayDestroy(result);
            return copied;
        }
    }
    *copy = result;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
    return array != nullptr ? array->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (array == nullptr || bound == nullptr) {
        return E_INVALIDARG;
    }
    if (dimension != 1 || array->cDims != 1) {
        return DISP_E_BADINDEX;
    }
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (array == nullptr || bound == nullptr) {
        return E_INVALIDARG;
    }
    if (dimension != 1 || array->cDims != 1) {
        return DISP_E_BADINDEX;
    }
    // Creation keeps the last index within a LONG; an empty array at the lowest bound
    // has nothing below it and reports its lower bound.
    const std::int64_t upper =
        std::int64_t{array->rgsabound[0].lLbound} + array->rgsabound[0].cElements - 1;
    *bound = upper < std::numeric_limits<LONG>::min() ? std::numeric_limits<LONG>::min()
                                                      : static_cast<LONG>(upper);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* element) {
    VARIANT* slot = nullptr;
    const HRESULT found = Slot(array, indices, element, &slot);
    if (FAILED(found)) {
        return found;
    }
    auto* out = static_cast<VARIANT*>(element);
    VariantInit(out);
    return VariantCopy(out, slot);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* element) {
    VARIANT* slot = nullptr;
    const HRESULT found = Slot(array, indices, element, &slot);
    return SUCCEEDED(found) ? VariantCopy(slot, static_cast<const VARIANT*>(element)) : found;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (array == nullptr || data == nullptr) {
        return E_INVALIDARG;
    }
    ++array->cLocks;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    if (array == nullptr) {
        return E_INVALIDARG;
    }
    if (array->cLocks == 0) {
        return E_UNEXPECTED;
    }
    --array->cLocks;
    return S_OK;
}

}  // namespace platform
