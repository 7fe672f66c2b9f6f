// Making, indexing and resizing the scripts' arrays.
#include "platform/scripting/vbscript/vbs_arrays.h"

#include "platform/scripting/vbscript/vbs_errors.h"
#include "platform/scripting/vbscript/vbs_limits.h"

namespace platform::vbscript {

namespace {

// The bounds for SafeArrayCreate (first dimension first), or an error for a bound below
// -1 or an array too large.
HRESULT BoundsOf(const std::vector<LONG>& uppers, std::vector<SAFEARRAYBOUND>& bounds) {
    // An empty list fails here, so MakeDeclaredArray turns "Dim a()" into a single bound of -1
    // before it calls.
    if (uppers.empty() || uppers.size() > kMaxArrayDimensions) {
        return ScodeOfNumber(kSubscriptOutOfRange);
    }
    std::size_t total = 1;
    for (const LONG upper : uppers) {
        if (upper < -1) {
            return ScodeOfNumber(kSubscriptOutOfRange);
        }
        // An upper bound of -1 wraps to 0 in this unsigned sum, which gives an empty dimension.
        // Bounds 3 and 4 give counts 4 and 5, so the total reaches 20.
        const auto count = static_cast<std::size_t>(upper) + 1;
        total *= count;
        // Checked after each factor, so an oversized product is refused before further dimensions
        // multiply it.
        if (total > kMaxArrayElements) {
            return ScodeOfNumber(kOutOfMemory);
        }
        bounds.push_back(SAFEARRAYBOUND{static_cast<ULONG>(count), 0});
    }
    return S_OK;
}

}  // namespace

HRESULT MakeArray(const std::vector<LONG>& uppers, Value& array) {
    std::vector<SAFEARRAYBOUND> bounds;
    const HRESULT checked = BoundsOf(uppers, bounds);
    if (FAILED(checked)) {
        return checked;
    }
    SAFEARRAY* made = SafeArrayCreate(VT_VARIANT, static_cast<UINT>(bounds.size()), bounds.data());
    if (made == nullptr) {
        return ScodeOfNumber(kOutOfMemory);
    }
    // Cleared only once the new array exists: a refused bound or a failed allocation leaves the
    // caller's value as it was.
    array.Clear();
    array.Get().vt = VT_ARRAY | VT_VARIANT;
    array.Get().parray = made;
    return S_OK;
}

HRESULT MakeDeclaredArray(const DimItem& item, Value& array) {
    std::vector<LONG> uppers;
    for (const ExprPtr& bound : item.bounds) {
        // The bounds must already be folded to literals, since the cast is unchecked. A literal
        // that is not VT_I2 is read as a Long.
        const VARIANT& literal = static_cast<const LiteralExpr&>(*bound).value;
        uppers.push_back(literal.vt == VT_I2 ? literal.iVal : literal.lVal);
    }
    if (uppers.empty()) {
        uppers.push_back(-1);
    }
    return MakeArray(uppers, array);
}

HRESULT ElementAt(SAFEARRAY* array, const std::vector<LONG>& indices, VARIANT** element) {
    // The counts must agree before the copy below, because the platform call reads one index per
    // dimension.
    if (array == nullptr || indices.size() != SafeArrayGetDim(array)) {
        return ScodeOfNumber(kSubscriptOutOfRange);
    }
    // The platform takes indices last dimension first.
    LONG reversed[kMaxArrayDimensions];
    for (std::size_t i = 0; i < indices.size(); ++i) {
        reversed[i] = indices[indices.size() - 1 - i];
    }
    void* found = nullptr;
    // This yields a pointer into the array's own storage, not a copy: a later resize or
    // destruction of the array invalidates it.
    if (FAILED(SafeArrayPtrOfIndex(array, reversed, &found))) {
        return ScodeOfNumber(kSubscriptOutOfRange);
    }
    *element = static_cast<VARIANT*>(found);
    return S_OK;
}

HRESULT ResizeArray(VARIANT& variable, const std::vector<LONG>& uppers, bool preserve) {
    if (!preserve || !IsArray(variable) || variable.parray == nullptr) {
        // The replacement is built first, so bad bounds leave the old array in place. If clearing
        // the variable then fails, the new array stays with the local value and the variable is
        // not overwritten.
        Value made;
        const HRESULT created = MakeArray(uppers, made);
        if (FAILED(created)) {
            return created;
        }
        if (FAILED(VariantClear(&variable))) {
            return ScodeOfNumber(kArrayFixedOrLocked);
        }
        variable = made.Release();
        return S_OK;
    }
    SAFEARRAY* array = variable.parray;
    std::vector<SAFEARRAYBOUND> bounds;
    const HRESULT checked = BoundsOf(uppers, bounds);
    if (FAILED(checked)) {
        return checked;
    }
    const UINT dimensions = SafeArrayGetDim(array);
    if (bounds.size() != dimensions) {
        return ScodeOfNumber(kSubscriptOutOfRange);
    }
    // Dimensions count from 1 and the list from 0, and the last dimension is skipped. An array (3,
    // 4) may become (3, 9), but (5, 4) stops here because 3 is not 5.
    for (UINT dimension = 1; dimension < dimensions; ++dimension) {
        LONG upper = 0;
        SafeArrayGetUBound(array, dimension, &upper);
        if (upper != uppers[dimension - 1]) {
            return ScodeOfNumber(kSubscriptOutOfRange);
        }
    }
    // The array is resized in place, so the variable keeps the same descriptor.
    const HRESULT resized = SafeArrayRedim(array, &bounds.back());
    if (resized == DISP_E_ARRAYISLOCKED) {
        return ScodeOfNumber(kArrayFixedOrLocked);
    }
    return FAILED(resized) ? ScodeOfNumber(kOutOfMemory) : S_OK;
}

HRESULT ElementsOf(SAFEARRAY* array, std::vector<Value>& elements) {
    if (array == nullptr) {
        return S_OK;
    }
    std::size_t count = 1;
    for (UINT dimension = 1; dimension <= SafeArrayGetDim(array); ++dimension) {
        LONG lower = 0;
        LONG upper = 0;
        SafeArrayGetLBound(array, dimension, &lower);
        SafeArrayGetUBound(array, dimension, &upper);
        // Widened to 64 bits so that extreme bounds cannot overflow. Bounds 0 to -1 count 0, so an
        // empty array yields no elements.
        count *= static_cast<std::size_t>(std::int64_t{upper} - lower + 1);
    }
    // The storage is walked flat as VARIANTs, which requires an array of that element type, as
    // MakeArray creates.
    const auto* data = static_cast<const VARIANT*>(array->pvData);
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Value element;
        const HRESULT copied = element.CopyFrom(data[i]);
        if (FAILED(copied)) {
            return ScodeOfNumber(kOutOfMemory);
        }
        elements.push_back(std::move(element));
    }
    return S_OK;
}

}  // namespace platform::vbscript
