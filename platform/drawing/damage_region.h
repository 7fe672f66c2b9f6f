// What changed in a picture, as a short list of rectangles: painting marks rectangles, and
// the picture is composed and shown for each one. Rectangles that overlap or sit side by
// side become one; distant ones (a cell typed in the text and a pane of the status bar)
// stay apart, so that showing them costs their own pixels, not the box around both.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace platform {

class DamageRegion {
public:
    // Past this many rectangles, the two whose joint box wastes the fewest pixels merge.
    static constexpr std::size_t kMostRectangles = 8;

    // Adds a rectangle (an empty one adds nothing).
    void Add(const RECT& rect);
    // Keeps only what lies inside `bounds`.
    void ClipTo(const RECT& bounds);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    // The rectangles, none of them empty and no two overlapping.
    const std::vector<RECT>& Rectangles() const { return rects_; }
    // The number of pixels the rectangles cover.
    long long Area() const;

private:
    std::vector<RECT> rects_;
};

}  // namespace platform
