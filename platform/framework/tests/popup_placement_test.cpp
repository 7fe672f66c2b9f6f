// Pop-ups kept on the work area of the monitor they open on: mirrored across what they open
// from when that fits better, shifted inside otherwise.
#include <gtest/gtest.h>

#include "platform/framework/monitors.h"
#include "platform/framework/popup_placement.h"

namespace platform {
namespace {

// The layout is shared state that KeepPopupOnScreen reads without being passed it, so it is set
// before the cases and cleared after them. The work area of the first monitor starts at y 24,
// below the panel.
TEST(PopupPlacement, APopupStaysWholeOnItsMonitor) {
    // A panel on top of the primary monitor; a second monitor on its right.
    SetMonitorLayout({{RECT{0, 0, 1024, 768}, RECT{0, 24, 1024, 768}},
                      {RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 768}}});
    struct Case {
        const char* what;
        RECT wanted;
        // What the pop-up opens from; a point is given as a rectangle without width or height.
        RECT anchor;
        RECT placed;
    };
    // Mirroring on an axis puts the new start at anchor start + anchor end - wanted end. The menu
    // at the bottom gets 740 + 760 - 900 = 600, the submenu 850 + 1000 - 1150 = 700. In the
    // shifted case mirroring would give 380 + 400 - 800 = -20, which is 44 above the work area,
    // while the wanted place is only 32 below it; so the pop-up moves up to 768 - 400 = 368.
    const Case cases[] = {
        {"fits as asked", {100, 50, 300, 200}, {100, 30, 150, 50}, {100, 50, 300, 200}},
        {"a menu below an item at the bottom opens above it",
         {100, 760, 300, 900},
         {100, 740, 150, 760},
         {100, 600, 300, 740}},
        {"a menu below an item at the right edge ends at the item's right",
         {980, 50, 1180, 200},
         {980, 30, 1020, 50},
         {820, 50, 1020, 200}},
        {"a context menu in the corner opens up and left of the point",
         {1000, 700, 1200, 900},
         {1000, 700, 1000, 700},
         {800, 500, 1000, 700}},
        {"a submenu without room on the right opens left of its menu",
         {1000, 300, 1150, 400},
         {850, 300, 1000, 320},
         {700, 300, 850, 400}},
        {"the panel is no room", {10, 10, 110, 60}, {10, 10, 10, 10}, {10, 24, 110, 74}},
        {"taller than the work area: from its top",
         {10, 100, 110, 1100},
         {10, 100, 10, 100},
         {10, 24, 110, 1024}},
        {"mirrored would run over more: shifted",
         {500, 400, 600, 800},
         {500, 380, 540, 400},
         {500, 368, 600, 768}},
        {"on the second monitor, its own edges",
         {2000, 100, 2100, 200},
         {2000, 100, 2000, 100},
         {1900, 100, 2000, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT placed = KeepPopupOnScreen(c.wanted, c.anchor);
        EXPECT_EQ(placed.left, c.placed.left);
        EXPECT_EQ(placed.top, c.placed.top);
        EXPECT_EQ(placed.right, c.placed.right);
        EXPECT_EQ(placed.bottom, c.placed.bottom);
    }
    // Clears the two monitors, so that tests run later in the same process do not inherit them.
    SetMonitorLayout({});
}

}  // namespace
}  // namespace platform
