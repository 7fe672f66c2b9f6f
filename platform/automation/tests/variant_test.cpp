// Tests of BSTR allocation, the VARIANT life-cycle calls (clear, copy) and SAFEARRAYs.
#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/automation/tests/variant_test_support.h"

namespace {

using namespace platform;
using namespace variant_test;

// The highest index a LONG can name; the creation tests put an array right at this edge and then
// one step past it.
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();

// The length is kept in bytes in the four bytes before the pointer and leaves out the terminator.
// The text here has 5 characters of 2 bytes each, so the prefix is 10. It holds a non-ASCII
// letter, which still counts as one character.
TEST(Bstr, StoresItsByteLengthBeforeTheCharacters) {
    BSTR text = SysAllocString(u"h\u00e9llo");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(SysStringByteLen(text), 10u);
    std::uint32_t prefix = 0;
    // The prefix is copied out with memcpy rather than read through a cast pointer, which would
    // break the aliasing rules.
    std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(text) - 4, 4);
    EXPECT_EQ(prefix, 10u);
    // Index 5 is one past the counted characters: the terminator is there although neither length
    // includes it.
    EXPECT_EQ(text[5], 0);
    SysFreeString(text);

    // A counted BSTR may hold zeros; a null source gives zero characters.
    text = SysAllocStringLen(u"a\0b", 3);
    ASSERT_NE(text, nullptr);
    // A length found by looking for a terminator would be 1 here; 3 shows that it comes from the
    // prefix.
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(text[2], u'b');
    SysFreeString(text);
    text = SysAllocStringLen(nullptr, 2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    // Characters 0 and 1 are the two requested; index 2 is the terminator after them.
    EXPECT_EQ(text[2], 0);
    SysFreeString(text);

    // A null source without a count gives a null BSTR, unlike the counted call above. The length
    // and free calls accept that null, so callers need no check of their own.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    // 0x80000000 characters of 2 bytes make 0x100000000 bytes, one more than 32 bits can hold. The
    // source has only its terminator, so the refusal has to come before anything is copied.
    EXPECT_EQ(SysAllocStringLen(u"", 0x80000000u), nullptr);  // beyond a 32-bit byte length
    SysFreeString(nullptr);
}

// Covers the three outcomes of a clear: a type that owns memory, a scalar that owns nothing, and a
// type the call does not know.
TEST(Variant, ClearFreesAStringAndEmpties) {
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(value.vt, VT_EMPTY);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(u"owned");
    EXPECT_EQ(VariantClear(&value), S_OK);  // the sanitiser reports a leak otherwise
    EXPECT_EQ(value.vt, VT_EMPTY);

    // The cleared variant can be filled again by hand: nothing owned is left in it that these
    // assignments could lose.
    value.vt = VT_I4;
    value.lVal = -1;
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);

    value.vt = 0x7FFF;
    EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE);
    // A refused clear leaves the type as it was, so the caller can still see what it failed on.
    EXPECT_EQ(value.vt, 0x7FFF);
    EXPECT_EQ(VariantClear(nullptr), E_POINTER);
    // The string member has to be as wide as a pointer on each platform that builds this test.
    static_assert(sizeof(value.bstrVal) == sizeof(void*));
}

// The elements of a list, described, read through the data as a list option reads them.
std::string DescribeElements(const VARIANT& list) {
    // The list must be a one-dimensional array of VARIANTs: the loop counts by the first bound
    // alone and casts the data to VARIANT. With no elements the loop does not run, so the data
    // pointer is not read.
    void* data = nullptr;
    EXPECT_EQ(SafeArrayAccessData(list.parray, &data), S_OK);
    std::string described;
    for (ULONG i = 0; i < list.parray->rgsabound[0].cElements; ++i) {
        described += (i != 0 ? ", " : "") + Describe(static_cast<VARIANT*>(data)[i]);
    }
    // Each access must be paired with this call. An array left locked would make the caller's
    // later VariantClear fail with DISP_E_ARRAYISLOCKED.
    EXPECT_EQ(SafeArrayUnaccessData(list.parray), S_OK);
    return described;
}

