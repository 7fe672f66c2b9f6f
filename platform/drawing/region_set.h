// Sets of pixels made of rectangles, the form behind region handles and clip regions.
//
// A set is kept canonical: horizontal bands from the top, each a row of disjoint spans from
// the left, adjacent spans and equal adjacent bands merged. Two sets with the same pixels
// therefore have equal rectangle lists.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/window/window_types.h"

namespace platform {

class RegionSet {
public:
    RegionSet() = default;
    // The rectangle's pixels (an empty or inverted rectangle gives the empty set).
    explicit RegionSet(const RECT& rect);

    enum class Operation { Intersect, Union, ExclusiveOr, Difference };
    static RegionSet Combine(const RegionSet& first, const RegionSet& second, Operation operation);

    bool IsEmpty() const { return rects_.empty(); }
    bool Contains(int x, int y) const;
    RECT Box() const;
    void Offset(int dx, int dy);
    const std::vector<RECT>& Rects() const { return rects_; }
    // Calls `visit` with each non-empty part of the set inside `rect`, in the set's order,
    // without making a set of them (a primitive drawn within a clip region).
    template <class Visit>
    void ForEachWithin(const RECT& rect, Visit visit) const {
        for (const RECT& own : rects_) {
            const RECT part{std::max(own.left, rect.left), std::max(own.top, rect.top),
                            std::min(own.right, rect.right), std::min(own.bottom, rect.bottom)};
            if (part.left < part.right && part.top < part.bottom) {
                visit(part);
            }
        }
    }
    bool operator==(const RegionSet& other) const;

private:
    std::vector<RECT> rects_;
};

}  // namespace platform
