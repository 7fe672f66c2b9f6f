// What the drawing layer paints for windows: frames with their scroll bars, the blinking
// caret (kept out of the window's own painting), and scrolled pixels with what they
// uncovered.
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing_test_support.h"
#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/image_list_drag.h"
#include "platform/drawing/pixel_memory.h"
#include "platform/drawing/scrolling.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/window/window.h"
#include "platform/window/window_from_point.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// A visible top-level window with one child, painted by the recording back end.
class WindowPaintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &PlainProcedure;
        windowClass.lpszClassName = u"Painting Test Window";
        RegisterClassW(&windowClass);
        previous_ = SetDeviceContextFactory(RecordingContextFactory(log_));
        parent_ = CreateWindowExW(0, u"Painting Test Window", u"", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                  300, 300, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(parent_);
        PumpUntilIdle();
        SetDeviceContextFactory(previous_);
    }
    HWND Child(DWORD style) {
        return CreateWindowExW(0, u"Painting Test Window", u"", WS_CHILD | WS_VISIBLE | style, 10,
                               10, 102, 102, parent_, nullptr, nullptr, nullptr);
    }
    Lines Take(const std::string& prefix) {
        Lines taken;
        for (const std::string& line : log_->lines) {
            if (line.rfind(prefix, 0) == 0) {
                taken.push_back(line);
            }
        }
        log_->lines.clear();
        return taken;
    }

    std::shared_ptr<DrawingLog> log_ = std::make_shared<DrawingLog>();
    DeviceContextFactory previous_;
    HWND parent_ = nullptr;
};

TEST_F(WindowPaintingTest, AFrameShowsItsBorderAndScrollBar) {
    HWND child = Child(WS_BORDER | WS_VSCROLL);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 50, 50, 0};
    SetScrollInfo(child, SB_VERT, &info, TRUE);
    log_->lines.clear();
    PumpUntilIdle();
    const Lines frame = Take("[frame]");
    ASSERT_FALSE(frame.empty());
    // The whole window is 102 x 102: a one-pixel border around a client area of 83 x 100 and
    // a bar 17 wide right of it, from its top arrow down to its bottom arrow; the thumb
    // fills the lower half of the track (page 50 of 100, at the last position).
    auto has = [&](const std::string& part) {
        return std::any_of(frame.begin(), frame.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("fill 84,1-101,101 #")) << ::testing::PrintToString(frame);  // the track
    EXPECT_TRUE(has("fill 84,1-85,18 ")) << ::testing::PrintToString(frame);     // top arrow
    EXPECT_TRUE(has("fill 84,84-85,101 ")) << ::testing::PrintToString(frame);   // bottom arrow
    EXPECT_TRUE(has("fill 84,51-85,84 ")) << ::testing::PrintToString(frame);    // the thumb
    EXPECT_TRUE(has("fill 0,0-102,1 ")) << ::testing::PrintToString(frame);      // the border

    // A frameless child is never asked to paint a frame.
    Child(0);
    PumpUntilIdle();
    EXPECT_TRUE(Take("[frame]").empty());
}

