// Sets of pixels made of rectangles, the form behind region handles and clip regions.
//
// A set is kept canonical: horizontal bands from the top, each a row of disjoint spans from
// the left, adjacent spans and equal adjacent bands merged. Two sets with the same pixels
// therefore have equal rectangle lists.
#pragma once

#include <algorithm>
#include <span>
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

    bool IsEmpty() const { return !hasOne_ && many_.empty(); }
    bool Contains(int x, int y) const;
    RECT Box() const;
    void Offset(int dx, int dy);
    std::span<const RECT> Rects() const {
        if (!many_.empty()) {
            return many_;
        }
        return std::span<const RECT>(&one_, hasOne_ ? 1 : 0);
    }
    // Calls `visit` with each non-empty part of the set inside `rect`, in the set's order,
    // without making a set of them (a primitive drawn within a clip region).
    template <class Visit>
    void ForEachWithin(const RECT& rect, Visit visit) const {
        for (const RECT& own : Rects()) {
            const RECT part{std::max(own.left, rect.left), std::max(own.top, rect.top),
                            std::min(own.right, rect.right), std::min(own.bottom, rect.bottom)};
            if (part.left < part.right && part.top < part.bottom) {
                visit(part);
            }
        }
    }
    bool operator==(const RegionSet& other) const;

private:
    // Takes canonical rectangles.
    void Assign(std::vector<RECT> rects);

    // A set of one rectangle (a clip or paint rectangle, most sets) keeps it without memory
    // of its own; a set of more keeps them all in `many_`.
    RECT one_{};
    bool hasOne_ = false;
    std::vector<RECT> many_;
};

}  // namespace platform
