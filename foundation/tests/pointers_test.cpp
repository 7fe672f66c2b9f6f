// Tests of YPointer and YPodPointer: each frees its object with the form that made it
// (AddressSanitizer reports a mismatch between new[] and delete).
#include "foundation/pointers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/tests/tracked.h"

namespace {

TEST(YPointer, DeletesObjectsAndArraysWithTheirDestructors) {
    {
        YPointer<Tracked> single(new Tracked(5));
        YPointer<Tracked, 1> array(new Tracked[3]);
        EXPECT_EQ(single->value, 5);
        EXPECT_EQ((*single).value, 5);
        array.Get()[2].value = 7;
        EXPECT_EQ(Tracked::live, 4);
        array.Reset();
        EXPECT_EQ(array.Get(), nullptr);
        EXPECT_EQ(Tracked::live, 1);
        array.Reset();  // nothing held: nothing to free
    }
    EXPECT_EQ(Tracked::live, 0);
    YPointer<Tracked> empty;
    EXPECT_EQ(empty.Get(), nullptr);
}

TEST(YPodPointer, FreesPlainDataWithTheMatchingForm) {
    struct Record {
        int a;
        char b[12];
    };
    YPodPointer<char, 1> buffer(new char[16]);
    std::strcpy(buffer.Get(), "plain");
    YPodPointer<Record> record(new Record{1, "x"});
    EXPECT_EQ(record->a, 1);
    record.Reset();
    EXPECT_EQ(record.Get(), nullptr);
    EXPECT_STREQ(buffer.Get(), "plain");
}

}  // namespace
