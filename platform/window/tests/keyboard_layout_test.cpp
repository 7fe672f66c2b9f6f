// The keyboard layout: scan codes to virtual keys (the keypad's navigation keys, the
// common modifier keys) and back, and the characters of keys under Shift, Ctrl, Alt and
// Caps Lock.
#include <gtest/gtest.h>

#include <array>

#include "platform/window/keyboard_layout.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

// The table checks the way from scan code to key; the way back is checked after it for single
// keys.
TEST(KeyboardLayoutTest, ScanCodesMapToVirtualKeysAndBack) {
    const struct {
        UINT scanCode;
        UINT virtualKey;
    } cases[] = {
        {0x01, VK_ESCAPE},  {0x02, '1'},        {0x0B, '0'},        {0x10, 'Q'},
        {0x1E, 'A'},        {0x26, 'L'},        {0x2C, 'Z'},        {0x32, 'M'},
        {0x35, VK_OEM_2},   {0x36, VK_SHIFT},   {0x1D, VK_CONTROL}, {0x38, VK_MENU},
        {0x3B, VK_F1},      {0x44, VK_F10},     {0x57, VK_F10 + 1}, {0x58, VK_F12},
        {0x45, VK_NUMLOCK}, {0x47, VK_HOME},    {0x48, VK_UP},      {0x4C, VK_CLEAR},
        {0x53, VK_DELETE},  {0x56, VK_OEM_102}, {0x5D, VK_APPS},    {0x37, VK_MULTIPLY},
    };
    for (const auto& entry : cases) {
        // A failure in this pass prints the scan code in decimal, so 0x1E shows up as 30.
        SCOPED_TRACE(entry.scanCode);
        EXPECT_EQ(MapVirtualKeyW(entry.scanCode, MAPVK_VSC_TO_VK), entry.virtualKey);
    }
    // Zero stands for no mapping, both for a gap among the mapped codes and for a value wider than
    // a byte.
    EXPECT_EQ(MapVirtualKeyW(0x54, MAPVK_VSC_TO_VK), 0u);
    EXPECT_EQ(MapVirtualKeyW(0x1234, MAPVK_VSC_TO_VK), 0u);
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKeyW(VK_SHIFT, MAPVK_VK_TO_VSC), 0x2Au);  // the left one
    EXPECT_EQ(MapVirtualKeyW(VK_SNAPSHOT, MAPVK_VK_TO_VSC), 0u);
}

TEST(KeyboardLayoutTest, KeysMakeTheirCharactersUnderTheKeyState) {
    struct Case {
        UINT key;
        bool shift, control, alt, caps;
        char16_t expected;  // 0: none
    };
    // The flags run shift, control, alt, caps. Ctrl keeps the low five bits of the character: 'A'
    // is 0x41 and gives 0x01, Shift+6 is '^', 0x5E, and gives 0x1E. Ctrl with Alt gives nothing,
    // while Alt alone leaves the character as it was.
    const Case cases[] = {
        {'A', false, false, false, false, u'a'},
        {'A', true, false, false, false, u'A'},
        {'A', false, false, false, true, u'A'},
        {'A', true, false, false, true, u'a'},
        {'A', false, true, false, false, 0x01},
        {'A', true, true, false, false, 0x01},
        {'A', false, false, true, false, u'a'},
        {'A', false, true, true, false, 0},
        {'2', true, false, false, false, u'@'},
        {'6', true, true, false, false, 0x1E},
        {VK_OEM_4, false, true, false, false, 0x1B},
        {VK_F1, false, false, false, false, 0},
        {VK_NUMPAD0 + 7, false, false, false, false, u'7'},
        {VK_DIVIDE, true, false, false, false, u'/'},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.key << " shift " << entry.shift << " control "
                                        << entry.control << " alt " << entry.alt);
        // The braces zero the array, so a key not set below counts as up and untoggled.
        std::array<BYTE, 256> state{};
        state[VK_SHIFT] = entry.shift ? 0x80 : 0;
        state[VK_CONTROL] = entry.control ? 0x80 : 0;
        state[VK_MENU] = entry.alt ? 0x80 : 0;
        // Caps Lock counts by its toggle, the low bit; the keys above count as held by the high
        // bit, 0x80.
        state[VK_CAPITAL] = entry.caps ? 0x01 : 0;
        char16_t buffer[4] = {};
        const int count = ToUnicode(entry.key, 0, state.data(), buffer, 4, 0);
        EXPECT_EQ(count, entry.expected != 0 ? 1 : 0);
        // For a key without a character this also checks that the first unit of the buffer is
        // zero.
        EXPECT_EQ(buffer[0], entry.expected);
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(KeyboardLayout, VkKeyScanFindsTheKeyAndTheModifiersOfACharacter) {
    struct Case {
        char16_t character;
        short expected;
    };
    // The low byte is the key and the high byte the modifiers, 1 for Shift and 2 for Ctrl: '@'
    // gives 0x132 and 0x01 gives 0x241. A carriage return names the Return key itself, not Ctrl+M,
    // and a character no key makes gives -1.
    const Case cases[] = {
        {u'a', 'A'},         {u'A', 0x100 | 'A'},      {u'2', '2'},
        {u'@', 0x100 | '2'}, {u'\r', VK_RETURN},       {u' ', VK_SPACE},
        {0x01, 0x200 | 'A'}, {u'}', 0x100 | VK_OEM_6}, {u'\u00e9', -1},
    };
    for (const Case& entry : cases) {
        // The cast makes the trace print the character's code, 97 for 'a'.
        SCOPED_TRACE(static_cast<int>(entry.character));
        EXPECT_EQ(VkKeyScanW(entry.character), entry.expected);
    }
}

}  // namespace
}  // namespace platform
