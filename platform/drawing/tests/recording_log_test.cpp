// The recording back end: the call log of a painting sequence, with the state each call
// drew with, memory contexts and transfers, saved states, and the paint context of
// BeginPaint.
#include <gtest/gtest.h>

#include "drawing_test_support.h"
#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/wnd.h"
#include "platform/window/window_paint.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Gives a test a fresh log and a 200 x 100 recording context that writes to it. Members are
// initialised in the order declared, so the log exists before the context takes it and the context
// before its handle is read. Tests draw through dc and compare the whole of log->lines, so a
// missing, extra or reordered line fails them.
class RecordingLogTest : public ::testing::Test {
protected:
    std::shared_ptr<DrawingLog> log = std::make_shared<DrawingLog>();
    test::BoundContext context{MakeRecordingContext(log, SIZE{200, 100})};
    HDC dc = context.Get();
};

TEST_F(RecordingLogTest, EachCallIsLoggedWithTheObjectsAndColoursItDrewWith) {
    HPEN pen = CreatePen(PS_DASH, 2, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HFONT font = test::MakeFont(u"Tahoma", -16, FW_BOLD);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldFont = SelectObject(dc, font);
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(oldFont, GetStockObject(DEFAULT_GUI_FONT));

    // Logs two lines, the interior and then the outline. The right and bottom edges are exclusive,
    // so 10,10-50,30 gets an outline whose far corner is 49,29.
    Rectangle(dc, 10, 10, 50, 30);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 20, 0);
    SetTextColor(dc, RGB(0, 128, 0));
    SetBkColor(dc, RGB(255, 255, 0));
    // The background mode is still opaque here, so the text's cell is filled first: two characters
    // give 5,40-21,56, which is 16 wide and 16 high.
    TextOutW(dc, 5, 40, u"Hi", 2);
    SetBkMode(dc, TRANSPARENT);
    const RECT cells{0, 60, 30, 76};
    const INT dx[] = {10, 10, 10};
    // ETO_OPAQUE fills the given rectangle even though the background mode is now transparent, and
    // the advances end the text's line as dx 10,10,10.
    ExtTextOutW(dc, 0, 60, ETO_OPAQUE, &cells, u"abc", 3, dx);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 100, 0, 120, 20);
    const RECT face{0, 80, 10, 90};
    // A system colour index plus one stands in for a brush handle; the one added keeps index 0
    // apart from a null handle.
    FillRect(dc, &face, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    InvertRect(dc, &face);

    EXPECT_EQ(log->lines,
              (Lines{"fill 10,10-50,30 #0000FF",
                     "polygon 10,10 49,10 49,29 10,29 pen dash 2 #FF0000 brush none",
                     "line 0,0 20,0 pen dash 2 #FF0000", "fill 5,40-21,56 #FFFF00",
                     "text 5,40 \"Hi\" font \"Tahoma\" -16 700 #008000", "fill 0,60-30,76 #FFFF00",
                     "text 0,60 \"abc\" font \"Tahoma\" -16 700 #008000 dx 10,10,10",
                     "ellipse 100,0-120,20 pen null 1 #000000 brush #0000FF",
                     "fill 0,80-10,90 #F0F0F0", "invert 0,80-10,90"}));

    // Deleting selected objects is allowed: the context falls back to the defaults.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    log->lines.clear();
    // Brush and font are back at the defaults, white and MS Shell Dlg, and the null pen is still
    // selected, so only a fill is logged. The text colour is no object and stays #008000.
    Rectangle(dc, 0, 0, 4, 4);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, u"x", 1);
    EXPECT_EQ(log->lines, (Lines{"fill 0,0-4,4 #FFFFFF",
                                 "text 0,0 \"x\" font \"MS Shell Dlg\" -11 400 #008000"}));
    SelectObject(dc, oldPen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
    // The context still held the deleted brush's handle.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), static_cast<HGDIOBJ>(brush));
}

TEST_F(RecordingLogTest, EdgesFramesAndFrameControlsDrawInTheSystemColours) {
    RECT edge{0, 0, 10, 6};
    // BF_ADJUST shrinks the rectangle by the two one-pixel rings drawn: left goes from 0 to 2 and
    // bottom from 6 to 4.
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(edge.left, 2);
    EXPECT_EQ(edge.bottom, 4);
    const RECT frame{20, 0, 24, 3};
    // The frame is one pixel thick. Its top and bottom take the full width, its left and right
    // only the rows between, here just row 1, so no corner is filled twice.
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT radio{30, 0, 43, 13};
    // The dot lies 3 pixels inside the 13 x 13 circle: 30+3 to 43-3 across and 0+3 to 13-3 down
    // give 33,3-40,10.
    DrawFrameControl(dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE);
    EXPECT_FALSE(DrawFrameControl(dc, &radio, 99, 0));
    EXPECT_EQ(log->lines,
              (Lines{// the outer ring: shadow above and left, highlight below and right
                     "fill 0,0-10,1 #A0A0A0", "fill 0,0-1,6 #A0A0A0", "fill 0,5-10,6 #FFFFFF",
                     "fill 9,0-10,6 #FFFFFF",
                     // the inner ring: dark shadow, then light
                     "fill 1,1-9,2 #696969", "fill 1,1-2,5 #696969", "fill 1,4-9,5 #E3E3E3",
                     "fill 8,1-9,5 #E3E3E3",
                     // the frame's four sides
                     "fill 20,0-24,1 #646464", "fill 20,2-24,3 #646464", "fill 20,1-21,2 #646464",
                     "fill 23,1-24,2 #646464",
                     // an inactive checked radio button: a grey dot
                     "ellipse 30,0-43,13 pen solid 1 #A0A0A0 brush #F0F0F0",
                     "ellipse 33,3-40,10 pen null 1 #000000 brush #6D6D6D"}));
}