// Goes through the kinds that copy differently: a string, a null string, a reference and an array.
// The destination is used again from step to step, so each copy also has to deal with what the one
// before it left.
TEST(Variant, CopyIsDeep) {
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    // The embedded zero shows that the copy goes by the counted length: one that stopped at the
    // zero would have length 1, not 3.
    source.bstrVal = SysAllocStringLen(u"a\0b", 3);
    // The destination starts out owning a string, so a copy that overwrote it without clearing it
    // first would leak.
    VARIANT destination = MakeText(u"freed by the copy");
    EXPECT_EQ(VariantCopy(&destination, &source), S_OK);
    ASSERT_EQ(destination.vt, VT_BSTR);
    EXPECT_NE(destination.bstrVal, source.bstrVal);
    EXPECT_EQ(SysStringLen(destination.bstrVal), 3u);
    EXPECT_EQ(destination.bstrVal[2], u'b');
    // Copying a variant onto itself must not free the string before reading it. The clear of the
    // destination below then frees that string exactly once.
    EXPECT_EQ(VariantCopy(&destination, &destination), S_OK);
    // Both clears are needed, as each variant owns its own allocation; a shared string would be
    // freed twice here.
    EXPECT_EQ(VariantClear(&source), S_OK);
    EXPECT_EQ(VariantClear(&destination), S_OK);

    // A null string stays null; a reference copies the pointer only.
    source.vt = VT_BSTR;
    source.bstrVal = nullptr;
    EXPECT_EQ(VariantCopy(&destination, &source), S_OK);
    EXPECT_EQ(destination.bstrVal, nullptr);
    VARIANT target = MakeScalar(VT_I4, 3);
    source.vt = VT_BYREF | VT_VARIANT;
    source.pvarVal = &target;
    EXPECT_EQ(VariantCopy(&destination, &source), S_OK);
    EXPECT_EQ(destination.pvarVal, &target);
    // Clearing a reference leaves its target alone, which the description of the target below
    // confirms.
    EXPECT_EQ(VariantClear(&destination), S_OK);
    EXPECT_EQ(Describe(target), "I4 3");

    // An array is copied with its elements: changing the copy leaves the source alone.
    VARIANT list = MakeList({u"one", u"two"}, 1);
    EXPECT_EQ(VariantCopy(&destination, &list), S_OK);
    // This one is an ASSERT because the rest depends on it: with a shared array, the change below
    // would show in both lists.
    ASSERT_NE(destination.parray, list.parray);
    LONG bound = 0;
    EXPECT_EQ(SafeArrayGetLBound(destination.parray, 1, &bound), S_OK);
    // The lower bound is copied as well as the elements, so index 2 below means the second element
    // in both arrays.
    EXPECT_EQ(bound, 1);
    LONG index = 2;
    VARIANT other = MakeText(u"changed");
    EXPECT_EQ(SafeArrayPutElement(destination.parray, &index, &other), S_OK);
    EXPECT_EQ(DescribeElements(destination), "BSTR 'one', BSTR 'changed'");
    EXPECT_EQ(DescribeElements(list), "BSTR 'one', BSTR 'two'");
    // The array took its own copy of the text, so this variant still owns the original and has to
    // free it.
    EXPECT_EQ(VariantClear(&other), S_OK);
    EXPECT_EQ(VariantClear(&destination), S_OK);
    EXPECT_EQ(VariantClear(&list), S_OK);
}

// The source has to be checked before the destination is cleared. In the other order the caller
// would lose the old value and get nothing in its place.
TEST(Variant, CopyFailureLeavesTheDestination) {
    VARIANT source;
    VariantInit(&source);
    source.vt = 0x7FF;
    VARIANT destination = MakeText(u"kept");
    EXPECT_EQ(VariantCopy(&destination, &source), DISP_E_BADVARTYPE);
    EXPECT_EQ(Describe(destination), "BSTR 'kept'");
    EXPECT_EQ(VariantCopy(&destination, nullptr), E_INVALIDARG);
    EXPECT_EQ(VariantCopy(nullptr, &destination), E_INVALIDARG);
    EXPECT_EQ(VariantClear(&destination), S_OK);
}

