// Key maps: parent fallback and copies, the name lookups of key functions and virtual
// keys, and the rules of the built-in maps (their full contents are the golden files).
#include "linkdesk/keymap/keymap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises Keymap and the free lookup functions on maps built in memory, either entry by entry or
// with one of the Load methods. Most checks read a map back through GetKeyCode and GetKeyValue,
// which turn to the parent for what the map itself lacks; a copy drops the parent, so the tests
// use one to see a map's own entries. A key index is a virtual key code, optionally combined with
// modifier bits such as IKeymap::kCtrl. Key texts are kept in escaped form, which is why the
// literals double their backslashes.
constexpr int KeymapModelF1 = 0x70;

// 'A' has its own code but takes its text from the parent, and 'B' the other way round, so a
// lookup that treated the pair as one entry would fail here.
TEST(KeymapModelTest, CodeAndTextFallBackToTheParentIndependently) {
    auto parent = std::make_unique<Keymap>();
    parent->SetKeyCode('A', 37);
    parent->SetKeyValue('A', u"parent text");
    parent->SetKeyCode('B', 38);
    Keymap map;
    map.SetKeyCode('A', IKeymap::kFunctionSend);  // SEND with an empty text
    map.SetKeyValue('B', u"own text");            // a text without a code
    // The parent is filled first because the move hands it over and leaves the local pointer
    // empty.
    map.SetParent(std::move(parent));
    EXPECT_EQ(map.GetKeyCode('A'), IKeymap::kFunctionSend);
    EXPECT_EQ(map.GetKeyValue('A'), u"parent text");
    EXPECT_EQ(map.GetKeyCode('B'), 38);
    EXPECT_EQ(map.GetKeyValue('B'), u"own text");
    // Indexes outside the map read as nothing and are never written.
    for (const int outside : {-1, IKeymap::kKeyCount, 1 << 20}) {
        // The writes run before the reads so that one that landed would show up below. The probes
        // are one below the range, the first index past it and one far beyond.
        map.SetKeyCode(outside, 5);
        map.SetKeyValue(outside, u"x");
        EXPECT_EQ(map.GetKeyCode(outside), 0);
        EXPECT_EQ(map.GetKeyValue(outside), u"");
    }
}

TEST(KeymapModelTest, CopiesTakeTheEntriesWithoutTheParent) {
    Keymap map;
    map.LoadVT100(true, true);
    map.SetKeyValue('A', u"a");
    const Keymap copy(map);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetKeyValue('A'), u"a");
    EXPECT_EQ(copy.GetKeyCode(0x08), 0);  // only the parent had it

    // The target starts out filled, so the assignment has to replace old entries and not just add
    // the copied ones.
    Keymap target;
    target.LoadXterm(true);
    target = copy;
    EXPECT_EQ(target.GetParent(), nullptr);
    EXPECT_EQ(target.GetKeyValue('A'), u"a");
    EXPECT_EQ(target.GetKeyCode(0x70), 0);  // Xterm's own F1 is gone with the entries
    // The reference makes this a self-assignment. An operator that cleared its entries before
    // copying would lose 'A'.
    Keymap& same = target;
    target = same;
    EXPECT_EQ(target.GetKeyValue('A'), u"a");
}

TEST(KeymapLookupTest, VirtualKeyNamesAndNumbers) {
    // A result of -1 means not found. Names match by exact case, and numbers follow C notation: a
    // leading 0 means octal, so 0334 is 3*64 + 3*8 + 4 = 220, or 0xDC. Values stop at 255, and the
    // eleven-digit number does not fit in 32 bits, so it must be refused without wrapping into
    // range.
    const struct {
        const char16_t* name;
        int code;
    } cases[] = {
        {u"VK_F1", 0x70},
        {u"VK_F24", 0x87},
        {u"VK_NUMPAD9", 0x69},
        {u"VK_0", 0x30},
        {u"VK_Z", 0x5A},
        {u"VK_ADD", 0x6B},
        {u"VK_RETURN", 0x0D},
        {u"VK_SNAPSHOT", 0x2C},
        {u"VK_HELP", 0x2F},
        {u"vk_f1", -1},
        {u"VK_F25", -1},
        {u"", -1},
        {u"220", 0xDC},
        {u"0xDC", 0xDC},
        {u"0XDC", 0xDC},
        {u"0334", 0xDC},
        {u"0", 0},
        {u"255", 255},
        {u"256", -1},
        {u"0x100", -1},
        {u"99999999999", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookupVirtualKeyCode(c.name), c.code);
    }
    // A code without a name comes back as upper-case hexadecimal without padding, so 7 gives
    // "0x7".
    EXPECT_EQ(LookupVirtualKeyName(0xDC), u"0xDC");
    EXPECT_EQ(LookupVirtualKeyName(0x08), u"VK_BACK");
    EXPECT_EQ(LookupVirtualKeyName(0x07), u"0x7");
    // Every name is found again (the table is searched by halving, so this also checks its
    // order), and every other code is written as a number that reads back.
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        const std::u16string name = LookupVirtualKeyName(code);
        named += name.starts_with(u"VK_") ? 1 : 0;
        EXPECT_EQ(LookupVirtualKeyCode(name), code) << code;
    }
    // The other 148 codes take the numeric form. Adding a name to the table or removing one
    // changes this count.
    EXPECT_EQ(named, 108);
}

