// The view's scroll bars: the vertical one spans the scrollback the screen has filled, the
// horizontal one fills its bar while every column is visible, and a bar the session's
// options hide has no range.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/window_scroll_bars.h"
#include "terminal/view/tests/view_fixture.h"

namespace {

platform::SCROLLINFO BarOf(platform::HWND window, int bar) {
    platform::SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE | platform::SIF_POS;
    platform::GetScrollInfo(window, bar, &info);
    return info;
}

class TermViewScrollBarsTest : public ViewFixture {};

TEST_F(TermViewScrollBarsTest, TheVerticalBarSpansTheFilledScrollback) {
    OpenView(document_);
    FakeTermStream& stream = ShowNewSession();
    std::string lines;
    for (int i = 0; i < 30; ++i) {
        lines += "line " + std::to_string(i) + "\r\n";
    }
    stream.Receive(lines);
    Idle();
    Pump();
    const platform::SCROLLINFO vertical = BarOf(view_->GetSafeHwnd(), platform::SB_VERT);
    const int visible = view_->GetEventHandler().Viewport().GetVisibleRows();
    EXPECT_EQ(vertical.nMin, session_->GetScreen().GetLowestUsedRow());
    EXPECT_LT(vertical.nMin, 0);
    EXPECT_EQ(vertical.nMax, visible - 1);
    EXPECT_EQ(vertical.nPage, static_cast<platform::UINT>(visible));
}

TEST_F(TermViewScrollBarsTest, AHorizontalBarOverEveryVisibleColumnIsFilledByItsThumb) {
    OpenView(document_);
    ShowNewSession();
    EXPECT_EQ(BarOf(view_->GetSafeHwnd(), platform::SB_HORZ).nMax, 0);
    session_->GetSessionConfigObject()->Set(opt::HorizontalScrollbar, YTriStateOn);
    view_->ScrollBars().UpdateHorizontalScrollBar();
    const platform::SCROLLINFO horizontal = BarOf(view_->GetSafeHwnd(), platform::SB_HORZ);
    EXPECT_EQ(horizontal.nMax, ViewScrollBars::kFullThumbMaximum);
    EXPECT_EQ(horizontal.nPage, static_cast<platform::UINT>(ViewScrollBars::kFullThumbPage));
}

}  // namespace
