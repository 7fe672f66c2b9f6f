// The mouse report encoding and the cell a report names.
#include "terminal/emulation/display/mouse_report.h"

#include <algorithm>

#include "terminal/emulation/display/term_view_roles.h"

namespace {

// Finds the screen cell under a client point and builds the byte strings that report mouse events
// there. MouseReportCell yields a zero-based row and column; the encoders merge button, motion and
// modifier bits into one code, and Report adds the offsets and puts the column before the row. The
// encoders take the cell as given, so call them only after MouseReportCell has returned true.
constexpr int kCbShift = 4;
constexpr int kCbAlt = 8;
constexpr int kCbCtrl = 16;
constexpr int kCbMotion = 32;
constexpr int kByteOffset = 32;
constexpr int kReleaseCb = 3;

int ModifierBits(MouseModifiers modifiers) {
    return (modifiers.shift ? kCbShift : 0) | (modifiers.alt ? kCbAlt : 0) |
           (modifiers.ctrl ? kCbCtrl : 0);
}

// A 1-based coordinate plus the offset, held at the largest byte.
char CoordinateByte(int zeroBased) {
    // Clamping is done on the int, before the cast could wrap 256 to 0; a negative coordinate
    // becomes 33, the first cell.
    return static_cast<char>(std::clamp(zeroBased + 1 + kByteOffset, 1 + kByteOffset, 255));
}

std::string Report(int cb, int row, int column) {
    std::string bytes = "\x1b[M";
    bytes += static_cast<char>(cb + kByteOffset);
    bytes += CoordinateByte(column);
    bytes += CoordinateByte(row);
    return bytes;
}

}  // namespace

bool IsMotionMouseMode(int mode) {
    return mode >= MOUSE_MODE_MOTION_FIRST && mode <= MOUSE_MODE_MOTION_LAST;
}

bool MouseReportCell(const MouseReportGeometry& geometry, int x, int y, int& row, int& column) {
    if (geometry.cellWidth <= 0 || geometry.cellHeight <= 0 || geometry.columns <= 0) {
        return false;
    }
    // With cells 16 high, y = 40 is visible row 2; scrolled to -5 with no hidden rows it becomes
    // -3, a scrollback row, and is refused. The row is written even then, the column is not.
    row = FloorDivide(y, geometry.cellHeight) + geometry.scrollPosition + geometry.hiddenRows;
    if (row < 0 || row >= geometry.rows) {
        return false;
    }
    column = FloorDivide(x - geometry.leftMargin, geometry.cellWidth) + geometry.firstColumn;
    column = std::clamp(column, 0, geometry.columns - 1);
    return true;
}

std::string EncodeMousePress(int mode, int button, MouseModifiers modifiers, int row, int column) {
    const int cb = mode == MOUSE_MODE_X10 ? button : button | ModifierBits(modifiers);
    return Report(cb, row, column);
}

std::string EncodeMouseRelease(int row, int column) {
    // Code 3 stands for any button, so a release does not tell which one went up.
    return Report(kReleaseCb, row, column);
}

std::string EncodeMouseMotion(int button, MouseModifiers modifiers, int row, int column) {
    return Report(button | kCbMotion | ModifierBits(modifiers), row, column);
}
