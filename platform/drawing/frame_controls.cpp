// Three-dimensional edges, focus frames and the frame controls (buttons, check boxes, radio
// buttons, scroll and drop-down arrows), drawn in the system colours.
#include <algorithm>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/paint_helpers.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"

namespace platform {
namespace {

// One border ring: the top and left sides in one colour, the bottom and right in another.
void PaintBorder(DrawingContext& context, RECT& rect, UINT sides, COLORREF topLeft,
                 COLORREF bottomRight) {
    // Bottom and right are painted after top and left, so with all four sides the top-right and
    // bottom-left corner pixels end in the bottom-right colour.
    if ((sides & BF_TOP) != 0) {
        context.PaintFill(RECT{rect.left, rect.top, rect.right, rect.top + 1}, topLeft);
    }
    if ((sides & BF_LEFT) != 0) {
        context.PaintFill(RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, topLeft);
    }
    if ((sides & BF_BOTTOM) != 0) {
        context.PaintFill(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    }
    if ((sides & BF_RIGHT) != 0) {
        context.PaintFill(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    }
    // Only painted sides move inwards, so that the next ring lies directly inside this one: {0, 0,
    // 10, 10} with all sides becomes {1, 1, 9, 9}.
    rect.left += (sides & BF_LEFT) != 0 ? 1 : 0;
    rect.top += (sides & BF_TOP) != 0 ? 1 : 0;
    rect.right -= (sides & BF_RIGHT) != 0 ? 1 : 0;
    rect.bottom -= (sides & BF_BOTTOM) != 0 ? 1 : 0;
}

// The pair of colours PaintBorder needs for one ring.
struct RingColors {
    COLORREF topLeft;
    COLORREF bottomRight;
};

// The colours of the outer (BDR_*OUTER) or inner (BDR_*INNER) ring of an edge.
std::optional<RingColors> RingOf(UINT edge, UINT flags, bool outer) {
    const UINT raised = outer ? BDR_RAISEDOUTER : BDR_RAISEDINNER;
    const UINT sunken = outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER;
    // An edge that does not name this ring gives no colours, and PaintEdge then neither paints it
    // nor shrinks the rectangle for it.
    if ((edge & (raised | sunken)) == 0) {
        return std::nullopt;
    }
    // Tested before BF_FLAT, so monochrome wins when both flags are set.
    if ((flags & BF_MONO) != 0) {
        const COLORREF color = outer ? GetSysColor(COLOR_WINDOWFRAME) : GetSysColor(COLOR_WINDOW);
        return RingColors{color, color};
    }
    if ((flags & BF_FLAT) != 0) {
        const COLORREF color = outer ? GetSysColor(COLOR_3DSHADOW) : GetSysColor(COLOR_3DFACE);
        return RingColors{color, color};
    }
    if ((edge & raised) != 0) {
        return outer ? RingColors{GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)}
                     : RingColors{GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW)};
    }
    // Sunken colours are the raised ones of the other ring with the sides swapped, which puts the
    // dark side at the top left.
    return outer ? RingColors{GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT)}
                 : RingColors{GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

// Paints the outer ring before the inner one because each PaintBorder call shrinks `rect`. On
// return `rect` is what lies inside the rings, and callers place their content there.
void PaintEdge(DrawingContext& context, RECT& rect, UINT edge, UINT flags) {
    for (bool outer : {true, false}) {
        if (std::optional<RingColors> ring = RingOf(edge, flags, outer)) {
            PaintBorder(context, rect, flags & BF_RECT, ring->topLeft, ring->bottomRight);
        }
    }
    // The rings may have used up the rectangle: a 4 by 4 one with two full rings has no middle
    // left to fill.
    if ((flags & BF_MIDDLE) != 0 && rect.right > rect.left && rect.bottom > rect.top) {
        const bool plain = (flags & (BF_FLAT | BF_MONO)) != 0;
        context.PaintFill(rect, GetSysColor(plain ? COLOR_WINDOW : COLOR_3DFACE));
    }
}

// A square of the rectangle's smaller side, centred in it.
RECT CentredSquare(const RECT& rect) {
    // A rectangle {0, 0, 20, 13} gives a side of 13 and a left of 7 / 2 = 3, so the square is {3,
    // 0, 16, 13}.
    const int side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    const int left = rect.left + (rect.right - rect.left - side) / 2;
    const int top = rect.top + (rect.bottom - rect.top - side) / 2;
    return RECT{left, top, left + side, top + side};
}

void PaintCheckBox(DrawingContext& context, const RECT& rect, UINT state) {
    RECT box = CentredSquare(rect);
    // A pressed box gets the same grey background as a disabled one, but only the disabled or
    // three-state one gets a grey mark below.
    const bool inactive = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    context.PaintFill(box, GetSysColor(inactive ? COLOR_3DFACE : COLOR_WINDOW));
    if ((state & DFCS_FLAT) != 0) {
        PaintFrame(context, box, GetSysColor(COLOR_3DSHADOW));
        // One pixel comes off each side here, while PaintEdge takes off two, so the mark is
        // measured inside the border either way.
        InflateRect(&box, -1, -1);
    } else {
        PaintEdge(context, box, EDGE_SUNKEN, BF_RECT);
    }
    if ((state & DFCS_CHECKED) == 0) {
        return;
    }
    const bool gray = (state & DFCS_INACTIVE) != 0 || (state & DFCS_BUTTON3STATE) != 0;
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    // The pen and the three points scale with the space inside the border. A sunken box of 13
    // leaves 9 by 9: the pen is 12 / 6 = 2 wide and the mark runs from (1, 4) through (3, 6) to
    // (7, 2), counted from the inner corner.
    const PenObject mark{PS_SOLID, std::max(1, (w + 3) / 6),
                         GetSysColor(gray ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT)};
    context.PaintLines(
        {POINT{box.left + w / 5, box.top + h / 2}, POINT{box.left + w * 2 / 5, box.top + h * 3 / 4},
         POINT{box.left + w * 4 / 5, box.top + h / 4}},
        mark);
}

void PaintRadio(DrawingContext& context, const RECT& rect, UINT state) {
    const RECT box = CentredSquare(rect);
    const bool inactive = (state & (DFCS_INACTIVE | DFCS_PUSHED)) != 0;
    context.PaintEllipse(box, PenObject{PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW)},
                         BrushObject{false, GetSysColor(inactive ? COLOR_3DFACE : COLOR_WINDOW)});
    if ((state & DFCS_CHECKED) != 0) {
        // Leaves about two fifths of the width for the dot: a box of 13 has an inset of 39 / 10 =
        // 3 and a dot 7 wide.
        const int inset = (box.right - box.left) * 3 / 10;
        const COLORREF dot =
            GetSysColor((state & DFCS_INACTIVE) != 0 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        context.PaintEllipse(
            RECT{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset},
            PenObject{PS_NULL, 0, 0}, BrushObject{false, dot});
    }
}

// A filled triangle pointing up, down, left or right in the middle of the rectangle.
void PaintArrow(DrawingContext& context, const RECT& rect, UINT direction, COLORREF color) {
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // The triangle is 2 * size across its base and about half that deep, with 2 as the least size
    // in small rectangles. In {0, 0, 13, 13} the centre is (6, 6) and the size 3, so an up arrow
    // has the corners (3, 7), (9, 7) and (6, 5).
    const int size = std::max(2, std::min(rect.right - rect.left, rect.bottom - rect.top) / 4);
    std::vector<POINT> points;
    switch (direction) {
        case DFCS_SCROLLUP:
            points = {{cx - size, cy + size / 2}, {cx + size, cy + size / 2}, {cx, cy - size / 2}};
            break;
        case DFCS_SCROLLLEFT:
            points = {{cx + size / 2, cy - size}, {cx + size / 2, cy + size}, {cx - size / 2, cy}};
            break;
        case DFCS_SCROLLRIGHT:
            points = {{cx - size / 2, cy - size}, {cx - size / 2, cy + size}, {cx + size / 2, cy}};
            break;
        default:  // down, and the drop-down button of a combo box
            points = {{cx - size, cy - size / 2}, {cx + size, cy - size / 2}, {cx, cy + size / 2}};
            break;
    }
    context.PaintPolygon(points, PenObject{PS_SOLID, 1, color}, BrushObject{false, color});
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || rect == nullptr) {
        return FALSE;
    }
    // Works on a copy, since PaintEdge shrinks its rectangle and the caller's may change only with
    // BF_ADJUST.
    RECT inside = *rect;
    PaintEdge(*context, inside, edge, flags);
    if ((flags & BF_ADJUST) != 0) {
        *rect = inside;
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || rect == nullptr) {
        return FALSE;
    }
    const RECT r = *rect;
    // An empty rectangle counts as success with nothing drawn.
    if (r.right <= r.left || r.bottom <= r.top) {
        return TRUE;
    }
    // Four sides that do not overlap, so that drawing twice restores every pixel.
    context->PaintInvert(RECT{r.left, r.top, r.right, r.top + 1});
    // In a rectangle one pixel high the bottom row is the top row, and inverting it again would
    // erase it.
    if (r.bottom - r.top > 1) {
        context->PaintInvert(RECT{r.left, r.bottom - 1, r.right, r.bottom});
    }
    // The side strips leave out the top and bottom rows, so they need a height of at least 3. For
    // {0, 0, 5, 4} the strips invert 5 + 5 + 2 + 2 = 14 pixels, each once.
    if (r.bottom - r.top > 2) {
        context->PaintInvert(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1});
        // With a width of 1 the right column is the left one, already inverted.
        if (r.right - r.left > 1) {
            context->PaintInvert(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1});
        }
    }
    return TRUE;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT kind, UINT state) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || rect == nullptr || (kind != DFC_BUTTON && kind != DFC_SCROLL)) {
        return FALSE;
    }
    if (kind == DFC_SCROLL) {
        // A copy again: the arrow is centred in what the edge leaves, and the caller's rectangle
        // stays as it was.
        RECT inside = *rect;
        const UINT edge = (state & DFCS_PUSHED) != 0 ? EDGE_SUNKEN : EDGE_RAISED;
        PaintEdge(*context, inside, edge,
                  BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) != 0 ? BF_FLAT : 0));
        const bool inactive = (state & DFCS_INACTIVE) != 0;
        // The low byte holds the direction and the flags lie above it. Without the mask a disabled
        // up arrow would match no case in PaintArrow and point down.
        PaintArrow(*context, inside, state & 0xFF,
                   GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        return TRUE;
    }
    // The push style is tested first and wins over the radio bit; a state with neither bit is
    // drawn as a check box, the three-state kind included.
    if ((state & DFCS_BUTTONPUSH) != 0) {
        RECT inside = *rect;
        const UINT edge = (state & DFCS_PUSHED) != 0 ? EDGE_SUNKEN : EDGE_RAISED;
        PaintEdge(*context, inside, edge,
                  BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) != 0 ? BF_FLAT : 0));
    } else if ((state & DFCS_BUTTONRADIO) != 0) {
        PaintRadio(*context, *rect, state);
    } else {
        PaintCheckBox(*context, *rect, state);
    }
    return TRUE;
}

}  // namespace platform
