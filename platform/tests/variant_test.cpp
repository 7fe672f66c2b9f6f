// Tests of BSTR allocation and the VARIANT life-cycle calls.
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace platform;

TEST(Bstr, StoresItsByteLengthBeforeTheCharacters) {
    // Five UTF-16 units, é being a single one, so the character count is 5 and the byte count 10.
    BSTR text = SysAllocString(u"h\u00e9llo");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(SysStringByteLen(text), 10u);
    std::uint32_t prefix = 0;
    // The prefix is in the four bytes just before the pointer the caller holds; it counts bytes
    // and leaves out the terminating zero.
    std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(text) - 4, 4);
    EXPECT_EQ(prefix, 10u);
    EXPECT_EQ(text[5], 0);
    SysFreeString(text);

    // A counted BSTR may hold zeros; a null source gives zero characters.
    text = SysAllocStringLen(u"a\0b", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(text[2], u'b');
    SysFreeString(text);
    text = SysAllocStringLen(nullptr, 2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    // Index 2 is the terminator behind the two counted characters, so it must be present even
    // without a source.
    EXPECT_EQ(text[2], 0);
    SysFreeString(text);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocStringLen(u"", 0x80000000u), nullptr);  // beyond a 32-bit byte length
    SysFreeString(nullptr);
}

TEST(Variant, ClearFreesAStringAndEmpties) {
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(value.vt, VT_EMPTY);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(u"owned");
    EXPECT_EQ(VariantClear(&value), S_OK);  // the sanitiser reports a leak otherwise
    EXPECT_EQ(value.vt, VT_EMPTY);

    // An integer owns no memory, so clearing has to go by vt: treating -1 as a string pointer
    // would free a bogus address.
    value.vt = VT_I4;
    value.lVal = -1;
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);

    // An unknown type is refused and vt stays as it was, rather than being reset to VT_EMPTY.
    value.vt = 0x7FFF;
    EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE);
    EXPECT_EQ(value.vt, 0x7FFF);
    EXPECT_EQ(VariantClear(nullptr), E_POINTER);
    static_assert(sizeof(value.bstrVal) == sizeof(void*));
}

}  // namespace
