// The rules that fit the tab labels into the strip.
#include "terminal/frame/tab_label_fit.h"

#include <algorithm>

int ComputeTabWidthCap(const std::vector<int>& widths, int available, int minimum) {
    const int count = static_cast<int>(widths.size());
    if (count == 0) {
        return std::max(minimum, available);
    }
    std::vector<int> sorted = widths;
    std::stable_sort(sorted.begin(), sorted.end());
    // narrowest[i]: the sum of the i narrowest widths.
    std::vector<long long> narrowest(static_cast<std::size_t>(count), 0);
    for (int i = 1; i < count; ++i) {
        narrowest[static_cast<std::size_t>(i)] =
            narrowest[static_cast<std::size_t>(i - 1)] + sorted[static_cast<std::size_t>(i - 1)];
    }
    for (int kept = count - 1; kept >= 1; --kept) {
        const long long capped = count - kept;
        const long long cap = (available - narrowest[static_cast<std::size_t>(kept)]) / capped;
        if (cap >= minimum && cap >= sorted[static_cast<std::size_t>(kept - 1)]) {
            return static_cast<int>(cap);
        }
    }
    return std::max(minimum, available / count);
}

std::u16string EscapeAmpersands(const std::u16string& text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (const char16_t c : text) {
        escaped += c;
        if (c == u'&') {
            escaped += u'&';
        }
    }
    return escaped;
}

std::u16string FitTabLabel(const std::u16string& title, int limit, const TabTextMeasure& measure) {
    // A tab shows one line: each line feed (with a carriage return before it) becomes a
    // blank, so the title's lines read one after the other.
    std::u16string text;
    text.reserve(title.size());
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == u'\r' && i + 1 < title.size() && title[i + 1] == u'\n') {
            continue;
        }
        text += title[i] == u'\n' ? u' ' : title[i];
    }
    if (measure(text) + kTabTextPadding <= limit) {
        return EscapeAmpersands(text);
    }
    // The longest start shorter than the whole text that fits with "..." after it: widths
    // grow with the length, so the lengths that fit lie below those that do not.
    const auto fits = [&](std::size_t length) {
        return measure(text.substr(0, length) + u"...") + kTabTextPadding <= limit;
    };
    std::size_t fitting = 0;            // the longest length known to fit (0 always does)
    std::size_t failing = text.size();  // the shortest length known not to fit
    while (failing - fitting > 1) {
        const std::size_t middle = fitting + (failing - fitting) / 2;
        if (fits(middle)) {
            fitting = middle;
        } else {
            failing = middle;
        }
    }
    text.resize(fitting);
    return EscapeAmpersands(text) + u"...";
}

std::u16string BoundTabTitle(const std::u16string& title) {
    if (title.size() <= kMaxTabTitleLength) {
        return title;
    }
    std::size_t length = kMaxTabTitleLength;
    // A high surrogate at the end would lose its partner.
    if (title[length - 1] >= 0xD800 && title[length - 1] <= 0xDBFF) {
        --length;
    }
    return title.substr(0, length);
}
