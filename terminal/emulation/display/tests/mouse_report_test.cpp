// The mouse report encoding and the screen cell that a report names.
#include <gtest/gtest.h>

#include <string>

#include "terminal/emulation/display/mouse_report.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// Checks the two steps behind a mouse report: encoding a button, modifiers and a cell as bytes,
// and finding the screen cell under a client point. The encoding runs as a named table that
// compares hexadecimal text. The cell lookup walks a list of points over one fixed geometry,
// changing just the scroll offsets, and must refuse points that lie on no screen row.
struct EncodingCase {
    const char* name;
    std::string report;
    std::string expected;  // hexadecimal bytes
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(MouseEncoding, Bytes) {
    EXPECT_EQ(HexBytes(GetParam().report), GetParam().expected);
}

// The fields are positional: Shift, Alt, Ctrl.
constexpr MouseModifiers kNone{};
constexpr MouseModifiers kShift{true, false, false};
constexpr MouseModifiers kCtrlShift{true, false, true};
constexpr MouseModifiers kAll{true, true, true};

// The functions take row before column, but the bytes carry column before row: row 4, column 9
// ends in 2a 25. Modifiers add up, so left with all three is 32 + 4 + 8 + 16 = 0x3c. Column 221
// gives 254 and column 222 gives 255, where larger values such as row 300 are held. The names
// become test names, so they may contain just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseEncoding,
    testing::Values(
        EncodingCase{"left_press_home", EncodeMousePress(1000, MOUSE_BUTTON_LEFT, kNone, 0, 0),
                     "1b 5b 4d 20 21 21"},
        EncodingCase{"release_home", EncodeMouseRelease(0, 0), "1b 5b 4d 23 21 21"},
        EncodingCase{"middle_press", EncodeMousePress(1000, MOUSE_BUTTON_MIDDLE, kNone, 4, 9),
                     "1b 5b 4d 21 2a 25"},
        EncodingCase{"ctrl_shift_right_press",
                     EncodeMousePress(1000, MOUSE_BUTTON_RIGHT, kCtrlShift, 0, 0),
                     "1b 5b 4d 36 21 21"},
        EncodingCase{"alt_ctrl_shift_left_press",
                     EncodeMousePress(1002, MOUSE_BUTTON_LEFT, kAll, 1, 2), "1b 5b 4d 3c 23 22"},
        EncodingCase{"x10_ignores_modifiers",
                     EncodeMousePress(9, MOUSE_BUTTON_RIGHT, kCtrlShift, 0, 0),
                     "1b 5b 4d 22 21 21"},
        EncodingCase{"motion_left", EncodeMouseMotion(MOUSE_BUTTON_LEFT, kNone, 2, 3),
                     "1b 5b 4d 40 24 23"},
        EncodingCase{"motion_right_shift", EncodeMouseMotion(MOUSE_BUTTON_RIGHT, kShift, 0, 0),
                     "1b 5b 4d 46 21 21"},
        EncodingCase{"last_column_that_fits", EncodeMouseRelease(0, 221), "1b 5b 4d 23 fe 21"},
        EncodingCase{"column_beyond_the_byte_holds_at_255", EncodeMouseRelease(300, 222),
                     "1b 5b 4d 23 ff ff"}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// A view of 24 x 80 cells of 8 x 16 pixels after a margin of 3.
MouseReportGeometry Geometry() {
    // The scroll offsets are left at their defaults here; each probe sets its own.
    MouseReportGeometry geometry;
    geometry.cellWidth = 8;
    geometry.cellHeight = 16;
    geometry.leftMargin = 3;
    geometry.rows = 24;
    geometry.columns = 80;
    return geometry;
}

TEST(MouseReportCell, ClientPointsToScreenCells) {
    struct Probe {
        const char* name;
        int firstColumn, scrollPosition, hiddenRows;
        int x, y;
        bool found;
        int row, column;
    };
    // Traced for inside_a_cell: x is 50, and (50 - 3) / 8 is column 5; y is 47, and 47 / 16 is row
    // 2. A scroll position of -10 turns window row 12 into screen row 2, but window row 5 into row
    // -5, which is refused. Points beside the text are clamped to the nearest column, while points
    // above or below the screen are not clamped.
    const Probe probes[] = {
        {"origin", 0, 0, 0, 3, 0, true, 0, 0},
        {"inside_a_cell", 0, 0, 0, 3 + 8 * 5 + 7, 16 * 2 + 15, true, 2, 5},
        {"left_margin_is_column_0", 0, 0, 0, 0, 20, true, 1, 0},
        {"right_of_the_text_is_the_last_column", 0, 0, 0, 2000, 0, true, 0, 79},
        {"below_the_screen", 0, 0, 0, 10, 24 * 16, false, 0, 0},
        {"above_the_window", 0, 0, 0, 10, -1, false, 0, 0},
        {"scrolled_back_onto_the_screen", 0, -10, 0, 10, 12 * 16, true, 2, 0},
        {"scrolled_back_on_the_scrollback", 0, -10, 0, 10, 5 * 16, false, 0, 0},
        {"hidden_rows_above_the_window", 0, 0, 3, 10, 0, true, 3, 0},
        {"scrolled_right", 5, 0, 0, 3, 0, true, 0, 5},
    };
    for (const Probe& p : probes) {
        MouseReportGeometry geometry = Geometry();
        geometry.firstColumn = p.firstColumn;
        geometry.scrollPosition = p.scrollPosition;
        geometry.hiddenRows = p.hiddenRows;
        int row = -1;
        int column = -1;
        EXPECT_EQ(MouseReportCell(geometry, p.x, p.y, row, column), p.found) << p.name;
        // A refused point names no cell, so its row and column are left unchecked.
        if (p.found) {
            EXPECT_EQ(row, p.row) << p.name;
            EXPECT_EQ(column, p.column) << p.name;
        }
    }
}

TEST(MouseReportCell, NoFontNoCell) {
    MouseReportGeometry geometry = Geometry();
    // Without a font a cell has no size and a point cannot be divided into cells, so the lookup
    // must fail for either dimension alone.
    geometry.cellHeight = 0;
    int row = 0;
    int column = 0;
    EXPECT_FALSE(MouseReportCell(geometry, 10, 10, row, column));
    // Starts afresh so that the width is the one zero in the second check.
    geometry = Geometry();
    geometry.cellWidth = 0;
    EXPECT_FALSE(MouseReportCell(geometry, 10, 10, row, column));
}

}  // namespace
