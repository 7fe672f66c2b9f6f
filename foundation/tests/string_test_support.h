// Helpers shared by the string tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "platform/errors.h"

// Runs `action` and expects it to raise the string error.
template <class Action>
void ExpectStringError(Action action) {
    try {
        action();
        ADD_FAILURE() << "no string error raised";
    } catch (const platform::StructuredException& error) {
        EXPECT_EQ(error.code, 0xE104004Au);
        EXPECT_EQ(error.flags, 0u);
    }
}

// The value of a string as a standard string, for readable comparisons.
inline std::u16string Text(const YUnicodeString& s) {
    return ToU16String(s);
}
inline std::string Text(const YString& s) {
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

// A string array of the items, in order.
inline YStringArray Array(std::initializer_list<const char16_t*> items) {
    YStringArray array;
    for (const char16_t* item : items) {
        array.Add(YUnicodeString(item));
    }
    return array;
}