TEST_F(RecordingLogTest, MemoryContextsDrawIntoTheirBitmapAndTransferToTheWindow) {
    HDC memory = CreateCompatibleDC(dc);
    ASSERT_NE(memory, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 20);
    HGDIOBJ first = SelectObject(memory, bitmap);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 40);
    // A window context takes no bitmap.
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);

    // The memory context shares the window context's log, and the [memory 1] prefix tells its
    // lines apart. WHITENESS needs neither source nor brush, so the line names neither.
    PatBlt(memory, 0, 0, 40, 20, WHITENESS);
    BitBlt(dc, 5, 5, 40, 20, memory, 0, 0, SRCCOPY);
    StretchBlt(dc, 0, 50, 80, 40, memory, 0, 0, 40, 20, SRCAND);
    SelectObject(dc, GetSysColorBrush(COLOR_HIGHLIGHT));
    // PATINVERT combines the brush with the destination, so the line names the selected brush's
    // colour as its pattern.
    PatBlt(dc, 0, 0, 10, 10, PATINVERT);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 10, 10, nullptr, 0, 0, SRCCOPY));  // needs a source

    EXPECT_EQ(log->lines, (Lines{"[memory 1] blt 0,0-40,20 rop 00FF0062",
                                 "blt 5,5-45,25 rop 00CC0020 from memory 1 0,0-40,20",
                                 "blt 0,50-80,90 rop 008800C6 from memory 1 0,0-40,20",
                                 "blt 0,0-10,10 rop 005A0049 pattern #0078D7"}));
    SelectObject(memory, first);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(dc));  // a window's context is released, not deleted
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(RecordingLogTest, RestoreDcReturnsToASavedLevelOrByACount) {
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int outer = SaveDC(dc);
    SelectObject(dc, red);
    SetTextColor(dc, RGB(1, 2, 3));
    IntersectClipRect(dc, 0, 0, 10, 10);
    MoveToEx(dc, 5, 5, nullptr);
    const int inner = SaveDC(dc);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 2);
    SelectObject(dc, GetStockObject(WHITE_PEN));

    // -1 undoes the latest save only: the white pen goes, while the red pen, the clip and the
    // position 5,5 set before that save return.
    ASSERT_TRUE(RestoreDC(dc, -1));
    LineTo(dc, 6, 5);
    // A positive number names a level. Level 1 was saved before any change, so the next line
    // starts at 0,0 rather than at 6,5, in black and without a clip.
    ASSERT_TRUE(RestoreDC(dc, outer));
    LineTo(dc, 7, 5);
    EXPECT_EQ(log->lines, (Lines{"line 5,5 6,5 pen solid 1 #FF0000 clip 0,0-10,10",
                                 "line 0,0 7,5 pen solid 1 #000000"}));
    EXPECT_EQ(DeviceContextFromHandle(dc)->textColor, RGB(0, 0, 0));
    EXPECT_FALSE(RestoreDC(dc, 1));  // nothing is saved any more
    DeleteObject(red);
}

TEST(RecordingPaintTest, BeginPaintGivesAContextClippedToTheUpdateRectangle) {
    auto log = std::make_shared<DrawingLog>();
    SetDeviceContextFactory(RecordingContextFactory(log));
    Wnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"", WS_OVERLAPPED, RECT{0, 0, 100, 50}, nullptr, 0));
    const RECT dirty{10, 10, 30, 20};
    InvalidateRect(window.GetSafeHwnd(), &dirty, TRUE);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window.GetSafeHwnd(), &paint);
    ASSERT_NE(DeviceContextFromHandle(dc), nullptr);
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.bottom, 20);
    const RECT all{0, 0, 100, 50};
    // The fill asks for the whole client area; the log keeps the rectangle asked for and adds the
    // clip 10,10-30,20 that limits it.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 30);
    EndPaint(window.GetSafeHwnd(), &paint);
    EXPECT_EQ(DeviceContextFromHandle(dc), nullptr);  // released

    // A context from GetDC is not limited to the update rectangle, so its fill is logged without a
    // clip.
    HDC whole = GetDC(window.GetSafeHwnd());
    EXPECT_EQ(GetDeviceCaps(whole, HORZRES), 100);
    FillRect(whole, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window.GetSafeHwnd(), whole);
    // Clears the factory so that contexts made later do not write to this test's log.
    SetDeviceContextFactory({});
    window.DestroyWindow();
    EXPECT_EQ(log->lines,
              (Lines{"fill 0,0-100,50 #FFFFFF clip 10,10-30,20", "fill 0,0-100,50 #000000"}));
}

}  // namespace
}  // namespace platform
