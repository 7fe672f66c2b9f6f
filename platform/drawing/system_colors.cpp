// The light theme's system colours and their brushes.
#include "platform/drawing/system_colors.h"

namespace platform {
namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;

// Index 25 names no colour.
constexpr COLORREF kTheme[kColorCount] = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 99, 177),     // desktop
    RGB(153, 180, 209),  // active caption
    RGB(191, 205, 219),  // inactive caption
    RGB(240, 240, 240),  // menu
    RGB(255, 255, 255),  // window
    RGB(100, 100, 100),  // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(0, 0, 0),        // caption text
    RGB(180, 180, 180),  // active border
    RGB(244, 247, 252),  // inactive border
    RGB(171, 171, 171),  // application workspace
    RGB(0, 120, 215),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(240, 240, 240),  // button face
    RGB(160, 160, 160),  // button shadow
    RGB(109, 109, 109),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(67, 78, 84),     // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(105, 105, 105),  // dark shadow
    RGB(227, 227, 227),  // light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    0,
    RGB(0, 102, 204),    // hot-tracked item
    RGB(185, 209, 234),  // active caption gradient
    RGB(215, 228, 242),  // inactive caption gradient
    RGB(0, 120, 215),    // highlighted menu item
    RGB(240, 240, 240),  // menu bar
};

bool Names(int index) {
    return index >= 0 && index < kColorCount && index != 25;
}

}  // namespace

COLORREF GetSysColor(int index) {
    return Names(index) ? kTheme[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    // A token of its own for each colour; the drawing objects describe it.
    static char tokens[kColorCount];
    return Names(index) ? reinterpret_cast<HBRUSH>(&tokens[index]) : nullptr;
}

}  // namespace platform
