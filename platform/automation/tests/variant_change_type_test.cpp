// Tests of VariantChangeType: the coercion table, conversion in place, references and the
// destination left alone on failure.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/tests/variant_test_support.h"
#include "platform/automation/variant.h"

namespace {

using namespace platform;
using namespace variant_test;

// A source value in the table: a kind with a number, a date or a text.
struct Source {
    VARTYPE type;
    long long number = 0;
    double date = 0.0;
    const char16_t* text = nullptr;
};

Source Empty() {
    return {VT_EMPTY};
}
Source Null() {
    return {VT_NULL};
}
Source I4(long long n) {
    return {VT_I4, n};
}
Source Ui4(long long n) {
    return {VT_UI4, n};
}
Source Int(long long n) {
    return {VT_INT, n};
}
Source I2(long long n) {
    return {VT_I2, n};
}
Source R8(double d) {
    return {VT_R8, 0, d};
}
Source Error(long long scode) {
    return {VT_ERROR, scode};
}
Source Bool(bool b) {
    return {VT_BOOL, b ? VARIANT_TRUE : VARIANT_FALSE};
}
Source Date(double d) {
    return {VT_DATE, 0, d};
}
Source Text(const char16_t* t) {
    return {VT_BSTR, 0, 0.0, t};
}

VARIANT Make(const Source& source) {
    return source.type == VT_BSTR ? MakeText(source.text)
                                  : MakeScalar(source.type, source.number, source.date);
}

struct Coercion {
    Source source;
    VARTYPE target;
    USHORT flags;
    const char* expected;  // the result described, or the error
};

// Everything the option values rely on, with the boundaries of each range.
const Coercion kCoercions[] = {
    // Empty converts to the zero of every kind; NULL to nothing but itself.
    {Empty(), VT_I4, 0, "I4 0"},
    {Empty(), VT_UI4, 0, "UI4 0"},
    {Empty(), VT_BOOL, 0, "BOOL 0"},
    {Empty(), VT_DATE, 0, "DATE 0"},
    {Empty(), VT_BSTR, 0, "BSTR ''"},
    {Null(), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Null(), VT_BSTR, 0, "DISP_E_TYPEMISMATCH"},
    {Null(), VT_EMPTY, 0, "DISP_E_TYPEMISMATCH"},
    {Null(), VT_NULL, 0, "NULL"},
    {I4(12), VT_EMPTY, 0, "EMPTY"},
    // Numbers among themselves, within range.
    {I4(-5), VT_UI4, 0, "DISP_E_OVERFLOW"},
    {I4(7), VT_UI4, 0, "UI4 7"},
    {I4(-7), VT_INT, 0, "INT -7"},
    {Ui4(2147483647), VT_I4, 0, "I4 2147483647"},
    {Ui4(2147483648), VT_I4, 0, "DISP_E_OVERFLOW"},
    {Ui4(4294967295), VT_UINT, 0, "UINT 4294967295"},
    {Int(-1), VT_UI4, 0, "DISP_E_OVERFLOW"},
    {I4(0), VT_BOOL, 0, "BOOL 0"},
    {I4(-2), VT_BOOL, 0, "BOOL -1"},
    {Ui4(4294967295), VT_BOOL, 0, "BOOL -1"},
    {I4(2), VT_DATE, 0, "DATE 2"},
    {I4(-657434), VT_DATE, 0, "DATE -657434"},
    {I4(-657435), VT_DATE, 0, "DISP_E_OVERFLOW"},
    {I4(2958465), VT_DATE, 0, "DATE 2958465"},
    {I4(2958466), VT_DATE, 0, "DISP_E_OVERFLOW"},
    {I4(-2147483647 - 1), VT_BSTR, 0, "BSTR '-2147483648'"},
    {Ui4(4294967295), VT_BSTR, 0, "BSTR '4294967295'"},
    // Booleans are -1 and 0; unsigned, true keeps its bits.
    {Bool(true), VT_I4, 0, "I4 -1"},
    {Bool(true), VT_UI4, 0, "UI4 4294967295"},
    {Bool(false), VT_UI4, 0, "UI4 0"},
    {Bool(true), VT_DATE, 0, "DATE -1"},
    {Bool(true), VT_BSTR, 0, "BSTR '-1'"},
    {Bool(false), VT_BSTR, 0, "BSTR '0'"},
    {Bool(true), VT_BSTR, VARIANT_ALPHABOOL, "BSTR 'True'"},
    {Bool(false), VT_BSTR, VARIANT_ALPHABOOL, "BSTR 'False'"},
    {Bool(true), VT_BSTR, VARIANT_LOCALBOOL, "BSTR 'True'"},
    // Dates round to whole numbers, halves to even.
    {Date(2.5), VT_I4, 0, "I4 2"},
    {Date(3.5), VT_I4, 0, "I4 4"},
    {Date(-2.5), VT_I4, 0, "I4 -2"},
    {Date(2.51), VT_UI4, 0, "UI4 3"},
    {Date(-0.4), VT_UI4, 0, "UI4 0"},
    {Date(-0.6), VT_UI4, 0, "DISP_E_OVERFLOW"},
    {Date(0.0), VT_BOOL, 0, "BOOL 0"},
    {Date(0.1), VT_BOOL, 0, "BOOL -1"},
    {Date(1.75), VT_BSTR, 0, "BSTR '12/31/1899 18:00:00'"},
    {Date(-1.25), VT_BSTR, 0, "BSTR '12/29/1899 06:00:00'"},
    {Date(0.0), VT_BSTR, 0, "BSTR '00:00:00'"},
    {Date(0.25), VT_BSTR, 0, "BSTR '06:00:00'"},
    {Date(36526.0), VT_BSTR, 0, "BSTR '01/01/2000'"},
    {Date(-657434.0), VT_BSTR, 0, "BSTR '01/01/0100'"},
    {Date(1e9), VT_BSTR, 0, "E_INVALIDARG"},
    // Text to numbers: the invariant form only.
    {Text(u" 42 "), VT_I4, 0, "I4 42"},
    {Text(u"+42"), VT_I4, 0, "I4 42"},
    {Text(u"-0.5"), VT_I4, 0, "I4 0"},
    {Text(u"2.5"), VT_I4, 0, "I4 2"},
    {Text(u".5e1"), VT_I4, 0, "I4 5"},
    {Text(u"1.5E+1"), VT_I4, 0, "I4 15"},
    {Text(u"1e-999"), VT_I4, 0, "I4 0"},
    {Text(u"2147483647"), VT_I4, 0, "I4 2147483647"},
    {Text(u"2147483648"), VT_I4, 0, "DISP_E_OVERFLOW"},
    {Text(u"-2147483649"), VT_I4, 0, "DISP_E_OVERFLOW"},
    {Text(u"2147483648"), VT_UI4, 0, "UI4 2147483648"},
    {Text(u"4294967295"), VT_UINT, 0, "UINT 4294967295"},
    {Text(u"4294967296"), VT_UI4, 0, "DISP_E_OVERFLOW"},
    {Text(u"-1"), VT_UI4, 0, "DISP_E_OVERFLOW"},
    {Text(u"1e999"), VT_I4, 0, "DISP_E_OVERFLOW"},
    {Text(u""), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"abc"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"12abc"), VT_UI4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"1 2"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"0x10"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"1,000"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"1,5"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"."), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"1e"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"-"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"inf"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"\u0661"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},  // an Arabic-Indic digit
    // Text to booleans: the names in any case, or a number.
    {Text(u"true"), VT_BOOL, 0, "BOOL -1"},
    {Text(u" FALSE "), VT_BOOL, 0, "BOOL 0"},
    {Text(u"0"), VT_BOOL, 0, "BOOL 0"},
    {Text(u"2"), VT_BOOL, 0, "BOOL -1"},
    {Text(u"yes"), VT_BOOL, 0, "DISP_E_TYPEMISMATCH"},
    // Text to dates: the written form and ISO dates; no day that does not exist.
    {Text(u"12/31/1899 18:00:00"), VT_DATE, 0, "DATE 1.75"},
    {Text(u"1899-12-29T06:00"), VT_DATE, 0, "DATE -1.25"},
    {Text(u"06:00"), VT_DATE, 0, "DATE 0.25"},
    {Text(u"2000-01-01"), VT_DATE, 0, "DATE 36526"},
    {Text(u" 1/1/2000   12:00 "), VT_DATE, 0, "DATE 36526.5"},
    {Text(u"02/29/2000"), VT_DATE, 0, "DATE 36585"},
    {Text(u"02/29/2001"), VT_DATE, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"13/01/2000"), VT_DATE, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"01/01/0099"), VT_DATE, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"24:00"), VT_DATE, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"12:60"), VT_DATE, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"2000-01-01x"), VT_DATE, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"36526"), VT_DATE, 0, "DISP_E_TYPEMISMATCH"},
    // Short and double numbers: ranges, rounding, and the text form of doubles.
    {I4(32767), VT_I2, 0, "I2 32767"},
    {I4(-32769), VT_I2, 0, "DISP_E_OVERFLOW"},
    {I2(-7), VT_UI4, 0, "DISP_E_OVERFLOW"},
    {I2(-7), VT_BSTR, 0, "BSTR '-7'"},
    {R8(-32768.5), VT_I2, 0, "I2 -32768"},
    {R8(1.5), VT_I4, 0, "I4 2"},
    {R8(2147483647.4), VT_I4, 0, "I4 2147483647"},
    {R8(2147483647.5), VT_I4, 0, "DISP_E_OVERFLOW"},
    {R8(0.5), VT_BOOL, 0, "BOOL -1"},
    {R8(1.75), VT_DATE, 0, "DATE 1.75"},
    {R8(1e300), VT_DATE, 0, "DISP_E_OVERFLOW"},
    {I4(-3), VT_R8, 0, "R8 -3"},
    {Bool(true), VT_R8, 0, "R8 -1"},
    {Date(1.25), VT_R8, 0, "R8 1.25"},
    {Text(u" -1.5e3 "), VT_R8, 0, "R8 -1500"},
    {Text(u"1e999"), VT_R8, 0, "DISP_E_OVERFLOW"},
    {R8(0.1), VT_BSTR, 0, "BSTR '0.1'"},
    {R8(1.0 / 3.0), VT_BSTR, 0, "BSTR '0.333333333333333'"},
    {R8(-2.0 / 3.0), VT_BSTR, 0, "BSTR '-0.666666666666667'"},
    {R8(1234567.0), VT_BSTR, 0, "BSTR '1234567'"},
    {R8(1e14), VT_BSTR, 0, "BSTR '100000000000000'"},
    {R8(1e15), VT_BSTR, 0, "BSTR '1E+15'"},
    {R8(123456789012345678.0), VT_BSTR, 0, "BSTR '1.23456789012346E+17'"},
    {R8(0.0001), VT_BSTR, 0, "BSTR '0.0001'"},
    {R8(0.00001), VT_BSTR, 0, "BSTR '1E-05'"},
    {R8(1.5e-7), VT_BSTR, 0, "BSTR '1.5E-07'"},
    {R8(-0.0), VT_BSTR, 0, "BSTR '0'"},
    {R8(1e308 * 10), VT_BSTR, 0, "DISP_E_OVERFLOW"},
    {R8(1e308 * 10), VT_I4, 0, "DISP_E_OVERFLOW"},
    // Hexadecimal and octal text: a 32-bit pattern, read signed.
    {Text(u"&H1F"), VT_I4, 0, "I4 31"},
    {Text(u" &hff "), VT_I2, 0, "I2 255"},
    {Text(u"&HFFFFFFFF"), VT_I4, 0, "I4 -1"},
    {Text(u"&H7FFFFFFF"), VT_R8, 0, "R8 2147483647"},
    {Text(u"&H100000000"), VT_I4, 0, "DISP_E_OVERFLOW"},
    {Text(u"&O17"), VT_I4, 0, "I4 15"},
    {Text(u"&O8"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"&H"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"&HG"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Text(u"-&H1"), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    // An error code converts to nothing but itself.
    {Error(0x80020004), VT_ERROR, 0, "ERROR 2147614724"},
    {Error(0x80020004), VT_I4, 0, "DISP_E_TYPEMISMATCH"},
    {Error(0x80020004), VT_EMPTY, 0, "DISP_E_TYPEMISMATCH"},
    {I4(0), VT_ERROR, 0, "DISP_E_TYPEMISMATCH"},
    {I4(0), VT_DISPATCH, 0, "DISP_E_TYPEMISMATCH"},
    {Empty(), VT_UNKNOWN, 0, "DISP_E_TYPEMISMATCH"},
    // Same kind: a copy; and kinds this layer does not know.
    {Text(u"same"), VT_BSTR, 0, "BSTR 'same'"},
    {Text(u"x"), VT_EMPTY, 0, "EMPTY"},
    {I4(1), VT_ARRAY | VT_VARIANT, 0, "DISP_E_TYPEMISMATCH"},
    {I4(1), VT_BYREF | VT_VARIANT, 0, "DISP_E_TYPEMISMATCH"},
    {I4(1), VT_ARRAY | VT_I4, 0, "DISP_E_BADVARTYPE"},
    {I4(1), 0x7FF, 0, "DISP_E_BADVARTYPE"},
    {Source{0x7FF}, VT_I4, 0, "DISP_E_BADVARTYPE"},
};

TEST(VariantChangeType, CoercionTable) {
    for (const Coercion& coercion : kCoercions) {
        VARIANT source = Make(coercion.source);
        const std::string before = Describe(source);
        SCOPED_TRACE(before + " to vt " + std::to_string(coercion.target));
        VARIANT destination = MakeText(u"old");
        const HRESULT result =
            VariantChangeType(&destination, &source, coercion.flags, coercion.target);
        if (SUCCEEDED(result)) {
            EXPECT_EQ(Describe(destination), coercion.expected);
        } else {
            EXPECT_EQ(DescribeResult(result), coercion.expected);
            EXPECT_EQ(Describe(destination), "BSTR 'old'");  // left as it was
        }
        EXPECT_EQ(Describe(source), before);
        EXPECT_EQ(VariantClear(&destination), S_OK);
        if (source.vt != 0x7FF) {
            EXPECT_EQ(VariantClear(&source), S_OK);
        }
    }
}

TEST(VariantChangeType, WrittenDatesReadBack) {
    for (double date : {0.0, 0.25, 1.75, -1.25, 36526.0, 36526.5, -657434.0, 2958465.5}) {
        SCOPED_TRACE(date);
        VARIANT value = MakeScalar(VT_DATE, 0, date);
        ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_BSTR), S_OK);
        ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_DATE), S_OK);
        EXPECT_EQ(value.date, date);
    }
}

