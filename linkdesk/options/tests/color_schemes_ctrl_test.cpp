// The colour-scheme record in the store, and the preview: its rows as drawn (two or eight,
// the selection's frame, the bold and underline switches), its blink on the message clock,
// its selection by clicks with the owner's notification, and the mask an edit applies to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/options/color_schemes_ctrl.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/color_scheme_samples.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/window/message_clock.h"
#include "platform/window/window_paint.h"
#include "profile/profile_store.h"

using namespace platform;
using namespace dialogtest;

namespace {

// A window that holds the preview and counts the preview's notifications.
class PreviewHost : public Wnd {
public:
    // The host must be visible: Win32 sends no WM_PAINT to the child of a hidden window. Tests
    // declare it before the preview, so the parent outlives its child.
    PreviewHost() {
        CreateEx(0, nullptr, u"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 400, 300},
                 nullptr, 0);
    }
    ~PreviewHost() override { DestroyWindow(); }
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // Returning true marks the message as handled, so the base class does not see it.
        if (message == WM_USER) {
            ++notifications;
            return true;
        }
        return Wnd::OnWndMsg(message, wParam, lParam, result);
    }
    int notifications = 0;
};

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() : previous_(SetDeviceContextFactory(RecordingContextFactory(log_))) {}
    ~PreviewTest() override { SetDeviceContextFactory(previous_); }

    // Paints the preview now: the lines drawn.
    std::vector<std::string> Painted(ColorSchemesCtrl& preview) {
        // Clearing drops what earlier paints left. UpdateWindow sends WM_PAINT at once instead of
        // leaving it to the message loop, so the log is complete when it returns.
        log_->lines.clear();
        InvalidateRect(preview.GetSafeHwnd(), nullptr, TRUE);
        UpdateWindow(preview.GetSafeHwnd());
        return std::move(log_->lines);
    }
    // The texts drawn, as "X,Y TEXT #COLOUR".
    static std::vector<std::string> Texts(const std::vector<std::string>& lines) {
        std::vector<std::string> texts;
        for (const std::string& line : lines) {
            if (line.rfind("text ", 0) == 0 && line.find("\" \"") == std::string::npos) {
                texts.push_back(line);
            }
        }
        return texts;
    }

    // Must stay declared before previous_: members are initialised in this order, and the
    // initialiser of previous_ hands log_ to the recording factory.
    std::shared_ptr<DrawingLog> log_ = std::make_shared<DrawingLog>();
    DeviceContextFactory previous_;
};

// A COLORREF keeps red in its lowest byte, so 0xEEEE04 becomes "#04EEEE". The buffer holds exactly
// the hash, six digits and the closing null.
std::string Hex(COLORREF color) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

// "NAME #TEXT" for each attribute name drawn, in order (twice for an overstruck bold).
std::vector<std::string> NamesDrawn(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        // The first quoted part is the text drawn and the last word its colour: text 14,27 "Bold"
        // font "vt100" 15 400 #220000 gives "Bold #220000". Lines that draw a single space are
        // left out. The check for "text " comes first because compare throws when open is npos.
        const std::size_t open = line.find('"');
        if (line.rfind("text ", 0) != 0 || line.compare(open, 3, "\" \"") == 0) {
            continue;
        }
        const std::size_t close = line.find('"', open + 1);
        names.push_back(line.substr(open + 1, close - open - 1) + " " +
                        line.substr(line.rfind(' ') + 1));
    }
    return names;
}

bool Has(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

TEST_F(PreviewTest, TwoRowsOrEightEachNameInItsColoursWithTheSwitchesItsDrawingTakes) {
    PreviewHost host;
    ProfileColorScheme simple(YUnicodeString(u"Simple"), DistinctScheme(false));
    ColorSchemesCtrl twoRows(simple, 0);
    ASSERT_TRUE(twoRows.Create(&host, RECT{10, 10, 250, 210}));
    // flags[0] is 0, which gives two rows. Bold appears twice because the overstrike switch,
    // flags[1], is on by default and draws the text again.
    EXPECT_EQ(NamesDrawn(Painted(twoRows)),
              (std::vector<std::string>{"Normal #110000", "Bold #220000", "Bold #220000"}));

    ColorScheme plain = DistinctScheme(true);
    plain.flags[1] = 0;  // no overstrike
    plain.flags[2] = 0;  // no underline
    ProfileColorScheme advanced(YUnicodeString(u"Advanced"), plain);
    ColorSchemesCtrl eightRows(advanced, 0);
    ASSERT_TRUE(eightRows.Create(&host, RECT{10, 10, 250, 210}));
    std::vector<std::string> lines = Painted(eightRows);
    EXPECT_EQ(
        NamesDrawn(lines),
        (std::vector<std::string>{"Normal #110000", "Bold #220000", "Underline #330000",
                                  "Bold Underline #440000", "Blink #550000", "Blink Bold #660000",
                                  "Blink Underline #770000", "Blink Bold Underline #880000"}));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("line ", 0) == 0; }),
              0);

    // With the switches on: "Underline" (row 2, 15-pixel lines 6 apart from y 6) gets its
    // line (a width-0 pen draws one pixel) two pixels above the row's bottom, and the bold
    // rows their second drawing.
    advanced.SetValue(DistinctScheme(true));
    // The preview was built on this record, so its next paint shows the new value.
    lines = Painted(eightRows);
    // Row 2 starts at y 6 + 2 * 21 = 48 and ends at 63, which puts the line at 61. It runs from x
    // 13 over 9 characters of 7 pixels to 76.
    EXPECT_TRUE(Has(lines, "line 13,61 76,61 pen solid 1 #330000"));
    EXPECT_TRUE(Has(lines, "text 14,27 \"Bold\" font \"vt100\" 15 400 #220000"));
}

