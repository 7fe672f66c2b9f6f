// The decisions over mouse messages: which go to the host and which local action the
// others become.
#include <gtest/gtest.h>

#include "platform/window/window_messages.h"
#include "terminal/emulation/display/mouse_actions.h"
#include "terminal/emulation/display/mouse_report.h"

namespace {

// Checks the functions that decide what a mouse button message becomes, without a handler, view or
// session: plain press structs go in and an action comes out. The left button is covered by a
// table whose rows start from a default press and alter single fields, and one parameterized test
// runs the rows. That test also checks the flags, because the left decision takes the press by
// reference and may change it. The right button and the releases have short tests of their own.
constexpr platform::UINT kDecideLeft = static_cast<platform::UINT>(platform::MK_LBUTTON);
constexpr platform::UINT kDecideShift = static_cast<platform::UINT>(platform::MK_SHIFT);
constexpr platform::UINT kDecideCtrl = static_cast<platform::UINT>(platform::MK_CONTROL);

struct LeftPressCase {
    const char* name;
    LeftPress press;
    LeftPressAction expected;
    platform::UINT flagsAfter;  // Shift dropped when it forced a local action
};

void PrintTo(const LeftPressCase& c, std::ostream* os) {
    *os << c.name;
}

// Starts with a selection present, so a Shift click row extends by default and the row without a
// selection has to clear the field itself.
LeftPress Press(platform::UINT flags, int mode) {
    LeftPress press;
    press.flags = flags;
    press.mode = mode;
    press.hasSelection = true;
    return press;
}

// Changes its own copy and returns it, which lets a table row set a further field inside its
// initializer. A lambda passed here must capture nothing, since it has to convert to a plain
// function pointer.
LeftPress With(LeftPress press, void (*change)(LeftPress&)) {
    change(press);
    return press;
}

class LeftPressDecision : public testing::TestWithParam<LeftPressCase> {};

TEST_P(LeftPressDecision, Action) {
    // A local copy is needed because the parameter is const and the decision may rewrite the
    // flags.
    LeftPress press = GetParam().press;
    EXPECT_EQ(DecideLeftPress(press), GetParam().expected);
    EXPECT_EQ(press.flags, GetParam().flagsAfter);
}

const LeftPressCase kLeftPressCases[] = {
    {"plain click selects a stream", Press(kDecideLeft, MOUSE_MODE_OFF),
     LeftPressAction::kSelectStream, kDecideLeft},
    {"Alt selects a block",
     With(Press(kDecideLeft, MOUSE_MODE_OFF), [](LeftPress& p) { p.altDown = true; }),
     LeftPressAction::kSelectBlock, kDecideLeft},
    {"Ctrl click does nothing locally", Press(kDecideLeft | kDecideCtrl, MOUSE_MODE_OFF),
     LeftPressAction::kNothing, kDecideLeft | kDecideCtrl},
    {"Shift click extends", Press(kDecideLeft | kDecideShift, MOUSE_MODE_OFF),
     LeftPressAction::kExtendSelection, kDecideLeft | kDecideShift},
    {"Shift click without a selection does nothing",
     With(Press(kDecideLeft | kDecideShift, MOUSE_MODE_OFF),
          [](LeftPress& p) { p.hasSelection = false; }),
     LeftPressAction::kNothing, kDecideLeft | kDecideShift},
    {"/NOSELECT selects nothing",
     With(Press(kDecideLeft, MOUSE_MODE_OFF), [](LeftPress& p) { p.noSelect = true; }),
     LeftPressAction::kNothing, kDecideLeft},
    {"reporting sends the press", Press(kDecideLeft, MOUSE_MODE_NORMAL), LeftPressAction::kReport,
     kDecideLeft},
    {"Shift is reported in mode 1000", Press(kDecideLeft | kDecideShift, MOUSE_MODE_NORMAL),
     LeftPressAction::kReport, kDecideLeft | kDecideShift},
    {"Shift forces local in mode 1000 with the option",
     With(Press(kDecideLeft | kDecideShift, MOUSE_MODE_NORMAL),
          [](LeftPress& p) { p.shiftForcesLocal = true; }),
     LeftPressAction::kSelectStream, kDecideLeft},
    {"Shift forces local in mode 9", Press(kDecideLeft | kDecideShift, MOUSE_MODE_X10),
     LeftPressAction::kSelectStream, kDecideLeft},
    {"third click selects a line",
     With(Press(kDecideLeft, MOUSE_MODE_OFF), [](LeftPress& p) { p.tripleClick = true; }),
     LeftPressAction::kSelectLine, kDecideLeft},
    {"the host gets its own third click",
     With(Press(kDecideLeft, MOUSE_MODE_NORMAL), [](LeftPress& p) { p.tripleClick = true; }),
     LeftPressAction::kReport, kDecideLeft},
};

INSTANTIATE_TEST_SUITE_P(Cases, LeftPressDecision, testing::ValuesIn(kLeftPressCases));

TEST(RightPressDecision, ReportsThenAsksOnceThenPastesOrOpensTheMenu) {
    RightPress press;
    press.mode = MOUSE_MODE_NORMAL;
    // Reporting wins before any local setting is looked at.
    EXPECT_EQ(DecideRightPress(press), RightPressAction::kReport);
    press.mode = MOUSE_MODE_OFF;
    press.selecting = true;
    // A right press in the middle of a selection is swallowed, ahead of the popup, paste and menu
    // choices.
    EXPECT_EQ(DecideRightPress(press), RightPressAction::kNothing);
    press.selecting = false;
    press.popupShown = false;
    // Pasting is already switched on here, which shows that the question comes before the paste
    // until the popup has been shown.
    press.pasteOnRightButton = true;
    EXPECT_EQ(DecideRightPress(press), RightPressAction::kAskOnce);
    press.popupShown = true;
    EXPECT_EQ(DecideRightPress(press), RightPressAction::kPaste);
    press.pasteOnRightButton = false;
    EXPECT_EQ(DecideRightPress(press), RightPressAction::kContextMenu);
}

TEST(ReleaseDecision, OnlyModesThatReportReleases) {
    EXPECT_FALSE(ReportsRelease(kDecideLeft, MOUSE_MODE_OFF, false));
    EXPECT_FALSE(ReportsRelease(kDecideLeft, MOUSE_MODE_X10, false));
    EXPECT_TRUE(ReportsRelease(kDecideLeft, MOUSE_MODE_NORMAL, false));
    EXPECT_TRUE(ReportsRelease(kDecideLeft, MOUSE_MODE_MOTION_LAST, false));
    // With the last argument true, Shift keeps the release local even in a mode that reports
    // releases, matching a press that Shift kept from the host.
    EXPECT_FALSE(ReportsRelease(kDecideLeft | kDecideShift, MOUSE_MODE_NORMAL, true));
}

}  // namespace
