// The list of changed rectangles of a picture.
#include "platform/drawing/damage_region.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

long long AreaOf(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return 0;
    }
    return static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
}

RECT Joined(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The pixels joining two rectangles into their box adds beyond what they cover.
long long WasteOfJoining(const RECT& a, const RECT& b) {
    long long shared = 0;
    if (Overlap(a, b)) {
        shared = AreaOf(RECT{std::max(a.left, b.left), std::max(a.top, b.top),
                             std::min(a.right, b.right), std::min(a.bottom, b.bottom)});
    }
    return AreaOf(Joined(a, b)) - (AreaOf(a) + AreaOf(b) - shared);
}

}  // namespace

void DamageRegion::Add(const RECT& rect) {
    if (AreaOf(rect) == 0) {
        return;
    }
    RECT added = rect;
    // Rectangles that overlap the new one, or that join it without waste (the next cells of
    // a row), become one with it; the joined box may in turn meet others.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (Overlap(*it, added) || WasteOfJoining(*it, added) == 0) {
                added = Joined(*it, added);
                rects_.erase(it);
                joined = true;
                break;
            }
        }
    }
    rects_.push_back(added);
    while (rects_.size() > kMostRectangles) {
        std::size_t first = 0;
        std::size_t second = 1;
        long long least = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                const long long waste = WasteOfJoining(rects_[i], rects_[j]);
                if (waste < least) {
                    least = waste;
                    first = i;
                    second = j;
                }
            }
        }
        const RECT box = Joined(rects_[first], rects_[second]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(second));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(first));
        // The box may now overlap others: it is added again the same way.
        Add(box);
    }
}

void DamageRegion::ClipTo(const RECT& bounds) {
    std::vector<RECT> kept;
    for (const RECT& rect : rects_) {
        const RECT inside{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                          std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
        if (AreaOf(inside) > 0) {
            kept.push_back(inside);
        }
    }
    rects_ = std::move(kept);
}

long long DamageRegion::Area() const {
    long long area = 0;
    for (const RECT& rect : rects_) {
        area += AreaOf(rect);
    }
    return area;
}

}  // namespace platform
