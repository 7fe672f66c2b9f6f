// The block difference of two images.
#include <algorithm>
#include <cstdlib>

#include "platform/drawing/drawing_backends.h"

namespace platform {
namespace {

// Scores how far two images differ by the worst block of 8 by 8 pixels, averaging within each
// block the largest channel difference of each pixel. One slightly different pixel is thus
// diluted, while a changed area stands out.
constexpr int kDifferenceBlock = 8;

int LargestChannelDifference(DWORD a, DWORD b) {
    int largest = 0;
    for (int shift : {0, 8, 16, 24}) {
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                             static_cast<int>((b >> shift) & 0xFF)));
    }
    return largest;
}

}  // namespace

int ImageBlockDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int width) {
    if (width <= 0 || a.size() != b.size()) {
        // Images that can't be compared get the largest possible score.
        return 255;
    }
    const int height = static_cast<int>(a.size()) / width;
    int worst = 0;
    for (int top = 0; top < height; top += kDifferenceBlock) {
        for (int left = 0; left < width; left += kDifferenceBlock) {
            int sum = 0;
            int count = 0;
            for (int y = top; y < std::min(top + kDifferenceBlock, height); ++y) {
                for (int x = left; x < std::min(left + kDifferenceBlock, width); ++x) {
                    const auto at = static_cast<std::size_t>(y * width + x);
                    sum += LargestChannelDifference(a[at], b[at]);
                    ++count;
                }
            }
            // The division drops the fraction: one pixel off by 60 in a full block gives 60 / 64 =
            // 0. Blocks at the right and bottom edges divide by their own smaller count.
            worst = std::max(worst, sum / count);
        }
    }
    return worst;
}

}  // namespace platform
