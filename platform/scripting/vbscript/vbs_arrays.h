// The arrays scripts make: fixed and dynamic arrays of Variants with up to 60 dimensions,
// indexed from 0, their elements reached by indices given first dimension first, resized
// by ReDim (keeping the elements with Preserve, which may change only the last dimension).
// Each call returns S_OK or the scode of the language's error.
#pragma once

#include <vector>

#include "platform/scripting/vbscript/vbs_ast.h"
#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

// A new array with these upper bounds (each -1 or more; -1 makes the dimension empty).
HRESULT MakeArray(const std::vector<LONG>& uppers, Value& array);

// The array a Dim names with its constant bounds ("Dim a(3, 4)"), or a dynamic array
// without elements for one named with empty parentheses ("Dim a()").
HRESULT MakeDeclaredArray(const DimItem& item, Value& array);

// The element at the indices (first dimension first) inside the array's data: Subscript
// out of range for a wrong count of indices or an index outside its bounds.
HRESULT ElementAt(SAFEARRAY* array, const std::vector<LONG>& indices, VARIANT** element);

// Gives the variable's array new upper bounds: a new array, or with `preserve` the same
// array with its last dimension resized (the others and the count of dimensions must stay:
// Subscript out of range otherwise). A variable that holds no array gets a new one.
HRESULT ResizeArray(VARIANT& variable, const std::vector<LONG>& uppers, bool preserve);

// Copies of the array's elements in the order For Each visits them.
HRESULT ElementsOf(SAFEARRAY* array, std::vector<Value>& elements);

// True when the value is an array.
inline bool IsArray(const VARIANT& value) {
    return (value.vt & VT_ARRAY) != 0;
}

}  // namespace platform::vbscript
