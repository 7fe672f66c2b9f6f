// ITermSurface: the view's drawing surface, the first of the view's roles (with the frame,
// the pointer and caret, and the scroll bars): device contexts, the fonts of the line sizes
// and their metrics, text runs and rectangles, invalidation, and moving pixels.
//
// The display layer never touches the window system; the window's view implements this
// role and the others, and tests use recording ones. Coordinates are client pixels of
// the view; colours are COLORREF values (0x00BBGGRR). Everything is called on the
// user-interface thread of the view's window.
#pragma once

#include <algorithm>

#include "platform/types.h"

// A colour as the platform spells it: red in the low byte, then green, then blue.
using COLORREF = platform::DWORD;

constexpr COLORREF MakeColor(int red, int green, int blue) {
    return static_cast<COLORREF>(red & 0xFF) | (static_cast<COLORREF>(green & 0xFF) << 8) |
           (static_cast<COLORREF>(blue & 0xFF) << 16);
}

// A rectangle: left and top inside, right and bottom just outside.
struct TermRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const TermRect&) const = default;
};

// Wider and taller than any window: the whole window where no rectangle is given.
constexpr TermRect kWholeWindow{0, 0, 1 << 15, 1 << 15};

// The smallest rectangle holding both; an empty one adds nothing.
inline TermRect UnitedRect(const TermRect& a, const TermRect& b) {
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return TermRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
}

// The area a scroll of the window moves: its rectangle (the whole window when none is
// given) within its clip rectangle (when one is given).
inline TermRect ScrolledArea(const TermRect* rect, const TermRect* clip) {
    TermRect area = rect != nullptr ? *rect : kWholeWindow;
    if (clip != nullptr) {
        area.left = std::max(area.left, clip->left);
        area.top = std::max(area.top, clip->top);
        area.right = std::min(area.right, clip->right);
        area.bottom = std::min(area.bottom, clip->bottom);
    }
    return area;
}

// value / divisor rounded down (divisor > 0): the cell of a pixel left of or above the
// origin is the one before it.
constexpr int FloorDivide(int value, int divisor) {
    return value / divisor - (value % divisor != 0 && value < 0 ? 1 : 0);
}

// A device context of the view: an opaque handle that the view makes and frees.
struct TermDeviceContext;
using TermDC = TermDeviceContext*;

// Text-run flags of DrawTextRunA / DrawTextRunW.
constexpr int TERM_TEXT_OVERSTRIKE = 0x01;  // drawn again one pixel to the right (bold)
constexpr int TERM_TEXT_UNDERLINE = 0x02;   // a line two pixels above the cells' bottom

// Font metric indexes of GetFontMetric.
constexpr int TERM_METRIC_WIDTH_NORMAL = 0;         // width of a cell of line size 0
constexpr int TERM_METRIC_WIDTH_DOUBLE = 1;         // ... double width
constexpr int TERM_METRIC_WIDTH_DOUBLE_TOP = 2;     // ... double height, top half
constexpr int TERM_METRIC_WIDTH_DOUBLE_BOTTOM = 3;  // ... double height, bottom half
constexpr int TERM_METRIC_LINE_HEIGHT = 4;          // the cell height
constexpr int TERM_METRIC_LEFT_MARGIN = 5;          // "View Left Margin", pixels
constexpr int TERM_METRIC_COUNT = 6;

class ITermSurface {
public:
    virtual ~ITermSurface() = default;

    // --- Drawing ------------------------------------------------------------------------

    // A new client device context, prepared for drawing; free it with ReleaseClientDC.
    virtual TermDC CreateClientDC() = 0;
    virtual void ReleaseClientDC(TermDC dc) = 0;
    // Selects the font of a line size (0-3) and keeps the font it replaced.
    virtual void SelectTermFont(TermDC dc, int index) = 0;
    // Selects the kept font back.
    virtual void RestoreFont(TermDC dc) = 0;
    // One run of cells: fills (x, y)-(x + cellWidth * count, y + cellHeight) with bg, draws
    // the characters transparently in fg at the cell pitch; TERM_TEXT_OVERSTRIKE draws them
    // again at x + 1, TERM_TEXT_UNDERLINE a one-pixel line in fg at y + cellHeight - 2.
    // DrawTextRunA takes code-page bytes, DrawTextRunW UTF-16 units (one per cell).
    virtual void DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                              int cellWidth, int cellHeight, const char* text, int count) = 0;
    virtual void DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                              int cellWidth, int cellHeight, const char16_t* text, int count) = 0;
    virtual void FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) = 0;
    // The dc's clip box; true when the clip region is that one rectangle.
    virtual bool GetSimpleClipBox(TermDC dc, TermRect& rect) = 0;

    // Metric 0-5 (TERM_METRIC_...), 0 while the view has no font; 0 for any other index.
    virtual int GetFontMetric(int index) = 0;

    // While what is drawn is only kept, to be painted from the screen with the next frame
    // (a pass over received output), the number of that pass: from 1, one more for each
    // pass; 0 while drawing reaches the window at once. A caller may then invalidate the
    // area it would draw rather than compose it.
    virtual unsigned DeferringPass() const { return 0; }
    bool DrawsLater() const { return DeferringPass() != 0; }

    // --- Invalidation and scrolling -------------------------------------------------------

    // Invalidates the rectangle (null: the whole client area); the next UpdateWindow, or
    // the window's own paint message, paints it.
    virtual void InvalidateRect(const TermRect* rect) = 0;
    // Paints the invalid region now.
    virtual void UpdateWindow() = 0;
    // Moves the pixels of rect (null: the client area) by dx, dy, clipped to clip (null:
    // the client area); the uncovered part becomes invalid.
    virtual void ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) = 0;
};

// A device context of the surface for the lifetime of the guard.
class ScopedClientDC {
public:
    explicit ScopedClientDC(ITermSurface& surface)
        : surface_(surface), dc_(surface.CreateClientDC()) {}
    ScopedClientDC(const ScopedClientDC&) = delete;
    ScopedClientDC& operator=(const ScopedClientDC&) = delete;
    ~ScopedClientDC() { surface_.ReleaseClientDC(dc_); }

    TermDC Get() const { return dc_; }

private:
    ITermSurface& surface_;
    TermDC dc_;
};
