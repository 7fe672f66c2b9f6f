// SAFEARRAYs of VARIANTs with one or more dimensions: making, copying, resizing, reading,
// writing and freeing them.
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "platform/automation/allocation_meter.h"
#include "platform/automation/variant.h"

namespace platform {

namespace {

// The data of an array never exceeds what a LONG can count in bytes.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<LONG>::max();

// The descriptor's bounds, as many as it has dimensions (the last dimension first).
SAFEARRAYBOUND* Bounds(SAFEARRAY* array) {
    return array->rgsabound;
}

VARIANT* Elements(SAFEARRAY* array) {
    return static_cast<VARIANT*>(array->pvData);
}

// True when the array is one this layer made: VARIANTs in 1 to kMaxArrayDimensions
// dimensions.
bool IsVariantArray(const SAFEARRAY* array) {
    return array->cDims >= 1 && array->cDims <= kMaxArrayDimensions &&
           (array->fFeatures & FADF_VARIANT) != 0 && array->cbElements == sizeof(VARIANT);
}

// The number of elements the bounds hold, or -1 when their data would exceed the limit.
std::int64_t CountElements(const SAFEARRAYBOUND* bounds, UINT dimensions) {
    std::uint64_t count = 1;
    for (UINT i = 0; i < dimensions; ++i) {
        // The limit is tested after every factor, which keeps the product within 64 bits: a count
        // that passed stands for less than 2^31 bytes, and the next factor is below 2^32. An empty
        // dimension makes the count 0 from there on.
        count *= bounds[i].cElements;
        if (count * sizeof(VARIANT) > kMaxDataBytes) {
            return -1;
        }
    }
    return static_cast<std::int64_t>(count);
}

// Computed in 64 bits because the sum may pass a LONG. With a lower bound of 2147483647 one
// element fits and two do not; an empty dimension has no last index and always fits.
bool LastIndexFits(const SAFEARRAYBOUND& bound) {
    return bound.cElements == 0 || std::int64_t{bound.lLbound} + bound.cElements - 1 <=
                                       std::int64_t{std::numeric_limits<LONG>::max()};
}

// Room for `count` VARIANTs, each VT_EMPTY; null when memory runs out.
VARIANT* NewElements(std::int64_t count) {
    // `count` must come from CountElements and not be negative, or the conversion to an unsigned
    // size would give a huge number. The block has to go back through FreeMeteredBlock.
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(VARIANT);
    // Counted against the thread's allocation meter: a script's arrays are bounded.
    auto* elements = static_cast<VARIANT*>(NewMeteredBlock(bytes));
    if (elements != nullptr) {
        for (std::int64_t i = 0; i < count; ++i) {
            VariantInit(new (elements + i) VARIANT);
        }
    }
    return elements;
}

std::int64_t ElementCount(SAFEARRAY* array) {
    return CountElements(Bounds(array), array->cDims);
}

// The offset of the element at `indices` (descriptor order), or -1 outside the bounds.
std::int64_t OffsetOf(SAFEARRAY* array, const LONG* indices) {
    // The first dimension (stored last) varies fastest.
    std::int64_t offset = 0;
    // Example: a first dimension of 3 and a last of 4, both from 0, are stored as 4, 3. Indices
    // {2, 1} in that order give 2, then 2 * 3 + 1 = 7.
    for (UINT i = 0; i < array->cDims; ++i) {
        const SAFEARRAYBOUND& bound = Bounds(array)[i];
        // Widened first, since a large index minus a negative lower bound can exceed a LONG.
        const std::int64_t index = std::int64_t{indices[i]} - bound.lLbound;
        if (index < 0 || index >= std::int64_t{bound.cElements}) {
            return -1;
        }
        offset = offset * bound.cElements + index;
    }
    return offset;
}

// The shared check behind reading, writing and addressing an element. `element` is only tested for
// null here, which lets callers pass either a VARIANT or the place for a pointer. `slot` is
// written on success only.
HRESULT Slot(SAFEARRAY* array, const LONG* indices, const void* element, VARIANT** slot) {
    if (array == nullptr || indices == nullptr || element == nullptr || !IsVariantArray(array)) {
        return E_INVALIDARG;
    }
    const std::int64_t offset = OffsetOf(array, indices);
    if (offset < 0) {
        return DISP_E_BADINDEX;
    }
    *slot = Elements(array) + offset;
    return S_OK;
}

// The data and the descriptor come from different allocators and must each return to their own. No
// element is cleared here, so the caller does that first.
void FreeArray(SAFEARRAY* array) {
    FreeMeteredBlock(array->pvData);
    ::operator delete(array);
}

// The bound of dimension `dimension` (counted from 1, first dimension first), or null.
SAFEARRAYBOUND* DimensionBound(SAFEARRAY* array, UINT dimension) {
    if (dimension < 1 || dimension > array->cDims) {
        return nullptr;
    }
    // The descriptor is in reverse order: of three dimensions, number 1 is at index 2 and number 3
    // at index 0.
    return &Bounds(array)[array->cDims - dimension];
}

}  // namespace

// Takes the bounds with the first dimension first. Null is the answer both for bad arguments and
// for exhausted memory, so callers that must tell them apart check the arguments beforehand.
SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds) {
    if (type != VT_VARIANT || dimensions < 1 || dimensions > kMaxArrayDimensions ||
        bounds == nullptr) {
        return nullptr;
    }
    for (UINT i = 0; i < dimensions; ++i) {
        if (!LastIndexFits(bounds[i])) {
            return nullptr;
        }
    }
    const std::int64_t count = CountElements(bounds, dimensions);
    if (count < 0) {
        return nullptr;
    }
    // SAFEARRAY already has room for one bound, so three dimensions add two more behind it.
    const std::size_t size = sizeof(SAFEARRAY) + (dimensions - 1) * sizeof(SAFEARRAYBOUND);
    void* block = ::operator new(size, std::nothrow);
    if (block == nullptr) {
        return nullptr;
    }
    auto* array = new (block) SAFEARRAY{};
    array->pvData = NewElements(count);
    if (array->pvData == nullptr) {
        ::operator delete(block);
        return nullptr;
    }
    array->cDims = static_cast<USHORT>(dimensions);
    array->fFeatures = FADF_HAVEVARTYPE | FADF_VARIANT;
    array->cbElements = sizeof(VARIANT);
    array->cLocks = 0;
    for (UINT i = 0; i < dimensions; ++i) {
        // Stored in reverse, as OffsetOf and DimensionBound expect: with three dimensions the
        // caller's first bound lands at index 2.
        Bounds(array)[dimensions - 1 - i] = bounds[i];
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
    // A lock means someone still holds the pointer from SafeArrayAccessData, so the data must stay
    // where it is.
    if (array->cLocks != 0) {
        return DISP_E_ARRAYISLOCKED;
    }
    if (IsVariantArray(array)) {
        const std::int64_t count = ElementCount(array);
        for (std::int64_t i = 0; i < count; ++i) {
            // Clearing comes before the block is freed, because strings and object references held
            // by the elements would otherwise never be released.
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
    if (array == nullptr || !IsVariantArray(array)) {
        return E_INVALIDARG;
    }
    SAFEARRAYBOUND bounds[kMaxArrayDimensions];
    for (UINT i = 0; i < array->cDims; ++i) {
        // Turned back to first dimension first, because SafeArrayCreate reverses the order again.
        // Passing the descriptor's own order would swap the dimensions of the copy.
        bounds[i] = Bounds(array)[array->cDims - 1 - i];
    }
    SAFEARRAY* result = SafeArrayCreate(VT_VARIANT, array->cDims, bounds);
    if (result == nullptr) {
        return E_OUTOFMEMORY;
    }
    const std::int64_t count = ElementCount(array);
    for (std::int64_t i = 0; i < count; ++i) {
        const HRESULT copied = VariantCopy(Elements(result) + i, Elements(array) + i);
        if (FAILED(copied)) {
            // Elements not reached yet are still VT_EMPTY from NewElements, so a half-filled
            // result can be destroyed like a complete one.
            SafeArrayDestroy(result);
            return copied;
        }
    }
    *copy = result;
    return S_OK;
}

// Changes only the last dimension and keeps the elements whose index exists in both the old and
// the new bound. The new block is obtained before anything is touched, so a failure leaves the
// array as it was.
HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound) {
    if (array == nullptr || bound == nullptr || !IsVariantArray(array) || !LastIndexFits(*bound)) {
        return E_INVALIDARG;
    }
    if (array->cLocks != 0) {
        return DISP_E_ARRAYISLOCKED;
    }
    SAFEARRAYBOUND bounds[kMaxArrayDimensions];
    std::memcpy(bounds, Bounds(array), array->cDims * sizeof(SAFEARRAYBOUND));
    // Index 0 of the descriptor is the last dimension, the one being replaced.
    const SAFEARRAYBOUND old = bounds[0];
    bounds[0] = *bound;
    const std::int64_t count = CountElements(bounds, array->cDims);
    if (count < 0) {
        return E_OUTOFMEMORY;
    }
    VARIANT* elements = NewElements(count);
    if (elements == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Each index of the last dimension holds one contiguous slice of the others.
    const std::int64_t total = ElementCount(array);
    // For 3 by 4 elements the total is 12 and a slice is 12 / 4 = 3. An empty old dimension has
    // nothing to move and would divide by zero.
    const std::int64_t slice = old.cElements == 0 ? 0 : total / old.cElements;
    for (std::int64_t index = 0; index < std::int64_t{old.cElements}; ++index) {
        // Elements keep their index, not their position. When the lower bound goes from 0 to 1,
        // old index 0 gives -1 and is dropped, and old index 1 moves to position 0.
        const std::int64_t moved = std::int64_t{old.lLbound} + index - bound->lLbound;
        VARIANT* from = Elements(array) + index * slice;
        for (std::int64_t i = 0; i < slice; ++i) {
            if (moved >= 0 && moved < std::int64_t{bound->cElements}) {
                // A plain assignment hands over ownership of the contents. The target is VT_EMPTY,
                // so nothing is lost by overwriting it, and the source must not be cleared
                // afterwards.
                elements[moved * slice + i] = from[i];  // moved, not copied
            } else {
                VariantClear(from + i);
            }
        }
    }
    // By now each old element has been moved or cleared, so only the raw memory is left to free.
    FreeMeteredBlock(array->pvData);
    array->pvData = elements;
    Bounds(array)[0] = *bound;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
    return array != nullptr ? array->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (array == nullptr || bound == nullptr) {
        return E_INVALIDARG;
    }
    const SAFEARRAYBOUND* found = DimensionBound(array, dimension);
    if (found == nullptr) {
        return DISP_E_BADINDEX;
    }
    *bound = found->lLbound;
    return S_OK;
}

// An empty dimension reports one less than its lower bound, such as -1 for a lower bound of 0, so
// a loop from lower to upper bound runs zero times.
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound) {
    if (array == nullptr || bound == nullptr) {
        return E_INVALIDARG;
    }
    const SAFEARRAYBOUND* found = DimensionBound(array, dimension);
    if (found == nullptr) {
        return DISP_E_BADINDEX;
    }
    // Creation keeps the last index within a LONG; an empty dimension at the lowest bound
    // has nothing below it and reports its lower bound.
    const std::int64_t upper = std::int64_t{found->lLbound} + found->cElements - 1;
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
    // The caller's VARIANT is treated as uninitialized memory: a value it already holds is
    // overwritten without being freed.
    VariantInit(out);
    return VariantCopy(out, slot);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* element) {
    VARIANT* slot = nullptr;
    const HRESULT found = Slot(array, indices, element, &slot);
    // Unlike in SafeArrayGetElement there is no VariantInit first: the slot holds a live value,
    // which VariantCopy has to release.
    return SUCCEEDED(found) ? VariantCopy(slot, static_cast<const VARIANT*>(element)) : found;
}

// Gives a pointer into the array's own data and takes no lock, so it is good only until the array
// is resized or destroyed.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, LONG* indices, void** element) {
    VARIANT* slot = nullptr;
    const HRESULT found = Slot(array, indices, element, &slot);
    if (SUCCEEDED(found)) {
        *element = slot;
    }
    return found;
}

// Each successful call needs one SafeArrayUnaccessData. Until the count is back to 0,
// SafeArrayRedim and SafeArrayDestroy refuse the array; reading and writing elements still work.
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
    // Without this test the unsigned count would wrap around and leave the array locked for good.
    if (array->cLocks == 0) {
        return E_UNEXPECTED;
    }
    --array->cLocks;
    return S_OK;
}

}  // namespace platform
