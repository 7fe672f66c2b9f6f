// How the tab bar fits its labels into the strip: the pure rules, measured through a
// function so that they run the same on a screen and in a test.
//
// ComputeTabWidthCap: when the tabs' natural widths add up to more than the strip holds,
// the widest tabs are cut down to one common width while the narrower ones keep theirs.
// FitTabLabel: a title on one line (each line feed a blank), shortened with "..." until it
// fits the width, with every "&" doubled so that the tab shows it instead of underlining the
// next character.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The width of a text in pixels.
using TabTextMeasure = std::function<int(const std::u16string&)>;

// The room a tab takes beside its text.
inline constexpr int kTabTextPadding = 14;

// The most characters of a title the tab bar measures and shows: more than any tab or tip
// can hold on a screen. Hosts and scripts may set titles of many thousand characters, and
// every one of them would otherwise be laid out again on each change of any tab.
inline constexpr std::size_t kMaxTabTitleLength = 1024;

// The title cut to kMaxTabTitleLength characters (never inside a surrogate pair).
std::u16string BoundTabTitle(const std::u16string& title);

// The common width of the widest tabs (see the file comment): for k = n-1 down to 1 the
// first cap (available - the k narrowest) / (n - k) that is at least `minimum` and at least
// the k-th narrowest width; without one (also for a single tab) the larger of `minimum` and
// available / n.
int ComputeTabWidthCap(const std::vector<int>& widths, int available, int minimum);

// The label of a title in a tab of `limit` pixels: the title with each line feed (and a
// carriage return just before it) made a blank; whole when its width + padding fits, else the
// longest start of it that fits with "..." after it (just "..." when none does); "&"
// doubled. A title that ends in the number of a tab of the same session (" (2)") keeps the
// number after the dots. The start is found by halving, so a long title costs a few
// measurements only.
std::u16string FitTabLabel(const std::u16string& title, int limit, const TabTextMeasure& measure);

// The text with every "&" doubled.
std::u16string EscapeAmpersands(const std::u16string& text);
