// A frame with its bars on the X server, as a user sees and uses it: a menu bar, two
// toolbars, a rebar with a tab bar (tabs with images, one highlighted, more than fit), a
// dialog bar and the status bar around a view with both scroll bars. The picture
// matches a reviewed image (8 x 8 blocks), a resize on the server lays the bars out again,
// and clicks, a drag and the wheel given through XTest scroll the view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/commandbars/command_bars.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/dialog_bar.h"
#include "platform/controls/rebar.h"
#include "platform/controls/tab_control.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/framework/view.h"
#include "platform/x11/tests/test_frame_bars.h"
#include "platform/x11/x11_backend.h"
// Xlib comes after the framework, whose names its macros (MapNotify) would take.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

// Drives a framed view through real X server input and checks what the view did. Each test hands
// its body to a worker thread, which builds the frame with its bars, runs the body and takes the
// frame down again. Input sent to the server comes back as window messages while the body pumps,
// and the view turns them into scroll positions and lines in viewLog. Tests therefore send input,
// pump until the log or the geometry shows its effect, and then check positions. Window handles
// and the log belong to the run in progress, so Build has to finish before a body touches them.
const std::string kFrameBarsImage = std::string(ONDREL_X11_FIXTURES) + "/frame_with_bars.png";
// Handed to the comparison and used again as the limit on its result, so both uses have to change
// together.
constexpr int kBlockTolerance = 24;
constexpr int kLines = 200;  // lines the view scrolls through
// Painting and page size both divide the view by this height; with two different values a page
// scroll would no longer match the lines on show.
constexpr int kLineHeight = 16;
constexpr int kColumns = 120;
// The horizontal range counts columns of this fixed width and does not measure the text, so the
// bar can scroll past the end of the short lines.
constexpr int kColumnWidth = 8;

// What the view heard, one line each: "V<code> <position>", "H<code> <position>",
// "wheel <delta>".
std::vector<std::string> viewLog;

