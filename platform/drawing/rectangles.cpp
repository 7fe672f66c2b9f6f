// Rectangle arithmetic.
#include "platform/drawing/rectangles.h"

#include <algorithm>

namespace platform {

// Does the arithmetic on rectangles that the caller owns, keeping no state between calls. Every
// call accepts null pointers: the test for emptiness answers TRUE for them, the others FALSE. The
// combining calls rest on the same test for emptiness, and their return value tells whether the
// result has any area, while the calls that set or move a rectangle return TRUE once they have
// written it.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* rect) {
    // An inverted rectangle, with its right before its left, counts as empty too.
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* first, const RECT* second) {
    // Compares coordinates, not areas: two empty rectangles at different places are not equal.
    return first != nullptr && second != nullptr && first->left == second->left &&
                   first->top == second->top && first->right == second->right &&
                   first->bottom == second->bottom
               ? TRUE
               : FALSE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

// Each side moves by the full amount, so the width grows by twice dx. Negative amounts shrink, and
// can leave the rectangle inverted, which IsRectEmpty reports as empty.
BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    // The left and top edges belong to the rectangle, the right and bottom do not, so a point on
    // the edge shared by two neighbours is in just one of them.
    return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
                   point.y >= rect->top && point.y < rect->bottom
               ? TRUE
               : FALSE;
}

BOOL IntersectRect(RECT* result, const RECT* first, const RECT* second) {
    if (result == nullptr || first == nullptr || second == nullptr) {
        return FALSE;
    }
    // Worked out in a local first, so the result may be the same object as one of the inputs.
    const RECT overlap{std::max(first->left, second->left), std::max(first->top, second->top),
                       std::min(first->right, second->right),
                       std::min(first->bottom, second->bottom)};
    // Rectangles that only touch end up here: 0,0-5,5 and 5,0-9,5 give a left and a right of 5.
    if (IsRectEmpty(&overlap)) {
        SetRectEmpty(result);
        return FALSE;
    }
    *result = overlap;
    return TRUE;
}

BOOL UnionRect(RECT* result, const RECT* first, const RECT* second) {
    if (result == nullptr || first == nullptr || second == nullptr) {
        return FALSE;
    }
    const bool firstEmpty = IsRectEmpty(first) != FALSE;
    const bool secondEmpty = IsRectEmpty(second) != FALSE;
    if (firstEmpty && secondEmpty) {
        SetRectEmpty(result);
        return FALSE;
    }
    // An empty rectangle adds nothing, wherever it lies: 0,0-0,0 joined with 5,5-9,9 gives 5,5-9,9
    // and is not stretched to the origin.
    if (firstEmpty || secondEmpty) {
        *result = firstEmpty ? *second : *first;
        return TRUE;
    }
    *result = RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                   std::max(first->right, second->right), std::max(first->bottom, second->bottom)};
    return TRUE;
}

BOOL SubtractRect(RECT* result, const RECT* first, const RECT* second) {
    if (result == nullptr || first == nullptr || second == nullptr) {
        return FALSE;
    }
    // Only a side that the second rectangle covers whole can be cut away.
    RECT rest = *first;
    const bool coversWidth = second->left <= first->left && second->right >= first->right;
    const bool coversHeight = second->top <= first->top && second->bottom >= first->bottom;
    if (coversWidth && coversHeight) {
        SetRectEmpty(result);
        return FALSE;
    }
    // With 0,0-10,10 less 0,0-10,4 the top moves down, leaving 0,4-10,10. A strip across the
    // middle, such as 0,3-10,6, matches neither branch, since two pieces would remain, and the
    // first rectangle stays whole.
    if (coversWidth) {
        if (second->top <= first->top && second->bottom > first->top) {
            rest.top = second->bottom;
        } else if (second->bottom >= first->bottom && second->top < first->bottom) {
            rest.bottom = second->top;
        }
    } else if (coversHeight) {
        // The same cut sideways, from the left or the right.
        if (second->left <= first->left && second->right > first->left) {
            rest.left = second->right;
        } else if (second->right >= first->right && second->left < first->right) {
            rest.right = second->left;
        }
    }
    *result = rest;
    // An empty first rectangle can reach this point uncut, so the result is tested again.
    return IsRectEmpty(&rest) ? FALSE : TRUE;
}

}  // namespace platform