TEST_F(WindowPaintingTest, ASunkenEdgeLiesAroundTheClientAreaAndItsScrollBar) {
    HWND child = CreateWindowExW(WS_EX_CLIENTEDGE, u"Painting Test Window", u"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 102, 102, parent_,
                                 nullptr, nullptr, nullptr);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 50, 0, 0};
    SetScrollInfo(child, SB_VERT, &info, TRUE);
    log_->lines.clear();
    PumpUntilIdle();
    // Two pixels of edge on every side, the bar inside it.
    RECT client{};
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 102 - 2 * 2 - 17);
    EXPECT_EQ(client.bottom, 102 - 2 * 2);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    RECT outer{};
    GetWindowRect(child, &outer);
    EXPECT_EQ(origin.x - outer.left, 2);
    EXPECT_EQ(SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(outer.left, outer.top + 50)),
              HTBORDER);
    EXPECT_EQ(SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(outer.right - 3, outer.top + 50)),
              HTVSCROLL);
    const Lines frame = Take("[frame]");
    auto has = [&](const std::string& part) {
        return std::any_of(frame.begin(), frame.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    // The edge's dark outer line along the top and left, the light one along the bottom and
    // right; the bar's track inside it, right of the client area.
    EXPECT_TRUE(has("fill 0,0-102,1 #A0A0A0")) << ::testing::PrintToString(frame);
    EXPECT_TRUE(has("fill 0,101-102,102 #FFFFFF")) << ::testing::PrintToString(frame);
    EXPECT_TRUE(has("fill 83,2-100,100 #")) << ::testing::PrintToString(frame);
}

// A window whose class erases with a brush, and which remembers what each paint was told.
UINT erasedAnswer = 0;  // what the window itself answers to WM_ERASEBKGND (0: the default)
std::vector<BOOL> paintedErase;

LRESULT ErasingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND && erasedAnswer != 0) {
        return erasedAnswer;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        paintedErase.push_back(paint.fErase);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowPaintingTest, APaintErasesWithTheClassBrushWhenTheUpdateAsksForIt) {
    struct Case {
        const char16_t* name;
        HBRUSH brush;
        UINT answer;
        const char* fill;  // the erase's fill, or null for none
        BOOL fErase;
    };
    const Case cases[] = {
        // A system colour index + 1 names that colour's brush.
        {u"Erase Info", reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_INFOBK + 1)), 0,
         "fill 0,0-40,30 #FFFFE1", FALSE},
        {u"Erase Black", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0,
         "fill 0,0-40,30 #000000", FALSE},
        // No brush: nothing is erased and the paint is told so.
        {u"Erase None", nullptr, 0, nullptr, TRUE},
        // A window that erases by itself is not erased again.
        {u"Erase Own", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, nullptr, FALSE},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::u16string(test.name)));
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &ErasingProcedure;
        windowClass.lpszClassName = test.name;
        windowClass.hbrBackground = test.brush;
        RegisterClassW(&windowClass);
        erasedAnswer = test.answer;
        HWND child = CreateWindowExW(0, test.name, u"", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30,
                                     parent_, nullptr, nullptr, nullptr);
        log_->lines.clear();
        paintedErase.clear();
        PumpUntilIdle();
        EXPECT_EQ(Take("fill"), test.fill != nullptr ? Lines{test.fill} : Lines{});
        EXPECT_EQ(paintedErase, std::vector<BOOL>{test.fErase});
        // An update that does not ask for erasing is painted over what is there.
        InvalidateRect(child, nullptr, FALSE);
        PumpUntilIdle();
        EXPECT_TRUE(Take("fill").empty());
        DestroyWindow(child);
    }
    erasedAnswer = 0;
}

TEST(ControlColorsTest, TheDefaultAnswerGivesTheSystemsColoursOfEachKind) {
    auto log = std::make_shared<DrawingLog>();
    const DeviceContextFactory previous = SetDeviceContextFactory(RecordingContextFactory(log));
    test::BoundContext context{MakeRecordingContext(log, SIZE{10, 10})};
    struct Case {
        UINT message;
        int background;
    };
    const Case cases[] = {{WM_CTLCOLOREDIT, COLOR_WINDOW},    {WM_CTLCOLORLISTBOX, COLOR_WINDOW},
                          {WM_CTLCOLORSTATIC, COLOR_BTNFACE}, {WM_CTLCOLORBTN, COLOR_BTNFACE},
                          {WM_CTLCOLORDLG, COLOR_BTNFACE},    {WM_CTLCOLORMSGBOX, COLOR_BTNFACE}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        SetTextColor(context.Get(), RGB(1, 2, 3));
        const auto brush = reinterpret_cast<HBRUSH>(
            DefWindowProcW(nullptr, test.message, reinterpret_cast<WPARAM>(context.Get()), 0));
        EXPECT_EQ(brush, GetSysColorBrush(test.background));
        EXPECT_EQ(SetTextColor(context.Get(), 0), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(SetBkColor(context.Get(), 0), GetSysColor(test.background));
    }
    SetDeviceContextFactory(previous);
}

// A window that paints a red block over its client area when `paintRed`, else nothing;
// children of the same class paint with their class brush only.
bool paintRed = false;

LRESULT BlockProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (paintRed && GetParent(window) == nullptr) {
            const RECT block{10, 10, 90, 90};
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(dc, &block, red);
            DeleteObject(red);
        }
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The classes of the composition tests: "Composed Plain" (BlockProcedure, no brush) and
// "Composed Green", whose windows paint the highlight colour.
void RegisterComposedClasses() {
    WNDCLASSW plain{};
    plain.lpfnWndProc = &BlockProcedure;
    plain.lpszClassName = u"Composed Plain";
    RegisterClassW(&plain);
    WNDCLASSW green = plain;
    green.lpszClassName = u"Composed Green";
    green.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_HIGHLIGHT + 1));
    RegisterClassW(&green);
}

