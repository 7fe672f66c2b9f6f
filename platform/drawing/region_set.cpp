// Region sets: combination over the grid of all edges, then canonical bands.
#include "platform/drawing/region_set.h"

#include <algorithm>

#include "platform/drawing/rectangles.h"

namespace platform {
namespace {

// Keeps an area as rectangles without overlap and combines two such areas. Combine first answers
// the simple cases directly, then lays a grid over all edges of both sets, asks Contains for each
// cell and Apply whether it stays, and merges the kept cells into horizontal bands through Assign.
// The merging gives equal areas the same list of rectangles, which the comparison of sets relies
// on. A set with one rectangle holds it in its own member, and larger ones use the vector.
std::vector<LONG> SortedEdges(const RegionSet& first, const RegionSet& second, bool vertical) {
    std::vector<LONG> edges;
    for (const RegionSet* set : {&first, &second}) {
        for (const RECT& rect : set->Rects()) {
            edges.push_back(vertical ? rect.top : rect.left);
            edges.push_back(vertical ? rect.bottom : rect.right);
        }
    }
    std::sort(edges.begin(), edges.end());
    // std::unique drops only neighbouring duplicates, hence the sort before it. Without repeated
    // edges no grid cell has zero width or height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

bool Apply(bool inFirst, bool inSecond, RegionSet::Operation operation) {
    switch (operation) {
        case RegionSet::Operation::Intersect:
            return inFirst && inSecond;
        case RegionSet::Operation::Union:
            return inFirst || inSecond;
        case RegionSet::Operation::ExclusiveOr:
            return inFirst != inSecond;
        case RegionSet::Operation::Difference:
            return inFirst && !inSecond;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

bool SameSpans(const std::vector<RECT>& band, const std::vector<RECT>& other) {
    // Given both ends of each range, std::equal also fails when the counts differ.
    return std::equal(
        band.begin(), band.end(), other.begin(), other.end(),
        [](const RECT& a, const RECT& b) { return a.left == b.left && a.right == b.right; });
}

bool Apart(const RECT& a, const RECT& b) {
    RECT common{};
    // Rectangles that merely share an edge have no common area and count as apart.
    return IntersectRect(&common, &a, &b) == FALSE;
}

bool Encloses(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

RegionSet::RegionSet(const RECT& rect) {
    // A rectangle without area makes an empty set, so no stored rectangle from here is empty or
    // inverted.
    if (rect.right > rect.left && rect.bottom > rect.top) {
        one_ = rect;
        hasOne_ = true;
    }
}

void RegionSet::Assign(std::vector<RECT> rects) {
    // The count is read before the vector is moved from. With no rectangles both members are
    // cleared, which is the empty set.
    hasOne_ = rects.size() == 1;
    one_ = hasOne_ ? rects.front() : RECT{};
    many_.clear();
    if (rects.size() > 1) {
        many_ = std::move(rects);
    }
}

RegionSet RegionSet::Combine(const RegionSet& first, const RegionSet& second, Operation operation) {
    // With an empty set, or two rectangles apart, the result is one of the sets as it is.
    const std::span<const RECT> firstRects = first.Rects();
    const std::span<const RECT> secondRects = second.Rects();
    if (first.IsEmpty() || second.IsEmpty() ||
        (firstRects.size() == 1 && secondRects.size() == 1 &&
         Apart(firstRects.front(), secondRects.front()))) {
        switch (operation) {
            case Operation::Intersect:
                return RegionSet();
            case Operation::Difference:
                return first;
            case Operation::Union:
            case Operation::ExclusiveOr:
                // For union and exclusive or, only an empty set lets the other be returned as it
                // is. Two rectangles apart leave the switch and go through the grid, which also
                // merges them if they touch.
                if (first.IsEmpty() || second.IsEmpty()) {
                    return first.IsEmpty() ? second : first;
                }
                break;
        }
    }
    // Taking away one rectangle that encloses all of the first set leaves nothing, which is known
    // without building the grid.
    if (operation == Operation::Difference && secondRects.size() == 1 &&
        std::all_of(firstRects.begin(), firstRects.end(),
                    [&](const RECT& rect) { return Encloses(secondRects.front(), rect); })) {
        return RegionSet();
    }
    if (operation == Operation::Intersect && firstRects.size() == 1 && secondRects.size() == 1) {
        // Two rectangles (a surface and a paint or clip rectangle, the common case of every
        // primitive drawn) meet in one rectangle, or none.
        const RECT& a = firstRects.front();
        const RECT& b = secondRects.front();
        // If the two do not meet, the edges come out crossed and the constructor makes an empty
        // set of them.
        return RegionSet(RECT{std::max(a.left, b.left), std::max(a.top, b.top),
                              std::min(a.right, b.right), std::min(a.bottom, b.bottom)});
    }
    // With 2,2-8,8 taken from 0,0-10,10 both lists are 0, 2, 8, 10. The nine cells lose the middle
    // one and merge into 0,0-10,2, then 0,2-2,8 and 8,2-10,8, then 0,8-10,10.
    const std::vector<LONG> xs = SortedEdges(first, second, false);
    const std::vector<LONG> ys = SortedEdges(first, second, true);
    std::vector<RECT> rects;
    std::vector<RECT> previous;
    // Adding one to the row, not subtracting one from the unsigned size, keeps the loop from
    // wrapping round when there are no edges.
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        std::vector<RECT> band;
        for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
            // Every cell of the grid is wholly inside or outside each set: its corner tells.
            const int x = xs[column];
            const int y = ys[row];
            if (!Apply(first.Contains(x, y), second.Contains(x, y), operation)) {
                continue;
            }
            // A kept cell that starts where the last one ended widens it, so a band holds the
            // fewest, widest spans, ordered from left to right.
            if (!band.empty() && band.back().right == x) {
                band.back().right = xs[column + 1];
            } else {
                band.push_back(RECT{x, ys[row], xs[column + 1], ys[row + 1]});
            }
        }
        if (band.empty()) {
            // A gap ends the run: the next band must start new rectangles.
            previous.clear();
            continue;
        }
        // Only bands with the same spans may join; otherwise the rectangles would cover cells that
        // were not kept.
        if (!previous.empty() && previous.front().bottom == band.front().top &&
            SameSpans(previous, band)) {
            // The band continues the one above: grow that one's rectangles.
            for (std::size_t i = 0; i < band.size(); ++i) {
                // The band above was the last one added, so its rectangles are the last
                // band.size() entries of the result.
                rects[rects.size() - band.size() + i].bottom = band[i].bottom;
                // The copy has to grow as well, or a third matching band would not be seen to
                // touch it.
                previous[i].bottom = band[i].bottom;
            }
            continue;
        }
        rects.insert(rects.end(), band.begin(), band.end());
        previous = band;
    }
    RegionSet result;
    result.Assign(std::move(rects));
    return result;
}

bool RegionSet::Contains(int x, int y) const {
    const std::span<const RECT> rects = Rects();
    return std::any_of(rects.begin(), rects.end(), [&](const RECT& rect) {
        // Right and bottom are outside, which is what lets Combine judge a whole cell by its
        // top-left corner.
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    });
}

RECT RegionSet::Box() const {
    if (IsEmpty()) {
        return RECT{0, 0, 0, 0};
    }
    // Starts from a real rectangle rather than zeros, which would pull the origin into the box.
    RECT box = Rects().front();
    for (const RECT& rect : Rects()) {
        box.left = std::min(box.left, rect.left);
        box.top = std::min(box.top, rect.top);
        box.right = std::max(box.right, rect.right);
        box.bottom = std::max(box.bottom, rect.bottom);
    }
    return box;
}

// All rectangles move by the same amount, so their order and merging hold and the set needs no
// rebuilding.
void RegionSet::Offset(int dx, int dy) {
    auto move = [dx, dy](RECT& rect) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    };
    if (hasOne_) {
        move(one_);
    }
    std::for_each(many_.begin(), many_.end(), move);
}

bool RegionSet::operator==(const RegionSet& other) const {
    const std::span<const RECT> rects = Rects();
    const std::span<const RECT> others = other.Rects();
    // Compares the lists in order, which works as a comparison of areas because equal areas are
    // banded alike.
    return std::equal(
        rects.begin(), rects.end(), others.begin(), others.end(), [](const RECT& a, const RECT& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        });
}

}  // namespace platform
