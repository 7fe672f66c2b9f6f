// The colour-scheme editor on a scheme of its own: the two-row mode's edits of four
// attributes at a time, a mixed selection, a colour chosen that changes nothing or a chooser
// cancelled, the "Windows" scheme, the advanced switch, the colour buttons' drawing per
// action, the nearest colour of a shallow display, and the new scheme's name prompt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/color_scheme_samples.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "platform/drawing/display_colors.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/framework/dialog_controls.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Runs the colour-scheme editor and the new-scheme prompt as real modal dialogs and checks their
// controls and the values they leave. Edit opens the editor under a DialogDriver and calls the
// test's lambda from inside the modal loop; the lambda acts through Choose, ClickRow and the
// driver's helpers, and Edit hands back the edited scheme after OK. Colours pass to and from the
// chooser as decimal text, which Decimal makes from a COLORREF with red in the lowest byte, so 255
// is pure red. driver_ is set only while Edit runs, so Choose works only inside such a lambda.
std::u16string Decimal(COLORREF color) {
    const std::string digits = std::to_string(color);
    return std::u16string(digits.begin(), digits.end());
}

// Holds what the tests share: the global configuration, the driver of the open dialog, and the log
// that windows' drawing goes to. log_ is created with the object, so it exists before SetUp hands
// it to the factory.
class ColorSchemesDialogTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        config_ = GetGlobalConfig();
        previous_ = SetDeviceContextFactory(RecordingContextFactory(log_));
    }
    // Undoes SetUp in reverse, giving up the configuration pointer before the base tears down. The
    // colour depth is reset here so that a test that lowered it cannot affect the next one, even
    // when it fails.
    void TearDown() override {
        SetDeviceContextFactory(previous_);
        SetDisplayColorDepth(32);
        config_ = nullptr;
        FixtureConfigTest::TearDown();
    }

    // Runs the editor on the scheme; `inside` acts while it is open, then OK ends it.
    ProfileColorScheme Edit(const char16_t* name, const ColorScheme& scheme,
                            const std::function<void(ColorSchemesDialog&, HWND)>& inside) {
        ColorSchemesDialog dialog(ProfileColorScheme(YUnicodeString(name), scheme), config_.Get(),
                                  0);
        // The driver must exist before DoModal, which asks it for the answer, and it restores the
        // earlier responder when Edit returns.
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            inside(dialog, window);
            return IDOK;
        });
        driver_ = &driver;
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The pointer refers to a local of this function and must not outlive it.
        driver_ = nullptr;
        return dialog.editedScheme;
    }
    // The colour chooser's answer for the next click of a colour button.
    void Choose(HWND dialog, UINT button, std::u16string reply, int answer = IDOK) {
        // The answer is set before the click, because the chooser opens and is answered while the
        // click is being handled. Both fields are set each time, so a cancel does not carry over
        // to the next call.
        driver_->commonReply = std::move(reply);
        driver_->commonAnswer = answer;
        Click(Item(dialog, button));
    }
    // A click on a row of the preview (rows are 21 pixels apart from 6).
    static void ClickRow(ColorSchemesDialog& dialog, int row, bool control) {
        UpdateWindow(dialog.GetPreview().GetSafeHwnd());
        if (control) {
            // Control goes down before the mouse input and up after it, all queued in that order
            // before the pump. Left down, it would turn later clicks into control-clicks.
            InjectKeyInput(GetCurrentThreadId(), VK_CONTROL, true);
        }
        // The point lies 4 pixels below the top of the row: row 1 starts at 6 + 21 = 27 and is
        // clicked at 10 + 21 = 31.
        InjectMouseInput(dialog.GetPreview().GetSafeHwnd(), WM_LBUTTONDOWN, 20, 10 + 21 * row);
        InjectMouseInput(dialog.GetPreview().GetSafeHwnd(), WM_LBUTTONUP, 20, 10 + 21 * row);
        if (control) {
            InjectKeyInput(GetCurrentThreadId(), VK_CONTROL, false);
        }
        PumpAsDialog();
    }

    YUnknownPointer<GlobalConfig> config_;
    DialogDriver* driver_ = nullptr;
    std::shared_ptr<DrawingLog> log_ = std::make_shared<DrawingLog>();
    DeviceContextFactory previous_;
};