TEST_F(PreviewTest, TheSelectedRowsAreFramedInTheNormalForeground) {
    PreviewHost host;
    ProfileColorScheme scheme(YUnicodeString(u"Simple"), DistinctScheme(false));
    ColorSchemesCtrl preview(scheme, 0);
    ASSERT_TRUE(preview.Create(&host, RECT{10, 10, 250, 210}));
    // Row 0 "Normal": 6 characters of 7 pixels and a space each side, widened by 2.
    EXPECT_TRUE(Has(Painted(preview), "fill 4,4-64,23 #110000"));
    // Selecting this way replaces the selection, so row 0 loses its frame. "Bold" with its two
    // spaces spans x 6 to 6 + 6 * 7 = 48 and y 27 to 42, widened by 2 to 4,25-50,44.
    preview.SelectAttribute(1);
    const std::vector<std::string> lines = Painted(preview);
    EXPECT_FALSE(Has(lines, "fill 4,4-64,23 #110000"));
    EXPECT_TRUE(Has(lines, "fill 4,25-50,44 #110000"));
}

TEST_F(PreviewTest, BlinkingRowsTakeTheirBackgroundOnOddTicksOnlyWhileBlinkIsOn) {
    // Declared first, so that it is in force when the preview starts its blink timer and outlives
    // the preview.
    VirtualClock clock;
    PreviewHost host;
    ProfileColorScheme scheme(YUnicodeString(u"Blinking"), DistinctScheme(true));
    ColorSchemesCtrl preview(scheme, 0);  // the default period
    ASSERT_TRUE(preview.Create(&host, RECT{10, 10, 250, 210}));
    EXPECT_EQ(preview.GetBlinkInterval(), ColorSchemesCtrl::kDefaultBlinkInterval);
    // Gets the first paint out of the way, so that the ticks log only what the blink draws.
    Painted(preview);
    auto tick = [&] {
        log_->lines.clear();
        clock.Advance(ColorSchemesCtrl::kDefaultBlinkInterval);
        PumpUntilIdle();
        return NamesDrawn(std::move(log_->lines));
    };
    const std::vector<std::string> odd = tick();
    // The second bold drawings shift the indexes: Normal is 0, Bold 1 and 2, Underline 3, Bold
    // Underline 4 and 5, Blink 6, and Blink Bold Underline ends at 11. Asserted, since indexing a
    // shorter vector is undefined.
    ASSERT_EQ(odd.size(), 12u);  // the four bold rows are drawn twice
    EXPECT_EQ(odd[0], "Normal #110000");
    EXPECT_EQ(odd[5], "Bold Underline #440000");
    EXPECT_EQ(odd[6], "Blink " + Hex(0xEEEE04));
    EXPECT_EQ(odd[11], "Blink Bold Underline " + Hex(0xEEEE07));
    EXPECT_EQ(tick()[6], "Blink #550000");
    EXPECT_EQ(preview.GetBlinkPhase(), 2);

    // With the blink switch, flags[3], off, the ticks draw nothing but still advance the phase,
    // here from 2 to 4.
    ColorScheme still = scheme.GetValue();
    still.flags[3] = 0;
    scheme.SetValue(still);
    EXPECT_TRUE(tick().empty());
    EXPECT_TRUE(tick().empty());
    EXPECT_EQ(preview.GetBlinkPhase(), 4);
    EXPECT_EQ(NamesDrawn(Painted(preview))[6], "Blink #550000");
}