TEST(WindowCompositionTest, ChildrenShowWhatTheyDoNotPaintAndSeeThroughOnesLieBeneath) {
    RegisterComposedClasses();
    RasterWindows windows;
    const DeviceContextFactory previous = SetDeviceContextFactory(windows.Factory());
    paintRed = true;
    HWND top = CreateWindowExW(0, u"Composed Plain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                               nullptr, nullptr, nullptr, nullptr);
    // A child that paints nothing over the red block: the block shows through it.
    CreateWindowExW(0, u"Composed Plain", u"", WS_CHILD | WS_VISIBLE, 5, 5, 30, 30, top, nullptr,
                    nullptr, nullptr);
    // A see-through child with a border, on top in z-order over an opaque sibling: the
    // sibling covers its border where they meet.
    HWND frame = CreateWindowExW(WS_EX_TRANSPARENT, u"Composed Plain", u"",
                                 WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 50, 40, 40, top, nullptr,
                                 nullptr, nullptr);
    HWND box = CreateWindowExW(0, u"Composed Green", u"", WS_CHILD | WS_VISIBLE, 45, 60, 20, 10,
                               top, nullptr, nullptr, nullptr);
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpUntilIdle();
    paintRed = false;
    HBITMAP picture = windows.Picture(top);
    const std::vector<DWORD> pixels = GetBitmapPixels(picture);
    DeleteObject(picture);
    SetDeviceContextFactory(previous);
    const HWND underFrame = WindowFromPoint(POINT{70, 70});
    DestroyWindow(top);
    ASSERT_EQ(pixels.size(), 100u * 100u);
    auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y * 100 + x)] & 0xFFFFFF;
    };
    const DWORD red = 0xFF0000;
    const DWORD highlight = GetSysColor(COLOR_HIGHLIGHT);
    const DWORD highlightPixel =
        ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
    const DWORD frameLine = GetSysColor(COLOR_WINDOWFRAME) & 0xFFFFFF;
    EXPECT_EQ(at(20, 20), red);             // through the child that painted nothing
    EXPECT_EQ(at(70, 70), red);             // inside the see-through frame
    EXPECT_EQ(at(70, 50), frameLine);       // its border
    EXPECT_EQ(at(50, 65), highlightPixel);  // the opaque sibling over its border
    EXPECT_EQ(at(95, 95), 0xFFFFFFu);       // the top-level window's own white
    EXPECT_EQ(underFrame, top);             // the mouse passes the frame by
    (void)box;
}

