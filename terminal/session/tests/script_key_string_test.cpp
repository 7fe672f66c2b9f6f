// The key strings of Screen.SendKeys: each key as it is typed, and the strings refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "terminal/session/script_key_string.h"

namespace {

// The keys of a string as text: modifiers (+ Shift, ^ Ctrl, % Alt), then the character or
// "<vk hex>" ("e" for an extended key), then "*n" for a repeat; space-separated.
std::string Typed(std::u16string_view keys, ScriptKeyStringFault& fault, bool& read) {
    std::string text;
    read = ReadKeyString(
        keys,
        [&text](const ScriptKeyStroke& key) {
            if (!text.empty()) {
                text += ' ';
            }
            text += (key.modifiers & 0x400) != 0 ? "+" : "";
            text += (key.modifiers & 0x200) != 0 ? "^" : "";
            text += (key.modifiers & 0x800) != 0 ? "%" : "";
            if (key.isCharacter) {
                text += platform::FromUtf16(std::u16string(1, key.character), platform::CP_UTF8);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof(hex), "<%02X>", key.virtualKey);
                text += hex;
                text += key.extended ? "e" : "";
            }
            if (key.count != 1) {
                text += "*" + std::to_string(key.count);
            }
        },
        fault);
    return text;
}

TEST(ScriptKeyString, KeysAreTypedWithTheirModifiersAndRepeats) {
    struct Case {
        std::u16string keys;
        std::string typed;
    };
    const Case cases[] = {
        {u"+(xy)z", "+x +y z"},  // a group keeps its shift; the key after it has none
        {u"+xy", "+x y"},        // a plus sign shifts one key
        {u"^%a", "^%a"},
        {u"{DOWN 3}", "<28>e*3"},
        {u"{down}{NUM_ENTER}{enter}", "<28>e <0D>e <0D>"},
        {u"{}}", "}"},
        {u"{a 2}", "a*2"},
        {u"{{}", "{"},
        {u"~", "<0D>"},
        {u"+(^(ab)c)d", "+^a +^b +c d"},
        {u"{F16}{NUM_/}", "<7F> <6F>e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::FromUtf16(c.keys, platform::CP_UTF8));
        ScriptKeyStringFault fault;
        bool read = false;
        EXPECT_EQ(Typed(c.keys, fault, read), c.typed);
        EXPECT_TRUE(read);
    }
}

TEST(ScriptKeyString, AFaultyStringIsRefusedAfterTheKeysBeforeTheFault) {
    struct Case {
        std::u16string keys;
        std::string typed;
        platform::DWORD code;
        std::u16string insert;
    };
    const Case cases[] = {
        {u"a((((b", "a", 0x611D001C, u""},
        {u"(ab", "a b", 0x611D001E, u")"},
        {u"ab)", "a b", 0x611D001D, u")"},
        {u"a}", "a", 0x611D001D, u"}"},
        {u"a{b", "a", 0x611D001E, u"}"},
        {u"{}", "", 0x611D001F, u""},
        {u"x{NOSUCH 2}", "x", 0x611D0020, u"NOSUCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::FromUtf16(c.keys, platform::CP_UTF8));
        ScriptKeyStringFault fault;
        bool read = true;
        EXPECT_EQ(Typed(c.keys, fault, read), c.typed);
        EXPECT_FALSE(read);
        EXPECT_EQ(fault.code, c.code);
        EXPECT_EQ(fault.insert, c.insert);
    }
}

}  // namespace