TEST_F(PreviewTest, AClickSelectsItsRowCtrlClickTogglesAndTheOwnerHearsOfEachChange) {
    PreviewHost host;
    ProfileColorScheme scheme(YUnicodeString(u"Simple"), DistinctScheme(true));
    ColorSchemesCtrl preview(scheme, 0);
    ASSERT_TRUE(preview.Create(&host, RECT{10, 10, 250, 210}));
    Painted(preview);
    const HWND window = preview.GetSafeHwnd();
    auto click = [&](int row, bool control) {
        if (control) {
            InjectKeyInput(GetCurrentThreadId(), VK_CONTROL, true);
        }
        // Row n starts at y 6 + 21 * n, so the click lands 4 pixels inside it, and x 20 is within
        // even the shortest row, "Bold", which ends at 48.
        InjectMouseInput(window, WM_LBUTTONDOWN, 20, 10 + 21 * row);
        InjectMouseInput(window, WM_LBUTTONUP, 20, 10 + 21 * row);
        if (control) {
            InjectKeyInput(GetCurrentThreadId(), VK_CONTROL, false);
        }
        PumpUntilIdle();
    };
    // Bit n stands for row n, and each step starts from the selection the one before left: 0x08
    // for row 3, plus 0x20 for row 5 is 0x28, plus 0x01 for row 0 is 0x29.
    const struct {
        int row;
        bool control;
        unsigned selection;
    } steps[] = {
        {3, false, 0x08}, {5, true, 0x28}, {0, true, 0x29},
        {5, false, 0x20}, {5, true, 0x00},  // the only row taken out: nothing selected
    };
    int expectedNotifications = 0;
    for (const auto& step : steps) {
        click(step.row, step.control);
        EXPECT_EQ(preview.GetSelectionMask(), step.selection) << step.row;
        EXPECT_EQ(host.notifications, ++expectedNotifications);
    }
    // Below the last row nothing is hit and nobody is told.
    click(9, false);
    // The click was at y 10 + 21 * 9 = 199, while the eighth row ends at 6 + 7 * 21 + 15 = 168.
    EXPECT_EQ(host.notifications, expectedNotifications);
}

TEST_F(PreviewTest, AnEditAppliesToTheSelectionOrWithTwoRowsToTheirFourAttributesEach) {
    PreviewHost host;
    ProfileColorScheme scheme(YUnicodeString(u"Simple"), DistinctScheme(false));
    ColorSchemesCtrl preview(scheme, 0);
    ASSERT_TRUE(preview.Create(&host, RECT{10, 10, 250, 210}));
    // With two rows, row 0 stands for the four attributes without bold, the even bits 0x01 + 0x04
    // + 0x10 + 0x40 = 0x55, and row 1 for the bold ones, 0xAA. With eight rows the selection is
    // the mask itself.
    const struct {
        int rows;
        std::vector<int> selected;
        unsigned mask;
    } cases[] = {
        {2, {0}, 0x55}, {2, {1}, 0xAA}, {2, {0, 1}, 0xFF}, {8, {0}, 0x01}, {8, {3, 6}, 0x48},
    };
    for (const auto& entry : cases) {
        preview.SetAttributeCount(entry.rows);
        // Setting the count selects row 0 alone again, even when the count stays the same, as in
        // the third case, which follows a selection of row 1.
        EXPECT_EQ(preview.GetSelectionMask(), 1u);
        preview.SelectAttribute(entry.selected[0]);
        // SelectAttribute picks one row alone, so the second is added by a Ctrl click. The button
        // press is enough to select; no release is sent.
        if (entry.selected.size() > 1) {
            Painted(preview);
            InjectKeyInput(GetCurrentThreadId(), VK_CONTROL, true);
            InjectMouseInput(preview.GetSafeHwnd(), WM_LBUTTONDOWN, 20,
                             10 + 21 * entry.selected[1]);
            InjectKeyInput(GetCurrentThreadId(), VK_CONTROL, false);
            PumpUntilIdle();
        }
        EXPECT_EQ(preview.GetEffectiveMask(), entry.mask) << entry.rows;
    }
}

class ColorSchemeRecordTest : public FixtureConfigTest {};

TEST_F(ColorSchemeRecordTest,
       AStoredSchemeIsItsSixtyEightBytesSwitchesFirstThenLittleEndianColours) {
    ColorScheme scheme = DistinctScheme(true);
    scheme.flags[1] = 0;
    // Three unlike bytes, so that the stored order 11 22 33 00 shows which end comes first.
    scheme.foreground[0] = 0x00332211;
    {
        ProfileColorSchemeList schemes;
        schemes.Load();
        schemes.Checkpoint();
        ASSERT_TRUE(schemes.Add(ProfileColorScheme(YUnicodeString(u"Ocean"), scheme), nullptr));
        ASSERT_TRUE(schemes.Save(nullptr, false));
    }
    const std::string stored = Stored("Color Schemes.ini");
    // The length 0x44 is 68: 4 switch bytes and twice 8 colours of 4 bytes. The second switch is
    // the 00 set above.
    EXPECT_NE(stored.find("B:\"Ocean\"=00000044\r\n"
                          " 01 00 01 01 11 22 33 00 22 00 00 00 33 00 00 00 44 00 00 00"),
              std::string::npos);
    EXPECT_NE(stored.find(" 00 ee ee 00 01 ee ee 00"), std::string::npos);

    ProfileColorSchemeList loaded;
    loaded.Load();
    // A fresh list has read the scheme back from the store, and the name is found whatever its
    // case.
    EXPECT_TRUE(loaded.Find(u"ocean").GetValue() == scheme);
    ColorScheme oneSwitch = scheme;
    // One differing switch, with all colours alike, is enough to make two schemes unequal.
    oneSwitch.flags[3] = 0;
    EXPECT_TRUE(oneSwitch != scheme);
    EXPECT_TRUE(scheme == scheme);
}

}  // namespace
