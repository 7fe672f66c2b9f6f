// The rules that fit the tab labels into the strip.
#include "terminal/frame/tabs/tab_label_fit.h"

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

namespace {

// The " (n)" at the end of a label that numbers tabs of one session; empty when there is
// none.
std::u16string NumberSuffix(const std::u16string& text) {
    if (text.size() < 4 || text.back() != u')') {
        return {};
    }
    std::size_t digits = text.size() - 1;
    while (digits > 0 && text[digits - 1] >= u'0' && text[digits - 1] <= u'9') {
        --digits;
    }
    if (digits == text.size() - 1 || digits < 2 || text[digits - 1] != u'(' ||
        text[digits - 2] != u' ') {
        return {};
    }
    return text.substr(digits - 2);
}

}  // namespace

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
    // The number that tells tabs of one session apart (" (2)") stays at the end of a cut
    // label: cut from the name before it, two tabs would read alike.
    const std::u16string number = NumberSuffix(text);
    std::u16string name = text.substr(0, text.size() - number.size());
    const std::u16string tail = u"..." + number;
    // The longest start of the name, shorter than the whole, that fits with the tail after
    // it: widths grow with the length, so the lengths that fit lie below those that do not.
    const auto fits = [&](std::size_t length) {
        return measure(name.substr(0, length) + tail) + kTabTextPadding <= limit;
    };
    std::size_t fitting = 0;            // the longest length known to fit (or 0)
    std::size_t failing = name.size();  // the shortest length known not to fit
    while (failing - fitting > 1) {
        const std::size_t middle = fitting + (failing - fitting) / 2;
        if (fits(middle)) {
            fitting = middle;
        } else {
            failing = middle;
        }
    }
    if (fitting == 0 && !number.empty() && !fits(0)) {
        return u"...";  // not even the number fits
    }
    name.resize(fitting);
    return EscapeAmpersands(name) + EscapeAmpersands(tail);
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
