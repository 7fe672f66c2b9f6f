// Tests of YStringArray: search, copying, and the wire form written to and read from a
// byte buffer, including malformed input from another process.
#include "foundation/string_array.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/basic_buffer.h"
#include "foundation/counted_object.h"
#include "foundation/tests/string_test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Checks YStringArray from both ends of its wire form: arrays are written into a YBasicBuffer and
// compared with literal bytes, and bytes are read back into arrays that already hold an element.
// WireOf links the two directions by copying the written bytes into a vector, which stays valid
// after the buffer is released. The failure tests pin what the caller gets when an append fails or
// the input does not add up.
Bytes WireOf(const YStringArray& array) {
    YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer(0, false), true);
    EXPECT_TRUE(array.WriteTo(buffer.Get()));
    const platform::BYTE* data = buffer->GetData();
    return Bytes(data, data + buffer->GetLength());
}

TEST(YStringArray, FindsCopiesAndAssigns) {
    YStringArray names = Array({u"alpha", u"Beta", u"beta"});
    EXPECT_EQ(names.Find(u"beta"), 2);  // case-sensitive
    EXPECT_EQ(names.Find(u"gamma"), -1);
    EXPECT_EQ(names.Find(nullptr), -1);

    const YStringArray copy(names);
    EXPECT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy[1], u"Beta");

    YStringArray other = Array({u"x"});
    // Assignment returns the number of elements taken, and the old element x is replaced, not
    // kept.
    EXPECT_EQ(other = names, 3);
    EXPECT_EQ(other[0], u"alpha");
    const YStringArray& self = other;
    EXPECT_EQ(other = self, 0);  // assigning to itself changes nothing
    EXPECT_EQ(other.GetSize(), 3);
}

TEST(YStringArray, WritesTheWireForm) {
    // The total and the lengths are big-endian byte counts, while the UTF-16 units are low byte
    // first. The total leaves itself out: (4 + 4) + (4 + 2) = 14 = 0x0E.
    EXPECT_EQ(WireOf(Array({u"ab", u"c"})),
              (Bytes{0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x04, 0x61, 0x00, 0x62, 0x00, 0x00,
                     0x00, 0x00, 0x02, 0x63, 0x00}));
    EXPECT_EQ(WireOf(YStringArray()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(WireOf(Array({u"", u"\u20ac"})),
              (Bytes{0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0, 2, 0xAC, 0x20}));
    EXPECT_FALSE(YStringArray().WriteTo(nullptr));
}

// A buffer whose appends fail.
class FullBuffer : public YBasicBuffer {
public:
    platform::BYTE* Append(const void*, platform::DWORD, platform::DWORD) override {
        return nullptr;
    }
};

TEST(YStringArray, ReportsAFailedAppend) {
    YUnknownPointer<FullBuffer> buffer(new FullBuffer, true);
    EXPECT_FALSE(Array({u"a"}).WriteTo(buffer.Get()));
}

TEST(YStringArray, ReadsTheWireFormBack) {
    // The emoji needs two UTF-16 units, so the third string takes 6 bytes and the total is 8 + 4 +
    // 10 = 22.
    const YStringArray original = Array({u"ab", u"", u"\u00e9\U0001F600"});
    Bytes wire = WireOf(original);
    wire.push_back(0x99);  // bytes after the list are not part of it

    YStringArray read = Array({u"stale"});
    std::size_t used = 0;
    ASSERT_TRUE(read.ReadFrom(wire.data(), wire.size(), &used));
    EXPECT_EQ(used, wire.size() - 1);
    ASSERT_EQ(read.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i], original[i]);
    }
}

TEST(YStringArray, RefusesMalformedWireForms) {
    // In the wrapping case, 0xFFFFFFFE plus the 4-byte prefix is 2 in 32 bits, which would pass a
    // check against the total of 6.
    const struct {
        const char* name;
        Bytes wire;
    } cases[] = {
        {"no total", {0, 0, 0}},
        {"total beyond the bytes", {0, 0, 0, 6, 0, 0, 0, 2, 0x61}},
        {"length beyond the total", {0, 0, 0, 6, 0, 0, 0, 4, 0x61, 0}},
        {"length that would wrap", {0, 0, 0, 6, 0xFF, 0xFF, 0xFF, 0xFE, 0x61, 0}},
        {"odd length", {0, 0, 0, 5, 0, 0, 0, 1, 0x61}},
        {"prefix cut by the total", {0, 0, 0, 6, 0, 0, 0, 0, 0, 0}},
        {"total of all ones", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YStringArray read = Array({u"stale"});
        // Both outputs start with values that a refused read must clear.
        std::size_t used = 99;
        EXPECT_FALSE(read.ReadFrom(c.wire.data(), c.wire.size(), &used));
        EXPECT_EQ(read.GetSize(), 0);
        EXPECT_EQ(used, 0u);
    }
}

}  // namespace