// The source and the destination may be one variant: on success its string is replaced
// (and freed), on failure it is kept.
TEST(VariantChangeType, InPlace) {
    VARIANT value = MakeText(u"17");
    EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(value), "I4 17");

    value = MakeText(u"seventeen");
    const BSTR text = value.bstrVal;
    EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(value.bstrVal, text);
    EXPECT_EQ(VariantChangeType(&value, &value, 0, VT_BSTR), S_OK);
    EXPECT_EQ(value.bstrVal, text);  // already a string: nothing to do
    EXPECT_EQ(VariantClear(&value), S_OK);
}

// A reference to a variant is followed once; the variant referred to is never changed or
// freed, and a result written over the reference replaces it.
TEST(VariantChangeType, FollowsAReference) {
    VARIANT target = MakeText(u"5");
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &target;

    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(VariantChangeType(&result, &reference, 0, VT_UI4), S_OK);
    EXPECT_EQ(Describe(result), "UI4 5");
    EXPECT_EQ(VariantChangeType(&result, &reference, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(result), "BSTR '5'");
    EXPECT_NE(result.bstrVal, target.bstrVal);  // a copy
    EXPECT_EQ(VariantClear(&result), S_OK);

    EXPECT_EQ(VariantChangeType(&reference, &reference, 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(reference), "I4 5");
    EXPECT_EQ(Describe(target), "BSTR '5'");

    // The destination may be the variant referred to.
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &target;
    EXPECT_EQ(VariantChangeType(&target, &reference, 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(target), "I4 5");

    // A reference to a reference is not followed; a null reference is refused.
    VARIANT outer;
    VariantInit(&outer);
    outer.vt = VT_BYREF | VT_VARIANT;
    outer.pvarVal = &reference;
    EXPECT_EQ(VariantChangeType(&result, &outer, 0, VT_I4), DISP_E_TYPEMISMATCH);
    reference.pvarVal = nullptr;
    EXPECT_EQ(VariantChangeType(&result, &reference, 0, VT_I4), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(nullptr, &target, 0, VT_I4), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(&result, nullptr, 0, VT_I4), E_INVALIDARG);
}

// An array converts only to an array (a copy); it never becomes a scalar.
TEST(VariantChangeType, ArraysConvertOnlyToArrays) {
    VARIANT list = MakeList({u"1"});
    ASSERT_NE(list.parray, nullptr);

    VARIANT result;
    VariantInit(&result);
    for (VARTYPE scalar : {VT_EMPTY, VT_I4, VT_BOOL, VT_BSTR, VT_DATE}) {
        EXPECT_EQ(VariantChangeType(&result, &list, 0, scalar), DISP_E_TYPEMISMATCH);
    }
    EXPECT_EQ(VariantChangeType(&result, &list, 0, VT_ARRAY | VT_VARIANT), S_OK);
    ASSERT_EQ(Describe(result), "ARRAY 1");
    EXPECT_NE(result.parray, list.parray);
    EXPECT_EQ(VariantClear(&result), S_OK);
    EXPECT_EQ(VariantClear(&list), S_OK);
}

}  // namespace

namespace {

// An object converts to a scalar through its default value, and to the other object kind
// through QueryInterface; every reference taken on the way is given back.
TEST(VariantChangeType, ObjectsThroughTheirDefaultValue) {
    FakeObject object;
    VARIANT number = MakeText(u"42");
    object.SetValue(number);
    VariantClear(&number);
    VARIANT source = MakeObject(&object);
    VARIANT result;
    VariantInit(&result);

    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(result), "I4 42");
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Describe(result), "BSTR '42'");
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(Describe(result), "UNKNOWN");
    EXPECT_EQ(object.Count(), 3u);  // the test's, the source's, the result's
    EXPECT_EQ(VariantChangeType(&result, &result, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(Describe(result), "DISPATCH");
    EXPECT_EQ(VariantClear(&result), S_OK);
    EXPECT_EQ(object.Count(), 2u);

    // Without a default value, or with an object as its default value: no scalar.
    FakeObject bare;
    VARIANT bareSource = MakeObject(&bare);
    EXPECT_EQ(VariantChangeType(&result, &bareSource, 0, VT_I4), DISP_E_TYPEMISMATCH);
    object.SetValue(bareSource);
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Describe(result), "EMPTY");
    VARIANT none;
    VariantInit(&none);
    object.SetValue(none);
    EXPECT_EQ(VariantClear(&bareSource), S_OK);
    EXPECT_EQ(bare.Count(), 1u);

    // An object without IDispatch has no default value and cannot become a VT_DISPATCH; a
    // null object stays null.
    FakeObject plain(false);
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = VT_UNKNOWN;
    unknown.punkVal = &plain;
    EXPECT_EQ(VariantChangeType(&result, &unknown, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&result, &unknown, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(plain.Count(), 1u);
    VARIANT null = MakeObject(nullptr);
    EXPECT_EQ(VariantChangeType(&result, &null, 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(Describe(result), "UNKNOWN null");
    EXPECT_EQ(VariantChangeType(&result, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);

    EXPECT_EQ(VariantClear(&source), S_OK);
    EXPECT_EQ(object.Count(), 1u);
}

}  // namespace