TEST_F(ColorSchemesDialogTest, InTwoRowModeNormalEditsTheFourPlainAttributesAndBoldTheFourBold) {
    std::vector<std::u16string> starts;
    const ProfileColorScheme edited =
        Edit(u"Simple", DistinctScheme(false), [&](ColorSchemesDialog& dialog, HWND window) {
            EXPECT_EQ(TextOf(window), u"Color Scheme: Simple");
            const HWND list = Item(window, ColorSchemesDialog::kAttributeListId);
            EXPECT_EQ(ComboEntries(list), (std::vector<std::u16string>{u"Normal", u"Bold"}));
            EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
            Choose(window, ColorSchemesDialog::kForegroundId, u"255");
            ChooseEntry(list, 1);
            // The mask has one bit per row, so 2 is row 1, Bold, alone.
            EXPECT_EQ(dialog.GetPreview().GetSelectionMask(), 2u);
            Choose(window, ColorSchemesDialog::kBackgroundId, u"65280");
            // Copied out because the driver and its list are gone when Edit returns.
            starts = driver_->commonDialogs;
        });
    const ColorScheme& scheme = edited.GetValue();
    for (unsigned i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Bit 0 of the attribute's index means bold, so Normal covers 0, 2, 4 and 6 and Bold
        // covers 1, 3, 5 and 7. Attribute 3 keeps its own foreground 0x44 and gets the background
        // 65280, which is 0x00FF00; attribute 2 gets the foreground 255 and keeps its background
        // 0xEEEE02.
        const bool bold = (i & 1) != 0;
        EXPECT_EQ(scheme.foreground[i], bold ? 0x11 * (i + 1) : 0x0000FFu);
        EXPECT_EQ(scheme.background[i], bold ? 0x00FF00u : 0xEEEE00 + i);
    }
    // Each chooser started from the listed attribute's own colour of that kind.
    ASSERT_EQ(starts.size(), 2u);
    // The start colour is the first line of the chooser's text. Bold begins from 0xEEEE01, the
    // background of attribute 1, the first of its four.
    EXPECT_EQ(starts[0].substr(0, starts[0].find(u'\n')), Decimal(0x11));
    EXPECT_EQ(starts[1].substr(0, starts[1].find(u'\n')), Decimal(0xEEEE01));
    EXPECT_TRUE(edited.IsModified());
}

TEST_F(ColorSchemesDialogTest, AMixedSelectionShowsGreyClearsTheListAndTakesEvenGrey) {
    const ProfileColorScheme edited =
        Edit(u"Simple", DistinctScheme(false), [&](ColorSchemesDialog& dialog, HWND window) {
            // Normal is selected from the start; the control-click adds Bold to it instead of
            // replacing it.
            ClickRow(dialog, 1, true);  // Normal and Bold
            // -1 means that no entry is selected, as the list cannot show two.
            EXPECT_EQ(SendMessageW(Item(window, ColorSchemesDialog::kAttributeListId), CB_GETCURSEL,
                                   0, 0),
                      -1);
            EXPECT_EQ(dialog.ShownColor(true), ColorSchemesDialog::kMixedColor);
            // Light grey itself is taken: it is what the user chose, not a cancel.
            Choose(window, ColorSchemesDialog::kForegroundId,
                   Decimal(ColorSchemesDialog::kMixedColor));
            EXPECT_EQ(driver_->commonDialogs[0].substr(0, driver_->commonDialogs[0].find(u'\n')),
                      Decimal(ColorSchemesDialog::kMixedColor));
            // One row again: the list follows.
            ClickRow(dialog, 1, false);
            EXPECT_EQ(SendMessageW(Item(window, ColorSchemesDialog::kAttributeListId), CB_GETCURSEL,
                                   0, 0),
                      1);
        });
    // Two selected rows of four attributes each make all eight foregrounds take the colour.
    for (COLORREF color : edited.GetValue().foreground) {
        EXPECT_EQ(color, ColorSchemesDialog::kMixedColor);
    }
}