// What the dialogs show of a key: its name on the keyboard, never a file's "VK_" name.
TEST(KeymapLookupTest, KeysShowTheNamesOnTheirCaps) {
    // Letters and digits show as themselves, keypad keys get the prefix "Num", and a code without
    // a display name, such as 0xDC, falls back to its hexadecimal form.
    const struct {
        int virtualKey;
        std::u16string name;
    } cases[] = {
        {0x74, u"F5"},        {0x4D, u"M"},     {0x35, u"5"},     {0x0D, u"Enter"},
        {0x22, u"Page Down"}, {0x67, u"Num 7"}, {0x6B, u"Num +"}, {0x2C, u"Print Screen"},
        {0xDC, u"0xDC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualKeyDisplayName(c.virtualKey), c.name) << c.virtualKey;
    }
    for (int code = 0; code < 256; ++code) {
        EXPECT_FALSE(VirtualKeyDisplayName(code).starts_with(u"VK_")) << code;
    }
}

// Names and codes are not one to one: VT_HELP gives 153, but 153 gives back VT_F15. An empty name
// yields 0 while an unknown or wrongly cased one yields -1, so callers can tell the two apart.
TEST(KeymapLookupTest, KeyFunctionNames) {
    EXPECT_EQ(Keymap::LookupCodeByName(u"VT_NEXT_SCREEN"), 164);
    EXPECT_EQ(Keymap::LookupCodeByName(u"VT_HELP"), 153);
    EXPECT_EQ(Keymap::LookupCodeByName(u"VT_DO"), 154);
    EXPECT_EQ(Keymap::LookupCodeByName(u""), 0);
    EXPECT_EQ(Keymap::LookupCodeByName(u"vt_pf1"), -1);
    EXPECT_EQ(Keymap::LookupNameByCode(153), u"VT_F15");
    EXPECT_EQ(Keymap::LookupNameByCode(165), u"");
    EXPECT_EQ(Keymap::LookupNameByCode(-1), u"");
    // With 166 entries the last index is 165, whose name is empty.
    EXPECT_EQ(Keymap::code_table().size(), 166u);
    EXPECT_EQ(Keymap::GetCodeByIndex(119), 119);
    EXPECT_EQ(Keymap::GetNameByIndex(119), u"VT_PF1");
    EXPECT_EQ(Keymap::GetNameByIndex(165), u"");
}

TEST(KeymapBuiltinTest, ParentsAndKeypadEntries) {
    Keymap vt100;
    vt100.LoadVT100(false, false);
    EXPECT_EQ(vt100.GetParent(), nullptr);
    EXPECT_EQ(vt100.GetKeyCode(0x6A), 0);  // VK_MULTIPLY: keypad only
    // Loading again into the same object must add the parent and the keypad entries that the first
    // load left out.
    vt100.LoadVT100(true, true);
    ASSERT_NE(vt100.GetParent(), nullptr);
    EXPECT_EQ(vt100.GetKeyCode(0x6A), 121);  // VT_PF3
    EXPECT_EQ(vt100.GetKeyValue(0x08), u"\\010");

    // VT220's NONE for F3 leaves the key to the default parent's VT_PF3.
    Keymap vt220;
    vt220.LoadVT220(true);
    EXPECT_EQ(vt220.GetKeyCode(KeymapModelF1 + 2), 121);
    vt220.LoadVT220(false);
    // The copy has no parent, so the 0 below can only come from VT220's own entries.
    Keymap withoutParent(vt220);
    EXPECT_EQ(withoutParent.GetKeyCode(KeymapModelF1 + 2), 0);

    // Linux is VT100 without the keypad-only entries; Orbisk always has a parent.
    Keymap linuxMap;
    linuxMap.LoadLinux(false);
    EXPECT_EQ(linuxMap.GetKeyCode(0x6D), 0);  // VK_SUBTRACT
    EXPECT_EQ(linuxMap.GetKeyValue(0x6B), u"+");
    Keymap orbisk;
    orbisk.LoadOrbisk();
    EXPECT_NE(orbisk.GetParent(), nullptr);
}

TEST(KeymapBuiltinTest, GeneratedSequences) {
    Keymap sco;
    sco.LoadSCOANSI(false);
    Keymap wyse;
    wyse.LoadWyse50(false);
    Keymap wyse60;
    wyse60.LoadWyse60(false);
    Keymap orbisk;
    orbisk.LoadOrbisk();
    // The rows hold references, so the maps above must outlive the table. SCOANSI's final
    // characters run on from key to key: F1 ends in M and F12, eleven further, in X; Shift+F2 has
    // Z and Shift+F3 goes on with a. In the Orbisk rows the last octal number is the virtual key
    // code itself: F12 is 0x7B, which is 123 or octal 173.
    const struct {
        const Keymap& map;
        int keyIndex;
        const char16_t* text;
    } cases[] = {
        {sco, KeymapModelF1, u"\\033[M"},
        {sco, KeymapModelF1 + 11, u"\\033[X"},
        {sco, IKeymap::kCtrl | KeymapModelF1, u"\\033[k"},
        {sco, IKeymap::kShift | (KeymapModelF1 + 1), u"\\033[Z"},
        {sco, IKeymap::kShift | (KeymapModelF1 + 2), u"\\033[a"},
        {sco, IKeymap::kCtrl | IKeymap::kShift | (KeymapModelF1 + 6), u"\\033[\\"},
        {sco, IKeymap::kExtended | 0x24, u"\\033[H"},
        {wyse, KeymapModelF1, u"\\001\\100\\015"},
        {wyse, IKeymap::kShift | (KeymapModelF1 + 11), u"\\001\\153\\015"},
        {wyse, IKeymap::kCtrl | (KeymapModelF1 + 11), u"\\213"},
        {wyse, IKeymap::kCtrl | IKeymap::kShift | KeymapModelF1, u"\\220"},
        {wyse, IKeymap::kShift | 0x25, u"\\010"},
        {wyse, IKeymap::kShift | IKeymap::kExtended | 0x26, u"\\328"},
        {wyse60, IKeymap::kShift | IKeymap::kExtended | 0x26, u"\\328"},
        {orbisk, IKeymap::kAlt | 'Z', u"\\377\\004\\132"},
        {orbisk, IKeymap::kCtrl | IKeymap::kExtended | 0x2F, u"\\377\\102\\057"},
        {orbisk, IKeymap::kShift | 0x6F, u"\\377\\001\\157"},
        {orbisk, KeymapModelF1 + 11, u"\\377\\000\\173"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.map.GetKeyCode(c.keyIndex), IKeymap::kFunctionSend) << c.keyIndex;
        EXPECT_EQ(c.map.GetKeyValue(c.keyIndex), c.text) << c.keyIndex;
    }
}

TEST(KeymapBuiltinTest, NamesAndTheChoiceByName) {
    // The list depends on the name passed in: Orbisk closes the second list and is absent from the
    // first.
    const std::vector<std::u16string> terminal = GetBuiltinKeymapNames(u"Ondrel");
    EXPECT_EQ(terminal,
              (std::vector<std::u16string>{u"Custom", u"Default", u"Linux", u"SCOANSI", u"VT100",
                                           u"VT220", u"Wyse50", u"Wyse60", u"Xterm"}));
    EXPECT_EQ(GetBuiltinKeymapNames(u"Quelltern").back(), u"Orbisk");

    Keymap map;
    // "Custom" is listed but cannot be loaded, "vt100" fails on its case, and Orbisk is refused
    // here although LoadOrbisk exists.
    for (const char16_t* name : {u"Custom", u"vt100", u"Orbisk", u""}) {
        EXPECT_FALSE(LoadBuiltinKeymap(map, name));
    }
    EXPECT_EQ(Keymap(map).GetKeyCode(0x08), 0);
    ASSERT_TRUE(LoadBuiltinKeymap(map, u"VT100"));
    EXPECT_NE(map.GetParent(), nullptr);
    EXPECT_EQ(map.GetKeyCode(0x6A), 121);  // with the keypad entries
    // Default stands alone, without a parent, even when chosen by name.
    Keymap defaults;
    ASSERT_TRUE(LoadBuiltinKeymap(defaults, u"Default"));
    EXPECT_EQ(defaults.GetParent(), nullptr);
    EXPECT_EQ(defaults.GetKeyCode(IKeymap::kAlt | '1'), 71);
}

}  // namespace