// An array lives until its variant is cleared; the sanitiser reports whatever leaks.
TEST(SafeArray, LifeCycle) {
    // Three elements from index -1 cover -1, 0 and 1: the upper bound is lower + count - 1, here
    // -1 + 3 - 1 = 1.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, -1, 3);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    LONG lower = 0;
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, -1);
    EXPECT_EQ(upper, 1);
    // Dimensions are numbered from 1, so the only valid number for a vector is 1 and 2 is refused.
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), DISP_E_BADINDEX);

    // Elements start empty; put and get copy.
    VARIANT element = MakeText(u"first");
    LONG index = -1;
    EXPECT_EQ(SafeArrayPutElement(array, &index, &element), S_OK);
    // Clearing the original straight after the put proves that the array holds a copy: the text is
    // read back from the array further down.
    EXPECT_EQ(VariantClear(&element), S_OK);
    index = 1;
    element = MakeScalar(VT_BOOL, VARIANT_TRUE);
    EXPECT_EQ(SafeArrayPutElement(array, &index, &element), S_OK);
    // These are the nearest indices outside -1 to 1 on either side, which catches a bounds check
    // that is off by one.
    for (LONG outside : {-2, 2}) {
        EXPECT_EQ(SafeArrayPutElement(array, &outside, &element), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayGetElement(array, &outside, &element), DISP_E_BADINDEX);
    }
    index = -1;
    EXPECT_EQ(SafeArrayGetElement(array, &index, &element), S_OK);
    EXPECT_EQ(Describe(element), "BSTR 'first'");
    EXPECT_EQ(VariantClear(&element), S_OK);

    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | VT_VARIANT;
    // From here the variant owns the array. It is freed by clearing the list, and a separate
    // SafeArrayDestroy would free it twice.
    list.parray = array;
    // Index 0 was not written, so the middle element is still EMPTY; VARIANT_TRUE is stored as -1.
    EXPECT_EQ(DescribeElements(list), "BSTR 'first', EMPTY, BOOL -1");

    // A nested array is freed with its parent.
    VARIANT nested = MakeList({u"inner"});
    index = 0;
    EXPECT_EQ(SafeArrayPutElement(array, &index, &nested), S_OK);
    // The put copied the nested array too, so this frees the outer original and leaves the copy
    // inside the parent.
    EXPECT_EQ(VariantClear(&nested), S_OK);

    // While its data is accessed, the array cannot be freed.
    void* data = nullptr;
    EXPECT_EQ(SafeArrayAccessData(array, &data), S_OK);
    // Accessing the data hands out the array's own storage, not a copy, which is why freeing must
    // be refused until it is given back.
    EXPECT_EQ(data, array->pvData);
    EXPECT_EQ(VariantClear(&list), DISP_E_ARRAYISLOCKED);
    // The type must survive the refused clear, or the second clear below would have nothing to
    // free.
    EXPECT_EQ(list.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    // The lock is counted: one access allows one unaccess, and a further one is an error.
    EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
    EXPECT_EQ(VariantClear(&list), S_OK);
    EXPECT_EQ(list.vt, VT_EMPTY);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

// No elements from lower bound 0 gives the upper bound 0 + 0 - 1 = -1, so a loop from lower to
// upper does not run. Access, copy and clear must still succeed.
TEST(SafeArray, EmptyArray) {
    VARIANT list = MakeList({});
    ASSERT_NE(list.parray, nullptr);
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetUBound(list.parray, 1, &upper), S_OK);
    EXPECT_EQ(upper, -1);
    EXPECT_EQ(DescribeElements(list), "");
    LONG index = 0;
    VARIANT element;
    EXPECT_EQ(SafeArrayGetElement(list.parray, &index, &element), DISP_E_BADINDEX);
    VARIANT copy;
    VariantInit(&copy);
    EXPECT_EQ(VariantCopy(&copy, &list), S_OK);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(VariantClear(&list), S_OK);
}