TEST_F(ColorSchemesDialogTest, TheColourItHasAlreadyOrACancelledChooserLeavesTheSchemeUnmodified) {
    const ColorScheme uniform(0x112233, 0xFFFFFF);
    const ProfileColorScheme edited =
        Edit(u"Plain", uniform, [&](ColorSchemesDialog&, HWND window) {
            // Accepting the colour the scheme already has must not count as a change. The second
            // reply, 0, differs from the white background, so only the cancel keeps it out.
            Choose(window, ColorSchemesDialog::kForegroundId, Decimal(0x112233));
            Choose(window, ColorSchemesDialog::kBackgroundId, u"0", IDCANCEL);
        });
    EXPECT_FALSE(edited.IsModified());
}

TEST_F(ColorSchemesDialogTest, TheChoosersCustomColoursAreTheGlobalOnes) {
    // Sets the point that IsModified compares with, so the last check sees only what the choosers
    // changed.
    config_->Checkpoint();
    Edit(u"Plain", ColorScheme(0x112233, 0xFFFFFF), [&](ColorSchemesDialog&, HWND window) {
        // The first line is the chosen colour and the rest are custom colours. 16777215 is white
        // (0xFFFFFF); 4660 stands third among the custom ones and is expected at index 0 of the
        // stored set.
        Choose(window, ColorSchemesDialog::kForegroundId,
               u"255\n16777215\n16777215\n4660\n16777215");
        // Kept even when the chooser is cancelled afterwards.
        Choose(window, ColorSchemesDialog::kBackgroundId, u"", IDCANCEL);
    });
    EXPECT_EQ(config_->Get(opt::global::CustomColorSet).colors[0], 4660u);
    EXPECT_TRUE(config_->IsModified());
}

TEST_F(ColorSchemesDialogTest, TheWindowsSchemesColoursAreNotEditedButItsSwitchesAre) {
    // The name is what locks the colours: the same two colours under the name "Plain" can be
    // edited, as the shallow-display test does.
    const ProfileColorScheme edited =
        Edit(u"Windows", ColorScheme(0, 0xFFFFFF), [&](ColorSchemesDialog&, HWND window) {
            EXPECT_FALSE(IsWindowEnabled(Item(window, ColorSchemesDialog::kForegroundId)));
            EXPECT_FALSE(IsWindowEnabled(Item(window, ColorSchemesDialog::kBackgroundId)));
            EXPECT_TRUE(IsChecked(Item(window, ColorSchemesDialog::kEnableBlinkId)));
            Click(Item(window, ColorSchemesDialog::kEnableBlinkId));
        });
    // The blink switch was on, so one click leaves its flag at 0, while the foreground stays as
    // passed in.
    EXPECT_EQ(edited.GetValue().flags[3], 0);
    EXPECT_EQ(edited.GetValue().foreground[0], 0u);
}

TEST_F(ColorSchemesDialogTest, AdvancedOffAndOnAgainShowsEightRowsWithOnlyNormalSelected) {
    const ProfileColorScheme edited =
        Edit(u"Many", DistinctScheme(true), [&](ColorSchemesDialog& dialog, HWND window) {
            const HWND list = Item(window, ColorSchemesDialog::kAttributeListId);
            EXPECT_EQ(ComboEntries(list).size(), 8u);
            // Moves the selection away from Normal, so that the later checks for entry 0 and mask
            // 1 show a real reset; a selection kept at entry 5 would give mask 32.
            ChooseEntry(list, 5);
            Click(Item(window, ColorSchemesDialog::kAdvancedId));
            EXPECT_EQ(ComboEntries(list), (std::vector<std::u16string>{u"Normal", u"Bold"}));
            EXPECT_EQ(dialog.GetPreview().GetAttributeCount(), 2);
            Click(Item(window, ColorSchemesDialog::kAdvancedId));
            EXPECT_EQ(ComboEntries(list).size(), 8u);
            EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(dialog.GetPreview().GetAttributeCount(), 8);
            EXPECT_EQ(dialog.GetPreview().GetSelectionMask(), 1u);
        });
    EXPECT_EQ(edited.GetValue().flags[0], 1);
    // Switching off and on again restores the starting value, which does not count as a
    // modification.
    EXPECT_FALSE(edited.IsModified());
}

