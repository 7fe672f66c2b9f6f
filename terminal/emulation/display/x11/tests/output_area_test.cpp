// The output a receive pass keeps is painted only where the window can show something new:
// short lines on a wide screen leave the blank part of their rows as it is (neither
// painted, composed nor handed to the server), and what the window then shows is what a
// paint of the whole window shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/window_paint.h"
#include "platform/x11/x11_backend.h"
#include "terminal/emulation/display/x11/testing/stream_window.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace {

std::unique_ptr<StreamWindow> OpenWide(int rows) {
    StreamWindowSettings settings;
    settings.emulation = "VT100";
    settings.rows = rows;
    settings.columns = 120;
    std::string error;
    std::unique_ptr<StreamWindow> window = StreamWindow::Open(settings, error);
    EXPECT_NE(window, nullptr) << error;
    return window;
}

std::string ShortLines(int first, int count) {
    std::string lines;
    for (int i = first; i < first + count; ++i) {
        lines += "\r\nline " + std::to_string(i);
    }
    return lines;
}

TEST(OutputAreaTest, ShortLinesScrollingOnAWideScreenUploadOnlyTheirCells) {
    ONDREL_REQUIRE_XSERVER();
    constexpr int kRows = 12;
    std::unique_ptr<StreamWindow> window = OpenWide(kRows);
    ASSERT_NE(window, nullptr);
    const std::string display = platform::x11test::Server().displayName;
    window->Feed(ShortLines(0, 2 * kRows));
    window->ShowFed();
    ASSERT_FALSE(window->CaptureShown(display).empty());

    const platform::HWND view = window->View().Window();
    const unsigned long long before = platform::X11UploadedBytes(view);
    window->Feed(ShortLines(2 * kRows, 3));
    window->ShowFed();
    ASSERT_FALSE(window->CaptureShown(display).empty());
    const unsigned long long uploaded = platform::X11UploadedBytes(view) - before;
    // Every row moved; each shows at most "line 26" and the cursor: eight cells.
    const int cellWidth = window->View().Surface().GetFontMetric(TERM_METRIC_WIDTH_NORMAL);
    const int cellHeight = window->View().Surface().GetFontMetric(TERM_METRIC_LINE_HEIGHT);
    EXPECT_GT(uploaded, 0u);
    EXPECT_LE(uploaded, static_cast<unsigned long long>(kRows * cellHeight) * 8 * cellWidth * 4);
}

// Each case shows its stages one frame at a time; the window then shows what a paint of the
// whole window shows.
TEST(OutputAreaTest, WhatIsLeftUnpaintedIsWhatAWholePaintShows) {
    ONDREL_REQUIRE_XSERVER();
    const std::string longLine(100, 'x');
    const struct {
        const char* name;
        std::vector<std::string> stages;
        bool select = false;  // rows 2 to 4 selected after the first stage
    } cases[] = {
        {"long lines give way to short ones",
         {"\r\n" + longLine + "\r\n" + longLine + "\r\n" + longLine, ShortLines(0, 8)}},
        {"blank cells on a coloured background",
         {ShortLines(0, 8), "\r\n\x1b[44mab\x1b[K\x1b[0m" + ShortLines(8, 2)}},
        {"underlined and reversed spaces",
         {ShortLines(0, 8), "\r\n\x1b[4mab        \x1b[0m\x1b[7m     \x1b[0m" + ShortLines(8, 2)}},
        {"line-drawing glyphs, the last of them blank",
         {ShortLines(0, 8), "\r\nab\x1b(0qx_\x1b(B" + ShortLines(8, 2)}},
        {"the cursor past the text of its row", {ShortLines(0, 8), "\x1b[3;100H"}},
        {"the screen's colours reversed", {ShortLines(0, 8), "\x1b[?5h" + ShortLines(8, 2)}},
        {"a selection over blank cells", {ShortLines(0, 8), ShortLines(8, 2)}, true},
    };
    const std::string display = platform::x11test::Server().displayName;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::unique_ptr<StreamWindow> window = OpenWide(6);
        ASSERT_NE(window, nullptr);
        std::vector<platform::DWORD> shown;
        for (const std::string& stage : testCase.stages) {
            window->Feed(stage);
            window->ShowFed();
            shown = window->CaptureShown(display);
            ASSERT_FALSE(shown.empty());
            if (testCase.select && &stage == &testCase.stages.front()) {
                TermSelection& selection = window->Handler().Selection();
                const int cellHeight =
                    window->View().Surface().GetFontMetric(TERM_METRIC_LINE_HEIGHT);
                selection.StartSelection(TERM_SELECT_STREAM, 0, 2 * cellHeight + 1);
                ScopedClientDC dc(window->View().Surface());
                selection.ExtendSelection(dc.Get(),
                                          TermPoint{window->ClientWidth() - 1, 5 * cellHeight - 1});
                selection.EndSelection();
            }
        }
        platform::InvalidateRect(window->View().Window(), nullptr, platform::FALSE);
        window->ShowFed();
        const std::vector<platform::DWORD> whole = window->CaptureShown(display);
        ASSERT_EQ(whole.size(), shown.size());
        EXPECT_TRUE(whole == shown);
    }
}

}  // namespace
