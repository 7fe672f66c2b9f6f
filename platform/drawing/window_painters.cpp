// Painting window frames (borders, child captions and window scroll bars) and the caret.
#include "platform/drawing/window_painters.h"

#include <string>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/drawing/window_composition.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/system_metrics.h"
#include "platform/framework/wnd.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_paint.h"

namespace platform {
namespace {

// One window scroll bar, in window coordinates (`origin`: the window's screen position).
void PaintScrollBar(HDC dc, HWND window, int bar, POINT origin) {
    // The size has to be filled in before the query, because the call uses it to recognise the
    // structure's layout.
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // A bar that can't be queried or is marked invisible is left unpainted, even though the
    // window's style asks for it.
    if (GetScrollBarInfo(window, bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &info) == FALSE ||
        (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0) {
        return;
    }
    RECT whole = info.rcScrollBar;
    // The query answers in screen coordinates while the device context starts at the window's
    // corner. With the window at x 100, a bar at screen x 280 is drawn at 180.
    OffsetRect(&whole, -origin.x, -origin.y);
    FillRect(dc, &whole, GetSysColorBrush(COLOR_SCROLLBAR));
    const bool vertical = bar == SB_VERT;
    const bool unavailable = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
    const int arrow = info.dxyLineButton;
    // Turns a span measured from the bar's start into a rectangle across its full width, so that
    // the code below needs no separate vertical and horizontal forms. For a vertical bar {180, 20,
    // 196, 120}, along(0, 16) gives {180, 20, 196, 36}.
    auto along = [&](int from, int to) {
        return vertical ? RECT{whole.left, whole.top + from, whole.right, whole.top + to}
                        : RECT{whole.left + from, whole.top, whole.left + to, whole.bottom};
    };
    const int length = vertical ? whole.bottom - whole.top : whole.right - whole.left;
    const UINT inactive = unavailable ? DFCS_INACTIVE : 0;
    RECT first = along(0, arrow);
    RECT last = along(length - arrow, length);
    // The states are indexed by part: 0 is the whole bar, 1 the top or left arrow, 2 the track
    // before the thumb, 3 the thumb, 4 the track after it and 5 the bottom or right arrow.
    const UINT pressedFirst = (info.rgstate[1] & STATE_SYSTEM_PRESSED) != 0 ? DFCS_PUSHED : 0;
    const UINT pressedLast = (info.rgstate[5] & STATE_SYSTEM_PRESSED) != 0 ? DFCS_PUSHED : 0;
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive | pressedFirst);
    DrawFrameControl(dc, &last, DFC_SCROLL,
                     (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive | pressedLast);
    // A held page press darkens its part of the track.
    for (int part : {2, 4}) {
        // Comparing both masked bits with the pressed bit alone demands a part that is pressed and
        // also not invisible.
        if ((info.rgstate[part] & (STATE_SYSTEM_PRESSED | STATE_SYSTEM_INVISIBLE)) ==
            STATE_SYSTEM_PRESSED) {
            // With length 100, arrows of 16 and a thumb from 40 to 60, part 2 covers 16 to 40 and
            // part 4 covers 60 to 84.
            const RECT pressed = part == 2 ? along(arrow, info.xyThumbTop)
                                           : along(info.xyThumbBottom, length - arrow);
            FillRect(dc, &pressed, GetSysColorBrush(COLOR_3DDKSHADOW));
        }
    }
    // Equal thumb ends mean there is no thumb, and only the track and arrows remain.
    if (info.xyThumbBottom > info.xyThumbTop) {
        RECT thumb = along(info.xyThumbTop, info.xyThumbBottom);
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// Paints in layers, background, then icon, then title, since each covers what lies under it. The
// bar is given in window coordinates.
void PaintCaption(HDC dc, HWND window, const RECT& bar) {
    FillRect(dc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
    const std::u16string text = WindowText(window);
    LONG textLeft = bar.left + 4;
    if ((GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU) != 0) {
        // The icon that opens the system menu, in the caption's first square.
        HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
        // A window that answers without a small icon gets the stock application icon, so the
        // square is not left empty.
        if (icon == nullptr) {
            icon = LoadIconW(nullptr, IDI_APPLICATION);
        }
        const int size = GetSystemMetrics(SM_CXSMICON);
        // The same inset serves both directions because the icon's square is as wide as the
        // caption is high. A height of 20 and an icon of 16 would give 2.
        const int inset = (kCaptionHeight - size) / 2;
        DrawIconEx(dc, bar.left + inset, bar.top + inset, icon, size, size, 0, nullptr, DI_NORMAL);
        textLeft = bar.left + kCaptionHeight;
    }
    // The caller goes on using this device context for the scroll bars, so the earlier font is
    // kept and selected again at the end.
    HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT place{textLeft, bar.top, bar.right - 4, bar.bottom};
    // DT_NOPREFIX keeps an ampersand in the title as a character instead of underlining the next
    // one, and a title too long for its place ends in an ellipsis.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, previous);
}

BOOL FillClientArea(HWND window, HDC dc, HBRUSH brush) {
    RECT client{};
    GetClientRect(window, &client);
    return FillRect(dc, &client, brush) != 0 ? TRUE : FALSE;
}

// Edit controls and list boxes show the window colour; dialogs, buttons, labels and the
// rest the face colour of buttons.
HBRUSH SystemControlColors(HDC dc, UINT message) {
    const int background =
        message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The text background matches the returned brush, so that text drawn opaquely blends into the
    // control.
    SetBkColor(dc, GetSysColor(background));
    return GetSysColorBrush(background);
}

}  // namespace

void InstallWindowPainters() {
    SetWindowFramePainter(&PaintWindowFrame);
    SetCaretPainter(&PaintCaret);
    // The hooks are set by position, so the fill function must stay before the colour function, as
    // the structure declares them.
    SetBackgroundHooks(BackgroundHooks{&FillClientArea, &SystemControlColors});
}

// Inverting is its own undo: a second call with the same rectangle restores the pixels, so showing
// and hiding the caret are the same operation.
void PaintCaret(HWND window, const RECT& rect) {
    HDC dc = GetDC(window);
    if (dc != nullptr) {
        InvertRect(dc, &rect);
        ReleaseDC(window, dc);
    }
}

// Works from the outside in: frame, sunken client edge, caption, scroll bars, corner. The raised
// frame also fills its interior, so moving it later would wipe out the other parts.
void PaintWindowFrame(HWND window) {
    RECT outer{};
    if (GetWindowRect(window, &outer) == FALSE) {
        return;
    }
    HDC dc = GetWindowDC(window);
    if (dc == nullptr) {
        return;
    }
    const POINT origin{outer.left, outer.top};
    // From here on all rectangles are relative to the window's top left corner, as GetWindowDC
    // expects.
    const RECT inner = ClientAreaOnPicture(window, origin);
    const RECT whole{0, 0, outer.right - outer.left, outer.bottom - outer.top};
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    const bool vertical = (style & WS_VSCROLL) != 0;
    const bool horizontal = (style & WS_HSCROLL) != 0;
    // WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window takes this branch and not the
    // plain line.
    if ((style & (WS_THICKFRAME | WS_DLGFRAME)) != 0) {
        RECT edge = whole;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    } else if ((style & WS_BORDER) != 0) {
        FrameRect(dc, &whole, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    // A width of 0 lets the caption's formulas below hold unchanged for a window without a client
    // edge.
    const int edgeWidth = (exStyle & WS_EX_CLIENTEDGE) != 0 ? kClientEdge : 0;
    if (edgeWidth != 0) {
        // Around the client area and its scroll bars.
        RECT edge{inner.left - edgeWidth, inner.top - edgeWidth,
                  inner.right + (vertical ? kScrollBarSize : 0) + edgeWidth,
                  inner.bottom + (horizontal ? kScrollBarSize : 0) + edgeWidth};
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. The comparison with the full mask keeps a
    // window that has just one of them from getting a caption.
    if ((style & WS_CHILD) != 0 && (style & WS_CAPTION) == WS_CAPTION) {
        // The caption ends where the client edge begins. If the client area started at 22 with an
        // edge of 2 and a caption of 18, it would span 2 to 20.
        const LONG bottom = inner.top - edgeWidth;
        PaintCaption(dc, window,
                     RECT{inner.left - edgeWidth, bottom - kCaptionHeight,
                          inner.right + (vertical ? kScrollBarSize : 0) + edgeWidth, bottom});
    }
    if (vertical) {
        PaintScrollBar(dc, window, SB_VERT, origin);
    }
    if (horizontal) {
        PaintScrollBar(dc, window, SB_HORZ, origin);
    }
    // Neither bar covers the square where they would meet, diagonally below the client area, so it
    // is filled here.
    if (vertical && horizontal) {
        const RECT corner{inner.right, inner.bottom, inner.right + kScrollBarSize,
                          inner.bottom + kScrollBarSize};
        FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(window, dc);
}

}  // namespace platform