// A view that shows numbered lines and scrolls them by its bars and the wheel.
class LinesView : public View {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Sets range and position with a provisional page of 1, then lets FitPages put in the real
    // page. The ranges are inclusive, hence the minus one: 200 lines are positions 0 to 199.
    void OnInitialUpdate() override {
        SCROLLINFO vertical{
            sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, kLines - 1, 1, 0, 0};
        SetScrollInfo(hwnd_, SB_VERT, &vertical, TRUE);
        SCROLLINFO horizontal{
            sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, kColumns - 1, 1, 0, 0};
        SetScrollInfo(hwnd_, SB_HORZ, &horizontal, TRUE);
        FitPages();
    }

protected:
    LRESULT OnPaint(WPARAM, LPARAM) {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd_, &paint);
        RECT client{};
        GetClientRect(hwnd_, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        const int first = GetScrollPos(hwnd_, SB_VERT);
        const int column = GetScrollPos(hwnd_, SB_HORZ);
        // Runs while a line's top edge is inside the client area, so a line cut off at the bottom
        // is still drawn. A height of 100 gives seven lines, with tops at 0 to 96.
        for (int line = first; line < kLines && (line - first) * kLineHeight < client.bottom;
             ++line) {
            // The horizontal position moves the text left in whole columns: column 0 starts at x =
            // 4, column 1 at x = -4.
            const std::u16string text = u"Line " + ToText(line + 1) + u" of the view";
            TextOutW(dc, 4 - column * kColumnWidth, (line - first) * kLineHeight, text.c_str(),
                     static_cast<int>(text.size()));
        }
        // The stock font must leave the device context before EndPaint gives the context back.
        SelectObject(dc, old);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    // A new size changes how many lines and columns fit, so the pages are worked out again; range
    // and position stay as they were.
    LRESULT OnSize(WPARAM, LPARAM) {
        FitPages();
        return 0;
    }
    LRESULT OnVScroll(WPARAM wParam, LPARAM) { return Scroll(SB_VERT, wParam); }
    LRESULT OnHScroll(WPARAM wParam, LPARAM) { return Scroll(SB_HORZ, wParam); }
    LRESULT OnWheel(WPARAM wParam, LPARAM) {
        // The high word is signed: 0xFF88 has to become -120, not 65416, or turning the wheel down
        // would scroll far up.
        const int delta = static_cast<short>(HIWORD(wParam));
        viewLog.push_back("wheel " + std::to_string(delta));
        // One notch of 120 moves three lines, and a positive delta lowers the position. The
        // division comes first and is whole, so a delta below one notch, such as 60, is logged but
        // moves nothing.
        MoveTo(SB_VERT, GetScrollPos(hwnd_, SB_VERT) - delta / WHEEL_DELTA * 3);
        return 0;
    }

private:
    static std::u16string ToText(int number) {
        // Digits are ASCII, so widening them one by one gives valid UTF-16.
        const std::string digits = std::to_string(number);
        return std::u16string(digits.begin(), digits.end());
    }
    // Counts only whole lines and columns: a client area of 200 by 100 gives pages of 25 columns
    // and 6 lines. The lower limit of 1 keeps a page in a view too small for one line.
    void FitPages() {
        RECT client{};
        GetClientRect(hwnd_, &client);
        // SIF_PAGE alone makes the call leave range and position untouched, so the zeros in those
        // fields have no effect.
        SCROLLINFO info{sizeof(SCROLLINFO),
                        SIF_PAGE,
                        0,
                        0,
                        static_cast<UINT>(std::max<LONG>(client.bottom / kLineHeight, 1)),
                        0,
                        0};
        SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
        info.nPage = static_cast<UINT>(std::max<LONG>(client.right / kColumnWidth, 1));
        SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    }
    // Does no range check of its own: callers pass positions such as -1 from a line up at the top,
    // and keeping them in range is left to SetScrollPos. The whole client area is invalidated
    // because each line shifts.
    void MoveTo(int bar, int position) {
        SetScrollPos(hwnd_, bar, position, TRUE);
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // Shared by both bars. It reads the bar's state before moving, so the logged position is the
    // old one: a first click on the down arrow logs "V1 0" and leaves the position at 1.
    LRESULT Scroll(int bar, WPARAM wParam) {
        const WORD code = LOWORD(wParam);
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd_, bar, &info);
        // Thumb codes log the tracked position, the others the current one. The tests match on the
        // letter and number at the front, so this format must stay in step with their prefixes.
        viewLog.push_back((bar == SB_VERT ? "V" : "H") + std::to_string(code) + " " +
                          std::to_string(code == SB_THUMBTRACK || code == SB_THUMBPOSITION
                                             ? info.nTrackPos
                                             : info.nPos));
        const int page = static_cast<int>(info.nPage);
        switch (code) {
            case SB_LINEUP:
                MoveTo(bar, info.nPos - 1);
                break;
            case SB_LINEDOWN:
                MoveTo(bar, info.nPos + 1);
                break;
            case SB_PAGEUP:
                MoveTo(bar, info.nPos - page);
                break;
            case SB_PAGEDOWN:
                MoveTo(bar, info.nPos + page);
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                // The position comes from nTrackPos, since the message itself carries just 16 bits
                // of it.
                MoveTo(bar, info.nTrackPos);
                break;
            case SB_TOP:
                MoveTo(bar, info.nMin);
                break;
            case SB_BOTTOM:
                MoveTo(bar, info.nMax);
                break;
            // SB_ENDSCROLL, code 8, ends up here: it moves nothing, but its log line tells a test
            // that a scroll action is over.
            default:
                break;
        }
        return 0;
    }
};

const MessageMap* LinesView::ThisMessageMap() {
    // Static, because the caller gets a pointer to the map and both have to outlive this call.
    static const MessageMapEntry entries[] = {
        MapMessage<&LinesView::OnPaint>(WM_PAINT),
        MapMessage<&LinesView::OnSize>(WM_SIZE),
        MapMessage<&LinesView::OnVScroll>(WM_VSCROLL),
        MapMessage<&LinesView::OnHScroll>(WM_HSCROLL),
        MapMessage<&LinesView::OnWheel>(WM_MOUSEWHEEL),
    };
    static const MessageMap map = MessageMap::Of<View>(entries);
    return &map;
}

// A frame that runs the commands of its bars (they would show disabled otherwise).
class CommandsFrame : public FrameWnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    void OnBarCommand(UINT id) { commands.push_back(id); }
    std::vector<UINT> commands;
};

