// Mouse reports to the host in the X10-style ("normal") tracking form: ESC [ M, then the
// button byte Cb, the column + 33 and the row + 33.
//
// A coordinate byte never wraps: beyond column or row 222 it stays at 255, the largest
// value the form can carry. The cell of a point is a cell of the screen: points on the
// scrollback, above or below the screen give no cell, and so no report.
#pragma once

#include <string>

// Mouse reporting modes as the interpreter keeps them.
constexpr int MOUSE_MODE_OFF = 0;
constexpr int MOUSE_MODE_X10 = 9;              // presses only, no modifiers
constexpr int MOUSE_MODE_NORMAL = 1000;        // presses and releases
constexpr int MOUSE_MODE_MOTION_FIRST = 1001;  // 1001-1003: also motion with a button held
constexpr int MOUSE_MODE_MOTION_LAST = 1003;

constexpr int MOUSE_BUTTON_LEFT = 0;
constexpr int MOUSE_BUTTON_MIDDLE = 1;
constexpr int MOUSE_BUTTON_RIGHT = 2;

// Held keys that a report carries (not in mode 9).
struct MouseModifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

// Where the view stands: its metrics and how far it is scrolled.
struct MouseReportGeometry {
    int cellWidth = 0;  // of a normal-size line
    int cellHeight = 0;
    int leftMargin = 0;
    int firstColumn = 0;     // horizontal scroll
    int scrollPosition = 0;  // first visible row: 0 or negative into the scrollback
    int hiddenRows = 0;      // screen rows above the window that it cannot show
    int rows = 0;
    int columns = 0;
};

bool IsMotionMouseMode(int mode);

// The screen cell under a client point: false without a font or for a point that is not on
// one of the screen's rows. Columns left of the text (the margin) give column 0, columns
// past the last one the last column.
bool MouseReportCell(const MouseReportGeometry& geometry, int x, int y, int& row, int& column);

// The six bytes of a press, a release and a motion report at a cell.
std::string EncodeMousePress(int mode, int button, MouseModifiers modifiers, int row, int column);
std::string EncodeMouseRelease(int row, int column);
std::string EncodeMouseMotion(int button, MouseModifiers modifiers, int row, int column);