TEST(SafeArray, RefusesWhatItCannotMake) {
    SAFEARRAYBOUND bounds[kMaxArrayDimensions + 1] = {};
    // Each dimension has a single element, so the total size is tiny and only the number of
    // dimensions can cause the refusals below.
    for (SAFEARRAYBOUND& bound : bounds) {
        bound = {1, 0};
    }
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, kMaxArrayDimensions + 1, bounds), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 0, bounds), nullptr);
    // Dimensions whose product would exceed 2 GiB of data.
    SAFEARRAYBOUND large[2] = {{0x10000u, 0}, {0x1000u, 0}};
    // 0x10000 * 0x1000 is 0x10000000 elements. A VARIANT is larger than the 8-byte double it can
    // hold, and 8 bytes each would already make 2 GiB.
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, large), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 1, nullptr), nullptr);
    // The requested element types are refused even for a small vector; the arrays made in these
    // tests hold VT_VARIANT.
    EXPECT_EQ(SafeArrayCreateVector(VT_I4, 0, 2), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_BSTR, 0, 2), nullptr);
    // The last index would not fit a LONG; the data would exceed 2 GiB.
    EXPECT_EQ(SafeArrayCreateVector(VT_VARIANT, kLongMax, 2), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_VARIANT, 0, 0x10000000u), nullptr);
    // The counterpart of the refusals: one element at the highest index is still valid. Its upper
    // bound is kLongMax + 1 - 1, so a signed sum taken from left to right would overflow on the
    // way.
    SAFEARRAY* last = SafeArrayCreateVector(VT_VARIANT, kLongMax, 1);
    ASSERT_NE(last, nullptr);
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetUBound(last, 1, &upper), S_OK);
    EXPECT_EQ(upper, kLongMax);
    EXPECT_EQ(SafeArrayDestroy(last), S_OK);

    SAFEARRAY* copy = nullptr;
    EXPECT_EQ(SafeArrayCopy(nullptr, &copy), E_INVALIDARG);
    // A failed copy leaves no pointer behind that a caller might take for an array.
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
    EXPECT_EQ(SafeArrayAccessData(nullptr, nullptr), E_INVALIDARG);
}

}  // namespace