const MessageMap* CommandsFrame::ThisMessageMap() {
    // The range has to take in the ids of all four toolbar buttons; the chat bar's send command
    // lies outside it and gets an entry of its own.
    static const MessageMapEntry entries[] = {
        MapCommandRange<&CommandsFrame::OnBarCommand>(ID_FILE_NEW, ID_EDIT_PASTE),
        MapCommand<&CommandsFrame::OnBarCommand>(ID_CHAT_SEND),
    };
    static const MessageMap map = MessageMap::Of<FrameWnd>(entries);
    return &map;
}

// The windows belong to the thread that made them, so Build, the test body and Dismantle run on
// the same worker thread. The members are plain fixture state, filled by Build.
class X11FrameBarsTest : public ::testing::Test {
protected:
    // Runs a test on a thread of its own, whose X connection (and what cairo keeps for it)
    // goes when the thread ends.
    void OnItsOwnThread(const std::function<void()>& body) {
        // Joined at once, so the body and the fixture, both captured by reference, outlive the
        // thread.
        std::thread([&] {
            Build();
            // A failed ASSERT in Build merely returns from Build, so the failure has to be asked
            // for here before the body uses half-made windows.
            if (!::testing::Test::HasFatalFailure()) {
                body();
            }
            // Runs after a failed body too, since an ASSERT there leaves just the body's own
            // function.
            Dismantle();
        }).join();
    }
    void Build() {
        InitCommonControls();
        // Build runs once per test, but the static initialiser registers the resources a single
        // time per process.
        static const bool registered = [] {
            RegisterResources(nullptr, &kFrameBarsTestResources);
            return true;
        }();
        (void)registered;
        // The log is a global that outlives the fixture; lines left from an earlier test would
        // upset the counts.
        viewLog.clear();
        frame_ = new CommandsFrame;
        CreateContext context{RuntimeClass::Of<LinesView>(), nullptr, nullptr};
        ASSERT_TRUE(frame_->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &context));
        hwnd_ = frame_->GetSafeHwnd();
        view_ = frame_->GetDlgItem(AFX_IDW_PANE_FIRST);
        // The frame made the view from the context without these styles, so they are added to the
        // finished window.
        SetWindowLongW(view_, GWL_STYLE,
                       GetWindowLongW(view_, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL | WS_BORDER);
        // A style change alone does not recompute the non-client area; SWP_FRAMECHANGED does, and
        // makes room for the bars and the border.
        SetWindowPos(view_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        bars_ = std::make_unique<CommandBars>(hwnd_);
        bars_->SetMenu(u"Menu Bar", IDR_FRAME_MENU);
        const UINT fileButtons[] = {ID_FILE_NEW, ID_FILE_OPEN};
        bars_->LoadToolbar(bars_->AddToolbar(u"File", 133), fileButtons, 2);
        const UINT editButtons[] = {ID_EDIT_COPY, 0, ID_EDIT_PASTE};
        bars_->LoadToolbar(bars_->AddToolbar(u"Edit", 134), editButtons, 3);
        // No icons: the buttons show their captions.
        const std::pair<UINT, const char16_t*> captions[] = {{ID_FILE_NEW, u"&New"},
                                                             {ID_FILE_OPEN, u"&Open"},
                                                             {ID_EDIT_COPY, u"&Copy"},
                                                             {ID_EDIT_PASTE, u"&Paste"}};
        for (const auto& [id, caption] : captions) {
            // Each id is tried on both toolbars; FindControl gives null on the one without that
            // button.
            for (UINT bar : {133u, 134u}) {
                if (CommandBarControl* button = bars_->FindCommandBar(bar)->FindControl(id)) {
                    button->caption = caption;
                    button->style = BarButtonStyle::Caption;
                }
            }
        }
        const UINT panes[] = {0, ID_PANE_EMULATION, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
        bars_->GetStatusBar().SetIndicators(panes, 4);
        bars_->GetStatusBar().SetPaneText(0, u"Ready");
        BuildTabBar();
        ASSERT_TRUE(chatBar_.Create(frame_, IDD_CHAT_BAR, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                                    AFX_IDW_DIALOGBAR));
        // The frame keeps a plain pointer while the fixture owns the bars, so Dismantle has to
        // take it back before freeing them.
        frame_->SetFrameBars(bars_.get());
        MoveWindow(hwnd_, 60, 80, 480, 360, TRUE);
        // The tab bar gives its tabs its whole width, as the program's tab bar does.
        RECT bar{};
        GetClientRect(tabBar_.GetSafeHwnd(), &bar);
        // Follows the frame's move, so that the width read from the tab bar is the one it has in
        // the resized frame.
        MoveWindow(tabs_, 0, 0, bar.right, bar.bottom, TRUE);
        frame_->InitialUpdateFrame(nullptr, true);
        SendMessageW(view_, WM_INITIALUPDATE, 0, 0);
        bars_->UpdateCommandUI();
        // The server's id for the frame, needed where a test resizes or captures the window from
        // the server's side.
        xid_ = X11WindowOf(hwnd_);
        ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid_); }));
    }
    // The session tabs: a rebar at the top holding a dialog bar with the tab control, whose
    // tabs show coloured status images; the second tab is highlighted for attention.
    void BuildTabBar() {
        ASSERT_TRUE(tabBar_.Create(frame_, IDD_TAB_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801));
        // The rebar has to exist before it can take in the tab bar, which was first made as a
        // child of the frame.
        ASSERT_TRUE(rebar_.Create(frame_));
        rebar_.AddBar(&tabBar_);
        tabs_ = tabBar_.GetDlgItem(IDC_TABS);
        images_ = ImageList_Create(10, 10, ILC_COLOR32, 3, 0);
        for (COLORREF colour : {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 80, 220)}) {
            HBITMAP square = CreateBitmap(10, 10, 1, 32, nullptr);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, square);
            HBRUSH brush = CreateSolidBrush(colour);
            const RECT all{0, 0, 10, 10};
            FillRect(dc, &all, brush);
            // FillRect was given the brush directly, never selected it into the context, so it can
            // go at once.
            DeleteObject(brush);
            // The bitmap has to be out of the context before the image list reads it. The list
            // keeps its own copy, which is why the square is deleted right after.
            SelectObject(dc, old);
            DeleteDC(dc);
            ImageList_Add(images_, square, nullptr);
            DeleteObject(square);
        }
        SendMessageW(tabs_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
        SendMessageW(tabs_, TCM_SETEXTENDEDSTYLE, 0, TCS_EX_FLATSEPARATORS);
        const char16_t* titles[] = {u"build@alpha", u"mail.example", u"router",
                                    u"backup@beta", u"db@gamma",     u"logs@delta"};
        for (int index = 0; index < 6; ++index) {
            // The item wants a writable pointer, so the title is copied; the copy lives until
            // SendMessageW returns.
            std::u16string text = titles[index];
            // Six tabs share three images in turn: tabs 0 and 3 are red, 1 and 4 green, 2 and 5
            // blue.
            TCITEMW item{TCIF_TEXT | TCIF_IMAGE, 0, 0, text.data(), 0, index % 3, 0};
            SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
        }
        SendMessageW(tabs_, TCM_HIGHLIGHTITEM, 1, MAKELPARAM(TRUE, 0));
    }
    // Order matters: the frame lets go of the bars, its windows are destroyed, and then the bars
    // and the images they used are freed. The null checks cover a Build that stopped early.
    void Dismantle() {
        if (frame_ != nullptr) {
            frame_->SetFrameBars(nullptr);
            frame_->DestroyWindow();
        }
        bars_.reset();
        if (images_ != nullptr) {
            ImageList_Destroy(images_);
        }
    }

    // Lets the thread show what it painted (and the server catch up).
    void Settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        // The condition turns true only when the time is up, so messages are handled for the full
        // 300 milliseconds.
        x11test::PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    }
    POINT OnScreen(HWND window, POINT point) const {
        ClientToScreen(window, &point);
        return point;
    }
    // Takes screen coordinates. The messages reach the view when the thread pumps, so callers wait
    // for a log line before checking.
    void ClickAt(POINT screen) {
        x11test::MovePointer(screen.x, screen.y);
        x11test::PressButton(Button1, true);
        x11test::PressButton(Button1, false);
    }
    // A snapshot that goes stale with each scroll, so tests ask again. The bar's rectangle is in
    // screen coordinates, the thumb's ends count from the top or left of the bar.
    SCROLLBARINFO Bar(LONG object) const {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        GetScrollBarInfo(view_, object, &info);
        return info;
    }
    // The view's lines that mention the code, in order.
    std::vector<std::string> Logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : viewLog) {
            // Matches at the start of the line, so "V1" finds "V1 0" but not "H1 0".
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    CommandsFrame* frame_ = nullptr;
    HWND hwnd_ = nullptr;
    HWND view_ = nullptr;
    unsigned long xid_ = 0;
    std::unique_ptr<CommandBars> bars_;
    DialogBar tabBar_;
    ReBar rebar_;
    HWND tabs_ = nullptr;
    HIMAGELIST images_ = nullptr;
    DialogBar chatBar_;
};