// The pixels a window keeps for its frame hold the frame's parts only: a lone scroll bar
// keeps its strip, not the client area beside it; a border all around, or two bars, keep
// the whole window. The composed picture shows each frame in place.
TEST(WindowCompositionTest, AFrameKeepsPixelsOfItsPartsOnly) {
    RegisterComposedClasses();
    RasterWindows windows;
    const DeviceContextFactory previous = SetDeviceContextFactory(windows.Factory());
    paintRed = false;
    HWND top = CreateWindowExW(0, u"Composed Plain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 160,
                               nullptr, nullptr, nullptr, nullptr);
    PumpUntilIdle();
    struct Case {
        const char* name;
        DWORD style;
        SIZE kept;        // the frame's pixels
        POINT inFrame;    // a point of the frame, in the window's coordinates
        int frameColour;  // its colour there
    };
    // Each child is 102 x 102; the vertical bar's track shows right of the client area
    // below the top arrow, the horizontal one's below it right of the left arrow.
    const Case cases[] = {
        {"vertical bar", WS_VSCROLL, SIZE{17, 102}, POINT{93, 20}, COLOR_SCROLLBAR},
        {"horizontal bar", WS_HSCROLL, SIZE{102, 17}, POINT{20, 93}, COLOR_SCROLLBAR},
        {"border", WS_BORDER, SIZE{102, 102}, POINT{0, 50}, COLOR_WINDOWFRAME},
        {"both bars", WS_VSCROLL | WS_HSCROLL, SIZE{102, 102}, POINT{93, 20}, COLOR_SCROLLBAR},
    };
    auto pixelOf = [](int colourIndex) {
        const DWORD colour = GetSysColor(colourIndex);
        return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::size_t held = CountPixelMemory().bytesHeld;
        HWND child = CreateWindowExW(0, u"Composed Green", u"", WS_CHILD | WS_VISIBLE | test.style,
                                     20, 20, 102, 102, top, nullptr, nullptr, nullptr);
        const SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 50, 50, 0};
        for (const int bar : {SB_VERT, SB_HORZ}) {
            if ((test.style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0) {
                SetScrollInfo(child, bar, &info, TRUE);
            }
        }
        PumpUntilIdle();
        RECT client{};
        GetClientRect(child, &client);
        const auto pixels = static_cast<std::size_t>(client.right * client.bottom) +
                            static_cast<std::size_t>(test.kept.cx * test.kept.cy);
        EXPECT_EQ(CountPixelMemory().bytesHeld - held, pixels * sizeof(std::uint32_t));

        HBITMAP picture = windows.Picture(top);
        const std::vector<DWORD> shown = GetBitmapPixels(picture);
        DeleteObject(picture);
        ASSERT_EQ(shown.size(), 200u * 160u);
        auto at = [&](POINT point) {
            return shown[static_cast<std::size_t>((20 + point.y) * 200 + 20 + point.x)] & 0xFFFFFF;
        };
        POINT inClient{0, 0};
        ClientToScreen(child, &inClient);
        inClient = POINT{inClient.x - 20 + 2, inClient.y - 20 + 2};
        EXPECT_EQ(at(test.inFrame), pixelOf(test.frameColour));
        EXPECT_EQ(at(inClient), pixelOf(COLOR_HIGHLIGHT));
        DestroyWindow(child);
        PumpUntilIdle();
    }
    SetDeviceContextFactory(previous);
    DestroyWindow(top);
}

TEST_F(WindowPaintingTest, TheCaretBlinksAndStaysOutOfTheWindowsPainting) {
    VirtualClock clock;
    HWND child = Child(0);
    PumpUntilIdle();
    log_->lines.clear();
    ASSERT_TRUE(CreateCaret(child, nullptr, 2, 14));
    ASSERT_TRUE(SetCaretPos(5, 6));
    EXPECT_TRUE(Take("invert").empty());  // made hidden
    ASSERT_TRUE(ShowCaret(child));
    EXPECT_EQ(Take("invert"), (Lines{"invert 5,6-7,20"}));
    clock.Advance(GetCaretBlinkTime());
    PumpUntilIdle();
    clock.Advance(GetCaretBlinkTime());
    PumpUntilIdle();
    EXPECT_EQ(Take("invert"), (Lines{"invert 5,6-7,20", "invert 5,6-7,20"}));

    // Drawn now: a paint takes it away first and brings it back after.
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    EXPECT_EQ(Take("invert"), (Lines{"invert 5,6-7,20", "invert 5,6-7,20"}));
    // A move takes it away from the old place and draws it at the new one.
    SetCaretPos(20, 6);
    EXPECT_EQ(Take("invert"), (Lines{"invert 5,6-7,20", "invert 20,6-22,20"}));
    // Hidden twice, it needs two shows.
    HideCaret(child);
    HideCaret(nullptr);
    ShowCaret(child);
    EXPECT_EQ(Take("invert"), (Lines{"invert 20,6-22,20"}));
    clock.Advance(GetCaretBlinkTime());
    PumpUntilIdle();
    EXPECT_TRUE(Take("invert").empty());
    ShowCaret(child);
    EXPECT_EQ(Take("invert"), (Lines{"invert 20,6-22,20"}));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(Take("invert"), (Lines{"invert 20,6-22,20"}));
    EXPECT_FALSE(ShowCaret(child));
}