TEST_F(ColorSchemesDialogTest, AColourButtonFillsItsFaceOnlyWhenItIsDrawnWholeOrPushed) {
    Edit(u"Simple", DistinctScheme(false), [&](ColorSchemesDialog&, HWND window) {
        const HWND button = Item(window, ColorSchemesDialog::kForegroundId);
        // Sends the owner a draw request with a chosen action and state and returns only the lines
        // it caused: the log is emptied just before the message and moved out after it.
        auto draw = [&](UINT action, UINT state) {
            HDC dc = GetDC(button);
            RECT client{};
            GetClientRect(button, &client);
            DRAWITEMSTRUCT item{
                ODT_BUTTON, ColorSchemesDialog::kForegroundId, 0, action, state, button, dc, client,
                0};
            log_->lines.clear();
            SendMessageW(window, WM_DRAWITEM, ColorSchemesDialog::kForegroundId,
                         reinterpret_cast<LPARAM>(&item));
            ReleaseDC(button, dc);
            return std::move(log_->lines);
        };
        // Counts the fills in one colour, leaving out edges filled in others. The button shows
        // attribute 0's foreground 0x11, whose low byte is red, so the log has it as #110000.
        auto filledWith = [](const std::vector<std::string>& lines, const std::string& color) {
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.rfind("fill ", 0) == 0 && line.find(color) != std::string::npos;
            });
        };
        const std::vector<std::string> entire = draw(ODA_DRAWENTIRE, 0);
        EXPECT_EQ(filledWith(entire, "#110000"), 1);
        const std::vector<std::string> pushed = draw(ODA_SELECT, ODS_SELECTED | ODS_FOCUS);
        EXPECT_EQ(filledWith(pushed, "#110000"), 1);
        EXPECT_NE(pushed, entire);  // sunken, and the focus rectangle
        // A change of focus alone draws something but leaves the face as it is.
        const std::vector<std::string> focus = draw(ODA_FOCUS, ODS_FOCUS);
        EXPECT_EQ(filledWith(focus, "#110000"), 0);
        EXPECT_FALSE(focus.empty());
        // Losing the focus draws nothing, and neither does 0x8, which is none of the three actions
        // 1, 2 and 4.
        EXPECT_TRUE(draw(ODA_FOCUS, 0).empty());
        EXPECT_TRUE(draw(0x8, 0).empty());
    });
}

TEST_F(ColorSchemesDialogTest, AChosenColourBecomesTheNearestTheDisplayShows) {
    // Has to come before the colour is chosen; TearDown sets the depth back to 32.
    SetDisplayColorDepth(16);
    const ProfileColorScheme edited =
        Edit(u"Plain", ColorScheme(0, 0xFFFFFF), [&](ColorSchemesDialog&, HWND window) {
            Choose(window, ColorSchemesDialog::kForegroundId, Decimal(0x123456));
        });
    // The result fits 5 bits for red, 6 for green and 5 for blue. Red 0x56 keeps its top five
    // bits, 10, which widen to 80 + 2 = 0x52; green 0x34 survives unchanged; blue 0x12 keeps 2,
    // which widens to 0x10. In COLORREF order that is 0x103452.
    EXPECT_EQ(edited.GetValue().foreground[0], 0x103452u);
}

TEST_F(ColorSchemesDialogTest, TheNewSchemesNameComesBackAsTyped) {
    // Each round makes a new dialog and driver, so the cancelled round starts from an empty name.
    for (const int answer : {IDOK, IDCANCEL}) {
        NewColorSchemeDialog dialog(nullptr);
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            EXPECT_EQ(TextOf(window), u"New Color Scheme");
            SetText(Item(window, NewColorSchemeDialog::kNameId), u" Deep \"Sea\"");
            return answer;
        });
        EXPECT_EQ(dialog.DoModal(), answer);
        // The leading space and the quotes must survive OK, so the name is neither trimmed nor
        // escaped. After a cancel it stays empty although text was typed.
        EXPECT_EQ(dialog.name, YUnicodeString(answer == IDOK ? u" Deep \"Sea\"" : u""));
    }
}

}  // namespace
