// The key buttons: the caps of keys under each modifier combination and the texts they
// propose, and the one pressed button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "linkdesk/keyboard/keyboard_button.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/window/virtual_keys.h"

using namespace platform;

namespace {

TEST(KeyCapsTest, EachCombinationShowsWhatTheKeyMakes) {
    const struct {
        const char* name;
        int scanCode;
        bool extended;
        std::u16string label;
        int virtualKey;
        // Caps 0 (plain) to 7 (Ctrl+Shift+Alt).
        std::u16string caps[8];
    } cases[] = {
        {"letter", 0x1E, false, u"A", 'A', {u"a", u"\x01", u"A", u"\x01", u"", u"A", u"", u"A"}},
        {"digit", 0x03, false, u"2", '2', {u"2", u"2", u"@", u"2", u"", u"2", u"", u"2"}},
        {"function key",
         0x3B,
         false,
         u"F1",
         VK_F1,
         {u"F1", u"F1", u"F1", u"F1", u"", u"F1", u"", u"F1"}},
        {"keypad divide", 0x35, true, u"/", VK_DIVIDE, {u"/", u"", u"/", u"", u"", u"", u"", u""}},
        {"pause",
         0x45,
         false,
         u"Pause",
         VK_PAUSE,
         {u"Pause", u"Pause", u"Pause", u"Pause", u"", u"Pause", u"", u"Pause"}},
        {"num lock",
         0x45,
         true,
         u"Num",
         VK_NUMLOCK,
         {u"Num", u"Num", u"Num", u"Num", u"", u"Num", u"", u"Num"}},
        {"print screen",
         0x37,
         true,
         u"Print",
         VK_SNAPSHOT,
         {u"Print", u"Print", u"Print", u"Print", u"", u"Print", u"", u"Print"}},
        {"escape shows its label",
         0x01,
         false,
         u"Esc",
         VK_ESCAPE,
         {u"Esc", u"Esc", u"Esc", u"Esc", u"", u"Esc", u"", u"Esc"}},
        {"enter shows its arrow glyph",
         0x1C,
         false,
         u"\u00BF",
         VK_RETURN,
         {u"\u00BF", u"\u00BF", u"\u00BF", u"\u00BF", u"", u"\u00BF", u"", u"\u00BF"}},
        {"cursor up by scan code",
         0x48,
         true,
         u"\u00AD",
         VK_UP,
         {u"\u00AD", u"\u00AD", u"\u00AD", u"\u00AD", u"", u"\u00AD", u"", u"\u00AD"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const KeyboardButton button(entry.scanCode, entry.extended, entry.label,
                                    KeyboardButton::Modern);
        EXPECT_EQ(button.VirtualKey(), entry.virtualKey);
        for (int modifier = 0; modifier < 8; ++modifier) {
            EXPECT_EQ(button.CapText(modifier), entry.caps[modifier]) << "cap " << modifier;
        }
    }
}

TEST(KeyCapsTest, TheProposedTextIsThePrintableCharacterOrAnOctalEscape) {
    const KeyboardButton letter(0x1E, false, u"A", KeyboardButton::Modern);
    EXPECT_EQ(letter.SendText(0), u"a");
    EXPECT_EQ(letter.SendText(KeyboardButton::Ctrl), u"\\001");
    EXPECT_EQ(letter.SendText(KeyboardButton::Alt), u"");
    const KeyboardButton bracket(0x1A, false, u"[", KeyboardButton::Modern);
    EXPECT_EQ(bracket.SendText(KeyboardButton::Ctrl), u"\\033");
    const KeyboardButton function(0x3B, false, u"F1", KeyboardButton::Modern);
    EXPECT_EQ(function.SendText(0), u"");  // a label, not a character
    const KeyboardButton enter(0x1C, false, u"\u00BF", KeyboardButton::Symbol);
    EXPECT_EQ(enter.SendText(0), u"");  // an arrow glyph
    const KeyboardButton space(0x39, false, u"Space", KeyboardButton::Modern);
    EXPECT_EQ(space.SendText(0), u" ");

    const NumpadButton seven(0x47, false, u"7", KeyboardButton::Modern, VK_NUMPAD0 + 7);
    EXPECT_EQ(seven.VirtualKey(), VK_NUMPAD0 + 7);
    EXPECT_EQ(seven.CapText(KeyboardButton::Ctrl | KeyboardButton::Shift), u"7");
    EXPECT_EQ(seven.SendText(KeyboardButton::Alt), u"7");
}

// A button whose cap is drawn into a bitmap.
class CapPicture : public KeyboardButton {
public:
    using KeyboardButton::KeyboardButton;
    // The cap drawn on a width x height bitmap, its pixels row by row.
    std::vector<DWORD> Draw(int width, int height) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item{};
        item.hDC = dc;
        item.rcItem = RECT{0, 0, width, height};
        DrawCap(item);
        SelectObject(dc, previous);
        std::vector<DWORD> pixels = GetBitmapPixels(bitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    }
};

// The keys of the keymap editor whose labels are long for their caps: the label shrinks to
// stay inside the cap's edges, so that it is never cut and labels of keys side by side never
// run together.
TEST(KeyCapsTest, ALongLabelStaysInsideTheCapsEdges) {
    const struct {
        const char16_t* label;
        int fontKind;
        int width;
    } cases[] = {
        {u"F10", KeyboardButton::Modern, 24},       {u"F12", KeyboardButton::Modern, 24},
        {u"Home", KeyboardButton::SmallModern, 24}, {u"PgUp", KeyboardButton::SmallModern, 24},
        {u"Scroll", KeyboardButton::Modern, 36},    {u"Pause", KeyboardButton::Modern, 36},
    };
    constexpr int kHeight = 24;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label, c.label + std::char_traits<char16_t>::length(c.label)));
        const std::vector<DWORD> blank =
            CapPicture(0x44, false, u"", c.fontKind).Draw(c.width, kHeight);
        const std::vector<DWORD> pixels =
            CapPicture(0x44, false, c.label, c.fontKind).Draw(c.width, kHeight);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width * kHeight));
        ASSERT_EQ(blank.size(), pixels.size());
        // Ink: what the label changes of the blank cap. None may fall on the edge lines
        // (columns 0 to 2 and their mirror).
        const auto ink = [&](int x, int y) {
            const std::size_t at = static_cast<std::size_t>(y * c.width + x);
            return pixels[at] != blank[at];
        };
        int inside = 0;
        int onEdges = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool edge = x < 3 || x >= c.width - 3;
                (edge ? onEdges : inside) += ink(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(onEdges, 0);
    }
}