TEST_F(X11FrameBarsTest, TheFrameShowsItsBarsAndScrollBarsAsReviewed) {
    ONDREL_REQUIRE_XSERVER();
    OnItsOwnThread([&] {
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Asked again while the bars' windows finish painting on a busy machine.
        EXPECT_LE(
            x11test::CompareWithReviewed(xid_, SIZE{client.right, client.bottom}, kFrameBarsImage,
                                         "frame_with_bars.actual.png", kBlockTolerance),
            kBlockTolerance)
            << "the picture is in " << ::testing::TempDir() << "frame_with_bars.actual.png";
    });
}

TEST_F(X11FrameBarsTest, AResizeOnTheServerLaysTheBarsOutAgain) {
    ONDREL_REQUIRE_XSERVER();
    OnItsOwnThread([&] {
        Display* peer = x11test::Server().peer;
        // Sent over the second connection, so the frame learns of its new size from the server as
        // it would from a window manager. Xlib buffers requests, hence the flush.
        XResizeWindow(peer, xid_, 600, 420);
        XFlush(peer);
        ASSERT_TRUE(x11test::PumpUntil([&] {
            RECT client{};
            GetClientRect(hwnd_, &client);
            return client.right == 600 && client.bottom == 420;
        }));
        RECT view{};
        GetWindowRect(view_, &view);
        POINT corner{view.left, view.top};
        // Now holds the view's corner in client coordinates. Screen top minus this value is the
        // screen position of the client area: 200 and 120 would put it at 80.
        ScreenToClient(hwnd_, &corner);
        RECT chat{};
        GetWindowRect(chatBar_.GetSafeHwnd(), &chat);
        RECT rebar{};
        GetWindowRect(rebar_.GetSafeHwnd(), &rebar);
        // The bars keep client coordinates and GetWindowRect gives screen ones, so the rebar's top
        // is converted before it is compared with the Edit toolbar's bottom.
        EXPECT_EQ(rebar.top - (view.top - corner.y), bars_->FindCommandBar(134)->rect.bottom);
        EXPECT_EQ(view.top, rebar.bottom);
        EXPECT_EQ(view.right - view.left, 600);
        // Both sides are distances from the top of the view, which spares converting the chat
        // bar's rectangle.
        EXPECT_EQ(chat.bottom - view.top, bars_->GetStatusBar().rect.top - corner.y);
        EXPECT_EQ(bars_->GetStatusBar().rect.bottom, 420);
    });
}