TEST_F(WindowPaintingTest, ScrollingAWindowMovesItsPixelsPendingPaintAndChildren) {
    HWND child = Child(0);
    HWND grandchild = CreateWindowExW(0, u"Painting Test Window", u"", WS_CHILD | WS_VISIBLE, 0, 40,
                                      20, 20, child, nullptr, nullptr, nullptr);
    PumpUntilIdle();
    log_->lines.clear();
    const RECT pending{0, 90, 50, 100};
    InvalidateRect(child, &pending, FALSE);
    RECT update{};
    const int kind = ScrollWindowEx(child, 0, -30, nullptr, nullptr, nullptr, &update,
                                    SW_INVALIDATE | SW_SCROLLCHILDREN);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(Take("blt"), (Lines{"blt 0,-30-102,72 rop 00CC0020 from window 0,0-102,102"}));
    // The uncovered bottom strip, and the pending strip moved up with the pixels.
    EXPECT_EQ(update.top, 72);
    EXPECT_EQ(update.bottom, 102);
    RECT invalid{};
    ASSERT_TRUE(GetUpdateRect(child, &invalid, FALSE));
    EXPECT_EQ(invalid.top, 60);
    EXPECT_EQ(invalid.bottom, 102);
    RECT moved{};
    GetWindowRect(grandchild, &moved);
    POINT corner{moved.left, moved.top};
    ScreenToClient(child, &corner);
    EXPECT_EQ(corner.y, 10);
}

TEST(ScrollDcTest, PixelsMoveWithinTheClipAndTheUncoveredPartIsGiven) {
    HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
    test::BoundContext context{MakeRasterContext(bitmap)};
    HDC dc = context.Get();
    const RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECT top{0, 0, 40, 10};
    FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    RECT box{};
    const RECT clip{0, 0, 40, 30};
    ASSERT_TRUE(ScrollDC(dc, 0, 15, nullptr, &clip, update, &box));
    const std::vector<DWORD> pixels = GetBitmapPixels(bitmap);
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 40 + x)] & 0xFFFFFF; };
    EXPECT_EQ(at(5, 20), 0u);  // the black band moved down by 15
    EXPECT_NE(at(5, 27), 0u);  // and white came after it
    EXPECT_NE(at(5, 35), 0u);  // below the clip nothing changed
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 15);  // the uncovered top
    RECT regionBox{};
    EXPECT_EQ(GetRgnBox(update, &regionBox), SIMPLEREGION);
    EXPECT_EQ(regionBox.bottom, 15);
    DeleteObject(update);
    DeleteObject(bitmap);
}

TEST_F(WindowPaintingTest, ADragImageFollowsThePointsAndTakesNoMouse) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 0);
    HBITMAP picture = CreateBitmap(16, 16, 1, 32, nullptr);
    ASSERT_EQ(ImageList_Add(list, picture, nullptr), 0);
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 4, 5));
    EXPECT_FALSE(ImageList_BeginDrag(list, 0, 0, 0));  // one drag at a time
    ASSERT_TRUE(ImageList_DragEnter(parent_, 30, 40));
    PumpUntilIdle();
    // The image's window is the top one, with the hot spot at the point.
    HWND image = GetWindow(parent_, GW_HWNDFIRST);
    ASSERT_NE(image, parent_);
    RECT place{};
    GetWindowRect(image, &place);
    RECT outer{};
    GetWindowRect(parent_, &outer);
    EXPECT_EQ(place.left, outer.left + 30 - 4);
    EXPECT_EQ(place.top, outer.top + 40 - 5);
    EXPECT_EQ(place.right - place.left, 16);
    EXPECT_TRUE(IsWindowVisible(image));
    EXPECT_EQ(WindowFromPoint(POINT{place.left + 2, place.top + 2}), parent_);
    ASSERT_TRUE(ImageList_DragMove(50, 60));
    GetWindowRect(image, &place);
    EXPECT_EQ(place.left, outer.left + 50 - 4);
    ImageList_DragShowNolock(FALSE);
    EXPECT_FALSE(IsWindowVisible(image));
    ImageList_DragShowNolock(TRUE);
    EXPECT_TRUE(IsWindowVisible(image));
    ImageList_DragLeave(parent_);
    EXPECT_FALSE(IsWindowVisible(image));
    ImageList_EndDrag();
    EXPECT_FALSE(IsWindow(image));
    EXPECT_FALSE(ImageList_DragMove(1, 1));
    ImageList_Destroy(list);
    DeleteObject(picture);
}

}  // namespace
}  // namespace platform
