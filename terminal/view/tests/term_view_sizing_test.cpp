// Sizing: the font fitted to a size keeps cells of at least 5 x 3 pixels and is stored as
// the session's font; the size available to a terminal is the saved window's less its frame,
// scroll bars and bars.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "platform/framework/system_metrics.h"
#include "terminal/view/tests/view_fixture.h"

namespace {

class TermViewSizingTest : public ViewFixture {};

TEST_F(TermViewSizingTest, AFittedFontIsStoredAndNeverSmallerThanFiveByThreePixels) {
    struct Row {
        int width;
        int rowHeight;
        int cellHeight;
    };
    const Row rows[] = {
        {800, 20, 20},  // 20 pixels a row
        {80, 5, 5},     // a quotient below 6 becomes 5
        {80, 2, 5},
    };
    OpenView(document_);
    ShowNewSession();
    for (const Row& row : rows) {
        view_->Frame().FitFontToSize(row.width, session_->GetScreen().GetRows() * row.rowHeight);
        const platform::LOGFONTW stored = session_->GetSessionConfigObject()->Get(opt::NormalFont);
        EXPECT_EQ(stored.lfHeight, row.cellHeight);
        EXPECT_EQ(view_->Frame().Fonts().Request().lfHeight, row.cellHeight);
    }
    // Less than 4 pixels a column: cells 3 pixels wide.
    EXPECT_EQ(session_->GetSessionConfigObject()->Get(opt::NormalFont).lfWidth, 3);
}

TEST_F(TermViewSizingTest, TheAvailableSizeIsTheSavedWindowLessItsFrameAndBars) {
    OpenView(document_);
    ShowNewSession();
    platform::WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.rcNormalPosition = platform::RECT{100, 100, 1100, 900};
    GetGlobalConfig()->Set(opt::global::WindowPlacement, placement);
    int width = 0;
    int height = 0;
    view_->Frame().GetAvailableTerminalSize(width, height);
    // The frame's edges and the vertical scroll bar; the caption, edges and the menu bar.
    using platform::GetSystemMetrics;
    EXPECT_EQ(width, 1000 -
                         2 * (GetSystemMetrics(platform::SM_CXFRAME) +
                              GetSystemMetrics(platform::SM_CXEDGE)) -
                         GetSystemMetrics(platform::SM_CXVSCROLL));
    EXPECT_EQ(height, 800 - GetSystemMetrics(platform::SM_CYCAPTION) -
                          2 * GetSystemMetrics(platform::SM_CYFRAME) -
                          2 * GetSystemMetrics(platform::SM_CYEDGE) -
                          GetSystemMetrics(platform::SM_CYMENU));
}

}  // namespace