TEST_F(X11FrameBarsTest, ClicksDragsAndTheWheelScrollTheView) {
    ONDREL_REQUIRE_XSERVER();
    OnItsOwnThread([&] {
        const SCROLLBARINFO vertical = Bar(OBJID_VSCROLL);
        const int barX = (vertical.rcScrollBar.left + vertical.rcScrollBar.right) / 2;
        // The down arrow, twice.
        ClickAt(POINT{barX, vertical.rcScrollBar.bottom - 4});
        ClickAt(POINT{barX, vertical.rcScrollBar.bottom - 4});
        // V8 marks the end of a scroll action. The log is not cleared between steps, so the
        // awaited count grows: 2 here, then 3, then 4.
        ASSERT_TRUE(x11test::PumpUntil([&] { return Logged("V8").size() == 2; }))
            << ::testing::PrintToString(viewLog) << " bar " << vertical.rcScrollBar.left << ","
            << vertical.rcScrollBar.top << "-" << vertical.rcScrollBar.right << ","
            << vertical.rcScrollBar.bottom;
        EXPECT_EQ(GetScrollPos(view_, SB_VERT), 2);
        // The track below the thumb: a page.
        const SCROLLBARINFO moved = Bar(OBJID_VSCROLL);
        // Six pixels below the thumb lands on the track; the thumb's end is relative to the bar,
        // so the bar's top is added.
        ClickAt(POINT{barX, moved.rcScrollBar.top + moved.xyThumbBottom + 6});
        ASSERT_TRUE(x11test::PumpUntil([&] { return Logged("V8").size() == 3; }));
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(view_, SB_VERT, &info);
        // The two arrow clicks left the position at 2; with a page of 10 it would now be 12.
        EXPECT_EQ(info.nPos, 2 + static_cast<int>(info.nPage));
        // The thumb dragged down by 40 pixels, then released.
        const SCROLLBARINFO before = Bar(OBJID_VSCROLL);
        // The middle of the thumb on the screen: a bar at 200 with its thumb from 30 to 50 is
        // gripped at 240.
        const int grip = before.rcScrollBar.top + (before.xyThumbTop + before.xyThumbBottom) / 2;
        x11test::MovePointer(barX, grip);
        x11test::PressButton(Button1, true);
        x11test::MovePointer(barX, grip + 20);
        x11test::MovePointer(barX, grip + 40);
        x11test::PressButton(Button1, false);
        ASSERT_TRUE(x11test::PumpUntil([&] { return Logged("V8").size() == 4; }));
        // Moves can be merged on the way, so the number of tracking messages is not fixed; the
        // release must give exactly one V4.
        EXPECT_GE(Logged("V5").size(), 1u);
        ASSERT_EQ(Logged("V4").size(), 1u);
        // Skips "V4 " and reads the number: "V4 57" gives 57.
        const int dropped = std::stoi(Logged("V4")[0].substr(3));
        EXPECT_GT(dropped, info.nPos);
        EXPECT_EQ(GetScrollPos(view_, SB_VERT), dropped);
        const SCROLLBARINFO after = Bar(OBJID_VSCROLL);
        // Positions are whole lines, so the thumb may settle a little off the 40 pixels the
        // pointer moved.
        EXPECT_NEAR(after.xyThumbTop - before.xyThumbTop, 40, 2);
        // The wheel over the view: three lines up per notch.
        POINT middle = OnScreen(view_, POINT{100, 100});
        x11test::MovePointer(middle.x, middle.y);
        // X reports the wheel as buttons: a press and release of button 4 is one notch up.
        x11test::PressButton(4, true);
        x11test::PressButton(4, false);
        ASSERT_TRUE(x11test::PumpUntil([&] { return Logged("wheel").size() == 1; }));
        EXPECT_EQ(Logged("wheel")[0], "wheel 120");
        EXPECT_EQ(GetScrollPos(view_, SB_VERT), dropped - 3);
        // The horizontal bar's right arrow.
        const SCROLLBARINFO horizontal = Bar(OBJID_HSCROLL);
        ClickAt(POINT{horizontal.rcScrollBar.right - 4,
                      (horizontal.rcScrollBar.top + horizontal.rcScrollBar.bottom) / 2});
        ASSERT_TRUE(x11test::PumpUntil([&] { return Logged("H8").size() == 1; }));
        EXPECT_EQ(Logged("H1").size(), 1u);
        EXPECT_EQ(GetScrollPos(view_, SB_HORZ), 1);
        // Gives the last scroll time to be painted and reach the server before the capture.
        Settle();
        RECT client{};
        GetClientRect(hwnd_, &client);
        HBITMAP shot =
            CreateBitmap(client.right, client.bottom, 1, 32,
                         x11test::CaptureWindowPixels(xid_, client.right, client.bottom).data());
        // Kept for a person to look at; nothing compares this picture.
        SaveBitmapPng(shot, ::testing::TempDir() + "frame_with_bars_scrolled.png");
        DeleteObject(shot);
    });
}

}  // namespace
}  // namespace platform
