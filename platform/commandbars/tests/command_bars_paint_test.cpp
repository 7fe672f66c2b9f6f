// The bars of a frame painted by the raster back end (menu bar in menu mode and with its Edit menu
// open, toolbar with icons, captions, groups, a checked and a disabled button, status bar with a
// disabled pane, a tooltip) and compared with the reviewed image frame_bars.png within a tolerance
// for anti-aliasing. Set ONDREL_WRITE_PAINT_LOG=1 to write the image afresh after a reviewed
// change.
#include <gtest/gtest.h>

#include <cstdlib>

#include "bars_test_support.h"
#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

using test::BarsFixture;

const std::string kFrameBarsImage = std::string(ONDREL_COMMANDBARS_FIXTURES) + "/frame_bars.png";

TEST(CommandBarsPainting, AFramesBarsPaintAsReviewed) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    fixture.frame.states[ID_EDIT_PASTE].enabled = false;
    fixture.frame.states[ID_QUICK_CONNECT].check = 1;
    fixture.frame.states[ID_PANE_EMULATION].text = u"VT100";
    fixture.frame.states[ID_PANE_CAPS].enabled = false;
    bars.GetStatusBar().SetPaneText(0, u"Ready");
    CommandBar& toolbar = *bars.FindCommandBar(133);
    toolbar.GetAt(1)->caption = u"&Quick";
    toolbar.GetAt(1)->style = BarButtonStyle::Caption;
    toolbar.GetAt(4)->caption = u"&Run";
    toolbar.GetAt(3)->caption = u"&Paste";
    toolbar.GetAt(3)->style = BarButtonStyle::IconAndCaption;
    bars.UpdateCommandUI();
    // Above: the bars in menu mode with a tooltip; below: the same with a menu open.
    const RECT client{0, 0, 480, 150};
    bars.RecalcLayout(client);
    fixture.Press(VK_MENU);
    fixture.Mouse(WM_MOUSEMOVE, toolbar.GetAt(2)->rect);
    HBITMAP rendered = CreateBitmap(client.right, client.bottom * 2, 1, 32, nullptr);
    std::unique_ptr<DeviceContext> target = MakeRasterContext(rendered);
    HDC dc = BindDeviceContext(target.get());
    for (int half = 0; half < 2; ++half) {
        if (half == 1) {
            fixture.Press(VK_RIGHT);
            fixture.Press(VK_DOWN);
            fixture.Press(VK_DOWN);
        }
        HBITMAP part = CreateBitmap(client.right, client.bottom, 1, 32, nullptr);
        std::unique_ptr<DeviceContext> source = MakeRasterContext(part);
        HDC sourceDc = BindDeviceContext(source.get());
        FillRect(sourceDc, &client, GetSysColorBrush(COLOR_WINDOW));
        bars.Paint(sourceDc);
        BitBlt(dc, 0, client.bottom * half, client.right, client.bottom, sourceDc, 0, 0, SRCCOPY);
        UnbindDeviceContext(sourceDc);
        DeleteObject(part);
    }
    UnbindDeviceContext(dc);

    const std::string actual = ::testing::TempDir() + "frame_bars.actual.png";
    ASSERT_TRUE(SaveBitmapPng(rendered, actual));
    if (std::getenv("ONDREL_WRITE_PAINT_LOG") != nullptr) {
        SaveBitmapPng(rendered, kFrameBarsImage);
    }
    HBITMAP reviewed = LoadBitmapPng(kFrameBarsImage);
    ASSERT_NE(reviewed, nullptr) << "no reviewed image; the rendering is in " << actual;
    const std::vector<DWORD> want = GetBitmapPixels(reviewed);
    const std::vector<DWORD> got = GetBitmapPixels(rendered);
    ASSERT_EQ(want.size(), got.size());
    EXPECT_LT(ImageBlockDifference(want, got, client.right), 40) << "see " << actual;
    DeleteObject(reviewed);
    DeleteObject(rendered);
}

}  // namespace
}  // namespace platform