namespace {

// A variant holds one reference on its object: a copy adds one, a clear gives it back.
TEST(Variant, ObjectsAreCounted) {
    // The object starts with one reference, the test's own. It lives on the stack and its Release
    // only counts, so the counts can be read after each step.
    FakeObject object;
    VARIANT value = MakeObject(&object);
    EXPECT_EQ(object.Count(), 2u);
    VARIANT copy;
    VariantInit(&copy);
    EXPECT_EQ(VariantCopy(&copy, &value), S_OK);
    EXPECT_EQ(object.Count(), 3u);
    // The destination already holds this same object: one reference is added and one given back,
    // so the count stays 3.
    EXPECT_EQ(VariantCopy(&copy, &value), S_OK);  // the old reference is given back
    EXPECT_EQ(object.Count(), 3u);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(object.Count(), 1u);

    VARIANT null = MakeObject(nullptr);
    // A null object pointer is a valid value, and copying it must not try to count a reference
    // through it.
    EXPECT_EQ(VariantCopy(&copy, &null), S_OK);
    EXPECT_EQ(Describe(copy), "DISPATCH null");
    EXPECT_EQ(VariantClear(&copy), S_OK);
}

// Elements of a two-dimensional array: bounds per dimension, indices given last dimension
// first, the first index varying fastest in the data.
TEST(SafeArray, TwoDimensions) {
    SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 0}};  // (1 To 2, 0 To 2)
    SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 2u);
    LONG lower = 0;
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &upper), S_OK);
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(SafeArrayGetUBound(array, 3, &upper), DISP_E_BADINDEX);

    for (LONG row = 1; row <= 2; ++row) {
        for (LONG column = 0; column <= 2; ++column) {
            // The column belongs to the second dimension and so comes first in the index list, the
            // reverse of the order of the bounds above.
            LONG indices[2] = {column, row};
            // The value spells its own position: row 2, column 1 is 21.
            VARIANT element = MakeScalar(VT_I4, row * 10 + column);
            EXPECT_EQ(SafeArrayPutElement(array, indices, &element), S_OK);
        }
    }
    const auto* data = static_cast<const VARIANT*>(array->pvData);
    std::string order;
    for (int i = 0; i < 6; ++i) {
        order += std::to_string(data[i].lVal) + " ";
    }
    // The offset is (row - 1) + 2 * column, as there are two rows. Element 21 is at 1 + 2 * 1 = 3,
    // the fourth in the list.
    EXPECT_EQ(order, "10 20 11 21 12 22 ");
    // Column 0 is valid and row 3 is not, so this fails on the first dimension.
    LONG outside[2] = {0, 3};
    VARIANT element;
    EXPECT_EQ(SafeArrayGetElement(array, outside, &element), DISP_E_BADINDEX);

    // Growing and shrinking the last dimension keeps the elements of the indices kept.
    SAFEARRAYBOUND grown{4, 0};
    // The last dimension varies slowest, so growing it adds whole groups of two rows behind the
    // existing data, and the offsets of the old elements do not change.
    EXPECT_EQ(SafeArrayRedim(array, &grown), S_OK);
    LONG kept[2] = {2, 2};
    EXPECT_EQ(SafeArrayGetElement(array, kept, &element), S_OK);
    EXPECT_EQ(Describe(element), "I4 22");
    LONG added[2] = {3, 1};
    EXPECT_EQ(SafeArrayGetElement(array, added, &element), S_OK);
    EXPECT_EQ(Describe(element), "EMPTY");
    // One column with lower bound 1: columns 0, 2 and 3 go and column 1 stays.
    SAFEARRAYBOUND shrunk{1, 1};
    EXPECT_EQ(SafeArrayRedim(array, &shrunk), S_OK);
    LONG moved[2] = {1, 2};
    EXPECT_EQ(SafeArrayGetElement(array, moved, &element), S_OK);
    // Elements are kept by index, not by position. Column 1 now comes first in the data but still
    // holds 21; keeping the first group in storage would have given 20.
    EXPECT_EQ(Describe(element), "I4 21");
    EXPECT_EQ(SafeArrayGetElement(array, kept, &element), DISP_E_BADINDEX);

    SAFEARRAY* copy = nullptr;
    EXPECT_EQ(SafeArrayCopy(array, &copy), S_OK);
    EXPECT_EQ(SafeArrayGetElement(copy, moved, &element), S_OK);
    EXPECT_EQ(Describe(element), "I4 21");
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

    void* locked = nullptr;
    EXPECT_EQ(SafeArrayAccessData(array, &locked), S_OK);
    // A resize may move or free elements that the holder of the data pointer is still using, so it
    // is refused like a clear.
    EXPECT_EQ(SafeArrayRedim(array, &grown), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

// Resizing a list of strings frees the dropped ones; the sanitiser reports a leak.
TEST(SafeArray, RedimFreesDroppedElements) {
    VARIANT list = MakeList({u"a", u"b", u"c"});
    SAFEARRAYBOUND bound{1, 0};
    // Three elements become one, so the strings 'b' and 'c' have to be freed by the resize itself;
    // nothing else points to them any more.
    EXPECT_EQ(SafeArrayRedim(list.parray, &bound), S_OK);
    EXPECT_EQ(DescribeElements(list), "BSTR 'a'");
    // Two elements starting at the highest LONG would put the last index out of range, the same
    // limit that creation keeps.
    SAFEARRAYBOUND tooFar{2, std::numeric_limits<LONG>::max()};
    EXPECT_EQ(SafeArrayRedim(list.parray, &tooFar), E_INVALIDARG);
    EXPECT_EQ(SafeArrayRedim(nullptr, &bound), E_INVALIDARG);
    // The refused resize left the array usable, so it is still the list's to free.
    EXPECT_EQ(VariantClear(&list), S_OK);
}

}  // namespace