TEST(KeyButtonStateTest, OneButtonIsPressedAtATime) {
    // Making a button starts the editor afresh: nothing pressed.
    KeyboardButton first(0x10, false, u"Q", KeyboardButton::Modern);
    KeyboardButton second(0x11, false, u"W", KeyboardButton::Modern);
    auto third = std::make_unique<KeyboardButton>(0x12, false, u"E", KeyboardButton::Modern);
    EXPECT_EQ(KeyboardButton::PressedButton(), nullptr);
    first.SetState(1);
    EXPECT_EQ(KeyboardButton::PressedButton(), &first);
    second.SetState(1);
    EXPECT_EQ(first.state(), 0);
    EXPECT_EQ(second.state(), 1);
    EXPECT_EQ(KeyboardButton::PressedButton(), &second);
    third->SetState(1);
    EXPECT_EQ(second.state(), 0);
    third.reset();
    // A destroyed button is no longer the pressed one.
    EXPECT_EQ(KeyboardButton::PressedButton(), nullptr);
}

TEST(KeyButtonStateTest, TheSharedCombinationIsTheEditors) {
    KeyboardButton::SetModifier(KeyboardButton::Ctrl | KeyboardButton::Shift);
    EXPECT_EQ(KeyboardButton::GetModifier(), 3);
    KeyboardButton::SetModifier(9);
    EXPECT_EQ(KeyboardButton::GetModifier(), 1);
    KeyboardButton::SetModifier(0);
}

}  // namespace
