// What the rows of a terminal window show right of their last drawn ink.
#include "terminal/emulation/display/shown_ink.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kUnknown = INT_MAX;

}  // namespace

void ShownInk::Use(const Geometry& geometry) {
    if (geometry == geometry_) {
        return;
    }
    geometry_ = geometry;
    right_.clear();
}

void ShownInk::Drawn(int band, int left, int right, int inkRight) {
    if (band < 0 || band >= kMaxBands) {
        return;
    }
    if (static_cast<std::size_t>(band) >= right_.size()) {
        right_.resize(static_cast<std::size_t>(band) + 1, kUnknown);
    }
    const int shown = Right(band);
    // Ink left of the drawn pixels stays, as far as it reached them; ink right of them stays
    // as it was; the drawn pixels have their own.
    const int kept = std::max(shown > right ? shown : 0, std::min(shown, left));
    right_[static_cast<std::size_t>(band)] = std::max(kept, std::min(inkRight, right));
}

void ShownInk::Reaches(int band, int inkRight) {
    if (inkRight > Right(band)) {
        Drawn(band, inkRight, inkRight, inkRight);
    }
}

int ShownInk::Right(int band) const {
    const bool known = band >= 0 && static_cast<std::size_t>(band) < right_.size();
    return std::min(known ? right_[static_cast<std::size_t>(band)] : kUnknown,
                    geometry_.paintedWidth);
}
